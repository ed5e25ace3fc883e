// The saved SQL scripts window over a real knowledge base: scripts edited in memory and
// written only by "&Salvar e Sair", a leave without saving that asks, and a script run on
// the source or the target of each real kind with its log.
#include "editors/code/sql_editor.h"
#include "editors/code/tfrm_execute_script.h"
#include "editors/project/tfrm_cad_variaveis.h"
#include "tests/support/step4_project.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Wraps one TfrmExecuteScript built over the fixture's project, with helpers that find its
// children by object name, fire its actions and read the script tree. The ProjetoEtapa4 it refers
// to must outlive the helper, since only a reference is kept.
class ExecuteScript {
public:
    // The window receives the project's data module, the project id, the source and target base
    // kinds, and the two table names "CLIENTES" and "FORNECEDORES". The tree is looked up and
    // wrapped in the model tester before show, so the tester observes every later change to the
    // list. The tester reports problems as warnings instead of failing the test.
    explicit ExecuteScript(ProjetoEtapa4& p)
        : p_(p), janela(p.dm(), p.projeto, p.origem.tipoBase(), p.destino.tipoBase(), QStringLiteral("CLIENTES"),
                        QStringLiteral("FORNECEDORES"))
    {
        // findChild returns null when no child has this name, and the next statement dereferences
        // the result. The object name "twListScript" must therefore match the window's tree
        // exactly.
        arvore = janela.findChild<QTreeWidget*>(QStringLiteral("twListScript"));
        testador = std::make_unique<QAbstractItemModelTester>(arvore->model(),
                                                              QAbstractItemModelTester::FailureReportingMode::Warning);
        janela.show();
    }
    // Looks a child up by object name and records a non-fatal failure naming it when none is
    // found. The null pointer is still returned, so a caller that uses it stops on the spot, and
    // the failure message tells which name was wrong.
    template <typename T>
    T* filho(const char* nome)
    {
        T* w = janela.findChild<T*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // Triggers the named QAction directly, so the command runs whether or not a button or menu
    // currently shows it.
    void acionar(const char* nome) { filho<QAction>(nome)->trigger(); }
    // Returns the top-level item texts in tree order, which is how the tests check the order in
    // which the window lists the scripts.
    QStringList nomes() const
    {
        QStringList r;
        for (int i = 0; i < arvore->topLevelItemCount(); ++i)
            r << arvore->topLevelItem(i)->text(0);
        return r;
    }
    // Every top-level item with exactly this text is made current in turn, so the last match wins.
    // An unknown name changes nothing and leaves the previous selection in place.
    void selecionar(const QString& nome)
    {
        for (int i = 0; i < arvore->topLevelItemCount(); ++i)
            if (arvore->topLevelItem(i)->text(0) == nome)
                arvore->setCurrentItem(arvore->topLevelItem(i));
    }
    // The name prompt takes its answer from respostaTexto, so the answer must be set before the
    // action fires. Resetting respostaTexto makes the prompt cancel instead, as the name-prompt
    // test relies on.
    void criar(const QString& nome)
    {
        p_.t.ui.respostaTexto = nome;
        acionar("CriarScript1");
    }
    // Chooses the side by its shown text, "Origem" or "Destino". On a combo box, setCurrentText
    // with text that is not among its items leaves the current choice unchanged.
    void lado(const QString& texto)
    {
        filho<QComboBox>("cbbOrigemDest")->setCurrentText(texto);
        // The panel shown since the last show is laid out by the event loop.
        QCoreApplication::processEvents();
    }
    // The text is replaced and the modified flag is then set explicitly. This way the window
    // treats the text as a user edit to keep for the current script, as typing would.
    void digitar(const QString& texto)
    {
        janela.EditorScript()->setText(texto);
        janela.EditorScript()->setModified(true);
    }

    // Only a reference is held; the fixture or test that owns the project must keep it alive while
    // the window exists.
    ProjetoEtapa4& p_;
    // Declared after p_, so p_ is already bound when the window is built in the initializer list.
    TfrmExecuteScript janela;
    QTreeWidget* arvore = nullptr;
    // Declared last, so it is destroyed first, before the window whose tree model it observes.
    std::unique_ptr<QAbstractItemModelTester> testador;
};

// "NAME|SIDE|SQL" of the project's stored scripts, by name ("-" for NULL).
QStringList scriptsGuardados(ProjetoEtapa4& p)
{
    // Rows come back ordered by name, so comparisons do not depend on the order in which scripts
    // were stored. A NULL side or SQL prints as "-": a script with neither reads "D sem lado|-|-".
    QStringList r;
    for (const QVariantList& l :
         p.kb.linhas(QStringLiteral("SELECT VESK_EXEC_SCRIPT_NAME, VESK_EXEC_SCRIPT_TYPE_CONECT, VESK_EXEC_SCRIPT_SQL "
                                    "FROM VESK_EXEC_SCRIPT WHERE VESK_CONVERSAO_ID = ? ORDER BY VESK_EXEC_SCRIPT_NAME"),
                     {p.projeto}))
        r << QStringLiteral("%1|%2|%3").arg(l[0].toString(), l[1].isNull() ? QStringLiteral("-") : l[1].toString(),
                                            l[2].isNull() ? QStringLiteral("-") : l[2].toString());
    return r;
}

// Inserts a script row for the project straight into the knowledge base, bypassing the window.
// lado is a QVariant so a caller could store any value, NULL included. Here 1 stands for the
// source and 2 for the target: "Alfa" stored with 1 opens on "Origem", and "Zeta" with 2 opens on
// "Destino".
int guardar(ProjetoEtapa4& p, const QString& nome, const QVariant& lado, const QString& sql)
{
    return p.kb.inserir(QStringLiteral("VESK_EXEC_SCRIPT"), {{"VESK_CONVERSAO_ID", p.projeto},
                                                            {"VESK_EXEC_SCRIPT_NAME", nome},
                                                            {"VESK_EXEC_SCRIPT_TYPE_CONECT", lado},
                                                            {"VESK_EXEC_SCRIPT_SQL", sql}});
}

// Reads every TEXTO value of SCRIPT_LOG through the test base's own connection, not through the
// window. Each value is trimmed before the comparison.
QStringList linhasLog(BaseDeTeste& base)
{
    QStringList r;
    QSqlQuery q(base.conexao().database());
    q.exec(QStringLiteral("SELECT TEXTO FROM SCRIPT_LOG"));
    while (q.next())
        r << q.value(0).toString().trimmed();
    return r;
}

// Connects the default ProjetoEtapa4 before each test. Tests that need particular base kinds build
// their own project instead of using this fixture.
struct ExecuteScriptWindow : ::testing::Test {
    ExecuteScriptWindow() { p.conectar(); }
    ProjetoEtapa4 p;
};

}  // namespace

