// "Exportar Projeto" and "Importar Projeto" from the tree's menu, answered through the
// recording UiHooks: the questions and messages the user meets, the file written (and no
// other), the import into the folder clicked last, and refusals that leave the knowledge
// base as it was while the tree is filled again all the same.
#include "tests/desktop/wizard/project_tree/project_tree_fixture.h"

#include "desktop/wizard/project_tree/visao_arvore_projetos.h"
#include "tests/support/full_project.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kAvisoVariaveis = QString::fromUtf8(
    "Caso alguma variável pública coincidir com algum nome de váriavel já informada, será automáticamente renomeado o "
    "nome da variável importada. Após importar verifique as variávies públicas importadas.");
const QString kConfirmaImportacao = QStringLiteral("Deseja realmente importar o projeto selecionado?");

}  // namespace

class ProjectTreePackageTest : public ProjectTreeTest {
protected:
    // Clicks the project before triggering, so the export works on the project just clicked. The
    // file answer is set first; an empty one acts as a cancelled save dialog, as the
    // cancelled-export test shows.
    void exportar(int projeto, const QString& arquivo)
    {
        clicar(no(TipoNoArvore::Projeto, projeto, 0));
        ui.arquivo = arquivo;
        // The action is found by its object name and triggered directly, the same as choosing it
        // from the tree's menu.
        arvore->item(QStringLiteral("ExportarProjeto1"))->trigger();
    }
    void importar(const QModelIndex& selecionado, const QString& arquivo)
    {
        // Nothing selected: the import goes to the top level.
        clicar(selecionado);
        // The file the recording hooks answer with when the import asks for one. The confirmation
        // question is answered separately through ui.resposta.
        ui.arquivo = arquivo;
        arvore->item(QStringLiteral("ImportarProjeto1"))->trigger();
    }
    // Counts the rows of VESK_CONVERSAO. A successful import adds exactly one row, as the first
    // test checks.
    int projetos() { return kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO")).toInt(); }

    // Holds the package files. QTemporaryDir deletes the folder with the fixture, so each test
    // starts empty, and the file-list checks depend on that.
    QTemporaryDir pastaArquivos;
};

TEST_F(ProjectTreePackageTest, AnExportedProjectComesBackIntoTheFolderClickedLast)
{
    // The name has an apostrophe and a non-ASCII letter so the proposed file name and the success
    // message can be checked to carry it unchanged.
    const int original = CriarProjetoCompleto(kb, QString::fromUtf8("Vendas d'Água"));
    const int destino = pasta(QStringLiteral("Importados"));
    arvore->CarregarArvore();

    exportar(original, pastaArquivos.filePath(QStringLiteral("pacote")));

    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ui.nomesPropostos, QStringList{QString::fromUtf8("Vendas d'Água.vesk")});
    EXPECT_EQ(ui.informacoes, QStringList{QString::fromUtf8("Projeto \"Vendas d'Água\" Exportado Com Sucesso.")});
    EXPECT_TRUE(ui.aguardes.contains(QStringLiteral("Aguarde Exportando Projeto...")));
    // Comparing the whole file list, not just checking that the package exists, is what proves no
    // other file was written.
    EXPECT_EQ(QDir(pastaArquivos.path()).entryList(QDir::Files), QStringList{QStringLiteral("pacote.VESK")})
        << "only the package is written: no table file is left beside it";

    // Cleared so that the import's messages are compared on their own, without the export's
    // success message.
    ui.informacoes.clear();
    const QMap<QString, int> antes = ContagemDeLinhas(kb);
    importar(no(TipoNoArvore::Pasta, destino, 0), pastaArquivos.filePath(QStringLiteral("pacote.VESK")));

    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join(QLatin1Char('\n')).toStdString();
    // Both messages are expected in this order: the public-variables warning first, then the
    // success message.
    EXPECT_EQ(ui.informacoes, (QStringList{kAvisoVariaveis, QStringLiteral("Importação Realizada com Sucesso.")}));
    EXPECT_EQ(ui.perguntas.last(), kConfirmaImportacao);
    // Zero means every wait window the import opened was closed again.
    EXPECT_EQ(ui.aguardesAbertos, 0);
    EXPECT_EQ(projetos(), antes.value(QStringLiteral("VESK_CONVERSAO")) + 1);
    // Takes the highest id as the imported project, which assumes new rows get larger ids than the
    // existing ones.
    const int novo = kb.valor(QStringLiteral("SELECT MAX(VESK_CONVERSAO_ID) FROM VESK_CONVERSAO")).toInt();
    EXPECT_EQ(pastaDoProjeto(novo), destino);
    // The copy is compared with the original by the content of VESK_CONVERSAO_CAMPOS, so the
    // fields travel through the package unchanged.
    EXPECT_EQ(ConteudoDoProjeto(kb, novo, QStringLiteral("VESK_CONVERSAO_CAMPOS")),
              ConteudoDoProjeto(kb, original, QStringLiteral("VESK_CONVERSAO_CAMPOS")));
    // The tree was filled again: the folder shows the new project once expanded.
    expandirTudo();
    EXPECT_TRUE(no(TipoNoArvore::Projeto, novo, 1).isValid());
}

