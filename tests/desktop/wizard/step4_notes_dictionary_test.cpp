// Step 4's items that open the table notes and the data dictionary, over a real knowledge
// base and real SQLite databases: their refusals without a link or a focused table, the
// notes window with the current link's notes, all notes and the elapsed times, the
// dictionary of the current link and of the focused target table, and the HTML export of
// the selected target tables written, then opened.
#include "editors/dictionary/tfrm_dicionario_dados.h"
#include "editors/project/tfrm_anotacoes_tabelas.h"
#include "tests/desktop/wizard/step4_helpers.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include "tests/support/gui_wait.h"

namespace {

// Every test starts from the default tables created on the source and target bases, then the
// connections, then the step 4 frame entered over them, in that order.
struct Step4NotesDictionary : ::testing::Test {
    Step4NotesDictionary()
    {
        CriarTabelasPadrao(p.origem, p.destino);
        p.conectar();
        frame = frameEntrado(p);
    }
    // Looks up the named action and marks the test failed if it is missing. ASSERT_NE returns from
    // this helper only, so the test itself goes on. The helper also checks that the item is
    // enabled and is not the placeholder for a later version, then triggers it even when those
    // checks failed.
    void acionar(const char* nome)
    {
        QAction* a = frame->acao(QLatin1String(nome));
        ASSERT_NE(a, nullptr) << nome;
        EXPECT_TRUE(a->isEnabled()) << nome;
        EXPECT_NE(a->toolTip(), QStringLiteral("Disponível em uma próxima versão.")) << nome;
        a->trigger();
    }
    // The notes window is found by its object name among the frame's children, so this stays
    // nullptr until some item has created the window.
    TfrmAnotacoesTabelas* notas() { return frame->findChild<TfrmAnotacoesTabelas*>(QStringLiteral("frmAnotacoesTabelas")); }

    // p owns the test bases, the knowledge base and the recording UI (t.ui). Members are destroyed
    // in reverse order, so the frame below goes before the project it was built over.
    ProjetoEtapa4 p;
    std::unique_ptr<TfrmFrameGetSetSelTablesConv> frame;
};

}  // namespace

TEST_F(Step4NotesDictionary, WithoutLinksOrAFocusedTableEachItemRefusesWithItsWarning)
{
    // With no target table selected there is no focused table, which the last two items need.
    frame->lstBoxTablesDest()->clearSelection();
    // Each item is paired with the only warning it must record.
    const struct {
        const char* item;
        const char* aviso;
    } casos[] = {
        {"ChecarAnotacoes1", "Não à Dados Disponível para Visualização das Anotações."},
        {"VisualizarImprimirTodasAnotacoes1", "Não à Dados Disponível para Visualização das Anotações."},
        {"VisualizarImprimirTodosTemposDecorridos1", "Não à Dados Disponível para Visualização do Tempo Decorrido."},
        {"DicionariodeDados1", "Não à Dados Disponível para Visualização do Dicionário de Dados."},
        {"DicionariodeDadosDestino1", "Selecione uma Tabela para Configura-la."},
        {"ExportarDicionariodeDadosHTML1", "Selecione uma Tabela antes de exporta-la."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item);
        // The warnings are cleared for each item, so each comparison sees that item's warning
        // alone.
        p.t.ui.avisos.clear();
        acionar(c.item);
        EXPECT_EQ(p.t.ui.avisos, QStringList{QString::fromUtf8(c.aviso)});
    }
    // A refusal opens nothing: no notes window, no dictionary and no file question.
    EXPECT_EQ(notas(), nullptr);
    EXPECT_EQ(frame->findChild<TfrmDicionarioDados*>(), nullptr);
    EXPECT_TRUE(p.t.ui.dialogosArquivo.isEmpty());
}