// Two scripts are stored out of name order. They must load sorted, with the first one selected so
// that its SQL and its side fill the editor and the combo box. Selecting the other script then
// reloads both.
TEST_F(ExecuteScriptWindow, ScriptsLoadByNameAndTheFirstIsShown)
{
    guardar(p, QStringLiteral("Zeta"), 2, QStringLiteral("SELECT 2"));
    guardar(p, QStringLiteral("Alfa"), 1, QStringLiteral("SELECT 1"));
    ExecuteScript w(p);
    EXPECT_EQ(w.janela.windowTitle(), QStringLiteral("Executar Script"));
    EXPECT_EQ(w.nomes(), (QStringList{"Alfa", "Zeta"}));
    EXPECT_TRUE(w.filho<QWidget>("pnScripts")->isVisible());
    EXPECT_FALSE(w.filho<QWidget>("pnLogs")->isVisible());
    EXPECT_EQ(w.janela.EditorScript()->text(), QStringLiteral("SELECT 1"));
    EXPECT_EQ(w.filho<QComboBox>("cbbOrigemDest")->currentText(), QStringLiteral("Origem"));
    w.selecionar(QStringLiteral("Zeta"));
    EXPECT_EQ(w.janela.EditorScript()->text(), QStringLiteral("SELECT 2"));
    EXPECT_EQ(w.filho<QComboBox>("cbbOrigemDest")->currentText(), QStringLiteral("Destino"));
}

