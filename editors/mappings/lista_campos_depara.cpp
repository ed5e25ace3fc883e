/*
 * Reads and sets the checkable items of the value-mapping settings lists. Items are matched to
 * stored "||" lists by text with letter case ignored. Filling and checking hold the list's
 * signals, so their item changes never reach its handlers.
 */
#include "editors/mappings/lista_campos_depara.h"

#include "common/text/general_routines.h"
#include "editors/mappings/depara_campos.h"

#include <QListWidget>
#include <QSignalBlocker>

QString GetCamposMarcados(const QListWidget& lista)
{
    QStringList campos;
    for (int i = 0; i < lista.count(); ++i)
        if (lista.item(i)->checkState() == Qt::Checked)
            campos << Aparar(lista.item(i)->text());
    return campos.join(kSeparadorCamposDepara);
}

QList<ItemListaDepara> ItensListaDepara(const QListWidget& lista)
{
    QList<ItemListaDepara> itens;
    for (int i = 0; i < lista.count(); ++i)
        itens << ItemListaDepara{Aparar(lista.item(i)->text()), lista.item(i)->checkState() == Qt::Checked};
    return itens;
}

void MarcarCamposLista(const QString& valorColuna, QListWidget& lista)
{
    const QSignalBlocker bloqueio(lista);
    // Checks are only added, never cleared. Parts are not trimmed, so a stored " B" matches no
    // item "B".
    const QStringList partes = valorColuna.toUpper().split(kSeparadorCamposDepara);
    for (const QString& parte : partes)
        for (int i = 0; i < lista.count(); ++i)
            if (lista.item(i)->text().compare(parte, Qt::CaseInsensitive) == 0)
                lista.item(i)->setCheckState(Qt::Checked);
}

void PreencherListaDepara(QListWidget& lista, const QStringList& campos)
{
    const QSignalBlocker bloqueio(lista);
    lista.clear();
    for (const QString& campo : campos) {
        // The list becomes the item's owner through its parent argument, and clear() above deletes
        // the old items.
        auto* item = new QListWidgetItem(Aparar(campo), &lista);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}
