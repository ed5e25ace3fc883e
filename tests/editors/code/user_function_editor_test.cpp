// The user-function editor over a real knowledge base: public and private functions
// created from the field-code editor's tree and compiled against the others before they
// are stored, the refusals with the compiler's text, and the tree rebuilt afterwards.
// Also: what the Pascal completion offers is exactly what the compiler accepts.
#include "editors/code/pascal_editor.h"
#include "editors/code/tfrm_aux_code_function.h"
#include "editors/code/tfrm_code_implement.h"
#include "engine/script/code_implement.h"
#include "engine/script/editor_lists.h"
#include "engine/script/lexer.h"
#include "tests/editors/editors_fixture.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>
#include "tests/support/gui_wait.h"

namespace {

// The warning shown whenever a save is refused because the code does not compile.
const QString kAviso = QStringLiteral("Erro ao compilar Code. Verifique os logs. Não será possível Salvar as alterações "
                                      "até a correção do Code.");

class EditorFuncaoUsuario : public EditorsTest {
protected:
    // Each test starts on a knowledge base holding one project. Its id is what private functions
    // are bound to.
    void SetUp() override { projeto = conectarBaseComProjeto(); }

    // Runs a prepared query on the knowledge base with positional bind values. Returns the first
    // column of the first row, or a null QVariant when there is no row. A failed exec is reported
    // without stopping the test.
    QVariant valor(const QString& sql, const QVariantList& valores = {})
    {
        QSqlQuery q(dm.SQLConectionBaseOstravelt().database());
        q.prepare(sql);
        for (const QVariant& v : valores)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
    // Reads the compiler log memo of a function window.
    static QString memo(QWidget* j) { return j->findChild<QPlainTextEdit*>("memLogsCode")->toPlainText(); }

    // Creates a function through the editor and returns whether the save was accepted.
    bool criar(int tipo, const QString& codigo)
    {
        // Kind 2 is bound to the project (its row stores the project in VESK_CONVERSAO_ID); kind 1
        // gets 0 and its row stores NULL there.
        TfrmAuxCodeFunction janela(dm, TTypeActionFunc::taCreate, 0, tipo, tipo == 2 ? projeto : 0);
        janela.editor()->setText(codigo);
        ultimoMemo.clear();
        const bool ok = janela.GravarFuncao();
        // The memo is captured before the window goes out of scope, so callers can still print it
        // after the window is gone.
        ultimoMemo = memo(&janela);
        return ok;
    }

    int projeto = 0;
    QString ultimoMemo;
};

TEST_F(EditorFuncaoUsuario, PublicAndPrivateFunctionsAreCheckedThenStored)
{
    // Creating with id 0 allocates a new function id in the constructor. That id is used in the
    // template's function name.
    TfrmAuxCodeFunction nova(dm, TTypeActionFunc::taCreate, 0, 1, 0);
    const int id = nova.FunctionId();
    EXPECT_GT(id, 0);
    EXPECT_EQ(nova.windowTitle(), QStringLiteral("Function Public"));
    EXPECT_EQ(nova.editor()->text(), QStringLiteral("function NewFunction_%1(_AValue: Variant):Variant;\r\nbegin\r\n"
                                                    "  Result := _AValue;\r\nend;")
                                         .arg(id));
    nova.editor()->setText(QStringLiteral("function Dobro(X: Integer): Integer;\r\nbegin\r\n  Result := X * 2;\r\nend;"));
    ASSERT_TRUE(nova.GravarFuncao());
    // After the first save the window switches to edit. The header it reports drops the "function
    // " keyword.
    EXPECT_EQ(nova.TypeActionFunc(), TTypeActionFunc::taEdit);
    EXPECT_EQ(nova.FunctionHeader(), QStringLiteral("Dobro(X: Integer): Integer;"));
    EXPECT_EQ(valor(QStringLiteral("SELECT VESK_FUNCOES_NAME FROM VESK_FUNCOES WHERE VESK_FUNCOES_ID = ? AND "
                                   "VESK_FUNCOES_TYPE = 1 AND VESK_CONVERSAO_ID IS NULL"),
                    {id})
                  .toString(),
              QStringLiteral("Dobro"));
    // The second save updates the same row.
    nova.editor()->setText(QStringLiteral("function Dobro(X: Integer): Integer;\r\nbegin\r\n  Result := X + X;\r\nend;"));
    // Because the action is now edit, the second save updates the row; the table still has one
    // function.
    ASSERT_TRUE(nova.GravarFuncao());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VESK_FUNCOES")).toInt(), 1);

    // A private function of the project may call the public one.
    ASSERT_TRUE(criar(2, QStringLiteral("function Quadruplo(X: Integer): Integer;\r\nbegin\r\n  Result := Dobro(Dobro(X));\r\nend;")))
        << ultimoMemo.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT VESK_CONVERSAO_ID FROM VESK_FUNCOES WHERE VESK_FUNCOES_NAME = 'Quadruplo' AND "
                                   "VESK_FUNCOES_TYPE = 2"))
                  .toInt(),
              projeto);

    // Field code of the project compiles with both.
    TCodeImplement host(DonoScript::Janela, nullptr, projeto, 0, &dm.SQLConectionBaseOstravelt(), 40, false);
    EXPECT_TRUE(host.Compile(QStringLiteral("function fMain(_AValue: Variant):Variant; begin Result := Quadruplo(2); end;"),
                             false, false));
}

