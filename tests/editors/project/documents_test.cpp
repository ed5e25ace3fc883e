// Project documents and standard documents on a real knowledge base: a document created
// from a standard document, edited, saved as RTF and reopened equal; the questions of
// saving and loading; a document in the old word-processor format shown as its readable
// text and never overwritten unasked; deleting; the standard documents' maintenance.
#include "desktop/base/grid_view.h"
#include "desktop/base/kb_dataset_model.h"
#include "desktop/base/rich_text_editor.h"
#include "editors/project/documento_antigo.h"
#include "editors/project/editor_documento.h"
#include "editors/project/tfrm_cad_doc_padrao.h"
#include "editors/project/tfrm_cons_doc_padrao.h"
#include "editors/project/tfrm_cons_documentacao.h"
#include "editors/project/tfrm_editor_documentos.h"
#include "richtext/rich_text.h"
#include "tests/editors/kb_editors_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A standard document whose plain text is the two lines checked after loading, with the second
// line's label in bold.
const QString kPadrao = QStringLiteral("{\\rtf1\\ansi Question\\'e1rio de requisitos\\par {\\b Respons\\'e1vel:}\\par}");

// gtest builds a fresh fixture for each test. The parent widget is shown in SetUp so that the
// windows opened under it can be visible and active.
class Documentos : public ::testing::Test {
protected:
    void SetUp() override { principal.show(); }

    // The project title is passed with spaces around it, and the window title and the list show it
    // trimmed to "Vendas".
    TfrmConsDocumentacao* abrirLista()
    {
        auto* lista = new TfrmConsDocumentacao(f.t.dm, f.projeto, QStringLiteral(" Vendas "), &principal);
        lista->open();
        return lista;
    }
    static void clicar(QWidget* janela, const char* nome)
    {
        QTest::mouseClick(janela->findChild<QAbstractButton*>(QLatin1String(nome)), Qt::LeftButton);
    }
    static void acionar(QWidget* janela, const char* nome) { janela->findChild<QAction*>(QLatin1String(nome))->trigger(); }
    // Waits, with qWaitFor's default timeout, until an editor appears under the list. After the
    // timeout, a failure is recorded and null is returned.
    TfrmEditorDocumentos* editorAberto(QWidget* lista)
    {
        TfrmEditorDocumentos* editor = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (editor = lista->findChild<TfrmEditorDocumentos*>()) != nullptr; }));
        return editor;
    }
    // Inserts a document for the fixture's project and returns what inserir gives, which guardado
    // then uses as VESK_DOCUMENTACAO_ID.
    int documento(const QString& titulo, const QVariant& conteudo)
    {
        return f.kb.inserir(QStringLiteral("VESK_DOCUMENTACAO"), {{QStringLiteral("VESK_CONVERSAO_ID"), f.projeto},
                                                                  {QStringLiteral("VESK_TITULO"), titulo},
                                                                  {QStringLiteral("VESK_DOCUMENTO"), conteudo}});
    }
    // Reads the stored content exactly as written, so comparisons can be byte for byte.
    QVariant guardado(int id)
    {
        return f.kb.valor(QStringLiteral("SELECT VESK_DOCUMENTO FROM VESK_DOCUMENTACAO WHERE VESK_DOCUMENTACAO_ID = ?"), {id});
    }

    // Members are destroyed in reverse order, so principal and the windows parented to it go
    // before the knowledge-base fixture.
    KbEditorsFixture f;
    QWidget principal;
};

}  // namespace