// Covers every kind of pending change in one window: a new script, a stored script both renamed
// and edited, a stored script deleted, and a script created and then deleted. The base is checked
// before and after the single save.
TEST_F(ExecuteScriptWindow, SaveAndLeaveWritesNewRenamedEditedAndDeletedScripts)
{
    guardar(p, QStringLiteral("B antigo"), 1, QStringLiteral("SELECT 1"));
    guardar(p, QStringLiteral("C apagar"), 2, QStringLiteral("SELECT 3"));
    ExecuteScript w(p);

    // The new script gets the target side and a text containing a doubled quote, which must reach
    // the column unchanged.
    w.criar(QStringLiteral("A novo"));
    EXPECT_EQ(p.t.ui.perguntasTexto.last(), QStringLiteral("Nome Script:"));
    w.lado(QStringLiteral("Destino"));
    w.digitar(QStringLiteral("UPDATE X SET Y = 'it''s';"));

    // Renaming and then editing the same stored script must produce one row, under the new name
    // and with the new text.
    w.selecionar(QStringLiteral("B antigo"));
    p.t.ui.respostaTexto = QStringLiteral("B renomeado");
    w.acionar("AlterarNomeScript1");
    w.digitar(QStringLiteral("SELECT 10"));

    w.selecionar(QStringLiteral("C apagar"));
    // The true answer confirms the delete. The deleted script was the one shown, so the script
    // panel hides.
    p.t.ui.resposta = true;
    w.acionar("ExcluirScript1");
    EXPECT_EQ(p.t.ui.perguntas.last(), QStringLiteral("Confirma a exclusão do Script selecionado?"));
    EXPECT_FALSE(w.filho<QWidget>("pnScripts")->isVisible());

    // A new script deleted before it was ever stored leaves no trace.
    w.criar(QStringLiteral("E descartado"));
    // resposta is still true from the delete above, so this delete is confirmed too. It discards a
    // script that was never stored.
    w.acionar("ExcluirScript1");
    // This script is given neither a side nor a text, so it is stored with NULL in both columns,
    // which prints as "-".
    w.criar(QStringLiteral("D sem lado"));

    // Nothing reached the knowledge base before the save.
    EXPECT_EQ(scriptsGuardados(p), (QStringList{"B antigo|1|SELECT 1", "C apagar|2|SELECT 3"}));
    // After the click the base holds exactly the three expected rows. "C apagar" is removed, and
    // "E descartado" never appears.
    QTest::mouseClick(w.filho<QPushButton>("btnSalvarSair"), Qt::LeftButton);
    EXPECT_EQ(scriptsGuardados(p),
              (QStringList{"A novo|2|UPDATE X SET Y = 'it''s';", "B renomeado|1|SELECT 10", "D sem lado|-|-"}));
    // A successful save accepts the dialog, which also hides it.
    EXPECT_EQ(w.janela.result(), QDialog::Accepted);
    EXPECT_FALSE(w.janela.isVisible());
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join('|').toStdString();
}

