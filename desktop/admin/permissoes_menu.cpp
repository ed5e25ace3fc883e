/*
 * Walks the main menu's QAction tree depth first for three jobs: listing its items, enabling
 * sub-items by the names a login's group is granted, and putting them back. definirHabilitado
 * stores an item's enabled state in a dynamic property the first time it changes it. restaurar
 * reads and clears that property. So any number of logins in a row restore to the state from
 * before the first one.
 */
#include "desktop/admin/permissoes_menu.h"

#include "common/users/permissoes_usuario.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Where an item keeps its state from before the first login.
constexpr const char* kEstadoOriginal = "habilitadoAntesDoLogin";

// An item without a sub-menu has no children, which ends the recursions of listar, restaurar and
// HabilitarItensMenu.
QList<QAction*> subItens(const QAction* item) { return item->menu() ? item->menu()->actions() : QList<QAction*>(); }

bool itemNomeado(const QAction* item) { return !item->isSeparator() && !NomeItemMenu(item).trimmed().isEmpty(); }

// Appends in depth-first order. The prefix grows by three blanks per level whether or not the item
// itself is listed, so an unnamed item still indents its children.
void listar(const QList<QAction*>& itens, const QString& prefixo, int modo, QStringList& lista)
{
    for (const QAction* item : itens) {
        if (itemNomeado(item))
            lista << (modo == 0 ? prefixo + QString(item->text()).remove(QLatin1Char('&')) : NomeItemMenu(item).trimmed());
        listar(subItens(item), prefixo + QStringLiteral("   "), modo, lista);
    }
}

void definirHabilitado(QAction* item, bool habilitado)
{
    // Only the first change stores the original state: on a second login the property is already
    // set, and the value from before any login is kept.
    if (!item->property(kEstadoOriginal).isValid())
        item->setProperty(kEstadoOriginal, item->isEnabled());
    item->setEnabled(habilitado);
}

void restaurar(const QList<QAction*>& itens)
{
    for (QAction* item : itens) {
        const QVariant original = item->property(kEstadoOriginal);
        if (original.isValid()) {
            item->setEnabled(original.toBool());
            // Clearing the property lets the next login record the state afresh.
            item->setProperty(kEstadoOriginal, QVariant());
        }
        restaurar(subItens(item));
    }
}

}  // namespace

QStringList ItensMenuSeguranca()
{
    return {QStringLiteral("Opes1"), QStringLiteral("Segurana1"), QStringLiteral("GrupoUsurios1"),
            QStringLiteral("Permisses1"), QStringLiteral("Usurios1")};
}

QString NomeItemMenu(const QAction* item)
{
    // An item that opens a sub-menu and has no object name of its own takes the sub-menu's name;
    // an item with its own name keeps it.
    return item->menu() && item->objectName().isEmpty() ? item->menu()->objectName() : item->objectName();
}

QStringList ListarItensMenu(const QMenuBar* menu, int modo)
{
    QStringList lista;
    if (menu)
        listar(menu->actions(), QString(), modo, lista);
    return lista;
}

void HabilitarItensMenu(QAction* item, const QStringList& concedidas)
{
    const QList<QAction*> filhos = subItens(item);
    // Only the children of a named item change; under an unnamed item the children keep their
    // state, but their own children are still visited. E.g. granted {"A"}: under a named parent,
    // child A is enabled and child B disabled.
    if (itemNomeado(item))
        for (QAction* filho : filhos)
            definirHabilitado(filho, concedidas.contains(NomeItemMenu(filho).trimmed()));
    for (QAction* filho : filhos)
        HabilitarItensMenu(filho, concedidas);
}

bool AplicarPermissoesMenu(const QString& login, QMenuBar* menu, DbConnection& conexao)
{
    if (!menu)
        return false;
    const QStringList concedidas = PermissoesConcedidas(login, tipo_permissao::kMenu, conexao);
    for (QAction* item : menu->actions())
        HabilitarItensMenu(item, concedidas);
    // False whether or not any item was granted.
    return false;
}

void RestaurarItensMenu(QMenuBar* menu)
{
    if (menu)
        restaurar(menu->actions());
}
