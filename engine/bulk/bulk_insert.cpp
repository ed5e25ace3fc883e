/*
 * Runs the bulk-insert kind of conversion. ExecucaoBulk opens the run's connections, reads the
 * bulk settings through the knowledge base, claims the tables and processes them in order. For
 * each table it checks the work-file name, registers and stamps the table, runs the before hooks,
 * opens a target transaction, clears the table if its mode asks for it, writes the work file,
 * checks for a stop, loads the file, runs the after hooks and commits. trDestino_ is the one
 * target transaction that the clear, the load and the final commit share, and it is detached
 * before the base cleanup.
 */
#include "engine/bulk/bulk_insert.h"

#include "common/connection/database_kind.h"
#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "common/files/file_in_folder.h"
#include "common/repository/project_repository_query.h"
#include "common/runtime/thread_registry.h"
#include "common/ui/silent_cancel.h"
#include "dbaccess/connection/connection_query.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/repository/project_repository_run_stamps.h"
#include "dbaccess/repository/project_repository_source_select.h"
#include "engine/bulk/bulk_csv_file.h"
#include "engine/bulk/bulk_csv_load.h"
#include "engine/bulk/bulk_table.h"
#include "engine/bulk/bulk_work_files.h"
#include "engine/bulk/firebird_external_file.h"
#include "engine/bulk/firebird_external_load.h"
#include "engine/bulk/postgres_copy_stream.h"
#include "engine/record/hook_scripts.h"
#include "engine/run/clear_statement.h"
#include "engine/run/run_connections.h"
#include "engine/run/run_status.h"
#include "engine/run/run_logs.h"
#include "engine/run/run_tables.h"
#include "engine/run/table_file_names.h"

#include <QFile>
#include <memory>

namespace {

// One bulk run, built on the file-run base that supplies the logs, the connections, the registry
// and the abort handling.
class ExecucaoBulk : public ExecucaoArquivos {
public:
    using ExecucaoArquivos::ExecucaoArquivos;

    // Connections are opened first because the settings are read through the knowledge-base
    // connection, and the transaction can be bound only once the target connection exists. Tables
    // are checked as free before they are ordered.
    void executar() override
    {
        logs_.logar(QStringLiteral("Log´s das Execuções Thread(") + th_ + QLatin1Char(')'));
        logs_.logar(QString());
        logs_.logar(QStringLiteral("Iniciando Processo Bulk Insert Data/Hora(") + agora() + QStringLiteral(")... Thread(") + th_
                    + QLatin1Char(')'));
        logs_.logar(QString());
        abrirConexoes(true);
        configuracao_ = LerConfiguracaoBulk(p_.TipoBaseDestino, p_.ConversaoId, *conexoes_.vesk(), a_.ui);
        trDestino_.setConexao(conexoes_.destino());
        const QStringList linhas = LinhasTabelas(p_.tabelas);
        exigirTabelasLivres(linhas, QStringLiteral("Atenção as seguintes tabelas já estão sendo executadas em outro processo."));
        const QStringList ordenadas = tabelasOrdenadas(linhas);
        // Abandoned work files are removed only for kinds that have a bulk configuration, since
        // other kinds have no work folder.
        if (configuracao_.suportado)
            RemoverArquivosBulkAbandonados(configuracao_.pastaMapeada);
        for (const QString& linha : ordenadas)
            tabela(linha);
        logs_.logar(QStringLiteral("TÉRMINO PROCESSO BULK INSERT DATA/HORA(") + agora() + QStringLiteral(")... Thread(") + th_
                    + QLatin1Char(')'));
        finalizarExecucao();
    }

    // The transaction lets go of the target connection before the base cleanup runs.
    void limpezaFinal() override
    {
        trDestino_.setConexao(nullptr);
        ExecucaoArquivos::limpezaFinal();
    }

private:
    // Hook kinds numbered up to kGatilhoOrigemDepois run on the source connection; the later kinds
    // run on the target.
    void gatilhos(int tabelaId, int tipo)
    {
        ParametrosGatilhos g;
        g.tabelaId = tabelaId;
        g.tipo = tipo;
        g.conexao = tipo <= kGatilhoOrigemDepois ? conexoes_.origem() : conexoes_.destino();
        g.conexaoOrigem = conexoes_.origem();
        g.log = p_.controles.MemLogs.get();
        g.baseConhecimento = conexoes_.vesk();
        g.threadId = p_.threadId;
        g.tipoDestino = p_.TipoBaseDestino;
        g.tipoOrigem = p_.TpBaseOrg;
        g.conversaoId = p_.ConversaoId;
        g.ui = &a_.ui;
        ExecutarGatilhos(g);
    }

