/*
 * Helpers that change and read the knowledge base through prepared QSqlQuery statements with
 * positional binding. exec asserts on failure; valor only expects, so it can still return a value.
 * grupo inserts a group and reads its new id back through RETURNING. usuario inserts a user whose
 * display name is the login followed by " Nome".
 */
#include "tests/desktop/admin/admin_fixture.h"

#include <QSqlError>

// ASSERT here leaves only this helper, not the calling test; the failure is still recorded.
void AdminTest::exec(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(kb().database());
    ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant& v : valores)
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

// EXPECT instead of ASSERT since the function returns a value. After a failed prepare or exec,
// next() is false and the result is an invalid QVariant.
QVariant AdminTest::valor(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(kb().database());
    EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant& v : valores)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    return q.next() ? q.value(0) : QVariant();
}

// RETURNING makes the INSERT yield a row, so valor reads the generated id. If none comes back,
// toInt of the invalid value gives 0.
int AdminTest::grupo(const QString& nome)
{
    return valor(QStringLiteral("INSERT INTO VESK_GRUPO (VESK_GRUPO_NOME) VALUES (?) RETURNING VESK_GRUPO_ID"), {nome})
        .toInt();
}

// Values bind in column order. The name column gets the login followed by " Nome", e.g. "ana Nome"
// for login "ana".
void AdminTest::usuario(int grupoId, const QString& login, const QString& senha, const QString& altSenha)
{
    exec(QStringLiteral("INSERT INTO VESK_USUARIO (VESK_GRUPO_ID, VESK_USUARIO_LOGIN, VESK_USUARIO_NOME, "
                        "VESK_USUARIO_SENHA, VESK_USUARIO_ALT_SENHA) VALUES (?, ?, ?, ?, ?)"),
         {grupoId, login, login + QStringLiteral(" Nome"), senha, altSenha});
}
