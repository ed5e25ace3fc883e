/*
 * The schedules window of one project. It lists the rows of the shared cdsAgendamento dataset in
 * an editable grid and moves between three modes: browsing, a creation panel (the page shown in
 * pgAgendamento) and in-grid editing (editandoGrid_). Creation passes through the priority dialog
 * and then CriarAgendamentos. Editing opens persistent editors that "&OK" writes back through the
 * model. "&Executar" builds a line for the current minute and hands it to AgendaConversoes.
 * abrirProjeto has to run before the window shows, because showEvent reloads the dataset with the
 * project parameter it sets. A removal, a confirmed edit and a completed creation emit
 * agendamentosAlterados.
 */
#include "desktop/run/tfrm_agendar_conversao.h"

#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/kb_dataset_model.h"
#include "desktop/run/schedule_creation.h"
#include "desktop/run/schedule_timer.h"
#include "desktop/run/tfrm_cons_log_agendamento.h"
#include "desktop/run/tfrm_prioridade.h"
#include "ui_tfrm_agendar_conversao.h"

#include <QLocale>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTime>

namespace {

// kCampos and kTitulos pair up by position: the grid's columns in order and their captions. Both
// lists must keep the same length and order.
const QStringList kCampos = {QStringLiteral("VESK_AGENDAMENTO_ID"),  QStringLiteral("VESK_DATA_AGENDAMENTO"),
                             QStringLiteral("VESK_HORA_AGENDAMENTO"), QStringLiteral("VESK_NUM_MAX_ERRO"),
                             QStringLiteral("VESK_GRAVAR_REGISTRO"),  QStringLiteral("VESK_AGENDAMENTO_EXEC"),
                             QStringLiteral("VESK_DTHR_INEXECUCAO"),  QStringLiteral("VESK_DTHR_TEXECUCAO")};
const QStringList kTitulos = {QStringLiteral("Cód. Agend."),        QStringLiteral("Data Agendamento"),
                              QStringLiteral("Hora Agendamento"),   QStringLiteral("Num. Max. Erros"),
                              QStringLiteral("Gravar a Cada Reg."), QStringLiteral("Executado?"),
                              QStringLiteral("Data/Hora Inicio Execução"),
                              QStringLiteral("Data/Hora Término Execução")};
// The cells the grid edits: the time and the two figures.
const QStringList kEditaveis = {QStringLiteral("VESK_HORA_AGENDAMENTO"), QStringLiteral("VESK_NUM_MAX_ERRO"),
                                QStringLiteral("VESK_GRAVAR_REGISTRO")};

// The two figures are edited with a spin of minimum 1.
class DelegateAgendamento : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Starts from the default editor for the cell. Only when that editor is a QSpinBox is its
    // range narrowed to 1..999999999, so a figure cannot be entered as zero or negative in the
    // grid. Any other editor is returned as created.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            spin->setMinimum(1);
            spin->setMaximum(999999999);
        }
        return editor;
    }
};

}  // namespace

