/*
 * Drives a list-and-edit window over one KbDataset. Button clicks and grid double clicks run
 * through slots wrapped by guarded() with the UiHooks, and each action changes the dataset. The
 * model's datasetChanged signal then runs DsPadraoStateChange(), which enables buttons and swaps
 * panels from the buttonStates table. Saves and deletes write through the data module's
 * connection, and reabrir() reloads the dataset and selects the row again by its key. The derived
 * window must call FormCreate() after its own setup, because the binder is bound and the dataset
 * opened only there.
 */
#include "desktop/base/tfrm_padrao.h"

#include "common/errors/ostravelt_error.h"
#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/kb_dataset_model.h"
#include "ui_tfrm_padrao.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

namespace {
const QString kAvisoFechar =
    QStringLiteral("Atenção cancele ou salve as alterações realizadas antes de fechar o form.");

// Brings the tab pages that hold the control to the front, from the outermost in.
void mostrarAbasDe(QWidget* controle)
{
    // Walks from the control up to its window. A widget whose parent is the stacked widget of a
    // QTabWidget is a tab page, and prepending puts the outermost tab first, so outer pages are
    // brought forward before inner ones.
    QList<std::pair<QTabWidget*, QWidget*>> abas;
    for (QWidget* w = controle; w && !w->isWindow(); w = w->parentWidget()) {
        auto* pilha = qobject_cast<QStackedWidget*>(w->parentWidget());
        auto* abasPai = pilha ? qobject_cast<QTabWidget*>(pilha->parentWidget()) : nullptr;
        if (abasPai)
            abas.prepend({abasPai, w});
    }
    for (auto& [tab, pagina] : abas)
        tab->setCurrentWidget(pagina);
}
}  // namespace

TfrmPadrao::TfrmPadrao(TDMOstravelt& dm, KbDataset& dataset, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmPadrao>()), dataset_(dataset)
{
    ui_->setupUi(this);
    // The derived window sets up its .ui on this container, which sits inside the edit panel's
    // layout.
    campos_ = new QWidget(ui_->pnCamposEdt);
    campos_->setObjectName(QStringLiteral("camposEdicao"));
    ui_->pnCamposEdt->layout()->addWidget(campos_);
    model_ = new KbDatasetModel(dataset_, this);
    ui_->cxGridPadrao->setSourceModel(model_);

    const std::pair<QAbstractButton*, QStyle::StandardPixmap> icones[] = {
        {ui_->btnNovo, QStyle::SP_FileIcon},           {ui_->btnAlterar, QStyle::SP_FileDialogContentsView},
        {ui_->btnExcluir, QStyle::SP_TrashIcon},       {ui_->btnGravar, QStyle::SP_DialogSaveButton},
        {ui_->btnCancelar, QStyle::SP_DialogCancelButton}, {ui_->btnFechar, QStyle::SP_DialogCloseButton}};
    for (const auto& [botao, icone] : icones)
        botao->setIcon(style()->standardIcon(icone));

    conectarBotao(ui_->btnNovo, &TfrmPadrao::btnNovoClick);
    conectarBotao(ui_->btnAlterar, &TfrmPadrao::btnAlterarClick);
    conectarBotao(ui_->btnGravar, &TfrmPadrao::btnGravarClick);
    conectarBotao(ui_->btnCancelar, &TfrmPadrao::btnCancelarClick);
    conectarBotao(ui_->btnExcluir, &TfrmPadrao::btnExcluirClick);
    conectarBotao(ui_->btnFechar, &TfrmPadrao::btnFecharClick);
    connect(ui_->cxGridPadrao, &GridView::gridDoubleClicked, this,
            guarded(ui(), [this] { cxGridPadraoDBTableView1DblClick(); }));
    connect(model_, &KbDatasetModel::datasetChanged, this, [this] { DsPadraoStateChange(); });
    // Only real rows are remembered: a reset that reports -1 leaves the last real row for
    // DsPadraoStateChange() to restore.
    connect(ui_->cxGridPadrao, &GridView::currentSourceRowChanged, this, [this](int linha) {
        if (linha >= 0)
            linhaLembrada_ = linha;
        DsPadraoStateChange();
    });
    // Sets the buttons once before FormCreate() opens the dataset; while the dataset is closed,
    // Alterar stays disabled.
    DsPadraoStateChange();
}

TfrmPadrao::~TfrmPadrao() = default;

void TfrmPadrao::conectarBotao(QAbstractButton* botao, void (TfrmPadrao::*acao)())
{
    // Calling through a pointer to a virtual member dispatches virtually, so a derived window's
    // override is the one that runs.
    connect(botao, &QAbstractButton::clicked, this, guarded(ui(), [this, acao] { (this->*acao)(); }));
}

GridView* TfrmPadrao::grid() const { return ui_->cxGridPadrao; }

// Inserting counts as editing, just as editing an existing row does.
bool TfrmPadrao::editando() const { return dataset_.estado() != KbDataset::Estado::Navegando; }

