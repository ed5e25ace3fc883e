// Tabs "&2 - SQL/Tabela Origem" and "&5 - Condição Limpar Dados Tabela Destino" over a real
// project: the source text saved with a history row of the version it replaced, two
// versions compared, the results grid and the error text of a failing SQL, the completion
// list as the keys open it, and the clearing condition saved, cancelled and cleared in place.
#include "common/runtime/dm_ostravelt.h"
#include "desktop/wizard/step4/aba_condicao_limpar.h"
#include "desktop/wizard/step4/aba_sql_origem.h"
#include "editors/code/modelo_comparacao.h"
#include "editors/code/query_result_panel.h"
#include "editors/code/sql_editor.h"
#include "editors/code/tfrm_compare_vesk.h"
#include "tests/desktop/wizard/step4_helpers.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include "tests/support/gui_wait.h"

namespace {

// Each test gets a new project with a CLIENTES link, the frame entered with its first row selected
// and the source SQL tab on top; aba stays null if that tab is not an AbaSQLOrigem, which is why
// every test asserts it first.
struct Step4SourceSql : ::testing::Test {
    Step4SourceSql()
    {
        CriarTabelasPadrao(p.origem, p.destino);
        // Album is only here for the completion test, which expects its three columns back sorted
        // as AlbumId, ArtistId, Title.
        p.origem.executar({QStringLiteral("CREATE TABLE Album (AlbumId INTEGER PRIMARY KEY, Title VARCHAR(160), "
                                          "ArtistId INTEGER)")});
        p.conectar();
        // The id returned for the new link is kept in tabela and is the key every knowledge-base
        // query of these tests filters on.
        tabela = incluirLigacao(p, QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), QStringLiteral("N"), 1);
        frame = frameEntrado(p);
        // The row is selected before the tab is switched so the tab opens on this link and not on
        // an empty selection.
        frame->selecionarLinha(0);
        frame->cxPgControl()->setCurrentIndex(static_cast<int>(PaginaEtapa4::SQLOrigem));
        aba = dynamic_cast<AbaSQLOrigem*>(frame->aba(PaginaEtapa4::SQLOrigem));
    }
    // Reads the link's stored source text straight from the knowledge base, so a test sees what
    // was written and not what the editor shows; with no row, both value(0) calls fall back to
    // defaults and the result is an empty string.
    QString origemGravada()
    {
        return p.kb.linhas(QStringLiteral("SELECT VESK_CONVERSAO_TABELA_ORIGEM FROM VESK_CONVERSAO_TABELAS "
                                          "WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                           {tabela})
            .value(0)
            .value(0)
            .toString();
    }
    // Ordered by the SQL text itself and not by when it was saved, so tests compare the contents
    // or the count of the history, not its timeline.
    QStringList historico()
    {
        QStringList r;
        for (const QVariantList& l : p.kb.linhas(QStringLiteral("SELECT VESK_CONVERSAO_TAB_ORIG_SQL FROM VESK_CONVERSAO_TABELA_LOG_SQL "
                                                                "WHERE VESK_CONVERSAO_TABELAS_ID = ? ORDER BY 1"),
                                                 {tabela}))
            r << l[0].toString();
        return r;
    }
    // Exactly one "yes" is queued for the save's confirmation prompt; a second prompt in the same
    // save would find no answer.
    void escreverESalvar(const QString& texto)
    {
        aba->cxDBMemEditorSQL()->setText(texto);
        p.t.ui.respostas = {true};
        aba->btnConfirmarClick();
    }

    ProjetoEtapa4 p;
    int tabela = 0;
    // The frame is owned here, and aba points into it without owning it, so aba lives only as long
    // as frame.
    std::unique_ptr<TfrmFrameGetSetSelTablesConv> frame;
    AbaSQLOrigem* aba = nullptr;
};

}  // namespace

TEST_F(Step4SourceSql, SavingKeepsTheReplacedVersionInTheHistoryAndTwoVersionsCompare)
{
    ASSERT_NE(aba, nullptr);
    EXPECT_EQ(aba->cxDBMemEditorSQL()->text(), QStringLiteral("CLIENTES"));
    // The first save replaces the initial "CLIENTES", so that text is the one row the history then
    // holds.
    escreverESalvar(QStringLiteral("SELECT ID, NOME\nFROM CLIENTES"));
    EXPECT_EQ(p.t.ui.perguntas.value(0), QStringLiteral("Confirma Gravar o SQL/Tabela Abaixo?"));
    EXPECT_EQ(origemGravada(), QStringLiteral("SELECT ID, NOME\nFROM CLIENTES"));
    EXPECT_EQ(historico(), QStringList{QStringLiteral("CLIENTES")});
    // The save sets the flag that asks the frame to reload its fields.
    EXPECT_TRUE(frame->RecarregarCampos);

    escreverESalvar(QStringLiteral("SELECT ID, NOME\nFROM CLIENTES\nWHERE ID > 1"));
    EXPECT_EQ(historico().size(), 2);
    // A save with the text unchanged writes no history row.
    p.t.ui.respostas = {true};
    aba->btnConfirmarClick();
    EXPECT_EQ(historico().size(), 2);

    // Page 1 of the inner control holds the history grid the compare reads its two versions from.
    aba->cxPageControlSQLOrigem()->setCurrentIndex(1);
    GridView* grade = aba->cxGridHistorico();
    ASSERT_EQ(grade->model()->rowCount(), 2);
    // One row selected: refused.
    grade->selectRow(0);
    // With anything other than exactly two rows selected the compare returns no window and only
    // warns.
    EXPECT_EQ(aba->CompareSQL1Click(), nullptr);
    EXPECT_EQ(p.t.ui.avisos.value(0), QStringLiteral("Selecione somente 2 Registros para fazer o Compare"));
    grade->selectAll();
    // A QPointer turns null when the window is destroyed, which is how the close below is seen to
    // delete it.
    QPointer<TfrmCompareVesk> janela = aba->CompareSQL1Click();
    ASSERT_FALSE(janela.isNull());
    WAIT_UNTIL(janela->isVisible());
    EXPECT_EQ(janela->_sourceName1, QStringLiteral("SQL 1"));
    const LineDiff& d = janela->diff();
    // "CLIENTES" against "SELECT ID, NOME / FROM CLIENTES" in one order or the other.
    EXPECT_EQ(d.matches, 0);
    EXPECT_EQ(d.modifies, 1);
    EXPECT_EQ(d.adds + d.deletes, 1);
    janela->close();
    WAIT_UNTIL(janela.isNull());
}

TEST_F(Step4SourceSql, RunningShowsTheRowsOrTheErrorTextAndCancelRestoresTheStoredText)
{
    ASSERT_NE(aba, nullptr);
    EXPECT_FALSE(aba->painelResultadosVisivel());
    aba->cxDBMemEditorSQL()->setText(QStringLiteral("SELECT ID, NOME FROM CLIENTES ORDER BY ID"));
    // Running shows the results panel; the row count is waited for because the grid can still be
    // filling after the click returns.
    aba->btnExecutarClick();
    EXPECT_TRUE(aba->painelResultadosVisivel());
    EXPECT_FALSE(aba->Panel3()->mostrandoErro());
    WAIT_EQ(aba->Panel3()->grade()->model()->rowCount(), 3);

    aba->cxDBMemEditorSQL()->setText(QStringLiteral("SELECT NADA FROM TABELA_QUE_NAO_EXISTE"));
    aba->btnExecutarClick();
    // A failing statement switches the panel to its error view and fills the error text instead of
    // the grid.
    EXPECT_TRUE(aba->Panel3()->mostrandoErro());
    EXPECT_FALSE(aba->Panel3()->memoErros()->toPlainText().isEmpty());

    // The editor now differs from the stored "CLIENTES", so an edit is pending and cancelling asks
    // for confirmation.
    EXPECT_TRUE(aba->edicaoPendente());
    p.t.ui.respostas = {true};
    aba->btnCancelarClick();
    EXPECT_EQ(p.t.ui.perguntas.value(0), QStringLiteral("Confirma Cancelar o SQL Abaixo?"));
    EXPECT_EQ(aba->cxDBMemEditorSQL()->text(), QStringLiteral("CLIENTES"));
    EXPECT_FALSE(aba->painelResultadosVisivel());
    EXPECT_EQ(origemGravada(), QStringLiteral("CLIENTES"));

    // Clearing only empties the editor; nothing is written until the save on the next step.
    aba->btnLimparSQLClick();
    EXPECT_TRUE(aba->cxDBMemEditorSQL()->text().isEmpty());
    escreverESalvar(QStringLiteral("SELECT * FROM CLIENTES"));
    EXPECT_EQ(origemGravada(), QStringLiteral("SELECT * FROM CLIENTES"));
}

// Written key by key: a point opens the fields of the table or alias before it, the next
// letters narrow the list, Escape closes only the list (the results stay) and a second
// Escape hides the results.
TEST_F(Step4SourceSql, APointOpensTheFieldsOfTheNameBeforeItTypingNarrowsThemAndEscapeClosesOnlyTheList)
{
    ASSERT_NE(aba, nullptr);
    SqlEditor* editor = aba->cxDBMemEditorSQL();
    struct Caso {
        const char* texto;
        const char* nome;
    };
    // Two cases: the table named directly, and an alias declared in the FROM clause; the list
    // entries carry whichever name precedes the point.
    for (const Caso& c : {Caso{"Album.", "Album"}, Caso{"SELECT * FROM Album a WHERE a.", "a"}}) {
        SCOPED_TRACE(c.texto);
        const QString nome = QString::fromLatin1(c.nome);
        // Running a query first makes the results panel visible, so the later Escapes can show
        // which one closes what.
        editor->setText(QStringLiteral("SELECT * FROM Album"));
        aba->btnExecutarClick();
        ASSERT_TRUE(aba->painelResultadosVisivel());
        editor->setFocus();
        // The editor is emptied through keys, as a user would, so the following typing starts from
        // an empty text.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        ASSERT_TRUE(editor->text().isEmpty());

        // Typing ends with the point, which by itself opens the list; entries come sorted by
        // column name.
        QTest::keyClicks(editor, QString::fromLatin1(c.texto));
        EXPECT_TRUE(editor->isListActive());
        EXPECT_EQ(editor->listaCompletar(), QStringList({nome + QStringLiteral(".AlbumId"), nome + QStringLiteral(".ArtistId"),
                                                         nome + QStringLiteral(".Title")}));
        QTest::keyClicks(editor, QStringLiteral("Ti"));
        EXPECT_EQ(editor->listaCompletar(), QStringList{nome + QStringLiteral(".Title")});

        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_FALSE(editor->isListActive());
        EXPECT_TRUE(aba->painelResultadosVisivel());
        EXPECT_TRUE(frame->isVisible());
        // Escape leaves the typed text as it was: only the list closes.
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.texto) + QStringLiteral("Ti"));
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_FALSE(aba->painelResultadosVisivel());

