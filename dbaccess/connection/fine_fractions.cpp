#include "dbaccess/connection/fine_fractions.h"

#include <QSqlDriver>
#include <QSqlResult>
#include <cstring>
#include <libpq-fe.h>

namespace {

// Type OIDs of PostgreSQL's time, time with time zone, timestamp and timestamp with time zone.
constexpr Oid kTime = 1083;
constexpr Oid kTimeTz = 1266;
constexpr Oid kTimestamp = 1114;
constexpr Oid kTimestampTz = 1184;

const PGresult* resultadoPostgreSQL(const QSqlQuery& q)
{
    if (!q.result())
        return nullptr;
    const QVariant h = q.result()->handle();
    // QPSQL registers the handle under libpq's struct name.
    if (!h.isValid() || (qstrcmp(h.typeName(), "pg_result*") != 0 && qstrcmp(h.typeName(), "PGresult*") != 0))
        return nullptr;
    return *static_cast<PGresult* const*>(h.constData());
}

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

}  // namespace

std::optional<QString> TextoFracaoFina(const QSqlQuery& consulta, int coluna)
{
    const PGresult* r = resultadoPostgreSQL(consulta);
    if (!r || coluna < 0 || coluna >= PQnfields(r))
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
