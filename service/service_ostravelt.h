#pragma once
// TServiceOstravelt: the scheduling service without windows. At start it connects the
// knowledge base named in Ostravelt.cfg, brings it to this program's version (the
// desktop program's upgrade, taking turns with a desktop upgrading at the same moment)
// and decides once, by ATIVAR_SERVICE, whether it is active; while active a one-second timer hands today's pending schedules to the
// schedule runner, which starts one conversion thread per due schedule. Everything it
// does is written to its daily log. At shut-down the running conversions are asked to
// stop and waited for, up to a time limit, before the knowledge base closes.
// A knowledge base lost while the service runs (its server stopped, the network gone) is
// waited for: the ticks open it again with a growing wait between attempts, and the
// schedules go on once it is back; the log and systemd's status say meanwhile that the
// schedules wait for it.
// Everything here runs on the thread of the service's event loop.
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QStringList>
#include <QTime>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class ConexaoAgendamentoConfiguracao;
class TExecutarScript;

class TServiceOstravelt : public QObject {
    Q_OBJECT
public:
    using Relogio = std::function<QTime()>;
    // How long the shut-down waits for running conversions (below the unit's stop timeout).
    static constexpr std::chrono::milliseconds kEsperaConversoes{60000};
    // The waits between attempts to open a lost knowledge base again.
    static constexpr std::chrono::milliseconds kPrimeiraEsperaReconexao{1000};
    static constexpr std::chrono::milliseconds kMaiorEsperaReconexao{15000};

    // relogio: the time of day the schedule runner compares with; empty: the machine's clock.
    explicit TServiceOstravelt(QObject* parent = nullptr, Relogio relogio = {});
    // Shuts down (ServiceDestroy) if that was not done yet.
    ~TServiceOstravelt() override;

    // Start-up: reads the configuration, connects the knowledge base, reads ATIVAR_SERVICE
    // and switches the timer on when it is "S"; logs each outcome.
    void ServiceCreate();

    // Shut-down: stops the timer, asks every running conversion to stop, waits for them up
    // to the limit, then closes the knowledge base and frees the list and the data module.
    // Returns false when a conversion was still running at the limit: the data module is
    // then left alone (that conversion still uses its thread registry), and the caller
    // must end the process without further clean-up.
    bool ServiceDestroy(std::chrono::milliseconds limite = kEsperaConversoes);

    bool ativo() const { return TimerInicioETL.isActive(); }
    TDMOstravelt& dataModule() { return *dm_; }
    const QStringList& agendamentosPendentes() const { return FListCnvHrAgend; }
    // The conversions started and not yet seen finished.
    int conversoesEmExecucao();

private slots:
    void TimerInicioETLTimer();

private:
    void log(const QString& mensagem);
    void carregarLista();
    // Brings the knowledge base to this program's version when it is older, logging it.
    // Empty when the base is ready; otherwise why it is not (a base newer than the
    // program, an upgrade that failed): logged and told to systemd (STATUS=), and no
    // schedule runs. Called at start and before every pass that may start a run.
    QString prepararBase();
    // The knowledge base's connection is lost: said once in the log and in systemd's status;
    // the ticks try to open it again, after one second and then after twice the last wait,
    // up to kMaiorEsperaReconexao, and go on with the schedules once it is back.
    void perderBase(const QString& motivo);
    // True when the base is open again (or was never lost); false while the next attempt's
    // time has not come or the attempt failed.
    bool reconectarBase();

    ServiceUiHooks ui_;
    std::unique_ptr<TDMOstravelt> dm_;
    std::unique_ptr<ConexaoAgendamentoConfiguracao> conexoes_;
    QTimer TimerInicioETL;
    QStringList FListCnvHrAgend;
    Relogio relogio_;
    std::vector<std::shared_ptr<TExecutarScript>> conversoes_;
    QString ultimoErro_;
    QString recusaBase_;             // why the knowledge base cannot be used (told once)
    bool falhaPassoAtualizacao_ = false;   // a step of our upgrade failed: nothing runs until restarted
    bool basePerdida_ = false;
    std::chrono::milliseconds esperaReconexao_{0};
    QDeadlineTimer proximaReconexao_;
    bool encerrado_ = false;
};
