#pragma once
// A knowledge base with groups and users for the login and permission tests.
#include "common/connection/db_connection.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/test_environment.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class UsersKnowledgeBase : public ::testing::Test {
protected:
    void SetUp() override;

    // Inserts a group and returns its id.
    int grupo(const QString& nome);
    // Inserts a user with the stored password text as given.
    void usuario(int grupoId, const QString& login, const QString& senhaArmazenada, const QString& altSenha = QStringLiteral("N"));
    QString senhaArmazenada(const QString& login);
    QString altSenha(const QString& login);
    void exec(const QString& sql, const QVariantList& valores = {});

    TempHome home_;
    QTemporaryDir dir_;
    DbConnection conexao_{Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt")};
};
