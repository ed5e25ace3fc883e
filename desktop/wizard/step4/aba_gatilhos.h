#pragma once
// The tab "&4 - Gatilhos" of step 4: the hook scripts of the current link. A tree of the
// four kinds (source before/after, target before/after the table) with their hooks in
// ascending position, beside an editor of the selected hook; new, save, duplicate,
// remove, switch one hook or every hook of a kind, and run one hook at once on its side.
// Every change is written to the knowledge base at once (gatilhos_base.h); the tab keeps
// nothing but the tree and the editor's unsaved text. GUI thread only.
#include "desktop/wizard/step4/aba_etapa4.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QMenu;
class QTreeWidgetItem;
class SqlEditor;
class TDMOstravelt;
class TfrmFrameGetSetSelTablesConv;
class UiHooks;
namespace Ui {
class PainelGatilhos;
}

class PainelGatilhos : public QWidget {
    Q_OBJECT
public:
    PainelGatilhos(TfrmFrameGetSetSelTablesConv& frame, QWidget* parent);
    ~PainelGatilhos() override;

    // The kind of the header of the selection (step 3 of the selection rules).
    int FCabGatilho = 1;
    // The kind of the header last expanded, collapsed or filled; 0 for none. Survives reloads.
    int NodeCabecalhoGatilho = 0;

    void entrar();
    // Saves an edited script (without reload) before the page is left.
    void sair();
    void esconderEditor();
    void definirSomenteLeitura(bool finalizada);

    // The commands of the menus and buttons.
    void NovoGatilho();
    void RemoverGatilho();
    void DuplicarGatilho();
    void MarcarGatilho(bool ativo);
    void MarcarTodosGatilhos(bool ativo);
    void ExecutarGatilho();
    void CompilarGatilho();

    QMenu* PopMenuGatilhos() const { return menuArvore_; }
    SqlEditor* cxMemScript() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TDMOstravelt& dm() const;
    UiHooks& ui() const;
    QTreeWidgetItem* cabecalho(int tipo) const;
    QTreeWidgetItem* noGatilho(int id) const;
    int gatilhoSelecionado() const;   // 0 when the selection is not a hook
    void recarregarArvore();
    void carregarGatilhos();
    void atualizarCabecalhoSelecao();
    void atualizarMenu();
    void limparEditor();
    void mostrarEditor(bool mostrar);
    void selecaoMudou(QTreeWidgetItem* atual);
    void selecionarGatilho(int id);
    void carregarPalavrasChave(int lado);
    // Saves the editor's hook (step 4); reload: the tree is rebuilt afterwards.
    void gravar(bool recarregar);
    bool editado() const;
    void marcarGravado();
    QAction* acao(QMenu* menu, const char* nome, const QString& texto);

    TfrmFrameGetSetSelTablesConv& frame_;
    std::unique_ptr<Ui::PainelGatilhos> ui_;
    QMenu* menuArvore_ = nullptr;
    bool finalizada_ = false;
    bool carregando_ = false;
    bool cabecalhoEditado_ = false;
};

// The frame's hooks, handed to the panel (which lives in the frame's page).
class AbaGatilhos : public AbaEtapa4 {
public:
    explicit AbaGatilhos(TfrmFrameGetSetSelTablesConv& frame);
    void entrar() override;
    bool sair() override;
    void definirSomenteLeitura(bool somenteLeitura) override;
    void etapaEntrada() override;
    PainelGatilhos* painel() const { return painel_; }

private:
    QPointer<PainelGatilhos> painel_;
};
