#include "common/users/login_usuario.h"

#include "common/config/scrambler.h"
#include "common/connection/db_connection.h"
#include "common/kb/kb_error.h"
#include "common/repository/project_repository_query.h"
#include "common/users/password_hash.h"

#include <QSqlError>

namespace {

// A login longer than the column finds no row instead of failing the comparison.
const QString kLoginParametro = QStringLiteral("CAST(? AS VARCHAR(1000))");

// Runs one write in a transaction of its own; the number of rows it changed, or -1 with
// the engine's text in erro.
int escreverNaBase(DbConnection& conexao, const QString& sql, const QVariantList& valores, QString& erro)
{
    QSqlDatabase db = conexao.database();
    if (!db.transaction()) {
        erro = db.lastError().text();
        return -1;
    }
    int linhas = -1;
    {
        QSqlQuery q(db);
        bool ok = q.prepare(sql);
        if (ok) {
            for (const QVariant& v : valores)
                q.addBindValue(v);
            ok = q.exec();
        }
        if (ok)
            linhas = q.numRowsAffected();
        else
            erro = q.lastError().text();
    }
    if (linhas >= 0 && !db.commit()) {
        erro = db.lastError().text();
        linhas = -1;
    }
    if (linhas < 0)
        db.rollback();
    return linhas;
}

}  // namespace

QString SenhaArmazenada(const QString& senha) { return hashPassword(senha.trimmed()); }

ResultadoLogin ValidarLogin(const QString& login, const QString& senha, DbConnection& conexao)
{
    const QString senhaDigitada = senha.trimmed();
    qint64 id = 0;
    QString armazenada;
    bool alterar = false;
    {
        QSqlQuery q = ExecutarNaBase(conexao,
                                     QStringLiteral("SELECT FU.VESK_USUARIO_ID, FU.VESK_USUARIO_SENHA, "
                                                    "FU.VESK_USUARIO_ALT_SENHA\n"
                                                    "FROM VESK_USUARIO FU\n"
                                                    "WHERE FU.VESK_USUARIO_LOGIN = ")
                                         + kLoginParametro,
                                     {login.trimmed()});
        if (!ProximoRegistro(q))
            return {};
        id = q.value(0).toLongLong();
        armazenada = q.value(1).toString().trimmed();
        alterar = q.value(2).toString().trimmed() == QLatin1String("S");
    }
    if (senhaDigitada.isEmpty() || armazenada.isEmpty())
        return {};
    if (isPasswordHash(armazenada))
        return verifyPassword(armazenada, senhaDigitada) ? ResultadoLogin{true, alterar} : ResultadoLogin{};

    // The old scrambled form: accepted this once, then the row holds the hash. The update
    // is guarded by the old value, so a concurrent change is never overwritten.
    if (CodificarTexto(senhaDigitada) != armazenada)
        return {};
    QString erro;
    const int linhas = escreverNaBase(conexao,
                                      QStringLiteral("UPDATE VESK_USUARIO SET VESK_USUARIO_SENHA = ?\n"
                                                     "WHERE VESK_USUARIO_ID = ? AND VESK_USUARIO_SENHA = ?"),
                                      {SenhaArmazenada(senhaDigitada), id, armazenada}, erro);
    if (linhas < 0)
        throw ErroBaseConhecimento(erro);
    // Zero rows: someone changed the password meanwhile; the old one no longer counts.
    return linhas == 1 ? ResultadoLogin{true, alterar} : ResultadoLogin{};
}

bool AlterarSenhaUsuario(const QString& login, const QString& novaSenha, DbConnection& conexao, QString* erro)
{
    QString texto;
    const int linhas = escreverNaBase(conexao,
                                      QStringLiteral("UPDATE VESK_USUARIO SET VESK_USUARIO_SENHA = ?, "
                                                     "VESK_USUARIO_ALT_SENHA = 'N'\n"
                                                     "WHERE VESK_USUARIO_LOGIN = ")
                                          + kLoginParametro,
                                      {SenhaArmazenada(novaSenha), login.trimmed()}, texto);
    if (erro)
        *erro = texto;
    return linhas > 0;
}
