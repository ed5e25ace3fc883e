// The data dictionary of a target table on real targets (SQLite, PostgreSQL, Firebird,
// MariaDB) and a real knowledge base: the column page reads the live table's columns
// (position, type, required, primary key) into the entry, keyed by the table's name;
// comments are saved and shared by every project; the synchronisation follows dropped,
// added and moved columns; comments are reused from other tables; leaving the page asks.
#include "common/repository/project_repository_dictionary.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/rich_text_editor.h"
#include "editors/dictionary/modelo_itens_dicionario.h"
#include "editors/dictionary/tfrm_dicionario_dados.h"
#include "richtext/rich_text.h"
#include "tests/editors/kb_editors_fixture.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// The item rows as "pos|PK|name|required|deleted|comment".
QStringList itensNaBase(KbEditorsFixture& f, const QString& tabela)
{
    // Rows are ordered by the deleted flag and then by position, so live columns come first and
    // deleted ones last. Each value is trimmed, and a NULL comment becomes an empty field.
    QStringList r;
    for (const QVariantList& l :
         f.kb.linhas(QStringLiteral("SELECT DI.VESK_DICIONARIO_ITEM_POS, DI.VESK_DICIONARIO_ITEM_KEY, "
                                    "DI.VESK_DICIONARIO_ITEM_CAMPO, DI.VESK_DICIONARIO_ITEM_OBRIG, "
                                    "DI.VESK_DICIONARIO_ITEM_EXCLUIDO, DI.VESK_DICIONARIO_ITEM_DESCRICAO "
                                    "FROM VESK_DICIONARIO_ITEM DI JOIN VESK_DICIONARIO D ON D.VESK_DICIONARIO_ID = "
                                    "DI.VESK_DICIONARIO_ID WHERE D.VESK_DICIONARIO_TABELA = ? "
                                    "ORDER BY DI.VESK_DICIONARIO_ITEM_EXCLUIDO, DI.VESK_DICIONARIO_ITEM_POS"),
                         {tabela})) {
        QStringList partes;
        for (const QVariant& v : l)
            partes << v.toString().trimmed();
        r << partes.join(QLatin1Char('|'));
    }
    return r;
}

