/*
 * Turns an index list into DDL by finding the kind's row in a table of statement forms and filling
 * that row's form once per index, chosen by the index's type. The create path names the table with
 * the target schema, prefix and bare name and passes the index and column names through the
 * target's identifier routines. The drop path names the table and index through the routines for
 * exact names on the side that was read. The Get functions read the list first and return a
 * message text instead of DDL when it is empty.
 */
#include "dbaccess/ddl/index_statements.h"

#include "dbaccess/ddl/ddl_names.h"
#include "dbaccess/dialect/statement_template.h"
#include "dbaccess/dialect/qualified_names.h"
#include "dbaccess/dialect/target_identifiers.h"

#include <array>

namespace {

// {D} target schema, {T} prefix and bare table name, {X} index name, {C} columns, {N} the
// table as the caller passed it.
struct FormaIndices {
    // Compared with the caller's kind after trimming, so each name must match the kind exactly,
    // case included.
    const char* tipo;
    const char* indice;       // "I"
    const char* unico;        // "IU"
    const char* restricao;    // "U"
};

// Oracle, SQL Server and MySQL give a "U" row the same statement as an "IU" row, so a unique
// constraint is recreated there as a unique index. The Firebird and Interbase forms have no {D},
// so no target schema ever reaches them.
constexpr std::array<FormaIndices, 6> kCriar{{
    {"Firebird", "CREATE INDEX {X} ON {T} ({C});", "CREATE UNIQUE INDEX {X} ON {T} ({C});",
     "ALTER TABLE {T} ADD CONSTRAINT {X} UNIQUE ({C});"},
    {"Interbase", "CREATE INDEX {X} ON {T} ({C});", "CREATE UNIQUE INDEX {X} ON {T} ({C});",
     "ALTER TABLE {T} ADD CONSTRAINT {X} UNIQUE ({C});"},
    {"PostgreSQL", "CREATE INDEX {X} ON {D}{T}({C});", "CREATE UNIQUE INDEX {X} ON {D}{T} ({C});",
     "ALTER TABLE {D}{T} ADD CONSTRAINT {X} UNIQUE ({C});"},
    {"Oracle", "CREATE INDEX {X} ON {D}{T} ({C});", "CREATE UNIQUE INDEX {X} ON {D}{T} ({C});",
     "CREATE UNIQUE INDEX {X} ON {D}{T} ({C});"},
    {"SQLServer", "CREATE INDEX {X} ON {D}{T} ({C});", "CREATE UNIQUE INDEX {X} ON {D}{T} ({C});",
     "CREATE UNIQUE INDEX {X} ON {D}{T} ({C});"},
    {"MySQL", "ALTER TABLE {T} ADD INDEX {X} ({C});", "ALTER TABLE {T} ADD UNIQUE INDEX {X} ({C});",
     "ALTER TABLE {T} ADD UNIQUE INDEX {X} ({C});"},
}};

// Drops name the table through {N} only, never {D} or {T}. Firebird, Interbase and PostgreSQL drop
// a "U" row as a constraint through ALTER TABLE rather than as an index.
constexpr std::array<FormaIndices, 6> kRemover{{
    {"Firebird", "DROP INDEX {X};", "DROP INDEX {X};", "ALTER TABLE {N} DROP CONSTRAINT {X};"},
    {"Interbase", "DROP INDEX {X};", "DROP INDEX {X};", "ALTER TABLE {N} DROP CONSTRAINT {X};"},
    {"SQLServer", "DROP INDEX {X} ON {N};", "DROP INDEX {X} ON {N};", "DROP INDEX {X} ON {N};"},
    {"MySQL", "ALTER TABLE {N} DROP INDEX {X};", "ALTER TABLE {N} DROP INDEX {X};", "ALTER TABLE {N} DROP INDEX {X};"},
    {"PostgreSQL", "DROP INDEX {X};", "DROP INDEX {X};", "ALTER TABLE {N} DROP CONSTRAINT {X};"},
    {"Oracle", "DROP INDEX {X};", "DROP INDEX {X};", "DROP INDEX {X};"},
}};

// Linear search returning the first row whose name equals the trimmed kind, or nullptr. " MySQL "
// finds the MySQL row, but "mysql" finds none.
const FormaIndices* formaDe(const std::array<FormaIndices, 6>& formas, const QString& tipo)
{
    for (const FormaIndices& f : formas)
        if (tipo.trimmed() == QLatin1String(f.tipo))
            return &f;
    return nullptr;
}

// Any type other than "IU" or "U", an empty one included, gets the plain index form.
const char* modeloDoTipo(const FormaIndices& forma, const QString& tipoIndice)
{
    if (tipoIndice == QLatin1String("IU"))
        return forma.unico;
    if (tipoIndice == QLatin1String("U"))
        return forma.restricao;
    return forma.indice;
}

}  // namespace

