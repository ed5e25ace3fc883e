#include "dbaccess/dialect/target_table_statements.h"

#include "common/connection/database_kind.h"
#include "common/connection/db_connection.h"
#include "dbaccess/dialect/qualified_names.h"

#include <QHash>

namespace {

// Source kinds whose table names a target strips to the bare name.
enum Origem : unsigned {
    SQLServer = 1u << 0,
    Sybase = 1u << 1,
    PostgreSQL = 1u << 2,
    Oracle = 1u << 3,
};

unsigned origemDe(const QString& tipo)
{
    if (IsKind(tipo, DatabaseKind::SQLServer))
        return SQLServer;
    if (TipoSybase(tipo))
        return Sybase;
    if (IsKind(tipo, DatabaseKind::PostgreSQL))
        return PostgreSQL;
    if (IsKind(tipo, DatabaseKind::Oracle))
        return Oracle;
    return 0;
}

struct Forma {
    const char* destino;
    unsigned origensSemSchema;
    const char* modelo;   // {S} schema, {P} prefix, {N} bare name, {K} constraint, {C} key columns
};

constexpr Forma kAddChavePrimaria[] = {
    {"Firebird", SQLServer | Sybase | PostgreSQL | Oracle, "ALTER TABLE {P}{N} ADD CONSTRAINT {K} PRIMARY KEY ({C});"},
    {"Interbase", SQLServer | Sybase | PostgreSQL | Oracle, "ALTER TABLE {P}{N} ADD CONSTRAINT {K} PRIMARY KEY ({C});"},
    {"MySQL", SQLServer | PostgreSQL | Oracle, "ALTER TABLE {P}{N} ADD CONSTRAINT {K} PRIMARY KEY ({C});"},
    {"SQLServer", SQLServer | Sybase | PostgreSQL | Oracle, "ALTER TABLE {S}{P}{N} ADD CONSTRAINT {K} PRIMARY KEY ({C});"},
    {"PostgreSQL", SQLServer | Sybase | PostgreSQL | Oracle, "ALTER TABLE {S}{P}{N} ADD CONSTRAINT {K} PRIMARY KEY ({C});"},
    {"Oracle", SQLServer | Sybase | PostgreSQL, "ALTER TABLE {S}{P}{N} ADD CONSTRAINT {K} PRIMARY KEY ({C})"},
    {"SQLite", SQLServer | Sybase | PostgreSQL | Oracle, " CONSTRAINT {K} PRIMARY KEY ({C})"},
};

constexpr Forma kDropTable[] = {
    {"Firebird", SQLServer | Sybase | PostgreSQL | Oracle, "DROP TABLE {P}{N};"},
    {"MySQL", SQLServer | PostgreSQL | Oracle, "DROP TABLE {P}{N};"},
    {"SQLServer", PostgreSQL, "DROP TABLE {N};"},
    {"Interbase", SQLServer | Sybase, "DROP TABLE {P}{N};"},
    {"PostgreSQL", SQLServer | Sybase | Oracle, "DROP TABLE {S}{P}{N};"},
    {"Oracle", SQLServer | Sybase, "DROP TABLE {S}{P}{N}"},
    {"Access", SQLServer | Sybase, "DROP TABLE {P}{N}"},
    {"SQLite", SQLServer | Sybase | PostgreSQL | Oracle, "DROP TABLE {P}{N};"},
};

template <std::size_t N>
const Forma* formaDe(const Forma (&formas)[N], const QString& tipoDestino)
{
    for (const Forma& f : formas)
        if (tipoDestino == QLatin1String(f.destino))
            return &f;
    return nullptr;
}

// One pass over the template: a value that happens to read like a placeholder stays text.
QString preencher(const char* modelo, const QHash<QChar, QString>& valores)
{
    const QString m = QLatin1String(modelo);
    QString saida;
    for (qsizetype i = 0; i < m.size(); ++i) {
        if (m[i] == QLatin1Char('{') && i + 2 < m.size() && m[i + 2] == QLatin1Char('}') && valores.contains(m[i + 1])) {
            saida += valores.value(m[i + 1]);
            i += 2;
        } else {
            saida += m[i];
        }
    }
    return saida;
}

QString prefixo(const LeitorConfiguracao& configuracao)
{
    return configuracao(QStringLiteral("PREFIXO_TABELAS_DEST"), QString()).trimmed();
}

QString nomeSemSchema(const Forma& forma, const QString& tipoOrigem, const QString& tabela,
                      const LeitorConfiguracao& configuracao)
{
    if (forma.origensSemSchema & origemDe(tipoOrigem))
        return GetNomeTabelaSchema(tipoOrigem, tabela, 2, configuracao);
    return tabela;
}

}  // namespace

QString MontarSQLAddChavePrimaria(const QString& tipoOrigem, const QString& tipoDestino, const QString& tabela,
                                  const ChavePrimaria& chave, const LeitorConfiguracao& configuracao)
{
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
    if (C.isEmpty())
        K = QStringLiteral("PK_") + P + N.trimmed();
    else
        K = P.isEmpty() ? C : P + C.trimmed();
    // A name that still holds its schema (a source kind the target does not strip) gets
    // no second one in front, as in DROP TABLE.
    QString S;
    if (QLatin1String(forma->modelo).contains(QLatin1String("{S}")) && !N.contains(QLatin1Char('.'))) {
        S = GetNomeTabelaSchema(tipoDestino, N, 1, configuracao);
        const bool comPonto = IsKind(tipoDestino, DatabaseKind::PostgreSQL) || IsKind(tipoDestino, DatabaseKind::Oracle);
        if (comPonto && !S.trimmed().isEmpty() && !S.contains(QLatin1Char('.')))
            S += QLatin1Char('.');
    }
    return preencher(forma->modelo, {{QLatin1Char('S'), S},
                                     {QLatin1Char('P'), P},
                                     {QLatin1Char('N'), N},
                                     {QLatin1Char('K'), K},
                                     {QLatin1Char('C'), chave.chaves}});
}

QString GetSQLAddChavePrimaria(const QString& tipoOrigem, const QString& tipoDestino, const QString& tabela,
                               const QString& ownerSybase, DbConnection& conexaoOrigem,
                               const QString& driverVersaoOrigem, const LeitorConfiguracao& configuracao)
{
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
    if (QLatin1String(forma->modelo).contains(QLatin1String("{S}")) && !N.contains(QLatin1Char('.')))
        S = GetNomeTabelaSchema(tipoDestino, N, 1, configuracao);
    return preencher(forma->modelo, {{QLatin1Char('S'), S}, {QLatin1Char('P'), P}, {QLatin1Char('N'), N}});
}
