// The upgrade step that leaves no reversible password in VESK_USUARIO: every scrambled
// password becomes its salted hash at the upgrade, without waiting for a login, and the
// user signs in with the same password afterwards.
#include "common/config/scrambler.h"
#include "common/kb/kb_upgrade.h"
#include "common/users/login_usuario.h"
#include "common/users/password_hash.h"
#include "tests/common/users/users_fixture.h"

#include <QSqlQuery>

namespace {
class LegacyPasswordsTest : public UsersKnowledgeBase {};
}  // namespace

TEST_F(LegacyPasswordsTest, TheUpgradeRehashesEveryScrambledPasswordAndTheUsersSignInAsBefore)
{
    const int g = grupo(QStringLiteral("Antigos"));
    usuario(g, QStringLiteral("carlos"), CodificarTexto(QStringLiteral("velha")));
    usuario(g, QStringLiteral("dora"), CodificarTexto(QStringLiteral("Çãé 😀 mais")));
    usuario(g, QStringLiteral("eva"), SenhaArmazenada(QStringLiteral("já hash")));
    const QString hashEva = senhaArmazenada(QStringLiteral("eva"));
    // The step runs again on this knowledge base, as on one that never had it.
    exec(QStringLiteral("DELETE FROM VESK_VERSAO WHERE VESK_VERSAO_ID = 170"));

    RecordingUiHooks ui;
    ObservadorVersoesNulo observador;
    QStringList buffer;
    AtualizarBaseConhecimento(buffer, {conexao_, ui, observador});

    QSqlQuery q(conexao_.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT VESK_ERRO, VESK_MSG FROM VESK_VERSAO WHERE VESK_VERSAO_ID = 170")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("N")) << q.value(1).toString().toStdString();
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT VESK_USUARIO_LOGIN, VESK_USUARIO_SENHA FROM VESK_USUARIO")));
    while (q.next())
        EXPECT_TRUE(isPasswordHash(q.value(1).toString().trimmed())) << "no legacy password left: " << q.value(0).toString().toStdString();
    q.finish();
    EXPECT_EQ(senhaArmazenada(QStringLiteral("eva")), hashEva) << "a hash is left as it is";
    EXPECT_TRUE(ValidarLogin(QStringLiteral("carlos"), QStringLiteral("velha"), conexao_).valido);
    EXPECT_TRUE(ValidarLogin(QStringLiteral("dora"), QStringLiteral("Çãé 😀 mais"), conexao_).valido);
    EXPECT_FALSE(ValidarLogin(QStringLiteral("carlos"), CodificarTexto(QStringLiteral("velha")), conexao_).valido);
}