        // The narrowed list again, and its entry chosen.
        QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(editor->listaCompletar(), QStringList{nome + QStringLiteral(".Title")});
        // Return replaces the typed "Ti" with "Title" after the qualifier, so the name before the
        // point is not repeated.
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.texto) + QStringLiteral("Title"));
    }
    // Neither case may have raised a warning or an error on the fake UI.
    EXPECT_EQ(p.t.ui.avisos, QStringList());
    EXPECT_EQ(p.t.ui.erros, QStringList());
}

TEST_F(Step4SourceSql, ClearingConditionIsEditedInPlaceSavedCancelledAndCleared)
{
    frame->cxPgControl()->setCurrentIndex(static_cast<int>(PaginaEtapa4::CondicaoLimpar));
    auto* cond = dynamic_cast<AbaCondicaoLimpar*>(frame->aba(PaginaEtapa4::CondicaoLimpar));
    ASSERT_NE(cond, nullptr);
    // The group's title shows the statement the condition completes: the link's target table with
    // alias T.
    EXPECT_EQ(cond->GroupBox1()->title(), QStringLiteral("DELETE FROM CLIENTES T WHERE "));
    auto gravada = [&] {
        return p.kb.linhas(QStringLiteral("SELECT VESK_CONVERSAO_TP_EXEC_CONDICA FROM VESK_CONVERSAO_TABELAS "
                                          "WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                           {tabela})
            .value(0)
            .value(0)
            .toString();
    };
    cond->cxDBMemoCondDel()->setPlainText(QStringLiteral("T.ID > 100"));
    cond->btnConfirmarClick();
    EXPECT_EQ(gravada(), QStringLiteral("T.ID > 100"));
    cond->cxDBMemoCondDel()->setPlainText(QStringLiteral("T.ID > 5"));
    // Cancel puts back the last saved condition, "T.ID > 100", not an empty text.
    cond->btnCancelarClick();
    EXPECT_EQ(cond->cxDBMemoCondDel()->toPlainText(), QStringLiteral("T.ID > 100"));
    // This button empties the condition in the editor; the empty text is only saved when the tab
    // is left below.
    cond->RxSpeedButton7Click();
    EXPECT_TRUE(cond->cxDBMemoCondDel()->toPlainText().isEmpty());
    // Leaving the tab saves the pending edit.
    frame->cxPgControl()->setCurrentIndex(0);
    EXPECT_EQ(gravada(), QString());
}

TEST_F(Step4SourceSql, TargetFieldListStrikesTheNamesTheSourceYieldsAndClosesWithThePage)
{
    ASSERT_NE(aba, nullptr);
    struct Caso {
        const char* sql;
        QStringList riscados;
    };
    // One source that names ID, and one that cannot be read, for which no target field is struck.
    for (const Caso& c : {Caso{"SELECT ID FROM CLIENTES", {QStringLiteral("ID")}},
                          Caso{"SELECT FROM ONDE NADA", {}}}) {
        SCOPED_TRACE(c.sql);
        aba->cxDBMemEditorSQL()->setText(QString::fromLatin1(c.sql));
        QPointer<TfrmAuxShowFieldsTarget> janela = aba->MostrarCamposTabelaDestino1Click();
        ASSERT_FALSE(janela.isNull());
        WAIT_UNTIL(janela->isVisible());
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Campos Destino"));
        EXPECT_TRUE(janela->windowFlags() & Qt::WindowStaysOnTopHint);
        QListWidget* lista = janela->lstCamposDest();
        // The list holds the target table's two fields in both cases; only the struck names
        // differ.
        ASSERT_EQ(lista->count(), 2);
        QStringList riscados;
        // Struck names are upper-cased before comparing, so the test does not depend on the case
        // the source parser yields.
        for (const QString& n : janela->AListCamposSlot)
            riscados << n.toUpper();
        EXPECT_EQ(riscados, c.riscados);
        // A name dropped into the editor is struck out at once.
        janela->marcarUsado(QStringLiteral("NOME "));
        EXPECT_TRUE(janela->AListCamposSlot.contains(QStringLiteral("NOME"), Qt::CaseInsensitive));
        EXPECT_EQ(janela->dicaDicionario(QStringLiteral("NOME")),
                  QStringLiteral("Não há informações Disponíveis no Dicionário de Dados."));
        // Moving to another page of the frame closes the field window, which the wait sees as its
        // pointer turning null.
        frame->cxPgControl()->setCurrentIndex(static_cast<int>(PaginaEtapa4::CondicaoLimpar));
        WAIT_UNTIL(janela.isNull());
        // A "no" is queued before returning to the source tab, so a question raised on the way
        // does not save the edited text between cases.
        p.t.ui.respostas = {false};
        frame->cxPgControl()->setCurrentIndex(static_cast<int>(PaginaEtapa4::SQLOrigem));
    }
}

TEST_F(Step4SourceSql, ASourceTableDroppedOnTheEditorGoesIntoTheTextAndIsSaved)
{
    ASSERT_NE(aba, nullptr);
    SqlEditor* editor = aba->cxDBMemEditorSQL();
    // Converts a character position in the editor into a widget point through Scintilla, nudged
    // inward by one and two pixels so the drop lands inside that character's cell and not on its
    // edge.
    const auto pontoDaPosicao = [editor](long posicao) {
        const long x = editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, posicao);
        const long y = editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, posicao);
        return QPoint(static_cast<int>(x) + 1, static_cast<int>(y) + 2);
    };

    // An empty editor gets a whole SELECT, and the link's row is written at once.
    escreverESalvar(QString());
    ASSERT_EQ(origemGravada(), QString());
    // Cleared here so the check below proves the drop itself asked for the fields to be reloaded.
    frame->RecarregarCampos = false;
    // The "(3)" after the name is not part of the text produced, as the lines expected below show.
    aba->soltarTabelaOrigem(QStringLiteral("CLIENTES(3)"), QPoint(5, 5));
    // Split on any line ending, so the check holds whichever break the generated text uses.
    EXPECT_EQ(editor->text().split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))),
              (QStringList{QStringLiteral("SELECT * "), QStringLiteral("FROM CLIENTES")}));
    EXPECT_EQ(origemGravada(), editor->text());
    EXPECT_TRUE(frame->RecarregarCampos);

    // In a text the name goes in at the drop point only.
    escreverESalvar(QStringLiteral("SELECT * FROM  WHERE 1 = 1"));
    // Position 14 falls between the two blanks after FROM: "SELECT * FROM " is 14 characters, so
    // PEDIDOS goes in with one blank on each side.
    aba->soltarTabelaOrigem(QStringLiteral("PEDIDOS(2)"), pontoDaPosicao(14));
    EXPECT_EQ(editor->text(), QStringLiteral("SELECT * FROM PEDIDOS WHERE 1 = 1"));
    EXPECT_EQ(origemGravada(), QStringLiteral("SELECT * FROM PEDIDOS WHERE 1 = 1"));

    // A text being edited stays an edit: the user saves or cancels it.
    editor->setText(QStringLiteral("SELECT * FROM "));
    // This text was set but never saved, so the drop only changes the editor and the stored source
    // stays the previous save.
    aba->soltarTabelaOrigem(QStringLiteral("CLIENTES"), pontoDaPosicao(14));
    EXPECT_EQ(editor->text(), QStringLiteral("SELECT * FROM CLIENTES"));
    EXPECT_EQ(origemGravada(), QStringLiteral("SELECT * FROM PEDIDOS WHERE 1 = 1"));
    EXPECT_TRUE(aba->edicaoPendente());
}
