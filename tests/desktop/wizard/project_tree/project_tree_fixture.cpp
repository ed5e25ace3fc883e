/*
 * Provides the helpers behind the project-tree tests. SetUp connects the data module to the
 * knowledge-base file, builds the tree, puts a fatal model tester on the tree's model and shows
 * the widget. pasta and projeto write rows with bound values and return their ids, and the tests
 * then load the tree and read it back through arvoreComoTexto, no and pastaDoProjeto. TearDown
 * drops the tester before the tree and closes the connection last.
 */
#include "tests/desktop/wizard/project_tree/project_tree_fixture.h"

#include "desktop/wizard/project_tree/visao_arvore_projetos.h"
#include "tests/support/desktop_fixture.h"

namespace {

QVariant inteiroOuNulo(std::optional<int> valor)
{
    // A null int variant binds SQL NULL, so a folder with no parent is stored at the top.
    return valor ? QVariant(*valor) : QVariant(QMetaType::fromType<int>());
}

// Ids of 0 or less bind NULL, so the database supplies the id, which RETURNING then gives back.
QVariant idOuGerador(int id) { return id > 0 ? QVariant(id) : QVariant(QMetaType::fromType<int>()); }

}  // namespace

void ProjectTreeTest::SetUp()
{
    // If the connection fails, the recorded UI errors appear as the failure message.
    ASSERT_TRUE(conectarBaseConhecimento(dm, kb.arquivo())) << ui.erros.join(QLatin1Char('\n')).toStdString();
    arvore = std::make_unique<ArvoreProjetos>(dm);
    // Fatal mode stops the test at the first inconsistency the tester finds in the model.
    verificador = std::make_unique<QAbstractItemModelTester>(&arvore->modelo(),
                                                             QAbstractItemModelTester::FailureReportingMode::Fatal);
    arvore->resize(420, 360);
    arvore->show();
}

void ProjectTreeTest::TearDown()
{
    // The tester watches the model that the tree owns, so it must go before the tree does.
    verificador.reset();
    arvore.reset();
    // The data module's connection goes before the knowledge base's folder.
    dm.SQLConectionBaseOstravelt().close();
}

int ProjectTreeTest::pasta(const QString& nome, std::optional<int> pai, int id)
{
    // RETURNING yields the id whether it was explicit or generated. The two value(0) calls take
    // the first column of the first row.
    return kb.linhas(QStringLiteral("INSERT INTO VESK_CONVERSAO_PASTA (VESK_CONVERSAO_PASTA_ID, VESK_CONVERSAO_NOME_PASTA, "
                                    "VESK_CONVERSAO_PASTA_ID_PAI) VALUES (?, ?, ?) RETURNING VESK_CONVERSAO_PASTA_ID"),
                     {idOuGerador(id), nome, inteiroOuNulo(pai)})
        .value(0)
        .value(0)
        .toInt();
}

int ProjectTreeTest::projeto(const QString& nome, std::optional<int> pasta, int id)
{
    // The project is created loose and then moved into the folder with a separate update.
    const int criado = kb.criarProjeto(nome, id);
    if (pasta)
        kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO SET VESK_CONVERSAO_PASTA_ID = ? WHERE VESK_CONVERSAO_ID = ?"),
                    {*pasta, criado});
    return criado;
}

QStringList ProjectTreeTest::arvoreComoTexto() const
{
    QStringList linhas;
    for (const QModelIndex& i : modelo().todosEmOrdem())
        linhas << QStringLiteral("%1%2%3 [%4] %5")
                      .arg(QString(2 * modelo().nivel(i), QLatin1Char(' ')),
                           modelo().ehPasta(i) ? QStringLiteral("P") : QStringLiteral("C"))
                      .arg(modelo().id(i))
                      .arg(modelo().nome(i))
                      .arg(modelo().figura(i));
    return linhas;
}

// Because the lookup takes the node type, a folder and a project with the same id resolve to
// different nodes.
QModelIndex ProjectTreeTest::no(TipoNoArvore tipo, int id, int nivel) const { return modelo().localizar(tipo, id, nivel); }

void ProjectTreeTest::clicar(const QModelIndex& alvo)
{
    arvore->visao()->setCurrentIndex(alvo);
    // After moving the current index, this runs the click handler a mouse click would run, which
    // recomputes the menu.
    arvore->lstListaConveraoClick();
}

void ProjectTreeTest::expandirTudo()
{
    // Expanding the top-level folders first triggers the load of all folder content. The walk
    // below then reaches the subfolders too.
    for (int i = 0; i < modelo().rowCount(); ++i)
        arvore->visao()->expand(modelo().index(i, 0));
    // The node list is taken once before the loop, so the nodes it holds are the ones present
    // after the first pass.
    for (const QModelIndex& i : modelo().todosEmOrdem())
        if (modelo().ehPasta(i))
            arvore->visao()->expand(i);
}

int ProjectTreeTest::pastaDoProjeto(int id)
{
    // A NULL folder id converts to 0, which is how a project outside every folder reads.
    return kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_PASTA_ID FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_ID = ?"), {id})
        .toInt();
}