TEST_F(ProjectTreePackageTest, WithoutAFolderClickedTheImportedProjectHasNoFolder)
{
    const int original = kb.criarProjeto(QStringLiteral("Pequeno"));
    arvore->CarregarArvore();
    exportar(original, pastaArquivos.filePath(QStringLiteral("Pequeno.vesk")));

    // An invalid index stands for a click on no folder at all.
    importar(QModelIndex(), pastaArquivos.filePath(QStringLiteral("Pequeno.vesk")));

    const int novo = kb.valor(QStringLiteral("SELECT MAX(VESK_CONVERSAO_ID) FROM VESK_CONVERSAO")).toInt();
    // The import adds a new project instead of writing over the one it was exported from.
    EXPECT_NE(novo, original);
    // A folder of 0 is how a project with no folder is read back.
    EXPECT_EQ(pastaDoProjeto(novo), 0);
    EXPECT_TRUE(no(TipoNoArvore::Projeto, novo, 0).isValid());
}

TEST_F(ProjectTreePackageTest, ACancelledOrRefusedImportLeavesTheKnowledgeBaseAndRefillsTheTree)
{
    kb.criarProjeto(QStringLiteral("Existente"));
    QFile quebrado(pastaArquivos.filePath(QStringLiteral("quebrado.vesk")));
    ASSERT_TRUE(quebrado.open(QIODevice::WriteOnly));
    // The bytes open with the ZIP local-header signature and go on as plain text, giving a file
    // that is not a valid package.
    quebrado.write("PK\x03\x04 isto não é um pacote");
    quebrado.close();
    // resposta answers the confirmation question, arquivo is the file chosen, and erro says
    // whether exactly one error message is expected. "answered No" uses the broken file, so any
    // error there would mean the file was read in spite of the No.
    const struct {
        const char* caso;
        bool resposta;
        QString arquivo;
        bool erro;
    } casos[] = {
        {"answered No", false, quebrado.fileName(), false},
        {"no file chosen", true, QString(), false},
        {"not a package", true, quebrado.fileName(), true},
        {"a missing file", true, pastaArquivos.filePath(QStringLiteral("nao_existe.vesk")), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The tree is filled at the start of each case. The "Por fora" project added just after is
        // therefore missing from it until the import fills the tree again.
        arvore->CarregarArvore();
        // Counted before "Por fora" is added, so a refused import leaves the count at N+1. For
        // example, 1 existing row becomes 2 with "Por fora" and stays 2.
        const QMap<QString, int> antes = ContagemDeLinhas(kb);
        // A project added behind the tree's back shows once the tree is filled again.
        const int porFora = kb.criarProjeto(QStringLiteral("Por fora"));
        ui.erros.clear();
        ui.informacoes.clear();
        // Set for every case, because a previous case may have left a different answer.
        ui.resposta = c.resposta;

        importar(QModelIndex(), c.arquivo);

        EXPECT_EQ(ui.erros.size(), c.erro ? 1 : 0) << ui.erros.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(ui.informacoes.contains(QStringLiteral("Importação Realizada com Sucesso.")));
        EXPECT_EQ(ContagemDeLinhas(kb).value(QStringLiteral("VESK_CONVERSAO")), antes.value(QStringLiteral("VESK_CONVERSAO")) + 1);
        EXPECT_EQ(ui.aguardesAbertos, 0);
        // Only a Yes refills the tree, so "Por fora" is visible exactly when resposta is true.
        EXPECT_EQ(no(TipoNoArvore::Projeto, porFora, 0).isValid(), c.resposta)
            << "the tree is filled again once the import was confirmed";
    }
}

TEST_F(ProjectTreePackageTest, ACancelledExportWritesNothingAndSaysNothing)
{
    const int original = kb.criarProjeto(QStringLiteral("Projeto"));
    arvore->CarregarArvore();

    // An empty file answer plays a cancelled save dialog. The expected result is no message and no
    // file in the folder.
    exportar(original, QString());

    EXPECT_TRUE(ui.informacoes.isEmpty());
    EXPECT_TRUE(ui.erros.isEmpty());
    EXPECT_TRUE(QDir(pastaArquivos.path()).entryList(QDir::Files).isEmpty());
}
