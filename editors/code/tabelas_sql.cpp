/*
 * Reads, saves and derives a project's SQL-defined tables, kept in VESK_CREATE_TABLE_SQL, and
 * their columns, kept in VESK_CREATE_TABLE_CAMPOS. Loading fills TabelasSQL with rows marked "U".
 * The window then edits these copies and marks rows "I" or "D", and GravarTabelasSQL turns each
 * status into an INSERT, UPDATE or DELETE, definitions before columns. Each write goes through the
 * script runner with typed, bound values. DerivarCamposTabelaSQL builds new column rows from
 * MontarCreateTable's lists of names and types.
 */
#include "editors/code/tabelas_sql.h"

#include "common/kb/kb_generators.h"
#include "common/repository/project_repository_query.h"
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/catalog/catalog_count.h"
#include "dbaccess/ddl/create_table.h"
#include "dbaccess/ddl/ddl_data_module.h"
#include "dbaccess/script/script_runner.h"

#include <algorithm>

namespace {

// Field-type names the runner takes for each bound value, given position by position alongside the
// values.
const QString kString = QStringLiteral("ftString");
const QString kInteger = QStringLiteral("ftInteger");
const QString kMemo = QStringLiteral("ftMemo");

bool executar(const AmbienteScriptSQL& ambiente, DbConnection& kb, const QString& sql, const QStringList& tipos,
              const QVariantList& valores)
{
    return ExecutarScriptSQL(ambiente, sql, &kb, tipos, valores, false, false, nullptr, QString(), nullptr, false, true);
}

QStringList linhas(const QString& texto)
{
    QStringList r;
    // Blank text gives an empty list rather than one empty line, so no column is derived from it.
    if (texto.trimmed().isEmpty())
        return r;
    // The text is split on CR only and each piece is trimmed: "ID\rNOME " gives "ID" and "NOME".
    for (const QString& l : texto.split(QLatin1Char('\r')))
        r << l.trimmed();
    return r;
}

void gravarDefinicao(const AmbienteScriptSQL& ambiente, DbConnection& kb, int conversaoId, DefinicaoTabelaSQL& d)
{
    // A new row is inserted once and then marked "U", so a second save updates it instead of
    // inserting it again.
    if (d.status == kStatusNovo) {
        executar(ambiente, kb,
                 QStringLiteral("INSERT INTO VESK_CREATE_TABLE_SQL (VESK_CREATE_TABLE_SQL_ID, VESK_CONVERSAO_ID, "
                                "VESK_CREATE_TABLE_NAME, VESK_CREATE_TABLE_SQLTEXT, VESK_CREATE_TABLE_ETL, "
                                "VESK_CREATE_TABLE_RECREATE) VALUES (?, ?, ?, ?, ?, ?)"),
                 {kInteger, kInteger, kString, kMemo, kString, kString},
                 {d.id, conversaoId, d.nome, d.sql, d.etl, d.recriar});
        d.status = kStatusGravado;
    } else if (d.status == kStatusGravado) {
        // The update rewrites every column except the id, which picks the row, and binds the
        // project id as given.
        executar(ambiente, kb,
                 QStringLiteral("UPDATE VESK_CREATE_TABLE_SQL TS SET TS.VESK_CONVERSAO_ID = ?, "
                                "TS.VESK_CREATE_TABLE_NAME = ?, TS.VESK_CREATE_TABLE_SQLTEXT = ?, "
                                "TS.VESK_CREATE_TABLE_ETL = ?, TS.VESK_CREATE_TABLE_RECREATE = ? "
                                "WHERE TS.VESK_CREATE_TABLE_SQL_ID = ?"),
                 {kInteger, kString, kMemo, kString, kString, kInteger},
                 {conversaoId, d.nome, d.sql, d.etl, d.recriar, d.id});
    } else if (d.status == kStatusExcluir) {
        // Columns are deleted before their definition, so no column row is left pointing at a
        // deleted definition.
        executar(ambiente, kb, QStringLiteral("DELETE FROM VESK_CREATE_TABLE_CAMPOS WHERE (VESK_CREATE_TABLE_SQL_ID = ?)"),
                 {kInteger}, {d.id});
        executar(ambiente, kb, QStringLiteral("DELETE FROM VESK_CREATE_TABLE_SQL WHERE (VESK_CREATE_TABLE_SQL_ID = ?)"),
                 {kInteger}, {d.id});
    }
}

void gravarCampo(const AmbienteScriptSQL& ambiente, DbConnection& kb, CampoTabelaSQL& c)
{
    // Same status flow as the definitions: an "I" row is inserted, then marked "U".
    if (c.status == kStatusNovo) {
        executar(ambiente, kb,
                 QStringLiteral("INSERT INTO VESK_CREATE_TABLE_CAMPOS (VESK_CREATE_TABLE_CAMPOS_ID, "
                                "VESK_CREATE_TABLE_SQL_ID, VESK_CREATE_TABLE_CAMPO, VESK_CREATE_TABLE_TIPO, "
                                "VESK_CREATE_TABLE_FLAG, VESK_CREATE_TABLE_ORDEM) VALUES (?, ?, ?, ?, ?, ?)"),
                 {kInteger, kInteger, kString, kString, kString, kInteger},
                 {c.id, c.definicaoId, c.campo, c.tipo, c.flag, c.ordem});
        c.status = kStatusGravado;
    } else if (c.status == kStatusGravado) {
        // The update changes only the name, type and flag; ordem and the owning definition stay as
        // stored.
        executar(ambiente, kb,
                 QStringLiteral("UPDATE VESK_CREATE_TABLE_CAMPOS   SET VESK_CREATE_TABLE_CAMPO = ?, "
                                "VESK_CREATE_TABLE_TIPO = ?, VESK_CREATE_TABLE_FLAG = ? "
                                "WHERE (VESK_CREATE_TABLE_CAMPOS_ID = ?) "),
                 {kString, kString, kString, kInteger}, {c.campo, c.tipo, c.flag, c.id});
    } else if (c.status == kStatusExcluir) {
        executar(ambiente, kb, QStringLiteral("DELETE FROM VESK_CREATE_TABLE_CAMPOS WHERE (VESK_CREATE_TABLE_CAMPOS_ID = ?) "),
                 {kInteger}, {c.id});
    }
}

}  // namespace

