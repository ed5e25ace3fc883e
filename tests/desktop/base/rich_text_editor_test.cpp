// The program's rich-text editor: what the format bar sets survives the RTF the program
// stores, find and replace on the text, the read-only mode of reports, the one print path
// (printer dialog, preview and PDF export, read back with pdftotext) and the large editor
// that writes back only on "Salvar e Sair".
#include "desktop/base/rich_text_editor.h"
#include "desktop/base/rich_text_find_bar.h"
#include "desktop/base/rich_text_format_bar.h"
#include "desktop/base/tfrm_edit_rich_text.h"
#include "richtext/rich_text.h"
#include "tests/support/test_environment.h"

#include <QAction>
#include <QComboBox>
#include <QSignalSpy>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The text of a PDF file as pdftotext reads it (poppler-utils).
QString textoDoPdf(const QString& arquivo)
{
    // Runs pdftotext with -layout and writes the text to standard output ("-"), so pdftotext must
    // be on the PATH. If the process fails or does not finish within 60 s, it returns a marker
    // with stderr, so the contains checks fail with a readable message.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Replaces the whole text through a cursor insert, so it goes through the document like typing
// does.
void digitar(RichTextEditor& editor, const QString& texto)
{
    editor.textEdit()->clear();
    editor.textEdit()->textCursor().insertText(texto);
}

// Finds an action by object name. A missing action is reported as a test failure that names it.
QAction* acao(QWidget& w, const char* nome)
{
    auto* a = w.findChild<QAction*>(QLatin1String(nome));
    EXPECT_NE(a, nullptr) << nome;
    return a;
}

// The document as stored and read back.
std::unique_ptr<QTextDocument> idaEVolta(const QTextDocument& documento)
{
    auto copia = std::make_unique<QTextDocument>();
    EXPECT_TRUE(richtext::loadRtf(*copia, richtext::toRtf(documento)).ok());
    return copia;
}

}  // namespace

TEST(RichTextEditor, EveryFormatOfTheBarSurvivesTheStoredRtf)
{
    RecordingUiHooks ui;
    struct Caso {
        const char* acao;
        std::function<bool(const QTextCharFormat&, const QTextBlockFormat&)> confere;
    };
    // Each case names one format-bar action and a predicate on the character and block format it
    // should leave behind.
    const Caso casos[] = {
        {"acaoNegrito", [](const QTextCharFormat& c, const QTextBlockFormat&) { return c.fontWeight() >= QFont::Bold; }},
        {"acaoItalico", [](const QTextCharFormat& c, const QTextBlockFormat&) { return c.fontItalic(); }},
        {"acaoSublinhado", [](const QTextCharFormat& c, const QTextBlockFormat&) { return c.fontUnderline(); }},
        {"acaoTachado", [](const QTextCharFormat& c, const QTextBlockFormat&) { return c.fontStrikeOut(); }},
        {"acaoCorVermelho",
         [](const QTextCharFormat& c, const QTextBlockFormat&) { return c.foreground().color() == QColor(192, 0, 0); }},
        {"acaoCentralizar",
         [](const QTextCharFormat&, const QTextBlockFormat& b) { return (b.alignment() & Qt::AlignHCenter) != 0; }},
        {"acaoAlinharDireita",
         [](const QTextCharFormat&, const QTextBlockFormat& b) { return (b.alignment() & Qt::AlignRight) != 0; }},
        {"acaoJustificar",
         [](const QTextCharFormat&, const QTextBlockFormat& b) { return (b.alignment() & Qt::AlignJustify) != 0; }},
        {"acaoAumentarRecuo",
         [](const QTextCharFormat&, const QTextBlockFormat& b) {
             // One step of increased indent must give a left margin equal to indentStep, within
             // half a unit.
             return qAbs(b.leftMargin() - RichTextFormatBar::indentStep()) < 0.5;
         }},
    };
    // Each case gets a fresh editor, so formats from earlier cases never build up.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.acao);
        RichTextEditor editor(ui);
        digitar(editor, QStringLiteral("Conferir ação"));
        editor.textEdit()->selectAll();
        acao(editor, caso.acao)->trigger();
        const auto lido = idaEVolta(*editor.textEdit()->document());
        QTextCursor cursor(lido.get());
        // Position 3 falls inside the selected first word, so the char format read there is the
        // one the action applied.
        cursor.setPosition(3);
        EXPECT_TRUE(caso.confere(cursor.charFormat(), cursor.blockFormat()));
        // The plain text, accents included, must also survive the round trip.
        EXPECT_EQ(lido->toPlainText(), QStringLiteral("Conferir ação"));
    }
}