// Leaving asks for confirmation only when something changed. Whatever the answer, leaving never
// writes to the base.
TEST_F(ExecuteScriptWindow, LeavingWithoutSavingAsksAndWritesNothing)
{
    guardar(p, QStringLiteral("Existente"), 1, QStringLiteral("SELECT 1"));
    {
        // Nothing changed: the close box leaves without a question.
        ExecuteScript w(p);
        w.janela.reject();
        EXPECT_FALSE(w.janela.isVisible());
        EXPECT_TRUE(p.t.ui.perguntas.isEmpty());
    }
    // This window edits the loaded script and adds a new one, so every way of leaving now has
    // pending changes.
    ExecuteScript w(p);
    w.digitar(QStringLiteral("DELETE FROM TUDO"));
    w.criar(QStringLiteral("Novo"));
    struct Caso {
        const char* como;
        bool resposta;
        bool aberta;
    };
    // Each case gives the way of leaving, the answer to the question, and whether the window must
    // still be open afterwards. A "no" keeps the window and its edits for the next case. Only the
    // last case, answering yes, closes it, so the order of the cases matters.
    for (const Caso c : {Caso{"btnCancelar", false, true}, Caso{"closebox", false, true}, Caso{"btnCancelar", true, false}}) {
        SCOPED_TRACE(c.como);
        p.t.ui.perguntas.clear();
        p.t.ui.resposta = c.resposta;
        if (QLatin1String(c.como) == QLatin1String("closebox"))
            w.janela.close();
        else
            QTest::mouseClick(w.filho<QPushButton>(c.como), Qt::LeftButton);
        EXPECT_EQ(p.t.ui.perguntas, QStringList{"Deseja realmente cancelar?"});
        EXPECT_EQ(w.janela.isVisible(), c.aberta);
    }
    // Even after leaving with a yes, the base keeps only the script that was stored before the
    // window opened.
    EXPECT_EQ(scriptsGuardados(p), QStringList{"Existente|1|SELECT 1"});
}

// Even a cancelled name prompt advances GEN_VESK_EXEC_SCRIPT_ID by exactly one, yet the list stays
// empty. GEN_ID with a step of 0 reads the generator's current value without changing it.
TEST_F(ExecuteScriptWindow, CancellingTheNamePromptUsesAnIdAndAddsNothing)
{
    ExecuteScript w(p);
    const qint64 antes = p.kb.valor(QStringLiteral("SELECT GEN_ID(GEN_VESK_EXEC_SCRIPT_ID, 0) FROM RDB$DATABASE")).toLongLong();
    p.t.ui.respostaTexto.reset();
    w.acionar("CriarScript1");
    EXPECT_TRUE(w.nomes().isEmpty());
    EXPECT_EQ(p.kb.valor(QStringLiteral("SELECT GEN_ID(GEN_VESK_EXEC_SCRIPT_ID, 0) FROM RDB$DATABASE")).toLongLong(), antes + 1);
    EXPECT_FALSE(w.filho<QWidget>("pnScripts")->isVisible());
    // With no script in the list, delete shows a warning instead of asking for confirmation.
    w.acionar("ExcluirScript1");
    EXPECT_EQ(p.t.ui.avisos.last(), QStringLiteral("Selecione um item para excluí-lo."));
}

// The write fails and reports an error, but the dialog stays open. The script stays in memory
// marked EXIST "N", not yet stored, with its text, and no row reaches the base.
TEST_F(ExecuteScriptWindow, AFailingSaveKeepsTheWindowAndItsChanges)
{
    ExecuteScript w(p);
    w.criar(QString(120, QLatin1Char('n')));   // longer than the name column
    w.digitar(QStringLiteral("SELECT 1"));
    QTest::mouseClick(w.filho<QPushButton>("btnSalvarSair"), Qt::LeftButton);
    ASSERT_FALSE(p.t.ui.erros.isEmpty());
    EXPECT_TRUE(w.janela.isVisible());
    ASSERT_EQ(w.janela.cdsScript().size(), 1u);
    EXPECT_EQ(w.janela.cdsScript().front().EXIST, QStringLiteral("N"));
    EXPECT_EQ(w.janela.cdsScript().front().SCRIPT, QStringLiteral("SELECT 1"));
    EXPECT_TRUE(scriptsGuardados(p).isEmpty());
}

