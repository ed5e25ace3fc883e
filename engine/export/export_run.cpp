/*
 * Runs an export of a project's tables to files in a folder. ExecutarExportacao builds an
 * ExecucaoExportacao from the parameters and environment and passes it to ExecutarComLimpeza. Its
 * executar opens only the source and knowledge-base connections, refuses a blank destination
 * folder and any tables another run holds, then exports each table in order through tabela(). For
 * a scheduled run, the log text is written to the schedule row after each table, and again in
 * limpezaFinal when it has changed since the last write.
 */
#include "engine/export/export_run.h"

#include "common/runtime/thread_registry.h"
#include "dbaccess/repository/project_repository_run_stamps.h"
#include "dbaccess/repository/project_repository_source_select.h"
#include "engine/export/export_table.h"
#include "engine/run/run_status.h"
#include "engine/run/run_tables.h"
#include "engine/schedule/schedule_end.h"

namespace {

class ExecucaoExportacao : public ExecucaoArquivos {
public:
    using ExecucaoArquivos::ExecucaoArquivos;

    void executar() override
    {
        logs_.execucao(QStringLiteral("Log´s das Execuções Thread(") + th_ + QLatin1Char(')'));
        logs_.execucao(QString());
        logs_.execucao(QStringLiteral("Iniciando Exportação Arquivo Data/Hora(") + agora() + QStringLiteral(")... Thread(") + th_
                       + QLatin1Char(')'));
        logs_.execucao(QString());
        // The target is a folder written directly: only the source and the knowledge base open.
        abrirConexoes(false);
        // A blank folder would put the files wherever the program happens to run.
        if (p_.CaminhoArqDest.trimmed().isEmpty()) {
            logs_.logar(QStringLiteral("A pasta de destino dos arquivos não foi informada.") + QStringLiteral(" Thread(") + th_
                        + QLatin1Char(')'));
            // A blank destination folder is reported as a failed run before any table is checked
            // or exported.
            abortarExecucao(FimExecucao::Falha);
        }
        const QStringList linhas = LinhasTabelas(p_.tabelas);
        // Tables another run holds are refused with this message before any table is exported.
        exigirTabelasLivres(linhas, QStringLiteral("Atenção os seguintes arquivos já estão sendo executadas em outro processo."));
        for (const QString& linha : tabelasOrdenadas(linhas))
            tabela(linha);
        logs_.execucao(QStringLiteral("TÉRMINO PROCESSO EXPORTAÇÃO DATA/HORA(") + agora() + QStringLiteral(")... Thread(")
                       + th_ + QLatin1Char(')'));
        finalizarExecucao();
    }

    void limpezaFinal() override
    {
        // A scheduled run that ended with lines its row does not hold yet still finishes it.
        if (p_.agendamentoId != 0 && logs_.textoAgendamento() != gravado_)
            gravarAgendamento();
        ExecucaoArquivos::limpezaFinal();
    }

    // As the refusal of tables another run holds says it.
    QString linhaProcessoAbortado() const override
    {
        return QStringLiteral("PROCESSO ABORTADO Thread(") + th_ + QLatin1Char(')');
    }

private:
    void gravarAgendamento()
    {
        // Nothing is written without a knowledge-base connection or when the log text is blank.
        if (!conexoes_.vesk() || logs_.textoAgendamento().trimmed().isEmpty())
            return;
        GravarFimAgendamento(*conexoes_.vesk(), a_.ui, p_.agendamentoId, logs_.textoAgendamento());
        // Remembering what was written lets limpezaFinal skip a second, identical write.
        gravado_ = logs_.textoAgendamento();
    }

    // Ends the run when it was asked to stop.
    void tabela(const QString& linha)
    {
        const QString nome = NomeDaLinhaTabela(linha);
        const int tabelaId = IdDaLinhaTabela(linha);
        DbConnection& vesk = *conexoes_.vesk();
        logs_.execucao(QStringLiteral("Data/Hora Inicio Exportação Arquivo: ") + nome + QLatin1Char(' ') + agora()
                       + QStringLiteral(" Thread (") + th_ + QLatin1Char(')'));
        logs_.execucao(QString());
        iniciarTabela(nome);
        // The table is registered as running and its start is marked before any row is read; after
        // the export, both are set to their end values.
        registrar(nome, kStatusRunning);
        marcar(tabelaId, kMarcarInicioTabela);
        logs_.execucao(QStringLiteral("Carregando Registros para arquivo: ") + nome + QStringLiteral(" Thread (") + th_
                       + QLatin1Char(')'));

        // The export's settings are copied from the run's parameters. contagem lives on this frame
        // and collects the table's counts.
        TabelaExportacao t;
        t.nome = nome;
        t.sqlOrigem = GetSQLOrigemTabela(tabelaId, vesk, p_.TpBaseOrg);
        t.cabecalho = p_.ExportFieldsDest;
        t.conversaoId = p_.ConversaoId;
        t.abortar = p_.AbortScriptErros;
        t.maxErros = p_.NumMaxErros;
        t.delimitador = p_.DelimitadorDest;
        t.pasta = p_.CaminhoArqDest;
        t.thread = p_.thread;
        t.threadId = p_.threadId;
        t.vesk = &vesk;
        t.origem = conexoes_.origem();
        t.tipoOrigem = p_.TpBaseOrg;
        t.logs = &logs_;
        t.ui = &a_.ui;
        ContagemTabela contagem;
        t.contagem = &contagem;
        ExportarTabelaArquivo(t);
        // A stop requested while the table was being exported still adds the table's counts before
        // the run ends as stopped by the user.
        if (p_.thread && p_.thread->ThreadStatusExec() == TThreadStatusExec::tsTerminatedExec) {
            contar(contagem);
            abortarExecucao(FimExecucao::ParadaPeloUsuario);
        }
        concluirTabela(contagem);
        // A scheduled run writes its log to the schedule row after every table, so the row keeps
        // up with the run as it goes.
        if (p_.agendamentoId != 0)
            gravarAgendamento();

        registrar(nome, kStatusTerminated);
        marcar(tabelaId, kMarcarFimTabela);
        logs_.execucao(QString());
        logs_.execucao(QStringLiteral("Data/Hora Término Exportação Arquivo: ") + nome + QLatin1Char(' ') + agora()
                       + QStringLiteral(" Thread (") + th_ + QLatin1Char(')'));
        logs_.execucao(QString());
        terminarTabela();
    }

    QString gravado_;   // the schedule log as the row holds it
};

}  // namespace

void ExecutarExportacao(const ParametrosExecucaoArquivos& p, const AmbienteConversao& ambiente)
{
    ExecucaoExportacao execucao(p, ambiente);
    ExecutarComLimpeza(execucao);
}
