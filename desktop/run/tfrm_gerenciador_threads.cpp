/*
 * Builds the thread manager window: a tree view over ThreadRegistryModel, a context menu and a
 * button whose commands act on the worker of the current row, and a polling timer. Registry
 * changes only bump a shared atomic counter; every tick the timer compares it with the count last
 * painted and rebuilds the model when they differ. Each command looks up the row's worker, checks
 * the row status, acts on the worker, then rewrites the registry status and refreshes, keeping the
 * current thread and expanded rows by thread number.
 */
#include "desktop/run/tfrm_gerenciador_threads.h"

#include "common/runtime/dm_ostravelt.h"
#include "common/runtime/thread_registry.h"
#include "common/ui/uihooks.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/run/thread_registry_model.h"
#include "engine/run/run_status.h"
#include "ui_tfrm_gerenciador_threads.h"

#include <QHeaderView>
#include <QMenu>
#include <QSet>

namespace {

// Milliseconds between checks of the change counter, so any burst of registry changes within one
// interval costs a single refresh.
constexpr int kIntervaloVerificacao = 250;

// The conversion thread's own status, when the worker is one; otherwise none.
const ControleExecucao* comoExecucao(const std::shared_ptr<ControleTrabalhador>& trabalhador)
{
    // The cast gives null for workers of any other kind, and callers then skip the
    // conversion-status check.
    return dynamic_cast<const ControleExecucao*>(trabalhador.get());
}

// The worker of the chosen row when the row shows `statusLinha` and, for a conversion
// thread, its own status is `statusExecucao`; otherwise none (the command does nothing).
std::shared_ptr<ControleTrabalhador> trabalhadorNoEstado(const LinhaThread* linha, RegistroThreads& registro,
                                                         const QString& statusLinha, TThreadStatusExec statusExecucao)
{
    // The row status is compared after trimming, so padded text still matches; no current row
    // gives none.
    if (!linha || linha->STATUS.trimmed() != statusLinha)
        return nullptr;
    std::shared_ptr<ControleTrabalhador> trabalhador = registro.trabalhador(linha->THREAD);
    if (!trabalhador)
        return nullptr;
    const ControleExecucao* execucao = comoExecucao(trabalhador);
    // A worker of another kind passes on the row status alone, while a conversion thread must also
    // report the matching status of its own; for example, a row showing running whose thread
    // already reports suspended gives none.
    if (execucao && execucao->ThreadStatusExec() != statusExecucao)
        return nullptr;
    return trabalhador;
}

}  // namespace

