/*
 * Parses six-digit hex text into a colour, and opens a window on its own tab page, reusing the
 * page when one of that name is already there.
 */
#include "desktop/base/window_routines.h"

#include "common/text/general_routines.h"

#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

QColor HexToColor(const QString& hex)
{
    // The length is checked before parsing: "FF8000" gives red 255, green 128, blue 0.
    bool ok = hex.size() == 6;
    const uint valor = ok ? hex.toUInt(&ok, 16) : 0;
    if (!ok)
        throw ErroConversao(QStringLiteral("'%1' não é uma cor hexadecimal válida.").arg(hex));
    return QColor((valor >> 16) & 0xFF, (valor >> 8) & 0xFF, valor & 0xFF);
}

bool AbrirFormAba(QTabWidget& abas, const std::function<QWidget*()>& criar, const QString& nomeClasse,
                  const QString& titulo, const QString& nome)
{
    // mid(1) drops the class name's first letter, so "TfrmClientes" gives the window "frmClientes"
    // and the page "TabSheet_frmClientes".
    const QString nomeForm = nome.isEmpty() ? nomeClasse.mid(1).trimmed() : nome;
    const QString nomePagina = QStringLiteral("TabSheet_") + nomeForm;
    for (int i = 0; i < abas.count(); ++i)
        if (abas.widget(i)->objectName() == nomePagina) {
            abas.setCurrentIndex(i);
            return false;
        }
    auto* pagina = new QWidget;
    pagina->setObjectName(nomePagina);
    auto* layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* janela = criar();
    janela->setObjectName(nomeForm);
    if (!titulo.isEmpty())
        janela->setWindowTitle(titulo);
    // As a child of the page, the window is deleted with the page; Qt::Widget keeps it from being
    // a separate top-level window.
    janela->setParent(pagina, Qt::Widget);
    layout->addWidget(janela);
    janela->show();
    const int indice = abas.addTab(pagina, janela->windowTitle() + QStringLiteral("     "));
    abas.setCurrentIndex(indice);
    return true;
}