    // Reads the table's execution mode from the knowledge base; only mode 1 clears the table,
    // using the stored condition. The clear is committed at once, and a failure rolls back and
    // aborts the run as Falha.
    void limpar(const QString& nome, int tabelaId)
    {
        QSqlQuery q = ExecutarNaBase(*conexoes_.vesk(),
                                     QStringLiteral("SELECT FC.VESK_CONVERSAO_TP_EXEC, FC.VESK_CONVERSAO_TP_EXEC_CONDICA "
                                                    "FROM VESK_CONVERSAO_TABELAS FC WHERE FC.VESK_CONVERSAO_TABELAS_ID = ?"),
                                     {tabelaId});
        if (!ProximoRegistro(q) || q.value(0).toInt() != 1)
            return;
        const QString comando = ComandoLimpezaTabela(nome, q.value(1).toString(), p_.TipoBaseDestino, QStringLiteral(";"));
        // Releases the knowledge-base query before the target statement runs.
        q = QSqlQuery();
        logs_.logar(QString());
        logs_.logar(QStringLiteral("Removendo Registros Tabela ") + nome + QStringLiteral(" (Base Destino) Thread (") + th_
                    + QStringLiteral(")..."));
        try {
            DbConnection* destino = conexoes_.destino();
            // Without a target connection, the query is built on the DbExpress layer with a null
            // connection.
            ConnectionQuery limpeza(destino ? destino->layer() : Layer::DbExpress, destino);
            limpeza.setSQL(comando);
            limpeza.exec();
            limpeza.close();
            trDestino_.commit();
        } catch (const std::exception& e) {
            logs_.logar(QString());
            logs_.logar(QStringLiteral("Erro Ao Executar Script: ") + comando + QStringLiteral(" Thread (") + th_ + QLatin1Char(')'));
            logs_.logar(QStringLiteral("Erro(") + TextoErro(e) + QStringLiteral(")  Thread (") + th_ + QLatin1Char(')'));
            trDestino_.rollback();
            abortarExecucao(FimExecucao::Falha);
        }
        logs_.logar(QString());
        logs_.logar(QStringLiteral("Removido Registros Tabela ") + nome + QStringLiteral(" (Base Destino) Thread (") + th_
                    + QStringLiteral(")."));
    }

    // The work files of a table that will not be loaded (the run was asked to stop).
    void descartarArquivos(const QString& arquivo)
    {
        // Removes the work file names of every kind; QFile::remove just returns false for a name
        // that does not exist.
        const QString pasta = configuracao_.pastaMapeada;
        QFile::remove(ArquivoDadosExterno(pasta, arquivo));
        QFile::remove(ArquivoScriptExterno(pasta, arquivo));
        QFile::remove(ArquivoRegistrosAvulsos(pasta, arquivo));
        QFile::remove(ArquivoCSVBulk(pasta, arquivo));
    }

    // Whether the target's server opens the work files itself, as another account: SQL
    // Server, and Firebird through a server (the embedded engine runs in this process).
    bool servidorLeArquivos() const
    {
        const QString& tipo = p_.TipoBaseDestino;
        if (IsKind(tipo, DatabaseKind::SQLServer))
            return true;
        DbConnection* destino = conexoes_.destino();
        // Firebird counts as server-read only when its connection's server setting is not blank.
        return IsKind(tipo, DatabaseKind::Firebird) && destino && !destino->settings().server.trimmed().isEmpty();
    }

