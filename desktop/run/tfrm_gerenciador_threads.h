#pragma once
// TfrmGerenciadorThreads ("Gerenciador Threads"): the data module's thread registry as a
// tree of worker threads and the tables each runs, from which the user suspends,
// resumes and finishes threads and removes finished ones. Created once by the main
// window and shown without modality, on top.
//
// Suspend, resume and finish go through the workers' cooperative controls (the worker
// tests them between records); the window never waits for a worker. The registry may
// change from any thread: its callback only counts the change, and a GUI timer refreshes
// the tree when the count moved. GUI thread only.
#include <QDialog>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

class QMenu;
class TDMOstravelt;
class ThreadRegistryModel;
class UiHooks;
struct LinhaThread;
namespace Ui {
class TfrmGerenciadorThreads;
}

inline const QString kNaoHaThreadsFinalizar = QStringLiteral("Não há Threads para serem Finalizadas.");

class TfrmGerenciadorThreads : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGerenciadorThreads(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmGerenciadorThreads() override;

    // The commands, on the current row's thread.
    void SuspenderThreadClick();
    void ContinuarThreadClick();
    void FinalizarThreadClick();
    void RemoverThreadsFinalizadasClick();

    // Takes a new picture of the registry, keeping the current thread and open rows.
    void atualizar();
    ThreadRegistryModel& model() const { return *model_; }
    // Makes the row of a registered thread the current one; false when it is not shown.
    bool selecionarThread(int thread);
    QMenu* PopMenuSuspCont() const { return popMenu_; }
    // "Finalizar Thread" on a registry that is not empty: the step-4 frame's status timer runs.
    std::function<void()> aoFinalizarThread;

private:
    const LinhaThread* threadAtual() const;
    void mudarStatus(int thread, const QString& status);
    void finalizarThreadAtual();
    void ChkBoxMostrarProcFinalizadosClick();

    std::unique_ptr<Ui::TfrmGerenciadorThreads> ui_;
    TDMOstravelt& dm_;
    UiHooks& hooks_;
    ThreadRegistryModel* model_;
    QMenu* popMenu_;
    QTimer verificar_;
    std::shared_ptr<std::atomic<quint64>> alteracoes_;
    quint64 mostradas_ = 0;
};