DefinicaoTabelaSQL* TabelasSQL::definicao(const QString& nome)
{
    // Rows marked "D" are skipped, so a deleted name can be reused; among duplicates, the first in
    // list order wins. The pointer points into cdsTabela and holds only until that list grows or
    // shrinks.
    for (DefinicaoTabelaSQL& d : cdsTabela)
        if (d.status != kStatusExcluir && d.nome == nome)
            return &d;
    return nullptr;
}

const DefinicaoTabelaSQL* TabelasSQL::definicao(const QString& nome) const
{
    // Reuses the non-const lookup and hands the result back read-only.
    return const_cast<TabelasSQL*>(this)->definicao(nome);
}

QList<CampoTabelaSQL*> TabelasSQL::camposVisiveis(int definicaoId)
{
    QList<CampoTabelaSQL*> r;
    // Pointers into cdsFields, in list order, that hold only until cdsFields changes size.
    for (CampoTabelaSQL& c : cdsFields)
        if (c.definicaoId == definicaoId && c.status != kStatusExcluir)
            r << &c;
    return r;
}

TabelasSQL CarregarTabelasSQL(DbConnection& kb, int conversaoId)
{
    TabelasSQL dados;
    // Only this project's definitions, ordered by id. Name, ETL and recreate values are trimmed;
    // the SQL text is kept as stored.
    QSqlQuery q = ExecutarNaBase(kb,
                                 QStringLiteral("SELECT CT.VESK_CREATE_TABLE_SQL_ID, CT.VESK_CONVERSAO_ID,\n"
                                                "       CT.VESK_CREATE_TABLE_NAME, CT.VESK_CREATE_TABLE_SQLTEXT,\n"
                                                "       CT.VESK_CREATE_TABLE_ETL, CT.VESK_CREATE_TABLE_RECREATE\n"
                                                "FROM VESK_CREATE_TABLE_SQL CT\n"
                                                "WHERE CT.VESK_CONVERSAO_ID = ?\n"
                                                "ORDER BY CT.VESK_CREATE_TABLE_SQL_ID"),
                                 {conversaoId});
    while (ProximoRegistro(q))
        dados.cdsTabela << DefinicaoTabelaSQL{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(),
                                              q.value(3).toString(), q.value(4).toString().trimmed(),
                                              q.value(5).toString().trimmed(), kStatusGravado};
    // Columns of every definition in the project, reached through the join on the definition and
    // sorted by definition, then ordem.
    q = ExecutarNaBase(kb,
                       QStringLiteral("SELECT CT.VESK_CREATE_TABLE_CAMPOS_ID, CT.VESK_CREATE_TABLE_SQL_ID, "
                                      "CT.VESK_CREATE_TABLE_CAMPO,\n"
                                      "       CT.VESK_CREATE_TABLE_TIPO, CT.VESK_CREATE_TABLE_FLAG, "
                                      "CT.VESK_CREATE_TABLE_ORDEM\n"
                                      "FROM VESK_CREATE_TABLE_CAMPOS CT\n"
                                      "JOIN VESK_CREATE_TABLE_SQL S ON S.VESK_CREATE_TABLE_SQL_ID = CT.VESK_CREATE_TABLE_SQL_ID\n"
                                      "WHERE S.VESK_CONVERSAO_ID = ?\n"
                                      "ORDER BY CT.VESK_CREATE_TABLE_SQL_ID, CT.VESK_CREATE_TABLE_ORDEM"),
                       {conversaoId});
    while (ProximoRegistro(q))
        dados.cdsFields << CampoTabelaSQL{q.value(0).toInt(), q.value(1).toInt(), q.value(5).toInt(),
                                          q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                                          q.value(4).toString().trimmed(), kStatusGravado};
    return dados;
}