TfrmAgendarConversao::TfrmAgendarConversao(TDMOstravelt& dm, AgendaConversoes& agenda, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmAgendarConversao>()), agenda_(agenda),
      model_(new KbDatasetModel(dm.datasets().cdsAgendamento(), this))
{
    ui_->setupUi(this);
    model_->setColumns(kCampos, kTitulos);
    // The read-only list is every shown column except the three editable ones. Three fields with
    // no column are added to it (project id, run log, priority), so a post from the grid leaves
    // them as they were loaded.
    QStringList somenteLeitura = kCampos;
    for (const QString& campo : kEditaveis)
        somenteLeitura.removeAll(campo);
    somenteLeitura << QStringLiteral("VESK_CONVERSAO_ID") << QStringLiteral("VESK_LOG_EXECUCAO")
                   << QStringLiteral("VESK_PRIORIDADE");
    model_->setReadOnlyFields(somenteLeitura);
    // Edits are written through the knowledge-base connection. A failed write comes back as
    // writeFailed and is shown as an error on the next line.
    model_->setEditable(true, &dm.SQLConectionBaseOstravelt());
    ui_->cxGridAgendamento->setSourceModel(model_);
    ui_->cxGridAgendamento->setItemDelegate(new DelegateAgendamento(ui_->cxGridAgendamento));
    ui_->cxGridAgendamento->setEmptyCaption(kGridAgendamentosVazio);
    connect(model_, &KbDatasetModel::writeFailed, this, [this](const QString& m) { ui().mostrarErro(m); });
    // Both calendars show Brazilian Portuguese names and start the week on Sunday.
    const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
    for (QCalendarWidget* calendario : {ui_->Calendar1, ui_->Calendar2}) {
        calendario->setLocale(portugues);
        calendario->setFirstDayOfWeek(Qt::Sunday);
    }
    // The window opens in browsing mode, on the grid page.
    ui_->pgAgendamento->setCurrentWidget(ui_->pgGrid);

    // Each button paired with its slot. Every click is connected through guarded with the window's
    // UI hooks.
    const std::pair<QPushButton*, void (TfrmAgendarConversao::*)()> botoes[] = {
        {ui_->btnNovoAgend, &TfrmAgendarConversao::btnNovoAgendClick},
        {ui_->btnEditarAgend, &TfrmAgendarConversao::btnEditarAgendClick},
        {ui_->btnRemoverAgend, &TfrmAgendarConversao::btnRemoverAgendClick},
        {ui_->btnLog, &TfrmAgendarConversao::btnLogClick},
        {ui_->btnReflash, &TfrmAgendarConversao::btnReflashClick},
        {ui_->btnExecutarAgend, &TfrmAgendarConversao::btnExecutarAgendClick},
        {ui_->btnOk, &TfrmAgendarConversao::btnOkClick},
        {ui_->btnCancel, &TfrmAgendarConversao::btnCancelClick}};
    for (const auto& [botao, acao] : botoes) {
        // The structured binding is copied into a plain variable, which the lambda then captures
        // by value.
        auto metodo = acao;
        connect(botao, &QPushButton::clicked, this, guarded(ui(), [this, metodo] { (this->*metodo)(); }));
    }
    resize(760, 440);
}

TfrmAgendarConversao::~TfrmAgendarConversao() = default;

// Only sets the project parameter on the shared dataset and the caption. The rows are loaded by
// the next show (showEvent calls btnReflashClick), so calling this while the window is already
// visible changes nothing until "&Reflash" or another show.
void TfrmAgendarConversao::abrirProjeto(int conversaoId, const QString& legenda)
{
    conversaoId_ = conversaoId;
    dm().datasets().cdsAgendamento().setParametro(QStringLiteral("VESK_CONVERSAO_ID"), conversaoId);
    ui_->Edit1->setText(legenda);
}

// Every show reloads the grid, so rows changed while the window was hidden are shown as stored.
void TfrmAgendarConversao::showEvent(QShowEvent* event)
{
    TfrmComum::showEvent(event);
    runGuarded(ui(), [this] { btnReflashClick(); });
}

// Creation mode is read from the page on display, not from a flag. Switching pages is what enters
// and leaves it.
bool TfrmAgendarConversao::criando() const { return ui_->pgAgendamento->currentWidget() == ui_->pnlNovoAgendamento; }

bool TfrmAgendarConversao::editando() const { return editandoGrid_; }

// The current row in dataset (source) terms. A negative value means no row, and every command
// checks for that.
int TfrmAgendarConversao::linhaAtual() const { return ui_->cxGridAgendamento->currentSourceRow(); }

// Covers the six browsing commands. "&OK" and "&Cancel" stay enabled, because they are the way out
// of creation and editing.
void TfrmAgendarConversao::habilitarComandos(bool habilitar)
{
    for (QPushButton* b : {ui_->btnNovoAgend, ui_->btnEditarAgend, ui_->btnRemoverAgend, ui_->btnLog, ui_->btnReflash,
                           ui_->btnExecutarAgend})
        b->setEnabled(habilitar);
}

// Closing and reopening re-runs the query with the current project parameter. The columns are then
// refitted. The first row becomes current only if there is one; an empty result leaves the empty
// caption showing.
void TfrmAgendarConversao::btnReflashClick()
{
    KbDataset& ds = dm().datasets().cdsAgendamento();
    ds.fechar();
    ds.abrir(dm().SQLConectionBaseOstravelt());
    ui_->cxGridAgendamento->bestFitAll();
    if (ds.quantidade() > 0)
        ui_->cxGridAgendamento->setCurrentSourceRow(0);
}