TEST_F(EditorFuncaoUsuario, FunctionsThatDoNotCompileOrBreakAnotherAreRefused)
{
    // Triplo depends on Dobro, which sets up the refusals further down.
    ASSERT_TRUE(criar(2, QStringLiteral("function Dobro(X: Integer): Integer;\r\nbegin\r\n  Result := X * 2;\r\nend;")));
    ASSERT_TRUE(criar(2, QStringLiteral("function Triplo(X: Integer): Integer;\r\nbegin\r\n  Result := Dobro(X) + X;\r\nend;")));
    const int dobro = valor(QStringLiteral("SELECT VESK_FUNCOES_ID FROM VESK_FUNCOES WHERE VESK_FUNCOES_NAME = 'Dobro'")).toInt();

    const struct {
        const char* codigo;
        const char* mensagem;
    } casos[] = {
        {"function Um: Integer; begin Result := 1; end;\r\nfunction Dois: Integer; begin Result := 2; end;",
         "Error: Is only allowed a function declaration at a time."},
        {"function Quebra(X: Integer): Integer;\r\nbegin\r\n  Result := X +;\r\nend;", "[Erro] (3:16)"},
        {"function fCalcular(X: Integer): Integer; begin Result := X; end;", "[Erro]"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        ui.avisos.clear();
        EXPECT_FALSE(criar(2, QString::fromUtf8(caso.codigo)));
        EXPECT_EQ(ui.avisos, QStringList{kAviso});
        EXPECT_TRUE(ultimoMemo.contains(QString::fromUtf8(caso.mensagem))) << ultimoMemo.toStdString();
    }

    // Changing the declaration Triplo calls, or renaming Dobro away, is refused with the
    // compiler's words.
    TfrmAuxCodeFunction edicao(dm, TTypeActionFunc::taEdit, dobro, 0, projeto);
    EXPECT_EQ(edicao.windowTitle(), QStringLiteral("Function Private"));
    EXPECT_TRUE(edicao.editor()->text().contains(QStringLiteral("X * 2")));
    const struct {
        const char* codigo;
        const char* mensagem;
    } quebras[] = {
        {"function Dobro(X: Integer): String;\r\nbegin\r\n  Result := IntToStr(X * 2);\r\nend;", "difere da declaração anterior"},
        {"function Duplo(X: Integer): Integer;\r\nbegin\r\n  Result := X * 2;\r\nend;", "Dobro"},
    };
    for (const auto& caso : quebras) {
        SCOPED_TRACE(caso.codigo);
        edicao.editor()->setText(QString::fromUtf8(caso.codigo));
        ui.avisos.clear();
        EXPECT_FALSE(edicao.GravarFuncao());
        EXPECT_EQ(ui.avisos, QStringList{kAviso});
        EXPECT_TRUE(memo(&edicao).contains(QString::fromUtf8(caso.mensagem))) << memo(&edicao).toStdString();
    }
    // Both refusals wrote nothing: the stored name is still Dobro.
    EXPECT_EQ(valor(QStringLiteral("SELECT VESK_FUNCOES_NAME FROM VESK_FUNCOES WHERE VESK_FUNCOES_ID = ?"), {dobro}).toString(),
              QStringLiteral("Dobro"));
    // A new body under the same name is fine.
    edicao.editor()->setText(QStringLiteral("function Dobro(X: Integer): Integer;\r\nbegin\r\n  Result := X + X;\r\nend;"));
    EXPECT_TRUE(edicao.GravarFuncao()) << memo(&edicao).toStdString();
}

TEST_F(EditorFuncaoUsuario, CreatingFromTheTreeRebuildsTheTreeAndTheCompletion)
{
    QWidget pai;
    // Parented to the local widget, so it is deleted with it at the end of the test.
    auto* codigo = new TfrmCodeImplement(dm, 0, 0, projeto, &pai);
    codigo->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(codigo));
    auto* arvore = codigo->findChild<QTreeWidget*>("twFuncoes");
    // This path in the tree leads to the private-functions node. With it selected, CriarFuncao
    // opens a Private function window.
    QTreeWidgetItem* privadas = arvore->topLevelItem(0)->child(1)->child(1);
    arvore->setCurrentItem(privadas);
    codigo->CriarFuncao();
    auto* janela = codigo->findChild<TfrmAuxCodeFunction*>();
    ASSERT_NE(janela, nullptr);
    // The function window appears later, so the test waits for it to become visible.
    WAIT_UNTIL(janela->isVisible());
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Function Private"));
    janela->editor()->setText(QStringLiteral("function CalcularDigito(S: String): Integer;\r\nbegin\r\n  Result := Length(S) mod 10;\r\nend;"));
    janela->findChild<QPushButton*>("btnGravar")->click();
    // After the save the function window is deleted, and the test waits for that.
    WAIT_UNTIL(codigo->findChild<TfrmAuxCodeFunction*>() == nullptr);

    // Looked up again because the tree was rebuilt after the save.
    privadas = arvore->topLevelItem(0)->child(1)->child(1);
    ASSERT_EQ(privadas->childCount(), 1);
    EXPECT_EQ(privadas->child(0)->text(0), QStringLiteral("CalcularDigito"));
    EXPECT_TRUE(codigo->editor()->fonte()->entradas().contains(QStringLiteral("CalcularDigito")));
    // The hint lookup ignores case: the lower-case name finds the header.
    EXPECT_EQ(codigo->editor()->fonte()->dicaDe(QStringLiteral("calculardigito")),
              QStringLiteral("CalcularDigito(S: String): Integer;"));
}