TEST_F(Step4NotesDictionary, NotesAndElapsedTimesOpenInTheOneNotesWindow)
{
    // The id of the CLIENTES link is kept, so its notes can be written and its row located.
    const int clientes = incluirLigacao(p, QStringLiteral("CLIENTES"), {}, QStringLiteral("N"), 1);
    incluirLigacao(p, QStringLiteral("PEDIDOS"), {}, QStringLiteral("N"), 2);
    // The notes are written straight into the knowledge base as RTF. The frame sees them only
    // after the reload below.
    p.kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_TABELAS SET VESK_CONVERSAO_TABELAS_ANOT = ? WHERE "
                                 "VESK_CONVERSAO_TABELAS_ID = ?"),
                  {QStringLiteral("{\\rtf1\\ansi Conferir CPF\\par}"), clientes});
    frame->reabrirLigacoes();
    // localizar turns the link id into a row index, so the current link is CLIENTES, not whichever
    // row comes first.
    frame->selecionarLinha(frame->cdsConvTabelas().localizar(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), clientes));

    acionar("ChecarAnotacoes1");
    TfrmAnotacoesTabelas* janela = notas();
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->isVisible());
    // The tag tells the window's modes apart: 0 for the current link's notes, 1 for all notes, 2
    // for the elapsed times.
    EXPECT_EQ(janela->tag(), 0);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Anotações Tabela (CLIENTES)"));
    // The stored RTF is shown as its plain text.
    EXPECT_EQ(janela->DbRichEditAnotacoesTabelas()->toPlainText(), QStringLiteral("Conferir CPF"));
    // reject only hides the dialog. It stays a child of the frame, which is why the next item
    // finds the very same object.
    janela->reject();

    acionar("VisualizarImprimirTodasAnotacoes1");
    EXPECT_EQ(notas(), janela) << "kept and reused";
    EXPECT_EQ(janela->tag(), 1);
    janela->reject();

    acionar("VisualizarImprimirTodosTemposDecorridos1");
    EXPECT_EQ(janela->tag(), 2);
    EXPECT_TRUE(janela->DbRichEditAnotacoesTabelas()->toPlainText().contains(
        QStringLiteral("Informações Gerais - Tempo Decorrido Total")));
    janela->reject();
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Step4NotesDictionary, DictionaryOpensForTheCurrentLinkAndForTheFocusedTargetTable)
{
    // The name is padded with spaces so the dictionary must receive it trimmed to "PEDIDOS".
    incluirLigacao(p, QStringLiteral(" PEDIDOS "));
    frame->reabrirLigacoes();
    frame->selecionarLinha(0);
    acionar("DicionariodeDados1");
    auto* dicionario = frame->findChild<TfrmDicionarioDados*>();
    ASSERT_NE(dicionario, nullptr);
    EXPECT_EQ(dicionario->tabela(), QStringLiteral("PEDIDOS"));
    EXPECT_TRUE(dicionario->isVisible());
    // Since the dictionary deletes itself on close, the wait polls until deferred deletion removes
    // it from the frame's children. Otherwise the lookup after the next item could return this old
    // window.
    EXPECT_TRUE(dicionario->testAttribute(Qt::WA_DeleteOnClose));
    dicionario->close();
    WAIT_UNTIL(frame->findChild<TfrmDicionarioDados*>() == nullptr);

    // Focusing a target table is what the target dictionary item acts on.
    selecionarItens(frame->lstBoxTablesDest(), {QStringLiteral("FORNECEDORES")});
    acionar("DicionariodeDadosDestino1");
    dicionario = frame->findChild<TfrmDicionarioDados*>();
    ASSERT_NE(dicionario, nullptr);
    EXPECT_EQ(dicionario->windowTitle(), QStringLiteral("Dicionário de Dados Tabela FORNECEDORES"));
    dicionario->close();
}

