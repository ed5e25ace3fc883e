/*
 * Runs the scheduling service on its event-loop thread. ServiceCreate reads the configuration
 * section, connects the knowledge base, brings the base up to date through prepararBase and reads
 * ATIVAR_SERVICE; only "S" starts the one-second timer. Each tick drops finished conversions,
 * retries a lost base on a growing wait, loads the pending list and, when the base is not refused,
 * hands the list to the schedule runner, which reports each thread it starts back into
 * conversoes_. recusaBase_ and ultimoErro_ keep repeated refusals and errors to one log line each,
 * and ServiceDestroy stops and waits for every recorded conversion before the data module goes.
 */
#include "service/service_ostravelt.h"

#include "common/errors/ostravelt_error.h"
#include "common/config/config_file.h"
#include "common/config/program_paths.h"
#include "common/config/scrambler.h"
#include "common/files/service_log.h"
#include "common/config/settings_store.h"
#include "common/kb/kb_upgrade.h"
#include "common/kb/kb_utf8_steps.h"
#include "common/ui/silent_cancel.h"
#include "dbaccess/connection/connection_loss.h"
#include "engine/run/conversion_thread.h"
#include "engine/schedule/schedule_pending_list.h"
#include "engine/schedule/schedule_runner.h"
#include "engine/schedule/schedule_saved_connections.h"
#include "service/systemd_notify.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <optional>

TServiceOstravelt::TServiceOstravelt(QObject* parent, Relogio relogio) : QObject(parent), relogio_(std::move(relogio))
{
    // One tick per second; the schedule runner compares the clock on each tick.
    TimerInicioETL.setInterval(1000);
    connect(&TimerInicioETL, &QTimer::timeout, this, &TServiceOstravelt::TimerInicioETLTimer);
    // ui_ is declared before dm_, so it already exists when the data module takes it. conexoes_ is
    // built next because it holds a reference to *dm_.
    dm_ = std::make_unique<TDMOstravelt>(Programa::Servico, ui_);
    conexoes_ = std::make_unique<ConexaoAgendamentoConfiguracao>(*dm_, [this](const QString& m) { log(m); });
}

// ServiceDestroy returns at once when it has already run, so an explicit shut-down followed by
// destruction stops the conversions only once.
TServiceOstravelt::~TServiceOstravelt() { ServiceDestroy(); }

// A log that cannot be written must not stop the service, so an ErroLogServico goes to stderr
// instead of reaching the caller.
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
    // A file that exists but cannot be opened by this account is logged, and the service stays
    // idle without the timer. A file that does not exist falls through and reads as empty.
    if (configuracao.exists() && !configuracao.open(QIODevice::ReadOnly)) {
        log(QStringLiteral("Não foi possível ler o arquivo de configuração %1: %2")
                .arg(configuracao.fileName(), configuracao.errorString()));
        return;
    }
    // The open was only a probe; GetIni reads the file itself.
    configuracao.close();
    // GetIni gives the section as CR LF-ended lines: driver, host, database, scrambled user,
    // scrambled password, charset, port, then two more. A missing section gives nine empty lines.
    const QStringList valores = dm_->GetIni(secoes_cfg::kBaseOstravelt).split(QStringLiteral("\r\n"));
    bool vazio = true;
    // Only the nine fields are checked. If every one is blank, the section is treated as absent.
    for (int i = 0; i < 9; ++i)
        if (!valores.value(i).trimmed().isEmpty())
            vazio = false;
    if (vazio)
        return;   // no configuration: idle, silently

    // The user and password are stored scrambled, so they are decoded here. Spaces are trimmed
    // both from the stored code and from the decoded text.
    const QString usuario = DecodificarTexto(valores.value(3).trimmed()).trimmed();
    const QString senha = DecodificarTexto(valores.value(4).trimmed()).trimmed();
    // The driver is always "Firebird", whatever the first field says. The host and database are
    // trimmed, while the charset and port are passed exactly as stored.
    const bool conectado = dm_->ConectarBase(QStringLiteral("Firebird"), valores.value(1).trimmed(),
                                             valores.value(2).trimmed(), usuario, senha, valores.value(5),
                                             valores.value(6), &dm_->SQLConectionBaseOstravelt(), false, false,
                                             QString(), nullptr, nullptr);
    QString ativo;
    // lido stays true only when the connection opened and reading the base raised nothing.
    bool lido = conectado;
    if (conectado) {
        try {
            // A refused base has already been logged and told to systemd by prepararBase, so only
            // the stop is logged here.
            if (!prepararBase().isEmpty()) {
                TimerInicioETL.stop();
                log(QStringLiteral("Serviço Parado de Agendamento Processo ETL..."));
                return;
            }
            // The default "N" means a base without this setting reads as inactive; the settings
            // store also records that default.
            ativo = GetConfiguracao(QStringLiteral("ATIVAR_SERVICE"), QStringLiteral("N"),
                                    dm_->SQLConectionBaseOstravelt(), ui_)
                        .trimmed();
        } catch (const std::exception& e) {
            // Not a knowledge base the desktop program has brought up to date, or one lost
            // as soon as it was opened.
            log(TextoErro(e));
            // A lost connection that prepararBase rethrows also ends up here, and the service then
            // stays stopped.
            lido = false;
        }
    }
    if (!lido) {
        TimerInicioETL.stop();
        log(QStringLiteral("Serviço Parado de Agendamento Processo ETL..."));
        return;
    }
    // The value is put in the shared execution context, and every tick checks it again before
    // doing anything.
    dm_->contexto().alterar([&](ContextoExecucao& c) { c.ServicoAtivo = ativo; });
    log(QStringLiteral("Banco de dados Ostravelt Conectado Com Sucesso..."));

    // The match is exact after trimming, so "s" or "Sim" leave the service inactive. The value is
    // read only here, which is why the message asks for a restart.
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

