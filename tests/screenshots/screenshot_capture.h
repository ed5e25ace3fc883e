#pragma once
// Saving rendered windows as PNG files for scripts/screenshots.sh: the output folder, and
// showing a window until it is exposed before it is grabbed. Not a test helper: nothing
// here asserts.
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QString>
#include <functional>

class QDialog;
class QMenu;
class QWidget;

// The folder the pictures go to (set once by the program's main).
void definirPastaCapturas(const QString& pasta);
QString pastaCapturas();
// Writes the picture as <folder>/<nome>.png and prints the file's path.
void salvarCaptura(const QPixmap& imagem, const QString& nome);
// Runs a command that opens modal dialogs one after the other (at most quantos): each one,
// once shown, is handed to cadaDialogo with its place in the order and then closed with the
// result that cadaDialogo returns. Returns how many opened.
int tratarDialogosDoComando(const std::function<void()>& comando, int quantos,
                            const std::function<int(QDialog& dialogo, int ordem)>& cadaDialogo);
// Shows the window and waits until it is exposed and painted.
void assentarJanela(QWidget& w);
// Both: shows the window, then saves what it draws.
void salvarJanela(QWidget& w, const QString& nome);
// A window's picture with an open menu (and one of its submenus) drawn over it at origem,
// where they appear; the menu stays open, the submenu is closed again.
QPixmap comMenuAberto(const QPixmap& fundo, QMenu& menu, QPoint origem, QMenu* subMenu);
// A widget with a pop-up menu (and one of its submenus) open at a point of the widget,
// drawn where they would appear, saved under the name.
void salvarMenuFlutuante(QWidget& janela, QMenu& menu, QPoint ponto, const QString& arquivo, QMenu* subMenu = nullptr);
// Runs a command that opens modal dialogs one after the other: each is drawn into the next
// file of the list and closed with the matching result (QDialog::Rejected cancels a file
// dialog; a message box takes its button's code).
void salvarDialogosDoComando(const std::function<void()>& comando, const QList<QPair<QString, int>>& dialogos);
