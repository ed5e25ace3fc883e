// The table-notes window on a real knowledge base: one instance for the program; a table's
// notes edited, saved as RTF and shown again formatted; the notes of all tables in their
// order; the elapsed-time report; the validations report; only tag 0 writes, and a failed
// save keeps the window and the text.
#include "common/kb/kb_dataset.h"
#include "desktop/base/rich_text_editor.h"
#include "editors/project/tfrm_anotacoes_tabelas.h"
#include "richtext/rich_text.h"
#include "tests/editors/kb_editors_fixture.h"

#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Three tables are added with orders 1, 2 and 3. The conversion tables dataset is set to the
// fixture's project and opened before a test opens the window. principal is shown so that it can
// parent the single notes window.
class NotasTabelas : public ::testing::Test {
protected:
    void SetUp() override
    {
        pedidos = f.incluirTabela(QStringLiteral("PEDIDOS"), 1);
        // The padded name " CLIENTES " shows up trimmed in the title checked at 299.
        clientes = f.incluirTabela(QStringLiteral(" CLIENTES "), 2);
        itens = f.incluirTabela(QStringLiteral("ITENS"), 3);
        KbDataset& tabelas = f.t.dm.datasets().cdsConvTabelas();
        tabelas.setParametro(QStringLiteral("VESK_CONVERSAO_ID"), f.projeto);
        tabelas.abrir(f.t.dm.SQLConectionBaseOstravelt());
        principal.show();
    }

    // instancia hands back the same window on every call, as test 313 checks, so each call here
    // reaches the same object.
    TfrmAnotacoesTabelas& janela() { return TfrmAnotacoesTabelas::instancia(f.t.dm, &principal); }
    // The notes column is read straight from the knowledge base, not from the window, so only what
    // was really written is seen.
    QVariant notas(int id)
    {
        return f.kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_TABELAS_ANOT FROM VESK_CONVERSAO_TABELAS "
                                         "WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                          {id});
    }
    void gravarNotas(int id, const QString& rtf)
    {
        f.kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_TABELAS SET VESK_CONVERSAO_TABELAS_ANOT = ? "
                                     "WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                      {rtf, id});
    }
    // The button is found by object name on the shared window and clicked with the mouse, going
    // through the same path as a user.
    void clicar(const char* botao)
    {
        QTest::mouseClick(janela().findChild<QPushButton*>(QLatin1String(botao)), Qt::LeftButton);
    }

    KbEditorsFixture f;
    QWidget principal;
    int pedidos = 0, clientes = 0, itens = 0;
};

}  // namespace

