#include "service/service_ostravelt.h"

#include "common/errors/ostravelt_error.h"
#include "common/config/config_file.h"
#include "common/config/program_paths.h"
#include "common/config/scrambler.h"
#include "common/files/service_log.h"
#include "common/config/settings_store.h"
#include "common/ui/silent_cancel.h"
#include "engine/run/conversion_thread.h"
#include "engine/schedule/schedule_pending_list.h"
#include "engine/schedule/schedule_runner.h"
#include "engine/schedule/schedule_saved_connections.h"

#include <QFile>
#include <algorithm>
#include <cstdio>

TServiceOstravelt::TServiceOstravelt(QObject* parent, Relogio relogio) : QObject(parent), relogio_(std::move(relogio))
{
    TimerInicioETL.setInterval(1000);
    connect(&TimerInicioETL, &QTimer::timeout, this, &TServiceOstravelt::TimerInicioETLTimer);
    dm_ = std::make_unique<TDMOstravelt>(Programa::Servico, ui_);
    conexoes_ = std::make_unique<ConexaoAgendamentoConfiguracao>(*dm_, [this](const QString& m) { log(m); });
}

TServiceOstravelt::~TServiceOstravelt() { ServiceDestroy(); }

void TServiceOstravelt::log(const QString& mensagem)
{
    try {
        GravarLogServico(mensagem);
    } catch (const ErroLogServico& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}

void TServiceOstravelt::ServiceCreate()
{
    // A configuration the service's account may not read is no missing one: say so.
    QFile configuracao(CaminhoArquivoConfiguracao());
    if (configuracao.exists() && !configuracao.open(QIODevice::ReadOnly)) {
        log(QStringLiteral("Não foi possível ler o arquivo de configuração %1: %2")
                .arg(configuracao.fileName(), configuracao.errorString()));
        return;
    }
    configuracao.close();
    const QStringList valores = dm_->GetIni(secoes_cfg::kBaseOstravelt).split(QStringLiteral("\r\n"));
    bool vazio = true;
    for (int i = 0; i < 9; ++i)
        if (!valores.value(i).trimmed().isEmpty())
            vazio = false;
    if (vazio)
        return;   // no configuration: idle, silently

    const QString usuario = DecodificarTexto(valores.value(3).trimmed()).trimmed();
    const QString senha = DecodificarTexto(valores.value(4).trimmed()).trimmed();
    const bool conectado = dm_->ConectarBase(QStringLiteral("Firebird"), valores.value(1).trimmed(),
                                             valores.value(2).trimmed(), usuario, senha, valores.value(5),
                                             valores.value(6), &dm_->SQLConectionBaseOstravelt(), false, false,
                                             QString(), nullptr, nullptr);
    QString ativo;
    bool lido = conectado;
    if (conectado) {
        try {
            ativo = GetConfiguracao(QStringLiteral("ATIVAR_SERVICE"), QStringLiteral("N"),
                                    dm_->SQLConectionBaseOstravelt(), ui_)
                        .trimmed();
        } catch (const std::exception& e) {
            // Not a knowledge base the desktop program has brought up to date.
            log(TextoErro(e));
            lido = false;
        }
    }
    if (!lido) {
        TimerInicioETL.stop();
        log(QStringLiteral("Serviço Parado de Agendamento Processo ETL..."));
        return;
    }
    dm_->contexto().alterar([&](ContextoExecucao& c) { c.ServicoAtivo = ativo; });
    log(QStringLiteral("Banco de dados Ostravelt Conectado Com Sucesso..."));

    if (ativo == QLatin1String("S")) {
        TimerInicioETL.start();
        log(QStringLiteral("Iniciado Serviço de Agendamento Processo ETL..."));
    } else {
        TimerInicioETL.stop();
        log(QStringLiteral(
            "Serviço de Agendamento Processo ETL não iniciado. Deverá Ativar parâmetro no Ostravelt no menu "
            "Ferramentas/Opções Guia Geral e Marque a Flag (Ativar Serviço Ostravelt(OstraveltService)). Após Ativar o "
            "parâmetro deverá reiniciar o OstraveltService"));
    }
}

void TServiceOstravelt::carregarLista()
{
    if (AtualizarListaAgendamentos(FListCnvHrAgend, dm_->SQLConectionBaseOstravelt()))
        log(QStringLiteral("Capturado Lista de Agendamentos para efetuar a ETL..."));
}

void TServiceOstravelt::TimerInicioETLTimer()
{
    if (dm_->contexto().snapshot().ServicoAtivo != QLatin1String("S"))
        return;
    conversoesEmExecucao();
    try {
        carregarLista();
        if (!ListaAgendamentosVazia(FListCnvHrAgend)) {
            AmbienteAgendamentos ambiente{*dm_, *conexoes_, relogio_,
                                          [this](const std::shared_ptr<TExecutarScript>& t) { conversoes_.push_back(t); }};
            ExecutarAgendamentos(FListCnvHrAgend, nullptr, ambiente);
        }
        ultimoErro_.clear();
    } catch (const CancelamentoSilencioso&) {
        // Already told through the log.
    } catch (const std::exception& e) {
        // A knowledge base that went away fails every tick: say it once, not every second.
        const QString texto = TextoErro(e);
        if (texto != ultimoErro_) {
            ultimoErro_ = texto;
            log(texto);
        }
    }
}

int TServiceOstravelt::conversoesEmExecucao()
{
    std::erase_if(conversoes_, [](const std::shared_ptr<TExecutarScript>& t) { return t->terminou(); });
    return static_cast<int>(conversoes_.size());
}

bool TServiceOstravelt::ServiceDestroy(std::chrono::milliseconds limite)
{
    if (encerrado_)
        return true;
    encerrado_ = true;
    TimerInicioETL.stop();

    for (const std::shared_ptr<TExecutarScript>& t : conversoes_)
        t->finalizar();
    const auto prazo = std::chrono::steady_clock::now() + limite;
    int pendentes = 0;
    for (const std::shared_ptr<TExecutarScript>& t : conversoes_) {
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(prazo - std::chrono::steady_clock::now());
        if (!t->aguardarTermino(static_cast<int>(std::max<qint64>(0, resta.count()))))
            ++pendentes;
    }
    conversoes_.clear();
    FListCnvHrAgend.clear();
    conexoes_.reset();
    if (pendentes > 0) {
        log(QStringLiteral("Serviço finalizado com %1 conversão(ões) ainda em execução após o tempo limite de %2 segundos.")
                .arg(pendentes)
                .arg(limite.count() / 1000));
        // Those runs still use the data module's thread registry: it must outlive them,
        // and the process ends right after this.
        (void)dm_.release();
        return false;
    }
    dm_.reset();
    return true;
}
