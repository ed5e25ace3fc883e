#pragma once
// TfrmFrameGetSetSelTablesConv (frmFrameGetSetSelTables): step 4, where each target table
// of the project is linked to a source table or SQL text and told how it is filled. Two
// table lists (target left, source right) with their filters, the button panel, the page
// control whose first page is the grid of the project's links (cdsConvTabelas), and the
// gauge at the bottom. The frame owns the lists, the links, the page switch, the button
// locking and the row counting; the other pages are tabs built in their own files and
// installed through desktop/wizard/step4/abas_etapa4.cpp, and the menu items and buttons
// that open other windows are connected through comandos_etapa4.cpp (see
// desktop/wizard/step4/README.md). GUI thread only; the counting threads write only into
// their own stores, which a timer of this frame paints.
#include "common/connection/type_connection.h"
#include "desktop/base/tfrm_frame_principal.h"
#include "desktop/wizard/step4/aba_etapa4.h"
#include "desktop/wizard/step4/codigo_campo.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>

class GridView;
class KbDataset;
class ListaTabelasEtapa4;
class ModeloLigacoes;
class QAction;
class QDialog;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class TextGauge;
class TfrmAuxOcorrencia;
class TfrmSelConversao;
class TContTabOrigem;
class TContTabDest;
class ContagemTabelas;
class UiHooks;
namespace Ui {
class TfrmFrameGetSetSelTablesConv;
}

