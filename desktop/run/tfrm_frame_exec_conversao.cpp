/*
 * The wizard's run step. It starts conversions, previews, bulk inserts and exports from a tool
 * button, two context menus and shortcuts, each after a priority dialog. It builds
 * CamposExecutarScript from its fields and the run context, starts a TExecutarScript and keeps one
 * Execucao per run. All runs write lines into one shared log buffer and their figures into a
 * RunWriteBuffer of their own. A 100 ms paint timer drains the lines, finishes ended runs, shows
 * the labels and gauge of the run whose table started last, and stops once no run is left. Timer1
 * refreshes that run's live time and rate. entrarEtapa must be called whenever the step shows, so
 * the options follow the target kind.
 */
#include "desktop/run/tfrm_frame_exec_conversao.h"

#include "common/connection/database_kind.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/run/run_connection_copies.h"
#include "desktop/run/run_figures.h"
#include "desktop/run/run_write_buffer.h"
#include "desktop/run/tfrm_cad_exception_ignore.h"
#include "desktop/run/tfrm_prioridade.h"
#include "engine/run/conversion_thread.h"
#include "ui_tfrm_frame_exec_conversao.h"

#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace {

// The memo's first line, set only at construction; clearing the log removes it.
const QString kLinhaInicialLog = QStringLiteral("Log´s das Execuções");
const QString kAvisoProgresso =
    QStringLiteral("Atenção ao selecionar esta opção o sistema irá ter uma perca na performance do processo.");
const QString kDicaIgnoraExcecao =
    QStringLiteral("Ignora Exceção em Caso de Erro. Para este flag funcionar deverá \r\nacessar a opção de \"Lista de "
                   "Exceções Ignoradas - Ctrl + E\".");
// Paint interval in milliseconds.
constexpr int kIntervaloPintura = 100;

}  // namespace