// The field-code and the user-function editors open their list after a point; the next
// letters narrow it and Escape closes only the list, not the window.
TEST_F(EditorFuncaoUsuario, APointOpensTheCompletionTypingNarrowsItAndEscapeClosesOnlyTheList)
{
    QWidget pai;
    auto* codigo = new TfrmCodeImplement(dm, 0, 0, projeto, &pai);
    auto* funcao = new TfrmAuxCodeFunction(dm, TTypeActionFunc::taCreate, 0, 1, 0, &pai);
    const struct {
        QDialog* janela;
        PascalEditor* editor;
    } janelas[] = {{codigo, codigo->editor()}, {funcao, funcao->editor()}};
    for (const auto& j : janelas) {
        SCOPED_TRACE(j.janela->metaObject()->className());
        j.janela->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(j.janela));
        PascalEditor* editor = j.editor;
        editor->setFocus();
        // Moves the caret to the end so the typed text follows the existing code.
        editor->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        QTest::keyClicks(editor, QStringLiteral(" x."));
        EXPECT_TRUE(editor->isListActive());
        EXPECT_TRUE(editor->listaCompletar().contains(QStringLiteral("Result")));
        QTest::keyClicks(editor, QStringLiteral("IntToS"));
        EXPECT_EQ(editor->listaCompletar(), QStringList{QStringLiteral("IntToStr")});
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_FALSE(editor->isListActive());
        EXPECT_TRUE(j.janela->isVisible());
        // Escape removed only the list; the typed text stays as it was.
        EXPECT_TRUE(editor->text().endsWith(QStringLiteral(" x.IntToS")));
    }
    // Neither editor asked a question or reported an error along the way.
    EXPECT_EQ(ui.perguntas, QStringList());
    EXPECT_EQ(ui.erros, QStringList());
}