// Enters creation mode with both dates set to today and the time set to the clock's hh:mm. Clicked
// at 14:07, the default is one schedule, today at "14:07".
void TfrmAgendarConversao::btnNovoAgendClick()
{
    ui_->pgAgendamento->setCurrentWidget(ui_->pnlNovoAgendamento);
    habilitarComandos(false);
    const QDate hoje = QDate::currentDate();
    ui_->Calendar1->setSelectedDate(hoje);
    ui_->Calendar2->setSelectedDate(hoje);
    ui_->MaskEdit1->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));
    ui_->MaskEdit1->setFocus();
}

// With no current row nothing happens. Otherwise the commands are disabled and the three editable
// cells of that row get persistent editors. The cells are mapped through the grid's proxy, because
// the view's row order may differ from the dataset's. Focus goes to the time editor
// (kEditaveis.first()).
void TfrmAgendarConversao::btnEditarAgendClick()
{
    const int linha = linhaAtual();
    if (linha < 0)
        return;
    habilitarComandos(false);
    editandoGrid_ = true;
    GridView* grid = ui_->cxGridAgendamento;
    for (const QString& campo : kEditaveis)
        grid->openPersistentEditor(grid->proxy().mapFromSource(model_->index(linha, model_->columnOf(campo))));
    const QModelIndex hora = grid->proxy().mapFromSource(model_->index(linha, model_->columnOf(kEditaveis.first())));
    grid->setCurrentIndex(hora);
    if (QWidget* editor = grid->indexWidget(hora))
        editor->setFocus();
}

// The mode flag is cleared first, so the edit ends even when no row is current. The row is read
// again here, so it must still be the row the editors were opened on. With gravar false the
// editors are closed and their values dropped.
void TfrmAgendarConversao::fecharEdicao(bool gravar)
{
    GridView* grid = ui_->cxGridAgendamento;
    const int linha = linhaAtual();
    editandoGrid_ = false;
    if (linha < 0)
        return;
    for (const QString& campo : kEditaveis) {
        const QModelIndex indice = grid->proxy().mapFromSource(model_->index(linha, model_->columnOf(campo)));
        QWidget* editor = grid->indexWidget(indice);
        // Each value goes through the model: posted and applied to the knowledge base at once.
        if (gravar && editor)
            grid->itemDelegate()->setModelData(editor, &grid->proxy(), indice);
        grid->closePersistentEditor(indice);
    }
}

// Does nothing unless the dataset is open, has rows and has a current row. The row is deleted
// through the knowledge-base connection, and the signal lets the main window rebuild its pending
// list.
void TfrmAgendarConversao::btnRemoverAgendClick()
{
    KbDataset& ds = dm().datasets().cdsAgendamento();
    const int linha = linhaAtual();
    if (!ds.aberto() || ds.quantidade() == 0 || linha < 0)
        return;
    ds.excluirGravando(linha, dm().SQLConectionBaseOstravelt());
    emit agendamentosAlterados();
}

// A row already run (VESK_AGENDAMENTO_EXEC "S") runs again only after the user confirms. The line
// is "project;hh:mm:00;id" at the runner's clock: project 12 at 09:30 with id 45 gives
// "12;09:30:00;45". A row whose id is null starts nothing, but the grid is still reloaded.
void TfrmAgendarConversao::btnExecutarAgendClick()
{
    KbDataset& ds = dm().datasets().cdsAgendamento();
    const int linha = linhaAtual();
    if (!ds.aberto() || linha < 0)
        return;
    if (ds.valor(linha, QStringLiteral("VESK_AGENDAMENTO_EXEC")).toString().trimmed() == QLatin1String("S")
        && !ui().perguntar(kPerguntaExecutarNovamente))
        return;
    const QVariant id = ds.valor(linha, QStringLiteral("VESK_AGENDAMENTO_ID"));
    if (!id.isNull()) {
        const QString projeto = ds.valor(linha, QStringLiteral("VESK_CONVERSAO_ID")).toString();
        // The current minute: the runner starts the line at once.
        const QString hora = agenda_.agora().toString(QStringLiteral("hh:mm")) + QStringLiteral(":00");
        agenda_.ExecutarAgora(projeto + QLatin1Char(';') + hora + QLatin1Char(';') + id.toString());
    }
    btnReflashClick();
}