// Opens the dictionary window for a table on the "Destino" target, shows it at once, and destroys
// it when the helper goes out of scope.
class JanelaDicionario {
public:
    JanelaDicionario(KbEditorsFixture& f, const QString& tabela) : f_(f)
    {
        janela = std::make_unique<TfrmDicionarioDados>(f.t.dm, tabela, QStringLiteral("Destino"));
        janela->show();
    }
    QTabWidget* paginas() { return janela->findChild<QTabWidget*>(QStringLiteral("cxPageControl1")); }
    void irParaCampos() { paginas()->setCurrentIndex(1); }
    void voltarParaTabela() { paginas()->setCurrentIndex(0); }
    // Finds a model row by column name, ignoring case and surrounding blanks, and returns -1 when
    // there is none. In that case comentar's setData gets an invalid index and its ASSERT fails.
    int linha(const QString& campo)
    {
        const auto& itens = janela->itens().itens();
        for (int i = 0; i < itens.size(); ++i)
            if (itens[i].campo.trimmed().compare(campo, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    void comentar(const QString& campo, const QString& texto)
    {
        ModeloItensDicionario& m = janela->itens();
        ASSERT_TRUE(m.setData(m.index(linha(campo), ModeloItensDicionario::Comentario), texto));
    }
    void clicar(const char* nome) { QTest::mouseClick(janela->findChild<QPushButton*>(QLatin1String(nome)), Qt::LeftButton); }

    std::unique_ptr<TfrmDicionarioDados> janela;

private:
    KbEditorsFixture& f_;
};

struct CasoDestino {
    BaseReal base;
    const char* criar;        // the table, as each kind writes it
    const char* tabela;       // its name as the kind lists it
};

class DicionarioPorDestino : public ::testing::TestWithParam<CasoDestino> {};

}  // namespace

TEST_P(DicionarioPorDestino, ColumnsOfTheLiveTableAreDocumentedAndCommentsComeBack)
{
    KbEditorsFixture f;
    // The test is skipped when that kind of server cannot be reached.
    if (!f.conectarDestino(GetParam().base))
        GTEST_SKIP() << "server not available";
    f.destino().executar({QLatin1String(GetParam().criar)});
    const QString tabela = QLatin1String(GetParam().tabela);
    {
        // Opened with a "(12)" suffix, but the title, and the entry id looked up below, use only
        // the bare table name.
        JanelaDicionario d(f, tabela + QStringLiteral("(12)"));
        EXPECT_EQ(d.janela->windowTitle(), QStringLiteral("Dicionário de Dados Tabela ") + tabela);
        // Opening the window creates no entry. Moving to the column page does.
        EXPECT_EQ(GetIdDicionario(tabela, f.kb.conexao()), 0) << "nothing is created by opening";
        d.irParaCampos();
        // Warning mode reports model problems without aborting the test.
        QAbstractItemModelTester tester(&d.janela->itens(), QAbstractItemModelTester::FailureReportingMode::Warning);
        EXPECT_NE(GetIdDicionario(tabela, f.kb.conexao()), 0);
        // 0-based positions, then the S/N flags for primary key, required and deleted, and an
        // empty comment. Upper-cased because PostgreSQL lists its names in lower case.
        const QStringList esperado{QStringLiteral("0|S|ID|S|N|"), QStringLiteral("1|N|NOME|S|N|"),
                                   QStringLiteral("2|N|OBS|N|N|")};
        QStringList lidos = itensNaBase(f, tabela);
        for (QString& l : lidos)
            l = l.toUpper();
        EXPECT_EQ(lidos, esperado);
        ASSERT_EQ(d.janela->itens().rowCount(), 3);
        for (const ItemDicionario& item : d.janela->itens().itens())
            EXPECT_FALSE(item.tipo.trimmed().isEmpty()) << item.campo.toStdString();
        // One wait message, raised while the columns were read.
        EXPECT_EQ(f.t.ui.aguardes, QStringList{QStringLiteral("Aguarde Consultando Dados...")});
        EXPECT_EQ(f.t.ui.aguardesAbertos, 0);

        d.comentar(QStringLiteral("NOME"), QStringLiteral("Nome completo do cliente"));
        // The table description goes into the rich text editor. It is stored as RTF, which is why
        // it is converted back to plain text below.
        d.janela->editor()->textEdit()->textCursor().insertText(QStringLiteral("Cadastro de clientes"));
        d.clicar("btnOK");
        EXPECT_FALSE(d.janela->isVisible());
    }
    EXPECT_TRUE(f.t.ui.erros.isEmpty()) << f.t.ui.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(richtext::rtfToPlainText(
                  f.kb.valor(QStringLiteral("SELECT VESK_DICIONARIO_DESCRICAO FROM VESK_DICIONARIO WHERE "
                                            "VESK_DICIONARIO_TABELA = ?"),
                             {tabela})
                      .toString()),
              QStringLiteral("Cadastro de clientes"));

    // Another project with a table of that name sees the same entry.
    const int outro = f.kb.criarProjeto(QStringLiteral("Outro projeto"));
    f.t.dm.contexto().alterar([outro](ContextoExecucao& c) { c.ConversaoAtualId = outro; });
    JanelaDicionario d(f, tabela);
    EXPECT_EQ(d.janela->editor()->textEdit()->toPlainText(), QStringLiteral("Cadastro de clientes"));
    d.irParaCampos();
    EXPECT_EQ(d.janela->itens().itens().at(d.linha(QStringLiteral("NOME"))).comentario,
              QStringLiteral("Nome completo do cliente"));
}

// Each target's NomeBaseReal becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Destinos, DicionarioPorDestino,
    ::testing::Values(
        CasoDestino{BaseReal::SQLite,
                    "CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60) NOT NULL, OBS VARCHAR(200))",
                    "CLIENTES"},
        CasoDestino{BaseReal::Firebird,
                    "CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60) NOT NULL, OBS VARCHAR(200))",
                    "CLIENTES"},
        CasoDestino{BaseReal::PostgreSQL,
                    "CREATE TABLE clientes (id INTEGER NOT NULL PRIMARY KEY, nome VARCHAR(60) NOT NULL, obs VARCHAR(200))",
                    "clientes"},
        CasoDestino{BaseReal::MariaDB,
                    "CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60) NOT NULL, OBS VARCHAR(200))",
                    "CLIENTES"}),
    [](const ::testing::TestParamInfo<CasoDestino>& info) { return NomeBaseReal(info.param.base); });

namespace {

class Dicionario : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(f.conectarDestino(BaseReal::SQLite));
        f.destino().executar({QStringLiteral("CREATE TABLE PEDIDOS (ID INTEGER NOT NULL PRIMARY KEY, CPF VARCHAR(14), "
                                             "VALOR NUMERIC(12,2), OBS VARCHAR(100))")});
    }
    KbEditorsFixture f;
};

}  // namespace

