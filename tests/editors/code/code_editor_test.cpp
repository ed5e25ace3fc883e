// The edit menu, the find and replace dialog, the case conversions and Ctrl+click of the
// code editors, on the real QScintilla widget of a SqlEditor (and a PascalEditor where the
// base is shared): keys and clicks as the user gives them, answers from the recording hooks.
#include "editors/code/pascal_editor.h"
#include "editors/code/sql_editor.h"
#include "tests/editors/editors_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include "tests/support/gui_wait.h"

namespace {

// Each test starts with a SqlEditor that has been given the fixture's data module and the side
// name "Origem" through ligar. The editor is shown, active and focused, so that key clicks such as
// Ctrl+F reach it as shortcuts.
class EditorCodigo : public EditorsTest {
public:
    void SetUp() override
    {
        editor.ligar(dm, QStringLiteral("Origem"));
        editor.resize(600, 300);
        editor.show();
        editor.activateWindow();
        // Shortcuts and focus-driven behaviour only fire in an active window, so the test stops
        // here if the window never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        editor.setFocus();
    }

    // Selects the first occurrence of the text.
    void selecionar(const QString& texto)
    {
        ASSERT_TRUE(editor.findFirst(texto, false, true, false, false, true, 0, 0)) << texto.toStdString();
    }

    // The position (in bytes) of a text's first occurrence.
    int posicaoDe(const QString& texto) { return static_cast<int>(editor.text().toUtf8().indexOf(texto.toUtf8())); }

    // Where the character at a position is drawn, in the viewport.
    QPoint pontoDe(int posicao)
    {
        // Scintilla gives the left edge of the character and the top of its line.
        const int x = static_cast<int>(editor.SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(posicao)));
        const int y = static_cast<int>(editor.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, static_cast<long>(posicao)));
        return QPoint(x + 2, y + editor.SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0UL) / 2);
    }

    // findChild searches recursively by objectName, so this also finds actions nested below the
    // top level. It returns null when none matches.
    QAction* acao(const char* nome) { return editor.menu()->findChild<QAction*>(QLatin1String(nome)); }

    SqlEditor editor;
};

TEST_F(EditorCodigo, TheMenuHoldsTheSharedItemsWithTheirKeysAndTheMemoItemsOnlyOnce)
{
    struct Item {
        const char* nome;
        const char* titulo;
        QKeySequence tecla;
    };
    // Titles and shortcuts are compared exactly, including the trailing space in the NameCase
    // title and its empty key sequence.
    const Item itens[] = {
        {"Localizar1", "Localizar", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"Substituir1", "Substituir", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"ConvertparaUpperCase1", "Converte para UpperCase", QKeySequence(Qt::CTRL | Qt::Key_U)},
        {"ConverteparaLowerCase1", "Converte para LowerCase", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {"ConvertePrimeiras1", "Converte NameCase ", QKeySequence()},
    };
    for (const Item& item : itens) {
        SCOPED_TRACE(item.nome);
        QAction* a = acao(item.nome);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(item.titulo));
        EXPECT_EQ(a->shortcut(), item.tecla);
    }
    // The conversion items are found by findChild yet are absent from the top-level actions list
    // checked below, so they sit beneath the "Converte Caracter" entry.
    EXPECT_EQ(acao("ConverteCaracter1")->text(), QStringLiteral("Converte Caracter"));

    // The menu is shown twice so that any items added on popup would appear twice if they were
    // added again each time.
    for (int vez = 0; vez < 2; ++vez) {
        editor.menu()->popup(editor.mapToGlobal(QPoint(10, 10)));
        WAIT_UNTIL(editor.menu()->isVisible());
        editor.menu()->hide();
    }
    QStringList titulos;
    // Separators are recorded as "-" so the layout can be compared as one list.
    for (QAction* a : editor.menu()->actions())
        titulos << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Localizar"), QStringLiteral("Substituir"),
                                    QStringLiteral("Converte Caracter"), QStringLiteral("-"), QStringLiteral("Recortar"),
                                    QStringLiteral("Copiar"), QStringLiteral("Colar"),
                                    QStringLiteral("Selecionar Tudo")}));
}

