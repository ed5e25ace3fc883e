/*
 * Reads and writes the project tree: folders, nested through a parent id, and projects placed in a
 * folder or at the top. The readers return flat lists in a fixed order for the caller to assemble;
 * the existence checks each run a query and look only for a first row. The writers take new ids
 * from generators and write a null for a missing parent or folder. Generator failures, and any
 * exception while a project is deleted, reach the caller as ErroBaseConhecimento.
 */
#include "dbaccess/repository/project_repository_tree.h"

#include "common/connection/db_connection.h"
#include "common/kb/kb_error.h"
#include "common/repository/project_repository_query.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/connection/firebird_helpers.h"

namespace {

// Keeps the int type on the null, so the parameter binds as a null integer.
QVariant idOuNulo(std::optional<int> id) { return id ? QVariant(*id) : QVariant(QMetaType::fromType<int>()); }

// True when the query yields at least one row; only that first row is fetched.
bool existe(DbConnection& kb, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = ExecutarNaBase(kb, sql, valores);
    return ProximoRegistro(q);
}

// The generator's value is narrowed to int, and any std::exception is rethrown as
// ErroBaseConhecimento with its text, so callers catch a single type.
int novoId(DbConnection& kb, const char* gerador)
{
    try {
        return static_cast<int>(GetNovoIdGenerator(QLatin1String(gerador), kb));
    } catch (const std::exception& e) {
        throw ErroBaseConhecimento(TextoErro(e));
    }
}

}  // namespace

// Column 1 is a folder id or a project id, and column 2 is the folder id or null for a project;
// folder 3 "A" gives {3, "A", true}, and project 7 gives {7, its name, false}.
QList<LinhaNivelSuperior> LerNivelSuperiorArvore(DbConnection& kb)
{
    // Sorted by the folder id and then by the code: projects, whose folder id is null,
    // come first (Firebird sorts nulls first).
    QSqlQuery q = ExecutarNaBase(kb, QStringLiteral(
        "SELECT P.VESK_CONVERSAO_PASTA_ID AS CODIGO, P.VESK_CONVERSAO_PASTA_ID AS ID, "
        "TRIM(P.VESK_CONVERSAO_NOME_PASTA) AS NOME FROM VESK_CONVERSAO_PASTA P "
        "WHERE P.VESK_CONVERSAO_PASTA_ID_PAI IS NULL "
        "UNION ALL "
        "SELECT C.VESK_CONVERSAO_ID, CAST(NULL AS INTEGER), TRIM(C.VESK_CONVERSAO) FROM VESK_CONVERSAO C "
        "WHERE C.VESK_CONVERSAO_PASTA_ID IS NULL "
        "ORDER BY 2 NULLS FIRST, 1"));
    QList<LinhaNivelSuperior> linhas;
    while (ProximoRegistro(q))
        linhas.push_back({q.value(0).toInt(), q.value(2).toString(), !q.value(1).isNull()});
    return linhas;
}

QList<LinhaSubPasta> LerSubPastas(DbConnection& kb)
{
    // Returns only nested folders, by id; top-level folders come from LerNivelSuperiorArvore.
    QSqlQuery q = ExecutarNaBase(kb, QStringLiteral(
        "SELECT VESK_CONVERSAO_PASTA_ID, VESK_CONVERSAO_PASTA_ID_PAI, TRIM(VESK_CONVERSAO_NOME_PASTA) "
        "FROM VESK_CONVERSAO_PASTA WHERE VESK_CONVERSAO_PASTA_ID_PAI IS NOT NULL ORDER BY VESK_CONVERSAO_PASTA_ID"));
    QList<LinhaSubPasta> linhas;
    while (ProximoRegistro(q))
        linhas.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString()});
    return linhas;
}

QList<LinhaProjetoEmPasta> LerProjetosEmPastas(DbConnection& kb)
{
    // The inner join leaves out projects without a folder; the last column is 1 when the project's
    // folder is itself nested and 0 when it is at the top.
    QSqlQuery q = ExecutarNaBase(kb, QStringLiteral(
        "SELECT C.VESK_CONVERSAO_ID, TRIM(C.VESK_CONVERSAO), C.VESK_CONVERSAO_PASTA_ID, "
        "CASE WHEN P.VESK_CONVERSAO_PASTA_ID_PAI IS NULL THEN 0 ELSE 1 END "
        "FROM VESK_CONVERSAO C JOIN VESK_CONVERSAO_PASTA P ON P.VESK_CONVERSAO_PASTA_ID = C.VESK_CONVERSAO_PASTA_ID "
        "ORDER BY C.VESK_CONVERSAO_ID"));
    QList<LinhaProjetoEmPasta> linhas;
    while (ProximoRegistro(q))
        linhas.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt() == 1});
    return linhas;
}

