// The rows of the project tree on a real knowledge base: the top level in its order
// (projects without folder first, then folders) with ids that coincide between folders
// and projects, subfolders and projects in folders, names stored exactly as given, and a
// project deleted with every row that hangs from it, validations included, or not at all.
#include "dbaccess/repository/project_repository_tree.h"
#include "common/kb/kb_error.h"
#include "tests/support/full_project.h"

#include <gtest/gtest.h>

namespace {

// Inserts a folder with a chosen id; the default parent is a NULL typed as int, so a top-level
// folder binds a typed null rather than an invalid QVariant.
int pasta(BaseConhecimentoDeTeste& kb, const QString& nome, int id, QVariant pai = QVariant(QMetaType::fromType<int>()))
{
    kb.executar(QStringLiteral("INSERT INTO VESK_CONVERSAO_PASTA (VESK_CONVERSAO_PASTA_ID, VESK_CONVERSAO_NOME_PASTA, "
                               "VESK_CONVERSAO_PASTA_ID_PAI) VALUES (?, ?, ?)"),
                {id, nome, pai});
    return id;
}

// Inserts an unblocked project ('N') with a chosen id; the default folder is the same typed NULL,
// giving a project without folder.
int projeto(BaseConhecimentoDeTeste& kb, const QString& nome, int id, QVariant pasta = QVariant(QMetaType::fromType<int>()))
{
    kb.executar(QStringLiteral("INSERT INTO VESK_CONVERSAO (VESK_CONVERSAO_ID, VESK_CONVERSAO, VESK_BLOQUEADO, "
                               "VESK_CONVERSAO_PASTA_ID) VALUES (?, ?, 'N', ?)"),
                {id, nome, pasta});
    return id;
}

}  // namespace

TEST(ProjectTreeRows, TheTopLevelListsProjectsWithoutFolderFirstThenFoldersEachByIdWithNamesTrimmed)
{
    BaseConhecimentoDeTeste kb;
    // A new base starts with an empty tree; after the inserts it no longer is.
    EXPECT_TRUE(ArvoreVazia(kb.conexao()));
    // Folder ids and project ids overlap (1 and 3 are both), so top-level rows can be told apart
    // only by their pasta flag.
    pasta(kb, QStringLiteral("Zeta "), 2);
    pasta(kb, QStringLiteral("Alfa"), 1);
    pasta(kb, QStringLiteral("Sub"), 3, 1);
    projeto(kb, QStringLiteral(" Solto 3"), 3);
    projeto(kb, QStringLiteral("Solto 1"), 1);
    projeto(kb, QStringLiteral("Na pasta"), 4, 1);
    projeto(kb, QStringLiteral("Na sub"), 5, 3);

    QStringList linhas;
    for (const LinhaNivelSuperior& l : LerNivelSuperiorArvore(kb.conexao()))
        linhas << QStringLiteral("%1 %2 %3").arg(l.pasta ? QStringLiteral("pasta") : QStringLiteral("projeto")).arg(l.id).arg(l.nome);
    // Traced: projects 1 and 3 have no folder and come first by id; top folders 1 and 2 follow by
    // id; subfolder 3 and projects 4 and 5 are left out. " Solto 3" and "Zeta " come back trimmed.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("projeto 1 Solto 1"), QStringLiteral("projeto 3 Solto 3"),
                                   QStringLiteral("pasta 1 Alfa"), QStringLiteral("pasta 2 Zeta")}));

    const QList<LinhaSubPasta> subs = LerSubPastas(kb.conexao());
    ASSERT_EQ(subs.size(), 1);
    EXPECT_EQ(subs[0].id, 3);
    EXPECT_EQ(subs[0].pai, 1);
    const QList<LinhaProjetoEmPasta> emPastas = LerProjetosEmPastas(kb.conexao());
    // Project 4 sits in top folder 1 and project 5 in folder 3, which has a parent, so only
    // project 5 is flagged subPasta.
    ASSERT_EQ(emPastas.size(), 2);
    EXPECT_EQ(emPastas[0].id, 4);
    EXPECT_FALSE(emPastas[0].subPasta);
    EXPECT_EQ(emPastas[1].pasta, 3);
    EXPECT_TRUE(emPastas[1].subPasta);
    EXPECT_FALSE(ArvoreVazia(kb.conexao()));
}

