/*
 * Converts each stored user password still in the old scrambled form into a password hash. Every
 * user is read and the legacy ids and decoded passwords are collected; then each one is updated
 * through a single prepared statement. Any query failure raises ErroBaseConhecimento.
 */
#include "common/users/legacy_passwords.h"

#include "common/config/scrambler.h"
#include "common/kb/kb_error.h"
#include "common/users/password_hash.h"
#include "common/users/login_usuario.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

void RehashSenhasLegadas(QSqlDatabase& db)
{
    QList<QPair<qlonglong, QString>> legadas;
    {
        // The reading query lives in its own block, so it is finished before the updates run.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT VESK_USUARIO_ID, VESK_USUARIO_SENHA FROM VESK_USUARIO")))
            throw ErroBaseConhecimento(q.lastError().text());
        while (q.next()) {
            const QString armazenada = q.value(1).toString().trimmed();
            // Empty and already hashed passwords are skipped, so a second run changes nothing.
            if (armazenada.isEmpty() || isPasswordHash(armazenada))
                continue;
            // The login compares the scrambled typed password with the stored text: only a
            // text that is some password's scrambled form ever signed anyone in.
            const QString senha = DecodificarTexto(armazenada);
            // A text that does not come back unchanged after decoding and re-encoding is left as
            // it is.
            if (CodificarTexto(senha) == armazenada)
                legadas << qMakePair(q.value(0).toLongLong(), senha);
        }
        // next() also returns false on a fetch error, so the error is checked after the loop.
        if (q.lastError().isValid())
            throw ErroBaseConhecimento(q.lastError().text());
    }
    QSqlQuery atualizar(db);
    if (!atualizar.prepare(QStringLiteral("UPDATE VESK_USUARIO SET VESK_USUARIO_SENHA = ? WHERE VESK_USUARIO_ID = ?")))
        throw ErroBaseConhecimento(atualizar.lastError().text());
    for (const auto& [id, senha] : legadas) {
        atualizar.addBindValue(SenhaArmazenada(senha));
        atualizar.addBindValue(id);
        if (!atualizar.exec())
            throw ErroBaseConhecimento(atualizar.lastError().text());
    }
}