DbConnection& TfrmPadrao::conexao() const { return dm().SQLConectionBaseOstravelt(); }

TfrmPadrao::ButtonStates TfrmPadrao::buttonStates(bool editando, bool temRegistroAtual)
{
    // While editing, only Gravar, Cancelar and the edit panel are on. Otherwise Novo, Excluir,
    // Fechar and the grid are on, and Alterar is on only with a current row. Example: (false,
    // false) leaves gravar, cancelar, alterar and campos off.
    return {editando, editando, !editando, !editando && temRegistroAtual, !editando, !editando, !editando, editando};
}

void TfrmPadrao::FormCreate()
{
    // The binder is built only now, after the derived .ui has filled campos_; an empty key reopens
    // the dataset at its first row.
    binder_ = FieldBinder(campos_);
    reabrir(QVariant());
}

void TfrmPadrao::DsPadraoStateChange()
{
    // Like a dataset's cursor, the current row never vanishes while there are rows: a
    // grid reset (a row inserted or cancelled) puts it back where it was.
    if (!editando() && dataset_.aberto() && dataset_.quantidade() > 0 && grid()->currentSourceRow() < 0) {
        // Example: with 5 rows and row 7 remembered, qBound selects row 4.
        grid()->setCurrentSourceRow(qBound(0, linhaLembrada_, dataset_.quantidade() - 1));
        return;   // the row change runs this again
    }
    // A current record needs both an open dataset and a grid row.
    const ButtonStates e = buttonStates(editando(), dataset_.aberto() && grid()->currentSourceRow() >= 0);
    ui_->btnGravar->setEnabled(e.gravar);
    ui_->btnCancelar->setEnabled(e.cancelar);
    ui_->btnNovo->setEnabled(e.novo);
    ui_->btnAlterar->setEnabled(e.alterar);
    ui_->btnExcluir->setEnabled(e.excluir);
    ui_->btnFechar->setEnabled(e.fechar);
    ui_->pnlGrid->setVisible(e.grid);
    ui_->pnCamposEdt->setVisible(e.campos);
    if (dicaListaVazia_)
        dicaListaVazia_->setVisible(dataset_.aberto() && dataset_.quantidade() == 0);
}

QToolButton* TfrmPadrao::adicionarComando(QAction* acao)
{
    auto* botao = new QToolButton(ui_->pnBtns);
    botao->setObjectName(QStringLiteral("btn") + acao->objectName());
    botao->setDefaultAction(acao);
    botao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    botao->setAutoRaise(true);
    botao->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    // Below the commands already added, above the stretch that keeps "Fechar" at the bottom.
    ui_->layoutBotoes->insertWidget(ui_->layoutBotoes->indexOf(ui_->espacoFechar), botao);
    return botao;
}

void TfrmPadrao::definirDicaListaVazia(const QString& texto)
{
    if (!dicaListaVazia_) {
        dicaListaVazia_ = new QLabel(ui_->pnlGrid);
        dicaListaVazia_->setObjectName(QStringLiteral("lblListaVazia"));
        dicaListaVazia_->setWordWrap(true);
        // Index 0 puts the hint above the grid.
        ui_->layoutGrid->insertWidget(0, dicaListaVazia_);
    }
    dicaListaVazia_->setText(texto);
    DsPadraoStateChange();
}

QLabel* TfrmPadrao::definirNotaJanela(const QString& texto)
{
    if (!notaJanela_) {
        notaJanela_ = new QLabel(this);
        notaJanela_->setObjectName(QStringLiteral("lblNotaJanela"));
        notaJanela_->setWordWrap(true);
        ui_->layoutPaineis->addWidget(notaJanela_);
    }
    notaJanela_->setText(texto);
    return notaJanela_;
}

void TfrmPadrao::btnNovoClick()
{
    dataset_.inserir();
    // The edit controls take the new row's values, and focus goes to the first bound control.
    binder_.load(dataset_);
    if (!binder_.controls().isEmpty())
        binder_.controls().constFirst()->setFocus();
}

void TfrmPadrao::btnAlterarClick()
{
    const int linha = grid()->currentSourceRow();
    // A row outside the dataset is ignored, so nothing is edited.
    if (linha < 0 || linha >= dataset_.quantidade())
        return;
    dataset_.editar(linha);
    binder_.load(dataset_);
    if (!binder_.controls().isEmpty())
        binder_.controls().constFirst()->setFocus();
}

QString TfrmPadrao::campoChave() const
{
    // The key is the first field marked chave, else the first marked onde, else empty. With an
    // empty key, reabrir() does not look for the row again.
    for (const CampoDataset& c : dataset_.definicao().campos)
        if (c.chave)
            return c.nome;
    for (const CampoDataset& c : dataset_.definicao().campos)
        if (c.onde)
            return c.nome;
    return {};
}