TEST(RichTextEditor, FontAndSizeComeFromTheBarAndIndentNeverGoesLeftOfTheMargin)
{
    RecordingUiHooks ui;
    RichTextEditor editor(ui);
    digitar(editor, QStringLiteral("texto"));
    editor.textEdit()->selectAll();
    auto* tamanho = editor.findChild<QComboBox*>(QStringLiteral("cmbTamanho"));
    ASSERT_NE(tamanho, nullptr);
    tamanho->setCurrentText(QStringLiteral("18"));
    // The signal is emitted by hand because setCurrentText alone does not emit textActivated. The
    // bar applies the size on that signal.
    emit tamanho->textActivated(QStringLiteral("18"));
    // Decreasing the indent at margin 0 keeps it at 0 rather than going negative.
    acao(editor, "acaoDiminuirRecuo")->trigger();
    const auto lido = idaEVolta(*editor.textEdit()->document());
    QTextCursor cursor(lido.get());
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().fontPointSize(), 18);
    EXPECT_EQ(cursor.blockFormat().leftMargin(), 0);
}

TEST(RichTextEditor, FindWrapsAroundAndSaysWhenNothingIsFound)
{
    RecordingUiHooks ui;
    RichTextEditor editor(ui);
    digitar(editor, QStringLiteral("Cliente ativo; cliente inativo"));
    // The cursor starts at the end, so the first search wraps to the top.
    editor.textEdit()->moveCursor(QTextCursor::End);
    acao(editor, "acaoLocalizar")->trigger();
    RichTextFindBar* barra = editor.findBar();
    EXPECT_FALSE(barra->isHidden());
    barra->findChild<QLineEdit*>(QStringLiteral("edtLocalizar"))->setText(QStringLiteral("cliente"));
    // "cliente" finds "Cliente" at 0, so the search ignores case. The next match starts at 15,
    // because "Cliente ativo; " is 15 characters long.
    ASSERT_TRUE(barra->findNext());
    EXPECT_EQ(editor.textEdit()->textCursor().selectionStart(), 0) << "from the end it goes on at the top";
    ASSERT_TRUE(barra->findNext());
    EXPECT_EQ(editor.textEdit()->textCursor().selectionStart(), 15);

    barra->findChild<QLineEdit*>(QStringLiteral("edtLocalizar"))->setText(QStringLiteral("fornecedor"));
    EXPECT_FALSE(barra->findNext());
    // A failed search reports on the bar itself. The RecordingUiHooks record no message, so no
    // dialog is shown.
    EXPECT_EQ(barra->message(), QStringLiteral("Texto não encontrado."));
    EXPECT_TRUE(ui.mensagens().isEmpty()) << "no dialog";
}

TEST(RichTextEditor, ReplaceAllKeepsTheFormatAndIsOneUndoStep)
{
    RecordingUiHooks ui;
    RichTextEditor editor(ui);
    // "cpf" matches all three occurrences whatever their case.
    digitar(editor, QStringLiteral("a CPF, b CPF, c cpf"));
    editor.textEdit()->selectAll();
    acao(editor, "acaoNegrito")->trigger();
    acao(editor, "acaoSubstituir")->trigger();
    RichTextFindBar* barra = editor.findBar();
    barra->findChild<QLineEdit*>(QStringLiteral("edtLocalizar"))->setText(QStringLiteral("cpf"));
    // The replacement contains the search text itself. A count of 3 shows that replaced text is
    // not searched again.
    barra->findChild<QLineEdit*>(QStringLiteral("edtSubstituir"))->setText(QStringLiteral("CPF/CNPJ (cpf)"));
    QTest::mouseClick(barra->findChild<QPushButton*>(QStringLiteral("btnSubstituirTodos")), Qt::LeftButton);
    EXPECT_EQ(editor.textEdit()->toPlainText(), QStringLiteral("a CPF/CNPJ (cpf), b CPF/CNPJ (cpf), c CPF/CNPJ (cpf)"));
    EXPECT_EQ(barra->message(), QStringLiteral("3 ocorrência(s) substituída(s)."));
    QTextCursor cursor(editor.textEdit()->document());
    // Position 4 lies inside the first replacement, so the bold set before the replace was kept on
    // the new text.
    cursor.setPosition(4);
    EXPECT_GE(cursor.charFormat().fontWeight(), QFont::Bold);
    // A single undo restores the whole original text, so replace-all is one undo step.
    acao(editor, "acaoDesfazer")->trigger();
    EXPECT_EQ(editor.textEdit()->toPlainText(), QStringLiteral("a CPF, b CPF, c cpf"));
}

