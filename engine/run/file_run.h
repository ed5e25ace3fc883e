#pragma once
// What the conversion thread's two runs through files share: the bulk insert (kind of
// run 2, engine/bulk/) and the export to files (kind 3, engine/export/). Their inputs,
// taken by value when the thread was created, and the frame of either run: its logs and
// its own connections, the refusal of tables another run holds, the tables in the
// project's run order, the registry rows and stamps, and the ending that always closes
// the connections and gives memory back.
//
// Every way either run ends says how: a table that ends early gets "Tabela (X)
// Abortada.", a run that ends before its closing line gets "PROCESSO ABORTADO", and the
// run tells the frame how it ended with the rows its tables left in the target and the
// errors it logged (a failure that ended a table or the run counts once among them, as
// in the record-by-record run). Whatever ended it, every registry row of its tables ends
// "Terminated", so the same tables can run again at once. Runs in the conversion thread.
#include "dbaccess/script/script_runner.h"
#include "engine/run/run_connections.h"
#include "engine/run/run_logs.h"
#include "engine/run/run_table_guard.h"
#include "engine/run/table_conversion.h"
#include "engine/run/table_counts.h"

#include <QString>
#include <QStringList>

// The table run's inputs (the options, the table list, the thread, the connection
// copies, the schedule), as the conversion thread hands them to every kind of run, and
// what these two runs take besides.
struct ParametrosExecucaoArquivos : ParametrosConverterTabelas {
    QString TipoBaseDestino;             // the program-wide target kind taken when the run was created
    // The export only: the CSV target folder, its delimiter and the header option.
    QString CaminhoArqDest;
    QString DelimitadorDest;
    bool ExportFieldsDest = false;
};

// Thrown to end a run whose reason is already in its log.
struct FimExecucaoArquivos {};

class ExecucaoArquivos {
public:
    ExecucaoArquivos(const ParametrosExecucaoArquivos& p, const AmbienteConversao& ambiente);
    virtual ~ExecucaoArquivos();
    ExecucaoArquivos(const ExecucaoArquivos&) = delete;
    ExecucaoArquivos& operator=(const ExecucaoArquivos&) = delete;

    // The run; ends by returning or by FimExecucaoArquivos.
    virtual void executar() = 0;
    // Always, whatever ended the run: ends its registry rows, tells the frame how it
    // ended, closes the connections, gives memory back.
    virtual void limpezaFinal();
    void erroNaoTratado(const QString& mensagem);
    // A run that ended before its closing line without saying so (an error no step took,
    // a hook script, connections that did not open): its closing lines, a failure.
    void encerrarInterrompida();

protected:
    // Opens the source, the knowledge base and (comDestino) the target; ends the run when
    // it cannot.
    void abrirConexoes(bool comDestino);
    // Takes the run's tables (run_table_guard.h), or ends the run (its lines in both logs)
    // when another run holds one of them; aviso is the first line's text before " Thread(n)".
    void exigirTabelasLivres(const QStringList& linhas, const QString& aviso);
    // The tables in run order, each registered "Waiting"; ends the run with the limit
    // lines when their query fails.
    QStringList tabelasOrdenadas(const QStringList& linhas);
    void registrar(const QString& tabela, const QString& status);
    // The table's start (kMarcarInicioTabela) or end stamp.
    void marcar(int tabelaId, int tipo, const RegionalSettings& regional = RegionalSettings());

    // The table now running, whose closing line an early end writes; terminarTabela: it
    // has ended.
    void iniciarTabela(const QString& nome) { tabelaAtual_ = nome; }
    void terminarTabela() { tabelaAtual_.clear(); }
    // A table's figures join the run's.
    void contar(const ContagemTabela& contagem);
    // A table whose steps are done: its figures join the run's; one that ended early is
    // closed with "Tabela (X) Abortada." (a failure counted once) and the run goes on.
    void concluirTabela(const ContagemTabela& contagem);
    // Ends the run: the running table's "Tabela (X) Abortada.", then linhaProcesso (the
    // run's "PROCESSO ABORTADO" line when empty). A failure counts once among the errors.
    [[noreturn]] void abortarExecucao(FimExecucao motivo, const QString& linhaProcesso = QString());
    // The run went through to its closing line. One of its tables that ended early (its
    // error limit, a failed step) is how the run ended: it is never told as finished.
    void finalizarExecucao() { fim_ = fimPrimeiraTabela_.value_or(FimExecucao::Finalizada); }
    // The line that closes a run ended early.
    virtual QString linhaProcessoAbortado() const { return QStringLiteral("PROCESSO ABORTADO"); }

    // "dd/mm/yyyy hh:mm:ss" of now, as the lines write it.
    static QString agora();

    const ParametrosExecucaoArquivos& p_;
    const AmbienteConversao& a_;
    LogsConversao logs_;
    const QString th_;
    ConexoesExecucao conexoes_;
    GuardaTabelasExecucao guarda_;

private:
    void abortarTabela();

    QString tabelaAtual_;
    std::optional<FimExecucao> fim_;
    std::optional<FimExecucao> fimPrimeiraTabela_;   // of the first table that ended early
    qint64 gravados_ = 0;
    qint64 erros_ = 0;
};

// Runs one of them: executar, then limpezaFinal in every case; an error that no step
// took is logged ("Ocorreu o seguinte Erro na aplicação: ...", then the closing lines)
// and passed on.
void ExecutarComLimpeza(ExecucaoArquivos& execucao);