namespace {

// Collects the failed steps while writing every step to the log.
class ObservadorVersoesServico : public ObservadorVersoesLog {
public:
    using ObservadorVersoesLog::ObservadorVersoesLog;
    // The base class still writes each step to the log. This override only adds the failed ones to
    // falhas.
    void adicionarVersaoHistorico(const LinhaHistoricoVersao& linha) override
    {
        ObservadorVersoesLog::adicionarVersaoHistorico(linha);
        if (linha.falhou)
            falhas << FalhaVersao{linha.numero, linha.mensagem};
    }
    QList<FalhaVersao> falhas;
};

// Why the steps that failed at this start hold the base back: what follows the version in
// the refusal, " (Versão <n> - <message>; ...)." or, when UTF8 alone is the cause, that cause.
QString MotivoFalhasAtualizacao(const QList<FalhaVersao>& falhas, const FormatoBase& formato)
{
    // When the failures are not the UTF8 case, each one is listed inside parentheses after the
    // version.
    if (!FalhasDoCharSetUtf8(falhas, formato))
        return QStringLiteral(" (%1).").arg(FalhasDescritas(falhas));
    // Nothing to correct in this base: only marking the steps as done lets it run.
    const QList<int> numeros = NumerosDasFalhas(falhas);
    // In the UTF8 case the text names the cause for this page size and says which steps to mark as
    // executed in the desktop program's update list.
    return QStringLiteral(": %1 Para usar esta base assim mesmo, %2 na lista de atualizações do Ostravelt.")
        .arg(CausaFalhasUtf8(numeros, formato.tamanhoPagina), MarcarComoExecutadas(numeros));
}

}  // namespace

