#pragma once
// The state of one ConverterTabelas call: its connections, queries, logs, counters and
// preview file, shared by the set-up, the table loop and the final clean-up. Private to
// the table run.
#include "dbaccess/script/script_runner.h"
#include "engine/run/run_logs.h"
#include "dbaccess/connection/connection_transaction.h"
#include "engine/run/table_conversion.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class ConnectionQuery;
class DbConnection;
class TCodeImplement;
struct FormatosConversao;
struct LogsRegistro;

// Thrown to end the run; the final clean-up follows.
struct FimDaExecucao {};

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
    bool montarListaTabelas();
    // One table of the list ("NAME(id)").
    void converterTabela(const QString& linha);
    void executarGatilhos(int tabelaId, int tipo);
    void limparTabela(const QString& nome, int modo, const QString& condicao);
    void fimTabela(const QString& nome, int tabelaId, bool limparVinculo, const QString& idsVinculo,
                   int gravados, int ignorados, int ocultos);
    void registrarTabela(const QString& nome, const QString& status, int ordem = 0);
    void iniciarTransacoes();
    void commitDestino();
    void reabrir(DbConnection* conexao);
    void abrirLeitura();
    qint64 contarRegistros(const QString& sql, const QString& nome);
    AmbienteScriptSQL ambienteScript() const;

    QString th() const { return QString::number(p_.threadId); }
    bool previa() const { return p_.Previa; }
    bool previaSemArquivo() const { return p_.Previa && p_.ExportaArqText.isEmpty(); }
    void escreverArquivo(const QString& linha);
    LogsRegistro logsRegistro();
    void processarEventos() const;

    const ParametrosConverterTabelas& p_;
    const AmbienteConversao& ambiente_;
    LogsConversao logs_;

    std::unique_ptr<DbConnection> origemPropria_, destinoPropria_, veskPropria_, leituraPropria_;
    DbConnection* origem_ = nullptr;
    DbConnection* destino_ = nullptr;
    DbConnection* vesk_ = nullptr;
    DbConnection* leitura_ = nullptr;   // where the source query streams (see abrirLeitura)
    TransacaoConexao trDestino_, trOrigem_;
    std::unique_ptr<TCodeImplement> script_;
    std::unique_ptr<FormatosConversao> formatos_;
    std::unique_ptr<ConnectionQuery> consultaOrigem_;
    std::unique_ptr<QFile> arquivoPrevia_;
    QString terminador_;
    QStringList tabelas_;
    QStringList ignorar_;   // upper-cased active ignore-list entries
};