TEST_F(Documentos, DocumentFromAStandardOneIsSavedAndReopensEqual)
{
    f.kb.inserir(QStringLiteral("VESK_DOCUMENTACAO_PAD"), {{QStringLiteral("VESK_DOCUMENTACAO_TITULO"), QStringLiteral("Questionário")},
                                                           {QStringLiteral("VESK_DOCUMENTO_PADRAO"), kPadrao}});
    TfrmConsDocumentacao* lista = abrirLista();
    EXPECT_EQ(lista->windowTitle(), QStringLiteral("Consulta Documentação -> Vendas"));
    // In Warning mode, breaches of the model contract are logged as warnings instead of failing
    // the test.
    QAbstractItemModelTester tester(&lista->modelo(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(lista->findChild<GridView*>(QStringLiteral("cxGridDocumentos"))->emptyCaption(),
              QStringLiteral("Não há registros de documentos lançados."));

    // The proposed title, accepted as it is.
    f.t.ui.respostasTexto = {QStringLiteral("Novo Documento %1").arg(f.projeto)};
    clicar(lista, "btnNovoDoc");
    EXPECT_EQ(f.t.ui.textosPropostos, QStringList{QStringLiteral("Novo Documento %1").arg(f.projeto)});
    TfrmEditorDocumentos* editor = editorAberto(lista);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Editando Documento: Novo Documento %1").arg(f.projeto));
    EXPECT_TRUE(editor->windowState() & Qt::WindowMaximized);

    // An empty editor takes the standard document without a question.
    acionar(editor, "acaoCarregarDocPadrao");
    TfrmConsDocPadrao* seletor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (seletor = editor->findChild<TfrmConsDocPadrao*>()) != nullptr; }));
    EXPECT_TRUE(f.t.ui.perguntas.isEmpty());
    clicar(seletor, "btnOk");
    QTextEdit* texto = editor->editor()->editor()->textEdit();
    // RTF paragraph breaks come out as newlines in the editor's plain text.
    EXPECT_EQ(texto->toPlainText(), QStringLiteral("Questionário de requisitos\nResponsável:"));
    // Loading the standard document counts as a change, which is why closing stores it.
    EXPECT_TRUE(editor->editor()->alterado());
    QTextCursor fim(texto->document());
    fim.movePosition(QTextCursor::End);
    fim.insertText(QStringLiteral(" Ana"));

    // A new document is stored when the editor closes, without a question.
    QPointer<TfrmEditorDocumentos> vigia(editor);
    acionar(editor, "acaoFecharDocumento");
    EXPECT_TRUE(f.t.ui.perguntas.isEmpty());
    EXPECT_EQ(f.t.ui.informacoes, QStringList{QStringLiteral("Documento Salvo Com Sucesso.")});
    QTRY_VERIFY(vigia.isNull());
    ASSERT_EQ(lista->modelo().rowCount(), 1) << "the list is reloaded";
    EXPECT_EQ(lista->modelo().index(0, 0).data().toString(), QStringLiteral("Novo Documento %1").arg(f.projeto));
    EXPECT_EQ(lista->modelo().index(0, 1).data().toString(), QStringLiteral("Vendas"));
    const QList<QVariantList> linhas = f.kb.linhas(
        QStringLiteral("SELECT VESK_DOCUMENTACAO_ID, VESK_DOCUMENTO, VESK_DATA_DOCUMENTO FROM VESK_DOCUMENTACAO "
                       "WHERE VESK_CONVERSAO_ID = ?"),
        {f.projeto});
    ASSERT_EQ(linhas.size(), 1);
    const QString rtf = linhas[0][1].toString();
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf")));
    // The stored document date must lie within 120 seconds of now, in either direction.
    EXPECT_LE(qAbs(linhas[0][2].toDateTime().secsTo(QDateTime::currentDateTime())), 120);

    // Reopened: the same text and format; closing it unchanged asks and writes nothing.
    clicar(lista, "btnEditarDoc");
    editor = editorAberto(lista);
    texto = editor->editor()->editor()->textEdit();
    EXPECT_EQ(texto->toPlainText(), QStringLiteral("Questionário de requisitos\nResponsável: Ana"));
    QTextCursor negrito(texto->document());
    // QTextCursor::charFormat gives the format of the character before the cursor. Two positions
    // in, the cursor reads a letter inside the bold label.
    negrito.setPosition(texto->toPlainText().indexOf(QStringLiteral("Responsável")) + 2);
    EXPECT_GE(negrito.charFormat().fontWeight(), QFont::Bold);
    f.t.ui.informacoes.clear();
    vigia = editor;
    // Closing without changes must ask nothing, report nothing and leave the stored RTF
    // byte-equal.
    editor->reject();
    QTRY_VERIFY(vigia.isNull());
    EXPECT_TRUE(f.t.ui.perguntas.isEmpty());
    EXPECT_TRUE(f.t.ui.informacoes.isEmpty());
    EXPECT_EQ(guardado(linhas[0][0].toInt()).toString(), rtf);
    EXPECT_TRUE(f.t.ui.erros.isEmpty()) << f.t.ui.erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Documentos, ChangedDocumentAsksBeforeSavingAndStandardDocumentAsksBeforeReplacing)
{
    const int id = documento(QStringLiteral("Requisitos"), QStringLiteral("{\\rtf1\\ansi Escopo inicial\\par}"));
    f.kb.inserir(QStringLiteral("VESK_DOCUMENTACAO_PAD"), {{QStringLiteral("VESK_DOCUMENTACAO_TITULO"), QStringLiteral("Modelo")},
                                                           {QStringLiteral("VESK_DOCUMENTO_PADRAO"), kPadrao}});
    TfrmConsDocumentacao* lista = abrirLista();
    clicar(lista, "btnEditarDoc");
    TfrmEditorDocumentos* editor = editorAberto(lista);
    QTextEdit* texto = editor->editor()->editor()->textEdit();

    // No to the warning: nothing changes and no picker opens.
    f.t.ui.respostas = {false};
    acionar(editor, "acaoCarregarDocPadrao");
    EXPECT_EQ(f.t.ui.perguntas, QStringList{QStringLiteral("Atenção ao Carregar Documento Padrão o Documento Abaixo será "
                                                           "perdido.\r\nDeseja Continuar?")});
    EXPECT_EQ(editor->findChild<TfrmConsDocPadrao*>(), nullptr);
    // Yes, then the picker is closed without a choice: nothing changes.
    acionar(editor, "acaoCarregarDocPadrao");
    TfrmConsDocPadrao* seletor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (seletor = editor->findChild<TfrmConsDocPadrao*>()) != nullptr; }));
    clicar(seletor, "btnFechar");
    EXPECT_EQ(texto->toPlainText(), QStringLiteral("Escopo inicial"));
    // Closing the picker without a choice leaves the change flag off.
    EXPECT_FALSE(editor->editor()->alterado());

    // The cursor stands at the start, so the text goes before the existing content.
    texto->textCursor().insertText(QStringLiteral("Revisado: "));
    f.t.ui.perguntas.clear();
    f.t.ui.respostas = {false};
    acionar(editor, "acaoSalvarDocumento");
    EXPECT_EQ(f.t.ui.perguntas, QStringList{QStringLiteral("Deseja Salvar as Modificações Efetuadas no Documento?")});
    // After No, the stored RTF must be byte-equal to what was inserted.
    EXPECT_EQ(guardado(id).toString(), QStringLiteral("{\\rtf1\\ansi Escopo inicial\\par}"));
    f.t.ui.respostas = {true};
    acionar(editor, "acaoSalvarDocumento");
    // Compared as plain text, because the exact RTF the editor writes is not fixed here.
    EXPECT_EQ(richtext::rtfToPlainText(guardado(id).toString()), QStringLiteral("Revisado: Escopo inicial"));
    EXPECT_EQ(f.t.ui.informacoes, QStringList{QStringLiteral("Documento Salvo Com Sucesso.")});
}

