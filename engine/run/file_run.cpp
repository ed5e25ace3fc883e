/*
 * Holds the shared state of a run that works through files (bulk insert or export): its logs,
 * connection copies, table reservation, counts and end reason. A step that cannot go on calls
 * abortarExecucao, which records the reason, logs it and throws FimExecucaoArquivos.
 * ExecutarComLimpeza catches that and runs encerrarInterrompida and limpezaFinal. This settles the
 * registry, the progress outcome, the reservation and the connections on every path it catches.
 */
#include "engine/run/file_run.h"

#include "common/config/support_contacts.h"
#include "common/errors/ostravelt_error.h"
#include "common/runtime/thread_registry.h"
#include "common/ui/silent_cancel.h"
#include "dbaccess/repository/project_repository_run_stamps.h"
#include "engine/run/run_tables.h"

#include <QDateTime>

ExecucaoArquivos::ExecucaoArquivos(const ParametrosExecucaoArquivos& p, const AmbienteConversao& ambiente)
    : p_(p), a_(ambiente), logs_(p.controles.MemLogs.get(), p.agendamentoId), th_(QString::number(p.threadId))
{
}

ExecucaoArquivos::~ExecucaoArquivos() = default;

QString ExecucaoArquivos::agora() { return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

void ExecucaoArquivos::abrirConexoes(bool comDestino)
{
    // Without comDestino the target copy is left out, and only the source and the knowledge base
    // are opened.
    const CopiasConexoesExecucao copias{p_.conexaoOrigem, comDestino ? p_.conexaoDestino : std::nullopt, p_.conexaoVesk,
                                        p_.veskAberta,    p_.threadId,
                                        p_.TpBaseOrg,     p_.TipoBaseDestino};
    // An open that reports success but leaves no knowledge base also aborts, as later steps
    // dereference it.
    if (!conexoes_.abrir(copias, logs_) || !conexoes_.vesk())
        abortarExecucao(FimExecucao::Falha);
}

void ExecucaoArquivos::exigirTabelasLivres(const QStringList& linhas, const QString& aviso)
{
    const QString ocupadas = guarda_.reservar(a_.registro, p_.threadId, linhas, *conexoes_.vesk(),
                                             p_.conexaoDestino ? p_.conexaoDestino->settings : ConnectionSettings(),
                                             p_.TipoBaseDestino);
    // Blank text means every listed table was reserved for this thread.
    if (ocupadas.trimmed().isEmpty())
        return;
    logs_.logar(aviso + QStringLiteral(" Thread(") + th_ + QLatin1Char(')'));
    logs_.logar(ocupadas);
    logs_.logar(QStringLiteral("Verifique."));
    abortarExecucao(FimExecucao::Falha, QStringLiteral("PROCESSO ABORTADO Thread(") + th_ + QLatin1Char(')'));
}

QStringList ExecucaoArquivos::tabelasOrdenadas(const QStringList& linhas)
{
    // An empty result is taken as too many tables selected; abortarExecucao throws, so no return
    // is needed after it.
    const std::optional<QStringList> tabelas = OrdenarTabelasExecucao(linhas, *conexoes_.vesk(), &a_.registro, p_.threadId);
    if (tabelas)
        return *tabelas;
    logs_.logar(QStringLiteral("Limite Excedido de Tabelas Selecionadas."));
    logs_.logar(QStringLiteral("Dúvidas entre em contato com (") + QLatin1String(kEmailSuporte) + QLatin1Char(')'));
    abortarExecucao(FimExecucao::Falha, QStringLiteral("PROCESSO ABORTADO."));
}

void ExecucaoArquivos::registrar(const QString& tabela, const QString& status)
{
    // Registered under table id 0, by name only.
    a_.registro.SetTabelasThreads(p_.threadId, 0, tabela, status, HoraDoServidorOuLocal(conexoes_.vesk()));
}

void ExecucaoArquivos::marcar(int tabelaId, int tipo, const RegionalSettings& regional)
{
    AmbienteScriptSQL s(a_.ui);
    s.ConversaoAtualId = p_.ConversaoId;
    s.TipoBaseOrigem = p_.TpBaseOrg;
    s.TipoBaseDestino = p_.TipoBaseDestino;
    s.SQLConectionBaseOstravelt = conexoes_.vesk();
    s.regional = regional;
    MarcarInicioFimTabela(s, *conexoes_.vesk(), tabelaId, tipo);
}

void ExecucaoArquivos::contar(const ContagemTabela& contagem)
{
    gravados_ += contagem.gravados;
    erros_ += contagem.erros;
}

void ExecucaoArquivos::concluirTabela(const ContagemTabela& contagem)
{
    contar(contagem);
    // The counts are added before this test, so a table still under way adds to the totals too.
    if (!contagem.fim)
        return;
    // Only the first table that ends keeps its reason. For example, a step with 10 written, 2
    // refused and a failed end adds 10 written and 3 errors.
    if (!fimPrimeiraTabela_)
        fimPrimeiraTabela_ = contagem.fim;
    // A step that failed as a whole logged its failure as one error; refused rows were
    // counted one by one, and a stop is no error.
    if (*contagem.fim == FimExecucao::Falha)
        ++erros_;
    // Any set end logs the open table, if there is one, as aborted and clears it.
    abortarTabela();
}

void ExecucaoArquivos::abortarTabela()
{
    if (tabelaAtual_.isEmpty())
        return;
    logs_.logar(QStringLiteral("Tabela (") + tabelaAtual_ + QStringLiteral(") Abortada."));
    tabelaAtual_.clear();
}

void ExecucaoArquivos::abortarExecucao(FimExecucao motivo, const QString& linhaProcesso)
{
    // Stored before the throw so that encerrarInterrompida sees an end and does not count a second
    // error.
    fim_ = motivo;
    if (motivo == FimExecucao::Falha)
        ++erros_;
    abortarTabela();
    logs_.logar(linhaProcesso.isEmpty() ? linhaProcessoAbortado() : linhaProcesso);
    throw FimExecucaoArquivos{};
}

void ExecucaoArquivos::encerrarInterrompida()
{
    // Only a run that no step has ended is recorded here, as a failure with one error.
    if (fim_)
        return;
    fim_ = FimExecucao::Falha;
    ++erros_;
    abortarTabela();
    logs_.logar(linhaProcessoAbortado());
}

void ExecucaoArquivos::erroNaoTratado(const QString& mensagem)
{
    logs_.logar(QStringLiteral("Ocorreu o seguinte Erro na aplicação: Erro(") + mensagem + QStringLiteral(") Thread (") + th_
                + QLatin1Char(')'));
}

void ExecucaoArquivos::limpezaFinal()
{
    // Whatever ended the run, none of its tables stays waiting or running: they can run
    // again at once.
    a_.registro.SetFinTabelasThreads(p_.threadId, kStatusTerminated, HoraDoServidorOuLocal(conexoes_.vesk()));
    // An end that was never set is reported as a failure.
    if (p_.controles.progresso)
        p_.controles.progresso->setDesfecho({fim_.value_or(FimExecucao::Falha), gravados_, erros_});
    // Releasing the reservation after the registry update frees the tables for other threads.
    guarda_.liberar();
    conexoes_.fechar();
    LiberarMemoria();
}

void ExecutarComLimpeza(ExecucaoArquivos& execucao)
{
    try {
        execucao.executar();
    } catch (const FimExecucaoArquivos&) {
    } catch (const CancelamentoSilencioso&) {
        // A hook script logged why it ended the run.
    } catch (const std::exception& e) {
        // Any other std::exception is logged, the run is closed as failed and cleaned up, and the
        // exception is then passed on to the caller.
        execucao.erroNaoTratado(TextoErro(e));
        execucao.encerrarInterrompida();
        execucao.limpezaFinal();
        throw;
    }
    // Reached after a normal return or a deliberate end (FimExecucaoArquivos or a silent cancel);
    // a silent cancel leaves fim_ unset and is therefore recorded as a failure.
    execucao.encerrarInterrompida();
    execucao.limpezaFinal();
}