// The order of checks is: an earlier failed step, then a base newer than the program, then pending
// steps, which are run and read again. Whatever refusal results is logged and sent to systemd only
// when it differs from the last one.
QString TServiceOstravelt::prepararBase()
{
    const int programa = VersaoEsquemaPrograma();
    QString recusa;
    // Once one of our own steps has failed, the base is not read again. The same refusal is
    // returned until the service restarts.
    if (falhaPassoAtualizacao_) {
        recusa = recusaBase_;
    } else {
        try {
            SituacaoVersaoBase s = LerSituacaoVersaoBase(dm_->SQLConectionBaseOstravelt());
            // maisNova > 0 means the base carries a version above this program's. That refusal is
            // not sticky, so the base is read again on the next call.
            if (s.maisNova > 0) {
                recusa = MensagemBaseMaisNova(s.maisNova, QStringLiteral("OstraveltService"))
                    + QStringLiteral(" Nenhum agendamento será executado.");
            } else if (!s.pendentes.isEmpty()) {
                log(QStringLiteral("Atualizando a Base de dados Ostravelt da versão %1 para a versão %2...")
                        .arg(s.versao)
                        .arg(programa));
                ObservadorVersoesServico observador([this](const QString& linha) { log(linha); });
                QStringList buffer;
                // The desktop program's upgrade runs here. The observer logs every step and
                // collects the ones that fail.
                AtualizarBaseConhecimento(buffer, {dm_->SQLConectionBaseOstravelt(), ui_, observador});
                // The base is read again so that a step that reported success but left a version
                // pending is still caught.
                s = LerSituacaoVersaoBase(dm_->SQLConectionBaseOstravelt());
                // Failed steps take precedence and set falhaPassoAtualizacao_, so later ticks
                // return this refusal without touching the base.
                if (!observador.falhas.isEmpty()) {
                    falhaPassoAtualizacao_ = true;
                    recusa = QStringLiteral("A Base de dados Ostravelt não pôde ser atualizada para a versão %1%2 "
                                            "Nenhum agendamento será executado até que o OstraveltService seja reiniciado.")
                                 .arg(QString::number(programa),
                                      MotivoFalhasAtualizacao(observador.falhas,
                                                              LerFormatoBase(dm_->SQLConectionBaseOstravelt())));
                } else if (!s.pendentes.isEmpty()) {
                    // No step failed but some are still pending. This refusal is not sticky, so
                    // the next call looks at the base again.
                    recusa = QStringLiteral("A Base de dados Ostravelt não pôde ser atualizada para a versão %1 "
                                            "(%2). Nenhum agendamento será executado.")
                                 .arg(programa)
                                 .arg(PassoPendenteDescrito(s));
                } else {
                    log(QStringLiteral("Base de dados Ostravelt atualizada para a versão %1.").arg(programa));
                }
            }
        } catch (const std::exception& e) {
            // A base that went away is no refusal: the caller waits for it to come back.
            if (ConexaoPerdida(dm_->SQLConectionBaseOstravelt(), TextoErro(e)))
                throw;
            recusa = QStringLiteral("A Base de dados Ostravelt não pôde ser atualizada para a versão %1: %2. "
                                    "Nenhum agendamento será executado.")
                         .arg(programa)
                         .arg(TextoErro(e).trimmed());
        }
    }
    // One line for the log and systemd's status, whatever line breaks the engine's message had.
    recusa = recusa.simplified();
    // Said once, and again only when it changes (a base refused every second is told once).
    if (recusa != recusaBase_) {
        if (!recusa.isEmpty())
            log(recusa);
        // An empty STATUS clears the status systemd shows once the refusal is gone.
        NotificarSystemd(QByteArray("STATUS=") + (recusa.isEmpty() ? QByteArray() : recusa.toUtf8()));
    }
    recusaBase_ = recusa;
    return recusa;
}

void TServiceOstravelt::carregarLista()
{
    // The list is filled in place, and the line is logged only when the call returns true.
    if (AtualizarListaAgendamentos(FListCnvHrAgend, dm_->SQLConectionBaseOstravelt()))
        log(QStringLiteral("Capturado Lista de Agendamentos para efetuar a ETL..."));
}

void TServiceOstravelt::TimerInicioETLTimer()
{
    // The flag was set once by ServiceCreate. Ticks do nothing unless it is "S".
    if (dm_->contexto().snapshot().ServicoAtivo != QLatin1String("S"))
        return;
    // This call only prunes finished threads; its count is not used here.
    conversoesEmExecucao();
    // While the base is lost, every tick waits here until a reopen succeeds.
    if (basePerdida_ && !reconectarBase())
        return;
    try {
        carregarLista();
        // The && means prepararBase runs only when something is pending, so the base is checked
        // only before a pass that could start a run.
        if (!ListaAgendamentosVazia(FListCnvHrAgend) && prepararBase().isEmpty()) {
            // The callback records each thread the runner starts, so that ServiceDestroy can stop
            // it later.
            AmbienteAgendamentos ambiente{*dm_, *conexoes_, relogio_,
                                          [this](const std::shared_ptr<TExecutarScript>& t) { conversoes_.push_back(t); }};
            ExecutarAgendamentos(FListCnvHrAgend, nullptr, ambiente);
        }
        // A pass that completes, including one refused by prepararBase, clears the last error. The
        // same error is then logged again if it comes back.
        ultimoErro_.clear();
    } catch (const CancelamentoSilencioso&) {
        // Already told through the log.
    } catch (const std::exception& e) {
        const QString texto = TextoErro(e);
        // A lost connection is reported by perderBase rather than the error log, and the ticks
        // switch to reconnecting.
        if (const std::optional<QString> perda = ConexaoPerdida(dm_->SQLConectionBaseOstravelt(), texto)) {
            perderBase(*perda);
            return;
        }
        // Any other failure of every tick is said once, not every second.
        if (texto != ultimoErro_) {
            ultimoErro_ = texto;
            log(texto);
        }
    }
}