TEST_F(Documentos, OldFormatDocumentIsShownReadOnlyAndNeverOverwrittenUnasked)
{
    // Old-format content with markup and the entities &amp;, &lt; and &gt;, whose readable text is
    // checked below.
    const QString antigo = QStringLiteral("<!WPTools_Format V=612/>\n<StandardValues ColorFrom=0/>\n"
                                          "<varstyles><style nr=1 name=\"Normal\"/></varstyles>\n"
                                          "<div><c nr=1/>Requisito A &amp; B</div>\n<div>Prazo &lt;30 dias&gt;</div>");
    const int id = documento(QStringLiteral("Antigo"), antigo);
    TfrmConsDocumentacao* lista = abrirLista();
    clicar(lista, "btnEditarDoc");
    TfrmEditorDocumentos* editor = editorAberto(lista);
    EditorDocumento* doc = editor->editor();
    EXPECT_TRUE(doc->formatoAntigo());
    EXPECT_FALSE(doc->findChild<QLabel*>(QStringLiteral("lblFormatoAntigo"))->isHidden());
    EXPECT_TRUE(doc->editor()->textEdit()->isReadOnly());
    EXPECT_EQ(doc->editor()->textEdit()->toPlainText(), QStringLiteral("Requisito A & B\nPrazo <30 dias>"));

    // Saving and closing neither ask nor write.
    acionar(editor, "acaoSalvarDocumento");
    QPointer<TfrmEditorDocumentos> vigia(editor);
    editor->reject();
    QTRY_VERIFY(vigia.isNull());
    EXPECT_TRUE(f.t.ui.perguntas.isEmpty());
    EXPECT_EQ(guardado(id).toString(), antigo);

    // Converting asks; after No nothing changes, after Yes the text is edited and saved as RTF.
    clicar(lista, "btnEditarDoc");
    editor = editorAberto(lista);
    doc = editor->editor();
    // The first question is refused, so the document stays in the old format.
    f.t.ui.respostas = {false};
    clicar(doc, "btnEditarComoRtf");
    EXPECT_TRUE(doc->formatoAntigo());
    f.t.ui.respostas = {true, true};
    clicar(doc, "btnEditarComoRtf");
    EXPECT_FALSE(doc->formatoAntigo());
    EXPECT_FALSE(doc->editor()->textEdit()->isReadOnly());
    doc->editor()->textEdit()->textCursor().insertText(QStringLiteral("Convertido: "));
    vigia = editor;
    editor->reject();
    QTRY_VERIFY(vigia.isNull());
    // Three questions in total: the refused conversion, the accepted one, and the save question on
    // closing, which the second true answers.
    EXPECT_EQ(f.t.ui.perguntas.size(), 3);
    EXPECT_EQ(f.t.ui.perguntas.last(), QStringLiteral("Deseja Salvar as Modificações Efetuadas no Documento?"));
    EXPECT_EQ(richtext::rtfToPlainText(guardado(id).toString()), QStringLiteral("Convertido: Requisito A & B\nPrazo <30 dias>"));
}