bool ArvoreVazia(DbConnection& kb)
{
    // RDB$DATABASE has one row, so the query yields a row exactly when either table holds any row.
    return !existe(kb, QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM VESK_CONVERSAO_PASTA) "
                                      "OR EXISTS (SELECT 1 FROM VESK_CONVERSAO)"),
                   {});
}

int GravarNovaPasta(DbConnection& kb, const QString& nome, std::optional<int> pai)
{
    // The id is taken first so it can be both written and returned.
    const int id = novoId(kb, "GEN_VESK_CONVERSAO_PASTA_ID");
    ExecutarNaBase(kb, QStringLiteral("INSERT INTO VESK_CONVERSAO_PASTA (VESK_CONVERSAO_PASTA_ID, VESK_CONVERSAO_NOME_PASTA, "
                                      "VESK_CONVERSAO_PASTA_ID_PAI) VALUES (?, ?, ?)"),
                   {id, nome, idOuNulo(pai)});
    return id;
}

void GravarNomePasta(DbConnection& kb, int pasta, const QString& nome)
{
    ExecutarNaBase(kb, QStringLiteral("UPDATE VESK_CONVERSAO_PASTA SET VESK_CONVERSAO_NOME_PASTA = ? "
                                      "WHERE VESK_CONVERSAO_PASTA_ID = ?"),
                   {nome, pasta});
}

bool PastaTemProjetos(DbConnection& kb, int pasta)
{
    return existe(kb, QStringLiteral("SELECT FIRST 1 1 FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_PASTA_ID = ?"), {pasta});
}

bool PastaTemSubPastas(DbConnection& kb, int pasta)
{
    return existe(kb, QStringLiteral("SELECT FIRST 1 1 FROM VESK_CONVERSAO_PASTA WHERE VESK_CONVERSAO_PASTA_ID_PAI = ?"),
                  {pasta});
}

// Deletes the folder row alone; PastaTemProjetos and PastaTemSubPastas let a caller check for
// contents first.
void ApagarPasta(DbConnection& kb, int pasta)
{
    ExecutarNaBase(kb, QStringLiteral("DELETE FROM VESK_CONVERSAO_PASTA WHERE VESK_CONVERSAO_PASTA_ID = ?"), {pasta});
}

int GravarNovoProjeto(DbConnection& kb, const QString& nome, std::optional<int> pasta)
{
    const int id = novoId(kb, "GEN_VESK_CONVERSAO_ID");
    // A new project starts unblocked, with VESK_BLOQUEADO 'N'.
    ExecutarNaBase(kb, QStringLiteral("INSERT INTO VESK_CONVERSAO (VESK_CONVERSAO_ID, VESK_CONVERSAO, VESK_BLOQUEADO, "
                                      "VESK_CONVERSAO_PASTA_ID) VALUES (?, ?, 'N', ?)"),
                   {id, nome, idOuNulo(pasta)});
    return id;
}

void GravarNomeProjeto(DbConnection& kb, int projeto, const QString& nome)
{
    ExecutarNaBase(kb, QStringLiteral("UPDATE VESK_CONVERSAO SET VESK_CONVERSAO = ? WHERE VESK_CONVERSAO_ID = ?"),
                   {nome, projeto});
}

void GravarPastaDoProjeto(DbConnection& kb, int projeto, std::optional<int> pasta)
{
    // An empty pasta writes a null, which moves the project to the top level.
    ExecutarNaBase(kb, QStringLiteral("UPDATE VESK_CONVERSAO SET VESK_CONVERSAO_PASTA_ID = ? WHERE VESK_CONVERSAO_ID = ?"),
                   {idOuNulo(pasta), projeto});
}

bool ProjetoTemDocumentacao(DbConnection& kb, int projeto)
{
    return existe(kb, QStringLiteral("SELECT FIRST 1 1 FROM VESK_DOCUMENTACAO WHERE VESK_CONVERSAO_ID = ?"), {projeto});
}

bool ProjetoTemAgendamento(DbConnection& kb, int projeto)
{
    return existe(kb, QStringLiteral("SELECT FIRST 1 1 FROM VESK_AGENDAMENTO WHERE VESK_CONVERSAO_ID = ?"), {projeto});
}

void ApagarProjeto(DbConnection& kb, int projeto)
{
    // The validation rows go first, then the project row; commit is reached only after both
    // deletes.
    TransacaoConexao transacao(&kb);
    try {
        transacao.iniciar();
        ExecutarNaBase(kb, QStringLiteral("DELETE FROM VESK_VALIDACOES WHERE VESK_CONVERSAO_ID = ?"), {projeto});
        ExecutarNaBase(kb, QStringLiteral("DELETE FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_ID = ?"), {projeto});
        transacao.commit();
    } catch (const ErroBaseConhecimento&) {
        throw;
    } catch (const std::exception& e) {
        throw ErroBaseConhecimento(TextoErro(e));
    }
}