// Every name the completion offers is one the compiler knows in a field code, and names
// the compiler refuses are not offered; a table of calls checks the functions both ways.
TEST_F(EditorFuncaoUsuario, CompletionOffersExactlyWhatTheCompilerAccepts)
{
    // Field code is always compiled for a project (GetIdCurrentConnection comes with its prefix).
    TCodeImplement host(DonoScript::Janela, nullptr, projeto, 0, &dm.SQLConectionBaseOstravelt(), 41, false);
    // A name counts as known when it compiles as a statement, or when it fails for any reason
    // other than being unknown ("desconhecido"), such as wrong arguments.
    auto conhecido = [&](const QString& nome) {
        const bool ok = host.Compile(QStringLiteral("function fMain(_AValue: Variant):Variant;\r\nbegin\r\n  ") + nome +
                                         QStringLiteral(";\r\nend;"),
                                     false, false);
        return ok || !host.LastCompileMessages().join('\n').contains(QStringLiteral("desconhecido"));
    };
    const QStringList nomes = NomesConhecidosCode();
    // A lower bound, so an empty list cannot pass the loop below without checking anything.
    ASSERT_GT(nomes.size(), 50);
    for (const QString& nome : nomes)
        EXPECT_TRUE(conhecido(nome)) << nome.toStdString();

    const struct {
        const char* chamada;
        bool aceita;
    } chamadas[] = {
        {"Result := fStrZeroStr('7', 3)", true},
        {"Result := fOnlyNumber('a1b2')", true},
        {"Result := fiif(True, 1, 2)", true},
        {"Result := fLPad('x', 3, '0')", true},
        {"Result := IntToStr(1)", true},
        {"Result := Trim(' a ')", true},
        {"Result := QuotedStr('a')", true},
        {"Result := Copy('abc', 1, 2)", true},
        {"Result := GetIdCurrentConnection", true},
        {"Result := Now", true},
        {"Skip := True", true},
        {"ShowMessage('x')", false},
        {"Result := AnsiPos('a', 'ba')", true},
        {"Result := StrToIntDef('x', 0)", true},
        {"dispose(_AValue)", false},
        {"Result := Absolute", false},
    };
    const QStringList oferecidos = ListaAutoCompletarCode(nullptr, nullptr, 0);
    for (const auto& c : chamadas) {
        const QString chamada = QString::fromUtf8(c.chamada);
        SCOPED_TRACE(c.chamada);
        // Extracts the name to look up: the text after the last ":= ", cut at "(", first word.
        // "Result := fStrZeroStr('7', 3)" gives "fStrZeroStr", "Skip := True" gives "True", and
        // "dispose(_AValue)" has no ":= ", so it gives "dispose".
        const QString nome = chamada.section(QStringLiteral(":= "), -1).section(QLatin1Char('('), 0, 0).section(' ', 0, 0);
        const bool compila = host.Compile(
            QStringLiteral("function fMain(_AValue: Variant):Variant;\r\nbegin\r\n  ") + chamada + QStringLiteral(";\r\nend;"),
            false, false);
        EXPECT_EQ(compila, c.aceita) << host.LastCompileMessages().join('\n').toStdString();
        // The name must be offered, matched without regard to case, exactly when the call
        // compiles.
        EXPECT_EQ(oferecidos.contains(nome, Qt::CaseInsensitive), c.aceita) << nome.toStdString();
    }
    // Every reserved word offered is one the lexer reserves.
    for (const QString& palavra : PalavrasReservadasCode()) {
        std::vector<script::Token> tokens;
        script::LexError erro;
        ASSERT_TRUE(script::Tokenizar(palavra, tokens, erro));
        // The check treats token kinds from KwAnd onwards as reserved words.
        EXPECT_GE(tokens.front().tipo, script::Tok::KwAnd) << palavra.toStdString();
    }

    // In the editor: Ctrl+Space on "fOn" offers the two functions that begin so.
    PascalEditor editor(dm);
    // Loads the completion entries for the project.
    editor.fonte()->carregar(nullptr, projeto);
    editor.setText(QStringLiteral("Result := fOn"));
    editor.SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    editor.resize(400, 200);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // Ctrl+Space completes the word before the caret, "fOn". The list is sorted because its order
    // is not part of the check.
    QTest::keyClick(&editor, Qt::Key_Space, Qt::ControlModifier);
    QStringList lista = editor.listaCompletar();
    lista.sort();
    EXPECT_EQ(lista, QStringList({QStringLiteral("fOnlyCharacter"), QStringLiteral("fOnlyNumber")}));
}

}  // namespace