TEST_F(NotasTabelas, NotesAreSavedAsRtfAndComeBackFormattedInTheSameWindow)
{
    TfrmAnotacoesTabelas& notasJanela = janela();
    notasJanela.AbrirAnotacoesTabela(clientes, QStringLiteral(" CLIENTES "));
    EXPECT_TRUE(notasJanela.isVisible());
    EXPECT_TRUE(notasJanela.isModal());
    // Tag 0 is the editing mode. The other modes checked below use tags 1 (all notes), 2 (elapsed
    // times) and 3 (validations report).
    EXPECT_EQ(notasJanela.tag(), 0);
    EXPECT_EQ(notasJanela.windowTitle(), QStringLiteral("Anotações Tabela (CLIENTES)"));
    QTextEdit* texto = notasJanela.DbRichEditAnotacoesTabelas();
    EXPECT_FALSE(texto->isReadOnly());
    texto->textCursor().insertText(QStringLiteral("CPF obrigatório"));
    // Selecting all the text before triggering the bold action makes the whole note bold.
    texto->selectAll();
    notasJanela.findChild<QAction*>(QStringLiteral("acaoNegrito"))->trigger();
    clicar("btnOK");
    EXPECT_FALSE(notasJanela.isVisible());
    EXPECT_TRUE(texto->toPlainText().isEmpty()) << "emptied for the next use";
    EXPECT_TRUE(notas(clientes).toString().startsWith(QStringLiteral("{\\rtf")));
    EXPECT_EQ(richtext::rtfToPlainText(notas(clientes).toString()), QStringLiteral("CPF obrigatório"));
    // Saving one table's notes must leave another table's column null.
    EXPECT_TRUE(notas(pedidos).isNull());

    TfrmAnotacoesTabelas& deNovo = janela();
    EXPECT_EQ(&deNovo, &notasJanela) << "one instance for the program";
    deNovo.AbrirAnotacoesTabela(clientes, QStringLiteral("CLIENTES"));
    EXPECT_EQ(texto->toPlainText(), QStringLiteral("CPF obrigatório"));
    QTextCursor cursor(texto->document());
    // Position 2 falls inside the text, so its format shows whether the bold survived the RTF
    // round trip.
    cursor.setPosition(2);
    EXPECT_GE(cursor.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(f.t.ui.mensagens().isEmpty()) << f.t.ui.mensagens().join(QLatin1Char('\n')).toStdString();
}

TEST_F(NotasTabelas, UntouchedNotesAreNotRewrittenAndCancelSavesNothing)
{
    // On OK without changes, this RTF must stay byte for byte as written (checked at 329), not
    // re-encoded by the editor.
    const QString original = QStringLiteral("{\\rtf1\\ansi Nota {\\i antiga}\\par}");
    gravarNotas(pedidos, original);
    janela().AbrirAnotacoesTabela(pedidos, QStringLiteral("PEDIDOS"));
    EXPECT_EQ(janela().DbRichEditAnotacoesTabelas()->toPlainText(), QStringLiteral("Nota antiga"));
    clicar("btnOK");
    EXPECT_EQ(notas(pedidos).toString(), original);

    janela().AbrirAnotacoesTabela(pedidos, QStringLiteral("PEDIDOS"));
    // Text typed and then cancelled must not reach the column.
    janela().DbRichEditAnotacoesTabelas()->textCursor().insertText(QStringLiteral("descartar "));
    clicar("btnCancelar");
    EXPECT_FALSE(janela().isVisible());
    EXPECT_EQ(notas(pedidos).toString(), original);
}

TEST_F(NotasTabelas, AllNotesFollowTheTablesOrderAndOkWritesNothing)
{
    gravarNotas(clientes, QStringLiteral("{\\rtf1\\ansi Clientes: conferir CPF\\par}"));
    gravarNotas(pedidos, QStringLiteral("{\\rtf1\\ansi Pedidos: valores em reais\\par}"));
    // Notes are written CLIENTES first, but the expected text lists PEDIDOS (order 1) before
    // CLIENTES (order 2). ITENS has no notes and adds no visible line.
    janela().AbrirTodasAnotacoes(TfrmAnotacoesTabelas::idsTabelasConversao(f.t.dm));
    EXPECT_EQ(janela().tag(), 1);
    EXPECT_EQ(janela().windowTitle(), QStringLiteral("Visualizando Anotações"));
    QTextEdit* texto = janela().DbRichEditAnotacoesTabelas();
    EXPECT_TRUE(texto->isReadOnly());
    EXPECT_EQ(texto->toPlainText().trimmed(), QStringLiteral("Pedidos: valores em reais\nClientes: conferir CPF"));
    // In tag 1 OK only closes the window: the CLIENTES notes stay as written and ITENS stays null.
    clicar("btnOK");
    EXPECT_EQ(richtext::rtfToPlainText(notas(clientes).toString()), QStringLiteral("Clientes: conferir CPF"));
    EXPECT_TRUE(notas(itens).isNull());
}

TEST_F(NotasTabelas, ElapsedTimesShowEachTableThatRanAndTheProjectsTotal)
{
    // carimbar writes a table's start and end columns directly. A null QVariant leaves a column
    // empty.
    auto carimbar = [&](int id, const QVariant& inicio, const QVariant& fim) {
        f.kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_TABELAS SET VESK_CONVERSAO_TABELAS_INI_CNV = ?, "
                                     "VESK_CONVERSAO_TABELAS_TER_CNV = ? WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                      {inicio, fim, id});
    };
    const auto em = [](const char* t) { return QDateTime::fromString(QLatin1String(t), QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
    // Worked example: 23:50:00 to 00:10:00 on the next day crosses midnight and must give
    // 00:20:00, not a negative time.
    carimbar(pedidos, em("2024-03-01 23:50:00"), em("2024-03-02 00:10:00"));
    carimbar(clientes, em("2024-03-02 00:10:05"), QVariant(QMetaType(QMetaType::QDateTime)));   // still running
    // ITENS never ran.

    janela().AbrirTemposDecorridos(TfrmAnotacoesTabelas::idsTabelasConversao(f.t.dm), f.projeto);
    EXPECT_EQ(janela().tag(), 2);
    EXPECT_EQ(janela().windowTitle(), QStringLiteral("Visualizando Tempo Decorrido Conversões"));
    // A ruler of 129 dashes closes each table's block.
    const QString regua = QString(129, QLatin1Char('-'));
    const QString texto = janela().DbRichEditAnotacoesTabelas()->toPlainText().trimmed();
    // The table still running shows no end and the time until now: more than a day here.
    const qsizetype rodando = texto.indexOf(QStringLiteral("Tabela: CLIENTES"));
    ASSERT_GT(rodando, 0);
    EXPECT_EQ(texto.left(rodando),
              QStringLiteral("Tabela: PEDIDOS\nData/Hora Inicio.....: 01/03/2024 23:50:00\n"
                             "Data/Hora Término.: 02/03/2024 00:10:00\nTempo Decorrido....: 00:20:00\n")
                  + regua + QLatin1Char('\n'));
    const QStringList linhasRodando = texto.mid(rodando).split(QLatin1Char('\n'));
    EXPECT_EQ(linhasRodando.mid(0, 3), (QStringList{QStringLiteral("Tabela: CLIENTES"),
                                                    QStringLiteral("Data/Hora Inicio.....: 02/03/2024 00:10:05"),
                                                    QStringLiteral("Data/Hora Término.: ")}));
    EXPECT_TRUE(linhasRodando.value(3).startsWith(QStringLiteral("Tempo Decorrido....: ")));
    // The hours field is taken from "HH:mm:ss" after ": ". CLIENTES started on 2024-03-02 with no
    // end, so the time up to now is far above 24 hours.
    EXPECT_GT(linhasRodando.value(3).section(QStringLiteral(": "), 1).section(QLatin1Char(':'), 0, 0).toInt(), 24);
    // The total runs from the earliest start (23:50:00) to the only stamped end (00:10:00 from
    // PEDIDOS), giving 00:20:00. The running CLIENTES does not stretch it.
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\n\nInformações Gerais - Tempo Decorrido Total \n"
                                              "Data/Hora Inicio.....: 01/03/2024 23:50:00\nData/Hora Término.: 02/03/2024 00:10:00\n"
                                              "Tempo Decorrido Total....: 00:20:00")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("ITENS"))) << "never ran";
    EXPECT_TRUE(janela().DbRichEditAnotacoesTabelas()->isReadOnly());
}

