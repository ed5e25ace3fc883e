// The validations window on a real knowledge base with a SQLite source and a PostgreSQL
// target: a new validation starts on the source and saves the editor's query; saving
// checks the description, then the query, then the side; the query being edited runs on
// its side into the result panel (F9), an error in its memo; "Geral" and "Atual" run the
// project's validations into the report of the notes window; "&Validação" waits while a
// row is edited.
#include "common/kb/kb_dataset.h"
#include "desktop/base/grid_view.h"
#include "editors/code/completion_source.h"
#include "editors/code/query_result_panel.h"
#include "editors/code/sql_editor.h"
#include "editors/project/tfrm_anotacoes_tabelas.h"
#include "editors/project/tfrm_cad_validacoes.h"
#include "richtext/rich_text.h"
#include "tests/editors/kb_editors_fixture.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The source holds three CLIENTES rows, of which Ana (1) and Cecília (3) have no CPF. Without
// SQLite the test is skipped. Without PostgreSQL it fails when servers are required and is skipped
// otherwise.
class JanelaValidacoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!f.conectarOrigem(BaseReal::SQLite))
            GTEST_SKIP() << "SQLite not available";
        f.origem().executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER PRIMARY KEY, NOME VARCHAR(40), CPF VARCHAR(14))"),
                             QStringLiteral("INSERT INTO CLIENTES VALUES (1, 'Ana', NULL)"),
                             QStringLiteral("INSERT INTO CLIENTES VALUES (2, 'Bruno', '123')"),
                             QStringLiteral("INSERT INTO CLIENTES VALUES (3, 'Cecília', NULL)")});
        if (!f.conectarDestino(BaseReal::PostgreSQL)) {
            if (serversRequired())
                FAIL() << "PostgreSQL server missing";
            GTEST_SKIP() << "PostgreSQL not available";
        }
        QStringList comandos{QStringLiteral("CREATE TABLE pedidos (id integer primary key, cliente integer)")};
        // Worked example: i = 3 gives NULL and i = 4 gives client 1, so ids 3, 6, ..., 30 (10
        // rows) have no client.
        for (int i = 1; i <= 30; ++i)
            comandos << QStringLiteral("INSERT INTO pedidos VALUES (%1, %2)").arg(i).arg(i % 3 == 0 ? QStringLiteral("NULL") : QString::number(i % 3));
        f.destino().executar(comandos);
        principal.show();
    }

    void TearDown() override
    {
        // The window goes before principal, and the shared notes window, a child of principal, is
        // rejected so that no report stays open.
        janela_.reset();
        if (auto* notas = principal.findChild<TfrmAnotacoesTabelas*>())
            notas->reject();
    }

    // Rows are inserted directly into the knowledge base. lado 1 is the source and 2 the target,
    // as the stored values at 719 and 730 show.
    int validacao(const QString& descricao, const QString& sql, int lado)
    {
        return f.kb.inserir(QStringLiteral("VESK_VALIDACOES"),
                            {{QStringLiteral("VESK_CONVERSAO_ID"), f.projeto},
                             {QStringLiteral("VESK_VALIDACOES_DESC"), descricao},
                             {QStringLiteral("VESK_VALIDACOES_SQL"), sql},
                             {QStringLiteral("VESK_VALIDACOES_TYPE_FIND"), lado}});
    }

    TfrmCadValidacoes& janela()
    {
        // The window is built on first use, so a test can insert validations before it loads them
        // (as at 810). The tester is attached at the same moment.
        if (!janela_) {
            janela_ = std::make_unique<TfrmCadValidacoes>(f.t.dm, QStringLiteral("CLIENTES"), QStringLiteral("pedidos"),
                                                          f.projeto, &principal);
            janela_->show();
            tester_ = std::make_unique<QAbstractItemModelTester>(janela_->grid()->model());
        }
        return *janela_;
    }
    template <typename T>
    T* filho(const char* nome)
    {
        // EXPECT rather than ASSERT keeps the test running, so callers get nullptr when a name is
        // missing.
        T* w = janela().findChild<T*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    void clicar(const char* botao) { QTest::mouseClick(filho<QAbstractButton>(botao), Qt::LeftButton); }
    void escolher(const char* item)
    {
        // The action is looked up in the menu of the "&Validação" button. A disabled action stops
        // the test instead of being triggered silently.
        QAction* acao = janela().btnValidacao()->menu()->findChild<QAction*>(QLatin1String(item));
        ASSERT_NE(acao, nullptr);
        ASSERT_TRUE(acao->isEnabled()) << item;
        acao->trigger();
    }
    // The report as the notes window shows it, line by line, without trailing spaces and
    // blank lines.
    QStringList relatorio()
    {
        auto* notas = principal.findChild<TfrmAnotacoesTabelas*>();
        // Only a visible notes window in report mode (tag 3) counts; otherwise the report is
        // empty.
        if (!notas || !notas->isVisible() || notas->tag() != 3)
            return {};
        QStringList linhas;
        for (const QString& linha : notas->DbRichEditAnotacoesTabelas()->toPlainText().split(QLatin1Char('\n')))
            if (!linha.trimmed().isEmpty())
                linhas << linha.trimmed();
        return linhas;
    }
    qlonglong validacoesGravadas()
    {
        return f.kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_VALIDACOES")).toLongLong();
    }

    KbEditorsFixture f;
    QWidget principal;
    std::unique_ptr<TfrmCadValidacoes> janela_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

}  // namespace