TfrmGerenciadorThreads::TfrmGerenciadorThreads(TDMOstravelt& dm, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TfrmGerenciadorThreads>()), dm_(dm), hooks_(dm.ui()),
      model_(new ThreadRegistryModel(dm.registroThreads(), this)), popMenu_(new QMenu(this)),
      alteracoes_(std::make_shared<std::atomic<quint64>>(0))
{
    ui_->setupUi(this);
    resize(1020, 340);
    ui_->wwDBGrid1->setModel(model_);
    const QFontMetrics fm = ui_->wwDBGrid1->fontMetrics();
    // Widths in digit widths, one entry per model column in order, and at least ColumnCount
    // entries are read; each becomes that many '0' advances plus 24 pixels, e.g. the description
    // column gets 30 advances + 24.
    const int larguras[] = {2, 6, 10, 30, 18, 20, 18};
    for (int c = 0; c < ThreadRegistryModel::ColumnCount; ++c)
        ui_->wwDBGrid1->setColumnWidth(c, fm.horizontalAdvance(QLatin1Char('0')) * larguras[c] + 24);

    popMenu_->setObjectName(QStringLiteral("PopMenuSuspCont"));
    // Adds one menu command; a command with a shortcut is also added to the dialog with window
    // context, so Ctrl+S, Ctrl+C and Ctrl+F work while the menu is closed.
    auto item = [this](const char* nome, const QString& texto, const QKeySequence& atalho, auto acao) {
        QAction* a = popMenu_->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        if (!atalho.isEmpty()) {
            a->setShortcut(atalho);
            a->setShortcutContext(Qt::WindowShortcut);
            a->setShortcutVisibleInContextMenu(true);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, guarded(hooks_, acao));
    };
    item("SuspenderThread1", QStringLiteral("Suspender Thread"), Qt::CTRL | Qt::Key_S, [this] { SuspenderThreadClick(); });
    item("ContinuarThread1", QStringLiteral("Continuar Thread"), Qt::CTRL | Qt::Key_C, [this] { ContinuarThreadClick(); });
    popMenu_->addSeparator();
    item("FinalizarThread1", QStringLiteral("Finalizar Thread"), Qt::CTRL | Qt::Key_F, [this] { FinalizarThreadClick(); });
    popMenu_->addSeparator();
    item("RemoverThreadsFinalizadas1", QStringLiteral("Remover Threads Finalizadas"), {},
         [this] { RemoverThreadsFinalizadasClick(); });
    // The position arrives in viewport coordinates, so it is mapped from the viewport, not from
    // the view, before popping the menu.
    connect(ui_->wwDBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popMenu_->popup(ui_->wwDBGrid1->viewport()->mapToGlobal(p)); });
    connect(ui_->cxBtnFinalizar, &QPushButton::clicked, this, guarded(hooks_, [this] { FinalizarThreadClick(); }));
    connect(ui_->ChkBoxMostrarProcFinalizados, &QCheckBox::clicked, this,
            guarded(hooks_, [this] { ChkBoxMostrarProcFinalizadosClick(); }));

    // Workers change the registry from their threads: count it there, paint it here.
    std::shared_ptr<std::atomic<quint64>> alteracoes = alteracoes_;
    // The callback captures only its own copy of the counter, never this, so a worker thread
    // calling it touches no widget and the counter stays alive while the callback is held.
    dm_.registroThreads().setAoAlterar([alteracoes] { alteracoes->fetch_add(1); });
    verificar_.setInterval(kIntervaloVerificacao);
    connect(&verificar_, &QTimer::timeout, this, [this] {
        if (alteracoes_->load() != mostradas_)
            atualizar();
    });
    verificar_.start();
    // First picture, so the tree is filled before the first tick.
    atualizar();
}

// Detaches the callback so the registry stops counting into this window once it is gone.
TfrmGerenciadorThreads::~TfrmGerenciadorThreads() { dm_.registroThreads().setAoAlterar({}); }

void TfrmGerenciadorThreads::atualizar()
{
    // Read before refreshing: a change made during the refresh leaves the counter ahead of
    // mostradas_, and the next tick refreshes again instead of losing it.
    mostradas_ = alteracoes_->load();
    const LinhaThread* atual = threadAtual();
    // The refresh resets the model and invalidates every index, so the current row and the
    // expanded rows are remembered by thread number; 0 means nothing was current.
    const int threadAtualNum = atual ? atual->THREAD : 0;
    QSet<int> abertas;
    for (int i = 0; i < model_->rowCount(); ++i) {
        const QModelIndex indice = model_->index(i, 0);
        if (ui_->wwDBGrid1->isExpanded(indice))
            abertas.insert(model_->thread(indice)->THREAD);
    }
    model_->refresh();
    for (int i = 0; i < model_->rowCount(); ++i) {
        const QModelIndex indice = model_->index(i, 0);
        if (abertas.contains(model_->thread(indice)->THREAD))
            ui_->wwDBGrid1->expand(indice);
    }
    // When the remembered thread is no longer shown (removed or filtered out) the first row
    // becomes current; an empty tree leaves no current row.
    if (!selecionarThread(threadAtualNum) && model_->rowCount() > 0)
        ui_->wwDBGrid1->setCurrentIndex(model_->index(0, 0));
}