TEST(RichTextEditor, ReadOnlyEditorFindsAndPrintsButChangesNothing)
{
    RecordingUiHooks ui;
    RichTextEditor editor(ui);
    digitar(editor, QStringLiteral("relatório"));
    editor.setReadOnly(true);
    // Every action that would change the text is disabled in read-only mode. Copying, finding,
    // printing, PDF export and preview stay enabled.
    for (const char* nome : {"acaoNegrito", "acaoCentralizar", "acaoRecortar", "acaoColar", "acaoSubstituir", "acaoDesfazer"}) {
        SCOPED_TRACE(nome);
        EXPECT_FALSE(acao(editor, nome)->isEnabled());
    }
    for (const char* nome : {"acaoCopiar", "acaoLocalizar", "acaoImprimir", "acaoExportarPdf", "acaoVisualizarImpressao"}) {
        SCOPED_TRACE(nome);
        EXPECT_TRUE(acao(editor, nome)->isEnabled());
    }
    // In read-only mode, asking for the replace row still keeps the replace field hidden, and
    // replaceAll changes nothing and returns 0.
    editor.findBar()->showReplace();
    EXPECT_TRUE(editor.findBar()->findChild<QLineEdit*>(QStringLiteral("edtSubstituir"))->isHidden());
    EXPECT_EQ(editor.findBar()->replaceAll(), 0);
    EXPECT_EQ(editor.textEdit()->toPlainText(), QStringLiteral("relatório"));

    editor.setReadOnly(false);
    EXPECT_TRUE(acao(editor, "acaoNegrito")->isEnabled());
}

TEST(RichTextEditor, PdfExportGoesThroughThePrintPathAndOpensTheFile)
{
    RecordingUiHooks ui;
    QTemporaryDir pasta;
    RichTextEditor editor(ui);
    digitar(editor, QStringLiteral("Anotações da tabela CLIENTES: conferir CPF"));
    // ui.arquivo answers the file question. The hooks record each dialog title in dialogosArquivo
    // and each URL the editor opens in enderecosAbertos.
    ui.arquivo = pasta.filePath(QStringLiteral("notas.pdf"));
    acao(editor, "acaoExportarPdf")->trigger();
    EXPECT_EQ(ui.dialogosArquivo, QStringList{QStringLiteral("Exportar para PDF")});
    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(textoDoPdf(ui.arquivo).contains(QStringLiteral("Anotações da tabela CLIENTES: conferir CPF")));
    ASSERT_EQ(ui.enderecosAbertos.size(), 1);
    // After writing the PDF, the editor opens it once, as a local-file URL.
    EXPECT_EQ(ui.enderecosAbertos[0], QUrl::fromLocalFile(ui.arquivo));

    // A cancelled file question writes nothing.
    ui.arquivo.clear();
    acao(editor, "acaoExportarPdf")->trigger();
    EXPECT_EQ(ui.enderecosAbertos.size(), 1);
}

TEST(RichTextEditor, PrinterDialogPrintsTheTextOnAcceptance)
{
    RecordingUiHooks ui;
    QTemporaryDir pasta;
    QWidget janela;
    auto* editor = new RichTextEditor(ui, &janela);
    digitar(*editor, QStringLiteral("Documento de requisitos — versão 1"));
    janela.show();
    acao(*editor, "acaoImprimir")->trigger();
    QPrintDialog* dialogo = nullptr;
    // The print dialog is a child of the editor named dlgImprimir. It is polled for because it may
    // appear only after events run.
    QTRY_VERIFY((dialogo = editor->findChild<QPrintDialog*>(QStringLiteral("dlgImprimir"))) != nullptr);
    EXPECT_TRUE(dialogo->isVisible());
    const QString arquivo = pasta.filePath(QStringLiteral("impresso.pdf"));
    // What the user would choose in the dialog: the printer that writes a PDF file.
    dialogo->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialogo->printer()->setOutputFileName(arquivo);
    dialogo->done(QDialog::Accepted);
    EXPECT_TRUE(textoDoPdf(arquivo).contains(QStringLiteral("Documento de requisitos — versão 1")));
}

