/*
 * Builds the ADD CONSTRAINT PRIMARY KEY and DROP TABLE texts of a target table by picking the
 * target kind's row from a table of Forma templates and filling its placeholders through
 * PreencherModelo. For a source table's name, the schema or owner is stripped only for the source
 * kinds the row's mask lists, PREFIXO_TABELAS_DEST goes in front, and names pass through the
 * target identifier rules. For a name from the target's own list, NomeListadoExato writes it
 * exactly, with no prefix or schema. A kind without a row gets an empty text.
 */
#include "dbaccess/dialect/target_table_statements.h"

#include "common/connection/database_kind.h"
#include "common/connection/db_connection.h"
#include "dbaccess/dialect/qualified_names.h"
#include "dbaccess/dialect/statement_template.h"
#include "dbaccess/dialect/target_identifiers.h"


namespace {

// Bits of the source-kind mask, tested against OrigemQualificadaDoTipo of the source kind.
constexpr unsigned SQLServer = OrigemSQLServer;
constexpr unsigned Sybase = OrigemSybase;
constexpr unsigned PostgreSQL = OrigemPostgreSQL;
constexpr unsigned Oracle = OrigemOracle;

// One template per target kind: destino is matched exactly against the kind text, and
// origensSemSchema holds the source kinds whose table names lose their schema or owner.
struct Forma {
    const char* destino;
    unsigned origensSemSchema;
    const char* modelo;   // {S} schema, {T} prefix and bare name, {N} bare name alone, {K} constraint, {C} key columns
};

// The Oracle row has no terminator; the SQLite row is only a clause, with a leading blank, to be
// set inside CREATE TABLE.
constexpr Forma kAddChavePrimaria[] = {
    {"Firebird", SQLServer | Sybase | PostgreSQL | Oracle, "ALTER TABLE {T} ADD CONSTRAINT {K} PRIMARY KEY ({C});"},
    {"Interbase", SQLServer | Sybase | PostgreSQL | Oracle, "ALTER TABLE {T} ADD CONSTRAINT {K} PRIMARY KEY ({C});"},
    {"MySQL", SQLServer | PostgreSQL | Oracle, "ALTER TABLE {T} ADD CONSTRAINT {K} PRIMARY KEY ({C});"},
    {"SQLServer", SQLServer | Sybase | PostgreSQL | Oracle, "ALTER TABLE {S}{T} ADD CONSTRAINT {K} PRIMARY KEY ({C});"},
    {"PostgreSQL", SQLServer | Sybase | PostgreSQL | Oracle, "ALTER TABLE {S}{T} ADD CONSTRAINT {K} PRIMARY KEY ({C});"},
    {"Oracle", SQLServer | Sybase | PostgreSQL, "ALTER TABLE {S}{T} ADD CONSTRAINT {K} PRIMARY KEY ({C})"},
    {"SQLite", SQLServer | Sybase | PostgreSQL | Oracle, " CONSTRAINT {K} PRIMARY KEY ({C})"},
};

// The SQL Server row drops {N}, the bare name without prefix; the Oracle and Access rows end
// without ";".
constexpr Forma kDropTable[] = {
    {"Firebird", SQLServer | Sybase | PostgreSQL | Oracle, "DROP TABLE {T};"},
    {"MySQL", SQLServer | PostgreSQL | Oracle, "DROP TABLE {T};"},
    {"SQLServer", PostgreSQL, "DROP TABLE {N};"},
    {"Interbase", SQLServer | Sybase, "DROP TABLE {T};"},
    {"PostgreSQL", SQLServer | Sybase | Oracle, "DROP TABLE {S}{T};"},
    {"Oracle", SQLServer | Sybase, "DROP TABLE {S}{T}"},
    {"Access", SQLServer | Sybase, "DROP TABLE {T}"},
    {"SQLite", SQLServer | Sybase | PostgreSQL | Oracle, "DROP TABLE {T};"},
};

// The comparison is exact and case-sensitive, so a kind spelled otherwise finds no row and gets
// nullptr.
template <std::size_t N>
const Forma* formaDe(const Forma (&formas)[N], const QString& tipoDestino)
{
    for (const Forma& f : formas)
        if (tipoDestino == QLatin1String(f.destino))
            return &f;
    return nullptr;
}

QString prefixo(const LeitorConfiguracao& configuracao)
{
    return configuracao(QStringLiteral("PREFIXO_TABELAS_DEST"), QString()).trimmed();
}

// A SQL Server source with a Firebird target matches that row's mask and is stripped; a Sybase
// source with a MySQL target is not, as that row's mask lacks Sybase.
QString nomeSemSchema(const Forma& forma, const QString& tipoOrigem, const QString& tabela,
                      const LeitorConfiguracao& configuracao)
{
    // The part after the schema or owner. A PostgreSQL name given without one stays as it
    // is: the configured schema in front of it would make a name the target refuses.
    if (forma.origensSemSchema & OrigemQualificadaDoTipo(tipoOrigem))
        return GetNomeTabelaSchema(tipoOrigem, tabela, 3, configuracao);
    return tabela;
}

}  // namespace