TEST(ProjectTreeRows, NamesAreStoredExactlyAsGiven)
{
    BaseConhecimentoDeTeste kb;
    // Holds quotes, a semicolon, a comment marker and blanks at both ends; every read below must
    // return it unchanged, blanks included.
    const QString nome = QString::fromUtf8(" D'Ávila \"ção\" ; -- ");
    // std::nullopt stores a folder without parent, whose id then becomes the parent of the
    // subfolder.
    const int p = GravarNovaPasta(kb.conexao(), nome, std::nullopt);
    const int sub = GravarNovaPasta(kb.conexao(), nome, p);
    const int c = GravarNovoProjeto(kb.conexao(), nome, sub);
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_NOME_PASTA FROM VESK_CONVERSAO_PASTA WHERE VESK_CONVERSAO_PASTA_ID = ?"), {sub}).toString(), nome);
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_PASTA_ID_PAI FROM VESK_CONVERSAO_PASTA WHERE VESK_CONVERSAO_PASTA_ID = ?"), {sub}).toInt(), p);
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT VESK_CONVERSAO FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_ID = ?"), {c}).toString(), nome);
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT VESK_BLOQUEADO FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_ID = ?"), {c}).toString(), QStringLiteral("N"));
    GravarNomePasta(kb.conexao(), p, QStringLiteral("O'Neil"));
    GravarNomeProjeto(kb.conexao(), c, QStringLiteral("Água's"));
    // std::nullopt takes the project out of its folder, which the check reads as a NULL folder id.
    GravarPastaDoProjeto(kb.conexao(), c, std::nullopt);
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT VESK_CONVERSAO FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_ID = ?"), {c}).toString(),
              QString::fromUtf8("Água's"));
    EXPECT_TRUE(kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_PASTA_ID FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_ID = ?"), {c}).isNull());
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_NOME_PASTA FROM VESK_CONVERSAO_PASTA WHERE VESK_CONVERSAO_PASTA_ID = ?"), {p}).toString(),
              QStringLiteral("O'Neil"));
    EXPECT_TRUE(PastaTemSubPastas(kb.conexao(), p));
    EXPECT_FALSE(PastaTemProjetos(kb.conexao(), sub));
}

TEST(ProjectTreeRows, DeletingAProjectTakesEveryRowThatHangsFromItOrNothing)
{
    BaseConhecimentoDeTeste kb;
    // A second full project whose rows in every table must be the same after alvo is deleted.
    const int outro = CriarProjetoCompleto(kb, QStringLiteral("Outro"), false);
    const int alvo = CriarProjetoCompleto(kb, QStringLiteral("Alvo"));
    EXPECT_TRUE(ProjetoTemDocumentacao(kb.conexao(), alvo));
    EXPECT_TRUE(ProjetoTemAgendamento(kb.conexao(), alvo));

    // Documents and schedules hold the project: the delete fails whole.
    const QMap<QString, int> antes = ContagemDeLinhas(kb);
    // After the throw every table's row count must be unchanged, so nothing was deleted.
    EXPECT_THROW(ApagarProjeto(kb.conexao(), alvo), ErroBaseConhecimento);
    EXPECT_EQ(ContagemDeLinhas(kb), antes);

    // With its documents and schedules gone, the project may be deleted.
    kb.executar(QStringLiteral("DELETE FROM VESK_DOCUMENTACAO WHERE VESK_CONVERSAO_ID = ?"), {alvo});
    kb.executar(QStringLiteral("DELETE FROM VESK_AGENDAMENTO WHERE VESK_CONVERSAO_ID = ?"), {alvo});
    const QMap<QString, QStringList> outroAntes = [&] {
        QMap<QString, QStringList> c;
        for (const QString& t : TabelasDoPacote(kb))
            c[t] = ConteudoDoProjeto(kb, outro, t);
        return c;
    }();
    ApagarProjeto(kb.conexao(), alvo);
    for (const QString& t : TabelasDoPacote(kb)) {
        SCOPED_TRACE(t.toStdString());
        // Every table but VESK_VARIAVEIS must hold nothing of alvo afterwards; the other project
        // is compared in every table.
        if (t != QLatin1String("VESK_VARIAVEIS"))
            EXPECT_TRUE(ConteudoDoProjeto(kb, alvo, t).isEmpty());
        EXPECT_EQ(ConteudoDoProjeto(kb, outro, t), outroAntes[t]);
    }
    // Log rows are reached through their table's project.
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO_TABELA_LOG_SQL L JOIN VESK_CONVERSAO_TABELAS T "
                                      "ON T.VESK_CONVERSAO_TABELAS_ID = L.VESK_CONVERSAO_TABELAS_ID WHERE T.VESK_CONVERSAO_ID = ?"),
                      {alvo})
                  .toInt(),
              0);
}