TEST(RichTextEditor, PreviewLaysTheTextOnPagesWithTheEditorsMargins)
{
    RecordingUiHooks ui;
    QWidget janela;
    auto* editor = new RichTextEditor(ui, &janela);
    QString longo;
    // 120 lines are long enough to need at least two pages at the 1-inch margins checked below.
    for (int i = 1; i <= 120; ++i)
        longo += QStringLiteral("Linha %1 do relatório\n").arg(i);
    digitar(*editor, longo);
    janela.show();
    EXPECT_EQ(editor->pageLayout().margins(QPageLayout::Inch), QMarginsF(1, 1, 1, 1));
    acao(*editor, "acaoVisualizarImpressao")->trigger();
    QPrintPreviewDialog* dialogo = nullptr;
    QTRY_VERIFY((dialogo = editor->findChild<QPrintPreviewDialog*>(QStringLiteral("dlgVisualizarImpressao"))) != nullptr);
    auto* previa = dialogo->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(previa, nullptr);
    // updatePreview lays the pages out, and pageCount is then polled until at least two pages
    // exist.
    previa->updatePreview();
    QTRY_VERIFY(previa->pageCount() >= 2);
    dialogo->close();
}

TEST(RichTextEditor, LargeEditorWritesBackOnlyOnSaveAndExit)
{
    RecordingUiHooks ui;
    QWidget principal;
    principal.resize(700, 500);
    auto* editor = new RichTextEditor(ui, &principal);
    digitar(*editor, QStringLiteral("original"));
    editor->textEdit()->document()->setModified(false);
    principal.show();

    // Escape leaves the text as it was.
    acao(*editor, "acaoEditorAmpliado")->trigger();
    TfrmEditRichText* ampliado = nullptr;
    QTRY_VERIFY((ampliado = editor->findChild<TfrmEditRichText*>()) != nullptr);
    EXPECT_EQ(ampliado->windowTitle(), QStringLiteral("Edit Rich Text"));
    // The large editor is sized from the main window: 700 by 500, less 5 by 10, gives 695 by 490.
    EXPECT_EQ(ampliado->size(), QSize(695, 490)) << "the main window less 5 by 10";
    EXPECT_EQ(ampliado->document().toPlainText(), QStringLiteral("original"));
    // The enlarge action is hidden inside the large editor, so it cannot open another large editor
    // from itself.
    EXPECT_EQ(ampliado->findChild<QAction*>(QStringLiteral("acaoEditorAmpliado"))->isVisible(), false);
    ampliado->editor()->textEdit()->textCursor().insertText(QStringLiteral("descartado "));
    // Escape discards the typing. The text stays "original" and the modified flag stays cleared,
    // as it was set at the start.
    QTest::keyClick(ampliado, Qt::Key_Escape);
    QTRY_VERIFY(editor->findChild<TfrmEditRichText*>() == nullptr);
    EXPECT_EQ(editor->textEdit()->toPlainText(), QStringLiteral("original"));
    EXPECT_FALSE(editor->textEdit()->document()->isModified());

    // "Salvar e Sair" writes back, as one undo step, and the text counts as changed.
    QSignalSpy salvo(editor, &RichTextEditor::largeEditorSaved);
    acao(*editor, "acaoEditorAmpliado")->trigger();
    QTRY_VERIFY((ampliado = editor->findChild<TfrmEditRichText*>()) != nullptr);
    QTextCursor cursor = ampliado->editor()->textEdit()->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" ampliado"));
    // "Salvar e Sair" copies the text back and emits largeEditorSaved exactly once. It also marks
    // the document modified, and one undo returns to "original".
    ampliado->findChild<QAction*>(QStringLiteral("acaoSalvarSair"))->trigger();
    QTRY_VERIFY(editor->findChild<TfrmEditRichText*>() == nullptr);
    EXPECT_EQ(salvo.count(), 1);
    EXPECT_EQ(editor->textEdit()->toPlainText(), QStringLiteral("original ampliado"));
    EXPECT_TRUE(editor->textEdit()->document()->isModified());
    editor->textEdit()->undo();
    EXPECT_EQ(editor->textEdit()->toPlainText(), QStringLiteral("original"));
}