void TfrmPadrao::btnGravarClick()
{
    if (!editando() || !ValidarCamposObrigatorios())
        return;
    binder_.store(dataset_);
    // Read before the post, which changes the dataset's state.
    const bool inserindo = dataset_.estado() == KbDataset::Estado::Inserindo;
    const QString chave = campoChave();
    // When editing, the key is taken from the edited row before it is written; an insert's key is
    // known only after the write.
    QVariant chaveGravada = inserindo ? QVariant() : dataset_.valor(dataset_.linhaEditada(), chave);
    QSet<QString> chavesAntes;
    // The keys are kept as strings so the new row can be found afterwards. Example: keys {1,2}
    // before and {1,2,3} after give 3; if several keys are new, the last one in row order is kept.
    for (int i = 0; i < dataset_.quantidade(); ++i)
        chavesAntes.insert(dataset_.valor(i, chave).toString());
    // Posted and written in one step: a refusal (of the post or of the knowledge base)
    // leaves the row in edit with what the user typed, and nothing written.
    dataset_.postarGravando(conexao());
    if (inserindo)
        for (int i = 0; i < dataset_.quantidade(); ++i)
            if (!chavesAntes.contains(dataset_.valor(i, chave).toString()))
                chaveGravada = dataset_.valor(i, chave);
    // Reloading shows what the knowledge base now holds and selects the saved row again.
    reabrir(chaveGravada);
}

void TfrmPadrao::btnCancelarClick()
{
    dataset_.cancelar();
    // Changes still pending after the cancel are applied to the knowledge base; a returned error
    // message is thrown as ErroDataset.
    if (dataset_.alteracoesPendentes() > 0) {
        const QString erro = dataset_.aplicar(conexao());
        if (!erro.isEmpty())
            throw ErroDataset(erro);
    }
}

void TfrmPadrao::btnExcluirClick()
{
    const int linha = grid()->currentSourceRow();
    if (!dataset_.aberto() || linha < 0 || linha >= dataset_.quantidade())
        return;
    // The row is deleted and written only after the user confirms.
    if (ui().perguntar(QStringLiteral("Excluir o registro atual ?")))
        dataset_.excluirGravando(linha, conexao());
}

void TfrmPadrao::btnFecharClick() { close(); }

void TfrmPadrao::cxGridPadraoDBTableView1DblClick()
{
    // On an empty or closed list, a double click warns instead of editing.
    if (dataset_.aberto() && dataset_.quantidade() > 0)
        btnAlterarClick();
    else
        ui().mostrarAviso(QStringLiteral("Não há Registro para ser Editado."));
}

void TfrmPadrao::reabrir(const QVariant& chaveAtual)
{
    // Closing and then opening reads the rows again from the connection; the line is -1 when there
    // are none.
    dataset_.fechar();
    dataset_.abrir(conexao());
    int linha = dataset_.quantidade() > 0 ? 0 : -1;
    // A null key, no key field, or a key that is not found all leave the first row selected.
    if (!chaveAtual.isNull() && !campoChave().isEmpty()) {
        const int achada = dataset_.localizar(campoChave(), chaveAtual);
        if (achada >= 0)
            linha = achada;
    }
    // Stored before the grid changes, so DsPadraoStateChange() restores this row after a reset.
    linhaLembrada_ = linha;
    grid()->bestFitAll();
    grid()->setCurrentSourceRow(linha);
    DsPadraoStateChange();
}

bool TfrmPadrao::ValidarCamposObrigatorios()
{
    try {
        // Every descendant is checked in findChildren order, including controls on tab pages that
        // are not showing; the first control that is required, checked and missing stops the
        // search.
        for (QWidget* w : findChildren<QWidget*>()) {
            if (!FieldBinder::isRequired(w) || !FieldBinder::isChecked(w) || !FieldBinder::isMissing(w))
                continue;
            mostrarAbasDe(w);
            // A control that cannot take focus is only brought into view.
            if (w->focusPolicy() != Qt::NoFocus)
                w->setFocus();
            ui().mostrarAviso(QStringLiteral("O campo em foco não pode ser nulo !"));
            return false;
        }
    } catch (const std::exception& e) {
        RegistrarErroDescartado("ValidarCamposObrigatorios", e);
        return false;
    } catch (...) {
        RegistrarErroDescartado("ValidarCamposObrigatorios");
        return false;
    }
    return true;
}

bool TfrmPadrao::recusarFechamento()
{
    if (!editando())
        return false;
    ui().mostrarAviso(kAvisoFechar);
    return true;
}

void TfrmPadrao::closeEvent(QCloseEvent* event)
{
    // Both closing the window and reject() pass through recusarFechamento(), so neither can leave
    // a row in edit.
    if (recusarFechamento()) {
        event->ignore();
        return;
    }
    TfrmComum::closeEvent(event);
}

void TfrmPadrao::reject()
{
    // Escape reaches reject() rather than closeEvent(), so the refusal has to be checked here too.
    if (!recusarFechamento())
        TfrmComum::reject();
}
