#pragma once
// A desktop fixture connected to a copy of the knowledge base, with helpers that put
// groups, users and permissions in it for the administration windows' tests.
#include "common/users/permissoes_usuario.h"
#include "tests/support/desktop_fixture.h"

#include <QSqlQuery>
#include <QWidget>
#include <gtest/gtest.h>

// Whether the control is the one its window would give the keys to (the window need not be
// active, as it is not on the offscreen platform).
inline bool focado(const QWidget* controle) { return controle && controle->window()->focusWidget() == controle; }

class AdminTest : public ::testing::Test {
protected:
    AdminTest() { arquivo = t.conectarBaseConhecimento(); }

    DbConnection& kb() { return t.dm.SQLConectionBaseOstravelt(); }

    // Runs one statement with its values bound; fails the test when it does not run.
    void exec(const QString& sql, const QVariantList& valores = {});
    // The first column of the first row, or an invalid value when there is none.
    QVariant valor(const QString& sql, const QVariantList& valores = {});

    int grupo(const QString& nome);
    // A user whose password is stored as given (a hash or an old scrambled value).
    void usuario(int grupoId, const QString& login, const QString& senhaArmazenada,
                 const QString& altSenha = QStringLiteral("N"));
    QString senhaArmazenada(const QString& login) { return valor(kSenha, {login}).toString(); }
    void conceder(int grupoId, const QList<LinhaPermissao>& linhas) { GravarPermissoesGrupo(grupoId, linhas, kb()); }

    static inline const QString kSenha =
        QStringLiteral("SELECT VESK_USUARIO_SENHA FROM VESK_USUARIO WHERE VESK_USUARIO_LOGIN = ?");

    DesktopFixture t;
    QString arquivo;
};
