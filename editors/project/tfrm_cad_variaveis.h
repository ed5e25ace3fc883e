#pragma once
// TfrmCadVariaveis ("Variáveis"): the variables of a project in a tree, one node per group
// (public, private) with its variables beneath; create, alter and delete them (the editor
// TfrmAuxCadVariaveis), move them between the groups by dragging, and, in selection mode
// (btnSeleciona shown), pick one and hand back its name with the "@" in front
// (NameVariavel). Opened modally for a project by the project tree, the step-4 frame and
// the editors, and freed by its caller. GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <QPointer>
#include <memory>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TfrmAuxCadVariaveis;
namespace Ui {
class TfrmCadVariaveis;
}

class TfrmCadVariaveis : public TfrmComum {
    Q_OBJECT
public:
    // _ATipoVar: the groups shown: 0 both, 1 public only, 2 private only.
    TfrmCadVariaveis(TDMOstravelt& dm, int _ATipoVar, int _AVeskConvId, QWidget* parent = nullptr);
    ~TfrmCadVariaveis() override;

    // Selection mode: "&Selecionar" shows; the window closes with the choice.
    void mostrarSelecao();
    // "@" + the chosen variable's name; empty when nothing was chosen.
    const QString& NameVariavel() const { return FNameVariavel; }

    // Empties the tree and adds the group nodes of the kind (0 both); the first is selected.
    void GetTipoVariavel(int _ATipoVar);
    // The public and the project's variables under their group nodes; a variable already
    // shown is not added again.
    void CarregarVariaveis();

    // The commands (menu, keys, buttons).
    void CriarVariavel();      // "Criar Nova Variável" (Insert)
    void AlterarVariavel();    // "Alterar Variável" (Ctrl+A, double click, Enter)
    void ExcluirVariavel();    // "Excluir Variável" (Ctrl+Del)
    void btnSelecionaClick();  // "&Selecionar"
    // Dragging inside the tree: whether the selected node may be dropped (it must be a
    // variable), and the drop on a node (null: outside the nodes).
    bool TreeVariaveisDragOver();
    void TreeVariaveisDragDrop(QTreeWidgetItem* alvo);

    QTreeWidget* arvore() const;
    QMenu* popupMenu() const { return popMenu_; }
    // The editor opened last, while it is open.
    TfrmAuxCadVariaveis* editor() const;

    // Whether a node is a group node; its integer (the group kind or the variable's id).
    static bool ehGrupo(const QTreeWidgetItem* no);
    static int inteiroDoNo(const QTreeWidgetItem* no);

private:
    void abrirEditor(int tipoVar, int varId);
    QTreeWidgetItem* noDoGrupo(int grupo) const;
    bool existeVariavelArvore(int id) const;
    void atualizarMenu();

    std::unique_ptr<Ui::TfrmCadVariaveis> ui_;
    int FTipoVar;
    int FVeskConvId;
    QTreeWidgetItem* FNodeSelAnt = nullptr;
    QTreeWidgetItem* FNArrastaVar = nullptr;
    QString FNameVariavel;
    QMenu* popMenu_;
    QAction* criar_;
    QAction* alterar_;
    QAction* excluir_;
    QPointer<TfrmAuxCadVariaveis> editor_;
};