TEST_F(JanelaValidacoes, NewValidationStartsOnTheSourceAndSavesTheEditorsQuery)
{
    // Step 4 empties the completion lists when it refreshes; the window loads its side's words then.
    for (const char* lado : {"Origem", "Destino"})
        FonteCompletarSQL::doLado(f.t.dm, QLatin1String(lado)).esvaziar();
    EXPECT_TRUE(janela().btnValidacao()->isEnabled());
    clicar("btnNovo");
    EXPECT_EQ(filho<QComboBox>("cbTipoConexao")->currentText(), QStringLiteral("Origem"));
    EXPECT_FALSE(janela().btnValidacao()->isEnabled()) << "no run while a row is being added";
    EXPECT_EQ(janela().editorSQL()->fonte()->lado(), QStringLiteral("Origem"));
    EXPECT_TRUE(janela().editorSQL()->fonte()->tabelas().contains(QStringLiteral("CLIENTES")))
        << "the source tables are offered";
    QTest::keyClicks(filho<QLineEdit>("edtDescricao"), QStringLiteral("Clientes sem CPF"));
    janela().editorSQL()->setText(QStringLiteral("SELECT ID, NOME FROM CLIENTES WHERE CPF IS NULL"));
    clicar("btnGravar");
    EXPECT_TRUE(f.t.ui.mensagens().isEmpty()) << f.t.ui.mensagens().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(janela().editando());
    EXPECT_TRUE(janela().btnValidacao()->isEnabled());
    const QList<QVariantList> linhas = f.kb.linhas(
        QStringLiteral("SELECT VESK_CONVERSAO_ID, VESK_VALIDACOES_DESC, VESK_VALIDACOES_SQL, VESK_VALIDACOES_TYPE_FIND, "
                       "VESK_VALIDACOES_OCORR FROM VESK_VALIDACOES"));
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0][0].toInt(), f.projeto);
    EXPECT_EQ(linhas[0][1].toString(), QStringLiteral("Clientes sem CPF"));
    EXPECT_EQ(linhas[0][2].toString(), QStringLiteral("SELECT ID, NOME FROM CLIENTES WHERE CPF IS NULL"));
    // A new row's default, Origem, is stored as 1.
    EXPECT_EQ(linhas[0][3].toInt(), 1);
    EXPECT_TRUE(linhas[0][4].isNull()) << "the occurrence column stays empty";

    // Changed to the target: the editor comes back with the stored query.
    clicar("btnAlterar");
    EXPECT_EQ(janela().editorSQL()->text(), QStringLiteral("SELECT ID, NOME FROM CLIENTES WHERE CPF IS NULL"));
    // Index 1 is Destino, which is stored as 2 and switches the editor's completion to the target
    // tables.
    filho<QComboBox>("cbTipoConexao")->setCurrentIndex(1);
    EXPECT_EQ(janela().editorSQL()->fonte()->lado(), QStringLiteral("Destino"));
    EXPECT_TRUE(janela().editorSQL()->fonte()->tabelas().contains(QStringLiteral("pedidos")));
    janela().editorSQL()->setText(QStringLiteral("SELECT id FROM pedidos WHERE cliente IS NULL"));
    clicar("btnGravar");
    EXPECT_EQ(f.kb.valor(QStringLiteral("SELECT VESK_VALIDACOES_TYPE_FIND FROM VESK_VALIDACOES")).toInt(), 2);
    EXPECT_EQ(f.kb.valor(QStringLiteral("SELECT VESK_VALIDACOES_SQL FROM VESK_VALIDACOES")).toString(),
              QStringLiteral("SELECT id FROM pedidos WHERE cliente IS NULL"));
}

