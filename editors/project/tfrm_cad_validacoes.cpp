/*
 * Maintains a project's validation queries on the record-maintenance base over cdsValidacoes,
 * filtered by VESK_CONVERSAO_ID. A record holds a description, a side (origin 1 or destination 2,
 * stored in VESK_VALIDACOES_TYPE_FIND and chosen in the combo) and its SQL, which lives in the
 * editor and is copied into VESK_VALIDACOES_SQL on save. While editing, choosing a side rebinds
 * the SQL editor and its completion to that side's connection and table list, and the SQL can be
 * run into a result panel that shows only after a run. Outside editing, "Validação" runs every
 * validation of the project, or only the current one, and hands the report to the annotations
 * window.
 */
#include "editors/project/tfrm_cad_validacoes.h"

#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "desktop/base/common_menus.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/kb_dataset_model.h"
#include "editors/code/completion_source.h"
#include "editors/code/query_result_panel.h"
#include "editors/code/sql_editor.h"
#include "editors/project/tfrm_anotacoes_tabelas.h"
#include "engine/report/validations_report.h"
#include "ui_tfrm_cad_validacoes.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {
const QString kCampoSQL = QStringLiteral("VESK_VALIDACOES_SQL");
// Fixed height of the editor while the result panel is visible, so the panel takes the remaining
// space.
constexpr int kAlturaEditorComResultado = 246;
// Item data of the side combo; kLadoOrigem is also the side written into a new record.
constexpr int kLadoOrigem = 1;
constexpr int kLadoDestino = 2;
}  // namespace