// A project variable stored before the window opens must appear as "@DATA_CORTE" in the source
// side's completion list. This holds after the variables window closes, even when that window is
// rejected.
TEST_F(ExecuteScriptWindow, InputVariablesOpensTheProjectsVariablesAndReloadsTheKeywords)
{
    p.kb.inserir(QStringLiteral("VESK_VARIAVEIS"), {{"VESK_CONVERSAO_ID", p.projeto},
                                                   {"VESK_VARIAVEIS_VAR", QStringLiteral("DATA_CORTE")},
                                                   {"VESK_VARIAVEIS_TIPO", 2},
                                                   {"VESK_VARIAVEIS_TYPE", QStringLiteral("S")},
                                                   {"VESK_VARIAVEIS_VALOR", QStringLiteral("2024-01-01")}});
    guardar(p, QStringLiteral("Com variável"), 1, QStringLiteral("SELECT @DATA_CORTE"));
    ExecuteScript w(p);
    w.acionar("VariaveisdeEntrada1");
    // The variables window is found as a child of the script window and must be modal. It is
    // closed with reject.
    auto* variaveis = w.janela.findChild<TfrmCadVariaveis*>();
    ASSERT_NE(variaveis, nullptr);
    EXPECT_TRUE(variaveis->isModal());
    variaveis->reject();
    EXPECT_TRUE(FonteCompletarSQL::doLado(p.dm(), QStringLiteral("Origem")).entradas().contains(QStringLiteral("@DATA_CORTE")));
}

// Parameterized over real base kinds. Each instance builds its project with the same kind on both
// sides.
class ExecuteScriptRun : public ::testing::TestWithParam<BaseReal> {};

TEST_P(ExecuteScriptRun, AScriptRunsOnTheChosenSideWithItsLog)
{
    ProjetoEtapa4 p(GetParam(), GetParam());
    EXIGIR_BASE(p.origem);
    // SCRIPT_LOG is created on both bases before connecting. The run's inserts then have a table,
    // and each base can be checked to stay untouched by a run on the other side.
    for (BaseDeTeste* b : {&p.origem, &p.destino})
        b->executar({QStringLiteral("CREATE TABLE SCRIPT_LOG (TEXTO VARCHAR(40))")});
    p.conectar();
    ExecuteScript w(p);
    w.criar(QStringLiteral("Registrar"));
    w.digitar(QStringLiteral("INSERT INTO SCRIPT_LOG (TEXTO) VALUES ('um');\nINSERT INTO SCRIPT_LOG (TEXTO) VALUES ('dois');"));

    // No side yet: refused with the warning.
    w.acionar("ExecutarScript1");
    // Until a side is chosen the run is refused with this warning, and the log panel stays hidden.
    EXPECT_EQ(p.t.ui.avisos.last(), QStringLiteral("Selecione o tipo base [Origem/Destino] para executar o Script."));
    EXPECT_FALSE(w.filho<QWidget>("pnLogs")->isVisible());

    struct Caso {
        const char* lado;
        BaseDeTeste* base;
        BaseDeTeste* outra;
    };
    // Runs on the source, then on the target. Each case confirms both the run and the transaction,
    // expects both inserts in the chosen base and none in the other, then empties the chosen
    // base's log so the next case starts from an empty table.
    for (const Caso c : {Caso{"Origem", &p.origem, &p.destino}, Caso{"Destino", &p.destino, &p.origem}}) {
        SCOPED_TRACE(c.lado);
        w.lado(QLatin1String(c.lado));
        p.t.ui.resposta = true;
        p.t.ui.perguntas.clear();
        QTest::mouseClick(w.filho<QPushButton>("btnExecutarScript"), Qt::LeftButton);
        EXPECT_EQ(p.t.ui.perguntas, (QStringList{"Confirma a Execução do Script?", "Confirma Transação?"}));
        EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join('|').toStdString();
        EXPECT_EQ(linhasLog(*c.base), (QStringList{"um", "dois"}));
        EXPECT_TRUE(w.filho<QWidget>("pnLogs")->isVisible());
        const QString log = w.filho<QPlainTextEdit>("MemoOcorrencia")->toPlainText();
        EXPECT_TRUE(log.contains(QStringLiteral("Data/Hora Início Execução Script "))) << log.toStdString();
        // One "Executando Script: " entry is logged per statement, so the two semicolon-separated
        // inserts give a count of 2.
        EXPECT_EQ(log.count(QStringLiteral("Executando Script: ")), 2) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("TÉRMINO EXECUÇÃO SCRIPT."))) << log.toStdString();
        c.base->executar({QStringLiteral("DELETE FROM SCRIPT_LOG")});
        EXPECT_TRUE(linhasLog(*c.outra).isEmpty());
    }

    // Declining the transaction leaves the base as it was; a failure goes to the log.
    p.t.ui.respostas = {true, false};
    // With respostas {true, false}, the run is confirmed but the transaction is declined. The side
    // is still "Destino" from the last case of the loop, so the target's log must stay empty.
    w.acionar("ExecutarScript1");
    EXPECT_TRUE(linhasLog(p.destino).isEmpty());
    p.t.ui.resposta = true;
    // A table that does not exist makes the insert fail on every engine in the suite.
    w.digitar(QStringLiteral("INSERT INTO TABELA_QUE_NAO_EXISTE (A) VALUES (1);"));
    w.acionar("ExecutarScript1");
    const QString log = w.filho<QPlainTextEdit>("MemoOcorrencia")->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("Ocorreu o Seguinte erro ao Processar Script: "))) << log.toStdString();

    // An empty script runs nothing; a run saves nothing.
    w.digitar(QStringLiteral("   "));
    // Text made only of spaces counts as empty: it gives the warning, and no question is asked.
    w.acionar("ExecutarScript1");
    EXPECT_EQ(p.t.ui.avisos.last(), QStringLiteral("Não à Script para ser Executado."));
    // Running never stores anything; only saving and leaving writes scripts.
    EXPECT_TRUE(scriptsGuardados(p).isEmpty());
}