TEST_F(Step4NotesDictionary, HtmlExportOfTheSelectedTargetTablesIsWrittenAndOpened)
{
    // The description holds HTML tags as text, which the export must escape.
    p.kb.inserir(QStringLiteral("VESK_DICIONARIO"), {{QStringLiteral("VESK_DICIONARIO_TABELA"), QStringLiteral("CLIENTES")},
                                                     {QStringLiteral("VESK_DICIONARIO_DESCRICAO"),
                                                      QStringLiteral("{\\rtf1\\ansi Cadastro <b>geral</b>\\par}")}});
    p.kb.inserir(QStringLiteral("VESK_DICIONARIO"), {{QStringLiteral("VESK_DICIONARIO_TABELA"), QStringLiteral("PEDIDOS")}});
    // PEDIDOS has a dictionary row but is not selected. PRODUTOS is selected but has no dictionary
    // row.
    selecionarItens(frame->lstBoxTablesDest(), {QStringLiteral("CLIENTES"), QStringLiteral("PRODUTOS")});

    // A cancelled file question writes nothing.
    acionar("ExportarDicionariodeDadosHTML1");
    // With no file set in the recording UI, the question is asked once under this title and
    // nothing is opened.
    EXPECT_EQ(p.t.ui.dialogosArquivo, QStringList{QStringLiteral("Exportar Dicionário de Dados para HTML")});
    EXPECT_TRUE(p.t.ui.enderecosAbertos.isEmpty());

    // The folder and the exported file are removed when pasta leaves scope.
    QTemporaryDir pasta;
    // The recording UI answers the file question with this path. The upper-case extension is kept
    // as given.
    p.t.ui.arquivo = pasta.filePath(QStringLiteral("dicionario.HTML"));
    acionar("ExportarDicionariodeDadosHTML1");
    ASSERT_EQ(p.t.ui.enderecosAbertos, QList<QUrl>{QUrl::fromLocalFile(p.t.ui.arquivo)});
    const QByteArray html = readFile(p.t.ui.arquivo);
    EXPECT_TRUE(html.contains("Tabela: <b>CLIENTES</b>"));
    // The tags from the description come out escaped, so a browser shows them literally.
    EXPECT_TRUE(html.contains("Cadastro &lt;b&gt;geral&lt;/b&gt;"));
    EXPECT_FALSE(html.contains("PEDIDOS")) << "not selected";
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Step4NotesDictionary, HtmlExportListsEveryColumnOfATableDocumentedByItsCommentAloneInUtf8AndSaysWhere)
{
    // Only the table comment was written: the column page was never opened, so no item is stored.
    p.kb.inserir(QStringLiteral("VESK_DICIONARIO"),
                 {{QStringLiteral("VESK_DICIONARIO_TABELA"), QStringLiteral("CLIENTES")},
                  {QStringLiteral("VESK_DICIONARIO_DESCRICAO"), QStringLiteral("{\\rtf1\\ansi Cadastro \\u937? \\u8364?\\par}")}});
    selecionarItens(frame->lstBoxTablesDest(), {QStringLiteral("CLIENTES")});
    QTemporaryDir pasta;
    p.t.ui.arquivo = pasta.filePath(QStringLiteral("dicionario.HTML"));
    acionar("ExportarDicionariodeDadosHTML1");
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();

    const QByteArray bytes = readFile(p.t.ui.arquivo);
    const QString html = QString::fromUtf8(bytes);
    // Re-encoding the decoded text must give back the same bytes, which fails if the file held
    // invalid UTF-8.
    EXPECT_EQ(html.toUtf8(), bytes) << "the file is UTF-8";
    EXPECT_TRUE(html.contains(QStringLiteral("<TITLE>Dicionário de Dados Tabelas</TITLE>")));
    EXPECT_TRUE(html.contains(QStringLiteral("content=\"text/html; charset=UTF-8\"")));
    EXPECT_FALSE(html.contains(QStringLiteral("ISO8859")));
    const QString celula = QStringLiteral("<TD ALIGN=\"LEFT\" CLASS=\"Style3\" HEIGHT=\"18px\">");
    // Each column row puts the key flag ("S" for the ID key, "N" for NOME) before the column name.
    // The cells are separated by CR.
    EXPECT_TRUE(html.contains(celula + QStringLiteral("S</TD>\r") + celula + QStringLiteral("ID</TD>"))) << "key ticked";
    EXPECT_TRUE(html.contains(celula + QStringLiteral("N</TD>\r") + celula + QStringLiteral("NOME</TD>")));
    // The right-aligned Style2 cell appears once per column row: 2 here, for ID and NOME.
    EXPECT_EQ(html.count(QStringLiteral("<TD ALIGN=\"RIGHT\" CLASS=\"Style2\"")), 2) << "one row per column";

    // A browser reads the comment back, characters beyond Latin-1 included.
    QTextDocument pagina;
    // QTextDocument resolves the HTML, so the check reads the comment as a browser would show it.
    pagina.setHtml(html);
    EXPECT_TRUE(pagina.toPlainText().contains(QStringLiteral("Cadastro Ω €"))) << pagina.toPlainText().toStdString();

    // The user is told where the file is, then it is opened.
    ASSERT_EQ(p.t.ui.informacoes.size(), 1);
    // The message uses CRLF and the absolute path of the file.
    EXPECT_EQ(p.t.ui.informacoes.front(),
              QStringLiteral("Dicionário de Dados exportado para o arquivo:\r\n") + QFileInfo(p.t.ui.arquivo).absoluteFilePath());
    EXPECT_EQ(p.t.ui.enderecosAbertos, QList<QUrl>{QUrl::fromLocalFile(p.t.ui.arquivo)});
}
