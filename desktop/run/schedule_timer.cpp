#include "desktop/run/schedule_timer.h"

#include "common/errors/ostravelt_error.h"
#include "common/repository/project_repository_schedules.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/silent_cancel.h"
#include "common/ui/uihooks.h"
#include "engine/run/conversion_thread.h"
#include "engine/schedule/schedule_pending_list.h"

#include <algorithm>

AgendaConversoes::AgendaConversoes(TDMOstravelt& dm, std::function<QTime()> relogio)
    : dm_(dm), relogio_(std::move(relogio)),
      conexoes_(dm, {}, ConexaoAgendamentoConfiguracao::Conexoes::Proprias)
{
}

AgendaConversoes::~AgendaConversoes() = default;

bool AgendaConversoes::ExistemPendentesHoje(TDMOstravelt& dm)
{
    return dm.SQLConectionBaseOstravelt().connected() && ExisteAgendamentoHoje(dm.SQLConectionBaseOstravelt());
}

bool AgendaConversoes::TimerAgendaCnvTimer(QStringList& sListCnvHrAgend)
{
    if (dm_.contexto().snapshot().ServicoAtivo != QLatin1String("N"))
        return true;   // the service runs the schedules; the timer keeps ticking
    passar(sListCnvHrAgend, true);
    return !ListaAgendamentosVazia(sListCnvHrAgend);
}

void AgendaConversoes::ExecutarAgora(const QString& linha)
{
    QStringList lista{linha};
    passar(lista, false);
}

void AgendaConversoes::passar(QStringList& lista, bool completar)
{
    // A dialog shown during a pass (a connection's diagnostic) lets the next ticks in:
    // they leave the list to that pass.
    if (emPassagem_)
        return;
    emPassagem_ = true;
    std::erase_if(conversoes_, [](const std::shared_ptr<TExecutarScript>& t) { return t->terminou(); });
    QString erro;
    try {
        if (completar)
            AtualizarListaAgendamentos(lista, dm_.SQLConectionBaseOstravelt());
        if (!ListaAgendamentosVazia(lista)) {
            AmbienteAgendamentos ambiente{dm_, conexoes_, relogio_,
                                          [this](const std::shared_ptr<TExecutarScript>& t) { conversoes_.push_back(t); },
                                          &contextoTabelas_};
            ExecutarAgendamentos(lista, nullptr, ambiente);
        }
    } catch (const CancelamentoSilencioso&) {
        // Already told.
    } catch (const std::exception& e) {
        erro = TextoErro(e);
    }
    // The runs have their own copies by now.
    conexoes_.fecharConexoesProprias();
    emPassagem_ = false;
    // A knowledge base that went away fails every tick: tell the user once, not every second.
    if (!erro.isEmpty() && erro != ultimoErro_)
        dm_.ui().mostrarErro(erro);
    ultimoErro_ = erro;
}
