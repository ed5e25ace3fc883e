#pragma once
// The source rows of one table as a run reads them: counted first (SELECT COUNT(*) over
// the table's text, or, where the text cannot stand in a derived table, by reading it
// once), then read forward only, row after row, so that no table is ever held in memory.
// Drivers that lose a streaming result when another statement runs on the same
// connection (QPSQL, QMYSQL, QODBC) read on a connection of their own, opened here from
// the source's settings; so does a Firebird source, read through the exact driver
// (QIBASE hands NUMERIC over through a double). Numerics come back exact, as every
// connection gives them. Owner thread only.
#include "dbaccess/connection/connection_query.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DbConnection;
class LogsConversao;
struct RegionalSettings;

// The table's source text with the variables of the project replaced (values written as
// literals of the source kind); variables not found are reported in both logs. Raises
// ErroVariavel when the variables cannot be read.
QString SQLOrigemComVariaveis(const QString& sql, int conversaoId, DbConnection& vesk, LogsConversao& logs, int threadId,
                              const RegionalSettings& regional, const QString& tipoOrigem);

class LeituraOrigem {
public:
    // origem may be null: counting and opening then raise ErroExecucaoSQL.
    explicit LeituraOrigem(DbConnection* origem);
    ~LeituraOrigem();
    LeituraOrigem(const LeituraOrigem&) = delete;
    LeituraOrigem& operator=(const LeituraOrigem&) = delete;

    // The number of rows of the text; none when parar answered true while the rows were
    // being read one by one. Raises ErroExecucaoSQL when the text cannot be read.
    std::optional<qint64> contar(const QString& sql, const std::function<bool()>& parar = {});
    // Runs the text forward only and returns the query, before its first row. Raises
    // ErroExecucaoSQL. A second call runs it again.
    ConnectionQuery& abrir(const QString& sql);
    ConnectionQuery* consulta() const { return consulta_.get(); }
    // Frees the result (before the connections close).
    void fechar();

private:
    DbConnection* conexaoLeitura();

    DbConnection* origem_;
    std::unique_ptr<DbConnection> propria_;
    std::unique_ptr<ConnectionQuery> consulta_;
};
