/*
 * Gives the users tests their own copy of the knowledge base in a temporary directory, plus small
 * helpers to seed it and read it back. SetUp opens the fixture's connection on that copy. exec,
 * grupo and usuario insert rows through that connection with bound values, and senhaArmazenada and
 * altSenha read a user's stored columns back by login. Every helper uses the connection, so SetUp
 * must run first.
 */
#include "tests/common/users/users_fixture.h"

#include <QSqlError>
#include <QSqlQuery>

void UsersKnowledgeBase::SetUp() { conexao_.open(knowledgeBaseSettings(copyOfKnowledgeBase(dir_.path()))); }

void UsersKnowledgeBase::exec(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(conexao_.database());
    // ASSERT_TRUE in a void function returns at once on failure, with the driver's error text, so
    // exec never runs an unprepared query.
    ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant& v : valores)
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

int UsersKnowledgeBase::grupo(const QString& nome)
{
    QSqlQuery q(conexao_.database());
    q.prepare(QStringLiteral("INSERT INTO VESK_GRUPO (VESK_GRUPO_NOME) VALUES (?) RETURNING VESK_GRUPO_ID"));
    q.addBindValue(nome);
    // EXPECT_TRUE rather than ASSERT_TRUE because gtest's fatal assertions cannot be used in a
    // function returning int. On failure the invalid value below reads as 0.
    EXPECT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
    return q.value(0).toInt();
}

void UsersKnowledgeBase::usuario(int grupoId, const QString& login, const QString& senha, const QString& altSenha)
{
    // The display name is derived from the login: "ana" is stored with the name "ana Nome".
    exec(QStringLiteral("INSERT INTO VESK_USUARIO (VESK_GRUPO_ID, VESK_USUARIO_LOGIN, VESK_USUARIO_NOME, "
                        "VESK_USUARIO_SENHA, VESK_USUARIO_ALT_SENHA) VALUES (?, ?, ?, ?, ?)"),
         {grupoId, login, login + QStringLiteral(" Nome"), senha, altSenha});
}

QString UsersKnowledgeBase::senhaArmazenada(const QString& login)
{
    QSqlQuery q(conexao_.database());
    q.prepare(QStringLiteral("SELECT VESK_USUARIO_SENHA FROM VESK_USUARIO WHERE VESK_USUARIO_LOGIN = ?"));
    q.addBindValue(login);
    // If no row matches, the failure is recorded and the invalid value below gives an empty
    // string.
    EXPECT_TRUE(q.exec() && q.next());
    return q.value(0).toString();
}

QString UsersKnowledgeBase::altSenha(const QString& login)
{
    QSqlQuery q(conexao_.database());
    q.prepare(QStringLiteral("SELECT VESK_USUARIO_ALT_SENHA FROM VESK_USUARIO WHERE VESK_USUARIO_LOGIN = ?"));
    q.addBindValue(login);
    EXPECT_TRUE(q.exec() && q.next());
    return q.value(0).toString();
}
