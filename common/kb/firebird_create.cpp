/*
 * Creates a Firebird database by sending CREATE DATABASE through isc_dsql_execute_immediate with
 * empty database and transaction handles. The client library then creates the file and leaves the
 * handle attached to it. Each schema statement runs on that attachment through executarComando,
 * stopping at the first one that fails. The attachment is detached whatever happened, and the
 * returned text passes through OcultarSenha with the password.
 */
#include "common/kb/firebird_create.h"

#include "common/connection/db_connection.h"
#include "common/kb/fbclient_util.h"
#include "common/kb/firebird_environment.h"
#include "common/text/general_routines.h"

#include <ibase.h>

#include <QRegularExpression>

QString LiteralFirebird(const QString& texto)
{
    return TextoEntreAspas(texto);
}

namespace {

// Runs one statement on the attachment in a transaction of its own; DDL takes effect
// (or fails) at the commit.
QString executarComando(isc_db_handle& db, const QString& comando)
{
    ISC_STATUS_ARRAY status{};
    isc_tr_handle tr = 0;
    if (isc_start_transaction(status, &tr, 1, &db, 0, nullptr))
        return LerErroFirebird(status).texto;
    const QByteArray texto = comando.toUtf8();
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, texto.constData(), SQL_DIALECT_V6, nullptr) ||
        isc_commit_transaction(status, &tr)) {
        const QString erro = LerErroFirebird(status).texto;
        ISC_STATUS_ARRAY outro{};
        isc_rollback_transaction(outro, &tr);
        return erro;
    }
    return {};
}

}  // namespace

QString CriarBancoFirebird(const NovoBancoFirebird& banco, const QStringList& comandos)
{
    PrepararAmbienteFirebird();
    // The character set enters the statement unquoted, so only letters, digits and underscores
    // pass: ISO8859_1 is accepted, while a name with a space or a semicolon is refused before the
    // engine is touched.
    static const QRegularExpression nomeCharset(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!nomeCharset.match(banco.charSet).hasMatch())
        return QStringLiteral("Conjunto de caracteres inválido: %1").arg(banco.charSet);
    const QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE %4 DEFAULT CHARACTER SET %5")
                            .arg(LiteralFirebird(banco.caminho), LiteralFirebird(banco.usuario),
                                 LiteralFirebird(banco.senha))
                            .arg(banco.pageSize)
                            .arg(banco.charSet);
    // The statement travels in the connection character set; UTF-8 keeps any path intact.
    const QByteArray texto = sql.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, texto.constData(), SQL_DIALECT_V6, nullptr))
        return OcultarSenha(LerErroFirebird(status).texto, banco.senha);
    QString erro;
    // Statements run in list order; once one fails the rest are skipped, and the ones already
    // committed stay in the new database.
    for (const QString& comando : comandos) {
        erro = executarComando(db, comando);
        if (!erro.isEmpty())
            break;
    }
    ISC_STATUS_ARRAY st2{};
    // The detach runs on success and on failure alike and its status is not read, so the returned
    // text is only the creation or statement error, empty on success.
    isc_detach_database(st2, &db);
    return OcultarSenha(erro, banco.senha);
}
