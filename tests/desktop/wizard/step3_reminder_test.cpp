// Step 3: the project's reminder read, edited and saved as RTF; an untouched reminder is
// never rewritten, a failed save keeps the text in the editor, and the large editor saves
// what it wrote back.
#include "common/connection/db_connection.h"
#include "desktop/base/rich_text_editor.h"
#include "desktop/base/tfrm_edit_rich_text.h"
#include "desktop/wizard/tfrm_frame_lembrete.h"
#include "richtext/rich_text.h"
#include "tests/desktop/wizard/wizard_fixture.h"

#include <QAction>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Typing, as far as the document's "changed" mark goes.
void digitar(TfrmFrameLembrete& frame, const QString& texto)
{
    // Inserting through the text cursor sets the document's modified flag, as typing does; the
    // saving checks below depend on that flag.
    frame.editor()->clear();
    frame.editor()->textCursor().insertText(texto);
}

QVariant lembreteGuardado(WizardFixture& w)
{
    // The result is returned as a QVariant so a NULL column can be told apart from an empty
    // string, as the failed-save test does with isNull.
    return w.kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_LEMBRETE FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_ID = ?"),
                      {w.projeto});
}

}  // namespace

TEST(Step3Reminder, NullReminderShowsAnEmptyEditorAndATypedOneComesBack)
{
    WizardFixture w;
    TfrmFrameLembrete frame(w.t.dm);
    frame.GetLembrete(w.projeto);
    EXPECT_TRUE(frame.editor()->toPlainText().isEmpty());

    digitar(frame, QStringLiteral("Conferir CPF dos clientes — ação"));
    ASSERT_TRUE(frame.SetLembrete(w.projeto));
    const QString rtf = lembreteGuardado(w).toString();
    // The saved value is RTF text. The em dash and the accented letters come back unchanged when
    // it is converted to plain text.
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf")));
    EXPECT_EQ(richtext::rtfToPlainText(rtf), QStringLiteral("Conferir CPF dos clientes — ação"));

    TfrmFrameLembrete outro(w.t.dm);
    outro.GetLembrete(w.projeto);
    EXPECT_EQ(outro.editor()->toPlainText(), QStringLiteral("Conferir CPF dos clientes — ação"));
    EXPECT_TRUE(w.t.ui.erros.isEmpty());
}

TEST(Step3Reminder, UntouchedReminderIsNotRewritten)
{
    WizardFixture w;
    // The bold group flattens to "Texto antigo" in the editor. Because nothing was edited,
    // SetLembrete returns true and the stored RTF stays identical to the original.
    const QString original = QStringLiteral("{\\rtf1\\ansi Texto {\\b antigo}\\par}");
    w.kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO SET VESK_CONVERSAO_LEMBRETE = ? WHERE VESK_CONVERSAO_ID = ?"),
                  {original, w.projeto});
    TfrmFrameLembrete frame(w.t.dm);
    frame.GetLembrete(w.projeto);
    EXPECT_EQ(frame.editor()->toPlainText(), QStringLiteral("Texto antigo"));
    EXPECT_TRUE(frame.SetLembrete(w.projeto));
    EXPECT_EQ(lembreteGuardado(w).toString(), original);
}

TEST(Step3Reminder, LosingTheFocusSavesTheChangedReminder)
{
    WizardFixture w;
    QWidget janela;
    // Both editors are children of one window and placed apart. Moving focus from the frame's
    // editor to the other one is what triggers the save.
    auto* frame = new TfrmFrameLembrete(w.t.dm, &janela);
    auto* outro = new QTextEdit(&janela);
    frame->move(0, 0);
    outro->move(0, 200);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    frame->GetLembrete(w.projeto);
    frame->editor()->setFocus();
    QTRY_VERIFY(frame->editor()->hasFocus());
    QTest::keyClicks(frame->editor(), QStringLiteral("anotado"));
    outro->setFocus();
    // QTRY_COMPARE polls, because the save follows the focus-out event rather than the setFocus
    // call itself.
    QTRY_COMPARE(richtext::rtfToPlainText(lembreteGuardado(w).toString()), QStringLiteral("anotado"));
}