TEST(DocumentoAntigo, ReadableTextKeepsParagraphsAndDecodesEntities)
{
    // Empty content is not old-format. Content starting with {\rtf after leading spaces is not
    // old-format either, while plain text without RTF is.
    EXPECT_FALSE(DocumentoFormatoAntigo(QString()));
    EXPECT_FALSE(DocumentoFormatoAntigo(QStringLiteral("  {\\rtf1 x}")));
    EXPECT_TRUE(DocumentoFormatoAntigo(QStringLiteral("<!WPTools_Format V=612/>")));
    EXPECT_TRUE(DocumentoFormatoAntigo(QStringLiteral("texto simples")));
    // <br/> and each </div> end a line, and the two empty paragraphs yield a single blank line.
    // Numeric entities (&#233;, &#x41;) and &quot; are decoded, while &ecirc; is left as it
    // stands.
    EXPECT_EQ(TextoLegivelDocumentoAntigo(QStringLiteral("<div>Um<br/>Dois &#233; &#x41; &quot;x&quot;</div><div></div>"
                                                         "<div></div><div>Tr&ecirc;s</div>")),
              QStringLiteral("Um\nDois é A \"x\"\n\nTr&ecirc;s"));
    // Text without markup comes back with its surrounding spaces trimmed.
    EXPECT_EQ(TextoLegivelDocumentoAntigo(QStringLiteral("  sem marcas  ")), QStringLiteral("sem marcas"));
}

