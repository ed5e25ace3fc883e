/*
 * Moves values between the step-2 panel controls and ArgumentosConexao, driven by a panel's table
 * row. Each field's control is found by object name under the root widget, read or written
 * according to its class, and tied to an ArgumentosConexao member by its slot. Access panels then
 * apply their credential rule after the plain fields.
 */
#include "desktop/wizard/paineis_conexao_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>

namespace {

QString texto(bool flag) { return flag ? QStringLiteral("True") : QStringLiteral("False"); }

// The order of the casts matters: QCheckBox and QRadioButton are both QAbstractButtons, so the
// generic button test comes last. A control that is not found (null) or of another class reads as
// an empty string.
QString lerControle(const QWidget* c)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(c))
        return e->text().trimmed();
    if (const auto* l = qobject_cast<const QComboBox*>(c))
        return l->currentText().trimmed();
    if (const auto* s = qobject_cast<const QSpinBox*>(c))
        return QString::number(s->value());
    if (const auto* b = qobject_cast<const QAbstractButton*>(c))
        return texto(b->isChecked());
    return {};
}

// A radio button "unticked": the other option of its group takes the tick.
void marcarOpcao(QRadioButton* opcao, bool marcada)
{
    if (marcada || !opcao->isChecked()) {
        opcao->setChecked(marcada);
        return;
    }
    // In Qt a checked auto-exclusive radio button ignores setChecked(false), so the first other
    // radio button directly under the same parent is checked instead. If there is no other one,
    // nothing changes.
    const QWidget* pai = opcao->parentWidget();
    for (QRadioButton* outra : pai->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (outra != opcao) {
            outra->setChecked(true);
            return;
        }
}

void preencherControle(QWidget* c, PosicaoSecao posicao, const QString& valor)
{
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
        e->setText(valor);
    } else if (auto* l = qobject_cast<QComboBox*>(c)) {
        // An unmatched text gives -1. For an ordinary list that clears the selection, while the
        // version list keeps its current item when the value is blank or not found.
        const int i = l->findText(valor, Qt::MatchExactly);
        if (posicao != PosicaoSecao::Versao)
            l->setCurrentIndex(i);
        else if (!valor.trimmed().isEmpty() && i >= 0)
            l->setCurrentIndex(i);
    } else if (auto* s = qobject_cast<QSpinBox*>(c)) {
        bool ok = false;
        // A port that does not parse leaves the spin box as it was: "3306" sets 3306, while "" or
        // "abc" change nothing.
        const int porta = valor.trimmed().toInt(&ok);
        if (ok)
            s->setValue(porta);
    } else if (auto* o = qobject_cast<QRadioButton*>(c)) {
        // Radio buttons are tested before the generic button case because unticking one needs
        // marcarOpcao.
        marcarOpcao(o, valor.trimmed() == QLatin1String("True"));
    } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
        b->setChecked(valor.trimmed() == QLatin1String("True"));
    }
}

QString& slot(ArgumentosConexao& a, PosicaoSecao p)
{
    // Versao and Marca both fall through to _ADriverVersao. Both callers handle Marca before
    // calling slot, so in practice only Versao lands there.
    switch (p) {
    case PosicaoSecao::Host:
        return a._ANomeServ;
    case PosicaoSecao::Database:
        return a._ACaminhoNomeBase;
    case PosicaoSecao::Usuario:
        return a._AUsuario;
    case PosicaoSecao::Senha:
        return a._ASenha;
    case PosicaoSecao::CharSet:
        return a._ACharSet;
    case PosicaoSecao::Dialeto:
        return a._ADialeto;
    case PosicaoSecao::Versao:
    case PosicaoSecao::Marca:
        break;
    }
    return a._ADriverVersao;
}

template <typename T = QWidget>
T* controle(const QWidget& raiz, const char* nome)
{
    return raiz.findChild<T*>(QLatin1String(nome));
}

}  // namespace

ArgumentosConexao LerPainelConexao(const QWidget& raiz, const PainelConexao& painel)
{
    ArgumentosConexao a;
    a._ATipoConexao = QLatin1String(painel.tipo);
    for (const CampoPainel& campo : painel.campos) {
        const QString valor = lerControle(controle(raiz, campo.controle));
        if (campo.posicao == PosicaoSecao::Marca)
            a._AWinAutentic = valor == QLatin1String("True");
        else
            slot(a, campo.posicao) = valor;
    }
    // Access rule: a typed database password overrides the password from the field list. A system
    // database file overrides that again: it sets the flag, takes the server slot, and replaces
    // the user and password with the system user and password, even when those are empty.
    if (const CredenciaisAccess* c = painel.access) {
        const QString senhaBase = lerControle(controle(raiz, c->senhaBase));
        if (!senhaBase.isEmpty())
            a._ASenha = senhaBase;
        const QString sistema = lerControle(controle(raiz, c->sistema));
        if (!sistema.isEmpty()) {
            a._AWinAutentic = true;
            a._ANomeServ = sistema;
            a._AUsuario = lerControle(controle(raiz, c->usuarioSistema));
            a._ASenha = lerControle(controle(raiz, c->senhaSistema));
        }
    }
    return a;
}

void PreencherPainelConexao(QWidget& raiz, const PainelConexao& painel, const ArgumentosConexao& valores)
{
    // The arguments are copied because slot() needs a non-const reference.
    ArgumentosConexao v = valores;
    for (const CampoPainel& campo : painel.campos) {
        const QString valor = campo.posicao == PosicaoSecao::Marca ? texto(v._AWinAutentic) : slot(v, campo.posicao);
        preencherControle(controle(raiz, campo.controle), campo.posicao, valor);
    }
    const CredenciaisAccess* c = painel.access;
    if (!c)
        return;
    QWidget* senhaBase = controle(raiz, c->senhaBase);
    QWidget* sistemaCampos[] = {controle(raiz, c->sistema), controle(raiz, c->usuarioSistema),
                                controle(raiz, c->senhaSistema)};
    // The server slot, not the flag, decides which Access group is enabled. With neither a server
    // nor a password, both groups keep their current enabled state and contents.
    if (!v._ANomeServ.trimmed().isEmpty()) {
        for (QWidget* w : sistemaCampos)
            w->setEnabled(true);
        preencherControle(sistemaCampos[0], PosicaoSecao::Host, v._ANomeServ);
        preencherControle(sistemaCampos[1], PosicaoSecao::Usuario, v._AUsuario);
        preencherControle(sistemaCampos[2], PosicaoSecao::Senha, v._ASenha);
        senhaBase->setEnabled(false);
    } else if (!v._ASenha.trimmed().isEmpty()) {
        senhaBase->setEnabled(true);
        preencherControle(senhaBase, PosicaoSecao::Senha, v._ASenha);
        for (QWidget* w : sistemaCampos)
            w->setEnabled(false);
    }
}