// The log window is created once and reused while it exists. It shows the current row's log, or
// nothing when the dataset is closed or no row is current.
void TfrmAgendarConversao::btnLogClick()
{
    if (!log_)
        log_ = new TfrmConsLogAgendamento(dm(), this);
    KbDataset& ds = dm().datasets().cdsAgendamento();
    const int linha = linhaAtual();
    log_->setLog(ds.aberto() && linha >= 0 ? ds.valor(linha, QStringLiteral("VESK_LOG_EXECUCAO")).toString() : QString());
    log_->open();
}

// In creation mode only the priority dialog is opened, and a second click while it shows is
// ignored. The dialog deletes itself on close, which clears prioridade_. A Tag of 0 creates
// nothing. Creation re-enables the commands itself, and only when it completes. In editing mode
// the values are written and the signal emitted. In browsing mode the window is accepted. Both of
// those modes then re-enable the commands.
void TfrmAgendarConversao::btnOkClick()
{
    if (criando()) {
        if (prioridade_)
            return;
        prioridade_ = new TfrmPrioridade(this);
        prioridade_->setAttribute(Qt::WA_DeleteOnClose);
        prioridade_->setWindowTitle(QStringLiteral("Selecione a Prioridade"));
        TfrmPrioridade* dialogo = prioridade_;
        connect(dialogo, &QDialog::finished, this, [this, dialogo] {
            // Cancel creates nothing: the panel stays as the user left it.
            if (dialogo->Tag() == 0)
                return;
            const int prioridade = dialogo->prioridade();
            runGuarded(ui(), [this, prioridade] { criarAgendamentos(prioridade); });
        });
        dialogo->open();
        return;
    }
    if (editandoGrid_) {
        fecharEdicao(true);
        emit agendamentosAlterados();
    } else {
        accept();
    }
    habilitarComandos(true);
}

// The spin fields are passed as their texts, exactly as shown, for CriarAgendamentos to check. The
// field it names gets the focus even on a refusal. A refused or failed creation returns with the
// panel open and the commands still disabled. A completed one reloads the grid, goes back to
// browsing and emits the signal.
void TfrmAgendarConversao::criarAgendamentos(int prioridade)
{
    NovosAgendamentos n;
    n.projeto = conversaoId_;
    n.dataInicial = ui_->Calendar1->selectedDate();
    n.dataFinal = ui_->Calendar2->selectedDate();
    n.horario = ui_->MaskEdit1->text();
    n.numMaxErros = ui_->SpintNumMaxErros->text();
    n.gravarCada = ui_->SpindComitarReg->text();
    n.prioridade = prioridade;
    const ResultadoAgendamentos r = CriarAgendamentos(dm().SQLConectionBaseOstravelt(), ui(), n);
    switch (r.foco) {
    case ResultadoAgendamentos::Foco::Horario:
        ui_->MaskEdit1->setFocus();
        break;
    case ResultadoAgendamentos::Foco::NumMaxErros:
        ui_->SpintNumMaxErros->setFocus();
        break;
    case ResultadoAgendamentos::Foco::GravarCada:
        ui_->SpindComitarReg->setFocus();
        break;
    case ResultadoAgendamentos::Foco::Nenhum:
        break;
    }
    if (!r.concluido)
        return;
    btnReflashClick();
    ui_->pgAgendamento->setCurrentWidget(ui_->pgGrid);
    habilitarComandos(true);
    emit agendamentosAlterados();
}

// Leaving creation saves nothing. Leaving an edit closes the editors without writing. Only in
// browsing mode does the window itself close.
void TfrmAgendarConversao::btnCancelClick()
{
    if (criando()) {
        habilitarComandos(true);
        ui_->pgAgendamento->setCurrentWidget(ui_->pgGrid);
        return;
    }
    if (editandoGrid_) {
        fecharEdicao(false);
        habilitarComandos(true);
        return;
    }
    reject();
}

// In creation or edit mode the request is turned into "&Cancel". That leaves the mode without
// calling reject again, so there is no loop. In browsing mode it closes as usual.
void TfrmAgendarConversao::reject()
{
    // Escape leaves a creation or an edit first, as "&Cancel" does.
    if (criando() || editandoGrid_) {
        runGuarded(ui(), [this] { btnCancelClick(); });
        return;
    }
    TfrmComum::reject();
}