// The first reopen is tried about one second after the loss.
void TServiceOstravelt::perderBase(const QString& motivo)
{
    basePerdida_ = true;
    esperaReconexao_ = kPrimeiraEsperaReconexao;
    proximaReconexao_.setRemainingTime(esperaReconexao_);
    // The message gives the longest wait: 15000 ms / 1000 = 15 seconds.
    const QString aviso = QStringLiteral("Conexão com a Base de dados Ostravelt perdida (%1). Os agendamentos aguardam "
                                         "a Base de dados Ostravelt: nova tentativa de conexão em até %2 segundos.")
                              .arg(motivo.simplified())
                              .arg(kMaiorEsperaReconexao.count() / 1000);
    log(aviso);
    NotificarSystemd(QByteArray("STATUS=") + aviso.toUtf8());
}

bool TServiceOstravelt::reconectarBase()
{
    // Before the wait runs out the tick gives up at once, so a base that is still away is not hit
    // every second.
    if (!proximaReconexao_.hasExpired())
        return false;
    DbConnection& kb = dm_->SQLConectionBaseOstravelt();
    // The settings are copied first, so the same connection can be opened again with them.
    const ConnectionSettings conexao = kb.settings();
    try {
        // Opening again lets the dead attachment go first.
        kb.open(conexao);
    } catch (const std::exception&) {
        // Still away: told once already; the wait grows up to its limit.
        esperaReconexao_ = std::min(esperaReconexao_ * 2, kMaiorEsperaReconexao);
        proximaReconexao_.setRemainingTime(esperaReconexao_);
        return false;
    }
    basePerdida_ = false;
    // ultimoErro_ is cleared so that an error seen before the loss is logged again if it recurs.
    ultimoErro_.clear();
    log(QStringLiteral("Conexão com a Base de dados Ostravelt restabelecida. Os agendamentos continuam..."));
    // Whatever kept the base from running schedules before the loss still holds until the
    // next look at it.
    NotificarSystemd(QByteArray("STATUS=") + recusaBase_.toUtf8());
    return true;
}

int TServiceOstravelt::conversoesEmExecucao()
{
    // Threads that have finished are dropped, and the count covers only those still running.
    std::erase_if(conversoes_, [](const std::shared_ptr<TExecutarScript>& t) { return t->terminou(); });
    return static_cast<int>(conversoes_.size());
}

bool TServiceOstravelt::ServiceDestroy(std::chrono::milliseconds limite)
{
    // encerrado_ makes a second call, such as the one from the destructor, return true without
    // doing anything.
    if (encerrado_)
        return true;
    encerrado_ = true;
    TimerInicioETL.stop();

    // Every conversion is asked to stop before any of them is waited for, so they all wind down in
    // parallel.
    for (const std::shared_ptr<TExecutarScript>& t : conversoes_)
        t->finalizar();
    // All the waits share one deadline. With a 60 s limit, if the first conversion takes 50 s, the
    // rest get at most 10 s in all, and 0 once the deadline has passed.
    const auto prazo = std::chrono::steady_clock::now() + limite;
    int pendentes = 0;
    for (const std::shared_ptr<TExecutarScript>& t : conversoes_) {
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(prazo - std::chrono::steady_clock::now());
        if (!t->aguardarTermino(static_cast<int>(std::max<qint64>(0, resta.count()))))
            ++pendentes;
    }
    // The threads, the pending list and the schedule connections are released before the data
    // module.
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