// log_ is created once and shared by every run this frame starts.
TfrmFrameExecConversao::TfrmFrameExecConversao(TDMOstravelt& dm, QWidget* parent)
    : TfrmFramePrincipal(dm, parent), ui_(std::make_unique<Ui::TfrmFrameExecConversao>()), hooks_(dm.ui()),
      popScript_(new QMenu(this)), popMemo_(new QMenu(this)), log_(std::make_shared<SharedLogBuffer>())
{
    ui_->setupUi(this);
    ui_->btnExecutar->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    ui_->btnConverter->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // The tooltip's CRLF becomes a plain line break.
    ui_->chkIgnoreExcecao->setToolTip(QString(kDicaIgnoraExcecao).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    ui_->cxMemLogs->setPlainText(kLinhaInicialLog);
    ui_->GaugeExecCv->setBorderStyle(TextGauge::Border::Single);
    criarMenus();

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(1000);
    // Timer1 only starts and stops from pintar, depending on the run on display.
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    pintura_.setInterval(kIntervaloPintura);
    connect(&pintura_, &QTimer::timeout, this, [this] { pintar(); });

    connect(ui_->btnExecutar, &QToolButton::clicked, this,
            guarded(hooks_, [this] { ExecutarConversao(QStringLiteral("btnExecutar")); }));
    connect(ui_->chboxProgresso, &QCheckBox::clicked, this,
            guarded(hooks_, [this] { chboxProgressoClick(ui_->chboxProgresso->isChecked()); }));
    // The log menu pops up where the user clicked, mapped from the memo's viewport to the screen.
    connect(ui_->cxMemLogs, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { popMemo_->popup(ui_->cxMemLogs->viewport()->mapToGlobal(ponto)); });
}

TfrmFrameExecConversao::~TfrmFrameExecConversao() = default;

// The object name is what aplicarTipoDestino looks actions up by. The shortcut is set, and shown
// in the menu, only when one is given.
QAction* TfrmFrameExecConversao::acao(QMenu* menu, const char* nome, const QString& texto, const QKeySequence& atalho)
{
    QAction* a = menu->addAction(texto);
    a->setObjectName(QLatin1String(nome));
    if (!atalho.isEmpty()) {
        a->setShortcut(atalho);
        a->setShortcutVisibleInContextMenu(true);
    }
    return a;
}

void TfrmFrameExecConversao::criarMenus()
{
    popScript_->setObjectName(QStringLiteral("PopScript"));
    popMemo_->setObjectName(QStringLiteral("PopMemo"));
    // The component's name travels with the command, so DecidirExecucao chooses the mode from the
    // item that was used.
    auto executar = [this](const char* nome) {
        const QString componente = QLatin1String(nome);
        return guarded(hooks_, [this, componente] { ExecutarConversao(componente); });
    };

    QAction* ExecutarScript1 = acao(popScript_, "ExecutarScript1", QStringLiteral("&Executar Script"), Qt::Key_F9);
    QAction* SalvarparaArquivoTexto1 =
        acao(popScript_, "SalvarparaArquivoTexto1", QStringLiteral("&Executar Script para Arquivo (.TXT)"));
    QAction* BulkInsert1 = acao(popScript_, "BulkInsert1", QStringLiteral("Bulk Insert"), Qt::CTRL | Qt::Key_F9);
    popScript_->addSeparator()->setObjectName(QStringLiteral("N1"));
    QAction* LimparLOGsdeExecues1 =
        acao(popScript_, "LimparLOGsdeExecues1", QStringLiteral("Limpar LOG´s de Execuções"), Qt::CTRL | Qt::Key_L);
    connect(ExecutarScript1, &QAction::triggered, this, executar("ExecutarScript1"));
    connect(SalvarparaArquivoTexto1, &QAction::triggered, this, executar("SalvarparaArquivoTexto1"));
    connect(BulkInsert1, &QAction::triggered, this, executar("BulkInsert1"));
    connect(LimparLOGsdeExecues1, &QAction::triggered, this, guarded(hooks_, [this] { LimparLOGsdeExecues1Click(); }));
    ui_->btnConverter->setMenu(popScript_);

    QAction* MenuItem1 = acao(popMemo_, "MenuItem1", QStringLiteral("&Executar Script"), Qt::Key_F9);
    QAction* MenuItem2 = acao(popMemo_, "MenuItem2", QStringLiteral("&Executar Script para Arquivo (.txt)"));
    QAction* MenuItem3 = acao(popMemo_, "MenuItem3", QStringLiteral("Bulk Insert"), Qt::CTRL | Qt::Key_F9);
    QAction* ListadeExceesIgnoradas1 =
        acao(popMemo_, "ListadeExceesIgnoradas1", QStringLiteral("Lista de Exceções Ignoradas"), Qt::CTRL | Qt::Key_E);
    popMemo_->addSeparator()->setObjectName(QStringLiteral("MenuItem4"));
    QAction* SalvarLogsdeExecues1 = acao(popMemo_, "SalvarLogsdeExecues1",
                                         QStringLiteral("Salvar Log´s de Execuções para Arquivo (.txt)"), Qt::CTRL | Qt::Key_S);
    QAction* MenuItem5 = acao(popMemo_, "MenuItem5", QStringLiteral("Limpar LOG´s de Execuções"), Qt::CTRL | Qt::Key_L);
    popMemo_->addSeparator()->setObjectName(QStringLiteral("MenuItem6"));
    QAction* MenuItem7 = acao(popMemo_, "MenuItem7", QStringLiteral("Recortar"), Qt::CTRL | Qt::Key_X);
    QAction* MenuItem8 = acao(popMemo_, "MenuItem8", QStringLiteral("Copiar"), Qt::CTRL | Qt::Key_C);
    QAction* MenuItem9 = acao(popMemo_, "MenuItem9", QStringLiteral("Colar"), Qt::CTRL | Qt::Key_V);
    popMemo_->addSeparator()->setObjectName(QStringLiteral("MenuItem10"));
    QAction* MenuItem11 = acao(popMemo_, "MenuItem11", QStringLiteral("Selecionar Tudo"), Qt::CTRL | Qt::Key_A);
    connect(MenuItem1, &QAction::triggered, this, executar("MenuItem1"));
    connect(MenuItem2, &QAction::triggered, this, executar("MenuItem2"));
    // The log menu's "Bulk Insert" goes through MenuItem3Click's availability check. The script
    // menu's BulkInsert1 goes straight to ExecutarConversao.
    connect(MenuItem3, &QAction::triggered, this, guarded(hooks_, [this] { MenuItem3Click(); }));
    connect(ListadeExceesIgnoradas1, &QAction::triggered, this, guarded(hooks_, [this] { ListadeExceesIgnoradas1Click(); }));
    connect(SalvarLogsdeExecues1, &QAction::triggered, this, guarded(hooks_, [this] { SalvarLogsdeExecues1Click(); }));
    connect(MenuItem5, &QAction::triggered, this, guarded(hooks_, [this] { LimparLOGsdeExecues1Click(); }));
    QPlainTextEdit* memo = ui_->cxMemLogs;
    connect(MenuItem7, &QAction::triggered, memo, &QPlainTextEdit::cut);
    connect(MenuItem8, &QAction::triggered, memo, &QPlainTextEdit::copy);
    connect(MenuItem9, &QAction::triggered, memo, &QPlainTextEdit::paste);
    connect(MenuItem11, &QAction::triggered, memo, &QPlainTextEdit::selectAll);

    // The step's keys: the script menu's, and the log menu's own (the memo handles the
    // edit keys itself). Shortcuts that both menus show live once, so none is ambiguous.
    // The run keys (F9, Ctrl+F9) work wherever the focus is in the main window while the
    // step shows, as the wizard's F6 and F7 do (the focus may sit on "Retornar(F6)"); the
    // others keep to the frame.
    for (QAction* a : {ExecutarScript1, BulkInsert1, LimparLOGsdeExecues1, ListadeExceesIgnoradas1, SalvarLogsdeExecues1}) {
        const bool execucao = a == ExecutarScript1 || a == BulkInsert1;
        a->setShortcutContext(execucao ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
}

void TfrmFrameExecConversao::entrarEtapa() { aplicarTipoDestino(); }

// A CSV target hides file export, bulk insert, the exception list and the ignore-exception box.
// The names looked up must match those given in criarMenus, because findChild's result is used
// without a check.
void TfrmFrameExecConversao::aplicarTipoDestino()
{
    const QString destino = dm().contexto().snapshot().TipoBaseDestino;
    const bool csv = IsKind(destino, DatabaseKind::CSV);
    for (const char* nome : {"SalvarparaArquivoTexto1", "MenuItem2", "BulkInsert1", "MenuItem3", "ListadeExceesIgnoradas1"})
        findChild<QAction*>(QLatin1String(nome))->setVisible(!csv);
    ui_->chkIgnoreExcecao->setVisible(!csv);
    // An ODBC target saved without transaction support commits nothing by itself.
    const bool semTransacao = IsKind(destino, DatabaseKind::ODBC) && dm().ADOConectionDestino().settings().tag == 1;
    ui_->cxGroupBox2->setEnabled(!semTransacao);
}

void TfrmFrameExecConversao::ExecutarConversao(const QString& nomeComponente)
{
    // One priority dialog at a time: a command while it shows is left to it.
    if (prioridade_)
        return;
    // DecidirExecucao may refuse the command, in which case no dialog opens. The decision is
    // captured by value, so it outlives this call until the dialog finishes.
    const DecisaoExecucao decisao = DecidirExecucao(nomeComponente, dm().contexto().snapshot().TipoBaseDestino, hooks_);
    if (!decisao.iniciar)
        return;
    prioridade_ = new TfrmPrioridade(this);
    prioridade_->setAttribute(Qt::WA_DeleteOnClose);
    prioridade_->setWindowTitle(decisao.legendaPrioridade);
    TfrmPrioridade* dialogo = prioridade_;
    connect(dialogo, &QDialog::finished, this, [this, dialogo, decisao] {
        // A Tag of 0 starts nothing, and the dialog deletes itself on close.
        if (dialogo->Tag() == 0)
            return;
        runGuarded(hooks_, [&] { iniciarExecucao(decisao, dialogo->prioridade()); });
    });
    dialogo->open();
}

void TfrmFrameExecConversao::iniciarExecucao(const DecisaoExecucao& decisao, int prioridade)
{
    // One snapshot feeds every field, so the run's kinds, paths and tables all come from the same
    // moment.
    const ContextoExecucao contexto = dm().contexto().snapshot();
    CamposExecutarScript c;
    c.TipoExecucao = decisao.modo;
    c.prioridade = prioridade;
    c.ProgressBar = ui_->chboxProgresso->isChecked();
    c.MostrarScript = ui_->chkBoxMostrarScript->isChecked();
    c.NumMaxErros = ui_->SpintNumMaxErros->value();
    c.CommitarCadaRegt = ui_->SpindComitarReg->value();
    c.ExportaArqText = decisao.arquivoPrevia;
    c.TpBaseDest = contexto.TipoBaseDestino;
    // A run started here belongs to no schedule.
    c.Agendamento_id.clear();
    c.Previa = decisao.previa;
    c.ConversaoId = contexto.ConversaoAtualId;
    c.AbortScriptErros = ui_->chkAbortScriptErro->isChecked();
    // The box counts only while it is visible. A box left ticked and then hidden for a CSV target
    // does not ask for ignored exceptions.
    c.IgnoreExceptions = !ui_->chkIgnoreExcecao->isHidden() && ui_->chkIgnoreExcecao->isChecked();
    c.TpBaseOrg = contexto.TipoBaseOrigem;
    c.DelimitadorDest = contexto.DelimitadorCSVDestino;
    c.CaminhoArqDest = contexto.DiretorioCSVDestino;
    c.ExportFieldsDest = contexto.ExportarCamposSQLArquivo;
    c.TabelasSelecionadas = contexto.TabelasSelecionadas;
    c.TipoBaseDestino = contexto.TipoBaseDestino;
    CopiarConexoesExecucao(dm(), contexto, c);

    Execucao e;
    e.relogio.start();
    // A preview writes nothing into the target: it tells its time only. A conversion, a
    // bulk insert and an export tell the records they left and their errors.
    e.comRegistros = !decisao.previa;
    // The previous run's final figures no longer keep the labels shown.
    mostrandoFinais_ = false;
    e.buffer = RunWriteBuffer::create();
    // The controls tie the run's own buffer to the shared log.
    c.controles = e.buffer->controls(log_);
    e.thread = TExecutarScript::criar(std::move(c), dm().registroThreads(), hooks_);
    setThreadExecutarScript(e.thread);
    e.thread->iniciar();
    execucoes_.push_back(std::move(e));
    // The new run's lines are followed from the start, wherever the previous run's log
    // was left.
    QScrollBar* barra = ui_->cxMemLogs->verticalScrollBar();
    barra->setValue(barra->maximum());
    // One paint timer serves every run. It is started only when idle.
    if (!pintura_.isActive())
        pintura_.start();
}

// The runs still kept, in the order they were started.
std::vector<std::shared_ptr<TExecutarScript>> TfrmFrameExecConversao::threads() const
{
    std::vector<std::shared_ptr<TExecutarScript>> r;
    for (const Execucao& e : execucoes_)
        r.push_back(e.thread);
    return r;
}

const TfrmFrameExecConversao::Execucao* TfrmFrameExecConversao::execucaoMostrada() const
{
    // With several runs at once the figures follow the run whose table started last.
    const Execucao* mostrada = nullptr;
    // The comparison is strict, so on a tie the earlier entry stays. With runs at orders 3 and 5,
    // the second is shown. With no run the result is null.
    for (const Execucao& e : execucoes_)
        if (!mostrada || e.buffer->tableStartOrder() > mostrada->buffer->tableStartOrder())
            mostrada = &e;
    return mostrada;
}

void TfrmFrameExecConversao::pintar()
{
    // Read the end first: whatever a run wrote before it ended is painted in this pass.
    std::vector<bool> terminadas;
    // The flags are taken once, and each index is paired with the run at the same index for the
    // whole pass.
    for (const Execucao& e : execucoes_)
        terminadas.push_back(e.thread->terminou());

    const QStringList linhas = log_->takeLines();
    if (!linhas.isEmpty()) {
        QPlainTextEdit* memo = ui_->cxMemLogs;
        QScrollBar* barra = memo->verticalScrollBar();
        // The view follows new lines only when it was already at the bottom. A user reading higher
        // up is not moved.
        const bool noFim = barra->value() == barra->maximum();
        memo->appendPlainText(linhas.join(QLatin1Char('\n')).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        if (noFim)
            barra->setValue(barra->maximum());
    }

    // Ended runs are finished after their last lines are appended, so each final summary line
    // comes below its run's output.
    for (std::size_t i = 0; i < execucoes_.size(); ++i)
        if (terminadas[i])
            concluirExecucao(execucoes_[i]);

    // After a run's final figures, Label4 stays shown and Label1 stays shown only when it has
    // text. Otherwise any run's buffer may ask for either label.
    bool label1 = mostrandoFinais_ && !ui_->Label1->text().isEmpty();
    bool label4 = mostrandoFinais_;
    for (const Execucao& e : execucoes_) {
        label1 = label1 || e.buffer->label1Visible();
        label4 = label4 || e.buffer->label4Visible();
    }
    ui_->Label1->setVisible(label1);
    ui_->Label4->setVisible(label4);

    const Execucao* mostrada = execucaoMostrada();
    const RunWriteBuffer::GaugeState gauge = mostrada ? mostrada->buffer->gauge() : RunWriteBuffer::GaugeState{};
    TextGauge* g = ui_->GaugeExecCv;
    // With no run on display, the gauge state is default-constructed and its visible flag decides
    // whether the gauge shows. Its value and text are updated only while it is visible, and the
    // text only when it changes.
    if (gauge.visible) {
        g->setMaxValue(gauge.max);
        g->setProgress(gauge.progress);
        if (g->texto() != gauge.text)
            g->setTexto(gauge.text);
    }
    g->setVisible(gauge.visible);
    const bool timer = mostrada && mostrada->buffer->timerEnabled();
    if (timer && !Timer1.isActive())
        Timer1.start();
    else if (!timer && Timer1.isActive())
        Timer1.stop();

    // The counter walks the runs in order, so each is removed by its own flag from the top of the
    // pass. A run that ended after that read stays until the next pass.
    std::size_t i = 0;
    std::erase_if(execucoes_, [&](const Execucao&) { return terminadas[i++]; });
    if (execucoes_.empty())
        pintura_.stop();
}

void TfrmFrameExecConversao::concluirExecucao(const Execucao& e)
{
    const std::optional<DesfechoExecucao> desfecho = e.buffer->progress().desfecho();
    // A bulk insert and an export process no record one by one: their rate is that of the
    // records they left.
    const qint64 registros = std::max(e.buffer->progress().RegistrosExecucao(), desfecho ? desfecho->gravados : 0);
    const FigurasFinais f = CalcularFigurasFinais(QDateTime::currentDateTime(), e.relogio.elapsed(), registros,
                                                  e.comRegistros, e.thread->numero(), desfecho);
    ui_->Label4->setText(f.tempo);
    ui_->Label1->setText(f.registros);
    mostrandoFinais_ = true;
    QPlainTextEdit* memo = ui_->cxMemLogs;
    QScrollBar* barra = memo->verticalScrollBar();
    const bool noFim = barra->value() == barra->maximum();
    memo->appendPlainText(f.linhaLog);
    if (noFim)
        barra->setValue(barra->maximum());
    emit execucaoFinalizada(f.status);
}

// The gauge is hidden only when no run remains, since a running one would show it again on the
// next paint.
void TfrmFrameExecConversao::limparExecucoesDoProjeto()
{
    LimparLOGsdeExecues1Click();
    mostrandoFinais_ = false;
    for (QLabel* figura : {ui_->Label1, ui_->Label4}) {
        figura->clear();
        figura->hide();
    }
    if (execucoes_.empty())
        ui_->GaugeExecCv->hide();
}

// Live figures from the start time of the shown run's current table and its processed records.
// Nothing is done when no run is kept.
void TfrmFrameExecConversao::Timer1Timer()
{
    const Execucao* mostrada = execucaoMostrada();
    if (!mostrada)
        return;
    const ProgressoConversao& p = mostrada->buffer->progress();
    const FigurasExecucao f = CalcularFigurasExecucao(p.HoraInicioTabela(), QTime::currentTime(), p.RegistrosProcessados());
    ui_->Label4->setText(f.tempo);
    ui_->Label1->setText(f.velocidade);
}

void TfrmFrameExecConversao::MenuItem3Click()
{
    // When bulk insert is unavailable for the target, the notice goes into the log as two lines
    // instead of a dialog.
    if (BulkInsertDisponivel(dm().contexto().snapshot().TipoBaseDestino)) {
        ExecutarConversao(QStringLiteral("MenuItem3"));
        return;
    }
    ui_->cxMemLogs->appendPlainText(kAtencaoBulkInsert);
    ui_->cxMemLogs->appendPlainText(kBulkInsertIndisponivel);
}

void TfrmFrameExecConversao::SalvarLogsdeExecues1Click()
{
    // An empty name means the save was cancelled.
    const QString nome = NomeArquivoTexto(hooks_.escolherArquivoSalvar(kTituloSalvarArquivo, kFiltroArquivoTexto, QString()));
    if (nome.isEmpty())
        return;
    QFile arquivo(nome);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        hooks_.mostrarErro(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(nome, arquivo.errorString()));
        return;
    }
    // The file is opened in text mode, and a final line break is added after the memo's text. A
    // short write or a failed flush reports the error with the file's own message.
    const QByteArray texto = ui_->cxMemLogs->toPlainText().toUtf8() + '\n';
    if (arquivo.write(texto) != texto.size() || !arquivo.flush()) {
        hooks_.mostrarErro(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(nome, arquivo.errorString()));
        return;
    }
    arquivo.close();
    hooks_.mostrarInformacao(QStringLiteral("Salvo com sucesso."));
}

void TfrmFrameExecConversao::LimparLOGsdeExecues1Click() { ui_->cxMemLogs->clear(); }

void TfrmFrameExecConversao::ListadeExceesIgnoradas1Click()
{
    // A new window for each request, for the project current at that moment, deleted when it
    // closes.
    auto* janela = new TfrmCadExceptionIgnore(dm(), dm().contexto().snapshot().ConversaoAtualId, this);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->open();
}

void TfrmFrameExecConversao::chboxProgressoClick(bool marcado)
{
    // Only ticking warns; unticking says nothing.
    if (marcado)
        hooks_.mostrarAviso(kAvisoProgresso);
}