TEST_F(NotasTabelas, ValidationsReportIsShownReadOnly)
{
    // The RTF escape in this report comes out as the accented letter expected at 397.
    janela().AbrirRelatorioValidacoes(QStringLiteral("{\\rtf1\\ansi \\b Ocorr\\'eancia: Clientes sem CPF\\b0\\par }"));
    EXPECT_EQ(janela().tag(), 3);
    EXPECT_TRUE(janela().isVisible());
    EXPECT_TRUE(janela().DbRichEditAnotacoesTabelas()->isReadOnly());
    EXPECT_EQ(janela().DbRichEditAnotacoesTabelas()->toPlainText().trimmed(), QStringLiteral("Ocorrência: Clientes sem CPF"));
}

TEST_F(NotasTabelas, FailedSaveKeepsTheWindowOpenWithTheText)
{
    janela().AbrirAnotacoesTabela(itens, QStringLiteral("ITENS"));
    janela().DbRichEditAnotacoesTabelas()->textCursor().insertText(QStringLiteral("não perder"));
    // The knowledge base connection is closed so that the save on OK fails.
    f.t.dm.SQLConectionBaseOstravelt().close();
    clicar("btnOK");
    // The failure gives exactly one error with the update prefix. The window and the typed text
    // must both survive it.
    ASSERT_EQ(f.t.ui.erros.size(), 1);
    EXPECT_TRUE(f.t.ui.erros[0].startsWith(QStringLiteral("Ocorreu o Seguinte erro ao Atualizar Anotações: ")));
    EXPECT_TRUE(janela().isVisible());
    EXPECT_EQ(janela().DbRichEditAnotacoesTabelas()->toPlainText(), QStringLiteral("não perder"));

    // After reconnecting, a second OK saves the text kept from the failed attempt.
    ASSERT_TRUE(conectarBaseConhecimento(f.t.dm, f.kb.arquivo()));
    clicar("btnOK");
    EXPECT_FALSE(janela().isVisible());
    EXPECT_EQ(richtext::rtfToPlainText(notas(itens).toString()), QStringLiteral("não perder"));
}
