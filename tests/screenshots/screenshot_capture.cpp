/*
 * Shared capture helpers: a process-wide output folder, writing pixmaps there, showing windows
 * until they are exposed, drawing open menus over a window's picture, and handling the modal
 * dialogs that a command opens. The dialog helpers run a 30 ms timer while the command is blocked
 * in the dialog's own event loop. Each tick looks for the active modal dialog, hands it over or
 * grabs it, and closes it with done, which returns control to the command.
 */
#include "tests/screenshots/screenshot_capture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {
// A function-local static, so every helper reads the same folder. It stays docs/screenshots until
// definirPastaCapturas changes it.
QString& pastaSaida()
{
    static QString pasta = QStringLiteral("docs/screenshots");
    return pasta;
}
}  // namespace

void definirPastaCapturas(const QString& pasta)
{
    pastaSaida() = pasta;
    // Creates the folder and its parents. An existing folder is left as it is.
    QDir().mkpath(pasta);
}

QString pastaCapturas() { return pastaSaida(); }

void salvarCaptura(const QPixmap& imagem, const QString& nome)
{
    const QString arquivo = QDir(pastaSaida()).filePath(nome + QStringLiteral(".png"));
    if (!imagem.save(arquivo))
        std::fprintf(stderr, "could not write %s\n", qPrintable(arquivo));
    else
        std::printf("%s\n", qPrintable(arquivo));
}

int tratarDialogosDoComando(const std::function<void()>& comando, int quantos,
                            const std::function<int(QDialog& dialogo, int ordem)>& cadaDialogo)
{
    int proximo = 0;
    QTimer vigia;
    vigia.setInterval(30);
    // The timer keeps firing during comando because a modal dialog runs its own event loop.
    // proximo is captured by reference, so the count survives across ticks. Ticks with no visible
    // modal dialog, or after quantos dialogs, do nothing, and any later dialogs are left for the
    // command.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialogo || !dialogo->isVisible() || proximo >= quantos)
            return;
        // Lets the dialog paint before it is handed to cadaDialogo.
        QTest::qWait(50);
        const int resultado = cadaDialogo(*dialogo, proximo);
        // done ends the dialog's exec with this code, which becomes the result that the command
        // sees.
        dialogo->done(resultado);
        ++proximo;
    });
    vigia.start();
    comando();
    // Stopped once comando returns, so a dialog opened after that point is not handled.
    vigia.stop();
    return proximo;
}

void assentarJanela(QWidget& w)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        std::fprintf(stderr, "%s was not exposed\n", qPrintable(w.objectName()));
    // A failed exposure is only printed and the capture goes on. The extra 50 ms lets the first
    // paint finish.
    QTest::qWait(50);
}

void salvarJanela(QWidget& w, const QString& nome)
{
    assentarJanela(w);
    salvarCaptura(w.grab(), nome);
}

// A window's picture with an open menu (and one of its submenus) drawn over it at origem,
// where they appear; a menu that drops past the window's edge is drawn whole on a wider
// canvas. The menu stays open; the submenu is closed again.
QPixmap comMenuAberto(const QPixmap& fundo, QMenu& menu, QPoint origem, QMenu* subMenu)
{
    const QPixmap desenhoMenu = menu.grab();
    QPixmap desenhoSub;
    QPoint origemSub;
    if (subMenu) {
        // The submenu is popped up at the top-right of its item in the parent menu, grabbed, then
        // hidden again.
        const QRect item = menu.actionGeometry(subMenu->menuAction());
        subMenu->popup(menu.mapToGlobal(item.topRight()));
        QTest::qWait(50);
        desenhoSub = subMenu->grab();
        // Shifted 4 px left so the submenu meets the parent's edge. With an item top-right of
        // (200, 40) and origem (10, 25), the submenu is drawn at (206, 65).
        origemSub = origem + item.topRight() + QPoint(-4, 0);
        subMenu->hide();
    }
    // The canvas is the union of the window and the menu rectangles. For an 800x600 window and a
    // 100-px-high menu at (10, 580), the area is 800x680, and the part below the window is filled
    // white.
    QRect area = fundo.rect().united(QRect(origem, desenhoMenu.size()));
    if (!desenhoSub.isNull())
        area = area.united(QRect(origemSub, desenhoSub.size()));
    QPixmap imagem(area.size());
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.drawPixmap(0, 0, fundo);
    p.drawPixmap(origem, desenhoMenu);
    if (!desenhoSub.isNull())
        p.drawPixmap(origemSub, desenhoSub);
    p.end();
    return imagem;
}

// A widget with a pop-up menu (and one of its submenus) open at a point of the widget,
// drawn where they would appear.
void salvarMenuFlutuante(QWidget& janela, QMenu& menu, QPoint ponto, const QString& arquivo, QMenu* subMenu)
{
    // The widget point is mapped to global coordinates for the popup, while comMenuAberto takes it
    // in widget coordinates. The menu is hidden once its picture is taken.
    menu.popup(janela.mapToGlobal(ponto));
    QTest::qWait(50);
    const QPixmap fundo = janela.grab();
    const QPixmap imagem = comMenuAberto(fundo, menu, ponto, subMenu);
    menu.hide();
    salvarCaptura(imagem, arquivo);
}

void salvarDialogosDoComando(const std::function<void()>& comando, const QList<QPair<QString, int>>& dialogos)
{
    int proximo = 0;
    QTimer vigia;
    vigia.setInterval(30);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        // Works like tratarDialogosDoComando, except that each dialog is grabbed into the next
        // file name of the list and closed with the paired result. It stops after the list is used
        // up.
        auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialogo || !dialogo->isVisible() || proximo >= dialogos.size())
            return;
        QTest::qWait(50);
        salvarCaptura(dialogo->grab(), dialogos[proximo].first);
        dialogo->done(dialogos[proximo].second);
        ++proximo;
    });
    vigia.start();
    comando();
    vigia.stop();
}
