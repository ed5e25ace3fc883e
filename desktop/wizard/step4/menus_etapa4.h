#pragma once
// The three pop-up menus of step 4 as data: the source list's PopMenOpcoesTables, the
// target list's PopMemOpcoesTablesDest and the grid's popMenGridDest, each item with its
// object name, caption and shortcut. The items are also actions of the widget the menu
// belongs to, so a shortcut works only while that widget has the focus. Which item does
// what is the frame's (and, for the items of windows built later, of their own files).
#include <QKeySequence>
#include <QList>
#include <QString>

class QMenu;
class QWidget;

struct ItemMenuEtapa4 {
    const char* submenu;   // nullptr: a top item; else the object name of its sub-menu
    const char* nome;      // object name; a separator when texto is nullptr
    const char* texto;
    QKeySequence atalho;
};

enum class MenuEtapa4 { Origem, Destino, Grade };

// The items of a menu, in order. Sub-menus are items whose nome is a sub-menu's name and
// whose atalho is "submenu".
const QList<ItemMenuEtapa4>& ItensMenuEtapa4(MenuEtapa4 menu);

// Builds the menu (object name PopMenOpcoesTables, PopMemOpcoesTablesDest or popMenGridDest)
// with its items, owned by `dono`, whose actions the items become.
QMenu* MontarMenuEtapa4(MenuEtapa4 menu, QWidget* dono);