QList<CampoTabelaSQL> LerCamposTabelaSQL(DbConnection& kb, int definicaoId)
{
    // Unlike CarregarTabelasSQL, reads one definition's columns by its id, whatever project that
    // definition belongs to.
    QSqlQuery q = ExecutarNaBase(kb,
                                 QStringLiteral("SELECT CT.VESK_CREATE_TABLE_CAMPOS_ID, CT.VESK_CREATE_TABLE_CAMPO,\n"
                                                "       CT.VESK_CREATE_TABLE_TIPO, CT.VESK_CREATE_TABLE_FLAG,\n"
                                                "       CT.VESK_CREATE_TABLE_ORDEM\n"
                                                "FROM VESK_CREATE_TABLE_CAMPOS CT\n"
                                                "WHERE CT.VESK_CREATE_TABLE_SQL_ID = ?\n"
                                                "ORDER BY CT.VESK_CREATE_TABLE_ORDEM"),
                                 {definicaoId});
    QList<CampoTabelaSQL> r;
    while (ProximoRegistro(q))
        r << CampoTabelaSQL{q.value(0).toInt(), definicaoId, q.value(4).toInt(), q.value(1).toString().trimmed(),
                            q.value(2).toString().trimmed(), q.value(3).toString().trimmed(), kStatusGravado};
    return r;
}

qint64 ContarCamposTabelaSQL(DbConnection& kb, int definicaoId)
{
    // The count is built for a Firebird knowledge base, with the id bound to the ? of the
    // condition.
    return GetQtdRegistros(QStringLiteral("VESK_CREATE_TABLE_CAMPOS CT "), QStringLiteral("Firebird"), &kb,
                           QStringLiteral("CT.VESK_CREATE_TABLE_SQL_ID = ?"), false, nullptr, {definicaoId});
}

QList<CampoTabelaSQL> DerivarCamposTabelaSQL(TDMOstravelt& dm, int definicaoId, const QString& tabela,
                                             const QString& sql)
{
    const ContextoExecucao c = dm.contexto().snapshot();
    // MontarCreateTable runs twice on the same SELECT, once for the names and once for the types.
    // Both results are line lists, paired by position.
    const QStringList nomes =
        linhas(MontarCreateTable(dm, c.TipoBaseOrigem, c.TipoBaseDestino, tabela, sql, CreateTableNomes, nullptr,
                                 QString(), QString()));
    const QStringList tipos =
        linhas(MontarCreateTable(dm, c.TipoBaseOrigem, c.TipoBaseDestino, tabela, sql, CreateTableTipos, nullptr,
                                 QString(), QString()));
    QList<CampoTabelaSQL> r;
    DbConnection& kb = dm.SQLConectionBaseOstravelt();
    // Each column asks the generator for its own id, and ordem is its position from 0. A name with
    // no matching type line gets an empty type. Example: names A, B with the single type INTEGER
    // give B an empty type.
    for (qsizetype i = 0; i < nomes.size(); ++i)
        r << CampoTabelaSQL{GetProximoGenerator(0, kb, nullptr, QStringLiteral("GEN_VESK_CREATE_TABLE_CAMPOS_ID")),
                            definicaoId,
                            int(i),
                            nomes[i],
                            i < tipos.size() ? tipos[i] : QString(),
                            QStringLiteral("S"),
                            kStatusNovo};
    return r;
}

void GravarTabelasSQL(const AmbienteScriptSQL& ambiente, DbConnection& kb, int conversaoId, TabelasSQL& dados)
{
    // Definitions go first so a new definition's row exists before its new columns are inserted.
    for (DefinicaoTabelaSQL& d : dados.cdsTabela)
        gravarDefinicao(ambiente, kb, conversaoId, d);
    for (CampoTabelaSQL& c : dados.cdsFields) {
        // The columns of a definition just deleted went with it.
        const bool definicaoExcluida = std::any_of(dados.cdsTabela.cbegin(), dados.cdsTabela.cend(), [&c](const auto& d) {
            return d.id == c.definicaoId && d.status == kStatusExcluir;
        });
        if (!definicaoExcluida)
            gravarCampo(ambiente, kb, c);
    }
}