TEST_F(JanelaValidacoes, SavingAsksForTheDescriptionThenTheQueryThenTheSide)
{
    clicar("btnNovo");
    // With both description and query empty, only the description warning appears, which shows the
    // order of the checks.
    clicar("btnGravar");
    EXPECT_EQ(f.t.ui.avisos, QStringList{QStringLiteral("Informe a Descrição da Ocorrência.")})
        << "the empty query is not looked at before the description";
    EXPECT_EQ(janela().focusWidget(), filho<QLineEdit>("edtDescricao"));

    QTest::keyClicks(filho<QLineEdit>("edtDescricao"), QStringLiteral("Pedidos sem cliente"));
    // A query of only spaces and line breaks counts as empty.
    janela().editorSQL()->setText(QStringLiteral("   \n  "));
    clicar("btnGravar");
    EXPECT_EQ(f.t.ui.avisos.value(1), QStringLiteral("Informe o SQL para ser Gerado a Ocorrência."));
    EXPECT_EQ(janela().focusWidget(), janela().editorSQL());

    janela().editorSQL()->setText(QStringLiteral("SELECT id FROM pedidos WHERE cliente IS NULL"));
    QComboBox* lado = filho<QComboBox>("cbTipoConexao");
    lado->setFocus();
    // Delete clears the combo to index -1, which reaches the null check on save.
    QTest::keyClick(lado, Qt::Key_Delete);
    EXPECT_EQ(lado->currentIndex(), -1) << "the clear key leaves the row without a side";
    clicar("btnGravar");
    EXPECT_EQ(f.t.ui.avisos.value(2), QStringLiteral("O campo em foco não pode ser nulo !"));
    EXPECT_TRUE(janela().editando()) << "what was typed stays";
    EXPECT_EQ(validacoesGravadas(), 0);

    lado->setCurrentIndex(lado->findText(QStringLiteral("Destino")));
    clicar("btnGravar");
    EXPECT_FALSE(janela().editando());
    EXPECT_EQ(validacoesGravadas(), 1);
    // Exactly three warnings were collected, one for each refused save, and the successful save
    // adds none.
    EXPECT_EQ(f.t.ui.avisos.size(), 3);
}

TEST_F(JanelaValidacoes, TheQueryBeingEditedRunsOnItsSideIntoTheResultPanel)
{
    clicar("btnNovo");
    PainelResultadoConsulta* painel = janela().painelResultado();
    EXPECT_FALSE(painel->isVisible()) << "hidden until a query runs";
    EXPECT_EQ(filho<QLineEdit>("rxFirst")->text(), QStringLiteral("100"));
    filho<QComboBox>("cbTipoConexao")->setCurrentIndex(1);
    // The first-rows limit of 5 is what the panel's primeiros reports at 784.
    filho<QLineEdit>("rxFirst")->setText(QStringLiteral("5"));
    janela().editorSQL()->setText(QStringLiteral("  SELECT id FROM pedidos ORDER BY id  "));
    janela().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela()));
    janela().editorSQL()->setFocus();
    QTest::keyClick(janela().editorSQL(), Qt::Key_F9);
    ASSERT_TRUE(QTest::qWaitFor([painel] { return painel->isVisible(); })) << "F9 runs the query";
    // Showing the panel shrinks the editor to a fixed height of 246.
    EXPECT_EQ(janela().editorSQL()->height(), 246);
    EXPECT_FALSE(painel->mostrandoErro()) << painel->memoErros()->toPlainText().toStdString();
    QAbstractItemModel* resultado = painel->grade()->model();
    QAbstractItemModelTester testerResultado(resultado);
    EXPECT_EQ(painel->primeiros(), 5);
    // With 5 as the packet size, the rows read so far are a multiple of 5 and stay below the
    // table's 30.
    EXPECT_EQ(resultado->rowCount() % 5, 0) << "read in packets of the first rows, as the grid needs them";
    EXPECT_LT(resultado->rowCount(), 30);
    EXPECT_EQ(resultado->index(0, 0).data().toInt(), 1);

    // A query of the other side's table fails on this side: the error takes the grid's place.
    janela().editorSQL()->setText(QStringLiteral("SELECT NOME FROM CLIENTES"));
    clicar("btnExecutarSQL");
    EXPECT_TRUE(painel->mostrandoErro());
    EXPECT_TRUE(painel->memoErros()->toPlainText().contains(QStringLiteral("clientes"), Qt::CaseInsensitive));
    filho<QComboBox>("cbTipoConexao")->setCurrentIndex(0);
    clicar("btnExecutarSQL");
    EXPECT_FALSE(painel->mostrandoErro()) << "on the source it runs";
    // On the source the same query returns the three CLIENTES rows.
    EXPECT_EQ(painel->grade()->model()->rowCount(), 3);

    clicar("btnLimparSQL");
    EXPECT_TRUE(janela().editorSQL()->text().isEmpty());
    // Clearing the SQL also hides the result panel.
    EXPECT_FALSE(painel->isVisible());
    clicar("btnCancelar");
    EXPECT_FALSE(janela().editando());
    EXPECT_EQ(validacoesGravadas(), 0);
    EXPECT_TRUE(f.t.ui.mensagens().isEmpty()) << f.t.ui.mensagens().join(QLatin1Char('\n')).toStdString();
}

