#pragma once
// The desktop program's schedule timer (the main window's TimerAgendaCnv, every second):
// while the service is not in charge (ATIVAR_SERVICE "N") it loads today's pending
// schedules into the main window's list and hands it to the schedule runner, which
// starts the schedules due at the current minute.
//
// Each side of a scheduled project is connected from the project's saved sections, on
// connections of this object's own, and the runner records the run's table list in a
// run context of its own: a scheduled run never closes, replaces or re-points the
// connections the user has open in step 2, nor changes the kinds, paths or table list
// of the project the user is working on.
//
// GUI thread only (it owns the connections it opens); it never waits for a run.
#include "engine/schedule/schedule_saved_connections.h"

#include <QStringList>
#include <QTime>
#include <functional>
#include <memory>
#include <vector>

class TDMOstravelt;
class TExecutarScript;

class AgendaConversoes {
public:
    // relogio: the time of day the runner compares with; empty: the machine's clock.
    explicit AgendaConversoes(TDMOstravelt& dm, std::function<QTime()> relogio = {});
    ~AgendaConversoes();

    // The time of day the runner compares with (tests fix it); empty: the machine's clock.
    void setRelogio(std::function<QTime()> relogio) { relogio_ = std::move(relogio); }
    QTime agora() const { return relogio_ ? relogio_() : QTime::currentTime(); }

    // One tick over the main window's list (sListCnvHrAgend). False when the timer is to
    // be switched off: nothing is pending for the rest of the day.
    bool TimerAgendaCnvTimer(QStringList& sListCnvHrAgend);

    // "&Executar" of the schedules window: one pass over a line built for the current
    // minute, on the same own connections, whether or not the service is in charge.
    void ExecutarAgora(const QString& linha);

    // Whether the timer should run once the knowledge base is connected: a schedule of
    // today is still pending.
    static bool ExistemPendentesHoje(TDMOstravelt& dm);

    // The runs this timer started that had not ended at the last tick.
    const std::vector<std::shared_ptr<TExecutarScript>>& conversoes() const { return conversoes_; }

private:
    // One pass of the runner over the list (first completed from the knowledge base when
    // asked); errors are shown once, not every tick.
    void passar(QStringList& lista, bool completar);

    TDMOstravelt& dm_;
    std::function<QTime()> relogio_;
    ConexaoAgendamentoConfiguracao conexoes_;
    RunContext contextoTabelas_;
    std::vector<std::shared_ptr<TExecutarScript>> conversoes_;
    QString ultimoErro_;
    bool emPassagem_ = false;
};
