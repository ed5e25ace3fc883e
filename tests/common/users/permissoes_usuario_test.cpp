// Group permissions: granted names per kind, one permission asked by name, and the save
// that updates existing rows and inserts the others in one transaction.
#include "common/kb/kb_error.h"
#include "common/users/login_usuario.h"
#include "common/users/permissoes_usuario.h"
#include "tests/common/users/users_fixture.h"

#include <QSqlQuery>

namespace {

class PermissoesUsuarioTest : public UsersKnowledgeBase {
protected:
    // The count is read straight from VESK_PERMISSAO. A failed query is reported as a test failure
    // while the value is still returned.
    int contarPermissoes(int grupoId)
    {
        QSqlQuery q(conexao_.database());
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM VESK_PERMISSAO WHERE VESK_GRUPO_ID = ?"));
        q.addBindValue(grupoId);
        EXPECT_TRUE(q.exec() && q.next());
        return q.value(0).toInt();
    }
};

}  // namespace

TEST_F(PermissoesUsuarioTest, GrantedNamesAreThoseOfTheLoginsGroupAndKind)
{
    const int restrito = grupo(QStringLiteral("Restrito"));
    const int outro = grupo(QStringLiteral("Outro"));
    usuario(restrito, QStringLiteral("rui"), SenhaArmazenada(QStringLiteral("x")));
    // rui's group grants the "Opes1" menu and step 1, and denies the "Usurios1" menu and step 2.
    GravarPermissoesGrupo(restrito,
                          {{tipo_permissao::kMenu, QStringLiteral("Opes1"), QStringLiteral("   Opções"), true},
                           {tipo_permissao::kMenu, QStringLiteral("Usurios1"), QStringLiteral("      Usuários"), false},
                           {tipo_permissao::kEtapa, NomePermissaoEtapa(1), QStringLiteral("Etapa 1 de 6"), true},
                           {tipo_permissao::kEtapa, NomePermissaoEtapa(2), QStringLiteral("Etapa 2 de 6"), false}},
                          conexao_);
    // Another group grants "Usurios1". That must not reach rui.
    GravarPermissoesGrupo(outro, {{tipo_permissao::kMenu, QStringLiteral("Usurios1"), QString(), true}}, conexao_);

    // Only granted names of the asked kind come back, for the login's group only. The login is
    // trimmed before the lookup.
    EXPECT_EQ(PermissoesConcedidas(QStringLiteral(" rui "), tipo_permissao::kMenu, conexao_),
              QStringList{QStringLiteral("Opes1")});
    EXPECT_EQ(PermissoesConcedidas(QStringLiteral("rui"), tipo_permissao::kEtapa, conexao_),
              QStringList{QStringLiteral("Etapa1de6")});
    EXPECT_TRUE(PermissaoConcedida(QStringLiteral("rui"), tipo_permissao::kEtapa, QStringLiteral("Etapa1de6"), conexao_));
    EXPECT_FALSE(PermissaoConcedida(QStringLiteral("rui"), tipo_permissao::kEtapa, QStringLiteral("Etapa2de6"), conexao_));
    // A step with no stored row counts as not granted, as does an unknown login. An empty login
    // gets an empty list.
    EXPECT_FALSE(PermissaoConcedida(QStringLiteral("rui"), tipo_permissao::kEtapa, QStringLiteral("Etapa3de6"), conexao_));
    EXPECT_FALSE(PermissaoConcedida(QStringLiteral("ninguem"), tipo_permissao::kMenu, QStringLiteral("Opes1"), conexao_));
    EXPECT_TRUE(PermissoesConcedidas(QString(), tipo_permissao::kMenu, conexao_).isEmpty());
}

TEST_F(PermissoesUsuarioTest, SavingTwiceUpdatesTheRowsInsteadOfAddingNewOnes)
{
    const int g = grupo(QStringLiteral("Grupo"));
    QList<LinhaPermissao> linhas = {{tipo_permissao::kMenu, QStringLiteral("Opes1"), QStringLiteral("Opções"), true},
                                    {tipo_permissao::kEtapa, QStringLiteral("Etapa1de6"), QStringLiteral("Etapa 1 de 6"), true}};
    // The second save changes one row's grant flag and adds a third row.
    GravarPermissoesGrupo(g, linhas, conexao_);
    linhas[0].concedida = false;
    linhas << LinhaPermissao{tipo_permissao::kMenu, QStringLiteral("Sair1"), QStringLiteral("Sair"), true};
    GravarPermissoesGrupo(g, linhas, conexao_);

    // Rows already saved are updated rather than added again, so there are three rows, not five.
    EXPECT_EQ(contarPermissoes(g), 3);
    // The rows are read back in the order they were saved, with the updated flag and the
    // description kept.
    const QList<LinhaPermissao> lidas = PermissoesGrupo(g, conexao_);
    ASSERT_EQ(lidas.size(), 3);
    EXPECT_EQ(lidas[0].nome, QStringLiteral("Opes1"));
    EXPECT_FALSE(lidas[0].concedida);
    EXPECT_EQ(lidas[0].descricao, QStringLiteral("Opções"));
    EXPECT_TRUE(lidas[1].concedida);
    EXPECT_EQ(lidas[2].nome, QStringLiteral("Sair1"));
}

TEST_F(PermissoesUsuarioTest, AFailingRowLeavesNoRowOfTheSaveBehind)
{
    const int g = grupo(QStringLiteral("Grupo"));
    const QList<LinhaPermissao> linhas = {
        {tipo_permissao::kMenu, QStringLiteral("Opes1"), QStringLiteral("Opções"), true},
        // Longer than VESK_PERMISSAO_NAME: the insert fails after the first one ran.
        {tipo_permissao::kMenu, QString(300, QLatin1Char('n')), QStringLiteral("Longo"), true}};
    // The save throws ErroBaseConhecimento. The count of 0 shows that the first row, already
    // inserted, was undone with the rest.
    EXPECT_THROW(GravarPermissoesGrupo(g, linhas, conexao_), ErroBaseConhecimento);
    EXPECT_EQ(contarPermissoes(g), 0);
}