    void tabela(const QString& linha)
    {
        const QString nome = NomeDaLinhaTabela(linha);
        const int tabelaId = IdDaLinhaTabela(linha);
        DbConnection& vesk = *conexoes_.vesk();
        // The work files are named after the table: a name that would leave the work
        // folder is refused before anything of the table runs.
        const QString arquivo = BaseArquivosBulk(nome, marca_);
        // The check applies only to configured kinds. A refused table is registered as terminated
        // and counted as one error, without hooks, transaction or stamps.
        if (configuracao_.suportado
            && (!NomeTabelaServeParaArquivo(nome) || fileInsideFolder(configuracao_.pastaMapeada, arquivo).isEmpty())) {
            logs_.logar(LinhaTabelaNaoProcessada(nome, p_.threadId));
            logs_.logar(QString());
            registrar(nome, kStatusTerminated);
            contar(ContagemTabela{.erros = 1});
            return;
        }
        logs_.logar(QStringLiteral("Data/Hora Inicio Bulk Insert Tabela: ") + nome + QLatin1Char(' ') + agora()
                    + QStringLiteral(" Thread (") + th_ + QLatin1Char(')'));
        logs_.logar(QString());
        iniciarTabela(nome);
        registrar(nome, kStatusRunning);
        marcar(tabelaId, kMarcarInicioTabela, configuracao_.formatos.regional);
        logs_.logar(QStringLiteral("Carregando Registros para Tabela de Destino: ") + nome + QStringLiteral(" Thread (") + th_
                    + QLatin1Char(')'));

        gatilhos(tabelaId, kGatilhoOrigemAntes);
        if (IsFirebirdFamily(p_.TpBaseOrg))
            ReabrirConexao(conexoes_.origem());
        gatilhos(tabelaId, kGatilhoDestinoAntes);
        // After the target's before hooks, Firebird-family connections are reopened; the
        // knowledge-base connection is reopened only when this run owns it.
        if (IsFirebirdFamily(p_.TipoBaseDestino)) {
            ReabrirConexao(conexoes_.destino());
            if (!conexoes_.veskEmprestada())
                ReabrirConexao(conexoes_.vesk());
        }
        // The transaction is started before the clear, so the clear commits inside it.
        try {
            trDestino_.iniciar();
        } catch (const std::exception& e) {
            logs_.logar(QString());
            logs_.logar(QStringLiteral("Ocorreu o Seguinte erro ao Iniciar Transação: ") + TextoErro(e));
            abortarExecucao(FimExecucao::Falha);
        }
        limpar(nome, tabelaId);

        // The table's parameters for the file and load steps. t.contagem points at a local, so it
        // is valid only within this call.
        TabelaBulk t;
        t.nome = nome;
        t.arquivo = arquivo;
        t.servidorLeArquivos = servidorLeArquivos();
        t.tabelaId = tabelaId;
        t.sqlOrigem = GetSQLOrigemTabela(tabelaId, vesk, p_.TpBaseOrg);
        t.configuracao = &configuracao_;
        t.tipoOrigem = p_.TpBaseOrg;
        t.tipoDestino = p_.TipoBaseDestino;
        t.conversaoId = p_.ConversaoId;
        t.threadId = p_.threadId;
        t.thread = p_.thread;
        t.abortar = p_.AbortScriptErros;
        t.maxErros = p_.NumMaxErros;
        t.origem = conexoes_.origem();
        t.destino = conexoes_.destino();
        t.vesk = &vesk;
        t.logs = &logs_;
        t.ui = &a_.ui;
        ContagemTabela contagem;
        t.contagem = &contagem;
        const QString& tipo = p_.TipoBaseDestino;
        // A PostgreSQL target loads the file while it is written: its copy is begun by
        // the file step and ended by the load; given up on any other way out.
        std::unique_ptr<CopiaPostgreSQL> copia;
        // The copy exists only for a configured PostgreSQL target with a connection; the file step
        // begins it and the load ends it.
        if (configuracao_.suportado && IsKind(tipo, DatabaseKind::PostgreSQL) && t.destino)
            copia = std::make_unique<CopiaPostgreSQL>(*t.destino, trDestino_);
        QString colunas;
        // A Firebird target always takes the external-table path. Otherwise the CSV file is
        // written only for a configured kind, and the column list it returns is used by the
        // PostgreSQL load.
        if (IsKind(tipo, DatabaseKind::Firebird))
            ExportarArquivoExternalFB(t);
        else if (configuracao_.suportado)
            colunas = ExportarCSVBulkInsert(t, copia.get());
        // A stop request seen after the file step gives up the copy, deletes the files and rolls
        // back before the run is ended as stopped by the user.
        if (p_.thread && p_.thread->ThreadStatusExec() == TThreadStatusExec::tsTerminatedExec) {
            if (copia)
                copia->abandonar();
            descartarArquivos(t.arquivo);
            trDestino_.rollback();
            contar(contagem);
            abortarExecucao(FimExecucao::ParadaPeloUsuario);
        }
        // Kinds other than Firebird, SQL Server and PostgreSQL load nothing here.
        try {
            if (IsKind(tipo, DatabaseKind::Firebird))
                CarregarExternalTableFB(t, trDestino_);
            else if (IsKind(tipo, DatabaseKind::SQLServer))
                ExecutarBulkInsertSQLServer(t, trDestino_);
            else if (IsKind(tipo, DatabaseKind::PostgreSQL))
                ExecutarCopyPostgreSQL(t, colunas, trDestino_, copia.get());
        } catch (const CancelamentoSilencioso&) {
            // The load logged why it ends the run (a Firebird load, a lost target).
            contar(contagem);
            // The load's own reason for ending is used if it set one, else Falha.
            abortarExecucao(contagem.fim.value_or(FimExecucao::Falha));
        }
        concluirTabela(contagem);

        gatilhos(tabelaId, kGatilhoOrigemDepois);
        if (IsFirebirdFamily(p_.TipoBaseDestino))
            ReabrirConexao(conexoes_.destino());
        gatilhos(tabelaId, kGatilhoDestinoDepois);
        // The commit comes after the after hooks, so the hooks' target work and the load are
        // committed together.
        trDestino_.commit();

        registrar(nome, kStatusTerminated);
        marcar(tabelaId, kMarcarFimTabela, configuracao_.formatos.regional);
        logs_.logar(QString());
        logs_.logar(QStringLiteral("Data/Hora Término Bulk Insert Tabela: ") + nome + QLatin1Char(' ') + agora()
                    + QStringLiteral(" Thread (") + th_ + QLatin1Char(')'));
        logs_.logar(QString());
        terminarTabela();
    }

    ConfiguracaoBulk configuracao_;
    TransacaoConexao trDestino_;
    // A run-wide mark that goes into every work file name, through BaseArquivosBulk.
    const MarcaArquivosBulk marca_;
};

}  // namespace

// ExecutarComLimpeza drives the run, so limpezaFinal takes part in its end.
void ExecutarBulkInsert(const ParametrosExecucaoArquivos& p, const AmbienteConversao& ambiente)
{
    ExecucaoBulk execucao(p, ambiente);
    ExecutarComLimpeza(execucao);
}
