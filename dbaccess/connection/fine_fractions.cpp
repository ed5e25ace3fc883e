#include "dbaccess/connection/fine_fractions.h"

#include "common/kb/kb_sql_driver.h"
#include "dbaccess/connection/native_handle.h"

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

bool temporalFino(const MYSQL_FIELD& campo)
{
    const bool temporal = campo.type == MYSQL_TYPE_DATETIME || campo.type == MYSQL_TYPE_TIMESTAMP
        || campo.type == MYSQL_TYPE_TIME || campo.type == MYSQL_TYPE_DATETIME2
        || campo.type == MYSQL_TYPE_TIMESTAMP2 || campo.type == MYSQL_TYPE_TIME2;
    return temporal && campo.decimals > 3;
}

// QMYSQL reads a statement without parameters into a stored result and keeps its current
// row there (the result's current_row, set by mysql_fetch_row).
std::optional<QString> textoFinoMySQL(MYSQL_RES* r, int coluna)
{
    if (coluna < 0 || unsigned(coluna) >= mysql_num_fields(r) || !r->current_row)
        return std::nullopt;
    if (!temporalFino(*mysql_fetch_field_direct(r, unsigned(coluna))))
        return std::nullopt;
    const char* texto = r->current_row[coluna];
    if (!texto || !fracaoAlemDoMilesimo(texto))
        return std::nullopt;
    return QString::fromUtf8(texto);
}

// A statement with parameters hands over only its metadata (mysql_stmt_result_metadata,
// which shares the statement's fields): the statement is the connection's one with those
// fields.
MYSQL_STMT* comandoDosMetadados(MYSQL* conexao, const MYSQL_RES* metadados)
{
    for (LIST* item = conexao ? conexao->stmts : nullptr; item; item = item->next) {
        auto* comando = static_cast<MYSQL_STMT*>(item->data);
        if (comando && comando->fields == metadados->fields && comando->field_count == metadados->field_count)
            return comando;
    }
    return nullptr;
}

// The statement's current row lies in the buffers QMYSQL bound to it: a DATETIME or TIMESTAMP
// as a MYSQL_TIME (whose microseconds QMYSQL cuts to milliseconds), a TIME as its text.
std::optional<QString> textoFinoComando(const MYSQL_STMT* comando, int coluna)
{
    if (coluna < 0 || unsigned(coluna) >= comando->field_count || !comando->bind_result_done || !comando->bind)
        return std::nullopt;
    const MYSQL_FIELD& campo = comando->fields[coluna];
    const MYSQL_BIND& bind = comando->bind[coluna];
    if (!temporalFino(campo) || !bind.buffer || (bind.is_null && *bind.is_null))
        return std::nullopt;
    if (bind.buffer_type == MYSQL_TYPE_STRING) {
        const QByteArray texto(static_cast<const char*>(bind.buffer),
                               bind.length ? qsizetype(qMin(*bind.length, bind.buffer_length)) : 0);
        if (!fracaoAlemDoMilesimo(texto.constData()))
            return std::nullopt;
        return QString::fromUtf8(texto);
    }
    if ((bind.buffer_type != MYSQL_TYPE_DATETIME && bind.buffer_type != MYSQL_TYPE_TIMESTAMP)
        || bind.buffer_length < sizeof(MYSQL_TIME))
        return std::nullopt;
    const auto* t = static_cast<const MYSQL_TIME*>(bind.buffer);
    if (t->second_part % 1000 == 0)
        return std::nullopt;
    // As the server writes it: as many decimals as the column declares.
    const QString micros = QString::asprintf("%06lu", t->second_part).left(int(qMin(campo.decimals, 6u)));
    return QString::asprintf("%04u-%02u-%02u %02u:%02u:%02u.", t->year, t->month, t->day, t->hour, t->minute,
                             t->second)
        + micros;
}

}  // namespace

std::optional<QString> TextoFracaoFina(const QSqlQuery& consulta, int coluna)
{
    if (!consulta.result() || !consulta.isValid())
        return std::nullopt;
    // QPSQL and QMYSQL register their handles under the C libraries' struct names.
    const QVariant h = consulta.result()->handle();
    if (const auto* pg = NativeHandleOf<PGresult*>(h, "pg_result*", "PGresult*"))
        return textoFinoPostgreSQL(consulta, pg, coluna);
    if (auto* my = NativeHandleOf<MYSQL_RES*>(h, "st_mysql_res*", "MYSQL_RES*")) {
        if (my->current_row)
            return textoFinoMySQL(my, coluna);
        auto* conexao = NativeHandleOf<MYSQL*>(consulta.driver()->handle(), "st_mysql*", "MYSQL*");
        if (const MYSQL_STMT* comando = comandoDosMetadados(conexao, my))
            return textoFinoComando(comando, coluna);
        return std::nullopt;
    }
    return TextoFracaoFinaFirebird(consulta.result(), coluna);
}
