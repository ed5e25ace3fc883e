// The field-code editor over a real project (knowledge base, SQLite or PostgreSQL source,
// SQLite target): the template, compile messages placed in the text, the try on the first
// source rows, saving with the history and the active flag that a real run obeys, the
// version comparison, the function tree with its help, and the interpreter's limits.
#include "desktop/wizard/step4/comandos_codigo_campo.h"
#include "editors/code/pascal_editor.h"
#include "editors/code/script_editor_host.h"
#include "editors/code/tfrm_code_implement.h"
#include "editors/code/tfrm_compare_vesk.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/kb_dataset_model.h"
#include "tests/support/value_mapping_project.h"
#include "tests/support/gui_wait.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Wraps a body in the fMain function that the editor compiles, using CRLF line ends. For example,
// Codigo("  Result := 1;") gives four lines: the header, begin, the body and end;.
QString Codigo(const QString& corpo)
{
    return QStringLiteral("function fMain(_AValue: Variant):Variant;\r\nbegin\r\n") + corpo + QStringLiteral("\r\nend;");
}

// Parameterized over the source kind, always with a SQLite target. SetUp skips the test when the
// source base is not available, then finds the mapping row whose target column is NOME.
class EditorCodigoCampo : public ::testing::TestWithParam<BaseReal> {
protected:
    void SetUp() override
    {
        if (!c.disponivel())
            GTEST_SKIP() << "base de origem indisponível";
        // campoNome stays 0 when no mapping row targets NOME, so the assert below stops the test
        // before anything uses the id.
        campoNome = c.kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_CAMPOS_ID FROM VESK_CONVERSAO_CAMPOS "
                                              "WHERE VESK_CONVERSAO_TABELAS_ID = ? AND VESK_CONVERSAO_CAMPO_DESTINO = 'NOME'"),
                               {c.tabela})
                        .toInt();
        ASSERT_GT(campoNome, 0);
    }

    // The editor for NOME as the field mapping opens it, shown.
    TfrmCodeImplement* abrir()
    {
        // The window is parented to pai, so every window a test opens is deleted together with the
        // fixture. The source fields, FieldName and ClientDataSet are set before open.
        // ClientDataSet returns the first n source rows of CLIENTES each time the code is tried.
        auto* janela = new TfrmCodeImplement(c.dm(), c.tabela, campoNome, c.projeto, &pai);
        janela->ListFieldsSource() = {QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("ESTADO")};
        janela->FieldName = QStringLiteral("NOME");
        janela->ClientDataSet = [this](int n) { return PrimeirasLinhasOrigem(c.dm(), QStringLiteral("CLIENTES"), n); };
        janela->open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(janela));
        return janela;
    }
    // Reads the memo where the window writes both compile messages and try results.
    static QString memo(TfrmCodeImplement* j) { return j->findChild<QPlainTextEdit*>("memLogsCode")->toPlainText(); }
    // Clicks a button found by object name. There is no null check, so a wrong name stops the test
    // on the spot.
    static void clicar(TfrmCodeImplement* j, const char* nome) { j->findChild<QAbstractButton*>(nome)->click(); }
    // coluna is pasted into the SQL text, so only fixed column names are passed to it.
    QVariant campo(const QString& coluna)
    {
        return c.kb.valor(QStringLiteral("SELECT %1 FROM VESK_CONVERSAO_CAMPOS WHERE VESK_CONVERSAO_CAMPOS_ID = ?").arg(coluna),
                          {campoNome});
    }
    // Counts the history rows stored for the NOME field.
    int historicos()
    {
        return c.kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO_CAMPOS_LOG WHERE VESK_CONVERSAO_CAMPOS_ID = ?"),
                          {campoNome})
            .toInt();
    }

    CenarioDepara c{GetParam(), BaseReal::SQLite};
    QWidget pai;
    int campoNome = 0;
};