TEST(Step3Reminder, FailedSaveReportsAndKeepsTheTextInTheEditor)
{
    WizardFixture w;
    TfrmFrameLembrete frame(w.t.dm);
    frame.GetLembrete(w.projeto);
    digitar(frame, QStringLiteral("não perder"));
    // Closing the connection makes the save fail. Exactly one error with the script-error prefix
    // is reported, the editor keeps the text, and the column stays NULL.
    w.t.dm.SQLConectionBaseOstravelt().close();
    EXPECT_FALSE(frame.SetLembrete(w.projeto));
    ASSERT_EQ(w.t.ui.erros.size(), 1);
    EXPECT_TRUE(w.t.ui.erros[0].startsWith(QStringLiteral("Ocorreu o Seguinte erro ao Processar Scritp: ")));
    EXPECT_EQ(frame.editor()->toPlainText(), QStringLiteral("não perder"));
    EXPECT_TRUE(lembreteGuardado(w).isNull());

    // The next chance saves it.
    ASSERT_TRUE(conectarBaseConhecimento(w.t.dm, w.kb.arquivo()));
    EXPECT_TRUE(frame.SetLembrete(w.projeto));
    EXPECT_EQ(richtext::rtfToPlainText(lembreteGuardado(w).toString()), QStringLiteral("não perder"));
}

TEST(Step3Reminder, FormatBarMakesTheSelectionBoldAndTheRtfKeepsIt)
{
    WizardFixture w;
    TfrmFrameLembrete frame(w.t.dm);
    frame.GetLembrete(w.projeto);
    digitar(frame, QStringLiteral("importante"));
    frame.editor()->selectAll();
    auto* negrito = frame.findChild<QAction*>(QStringLiteral("acaoNegrito"));
    ASSERT_NE(negrito, nullptr);
    negrito->trigger();
    ASSERT_TRUE(frame.SetLembrete(w.projeto));
    TfrmFrameLembrete outro(w.t.dm);
    outro.GetLembrete(w.projeto);
    outro.editor()->selectAll();
    // GE rather than EQ accepts any weight at least as heavy as bold after the RTF round trip.
    EXPECT_GE(outro.editor()->currentCharFormat().fontWeight(), QFont::Bold);
}

TEST(Step3Reminder, LargeEditorSavesTheReminderOnSaveAndExit)
{
    WizardFixture w;
    QWidget principal;
    auto* frame = new TfrmFrameLembrete(w.t.dm, &principal);
    principal.show();
    frame->GetLembrete(w.projeto);
    auto* ampliar = frame->findChild<QAction*>(QStringLiteral("acaoEditorAmpliado"));
    ASSERT_NE(ampliar, nullptr);
    ampliar->trigger();
    TfrmEditRichText* ampliado = nullptr;
    // The large editor appears as a child of the frame, possibly after the event loop runs; the
    // loop assigns ampliado when it is found.
    QTRY_VERIFY((ampliado = frame->findChild<TfrmEditRichText*>()) != nullptr);
    EXPECT_EQ(ampliado->windowTitle(), QStringLiteral("Edit Rich Text"));
    ampliado->editor()->textEdit()->textCursor().insertText(QStringLiteral("Revisar as datas de nascimento"));
    ampliado->findChild<QAction*>(QStringLiteral("acaoSalvarSair"))->trigger();
    // Save-and-exit removes the large editor. Its text then shows in the frame's editor and is
    // stored, with no error reported.
    QTRY_VERIFY(frame->findChild<TfrmEditRichText*>() == nullptr);
    EXPECT_EQ(frame->editor()->toPlainText(), QStringLiteral("Revisar as datas de nascimento"));
    EXPECT_EQ(richtext::rtfToPlainText(lembreteGuardado(w).toString()), QStringLiteral("Revisar as datas de nascimento"));
    EXPECT_TRUE(w.t.ui.erros.isEmpty());
}