QString MontarSQLCreateIndices(const ListaIndices& indices, const QString& tipoDestino, const QString& tabela,
                               const QString& tipoOrigem, const LeitorConfiguracao& configuracao,
                               const ColunaNoCatalogoDestino& noDestino)
{
    const FormaIndices* forma = formaDe(kCriar, tipoDestino);
    // An unknown target kind gives an empty string rather than the "MSG" text.
    if (!forma)
        return {};
    const QString destino = tipoDestino.trimmed();
    const QString P = PrefixoTabelasDestino(configuracao);
    const QString D = SchemaDoDestino(destino, configuracao);
    const QString T = GetNomeTabelaSchema(tipoOrigem, tabela, 3, configuracao);
    const QString tabelaDestino = NomeTabelaDestino(P, T, destino);
    QString resultado;
    // The statements are joined with nothing between them beyond each form's own semicolon. The
    // columns are looked up against D + tabelaDestino even for Firebird, whose form writes no {D}.
    for (const IndiceTabela& i : indices)
        resultado += PreencherModelo(QLatin1String(modeloDoTipo(*forma, i.TYPEINDEX)),
                                        {{u'D', D},
                                         {u'T', tabelaDestino},
                                         {u'X', NomeObjetoDestino(i.INDEXNAME, destino)},
                                         {u'C', ListaColunasNoDestino(i.FIELDSINDEX, D + tabelaDestino, destino, noDestino)}});
    return resultado;
}

QString MontarSQLDropIndices(const ListaIndices& indices, const QString& tipo, const QString& tabela)
{
    const FormaIndices* forma = formaDe(kRemover, tipo);
    // As with create, an unknown kind gives an empty string.
    if (!forma)
        return {};
    QString resultado;
    // Every statement uses the same {N}; the kind's name is trimmed again for each index.
    for (const IndiceTabela& i : indices)
        resultado += PreencherModelo(QLatin1String(modeloDoTipo(*forma, i.TYPEINDEX)),
                                        {{u'N', NomeListadoExato(tabela, tipo.trimmed())},
                                         {u'X', NomeExatoDestino(i.INDEXNAME, tipo.trimmed())}});
    return resultado;
}

QString MensagemSemIndice(const QString& tabela)
{
    // The "MSG" start is what tells this text apart from DDL.
    return QStringLiteral("MSG: Não à Indice para a Tabela: (") + tabela.trimmed() + QLatin1Char(')');
}

QString MensagemSemIndicesUniques(const QString& tabela)
{
    return QStringLiteral("MSG: Não à Indices/Uniques para a Tabela: (") + tabela.trimmed() + QLatin1Char(')');
}

QString GetSQLCreateIndices(const QString& tipoDestino, const QString& tabela, const QString& tipoOrigem,
                            DbConnection& conexaoOrigem, const LeitorConfiguracao& configuracao,
                            const ColunaNoCatalogoDestino& noDestino)
{
    // An empty list returns the message before the target kind is looked at. This happens for a
    // table without indexes and for a source kind without catalogue queries, and it holds even
    // when the target kind has no forms.
    const ListaIndices indices = GetIndicesTabela(tabela, tipoOrigem, conexaoOrigem, configuracao);
    if (indices.isEmpty())
        return MensagemSemIndice(tabela);
    return MontarSQLCreateIndices(indices, tipoDestino, tabela, tipoOrigem, configuracao, noDestino);
}

QString GetSQLDropIndices(const QString& tipo, const QString& tabela, DbConnection& conexao,
                          const LeitorConfiguracao& configuracao)
{
    // Reads and drops on the same connection and kind; only the message's wording differs from the
    // create path.
    const ListaIndices indices = GetIndicesTabela(tabela, tipo, conexao, configuracao);
    if (indices.isEmpty())
        return MensagemSemIndicesUniques(tabela);
    return MontarSQLDropIndices(indices, tipo, tabela);
}