TfrmCadValidacoes::TfrmCadValidacoes(TDMOstravelt& dm, const QString& _AListTabelasOrg,
                                     const QString& _AListTabelasDest, int _AVeskConversaoId, QWidget* parent)
    : TfrmPadrao(dm, dm.datasets().cdsValidacoes(), parent), ui_(std::make_unique<Ui::TfrmCadValidacoes>()),
      FListTabelasOrg_(_AListTabelasOrg), FListTabelasDest_(_AListTabelasDest), FVeskConversaoId_(_AVeskConversaoId),
      btnValidacao_(new QToolButton(this)), PopMenuGrid_(new QMenu(this))
{
    ui_->setupUi(camposEdicao());
    setWindowTitle(QStringLiteral("Validações"));
    resize(980, 660);

    ui_->cbTipoConexao->addItem(QStringLiteral("Origem"), kLadoOrigem);
    ui_->cbTipoConexao->addItem(QStringLiteral("Destino"), kLadoDestino);
    // Starts with no side, so AtualizarEditorSQL does nothing until one is chosen.
    ui_->cbTipoConexao->setCurrentIndex(-1);
    ui_->cbTipoConexao->installEventFilter(this);
    // A side change rebinds the editor only while editing; moving between records while browsing
    // does not.
    connect(ui_->cbTipoConexao, &QComboBox::currentIndexChanged, this, guarded(ui(), [this] {
        if (editando())
            AtualizarEditorSQL();
    }));

    // The SQL editor: its side follows the combo; "Executar SQL" (F9) heads its menu.
    SqlEditor* editor = ui_->SynEditSQL;
    editor->ligar(dm, QStringLiteral("Origem"));
    // When the editor asks for keywords, it gets the same rebinding as a side change.
    editor->aoPrecisarPalavrasChave = [this] { runGuarded(ui(), [this] { AtualizarEditorSQL(); }); };
    auto* executar = new QAction(QStringLiteral("Executar SQL"), editor);
    executar->setObjectName(QStringLiteral("ExecutarSQL1"));
    executar->setShortcut(QKeySequence(Qt::Key_F9));
    // F9 fires only while focus is inside the editor.
    executar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    editor->addAction(executar);
    // "Executar SQL" heads the editor's menu, with a separator placed right after it.
    editor->menu()->insertAction(editor->menu()->actions().value(0), executar);
    editor->menu()->insertSeparator(editor->menu()->actions().value(1));
    connect(executar, &QAction::triggered, this, guarded(ui(), [this] { ExecutarSQL(); }));
    connect(ui_->btnExecutarSQL, &QPushButton::clicked, this, guarded(ui(), [this] { ExecutarSQL(); }));
    connect(ui_->btnLimparSQL, &QPushButton::clicked, this, guarded(ui(), [this] { LimparSQL(); }));

    // The result panel: its first-rows field and count sit in the button row above the
    // editor; the panel itself (grid and error memo) shows only after a run.
    PainelResultadoConsulta& p = *ui_->pnlResultado;
    // The panel starts on the origin side; ExecutarSQL rebinds it to the chosen side on every run.
    p.ligar(dm, QStringLiteral("Origem"));
    QWidget* barra = p.barraFerramentas();
    // The panel's own run and refresh buttons are hidden because the window's buttons and F9 run
    // the query.
    p.btnExecutar()->hide();
    p.btnAtualizar()->hide();
    p.lblRegistros()->setText(QStringLiteral("Registros:"));
    // A run shows the first 100 rows by default.
    p.rxFirst()->setText(QStringLiteral("100"));
    p.rxFirst()->setMaximumWidth(110);
    auto* botoesSQL = qobject_cast<QBoxLayout*>(ui_->layoutBotoesSQL);
    // The panel's toolbar moves into the SQL button row at position 2, after that row's first two
    // items.
    botoesSQL->insertWidget(2, barra);
    p.grade()->setObjectName(QStringLiteral("cxGridResultado"));
    p.grade()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.grade()->setContextMenuPolicy(Qt::CustomContextMenu);
    PopMenuGrid_->setObjectName(QStringLiteral("PopMenuGrid"));
    connect(p.grade(), &QWidget::customContextMenuRequested, this, [this](const QPoint& ponto) {
        GridView* grade = ui_->pnlResultado->grade();
        runGuarded(ui(), [this, grade] {
            // The grid menu is rebuilt on every request from the editor's current trimmed SQL,
            // always passing the origin side label.
            menus().SetConfigPopMenuGrid(PopMenuGrid_, grade, ui_->SynEditSQL->text().trimmed(),
                                         QStringLiteral("Origem"));
        });
        PopMenuGrid_->popup(grade->viewport()->mapToGlobal(ponto));
    });
    // Hidden until the first run.
    mostrarResultado(false);

    // "&Validação" in the button bar, above "&Fechar": "Geral" and "Atual".
    btnValidacao_->setObjectName(QStringLiteral("btnValidacao"));
    btnValidacao_->setText(QStringLiteral("&Validação"));
    btnValidacao_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnValidacao_->setPopupMode(QToolButton::InstantPopup);
    btnValidacao_->setAutoRaise(true);
    btnValidacao_->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    auto* menuValidacao = new QMenu(btnValidacao_);
    menuValidacao->setObjectName(QStringLiteral("PopMenuValidacao"));
    QAction* geral = menuValidacao->addAction(QStringLiteral("Geral"));
    geral->setObjectName(QStringLiteral("Geral1"));
    QAction* atual = menuValidacao->addAction(QStringLiteral("Atual"));
    atual->setObjectName(QStringLiteral("Atual1"));
    btnValidacao_->setMenu(menuValidacao);
    connect(geral, &QAction::triggered, this, guarded(ui(), [this] { ExecutarValidacoesProjeto(false); }));
    connect(atual, &QAction::triggered, this, guarded(ui(), [this] { ExecutarValidacoesProjeto(true); }));
    // Inserted two slots from the end of the button bar.
    if (auto* botoes = qobject_cast<QBoxLayout*>(findChild<QFrame*>(QStringLiteral("pnBtns"))->layout()))
        botoes->insertWidget(botoes->count() - 2, btnValidacao_);

    model().setColumns({QStringLiteral("VESK_VALIDACOES_ID"), QStringLiteral("VESK_VALIDACOES_DESC")},
                       {QStringLiteral("Código"), QStringLiteral("Validação")});
    // Set before FormCreate, so the first open already lists only this project's validations.
    dataset().setParametro(QStringLiteral("VESK_CONVERSAO_ID"), FVeskConversaoId_);
    FormCreate();
}

