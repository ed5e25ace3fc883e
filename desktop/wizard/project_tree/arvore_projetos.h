#pragma once
// The project tree of the first wizard step (lstListaConverao inside its group box) with
// its pop-up menu pmTreeView: the knowledge base's folders and projects, the selection
// of the project every later step works on, dragging projects into folders, and the
// menu's commands on folders and projects (create, rename, move, take out, find, delete,
// clone, hooks on or off, package export and import). The step-1 frame hosts it and calls
// CarregarArvore after connecting and LimparArvore after disconnecting.
//
// The tree changes only after the knowledge base accepted a change. Every command runs
// guarded: whatever it throws is shown through UiHooks and nothing escapes. Filling,
// expansion, selection and dragging are in arvore_projetos.cpp; the menu's commands in
// arvore_projetos_comandos.cpp. GUI thread only.
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QSet>
#include <QWidget>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class TDMOstravelt;
class ModeloArvoreProjetos;
class VisaoArvoreProjetos;
namespace Ui {
class ArvoreProjetos;
}

class ArvoreProjetos : public QWidget {
    Q_OBJECT
public:
    explicit ArvoreProjetos(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~ArvoreProjetos() override;

    // Empties the tree and fills its top level: projects without folder, then folders
    // (CarregarArvore). The first node is selected.
    void CarregarArvore();
    // The knowledge base was disconnected: the tree is emptied, no node is remembered as
    // the current project's, and every command of the menu is disabled.
    void LimparArvore();

    // Double click or Enter: makes the selected project the current one (SelecionarProjeto).
    void SelecionarProjeto();
    // DesconectarConverso1: no project is current any more.
    void DesconectarProjeto();

    // The commands of the menu, on the selected node.
    void InserirPasta();
    void InserirSubPasta();
    void RenomearPasta();
    void RemoverPasta();
    void InserirProjeto();
    void RetirarProjetoPasta();
    void DeletarProjeto();
    void RenomearProjeto();
    void LocalizarProjeto();
    void ClonarProjeto();
    void MarcarGatilhos(bool ativar);
    void ExportarProjeto();
    void ImportarProjeto();

    // A click on the tree (lstListaConveraoClick): remembers the top-level node clicked.
    void lstListaConveraoClick();
    // A project dropped on a node (lstListaConveraoDragDrop).
    void SoltarProjeto(const QModelIndex& arrastado, const QModelIndex& alvo);

    // Recomputes which menu items are enabled.
    void AtualizarMenu();

    ModeloArvoreProjetos& modelo() const { return *modelo_; }
    VisaoArvoreProjetos* visao() const;
    QMenu* menu() const { return pmTreeView_; }
    QAction* item(const QString& nome) const;
    // The node of the current project, or of the node selected last (FNodeAnt).
    QModelIndex noAnterior() const { return FNodeAnt_; }
    int codigoPastaClique() const { return FCodPastaClique_; }

signals:
    // The caption of the selected project changed ("Conversão Selecionada: 12 - Nome").
    void legendaProjetoAlterada(const QString& legenda);
    // A selection was made (SelecionarProjeto): what depends on the current project
    // (step-4 lists, run log, value-mapping tab, variables form) must start again.
    void projetoSelecionado();
    // The current project was cleared: the value-mapping tab goes.
    void projetoDesconectado();
    // The items of later windows, once made available.
    void agendarSolicitado(int projeto, const QString& nome);
    void documentacaoSolicitada(int projeto, const QString& nome);
    void variaveisSolicitadas(int projeto);

private:
    void montarMenu();
    void ligarSinais();
    void expandido(const QModelIndex& no);
    void recolhido(const QModelIndex& no);
    void carregarSubPastas();
    void carregarProjetosPastas();
    void abrirMenu(const QPoint& posicao);
    void limparProjetoAtual();
    void atualizarLegenda(const QString& legenda);
    QModelIndex selecionado() const;
    bool conectado() const;
    // The folder a new project or an import goes to (with the node that shows it), or none.
    std::optional<std::pair<int, QModelIndex>> pastaCandidata() const;

    TDMOstravelt& dm_;
    std::unique_ptr<Ui::ArvoreProjetos> ui_;
    ModeloArvoreProjetos* modelo_;
    QMenu* pmTreeView_;
    QPersistentModelIndex FNodeAnt_;
    QPersistentModelIndex FNArrasta_;
    int FCodPastaClique_ = 0;
};