TEST_F(Documentos, DeletingAsksAndSaysWhenThereIsNothingToDelete)
{
    TfrmConsDocumentacao* lista = abrirLista();
    // With no rows, both buttons only warn, in the order clicked.
    clicar(lista, "btnExcluirDoc");
    clicar(lista, "btnEditarDoc");
    EXPECT_EQ(f.t.ui.avisos, (QStringList{QStringLiteral("Não há Documento para ser Excluido."),
                                          QStringLiteral("Não há Documento para ser Editado.")}));
    // A document with null content is enough to have a row to delete.
    const int id = documento(QStringLiteral("Descartável"), QVariant());
    clicar(lista, "btnAtualizar");
    ASSERT_EQ(lista->modelo().rowCount(), 1);
    // The first delete is refused and the row stays; the second is accepted.
    f.t.ui.respostas = {false, true};
    clicar(lista, "btnExcluirDoc");
    EXPECT_FALSE(f.kb.valor(QStringLiteral("SELECT VESK_TITULO FROM VESK_DOCUMENTACAO WHERE VESK_DOCUMENTACAO_ID = ?"), {id}).isNull());
    clicar(lista, "btnExcluirDoc");
    EXPECT_EQ(f.t.ui.perguntas, (QStringList{QStringLiteral("Deseja Realmente Excluir o Documento Selecionado?"),
                                             QStringLiteral("Deseja Realmente Excluir o Documento Selecionado?")}));
    EXPECT_TRUE(f.kb.valor(QStringLiteral("SELECT VESK_TITULO FROM VESK_DOCUMENTACAO WHERE VESK_DOCUMENTACAO_ID = ?"), {id}).isNull());
    EXPECT_EQ(f.t.ui.informacoes, QStringList{QStringLiteral("Documento Excluido com Sucesso.")});
    // The list reloads after the delete and shows no rows.
    EXPECT_EQ(lista->modelo().rowCount(), 0);
}

TEST_F(Documentos, StandardDocumentsAreMaintainedAsRtfInOneKeptWindow)
{
    TfrmConsDocumentacao* lista = abrirLista();
    // Opens the standard documents' window under the main widget, found by its object name.
    lista->DocumentacaoPadrao();
    auto* cadastro = principal.findChild<TfrmCadDocPadrao*>(QStringLiteral("frmCadDocPadrao"));
    ASSERT_NE(cadastro, nullptr);
    EXPECT_EQ(cadastro->windowTitle(), QStringLiteral("Cadastro de Documento Padrão"));
    EXPECT_TRUE(cadastro->isVisible());

    clicar(cadastro, "btnNovo");
    auto* titulo = cadastro->findChild<QLineEdit*>(QStringLiteral("DBEdit2"));
    // Focus is only checked when the window is active, since an inactive window holds no focus.
    EXPECT_TRUE(titulo->hasFocus() || !cadastro->isActiveWindow());
    cadastro->editor()->editor()->textEdit()->textCursor().insertText(QStringLiteral("Modelo de ata"));
    clicar(cadastro, "btnGravar");
    // Saving without a title warns and does not store.
    EXPECT_EQ(f.t.ui.avisos, QStringList{QStringLiteral("O campo em foco não pode ser nulo !")});
    titulo->setText(QStringLiteral("Ata de reunião"));
    clicar(cadastro, "btnGravar");
    const QVariant rtf =
        f.kb.valor(QStringLiteral("SELECT VESK_DOCUMENTO_PADRAO FROM VESK_DOCUMENTACAO_PAD WHERE VESK_DOCUMENTACAO_TITULO = ?"),
                   {QStringLiteral("Ata de reunião")});
    EXPECT_EQ(richtext::rtfToPlainText(rtf.toString()), QStringLiteral("Modelo de ata"));

    // Editing shows the stored text; the same window serves the next opening.
    clicar(cadastro, "btnAlterar");
    EXPECT_EQ(cadastro->editor()->editor()->textEdit()->toPlainText(), QStringLiteral("Modelo de ata"));
    clicar(cadastro, "btnCancelar");
    cadastro->close();
    lista->DocumentacaoPadrao();
    // The second call reuses the kept window: exactly one instance exists, and it is shown again.
    EXPECT_EQ(principal.findChildren<TfrmCadDocPadrao*>().size(), 1);
    EXPECT_TRUE(cadastro->isVisible());
}
