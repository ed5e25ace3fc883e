/*
 * Answers yes/no questions about a project table's field rows with single bound COUNT queries. The
 * two default checks share temDefault, and the only difference is an auto-increment condition
 * appended to the SQL. Both return the strings "S" or "N" rather than a bool, the same letters the
 * mapping stores in its flag columns.
 */
#include "common/repository/project_repository_field_flags.h"

#include "common/repository/project_repository_query.h"

namespace {

// Names are cast so that one longer than the column simply finds no row.
QString temDefault(DbConnection& conexao, int tabelaId, const QString& campo, bool somenteAutoIncremento)
{
    // IIF turns the count into 'S' or 'N' on the server, so one row comes back either way; for
    // example, two matching rows with defaults give 'S'.
    QString sql = QStringLiteral("SELECT IIF(COUNT(1) = 0, 'N', 'S') AS TEM_DEFAULT\n"
                                 "FROM VESK_CONVERSAO_CAMPOS FCC\n"
                                 "WHERE FCC.VESK_CONVERSAO_TABELAS_ID = ?\n"
                                 "  AND FCC.VESK_CONVERSAO_CAMPO_DESTINO = CAST(? AS VARCHAR(8191))\n"
                                 "  AND FCC.VESK_CONVERSAO_CAMPO_DEFAULT IS NOT NULL");
    // The appended condition is a fixed literal, so both variants bind the same two parameters.
    if (somenteAutoIncremento)
        sql += QStringLiteral("\n  AND FCC.VESK_CONVERSAO_CAMPO_DEST_ATIN = 'S'");
    QSqlQuery q = ExecutarNaBase(conexao, sql, {tabelaId, campo});
    // An absent row or blank value falls back to "N", so callers only ever get "S" or "N".
    if (!ProximoRegistro(q))
        return QStringLiteral("N");
    const QString valor = q.value(0).toString().trimmed();
    return valor.isEmpty() ? QStringLiteral("N") : valor;
}

}  // namespace

bool ExisteCampoConversao(int ATabelaId, const QString& ATabelaDestino, const QString& ACampoDestino,
                          DbConnection& conexao)
{
    QSqlQuery q = ExecutarNaBase(conexao,
                                 QStringLiteral("SELECT COUNT(1)\n"
                                                "FROM VESK_CONVERSAO_TABELAS FCT\n"
                                                "JOIN VESK_CONVERSAO_CAMPOS FCC\n"
                                                "  ON FCC.VESK_CONVERSAO_TABELAS_ID = FCT.VESK_CONVERSAO_TABELAS_ID\n"
                                                "WHERE FCT.VESK_CONVERSAO_TABELAS_ID = ?\n"
                                                "  AND FCT.VESK_CONVERSAO_TABELA_DESTINO = CAST(? AS VARCHAR(8191))\n"
                                                "  AND FCC.VESK_CONVERSAO_CAMPO_DESTINO = CAST(? AS VARCHAR(8191))"),
                                 {ATabelaId, ATabelaDestino.trimmed(), ACampoDestino.trimmed()});
    // Both the id and the table's stored target name must match, so an id paired with a different
    // target name counts zero even when the field row exists.
    return ProximoRegistro(q) && q.value(0).toLongLong() > 0;
}

QString CampoTemDefault(DbConnection& conexao, int ATabelaId, const QString& ACampoDestino)
{
    return temDefault(conexao, ATabelaId, ACampoDestino, false);
}

QString CampoPossuiDefault(DbConnection& conexao, int ATabelaId, const QString& ACampoDestino)
{
    // Passing true restricts the count to rows whose DEST_ATIN is 'S'.
    return temDefault(conexao, ATabelaId, ACampoDestino, true);
}