TfrmCadValidacoes::~TfrmCadValidacoes()
{
    // The panel's dataset holds an open query on a side connection: closed before the window goes.
    ui_->pnlResultado->fechar();
}

SqlEditor* TfrmCadValidacoes::editorSQL() const { return ui_->SynEditSQL; }

PainelResultadoConsulta* TfrmCadValidacoes::painelResultado() const { return ui_->pnlResultado; }

QString TfrmCadValidacoes::lado() const
{
    // Any data other than 1 reads as "Destino"; with no selection the data converts to 0, so
    // callers check the index first.
    return ui_->cbTipoConexao->currentData().toInt() == kLadoOrigem ? QStringLiteral("Origem")
                                                                      : QStringLiteral("Destino");
}

void TfrmCadValidacoes::mostrarResultado(bool mostrar)
{
    ui_->pnlResultado->setVisible(mostrar);
    if (mostrar) {
        ui_->SynEditSQL->setFixedHeight(kAlturaEditorComResultado);
    } else {
        // Hiding the panel removes the fixed height so the editor fills the space again.
        ui_->SynEditSQL->setMinimumHeight(0);
        ui_->SynEditSQL->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

void TfrmCadValidacoes::DsPadraoStateChange()
{
    TfrmPadrao::DsPadraoStateChange();
    // "Atual" needs an open dataset and a selected row; the whole button is disabled while
    // editing.
    const bool temAtual = dataset().aberto() && grid()->currentSourceRow() >= 0;
    btnValidacao_->setEnabled(!editando());
    if (QAction* atual = btnValidacao_->menu()->findChild<QAction*>(QStringLiteral("Atual1")))
        atual->setEnabled(temAtual);
}

void TfrmCadValidacoes::AtualizarEditorSQL()
{
    // Without a chosen side nothing is rebound.
    if (ui_->cbTipoConexao->currentIndex() < 0)
        return;
    const QString l = lado();
    ui_->SynEditSQL->ligar(dm(), l);
    // Completion gets the table list of the chosen side: origin tables for "Origem", destination
    // tables otherwise.
    FonteCompletarSQL::doLado(dm(), l).carregar(QString(), l == QLatin1String("Origem") ? FListTabelasOrg_
                                                                                          : FListTabelasDest_,
                                                 false);
}

void TfrmCadValidacoes::btnNovoClick()
{
    TfrmPadrao::btnNovoClick();
    if (!editando())
        return;
    // A new record is tied to the project and defaults to the origin side; the combo is set to
    // match.
    dataset().definir(QStringLiteral("VESK_CONVERSAO_ID"), FVeskConversaoId_);
    dataset().definir(QStringLiteral("VESK_VALIDACOES_TYPE_FIND"), kLadoOrigem);
    ui_->cbTipoConexao->setCurrentIndex(ui_->cbTipoConexao->findData(kLadoOrigem));
    // Cleared because the editor is not bound to the field and still holds the previous record's
    // SQL.
    ui_->SynEditSQL->setText(QString());
    AtualizarEditorSQL();
    ui_->edtDescricao->setFocus();
}

void TfrmCadValidacoes::btnAlterarClick()
{
    TfrmPadrao::btnAlterarClick();
    if (!editando())
        return;
    // The stored SQL is loaded into the editor because the field is written only on save.
    ui_->SynEditSQL->setText(dataset().atual(kCampoSQL).toString());
    AtualizarEditorSQL();
}

void TfrmCadValidacoes::btnGravarClick()
{
    if (!editando())
        return;
    // Description is checked first, then SQL; focus moves to the first one missing and nothing is
    // saved.
    if (ui_->edtDescricao->text().trimmed().isEmpty()) {
        ui().mostrarAviso(QStringLiteral("Informe a Descrição da Ocorrência."));
        ui_->edtDescricao->setFocus();
        return;
    }
    if (ui_->SynEditSQL->text().trimmed().isEmpty()) {
        ui().mostrarAviso(QStringLiteral("Informe o SQL para ser Gerado a Ocorrência."));
        ui_->SynEditSQL->setFocus();
        return;
    }
    // Copied into the field before the base save so it is persisted with the record.
    dataset().definir(kCampoSQL, ui_->SynEditSQL->text());
    TfrmPadrao::btnGravarClick();
    // Only after a save that left edit mode are the side's remembered aliases dropped and the
    // panel hidden.
    if (!editando()) {
        FonteCompletarSQL::doLado(dm(), lado()).esquecerAliases();
        mostrarResultado(false);
    }
}

void TfrmCadValidacoes::btnCancelarClick()
{
    TfrmPadrao::btnCancelarClick();
    // The panel's open query is closed before the panel is hidden.
    ui_->pnlResultado->fechar();
    mostrarResultado(false);
}

void TfrmCadValidacoes::ExecutarSQL()
{
    // Shown before running, so the grid or the error memo is visible whatever the outcome.
    mostrarResultado(true);
    PainelResultadoConsulta& p = *ui_->pnlResultado;
    // Rebinding on each run sends the query to the side selected at that moment.
    p.ligar(dm(), lado());
    p.executar(ui_->SynEditSQL->text().trimmed());
}

void TfrmCadValidacoes::LimparSQL()
{
    ui_->SynEditSQL->setText(QString());
    ui_->pnlResultado->fechar();
    mostrarResultado(false);
}

void TfrmCadValidacoes::ExecutarValidacoesProjeto(bool somenteAtual)
{
    if (editando())
        return;
    // 0 is passed when every validation of the project should run.
    int validacao = 0;
    if (somenteAtual) {
        const int linha = grid()->currentSourceRow();
        // A closed dataset or a row outside 0 .. quantidade-1 stops quietly without running.
        if (!dataset().aberto() || linha < 0 || linha >= dataset().quantidade())
            return;
        validacao = dataset().valor(linha, QStringLiteral("VESK_VALIDACOES_ID")).toInt();
    }
    TDMOstravelt& m = dm();
    // One snapshot supplies the project id and both base types, so they stay consistent through
    // the run.
    const ContextoExecucao contexto = m.contexto().snapshot();
    // The report shows as soon as it is built, also the part built before an error.
    TfrmAnotacoesTabelas& anotacoes = TfrmAnotacoesTabelas::instancia(m, this);
    const WaitGuard aguarde(ui(), QStringLiteral("Aguarde Executando Validações..."));
    ExecutarValidacoes(contexto.ConversaoAtualId, contexto.TipoBaseOrigem, &m.SQLConectionBaseOrigem(),
                       m.SQLConectionBaseOstravelt(), &m.ADOConectionOrigem(), validacao, &m.ZConnectionOrigem(),
                       contexto.TipoBaseDestino, &m.SQLConectionBaseDestino(), &m.ADOConectionDestino(),
                       &m.ZConnectionDestino(), ui(),
                       [&anotacoes](const QString& rtf) { anotacoes.AbrirRelatorioValidacoes(rtf); });
}

bool TfrmCadValidacoes::eventFilter(QObject* objeto, QEvent* evento)
{
    // The side combo's clear key: Delete (or Backspace) leaves it without a side.
    if (objeto == ui_->cbTipoConexao && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Delete || tecla == Qt::Key_Backspace) {
            // Setting index -1 leaves the combo without a side; the key is consumed so the combo
            // does not handle it itself.
            ui_->cbTipoConexao->setCurrentIndex(-1);
            return true;
        }
    }
    return TfrmPadrao::eventFilter(objeto, evento);
}