TEST_F(EditorCodigo, TheMemoItemsActOnTheEditor)
{
    editor.setText(QStringLiteral("SELECT 1"));
    // The menu is shown once before the memo items are looked up, as in the previous test.
    editor.menu()->popup(editor.mapToGlobal(QPoint(10, 10)));
    WAIT_UNTIL(editor.menu()->isVisible());
    editor.menu()->hide();
    acao("pmConfiguracaoSelecionarTudo1")->trigger();
    EXPECT_EQ(editor.selectedText(), QStringLiteral("SELECT 1"));
    // Cutting the whole selection empties the editor, and pasting restores it through the
    // clipboard.
    acao("pmConfiguracaoRecortar1")->trigger();
    EXPECT_TRUE(editor.text().isEmpty());
    acao("pmConfiguracaoColar1")->trigger();
    EXPECT_EQ(editor.text(), QStringLiteral("SELECT 1"));
}

TEST_F(EditorCodigo, CtrlFOpensTheFindDialogThatSelectsEachOccurrenceInTurnAndWraps)
{
    editor.setText(QStringLiteral("SELECT NOME\nFROM CLIENTES\nWHERE NOME <> 'x'"));
    editor.setCursorPosition(0, 0);
    // The dialog is reached only through the key, as the user would open it.
    QTest::keyClick(&editor, Qt::Key_F, Qt::ControlModifier);
    DialogoLocalizar* d = editor.dialogoLocalizar();
    ASSERT_NE(d, nullptr);
    WAIT_UNTIL(d->isVisible());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Localizar"));
    // In find mode the replace field is hidden. isVisibleTo checks this relative to the dialog,
    // independent of the window's own state.
    EXPECT_FALSE(d->findChild<QLineEdit*>(QStringLiteral("edtSubstituir"))->isVisibleTo(d));
    // The lowercase search finds "NOME" because case is ignored until chkMaiusculas is ticked.
    d->findChild<QLineEdit*>(QStringLiteral("edtLocalizar"))->setText(QStringLiteral("nome"));
    auto* proximo = d->findChild<QPushButton*>(QStringLiteral("btnLocalizarProximo"));

    QList<int> inicios;
    // Three clicks select the occurrence at 7, then the one before "<>", then wrap back to 7,
    // since there are only two occurrences.
    for (int vez = 0; vez < 3; ++vez) {
        QTest::mouseClick(proximo, Qt::LeftButton);
        EXPECT_EQ(editor.selectedText(), QStringLiteral("NOME"));
        inicios << static_cast<int>(editor.SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART));
    }
    EXPECT_EQ(inicios, (QList<int>{7, posicaoDe(QStringLiteral("NOME <>")), 7}));

    // With case matching on, "nome" matches nothing. The recording hooks then hold exactly one
    // message, which also shows the earlier finds produced none.
    d->findChild<QCheckBox*>(QStringLiteral("chkMaiusculas"))->setChecked(true);
    QTest::mouseClick(proximo, Qt::LeftButton);
    EXPECT_EQ(ui.informacoes, QStringList{QStringLiteral("Texto Não Encontrado")});
}

TEST_F(EditorCodigo, WholeWordSearchSkipsLongerNames)
{
    // "CLIENTES_X" starts at 0, but the underscore makes it one longer word. The whole-word match
    // is therefore the second name, at 10 characters plus one space = 11.
    editor.setText(QStringLiteral("CLIENTES_X CLIENTES"));
    editor.setCursorPosition(0, 0);
    ASSERT_TRUE(editor.localizarProximo(QStringLiteral("CLIENTES"), false, true));
    EXPECT_EQ(editor.SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART), 11);
    // "CLIENTE" never stands as a whole word, so the search fails and reports the message.
    EXPECT_FALSE(editor.localizarProximo(QStringLiteral("CLIENTE"), false, true));
    EXPECT_EQ(ui.informacoes, QStringList{QStringLiteral("Texto Não Encontrado")});
}

