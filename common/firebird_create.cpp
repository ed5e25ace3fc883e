/*
 * Builds a CREATE DATABASE statement from NovoBancoFirebird and runs it through the client
 * library's immediate execution. It returns the engine's message, or an empty string on success.
 * The character set goes into the statement unquoted, so it is first checked to hold only letters,
 * digits and underscores.
 */
#include "common/firebird_create.h"

#include "common/db_connection.h"
#include "common/firebird_environment.h"

#include <ibase.h>

#include <QRegularExpression>

QString LiteralFirebird(const QString& texto)
{
    QString v = texto;
    // Example: O'Brien becomes 'O''Brien'.
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString CriarBancoFirebird(const NovoBancoFirebird& banco)
{
    PrepararAmbienteFirebird();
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
    // Both handles start at zero. A successful CREATE DATABASE leaves db attached, which the
    // detach below releases.
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, texto.constData(), SQL_DIALECT_V6, nullptr)) {
        QString erro;
        char buffer[1024];
        const ISC_STATUS* p = status;
        // fb_interpret advances p through the status vector and returns zero once no message is
        // left.
        while (fb_interpret(buffer, sizeof buffer, &p)) {
            if (!erro.isEmpty())
                erro += QLatin1Char('\n');
            erro += QString::fromLocal8Bit(buffer);
        }
        return OcultarSenha(erro.isEmpty() ? QStringLiteral("Erro desconhecido ao criar a base.") : erro, banco.senha);
    }
    ISC_STATUS_ARRAY st2{};
    isc_detach_database(st2, &db);
    return {};
}