class TfrmFrameGetSetSelTablesConv : public TfrmFramePrincipal {
    Q_OBJECT
public:
    explicit TfrmFrameGetSetSelTablesConv(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmFrameGetSetSelTablesConv() override;

    // --- State shared by the frame's tabs.
    // The target tables the project links (GetTabelasConversao); the target list strikes them.
    QStringList ListTabelasSel;
    // The field mapping must be reloaded when the mapping tab is next entered.
    bool RecarregarCampos = true;
    // Which of pages 0, 1 and 2 was left last.
    int UltimaAbaDeixada = 0;

    TDMOstravelt& modulo() const { return dm(); }
    UiHooks& ui() const;

    // --- Controls.
    ListaTabelasEtapa4* lstBoxTablesOrigem() const;
    ListaTabelasEtapa4* lstBoxTablesDest() const;
    GridView* wwDBGrid1() const;
    ModeloLigacoes& modeloLigacoes() const { return *modelo_; }
    QTabWidget* cxPgControl() const;
    QWidget* pagina(PaginaEtapa4 p) const;
    TextGauge* Gauge1() const;
    QTimer* TmChkStatus() const { return tmChkStatus_; }
    QMenu* PopMenOpcoesTables() const { return menuOrigem_; }
    QMenu* PopMemOpcoesTablesDest() const { return menuDestino_; }
    QMenu* popMenGridDest() const { return menuGrade_; }
    // A menu item or a button of the frame by its object name; nullptr when none.
    QAction* acao(const QString& nome) const;
    QPushButton* botao(const QString& nome) const;
    // Connects the command (guarded) to the item or button of that object name.
    void disponibilizar(const QString& nome, std::function<void()> comando);

    // --- Tabs (installed by instalarAbasEtapa4).
    void instalarAba(PaginaEtapa4 pagina, std::unique_ptr<AbaEtapa4> aba);
    AbaEtapa4* aba(PaginaEtapa4 pagina) const;
    // The value-mapping page "&6 - Depara" (TabSheet_frmFromToAllTab), added at run time.
    QWidget* paginaDepara() const { return paginaDepara_; }
    // Adds the page (when missing) and returns it, for the value-mapping hooks to fill.
    QWidget* criarPaginaDepara();
    void instalarAbaDepara(std::unique_ptr<AbaEtapa4> aba);
    void removerPaginaDepara();

    // --- The current link: the grid's current row of cdsConvTabelas.
    KbDataset& cdsConvTabelas() const;
    int linhaAtual() const;   // -1 when there is none
    QVariant campoAtual(const QString& campo) const;
    int tabelaAtualId() const;   // 0 when there is none
    bool ligacaoFinalizada() const;
    void selecionarLinha(int linha);
    // Reopens the links dataset for the current project, keeping the current link when it is still there.
    void reabrirLigacoes();
    // The table name of a list's focused item when it is selected; otherwise the warning,
    // the focus on the list and an empty name (the command then stops).
    QString exigirTabelaFocada(ListaTabelasEtapa4* lista, const QString& aviso) const;
    // Refills ListTabelasSel and repaints the target list.
    void atualizarTabelasSelecionadas();
    // Whether a listed target table is linked: a link names it when the target kind takes
    // the link's name and the listed one for the same table.
    bool tabelaVinculada(const QString& nome) const;

    // --- Entering the step (the main window's navigation runs these in its order).
    struct EntradaEtapa4 {
        bool projetoMudou = false;     // ConversaoAtualId differs from ConversaoAnteriorId
        bool reabrirLigacoes = false;  // the previous step was before 4
    };
    void entrarEtapa4(const EntradaEtapa4& entrada);
    void entrarEtapa() override;
    // The target kind's tabs, buttons and items: all of them, or those of a CSV target.
    void ajustarAoTipoDestino();
    // SetAtualizaTipoExec: the execution types for TipoBaseDestino.
    void SetAtualizaTipoExec();
    // TravarBtn: false locks the command buttons, true frees them.
    void TravarBtn(bool _ATravar);
    // F11: shows or hides the button panel and each list group.
    void alternarPaineis();

    // --- What other steps tell the frame.
    // The project changed: lists, selected tables and the tabs' loads go.
    void esvaziarListas();
    // A side was connected again: its list and the SQL completion lists go.
    void ladoConectado(TTypeConnection lado);
    // The thread manager finished a thread: the status timer runs.
    void ligarTmChkStatus();

    // --- Commands.
    void btnAtualizar1Click();
    void btnContarClick();
    void btnDataPumpClick();
    void IncluirTabelaDestino();
    void lstBoxTablesDestDblClick();
    void lstBoxTablesDestKeyPress();
    void lstBoxTablesOrigemDblClick();
    void wwDBGrid1DragDrop(QWidget* origem);
    void lstBoxTablesDestDragDrop(QWidget* origem);
    void RemoverDados1Click();
    void RemoverTodasTabelas1Click();
    void MarcarTabelasFinalizadas(bool AMarcar);
    void VerificarTempoDecorridoConverso1Click();
    void CopiarTabelaparaConversao1Click();
    void TmChkStatusTimer();
    void FiltrarAbasDepara(int ATabelaId);

    // --- Row counting (TContTabOrigem / TContTabDest), while running.
    std::shared_ptr<TContTabOrigem> ThreadContagemOrigem;
    std::shared_ptr<TContTabDest> ThreadContagemDestino;

    // --- Occurrence windows: a new one owned by the frame; the last one stays referred to.
    // A modal one is opened as such at once (open()): it is never first shown without its
    // modality and then hidden and shown again.
    TfrmAuxOcorrencia* novaOcorrencia(const QString& titulo, bool modal = false);
    TfrmAuxOcorrencia* frmAuxOcorrencia() const;
    TfrmSelConversao* frmSelConversao() const { return frmSelConversao_; }

    // --- Hooks of the shared SQL editor, filled by the editor's work; empty does nothing.
    // AtualizarPalavrasChaveEditor: reloads the SQL editor's keywords and completion lists.
    std::function<void()> AtualizarPalavrasChaveEditor;
    // Empties the completion list of the shared SQL style (AdvSQLMemoStyler).
    std::function<void()> LimparListaCompletarSQL;
    // Opens the field-code editor for the mapping's selected field and returns its window,
    // which stays open beside the wizard; empty: not available.
    std::function<QDialog*(const PedidoCodigoCampo&)> AbrirCodigoCampo;

signals:
    // The grid's row was handed to the dataset being edited (step 5's lists must go).
    void ligacoesEditadas();
    // While page 0 is active, the current link changed: the main window's project line.
    void trabalhandoTabela(const QString& tabelaDestino);

private:
    void montarGrade();
    void montarMenus();
    void ligarComandos();
    void ligarListas();
    void cxPgControlChange(int novaPagina);
    bool cxPgControlPageChanging(int paginaAtual);
    void sairDaPagina(int pagina);
    void ligacaoAtualMudou();
    void pintarContagens();
    void aplicarContagens(ContagemTabelas& thread, ListaTabelasEtapa4* lista);
    void carregarListaLado(TTypeConnection lado);
    void atualizarBloqueioAbas();

    std::unique_ptr<Ui::TfrmFrameGetSetSelTablesConv> ui_;
    ModeloLigacoes* modelo_ = nullptr;
    QMenu* menuOrigem_ = nullptr;
    QMenu* menuDestino_ = nullptr;
    QMenu* menuGrade_ = nullptr;
    QTimer* tmChkStatus_ = nullptr;
    QTimer* tmContagens_ = nullptr;
    std::array<std::unique_ptr<AbaEtapa4>, 6> abas_;
    QPointer<QWidget> paginaDepara_;
    QPointer<TfrmAuxOcorrencia> frmAuxOcorrencia_;
    TfrmSelConversao* frmSelConversao_ = nullptr;
    int paginaAnterior_ = 0;
    bool trocandoPagina_ = false;
    std::array<int, 2> geracaoLista_{0, 0};   // source, target: which filling the items come from
};
