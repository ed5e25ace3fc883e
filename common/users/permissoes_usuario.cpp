/*
 * Reads and writes the groups' VESK_PERMISSAO rows through ExecutarNaBase, where a row counts as
 * granted only when its trimmed ACTION is 'S'. PermissoesConcedidas and PermissaoConcedida share
 * kConsultaConcedidas, which reaches a group's rows through the login's VESK_USUARIO row. The
 * second adds a name filter whose bind value comes after the query's own two.
 * GravarPermissoesGrupo wraps its lookups and writes in one transaction on the connection's
 * database and rolls it back on any exception.
 */
#include "common/users/permissoes_usuario.h"

#include "common/connection/db_connection.h"
#include "common/kb/kb_error.h"
#include "common/repository/project_repository_query.h"

#include <QSqlError>

namespace {

// Bind order is login, then kind. The login is cast, so a login longer than the column finds no
// row rather than failing.
const QString kConsultaConcedidas = QStringLiteral(
    "SELECT FP.VESK_PERMISSAO_NAME\n"
    "FROM VESK_USUARIO FU\n"
    "INNER JOIN VESK_PERMISSAO FP ON (FP.VESK_GRUPO_ID = FU.VESK_GRUPO_ID)\n"
    "WHERE FU.VESK_USUARIO_LOGIN = CAST(? AS VARCHAR(1000))\n"
    "  AND FP.VESK_PERMISSAO_TIPO = ?\n"
    "  AND TRIM(FP.VESK_PERMISSAO_ACTION) = 'S'");

// The ACTION value written for a granted or refused row.
QString acao(bool concedida) { return concedida ? QStringLiteral("S") : QStringLiteral("N"); }

}  // namespace

// No range check: 3 gives "Etapa3de6", and 9 gives "Etapa9de6".
QString NomePermissaoEtapa(int etapa) { return QStringLiteral("Etapa%1de6").arg(etapa); }

QStringList PermissoesConcedidas(const QString& login, int tipo, DbConnection& conexao)
{
    QSqlQuery q = ExecutarNaBase(conexao, kConsultaConcedidas, {login.trimmed(), tipo});
    QStringList nomes;
    // No DISTINCT: two granted rows with the same name give that name twice.
    while (ProximoRegistro(q))
        nomes << q.value(0).toString().trimmed();
    return nomes;
}

bool PermissaoConcedida(const QString& login, int tipo, const QString& nome, DbConnection& conexao)
{
    QSqlQuery q = ExecutarNaBase(conexao,
                                 kConsultaConcedidas
                                     + QStringLiteral("\n  AND TRIM(FP.VESK_PERMISSAO_NAME) = CAST(? AS VARCHAR(1000))"),
                                 {login.trimmed(), tipo, nome.trimmed()});
    // Granted when at least one row matches; duplicates make no difference.
    return ProximoRegistro(q);
}

// A user must have every distinct trimmed, non-blank name granted. With no such name the condition
// holds trivially, so the result is true.
bool ExisteUsuarioComPermissoes(const QStringList& nomes, DbConnection& conexao)
{
    QStringList unicos;
    for (const QString& nome : nomes)
        if (!nome.trimmed().isEmpty() && !unicos.contains(nome.trimmed()))
            unicos << nome.trimmed();
    if (unicos.isEmpty())
        return true;
    QStringList marcas;
    // Binds follow the placeholders: the kind, then one value per name for IN, then the number of
    // names. For ["Cad", " Cad ", "Rel"] the values are [1, "Cad", "Rel", 2].
    QVariantList valores{tipo_permissao::kMenu};
    for (const QString& nome : unicos) {
        marcas << QStringLiteral("CAST(? AS VARCHAR(1000))");
        valores << nome;
    }
    valores << unicos.size();
    // COUNT(DISTINCT TRIM(...)) counts each granted name once, even if the group holds it in
    // several rows, so the count equals the number of names only when every one is granted. FIRST
    // 1 stops at the first such user.
    QSqlQuery q = ExecutarNaBase(
        conexao,
        QStringLiteral("SELECT FIRST 1 FU.VESK_USUARIO_ID\n"
                       "FROM VESK_USUARIO FU\n"
                       "WHERE (SELECT COUNT(DISTINCT TRIM(FP.VESK_PERMISSAO_NAME))\n"
                       "       FROM VESK_PERMISSAO FP\n"
                       "       WHERE FP.VESK_GRUPO_ID = FU.VESK_GRUPO_ID\n"
                       "         AND FP.VESK_PERMISSAO_TIPO = ?\n"
                       "         AND TRIM(FP.VESK_PERMISSAO_ACTION) = 'S'\n"
                       "         AND TRIM(FP.VESK_PERMISSAO_NAME) IN (%1)) = ?")
            .arg(marcas.join(QStringLiteral(", "))),
        valores);
    return ProximoRegistro(q);
}