// Each instance is named after its base kind through NomeBaseReal.
INSTANTIATE_TEST_SUITE_P(Bases, ExecuteScriptRun,
                         ::testing::Values(BaseReal::SQLite, BaseReal::Firebird, BaseReal::PostgreSQL, BaseReal::MariaDB),
                         [](const ::testing::TestParamInfo<BaseReal>& info) { return NomeBaseReal(info.param); });

// With no stored scripts, the window shows both empty-state labels and hides the script panel. The
// empty-list label points to "Criar Script" and its key.
TEST_F(ExecuteScriptWindow, AnEmptyWindowShowsItsFirstStepAndTheListCommandsAsButtons)
{
    ExecuteScript w(p);
    auto* vazia = w.filho<QLabel>("lblListaVazia");
    auto* semScript = w.filho<QLabel>("lblSemScript");
    EXPECT_TRUE(vazia->isVisible());
    EXPECT_TRUE(vazia->text().contains(QStringLiteral("\"Criar Script\" (Ins)"))) << vazia->text().toStdString();
    EXPECT_TRUE(semScript->isVisible());
    EXPECT_FALSE(w.filho<QWidget>("pnScripts")->isVisible());
    // Each item of the tree's menu is a visible button with the same action.
    const struct {
        const char* botao;
        const char* acao;
        const char* tecla;
    } comandos[] = {{"btnCriarScript", "CriarScript1", "Ins"},
                    {"btnAlterarNomeScript", "AlterarNomeScript1", "F2"},
                    {"btnExcluirScript", "ExcluirScript1", "Del"}};
    for (const auto& c : comandos) {
        SCOPED_TRACE(c.botao);
        auto* botao = w.filho<QPushButton>(c.botao);
        auto* acao = w.filho<QAction>(c.acao);
        EXPECT_TRUE(botao->isVisible());
        EXPECT_EQ(botao->isEnabled(), acao->isEnabled());
        EXPECT_EQ(acao->shortcut().toString(), QLatin1String(c.tecla));
        EXPECT_TRUE(botao->toolTip().contains(QLatin1String(c.tecla)));
    }
    p.t.ui.avisos.clear();
    // With nothing selected, clicking the button behaves like the action: exactly one warning.
    QTest::mouseClick(w.filho<QPushButton>("btnExcluirScript"), Qt::LeftButton);
    EXPECT_EQ(p.t.ui.avisos, QStringList{QStringLiteral("Selecione um item para excluí-lo.")});

    p.t.ui.respostaTexto = QStringLiteral("Primeiro");
    // Creating the first script hides both empty-state labels and shows the script panel together
    // with the run button and the side choice.
    QTest::mouseClick(w.filho<QPushButton>("btnCriarScript"), Qt::LeftButton);
    EXPECT_EQ(w.nomes(), QStringList{QStringLiteral("Primeiro")});
    EXPECT_FALSE(vazia->isVisible());
    EXPECT_FALSE(semScript->isVisible());
    EXPECT_TRUE(w.filho<QWidget>("pnScripts")->isVisible());
    EXPECT_TRUE(w.filho<QPushButton>("btnExecutarScript")->isVisible());
    EXPECT_TRUE(w.filho<QComboBox>("cbbOrigemDest")->isVisible());
}