QString MontarSQLAddChavePrimaria(const QString& tipoOrigem, const QString& tipoDestino, const QString& tabela,
                                  const ChavePrimaria& chave, const LeitorConfiguracao& configuracao)
{
    // A key whose read failed carries its error text in chaves, returned in place of a statement.
    if (chave.falhou())
        return chave.chaves;
    if (chave.chaves.trimmed().isEmpty())
        return {};
    const Forma* forma = formaDe(kAddChavePrimaria, tipoDestino);
    if (!forma)
        return {};
    const QString P = prefixo(configuracao);
    const QString N = nomeSemSchema(*forma, tipoOrigem, tabela, configuracao);
    const QString C = chave.nomeConstraint;
    QString K;
    // Without a source constraint name one is made: prefix "T_" and table Cli give PK_T_Cli; a
    // source name is trimmed only when a prefix goes in front of it.
    if (C.isEmpty())
        K = QStringLiteral("PK_") + P + NomeSemAspas(N);
    else
        K = P.isEmpty() ? C : P + C.trimmed();
    // A name that still holds its schema (a source kind the target does not strip) gets
    // no second one in front, as in DROP TABLE.
    QString S;
    if (QLatin1String(forma->modelo).contains(QLatin1String("{S}")) && !N.contains(QLatin1Char('.'))) {
        S = GetNomeTabelaSchema(tipoDestino, N, 1, configuracao);
        // Only PostgreSQL and Oracle get a "." appended, and only to a non-blank schema lacking
        // one: "public" becomes "public.".
        const bool comPonto = IsKind(tipoDestino, DatabaseKind::PostgreSQL) || IsKind(tipoDestino, DatabaseKind::Oracle);
        if (comPonto && !S.trimmed().isEmpty() && !S.contains(QLatin1Char('.')))
            S += QLatin1Char('.');
    }
    // Names are written as the target's identifier rules want them (a reserved or accented
    // name quoted, a long constraint name shortened), as CREATE TABLE writes them.
    return PreencherModelo(QLatin1String(forma->modelo), {{QLatin1Char('S'), S},
                                     {QLatin1Char('T'), NomeTabelaDestino(P, N, tipoDestino)},
                                     {QLatin1Char('K'), NomeObjetoDestino(K, tipoDestino)},
                                     {QLatin1Char('C'), ListaColunasDestino(chave.chaves, tipoDestino)}});
}

QString GetSQLAddChavePrimaria(const QString& tipoOrigem, const QString& tipoDestino, const QString& tabela,
                               const QString& ownerSybase, DbConnection& conexaoOrigem,
                               const QString& driverVersaoOrigem, const LeitorConfiguracao& configuracao)
{
    // The key is read on the source connection first; a failed read comes back from
    // MontarSQLAddChavePrimaria as its error text.
    const ChavePrimaria chave =
        GetChavePrimaria(tipoOrigem, tabela, conexaoOrigem, ownerSybase, driverVersaoOrigem, configuracao);
    return MontarSQLAddChavePrimaria(tipoOrigem, tipoDestino, tabela, chave, configuracao);
}

QString GetSQLDropTable(const QString& tipoOrigem, const QString& tipoDestino, const QString& tabela,
                        const LeitorConfiguracao& configuracao)
{
    const Forma* forma = formaDe(kDropTable, tipoDestino);
    if (!forma)
        return {};
    const QString P = prefixo(configuracao);
    const QString N = nomeSemSchema(*forma, tipoOrigem, tabela, configuracao);
    QString S;
    // As in the key statement, a name still holding a "." gets no schema; the schema text is used
    // as GetNomeTabelaSchema gives it, with no "." appended.
    if (QLatin1String(forma->modelo).contains(QLatin1String("{S}")) && !N.contains(QLatin1Char('.')))
        S = GetNomeTabelaSchema(tipoDestino, N, 1, configuracao);
    // Both {T} and {N} are supplied; the row's template decides which one appears.
    return PreencherModelo(QLatin1String(forma->modelo), {{QLatin1Char('S'), S},
                                     {QLatin1Char('T'), NomeTabelaDestino(P, N, tipoDestino)},
                                     {QLatin1Char('N'), NomeTabelaDestino(QString(), N, tipoDestino)}});
}

QString GetSQLDropTableListada(const QString& tipoDestino, const QString& tabela)
{
    const Forma* forma = formaDe(kDropTable, tipoDestino);
    if (!forma)
        return {};
    // The one exact name fills both {T} and {N}, and {S} is blank, since the listed text already
    // holds any schema or owner.
    const QString nome = NomeListadoExato(tabela, tipoDestino);
    return PreencherModelo(QLatin1String(forma->modelo),
                           {{QLatin1Char('S'), QString()}, {QLatin1Char('T'), nome}, {QLatin1Char('N'), nome}});
}

QString GetSQLDeleteTabelaListada(const QString& tipoDestino, const QString& tabela)
{
    // No kind table is consulted here, so every kind gets a text.
    return QStringLiteral("DELETE FROM ") + NomeListadoExato(tabela, tipoDestino);
}
