#pragma once
// The state of one ConverterTabelas call: its connections, queries, logs, counters and
// preview file, shared by the set-up, the table's step groups and the final clean-up.
// Private to the table run.
#include "engine/run/run_table_guard.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/script/script_runner.h"
#include "engine/record/record_values.h"
#include "engine/record/value_mappings.h"
#include "engine/run/run_logs.h"
#include "engine/run/run_connections.h"
#include "engine/run/run_frame_controls.h"
#include "engine/run/source_stream.h"
#include "engine/run/table_conversion.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class ConnectionQuery;
class DbConnection;
class LinhaOrigem;
class LoteRegistros;
class TCodeImplement;
struct FormatosConversao;
struct LogsRegistro;

// Thrown to end the run; the final clean-up follows.
struct FimDaExecucao {};

// One table of the list while the run carries it through its steps.
struct TabelaEmConversao {
    QString nome;
    int tabelaId = 0;
    CamposTabelaConversao campos;
    DeparaTabela depara;
    QString sqlOrigem;
    qint64 total = 10;   // the records to read (shown by the gauge)
    int gravados = 0, ignorados = 0, ocultos = 0, erros = 0, desdeCommit = 0;
};

class ExecucaoConversao {
public:
    ExecucaoConversao(const ParametrosConverterTabelas& p, const AmbienteConversao& ambiente);
    ~ExecucaoConversao();

    void executar();       // set-up and tables; ends by returning or by FimDaExecucao
    void limpezaFinal();   // always, whatever ended the run
    void erroNaoTratado(const QString& mensagem);

private:
    // Set-up.
    void abrirConexoes();
    // One table of the list ("NAME(id)"), through its step groups in this order.
    void converterTabela(const QString& linha);
    TabelaEmConversao prepararTabela(const QString& linha);        // registry, fields, source SQL, mappings
    void gatilhosAntes(const TabelaEmConversao& t);                // hooks before the table
    bool abrirOrigem(TabelaEmConversao& t);                        // transactions, count, source opened
    void anunciarTabela(const TabelaEmConversao& t);               // gauge and start lines
    void limparTabela(const QString& nome, int modo, const QString& condicao);   // mode 1's clear
    void converterRegistros(TabelaEmConversao& t, bool temRegistro);             // the record loop
    void gravarRegistro(TabelaEmConversao& t, const RegistroMontado& r, LoteRegistros& lote);
    void falhaRegistro(TabelaEmConversao& t, const QString& comando, const QString& mensagem);
    // The outcome of a record that went out without waiting, in the records' order: its
    // place in the logs, its error as if it had waited, and the stop request seen after it.
    void desfechoRegistro(TabelaEmConversao& t, const QString& comando, const std::optional<QString>& erro);
    // After a failure on the target: when its server is gone, the loss in both logs, once,
    // with the driver's text, and the run ended (no later record could be written).
    void seDestinoPerdido(const QString& erro);
    void depoisDoRegistro(TabelaEmConversao& t, const RegistroMontado& r, LoteRegistros& lote);
    void fimTabela(const TabelaEmConversao& t);                    // commits, totals, hooks after, links

    void executarGatilhos(int tabelaId, int tipo);
    // The end of a table that cannot go on: the target's open work rolled back, the line
    // in both logs, the run ended, for the reason given.
    [[noreturn]] void abortar(const QString& linha, FimExecucao motivo);
    // After each commit of the target: the records since the previous one are in it.
    void confirmarGravados();
    // The outcome of the oldest record sent since the last commit whose outcome had not come.
    void registroRespondido(bool falhou);
    // Between records: waits while suspended, and aborts the table when a stop was asked.
    void verificarParada(const QString& nome);
    QString linhaTotal(const QString& rotulo, int quantidade, const QString& nome) const;
    QString linhaErroAplicacao(const QString& mensagem) const;   // "Ocorreu o seguinte Erro na aplicação: ..."
    void registrarTabela(const QString& nome, const QString& status, int ordem = 0);
    void iniciarTransacoes();
    void commitDestino();
    AmbienteScriptSQL ambienteScript() const;

    QString th() const { return QString::number(p_.threadId); }
    // The ends of the run's log lines: " Thread (N)", and "Thread(N)" of the opening lines.
    const QString& sufixo() const { return sufixo_; }
    const QString& marcaThread() const { return marcaThread_; }
    bool previa() const { return p_.Previa; }
    bool previaSemArquivo() const { return p_.Previa && p_.ExportaArqText.isEmpty(); }
    void escreverArquivo(const QString& linha);
    LogsRegistro logsRegistro();
    // How the run ended and what it left in the target, for the frame (when it has one).
    void informarDesfecho();

    const ParametrosConverterTabelas& p_;
    const AmbienteConversao& ambiente_;
    LogsConversao logs_;
    const QString sufixo_;
    const QString marcaThread_;

    ConexoesExecucao conexoes_;
    GuardaTabelasExecucao guarda_;
    DbConnection* origem_ = nullptr;
    DbConnection* destino_ = nullptr;
    DbConnection* vesk_ = nullptr;
    std::unique_ptr<LeituraOrigem> leitura_;   // the source rows, counted and streamed
    TransacaoConexao trDestino_, trOrigem_;
    std::unique_ptr<TCodeImplement> script_;
    std::unique_ptr<FormatosConversao> formatos_;
    ConnectionQuery* consultaOrigem_ = nullptr;   // the table's open source query (leitura_'s)
    LoteRegistros* lote_ = nullptr;               // the record loop's batch, while it runs
    std::unique_ptr<QFile> arquivoPrevia_;
    QString terminador_;
    QStringList tabelas_;
    QStringList ignorar_;   // upper-cased active ignore-list entries

    // How the run ended (none yet: it ended by a failure) and its counts: the records
    // committed over the whole run and in the current table, the errors logged, and, since
    // the last commit, the records that went to the target and those that failed there.
    std::optional<FimExecucao> fim_;
    qint64 gravadosExecucao_ = 0;
    qint64 errosExecucao_ = 0;
    qint64 gravadosTabela_ = 0;
    int enviadosDesdeCommit_ = 0;
    int falhasDesdeCommit_ = 0;
    // With the statements shown, those of the records sent since the last commit, in
    // order; a failed record's is emptied once its outcome has come.
    std::vector<QString> comandosDesdeCommit_;
    std::size_t respondidosDesdeCommit_ = 0;
};