QList<LinhaPermissao> PermissoesGrupo(int grupoId, DbConnection& conexao)
{
    QSqlQuery q = ExecutarNaBase(conexao,
                                 QStringLiteral("SELECT FP.VESK_PERMISSAO_TIPO, FP.VESK_PERMISSAO_NAME, "
                                                "FP.VESK_PERMISSAO_DESC, FP.VESK_PERMISSAO_ACTION\n"
                                                "FROM VESK_PERMISSAO FP\n"
                                                "WHERE FP.VESK_GRUPO_ID = ?\n"
                                                "ORDER BY FP.VESK_PERMISSAO_ID"),
                                 {grupoId});
    QList<LinhaPermissao> linhas;
    while (ProximoRegistro(q))
        linhas << LinhaPermissao{q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString(),
                                 q.value(3).toString().trimmed() == QLatin1String("S")};
    return linhas;
}

void GravarPermissoesGrupo(int grupoId, const QList<LinhaPermissao>& linhas, DbConnection& conexao)
{
    QSqlDatabase db = conexao.database();
    if (!db.transaction())
        throw ErroBaseConhecimento(db.lastError().text());
    try {
        // An empty list still opens and commits a transaction that changes nothing.
        for (const LinhaPermissao& l : linhas) {
            const QString nome = l.nome.trimmed();
            qint64 id = 0;
            {
                // A row is matched by group, kind and trimmed name. When several rows match, only
                // the first returned is updated.
                QSqlQuery q = ExecutarNaBase(conexao,
                                             QStringLiteral("SELECT FP.VESK_PERMISSAO_ID\n"
                                                            "FROM VESK_PERMISSAO FP\n"
                                                            "WHERE FP.VESK_GRUPO_ID = ?\n"
                                                            "  AND FP.VESK_PERMISSAO_TIPO = ?\n"
                                                            "  AND TRIM(FP.VESK_PERMISSAO_NAME) = CAST(? AS VARCHAR(1000))"),
                                             {grupoId, l.tipo, nome});
                if (ProximoRegistro(q))
                    id = q.value(0).toLongLong();
            }
            // An existing row gets only its ACTION changed; its description stays as stored. A new
            // row is inserted with the line's description.
            if (id != 0)
                ExecutarNaBase(conexao,
                               QStringLiteral("UPDATE VESK_PERMISSAO SET VESK_PERMISSAO_ACTION = ?\n"
                                              "WHERE VESK_PERMISSAO_ID = ?"),
                               {acao(l.concedida), id});
            else
                ExecutarNaBase(conexao,
                               QStringLiteral("INSERT INTO VESK_PERMISSAO (VESK_GRUPO_ID, VESK_PERMISSAO_TIPO, "
                                              "VESK_PERMISSAO_NAME, VESK_PERMISSAO_DESC, VESK_PERMISSAO_ACTION)\n"
                                              "VALUES (?, ?, ?, ?, ?)"),
                               {grupoId, l.tipo, nome, l.descricao, acao(l.concedida)});
        }
        if (!db.commit())
            throw ErroBaseConhecimento(db.lastError().text());
    } catch (...) {
        // Any exception, including a failed commit, ends the transaction before it propagates, so
        // no partial save remains.
        db.rollback();
        throw;
    }
}
