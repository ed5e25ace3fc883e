#include "dbaccess/connection/fine_fractions.h"

#include <QSqlDriver>
#include <QSqlResult>
#include <cstring>
#include <libpq-fe.h>
#include <mysql.h>

namespace {

// Type OIDs of PostgreSQL's time, time with time zone, timestamp and timestamp with time zone.
constexpr Oid kTime = 1083;
constexpr Oid kTimeTz = 1266;
constexpr Oid kTimestamp = 1114;
constexpr Oid kTimestampTz = 1184;

// The digits after the point (ISO DateStyle, which QPSQL sets): a digit other than zero
// after the third one.
bool fracaoAlemDoMilesimo(const char* texto)
{
    const char* p = std::strchr(texto, '.');
    if (!p)
        return false;
    int casa = 0;
    for (++p; *p >= '0' && *p <= '9'; ++p)
        if (++casa > 3 && *p != '0')
            return true;
    return false;
}

template <typename T>
T handleNativo(const QSqlQuery& q, const char* nome, const char* outroNome)
{
    if (!q.result())
        return nullptr;
    const QVariant h = q.result()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), nome) != 0 && qstrcmp(h.typeName(), outroNome) != 0))
        return nullptr;
    return *static_cast<T const*>(h.constData());
}

std::optional<QString> textoFinoPostgreSQL(const QSqlQuery& consulta, const PGresult* r, int coluna)
{
    if (coluna < 0 || coluna >= PQnfields(r))
        return std::nullopt;
    const Oid tipo = PQftype(r, coluna);
    if (tipo != kTime && tipo != kTimeTz && tipo != kTimestamp && tipo != kTimestampTz)
        return std::nullopt;
    // A forward-only query holds one row per result (single-row mode); otherwise the result
    // holds them all and the query's position is the row.
    const int linha = PQntuples(r) == 1 ? 0 : consulta.at();
    if (linha < 0 || linha >= PQntuples(r) || PQgetisnull(r, linha, coluna))
        return std::nullopt;
    const char* texto = PQgetvalue(r, linha, coluna);
    if (!fracaoAlemDoMilesimo(texto))
        return std::nullopt;
    return QString::fromUtf8(texto);
}

// QMYSQL reads a statement without parameters into a stored result and keeps its current
// row there (the result's current_row, set by mysql_fetch_row).
std::optional<QString> textoFinoMySQL(MYSQL_RES* r, int coluna)
{
    if (coluna < 0 || unsigned(coluna) >= mysql_num_fields(r) || !r->current_row)
        return std::nullopt;
    const MYSQL_FIELD* campo = mysql_fetch_field_direct(r, unsigned(coluna));
    const bool temporal = campo->type == MYSQL_TYPE_DATETIME || campo->type == MYSQL_TYPE_TIMESTAMP
        || campo->type == MYSQL_TYPE_TIME || campo->type == MYSQL_TYPE_DATETIME2
        || campo->type == MYSQL_TYPE_TIMESTAMP2 || campo->type == MYSQL_TYPE_TIME2;
    if (!temporal || campo->decimals <= 3)
        return std::nullopt;
    const char* texto = r->current_row[coluna];
    if (!texto || !fracaoAlemDoMilesimo(texto))
        return std::nullopt;
    return QString::fromUtf8(texto);
}

}  // namespace

std::optional<QString> TextoFracaoFina(const QSqlQuery& consulta, int coluna)
{
    // QPSQL and QMYSQL register their handles under the C libraries' struct names.
    if (const auto* pg = handleNativo<PGresult*>(consulta, "pg_result*", "PGresult*"))
        return textoFinoPostgreSQL(consulta, pg, coluna);
    if (auto* my = handleNativo<MYSQL_RES*>(consulta, "st_mysql_res*", "MYSQL_RES*"))
        return textoFinoMySQL(my, coluna);
    return std::nullopt;
}