bool TfrmGerenciadorThreads::selecionarThread(int thread)
{
    const QModelIndex indice = model_->indexOfThread(thread);
    if (!indice.isValid())
        return false;
    ui_->wwDBGrid1->setCurrentIndex(indice);
    return true;
}

const LinhaThread* TfrmGerenciadorThreads::threadAtual() const
{
    return model_->thread(ui_->wwDBGrid1->currentIndex());
}

void TfrmGerenciadorThreads::mudarStatus(int thread, const QString& status)
{
    // The stamps come from the knowledge-base server's clock, this machine's when it is away.
    const FonteHora hora = HoraDoServidorOuLocal(&dm_.SQLConectionBaseOstravelt());
    RegistroThreads& registro = dm_.registroThreads();
    // The row's own worker is passed back with the new status and the server-or-local stamp.
    registro.SetThreads(thread, registro.trabalhador(thread), QString(), status, QString(), hora, QString());
    // While a finish is pending only the thread row changes; every other status is also copied to
    // that thread's tables.
    if (status != kStatusAguardeFinalizando)
        registro.SetFinTabelasThreads(thread, status, hora);
    atualizar();
}

void TfrmGerenciadorThreads::SuspenderThreadClick()
{
    const LinhaThread* linha = threadAtual();
    const auto trabalhador =
        trabalhadorNoEstado(linha, dm_.registroThreads(), kStatusRunning, TThreadStatusExec::tsRunningExec);
    if (!trabalhador)
        return;
    const int thread = linha->THREAD;   // read before the worker changes anything the row comes from
    trabalhador->suspender();
    mudarStatus(thread, kStatusSuspended);
}

void TfrmGerenciadorThreads::ContinuarThreadClick()
{
    const LinhaThread* linha = threadAtual();
    const auto trabalhador =
        trabalhadorNoEstado(linha, dm_.registroThreads(), kStatusSuspended, TThreadStatusExec::tsSuspendedExec);
    if (!trabalhador)
        return;
    const int thread = linha->THREAD;   // read before the worker changes anything the row comes from
    trabalhador->retomar();
    mudarStatus(thread, kStatusRunning);
}

void TfrmGerenciadorThreads::FinalizarThreadClick()
{
    // The warning depends on the whole registry, not the current row: with threads registered but
    // none running, nothing is finished and the callback still runs.
    if (dm_.registroThreads().threads().empty()) {
        hooks_.mostrarAviso(kNaoHaThreadsFinalizar);
        return;
    }
    finalizarThreadAtual();
    if (aoFinalizarThread)
        aoFinalizarThread();
}

void TfrmGerenciadorThreads::finalizarThreadAtual()
{
    const LinhaThread* linha = threadAtual();
    if (!linha)
        return;
    const QString status = linha->STATUS.trimmed();
    // A suspended thread is finished as well: it wakes up, reads the stop and ends.
    if (status != kStatusRunning && status != kStatusSuspended)
        return;
    const int thread = linha->THREAD;
    const std::shared_ptr<ControleTrabalhador> trabalhador = dm_.registroThreads().trabalhador(thread);
    // The waiting status is written before the stop is requested, and a thread whose worker is
    // already gone from the registry still gets it.
    mudarStatus(thread, kStatusAguardeFinalizando);
    if (trabalhador)
        trabalhador->finalizar();
}

void TfrmGerenciadorThreads::RemoverThreadsFinalizadasClick()
{
    dm_.registroThreads().LimparThreadsFinalizadas();
    atualizar();
}

void TfrmGerenciadorThreads::ChkBoxMostrarProcFinalizadosClick()
{
    // Unchecked hides terminated threads; checked shows them again.
    dm_.registroThreads().setFiltroThreads(!ui_->ChkBoxMostrarProcFinalizados->isChecked(), kStatusTerminated);
    atualizar();
}