TEST_F(EditorCodigo, CtrlROpensTheReplaceDialogThatReplacesOneByOneOrAllInOneUndoStep)
{
    editor.setText(QStringLiteral("a.NOME, b.nome, c.NOMES"));
    editor.setCursorPosition(0, 0);
    QTest::keyClick(&editor, Qt::Key_R, Qt::ControlModifier);
    DialogoLocalizar* d = editor.dialogoLocalizar();
    ASSERT_NE(d, nullptr);
    WAIT_UNTIL(d->isVisible());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Substituir"));
    d->findChild<QLineEdit*>(QStringLiteral("edtLocalizar"))->setText(QStringLiteral("nome"));
    d->findChild<QLineEdit*>(QStringLiteral("edtSubstituir"))->setText(QStringLiteral("NOME_CLIENTE"));
    // Whole word keeps "NOMES" out of every replacement below.
    d->findChild<QCheckBox*>(QStringLiteral("chkPalavraInteira"))->setChecked(true);
    auto* substituir = d->findChild<QPushButton*>(QStringLiteral("btnSubstituir"));

    // The first click only selects "NOME" after "a.", matched without regard to case.
    QTest::mouseClick(substituir, Qt::LeftButton);   // finds the first
    EXPECT_EQ(editor.text(), QStringLiteral("a.NOME, b.nome, c.NOMES"));
    // The second click replaces the selected match and selects the next one, which is the
    // lowercase "nome".
    QTest::mouseClick(substituir, Qt::LeftButton);   // replaces it, finds the second
    EXPECT_EQ(editor.text(), QStringLiteral("a.NOME_CLIENTE, b.nome, c.NOMES"));
    EXPECT_EQ(editor.selectedText(), QStringLiteral("nome"));

    // The text is reset so that the replace-all count starts from the original two whole-word
    // matches.
    editor.setText(QStringLiteral("a.NOME, b.nome, c.NOMES"));
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnSubstituirTodos")), Qt::LeftButton);
    EXPECT_EQ(editor.text(), QStringLiteral("a.NOME_CLIENTE, b.NOME_CLIENTE, c.NOMES"));
    // A single undo restores both replacements, so they were applied as one undo step.
    editor.undo();
    EXPECT_EQ(editor.text(), QStringLiteral("a.NOME, b.nome, c.NOMES"));

    // substituirTodos returns the number of replacements, here 0, and reports the same not-found
    // message.
    EXPECT_EQ(editor.substituirTodos(QStringLiteral("INEXISTENTE"), QStringLiteral("x"), false, false), 0);
    EXPECT_EQ(ui.informacoes, QStringList{QStringLiteral("Texto Não Encontrado")});
}

TEST_F(EditorCodigo, AReplacementThatHoldsTheTextEndsAfterOnePass)
{
    editor.setText(QStringLiteral("X X X"));
    // Three replacements, not a loop: the "X" inside each inserted "XX" is not searched again.
    EXPECT_EQ(editor.substituirTodos(QStringLiteral("X"), QStringLiteral("XX"), true, false), 3);
    EXPECT_EQ(editor.text(), QStringLiteral("XX XX XX"));
}

TEST_F(EditorCodigo, CaseConversionsReplaceTheSelectionInPlace)
{
    struct Caso {
        const char* nome;
        std::function<void(EditorCodigo&)> acionar;
        const char* esperado;
    };
    // NameCase has no shortcut, so it is triggered through its action, while the other two cases
    // use their keys.
    const QList<Caso> casos = {
        {"Ctrl+U", [](EditorCodigo& t) { QTest::keyClick(&t.editor, Qt::Key_U, Qt::ControlModifier); },
         "select CODIGO_DO CLIENTE from x"},
        {"Ctrl+L", [](EditorCodigo& t) { QTest::keyClick(&t.editor, Qt::Key_L, Qt::ControlModifier); },
         "select codigo_do cliente from x"},
        {"NameCase", [](EditorCodigo& t) { t.acao("ConvertePrimeiras1")->trigger(); },
         "select Codigo_Do Cliente from x"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        editor.setText(QStringLiteral("select codigo_DO cliente from x"));
        selecionar(QStringLiteral("codigo_DO cliente"));
        caso.acionar(*this);
        EXPECT_EQ(editor.text(), QString::fromUtf8(caso.esperado));
        // The converted text stays selected with its 17 characters, starting after the 7 bytes of
        // "select ".
        EXPECT_EQ(editor.selectedText().size(), QStringLiteral("codigo_DO cliente").size());
        EXPECT_EQ(editor.SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART), 7);
    }
}