TEST_F(Dicionario, SynchronisationFollowsDroppedAddedAndMovedColumns)
{
    {
        JanelaDicionario d(f, QStringLiteral("PEDIDOS"));
        d.irParaCampos();
        d.comentar(QStringLiteral("OBS"), QStringLiteral("Observação livre"));
        d.clicar("btnOK");
    }
    // In the new table VALOR is dropped, OBS moves to position 1, CPF to position 2, and CLIENTE
    // is added as required at position 3.
    f.destino().executar({QStringLiteral("DROP TABLE PEDIDOS"),
                          QStringLiteral("CREATE TABLE PEDIDOS (ID INTEGER NOT NULL PRIMARY KEY, OBS VARCHAR(100), "
                                         "CPF VARCHAR(14), CLIENTE INTEGER NOT NULL)")});
    JanelaDicionario d(f, QStringLiteral("PEDIDOS"));
    d.irParaCampos();
    // Live columns take their new positions, and OBS keeps its comment through the move. VALOR
    // stays at its old position 2 with the deleted flag S, and is listed last because of the
    // ordering.
    EXPECT_EQ(itensNaBase(f, QStringLiteral("PEDIDOS")),
              (QStringList{QStringLiteral("0|S|ID|S|N|"), QStringLiteral("1|N|OBS|N|N|Observação livre"),
                           QStringLiteral("2|N|CPF|N|N|"), QStringLiteral("3|N|CLIENTE|S|N|"),
                           QStringLiteral("2|N|VALOR|N|S|")}));
    // The dropped column stays listed, struck out, at its old position.
    const int valor = d.linha(QStringLiteral("VALOR"));
    ASSERT_GE(valor, 0);
    const QModelIndex celula = d.janela->itens().index(valor, ModeloItensDicionario::Campo);
    EXPECT_TRUE(celula.data(Qt::FontRole).value<QFont>().strikeOut());
    // The dropped column's name is struck out on a light yellow background. Its comment stays
    // editable while the name does not.
    EXPECT_EQ(celula.data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xFF, 0xE0));
    EXPECT_FALSE(d.janela->itens().index(d.linha(QStringLiteral("CPF")), ModeloItensDicionario::Campo)
                     .data(Qt::FontRole)
                     .value<QFont>()
                     .strikeOut());
    const QModelIndex comentario = d.janela->itens().index(valor, ModeloItensDicionario::Comentario);
    EXPECT_TRUE(comentario.flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(celula.flags() & Qt::ItemIsEditable);

    // A column that comes back is a live column again.
    f.destino().executar({QStringLiteral("ALTER TABLE PEDIDOS ADD COLUMN VALOR NUMERIC(12,2)")});
    d.voltarParaTabela();
    d.irParaCampos();
    EXPECT_EQ(itensNaBase(f, QStringLiteral("PEDIDOS")).last(), QStringLiteral("4|N|VALOR|N|N|"));
}