// End to end with a SQLite source and a PostgreSQL target. The script is run on the target with
// F9, saved, and a freshly opened window must show it as stored.
TEST(ExecuteScriptJourney, CreateWriteRunOnTheTargetSaveAndReopen)
{
    ProjetoEtapa4 p(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(p.destino);
    p.conectar();
    {
        ExecuteScript w(p);
        // The visible first step: a new script, its name asked.
        p.t.ui.respostaTexto = QStringLiteral("Criar tabela auxiliar");
        QTest::mouseClick(w.filho<QPushButton>("btnCriarScript"), Qt::LeftButton);
        // What the user types lands in the script's editor.
        QTest::keyClicks(w.janela.EditorScript(), QStringLiteral("CREATE TABLE aux_script (id integer)"));
        EXPECT_EQ(w.janela.EditorScript()->text(), QStringLiteral("CREATE TABLE aux_script (id integer)"));
        w.lado(QStringLiteral("Destino"));
        p.t.ui.resposta = true;
        w.janela.activateWindow();
        // F9 reaches the window only when it is active. If activation fails, the test stops
        // instead of reporting a misleading failure of the run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.janela));
        w.janela.EditorScript()->setFocus();
        QTest::keyClick(w.janela.EditorScript(), Qt::Key_F9);
        EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join('|').toStdString();
        EXPECT_TRUE(p.t.ui.perguntas.contains(QStringLiteral("Confirma a Execução do Script?")));
        // PostgreSQL folds unquoted identifiers to lower case, so the table created as aux_script
        // is found under 'aux_script' in information_schema.
        EXPECT_EQ(p.destino.valor(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_name = "
                                                 "'aux_script'"))
                      .toInt(),
                  1);
        EXPECT_TRUE(w.filho<QPlainTextEdit>("MemoOcorrencia")->toPlainText().contains(QStringLiteral("TÉRMINO EXECUÇÃO SCRIPT.")));
        QTest::mouseClick(w.filho<QPushButton>("btnSalvarSair"), Qt::LeftButton);
        EXPECT_EQ(w.janela.result(), QDialog::Accepted);
    }
    // The inner scope has ended, so the first window is destroyed before the base is read and a
    // second window is opened. Side 2 is the target chosen before the run.
    EXPECT_EQ(scriptsGuardados(p), QStringList{QStringLiteral("Criar tabela auxiliar|2|CREATE TABLE aux_script (id integer)")});
    ExecuteScript reaberta(p);
    EXPECT_EQ(reaberta.nomes(), QStringList{QStringLiteral("Criar tabela auxiliar")});
    EXPECT_EQ(reaberta.janela.EditorScript()->text(), QStringLiteral("CREATE TABLE aux_script (id integer)"));
    EXPECT_EQ(reaberta.filho<QComboBox>("cbbOrigemDest")->currentText(), QStringLiteral("Destino"));
    EXPECT_FALSE(reaberta.filho<QLabel>("lblListaVazia")->isVisible());
}