TEST_F(EditorCodigo, ConversionsChangeNothingWithoutSelectionReadOnlyOrWhenTheOwnerRefuses)
{
    const QString texto = QStringLiteral("select x");
    editor.setText(texto);
    // The caret sits inside "select" with no selection, so Ctrl+U has nothing to convert.
    editor.setCursorPosition(0, 3);
    QTest::keyClick(&editor, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(editor.text(), texto);

    selecionar(QStringLiteral("select"));
    // A read-only editor refuses the conversion even with a selection.
    editor.setReadOnly(true);
    editor.converterSelecao(CodeEditor::Conversao::Maiusculas);
    EXPECT_EQ(editor.text(), texto);

    editor.setReadOnly(false);
    int perguntas = 0;
    // The owner's hook is asked once per conversion; returning false leaves the text as it was.
    editor.permitirConversao = [&perguntas] {
        ++perguntas;
        return false;
    };
    editor.converterSelecao(CodeEditor::Conversao::Maiusculas);
    EXPECT_EQ(editor.text(), texto);
    EXPECT_EQ(perguntas, 1);
}

TEST_F(EditorCodigo, CtrlClickOnANameGivesTheWholeNameAPlainClickNothing)
{
    editor.setText(QStringLiteral("SELECT * FROM public.clientes C\nJOIN PEDIDOS P ON P.ID = C.ID"));
    QSignalSpy nomes(&editor, &CodeEditor::nomeClicado);
    // Clicking inside "clientes" reports the whole dotted name "public.clientes", not just the
    // word under the pointer.
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::ControlModifier, pontoDe(posicaoDe(QStringLiteral("ientes"))));
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::ControlModifier, pontoDe(posicaoDe(QStringLiteral("EDIDOS"))));
    // Without Ctrl the click emits nothing, so exactly two signals are expected.
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::NoModifier, pontoDe(posicaoDe(QStringLiteral("JOIN"))));
    ASSERT_EQ(nomes.size(), 2);
    // QSignalSpy stores each emission's arguments; [0] is the name passed with it.
    EXPECT_EQ(nomes[0][0].toString(), QStringLiteral("public.clientes"));
    EXPECT_EQ(nomes[1][0].toString(), QStringLiteral("PEDIDOS"));
}

TEST_F(EditorCodigo, ThePointerIsAHandWhileCtrlIsHeld)
{
    // Pressing Ctrl alone switches the viewport cursor, and releasing it restores the text cursor.
    QTest::keyPress(&editor, Qt::Key_Control);
    EXPECT_EQ(editor.viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::keyRelease(&editor, Qt::Key_Control);
    EXPECT_EQ(editor.viewport()->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(EditorCodigo, ThePascalEditorHasTheSameMenuAndCommands)
{
    // The Pascal editor receives only the data module, yet exposes the same action accessors and
    // menu name as the SQL editor.
    PascalEditor pascal(dm);
    pascal.setText(QStringLiteral("result := intToStr(x);"));
    ASSERT_TRUE(pascal.findFirst(QStringLiteral("intToStr"), false, true, false, false, true, 0, 0));
    // Only the selected "intToStr" is upper-cased; the rest of the line is untouched.
    pascal.ConvertparaUpperCase1()->trigger();
    EXPECT_EQ(pascal.text(), QStringLiteral("result := INTTOSTR(x);"));
    EXPECT_EQ(pascal.Localizar1()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(pascal.menu()->objectName(), QStringLiteral("pmConfiguracao"));
}

}  // namespace
