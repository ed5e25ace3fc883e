#pragma once
// The project tree's pop-up menu (pmTreeView) as data: every item with its object name,
// caption and shortcut, in menu order, and the rule that says which items are enabled for
// what is selected. The tree widget builds its QMenu from the table and applies the rule
// whenever the selection, the tree or the connection changes. No widgets here.
#include <QSet>
#include <QString>
#include <vector>

struct ItemMenuArvore {
    const char* nome;       // object name; "N1" is the separator
    const char* legenda;
    const char* atalho;     // QKeySequence text, empty for none
    const char* grupo;      // object name of the submenu that holds it, empty for the menu itself
};

// Every item, in the order the menu shows them.
const std::vector<ItemMenuArvore>& ItensMenuArvore();

// What the rule looks at.
struct SituacaoArvore {
    bool conectado = false;
    bool haNo = false;          // a node is selected
    bool pasta = false;         // ... and it is a folder (else a project)
    int nivel = -1;             // ... at level 0, 1 or 2
    bool arvoreVazia = false;   // the tree holds nothing at all
};

// The items enabled in that situation; every other item (the submenus' own entries
// excepted: "Exportar/Importar" and the two under "Marcar Gatilhos" are always enabled,
// the submenu itself following its rule) is disabled.
QSet<QString> ItensHabilitadosArvore(const SituacaoArvore& situacao);
