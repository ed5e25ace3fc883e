// Signing in against VESK_USUARIO: hashes, the old scrambled form accepted once and
// replaced, the change mark, and the password change.
#include "common/config/scrambler.h"
#include "common/users/login_usuario.h"
#include "common/users/password_hash.h"
#include "tests/common/users/users_fixture.h"

namespace {
// The users, groups, stored passwords and connection come from UsersKnowledgeBase.
class LoginUsuarioTest : public UsersKnowledgeBase {};
}  // namespace

TEST_F(LoginUsuarioTest, LoginCases)
{
    const int g = grupo(QStringLiteral("Operadores"));
    // ana holds a hash. bia holds a hash plus the "S" mark that asks for a password change.
    usuario(g, QStringLiteral("ana"), SenhaArmazenada(QStringLiteral("segredo")));
    usuario(g, QStringLiteral("bia"), SenhaArmazenada(QStringLiteral("troca")), QStringLiteral("S"));
    struct Caso {
        const char* login;
        const char* senha;
        bool valido;
        bool alterar;
    } casos[] = {
        {"ana", "segredo", true, false},
        {"  ana ", " segredo  ", true, false},   // both trimmed
        {"ana", "Segredo", false, false},
        {"Ana", "segredo", false, false},        // the login compares case-sensitively
        {"ana", "", false, false},
        {"ninguem", "segredo", false, false},
        {"bia", "troca", true, true},
        {"", "", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.login) + " / " + c.senha);
        const ResultadoLogin r =
            ValidarLogin(QString::fromUtf8(c.login), QString::fromUtf8(c.senha), conexao_);
        EXPECT_EQ(r.valido, c.valido);
        EXPECT_EQ(r.alterarSenha, c.alterar);
    }
}

TEST_F(LoginUsuarioTest, ScrambledPasswordIsAcceptedOnceAndReplacedByItsHash)
{
    const int g = grupo(QStringLiteral("Antigos"));
    // carlos keeps the older scrambled form produced by CodificarTexto.
    usuario(g, QStringLiteral("carlos"), CodificarTexto(QStringLiteral("velha")));

    EXPECT_FALSE(ValidarLogin(QStringLiteral("carlos"), QStringLiteral("errada"), conexao_).valido);
    // A wrong password leaves the stored scrambled text as it was.
    EXPECT_EQ(senhaArmazenada(QStringLiteral("carlos")), CodificarTexto(QStringLiteral("velha")));

    // The right password signs in and, in the same call, the stored value becomes a hash of that
    // password.
    EXPECT_TRUE(ValidarLogin(QStringLiteral("carlos"), QStringLiteral("velha"), conexao_).valido);
    const QString agora = senhaArmazenada(QStringLiteral("carlos"));
    EXPECT_TRUE(isPasswordHash(agora));
    EXPECT_TRUE(verifyPassword(agora, QStringLiteral("velha")));
    // From now on only the password itself signs in, never its scrambled text.
    EXPECT_TRUE(ValidarLogin(QStringLiteral("carlos"), QStringLiteral("velha"), conexao_).valido);
    // Once replaced, the scrambled text no longer matches anything stored, so typing it fails.
    EXPECT_FALSE(ValidarLogin(QStringLiteral("carlos"), CodificarTexto(QStringLiteral("velha")), conexao_).valido);
}

TEST_F(LoginUsuarioTest, TypingTheStoredScrambledTextDoesNotSignIn)
{
    const int g = grupo(QStringLiteral("Antigos"));
    const QString armazenada = CodificarTexto(QStringLiteral("velha"));
    usuario(g, QStringLiteral("davi"), armazenada);
    // Typing the stored scrambled value itself is never taken as the password.
    EXPECT_FALSE(ValidarLogin(QStringLiteral("davi"), armazenada, conexao_).valido);
}

TEST_F(LoginUsuarioTest, PasswordChangeStoresTheNewHashAndClearsTheMark)
{
    const int g = grupo(QStringLiteral("Operadores"));
    usuario(g, QStringLiteral("eva"), SenhaArmazenada(QStringLiteral("inicial")), QStringLiteral("S"));

    // The new password is stored trimmed, since "nova" signs in below. The change also sets the
    // mark to "N", so alterarSenha turns false.
    EXPECT_TRUE(AlterarSenhaUsuario(QStringLiteral("eva"), QStringLiteral(" nova "), conexao_));
    EXPECT_EQ(altSenha(QStringLiteral("eva")), QStringLiteral("N"));
    EXPECT_FALSE(ValidarLogin(QStringLiteral("eva"), QStringLiteral("inicial"), conexao_).valido);
    const ResultadoLogin r = ValidarLogin(QStringLiteral("eva"), QStringLiteral("nova"), conexao_);
    EXPECT_TRUE(r.valido);
    EXPECT_FALSE(r.alterarSenha);
}

TEST_F(LoginUsuarioTest, PasswordChangeOfAnUnknownLoginReportsNothingStored)
{
    QString erro;
    // An unknown login returns false but leaves erro empty. This separates nothing to update from
    // a failed write.
    EXPECT_FALSE(AlterarSenhaUsuario(QStringLiteral("fantasma"), QStringLiteral("x"), conexao_, &erro));
    EXPECT_TRUE(erro.isEmpty());
}

TEST_F(LoginUsuarioTest, PasswordChangeOnAClosedBaseReportsTheFailure)
{
    const int g = grupo(QStringLiteral("Operadores"));
    usuario(g, QStringLiteral("gil"), SenhaArmazenada(QStringLiteral("a")));
    conexao_.close();
    QString erro;
    // On a closed connection the change fails and erro gets a message.
    EXPECT_FALSE(AlterarSenhaUsuario(QStringLiteral("gil"), QStringLiteral("b"), conexao_, &erro));
    EXPECT_FALSE(erro.isEmpty());
}