TEST_F(Dicionario, TableThatCannotBeReadMarksNoColumnDeleted)
{
    {
        JanelaDicionario d(f, QStringLiteral("PEDIDOS"));
        d.irParaCampos();
        d.clicar("btnOK");
    }
    // With both target connections closed the table cannot be read. The stored columns must then
    // be kept as they are rather than all marked deleted.
    f.t.dm.SQLConectionBaseDestino().close();
    f.t.dm.ZConnectionDestino().close();
    JanelaDicionario d(f, QStringLiteral("PEDIDOS"));
    d.irParaCampos();
    for (const QString& item : itensNaBase(f, QStringLiteral("PEDIDOS")))
        EXPECT_TRUE(item.section(QLatin1Char('|'), 4, 4) == QLatin1String("N")) << item.toStdString();
    EXPECT_EQ(d.janela->itens().rowCount(), 4);
}

TEST_F(Dicionario, ReusedCommentsComeFromTheLatestColumnOfThatNameAndAreSavedOnlyOnOk)
{
    f.destino().executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER, CPF VARCHAR(14))"),
                          QStringLiteral("CREATE TABLE FORNECEDORES (ID INTEGER, CPF VARCHAR(14))")});
    // FORNECEDORES is commented second, so its CPF text is the latest and is the one that gets
    // reused.
    for (const auto& [tabela, texto] : {std::pair{"CLIENTES", "CPF do cliente"}, std::pair{"FORNECEDORES", "CPF do sócio"}}) {
        JanelaDicionario d(f, QLatin1String(tabela));
        d.irParaCampos();
        d.comentar(QStringLiteral("CPF"), QString::fromUtf8(texto));
        d.clicar("btnOK");
    }
    JanelaDicionario d(f, QStringLiteral("PEDIDOS"));
    d.irParaCampos();
    // OBS already has a comment, which the reuse must leave alone. ID has no comment on any other
    // table, so it stays empty.
    d.comentar(QStringLiteral("OBS"), QStringLiteral("já escrito"));
    // Answers yes to the confirmation question that the reuse asks.
    f.t.ui.resposta = true;
    QAction* reaproveitar = d.janela->menuGrade()->findChild<QAction*>(QStringLiteral("ReaproveitarComentarios1"));
    ASSERT_NE(reaproveitar, nullptr);
    EXPECT_EQ(reaproveitar->text(), QStringLiteral("&Reaproveitar Comentários"));
    EXPECT_FALSE(d.janela->menuGrade()->findChild<QAction*>(QStringLiteral("TestedeIntegracao1"))->isVisible());
    reaproveitar->trigger();
    ASSERT_EQ(f.t.ui.perguntas.size(), 1);
    EXPECT_TRUE(f.t.ui.perguntas[0].startsWith(QStringLiteral("Atenção esta rotina irá pesquisar no dicionário")));
    EXPECT_EQ(f.t.ui.informacoes, QStringList{QStringLiteral("Comentários Importados com Sucesso.")});
    const auto& itens = d.janela->itens().itens();
    EXPECT_EQ(itens.at(d.linha(QStringLiteral("CPF"))).comentario, QStringLiteral("CPF do sócio"));
    EXPECT_EQ(itens.at(d.linha(QStringLiteral("OBS"))).comentario, QStringLiteral("já escrito"));
    EXPECT_EQ(itens.at(d.linha(QStringLiteral("ID"))).comentario, QString());
    // The reuse changes only the grid: CPF, at position 1, is still stored without a comment until
    // OK.
    EXPECT_EQ(itensNaBase(f, QStringLiteral("PEDIDOS")).at(1), QStringLiteral("1|N|CPF|N|N|")) << "not saved yet";

    // Nothing left to reuse.
    f.t.ui.informacoes.clear();
    // With CPF now filled there is nothing left to import, so only the message is shown.
    reaproveitar->trigger();
    EXPECT_EQ(f.t.ui.informacoes, QStringList{QStringLiteral("Não à comentários para os campos listados abaixo.")});

    d.clicar("btnOK");
    EXPECT_EQ(itensNaBase(f, QStringLiteral("PEDIDOS")).at(1), QStringLiteral("1|N|CPF|N|N|CPF do sócio"));
}