// A field with no stored code opens with the default template, which has six lines once split on
// CRLF. The active box is checked and the history is empty.
TEST_P(EditorCodigoCampo, AFieldWithoutCodeOpensWithTheTemplateActive)
{
    TfrmCodeImplement* j = abrir();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Code Implementation Field [NOME]"));
    EXPECT_EQ(j->editor()->text(), TfrmCodeImplement::GetCodePadrao());
    EXPECT_EQ(j->editor()->text().split(QStringLiteral("\r\n")).size(), 6);
    EXPECT_TRUE(j->findChild<QCheckBox*>("chkAtivo")->isChecked());
    QAbstractItemModelTester tester(&j->modeloHistorico(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(j->modeloHistorico().rowCount(), 0);
}

// Each case gives a one-based line and column. The editor reports a zero-based line and index,
// hence the minus one. In the third case fMain appears only inside a comment, so a compile error
// in Outra is reported at 4:13.
TEST_P(EditorCodigoCampo, CompileErrorsArePlacedAtTheirLineAndColumn)
{
    TfrmCodeImplement* j = abrir();
    const struct {
        const char* texto;
        int linha;     // from 1
        int coluna;    // from 1
        const char* trecho;
    } casos[] = {
        {"function fMain(_AValue: Variant):Variant;\r\nbegin\r\n  Result := _AValue +;\r\nend;", 3, 22, "[Erro] (3:22)"},
        {"function fMain(_AValue: Variant):Variant;\r\nbegin\r\n  Result := Nada(1);\r\nend;", 3, 13, "Nada"},
        {"{fMain só num comentário}\r\nfunction Outra: Integer;\r\nbegin\r\n  Result := x;\r\nend;", 4, 13,
         "[Erro] (4:13)"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        j->editor()->setText(QString::fromUtf8(caso.texto));
        EXPECT_FALSE(j->CompilarCode());
        EXPECT_TRUE(memo(j).contains(QString::fromUtf8(caso.trecho))) << memo(j).toStdString();
        int linha = 0, indice = 0;
        j->editor()->getCursorPosition(&linha, &indice);
        EXPECT_EQ(linha, caso.linha - 1);
        EXPECT_EQ(j->editor()->text(linha).left(indice).size(), caso.coluna - 1);
    }
    // Text without an fMain function gives exactly "Function fMain not found.", and valid code
    // gives exactly "Compiled Successfully.". Each compile therefore replaces the memo instead of
    // adding to it.
    j->editor()->setText(QStringLiteral("begin end."));
    EXPECT_FALSE(j->CompilarCode());
    EXPECT_EQ(memo(j), QStringLiteral("Function fMain not found."));
    j->editor()->setText(Codigo(QStringLiteral("  Result := _AValue;")));
    EXPECT_TRUE(j->CompilarCode());
    EXPECT_EQ(memo(j), QStringLiteral("Compiled Successfully."));
}

// The try passes each row's value as _AValue and reads the same row's ID. With 3 rows the memo
// shows results 1 to 3 and no result 4; for example, "Ana" with ID 1 gives "ANA-1".
TEST_P(EditorCodigoCampo, TheTryRunsTheCodeOnTheFirstSourceRows)
{
    TfrmCodeImplement* j = abrir();
    j->editor()->setText(Codigo(QStringLiteral("  Result := UpperCase(_AValue) + '-' + VarToStr(fGetValueField('ID', "
                                               "GetIdCurrentConnection));")));
    j->findChild<QSpinBox*>("SpEditFisrtPrevia")->setValue(3);
    clicar(j, "btnExecutar");
    const QString texto = memo(j);
    for (const char* linha : {"--------------------------------Resultado(1)--------------------------------",
                              "Value: Ana", "Result: ANA-1", "Result: BIA-2", "Value: Caio", "Result: CAIO-3"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(linha))) << linha << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Resultado(4)")));
    EXPECT_TRUE(c.ui().erros.isEmpty()) << c.ui().erros.join('\n').toStdString();

    // A field without a source column tries with Null.
    j->FieldName.clear();
    j->findChild<QSpinBox*>("SpEditFisrtPrevia")->setValue(1);
    j->editor()->setText(Codigo(QStringLiteral("  Result := fiif(VarIsNull(_AValue), 'nulo', 'valor');")));
    clicar(j, "btnExecutar");
    EXPECT_TRUE(memo(j).contains(QStringLiteral("Result: nulo"))) << memo(j).toStdString();
}

// Each case breaks one interpreter limit during the try: 300 nested parentheses, endless
// recursion, an array of 2000000000 items, a string doubled in a loop and StringOfChar with
// 2147483647 characters. The loop is stopped at 134217728 characters, the first doubling above the
// limit of 67108864. Every error lands in the memo and the window stays open.
TEST_P(EditorCodigoCampo, TheInterpreterLimitsHoldInTheTry)
{
    TfrmCodeImplement* j = abrir();
    j->findChild<QSpinBox*>("SpEditFisrtPrevia")->setValue(1);
    const QString profunda = QString(300, QLatin1Char('(')) + QStringLiteral("1") + QString(300, QLatin1Char(')'));
    const struct {
        QString codigo;
        const char* mensagem;
    } casos[] = {
        {Codigo(QStringLiteral("  Result := ") + profunda + QLatin1Char(';')), "aninhado demais"},
        {QStringLiteral("function Sem(X: Integer): Integer;\r\nbegin\r\n  Result := Sem(X + 1);\r\nend;\r\n") +
             Codigo(QStringLiteral("  Result := Sem(1);")),
         "Chamadas aninhadas demais"},
        {Codigo(QStringLiteral("  var a: array of Integer;")).replace(QStringLiteral("begin\r\n  var a: array of Integer;"),
                                                                  QStringLiteral("var a: array of Integer;\r\nbegin\r\n  SetLength(a, 2000000000);")),
         "grande demais"},
        {Codigo(QStringLiteral("  Result := 'x';\r\n  while True do Result := Result + Result;")),
         "Texto grande demais (134217728 caracteres): o limite é de 67108864 caracteres"},
        {Codigo(QStringLiteral("  Result := StringOfChar('x', 2147483647);")),
         "Texto grande demais (2147483647 caracteres): o limite é de 67108864 caracteres"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        j->editor()->setText(caso.codigo);
        clicar(j, "btnExecutar");
        EXPECT_TRUE(memo(j).contains(QString::fromUtf8(caso.mensagem))) << memo(j).toStdString();
    }
    EXPECT_TRUE(j->isVisible());
}

// The compile-and-save button stores the code, and each save that changes non-empty stored code
// records the replaced version in history. v1 over empty code adds nothing, v1 again adds nothing,
// and v2 then v3 add v1 and v2, so there are two rows. ORDER BY 1 sorts by the code text, and v1
// sorts before v2.
TEST_P(EditorCodigoCampo, SavingKeepsTheReplacedVersionAndTheRunWritesTheResult)
{
    TfrmCodeImplement* j = abrir();
    const QString v1 = Codigo(QStringLiteral("  Result := 'v1 ' + _AValue;"));
    const QString v2 = Codigo(QStringLiteral("  Result := 'v2 ' + _AValue;"));
    const QString v3 = Codigo(QStringLiteral("  Result := UpperCase(_AValue);"));
    j->editor()->setText(v1);
    clicar(j, "btnCompilarGatilho");
    EXPECT_TRUE(memo(j).endsWith(QStringLiteral("Saved Successfully")));
    EXPECT_FALSE(j->editor()->isModified());
    EXPECT_EQ(historicos(), 0);   // the stored code was empty
    clicar(j, "btnCompilarGatilho");
    EXPECT_EQ(historicos(), 0);   // unchanged
    j->editor()->setText(v2);
    clicar(j, "btnCompilarGatilho");
    j->editor()->setText(v3);
    clicar(j, "btnCompilarGatilho");
    ASSERT_EQ(historicos(), 2);
    EXPECT_EQ(j->modeloHistorico().rowCount(), 2);
    EXPECT_EQ(c.kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_CAMPOS_LOG_CODE FROM VESK_CONVERSAO_CAMPOS_LOG "
                                        "WHERE VESK_CONVERSAO_CAMPOS_ID = ? ORDER BY 1"),
                         {campoNome})
                  .toString(),
              v1);
    // The history rows must record a non-blank VESK_ESTACAO_ALTERACAO.
    EXPECT_FALSE(c.kb.valor(QStringLiteral("SELECT MAX(VESK_ESTACAO_ALTERACAO) FROM VESK_CONVERSAO_CAMPOS_LOG"))
                     .toString()
                     .trimmed()
                     .isEmpty());
    EXPECT_EQ(campo(QStringLiteral("VESK_CONVERSAO_CAMPOS_CODE")).toString(), v3);
    EXPECT_EQ(campo(QStringLiteral("VESK_CONVERSAO_CAMPOS_CODE_ATV")).toString(), QStringLiteral("S"));
    // btnGravar closes the window. The conversion then runs the active code, so the first target
    // row begins with the upper-cased "ANA".
    clicar(j, "btnGravar");
    EXPECT_FALSE(j->isVisible());

    c.executarConversao();
    EXPECT_TRUE(c.linhasDestino().first().startsWith(QStringLiteral("1|ANA|"))) << c.linhasDestino().join(' ').toStdString();
}

// Code that does not compile is refused by the compile-and-save button with a warning, and the
// stored code stays empty. btnGravar with the active box cleared still stores the code, marked
// "N".
TEST_P(EditorCodigoCampo, CodeThatDoesNotCompileIsStoredOnlyInactive)
{
    TfrmCodeImplement* j = abrir();
    j->editor()->setText(Codigo(QStringLiteral("  Result := ;")));
    clicar(j, "btnCompilarGatilho");
    EXPECT_EQ(c.ui().avisos, QStringList({QStringLiteral("Erro ao compilar Code. Verifique os logs. Não será possível "
                                                         "Salvar as alterações até a correção do Code.")}));
    EXPECT_TRUE(campo(QStringLiteral("VESK_CONVERSAO_CAMPOS_CODE")).toString().isEmpty());
    j->findChild<QCheckBox*>("chkAtivo")->setChecked(false);
    clicar(j, "btnGravar");
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(campo(QStringLiteral("VESK_CONVERSAO_CAMPOS_CODE_ATV")).toString(), QStringLiteral("N"));
    EXPECT_EQ(campo(QStringLiteral("VESK_CONVERSAO_CAMPOS_CODE")).toString(), Codigo(QStringLiteral("  Result := ;")));

    // The inactive code is not run: the names arrive as they are.
    c.executarConversao();
    EXPECT_TRUE(c.linhasDestino().first().startsWith(QStringLiteral("1|Ana|"))) << c.linhasDestino().join(' ').toStdString();
}

// Three saves leave two history rows, because the first save replaced empty code. One selected row
// gives a warning; both rows open a TfrmCompareVesk child holding the two different versions, the
// first named "SQL 1".
TEST_P(EditorCodigoCampo, TwoSavedVersionsAreComparedSideBySide)
{
    TfrmCodeImplement* j = abrir();
    for (const char* corpo : {"  Result := 1;", "  Result := 2;", "  Result := 3;"}) {
        j->editor()->setText(Codigo(QString::fromUtf8(corpo)));
        clicar(j, "btnCompilarGatilho");
    }
    auto* grade = j->findChild<GridView*>("grdHistorico");
    ASSERT_EQ(j->modeloHistorico().rowCount(), 2);
    grade->selectRow(0);
    j->CompareSQL();
    EXPECT_EQ(c.ui().avisos, QStringList({QStringLiteral("Selecione somente 2 Registros para fazer o Compare")}));
    EXPECT_EQ(j->findChild<TfrmCompareVesk*>(), nullptr);
    grade->selectAll();
    j->CompareSQL();
    auto* compare = j->findChild<TfrmCompareVesk*>();
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->_sourceName1, QStringLiteral("SQL 1"));
    EXPECT_EQ(QStringList({compare->_sourceCode1, compare->_sourceCode2}).join('|').count(QStringLiteral("Result :=")), 2);
    EXPECT_NE(compare->_sourceCode1, compare->_sourceCode2);
    WAIT_UNTIL(compare->isVisible());
    compare->close();
}

// The type 1 function has no project and must appear under the second group's first branch. The
// type 2 function belongs to the project and must appear under its second branch. The first group
// holds 13 built-in entries, the last of which is GetIdCurrentConnection.
TEST_P(EditorCodigoCampo, TheTreeListsTheFunctionsWithTheirHelp)
{
    c.kb.inserir(QStringLiteral("VESK_FUNCOES"), {{"VESK_FUNCOES_TYPE", 1}, {"VESK_FUNCOES_NAME", "Dobro"},
                                                  {"VESK_FUNCOES_HEADER", "Dobro(X: Integer): Integer;"},
                                                  {"VESK_FUNCOES_CODE", "function Dobro(X: Integer): Integer; begin Result := X * 2; end;"}});
    c.kb.inserir(QStringLiteral("VESK_FUNCOES"), {{"VESK_FUNCOES_TYPE", 2}, {"VESK_FUNCOES_NAME", "Meu"},
                                                  {"VESK_FUNCOES_HEADER", "Meu: Integer;"}, {"VESK_CONVERSAO_ID", c.projeto},
                                                  {"VESK_FUNCOES_CODE", "function Meu: Integer; begin Result := 1; end;"}});
    TfrmCodeImplement* j = abrir();
    auto* arvore = j->findChild<QTreeWidget*>("twFuncoes");
    QTreeWidgetItem* raiz = arvore->topLevelItem(0);
    ASSERT_EQ(raiz->text(0), QStringLiteral("Function"));
    QTreeWidgetItem* owner = raiz->child(0);
    EXPECT_EQ(owner->childCount(), 13);
    EXPECT_EQ(owner->child(12)->text(0), QStringLiteral("GetIdCurrentConnection"));
    QTreeWidgetItem* publicas = raiz->child(1)->child(0);
    QTreeWidgetItem* privadas = raiz->child(1)->child(1);
    ASSERT_EQ(publicas->childCount(), 1);
    EXPECT_EQ(publicas->child(0)->text(0), QStringLiteral("Dobro"));
    ASSERT_EQ(privadas->childCount(), 1);
    EXPECT_EQ(privadas->child(0)->text(0), QStringLiteral("Meu"));

    // Help for the built-in fiif goes to the tree's tooltip, with four carriage returns, and the
    // menu's second action is disabled for it. For a stored function the tooltip is the generic
    // hint and that action is enabled.
    arvore->setCurrentItem(owner->child(8));
    ASSERT_EQ(owner->child(8)->text(0), QStringLiteral("fiif"));
    j->MostrarHelpFuncao();
    EXPECT_TRUE(arvore->toolTip().startsWith(QStringLiteral("fiif - Função fornece uma contraparte")));
    EXPECT_EQ(arvore->toolTip().count(QLatin1Char('\r')), 4);
    EXPECT_FALSE(j->menuArvore()->actions().at(1)->isEnabled());
    arvore->setCurrentItem(publicas->child(0));
    j->MostrarHelpFuncao();
    EXPECT_EQ(arvore->toolTip(), QStringLiteral("Selecione a Função e Pressione F1 para Help."));
    EXPECT_TRUE(j->menuArvore()->actions().at(1)->isEnabled());

    // Deleting asks first, then the node and the row go.
    c.ui().respostas = {true};
    j->ExcluirFuncao();
    EXPECT_EQ(publicas->childCount(), 0);
    EXPECT_EQ(c.kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_FUNCOES WHERE VESK_FUNCOES_NAME = 'Dobro'")).toInt(), 0);
}

// Esc closes without asking when nothing changed. After a single typed character, Esc asks once,
// and a false answer keeps the window open.
TEST_P(EditorCodigoCampo, EscAsksOnlyWhenTheCodeChanged)
{
    TfrmCodeImplement* j = abrir();
    QTest::keyClick(j, Qt::Key_Escape);
    EXPECT_FALSE(j->isVisible());
    EXPECT_TRUE(c.ui().perguntas.isEmpty());
    TfrmCodeImplement* k = abrir();
    k->editor()->setFocus();
    QTest::keyClicks(k->editor(), QStringLiteral("x"));
    c.ui().respostas = {false};
    QTest::keyClick(k, Qt::Key_Escape);
    EXPECT_TRUE(k->isVisible());
    EXPECT_EQ(c.ui().perguntas, QStringList({QStringLiteral("Atenção houve modificações em seu Código. Deseja realmente sair?")}));
}

// Each instance is named after its source kind.
INSTANTIATE_TEST_SUITE_P(Origens, EditorCodigoCampo, ::testing::Values(BaseReal::SQLite, BaseReal::PostgreSQL),
                         [](const auto& info) { return NomeBaseReal(info.param); });

}  // namespace