TEST_F(JanelaValidacoes, GeneralRunReportsEveryValidationAndCurrentOnlyTheSelectedOne)
{
    validacao(QStringLiteral("Clientes sem CPF"), QStringLiteral("SELECT ID, NOME FROM CLIENTES WHERE CPF IS NULL ORDER BY ID"), 1);
    validacao(QStringLiteral("Pedidos sem cliente"), QStringLiteral("SELECT id FROM pedidos WHERE cliente IS NULL AND id <= 6 ORDER BY id"), 2);
    validacao(QStringLiteral("Consulta quebrada"), QStringLiteral("SELECT nao_existe FROM pedidos"), 2);
    // A ruler of 111 dashes ends each reported record, followed by "Fim Registro" and the row's
    // first column in parentheses.
    const QString regua = QString(111, QLatin1Char('-'));

    // "Atual" on the second row: only that validation.
    janela().grid()->setCurrentSourceRow(1);
    escolher("Atual1");
    // Worked example: cliente IS NULL with id <= 6 leaves ids 3 and 6, the only multiples of 3 up
    // to 6, so two records are reported.
    EXPECT_EQ(relatorio(), (QStringList{QStringLiteral("Ocorrência: Pedidos sem cliente"), QStringLiteral("id : 3"),
                                       regua + QStringLiteral(" Fim Registro (3)"), QStringLiteral("id : 6"),
                                       regua + QStringLiteral(" Fim Registro (6)")}))
        << relatorio().join(QLatin1Char('\n')).toStdString();
    // The report is closed so that relatorio reads only the report of the next run.
    principal.findChild<TfrmAnotacoesTabelas*>()->reject();

    escolher("Geral1");
    const QStringList linhas = relatorio();
    const qsizetype clientes = linhas.indexOf(QStringLiteral("Ocorrência: Clientes sem CPF"));
    const qsizetype pedidos = linhas.indexOf(QStringLiteral("Ocorrência: Pedidos sem cliente"));
    const qsizetype quebrada = linhas.indexOf(QStringLiteral("Ocorrência: Consulta quebrada"));
    ASSERT_GE(clientes, 0) << linhas.join(QLatin1Char('\n')).toStdString();
    // The validations are reported in insertion order: clientes, then pedidos, then the broken
    // query.
    EXPECT_GT(pedidos, clientes);
    EXPECT_GT(quebrada, pedidos);
    EXPECT_EQ(linhas.mid(clientes + 1, 3), (QStringList{QStringLiteral("ID : 1"), QStringLiteral("NOME : Ana"),
                                                        regua + QStringLiteral(" Fim Registro (1)")}));
    EXPECT_TRUE(linhas.contains(QStringLiteral("NOME : Cecília")));
    // A failing query is written into the report with its SQL, not raised as a message, as the
    // empty ui messages at 837 confirm.
    EXPECT_EQ(linhas.value(quebrada + 1), QStringLiteral("Erro ao Executar SQL:"));
    EXPECT_EQ(linhas.value(quebrada + 2), QStringLiteral("SELECT nao_existe FROM pedidos")) << "the failing query is listed";
    EXPECT_TRUE(f.t.ui.mensagens().isEmpty()) << f.t.ui.mensagens().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(f.t.ui.aguardesAbertos, 0);
}