TEST_F(Dicionario, LeavingTheColumnPageAsksAndNoStillLetsOkSaveWhileCancelDrops)
{
    const QString pergunta = QStringLiteral("Atenção houve alterações nos comentários dos campos.\r\nDeseja Salvar Alterações?");
    {
        JanelaDicionario d(f, QStringLiteral("PEDIDOS"));
        d.irParaCampos();
        d.comentar(QStringLiteral("CPF"), QStringLiteral("Documento"));
        // Answering no on leaving the page saves nothing but keeps the edit in the grid, so OK
        // still saves it.
        f.t.ui.resposta = false;
        d.voltarParaTabela();
        EXPECT_EQ(f.t.ui.perguntas, QStringList{pergunta});
        EXPECT_EQ(itensNaBase(f, QStringLiteral("PEDIDOS")).at(1), QStringLiteral("1|N|CPF|N|N|"));
        EXPECT_EQ(d.janela->itens().itens().at(d.linha(QStringLiteral("CPF"))).comentario, QStringLiteral("Documento"));
        d.clicar("btnOK");
        EXPECT_EQ(itensNaBase(f, QStringLiteral("PEDIDOS")).at(1), QStringLiteral("1|N|CPF|N|N|Documento"));
    }
    {
        f.t.ui.perguntas.clear();
        JanelaDicionario d(f, QStringLiteral("PEDIDOS"));
        d.irParaCampos();
        // A blank comment answered with yes is saved as NULL, which reads back as an empty field.
        d.comentar(QStringLiteral("CPF"), QStringLiteral("  "));
        f.t.ui.resposta = true;
        d.voltarParaTabela();
        EXPECT_EQ(f.t.ui.perguntas, QStringList{pergunta});
        EXPECT_EQ(itensNaBase(f, QStringLiteral("PEDIDOS")).at(1), QStringLiteral("1|N|CPF|N|N|")) << "blank stores NULL";
        d.irParaCampos();
        d.comentar(QStringLiteral("CPF"), QStringLiteral("descartado"));
        // Cancel discards the later edit, so the stored row keeps the NULL.
        d.clicar("btnCancelar");
        EXPECT_EQ(itensNaBase(f, QStringLiteral("PEDIDOS")).at(1), QStringLiteral("1|N|CPF|N|N|"));
    }
    // Unchanged: no question.
    f.t.ui.perguntas.clear();
    JanelaDicionario d(f, QStringLiteral("PEDIDOS"));
    d.irParaCampos();
    // Leaving the page with nothing changed asks nothing.
    d.voltarParaTabela();
    EXPECT_TRUE(f.t.ui.perguntas.isEmpty());
}

TEST_F(Dicionario, CommentTypedInTheGridCountsWhenOkIsClicked)
{
    JanelaDicionario d(f, QStringLiteral("PEDIDOS"));
    d.irParaCampos();
    auto* grade = d.janela->findChild<GridView*>(QStringLiteral("cxGridDicionario"));
    // Puts the current cell on VALOR's comment column.
    grade->setCurrentIndex(grade->model()->index(d.linha(QStringLiteral("VALOR")), ModeloItensDicionario::Comentario));
    // The first key opens the cell's editor, which takes the rest.
    QTest::keyClick(grade, 'T');
    QLineEdit* celula = nullptr;
    // Polls until the cell editor appears inside the grid's viewport.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (celula = grade->viewport()->findChild<QLineEdit*>()) != nullptr; }))
        << "the key opens the cell's editor";
    QTest::keyClicks(celula, QStringLiteral("otal com impostos"));
    // The first key landed in the editor, so its text is the full "Total com impostos".
    EXPECT_EQ(celula->text(), QStringLiteral("Total com impostos"));
    // OK is clicked while the cell editor is still open, and the typed text is saved at VALOR's
    // position 2.
    d.clicar("btnOK");
    EXPECT_EQ(itensNaBase(f, QStringLiteral("PEDIDOS")).at(2), QStringLiteral("2|N|VALOR|N|N|Total com impostos"));
}
