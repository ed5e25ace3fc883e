// The variables window and its editor on a real knowledge base: the group nodes by kind,
// the variables of both groups loaded once, public and private variables created, altered
// (each value type in its own editor) and deleted with their input-form row, the editor's
// refusals (the Part's and the values the replacement could not use: a number that is no
// number, a value that leads back to its own variable), moving between groups by dropping,
// and the selection mode.
#include "common/connection/db_connection.h"
#include "common/repository/project_repository_query.h"
#include "editors/project/clearable_date_edit.h"
#include "editors/project/tfrm_aux_cad_variaveis.h"
#include "editors/project/tfrm_cad_variaveis.h"
#include "tests/editors/project/nota_form_variaveis.h"
#include "tests/editors/project/variables_kb.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/kb_project.h"
#include "tests/support/gui_wait.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh DesktopFixture connected to the knowledge base, holding two projects. The
// shared context points at "Projeto A", and windows open for it unless told otherwise; "Projeto B"
// serves as the foreign project whose private variables must stay out of view.
class VariaveisJanela : public ::testing::Test {
protected:
    VariaveisJanela()
    {
        // The connection has to exist before the two inserts, because kb() goes through the
        // fixture's data module.
        t.conectarBaseConhecimento();
        projeto = InserirProjetoKb(kb(), QStringLiteral("Projeto A"));
        outro = InserirProjetoKb(kb(), QStringLiteral("Projeto B"));
        // The shared context's current conversion becomes the first project. That is the same id
        // abrir() passes by default, so the window and the context agree.
        t.dm.contexto().alterar([this](ContextoExecucao& c) { c.ConversaoAtualId = projeto; });
    }
    DbConnection& kb() { return t.dm.SQLConectionBaseOstravelt(); }

    // A variable row; proj 0: none. Returns its id.
    int variavel(const QString& nome, const QString& tipo, const QString& valor, int proj, int grupo = 0)
    {
        return InserirVariavelKb(kb(), nome, tipo, valor, proj, grupo);
    }
    // "GROUP|NAME|TYPE|VALUE|PROJECT|DESCRIPTION" of every variable, by id.
    QStringList linhas()
    {
        // Rows come ordered by id, so insertion order is kept. Text columns are trimmed and NULL
        // is spelled out, which lets a whole row be matched as one string, e.g.
        // "1|VALOR_LIMITE|N|1.234,56|NULL|Limite d'água" for a public number with no project.
        QSqlQuery q = ExecutarNaBase(kb(), QStringLiteral("SELECT VESK_VARIAVEIS_TIPO, VESK_VARIAVEIS_VAR, VESK_VARIAVEIS_TYPE, "
                                                          "VESK_VARIAVEIS_VALOR, VESK_CONVERSAO_ID, VESK_VARIAVEIS_DESC "
                                                          "FROM VESK_VARIAVEIS ORDER BY VESK_VARIAVEIS_ID"));
        QStringList r;
        while (ProximoRegistro(q)) {
            QStringList c;
            for (int i = 0; i < 6; ++i)
                c << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString().trimmed());
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    int contar(const QString& tabela)
    {
        QSqlQuery q = ExecutarNaBase(kb(), QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
        // Returns -1 when the count query yields no row, so a failed query cannot pass for an
        // empty table.
        return ProximoRegistro(q) ? q.value(0).toInt() : -1;
    }

    std::unique_ptr<TfrmCadVariaveis> abrir(int tipo = 0, int proj = -1)
    {
        // A negative proj means the fixture's project. An explicit 0 opens the window with no
        // project, which the project-less private test relies on.
        auto j = std::make_unique<TfrmCadVariaveis>(t.dm, tipo, proj < 0 ? projeto : proj);
        j->show();
        // This is an EXPECT and not an ASSERT, because gtest's ASSERT cannot return from a
        // function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(j.get()));
        return j;
    }
    static QStringList grupos(TfrmCadVariaveis& j)
    {
        QStringList r;
        for (int i = 0; i < j.arvore()->topLevelItemCount(); ++i)
            r << j.arvore()->topLevelItem(i)->text(0);
        return r;
    }
    static QTreeWidgetItem* grupo(TfrmCadVariaveis& j, int tipo)
    {
        // Groups are matched by the number inteiroDoNo reads from the node (1 public, 2 private in
        // these tests), not by their label, whose spelling differs between the two groups.
        for (int i = 0; i < j.arvore()->topLevelItemCount(); ++i)
            if (TfrmCadVariaveis::inteiroDoNo(j.arvore()->topLevelItem(i)) == tipo)
                return j.arvore()->topLevelItem(i);
        return nullptr;
    }
    static QStringList filhos(TfrmCadVariaveis& j, int tipo)
    {
        QStringList r;
        if (QTreeWidgetItem* g = grupo(j, tipo))
            for (int i = 0; i < g->childCount(); ++i)
                r << g->child(i)->text(0);
        return r;
    }
    static QTreeWidgetItem* no(TfrmCadVariaveis& j, const QString& nome)
    {
        // The search is exact and recursive, so it finds variables under either group. It returns
        // null when there is no match, which lets tests check that a deleted node is gone.
        const auto achados = j.arvore()->findItems(nome, Qt::MatchExactly | Qt::MatchRecursive);
        return achados.isEmpty() ? nullptr : achados.first();
    }
    static void acionar(TfrmCadVariaveis& j, const char* acao)
    {
        QAction* a = j.findChild<QAction*>(QLatin1String(acao));
        // A missing or disabled action fails the test and returns from the helper without
        // triggering anything.
        ASSERT_NE(a, nullptr) << acao;
        ASSERT_TRUE(a->isEnabled()) << acao;
        a->trigger();
    }
    // The editor the window opened, shown.
    static TfrmAuxCadVariaveis* editor(TfrmCadVariaveis& j)
    {
        // editor() is null while no editor is open; tests wait for it to turn null again after a
        // save or close.
        TfrmAuxCadVariaveis* e = j.editor();
        EXPECT_NE(e, nullptr);
        if (e) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(e));
        }
        return e;
    }
    template <typename W>
    static W* campo(QWidget* e, const char* nome)
    {
        // Widgets are found by objectName, so renaming one in the editor breaks these lookups.
        W* w = e->findChild<W*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // Fills the editor: name, type and the value typed into that type's editor.
    static void preencher(TfrmAuxCadVariaveis* e, const QString& nome, const char* tipo, const QString& valor)
    {
        campo<QLineEdit>(e, "edtVariavel")->setText(nome);
        // The radio button is named "rdgTipoCampo" plus the type letter, e.g. "rdgTipoCampoN". It
        // is clicked before the value is set because the type decides which value editor is shown
        // and how tall the editor is.
        campo<QRadioButton>(e, (std::string("rdgTipoCampo") + tipo).c_str())->click();
        const QString t = QLatin1String(tipo);
        if (t == QLatin1String("C") || t == QLatin1String("R"))
            campo<QLineEdit>(e, "EdtValVarText")->setText(valor);
        else if (t == QLatin1String("N"))
            campo<QLineEdit>(e, "mskEditValVar")->setText(valor);
        else if (t == QLatin1String("I"))
            campo<QSpinBox>(e, "spintValvar")->setValue(valor.toInt());
        else if (t == QLatin1String("D"))
            campo<ClearableDateEdit>(e, "DateValVar")->setText(valor);
        else if (t == QLatin1String("S"))
            campo<QPlainTextEdit>(e, "MemoSQL")->setPlainText(valor);
    }
    // Clicking the button, rather than calling a method, sends the save through the same handler a
    // user would trigger.
    static void gravar(TfrmAuxCadVariaveis* e) { QTest::mouseClick(campo<QPushButton>(e, "btnGravar"), Qt::LeftButton); }

    // The fixture's ui records each information, warning and question the window shows, and it
    // answers questions from respostas.
    DesktopFixture t;
    int projeto = 0;
    int outro = 0;
};

}  // namespace

// The variables put on the input form are asked on entering step 4 only while an option that
// is off by default is ticked: the window says so, naming the option as "Opções" shows it.
TEST_F(VariaveisJanela, TheWindowSaysWhenTheInputFormAppearsAndWhichOptionTurnsItOn)
{
    auto j = abrir();
    // The check of the note's wording and the option it names lives in EsperarNotaFormEtapa4.
    EsperarNotaFormEtapa4(t.dm, j->findChild<QLabel*>(QStringLiteral("lblFormEtapa4")));
}

TEST_F(VariaveisJanela, TheGroupNodesFollowTheKindAndTheFirstIsSelected)
{
    // Kind 0 shows both groups, 1 only the public one and 2 only the private one. The private
    // label is spelled the way the window spells it.
    struct Caso {
        int tipo;
        QStringList grupos;
    } casos[] = {{0, {QStringLiteral("Variáveis Públicas"), QStringLiteral("Variávies Privadas")}},
                 {1, {QStringLiteral("Variáveis Públicas")}},
                 {2, {QStringLiteral("Variávies Privadas")}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        auto j = abrir(c.tipo);
        EXPECT_EQ(j->windowTitle(), QStringLiteral("Variáveis"));
        EXPECT_EQ(grupos(*j), c.grupos);
        EXPECT_EQ(j->arvore()->currentItem(), j->arvore()->topLevelItem(0));
        // The group shows an expand arrow while still empty, because its children are loaded only
        // on expansion.
        EXPECT_EQ(j->arvore()->topLevelItem(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        // On a group node only "Criar Nova Variável" is offered.
        EXPECT_TRUE(j->findChild<QAction*>(QStringLiteral("CriarNovaVariavel1"))->isEnabled());
        EXPECT_FALSE(j->findChild<QAction*>(QStringLiteral("AlterarVariavel1"))->isEnabled());
        EXPECT_FALSE(j->findChild<QAction*>(QStringLiteral("ExcluirVariavel1"))->isEnabled());
        // The selection button stays hidden until mostrarSelecao is called.
        EXPECT_FALSE(j->findChild<QPushButton*>(QStringLiteral("btnSeleciona"))->isVisible());
    }
}

TEST_F(VariaveisJanela, ExpandingEitherGroupLoadsBothGroupsOnceAndThenOnlyNewRows)
{
    variavel(QStringLiteral("PUBLICA"), QStringLiteral("C"), QStringLiteral("x"), 0);
    variavel(QStringLiteral("PRIVADA"), QStringLiteral("I"), QStringLiteral("1"), projeto);
    // DE_OUTRO belongs to the other project and must not appear in this window.
    variavel(QStringLiteral("DE_OUTRO"), QStringLiteral("I"), QStringLiteral("1"), outro);
    // A private variable saved without a project lists under the private group of every project.
    variavel(QStringLiteral("SEM_PROJETO"), QStringLiteral("C"), QStringLiteral("y"), 0, 2);
    auto j = abrir();
    // Nothing is loaded before the first expansion.
    EXPECT_TRUE(filhos(*j, 1).isEmpty());
    // Expanding only the private group fills the public one too.
    j->arvore()->expandItem(grupo(*j, 2));
    EXPECT_EQ(filhos(*j, 1), QStringList{QStringLiteral("PUBLICA")});
    EXPECT_EQ(filhos(*j, 2), (QStringList{QStringLiteral("SEM_PROJETO"), QStringLiteral("PRIVADA")}));

    // A row added after the first load appears on the next expansion, while the private group
    // keeps 2 children: rows already listed are not added twice.
    variavel(QStringLiteral("NOVA"), QStringLiteral("C"), QStringLiteral("z"), 0);
    j->arvore()->collapseItem(grupo(*j, 2));
    j->arvore()->expandItem(grupo(*j, 2));
    EXPECT_EQ(filhos(*j, 1), (QStringList{QStringLiteral("PUBLICA"), QStringLiteral("NOVA")}));
    EXPECT_EQ(filhos(*j, 2).size(), 2);

    // The other project's window sees the public ones and the project-less private one.
    auto k = abrir(0, outro);
    k->arvore()->expandItem(grupo(*k, 1));
    EXPECT_EQ(filhos(*k, 2), (QStringList{QStringLiteral("SEM_PROJETO"), QStringLiteral("DE_OUTRO")}));
}

TEST_F(VariaveisJanela, NewPublicAndPrivateVariablesAreStoredWithTheirGroupAndProject)
{
    auto j = abrir();
    j->arvore()->setCurrentItem(grupo(*j, 1));
    // The Insert key opens the editor for a new variable in the current group.
    QTest::keyClick(j->arvore(), Qt::Key_Insert);
    TfrmAuxCadVariaveis* e = editor(*j);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Cadastro Variáveis Publicas"));
    EXPECT_EQ(e->focusWidget(), campo<QLineEdit>(e, "edtVariavel"));
    // Surrounding spaces in the name, and in the description below, are trimmed before saving. The
    // number is stored exactly as typed.
    preencher(e, QStringLiteral(" VALOR_LIMITE "), "N", QStringLiteral("1.234,56"));
    campo<QPlainTextEdit>(e, "MemDescVar")->setPlainText(QStringLiteral("  Limite d'água  "));
    gravar(e);
    EXPECT_EQ(t.ui.informacoes, QStringList{QStringLiteral("Variável Inserida com Sucesso.")});
    EXPECT_TRUE(t.ui.avisos.isEmpty()) << t.ui.avisos.join(QLatin1Char('\n')).toStdString();
    // A successful save closes the editor on its own.
    WAIT_UNTIL(j->editor() == nullptr);

    // The tree was rebuilt with both groups; the private group gets the window's project.
    EXPECT_EQ(grupos(*j).size(), 2);
    j->arvore()->setCurrentItem(grupo(*j, 2));
    acionar(*j, "CriarNovaVariavel1");
    e = editor(*j);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Cadastro Variáveis Privadas"));
    preencher(e, QStringLiteral("DATA_CORTE"), "D", QStringLiteral("31/12/2017"));
    gravar(e);
    // The public row gets group 1 and a NULL project. The private one gets group 2 and the
    // window's project id, and an untouched description is stored as NULL.
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("1|VALOR_LIMITE|N|1.234,56|NULL|Limite d'água"),
                                     QStringLiteral("2|DATA_CORTE|D|31/12/2017|%1|NULL").arg(projeto)}));
}

TEST_F(VariaveisJanela, APrivateVariableSavedWithoutAProjectHasNone)
{
    // A window opened with project 0.
    auto j = abrir(0, 0);
    j->arvore()->setCurrentItem(grupo(*j, 2));
    acionar(*j, "CriarNovaVariavel1");
    TfrmAuxCadVariaveis* e = editor(*j);
    ASSERT_NE(e, nullptr);
    preencher(e, QStringLiteral("GERAL"), "C", QStringLiteral("valor"));
    gravar(e);
    // The only row is in group 2 with a NULL project.
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("2|GERAL|C|valor|NULL|NULL")});
}

TEST_F(VariaveisJanela, TheEditorRefusesWhatCannotBeSavedAndKeepsTheEntries)
{
    // Existing rows the cycle cases close on: ORIGEM_A refers to @DESTINO_B, and the public
    // PUBLICA_X refers to @PRIVADA_Y.
    variavel(QStringLiteral("ORIGEM_A"), QStringLiteral("S"), QStringLiteral("SELECT * FROM @DESTINO_B"), projeto);
    variavel(QStringLiteral("PUBLICA_X"), QStringLiteral("R"), QStringLiteral("(@PRIVADA_Y)"), 0);
    struct Caso {
        const char* nome;
        const char* tipo;
        const char* valor;
        const char* aviso;
        const char* foco;
    } casos[] = {
        {"   ", "C", "x", "Informe o Nome da Variável.", "edtVariavel"},
        {"MEU NOME", "C", "x", "Nome Variável Inválida. Não pode conter espaços.", "edtVariavel"},
        {"AÇÃO", "C", "x", "Atenção Nome Variável Inválida. Não é Permitido Acentuação ou Caracter especial.", "edtVariavel"},
        {"NOME.CAMPO", "C", "x", "Atenção Nome Variável Inválida. Não é Permitido Acentuação ou Caracter especial.", "edtVariavel"},
        {"VAZIA", "C", "   ", "Informe o Valor da Default da Variável.", "EdtValVarText"},
        {"VAZIA_SQL", "S", "", "Informe o Valor da Default da Variável.", "MemoSQL"},
        {"SEM_DATA", "D", "", "Informe o Valor da Default da Variável.", "dataEdit"},
        {"NUMERO", "N", "12a", "Valor Inválido para a Variável do Tipo N-Número. Informe um número, por exemplo 1.234,56.",
         "mskEditValVar"},
        {"PROPRIA", "S", "SELECT @PROPRIA FROM X",
         "Atenção o Valor da Variável @PROPRIA não pode conter a própria variável (@PROPRIA).", "MemoSQL"},
        {"PROPRIA2", "R", "@propria2;", "Atenção o Valor da Variável @PROPRIA2 não pode conter a própria variável (@PROPRIA2).",
         "EdtValVarText"},
        {"DESTINO_B", "S", "WHERE X = @ORIGEM_A",
         "Atenção o Valor da Variável @DESTINO_B forma um ciclo com a(s) variável(is) @ORIGEM_A: uma variável não pode "
         "depender dela mesma.",
         "MemoSQL"},
        // A private variable closes the circle of a public one in this project.
        {"PRIVADA_Y", "R", "@PUBLICA_X + 1",
         "Atenção o Valor da Variável @PRIVADA_Y forma um ciclo com a(s) variável(is) @PUBLICA_X: uma variável não pode "
         "depender dela mesma.",
         "EdtValVarText"},
    };
    auto j = abrir();
    // With the private group current, every case creates a private variable of the fixture's
    // project.
    j->arvore()->setCurrentItem(grupo(*j, 2));
    const QStringList antes = linhas();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Warnings are cleared each round, so each case must raise exactly one.
        t.ui.avisos.clear();
        acionar(*j, "CriarNovaVariavel1");
        TfrmAuxCadVariaveis* e = editor(*j);
        ASSERT_NE(e, nullptr);
        preencher(e, QString::fromUtf8(c.nome), c.tipo, QString::fromUtf8(c.valor));
        // The date case clears the date through its button, so the value really is empty.
        if (QString::fromUtf8(c.tipo) == QLatin1String("D"))
            campo<QToolButton>(e, "btnLimparData")->click();
        gravar(e);
        EXPECT_EQ(t.ui.avisos, QStringList{QString::fromUtf8(c.aviso)});
        // After a refusal the editor stays open, focus moves to the offending field and the typed
        // name is kept. Lowercase "@propria2" is still caught, and the message names it in upper
        // case.
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(e->focusWidget() ? e->focusWidget()->objectName() : QString(), QLatin1String(c.foco));
        EXPECT_EQ(campo<QLineEdit>(e, "edtVariavel")->text(), QString::fromUtf8(c.nome));
        // Closing without saving ends each case before the next one starts.
        e->close();
        WAIT_UNTIL(j->editor() == nullptr);
    }
    // No refused case wrote or changed any row.
    EXPECT_EQ(linhas(), antes);
    EXPECT_TRUE(t.ui.informacoes.isEmpty());
}

TEST_F(VariaveisJanela, AlteringLoadsEachTypeIntoItsEditorAndKeepsGroupAndProject)
{
    struct Caso {
        const char* tipo;
        const char* valor;
        const char* editor;
        int altura;
    } casos[] = {{"C", "texto", "EdtValVarText", 280}, {"N", "1.234,56", "mskEditValVar", 280},
                 {"I", "42", "spintValvar", 280},      {"D", "05/03/2021", "DateValVar", 280},
                 {"S", "SELECT 1 FROM RDB$DATABASE", "MemoSQL", 345}, {"R", "resultado", "EdtValVarText", 280}};
    for (const Caso& c : casos)
        variavel(QStringLiteral("V_") + QLatin1String(c.tipo), QLatin1String(c.tipo), QLatin1String(c.valor), projeto);
    auto j = abrir();
    j->arvore()->expandItem(grupo(*j, 2));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        QTreeWidgetItem* n = no(*j, QStringLiteral("V_") + QLatin1String(c.tipo));
        ASSERT_NE(n, nullptr);
        j->arvore()->setCurrentItem(n);
        // Return on a variable opens the editor to alter it.
        QTest::keyClick(j->arvore(), Qt::Key_Return);
        TfrmAuxCadVariaveis* e = editor(*j);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->tipoSelecionado(), QLatin1String(c.tipo));
        EXPECT_EQ(e->valorSelecionado(), QLatin1String(c.valor));
        // Exactly one value editor is visible per type; C and R both use EdtValVarText.
        for (const char* nome : {"EdtValVarText", "mskEditValVar", "spintValvar", "DateValVar", "MemoSQL"})
            EXPECT_EQ(e->findChild<QWidget*>(QLatin1String(nome))->isVisible(), QLatin1String(nome) == QLatin1String(c.editor))
                << nome;
        EXPECT_EQ(e->height(), c.altura);
        e->close();
        WAIT_UNTIL(j->editor() == nullptr);
    }

    // Switching an S variable to another type shrinks the editor; saving alters only the row.
    j->arvore()->setCurrentItem(no(*j, QStringLiteral("V_S")));
    acionar(*j, "AlterarVariavel1");
    TfrmAuxCadVariaveis* e = editor(*j);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->height(), 345);
    // Switching V_S from S to C shrinks the editor from 345 to 280.
    preencher(e, QStringLiteral("V_S"), "C", QStringLiteral("agora texto"));
    EXPECT_EQ(e->height(), 280);
    gravar(e);
    EXPECT_EQ(t.ui.informacoes, QStringList{QStringLiteral("Variável Alterada com Sucesso.")});
    // The row keeps group 2 and the project, and only its type and value change.
    EXPECT_TRUE(linhas().contains(QStringLiteral("2|V_S|C|agora texto|%1|NULL").arg(projeto)));
}

TEST_F(VariaveisJanela, NewAfterExpandingTheOtherGroupGoesToThatGroup)
{
    variavel(QStringLiteral("PUBLICA"), QStringLiteral("C"), QStringLiteral("x"), 0);
    auto j = abrir();
    j->arvore()->expandItem(grupo(*j, 1));
    j->arvore()->expandItem(grupo(*j, 2));
    // The last group expanded or collapsed was the private one.
    j->arvore()->collapseItem(grupo(*j, 2));   // the private group was the last one touched
    j->arvore()->setCurrentItem(no(*j, QStringLiteral("PUBLICA")));
    acionar(*j, "CriarNovaVariavel1");
    TfrmAuxCadVariaveis* e = editor(*j);
    ASSERT_NE(e, nullptr);
    // The new variable goes to that last-touched private group, even though the current node is a
    // public variable.
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Cadastro Variáveis Privadas"));
    // The editor starts empty; it is not filled from the selected variable.
    EXPECT_TRUE(campo<QLineEdit>(e, "edtVariavel")->text().isEmpty());
}

TEST_F(VariaveisJanela, DeletingAsksAndTakesTheInputFormRowAlong)
{
    const int id = variavel(QStringLiteral("APAGAR"), QStringLiteral("C"), QStringLiteral("x"), projeto);
    variavel(QStringLiteral("FICA"), QStringLiteral("C"), QStringLiteral("y"), projeto);
    // The input-form row points at APAGAR's id.
    InserirLinhaFormKb(kb(), {id, "Apagar", 1});
    auto j = abrir();
    j->arvore()->expandItem(grupo(*j, 2));
    j->arvore()->setCurrentItem(no(*j, QStringLiteral("APAGAR")));
    // The first question is answered "no".
    t.ui.respostas = {false};
    // Ctrl+Delete asks first; after a refusal both rows and the node remain.
    QTest::keyClick(j->arvore(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(t.ui.perguntas, QStringList{QStringLiteral("Deseja Realmente Excluir a Variavel (APAGAR) Selecionada?")});
    EXPECT_EQ(contar(QStringLiteral("VESK_VARIAVEIS")), 2);
    EXPECT_NE(no(*j, QStringLiteral("APAGAR")), nullptr);

    t.ui.respostas = {true};
    acionar(*j, "ExcluirVariavel1");
    EXPECT_EQ(no(*j, QStringLiteral("APAGAR")), nullptr);
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("2|FICA|C|y|%1|NULL").arg(projeto)});
    // Accepting deletes the variable and its input-form row with it.
    EXPECT_EQ(contar(QStringLiteral("VESK_VARIAVEIS_FORM")), 0);

    // A group node is asked about and kept.
    t.ui.perguntas.clear();
    j->arvore()->setCurrentItem(grupo(*j, 2));
    // Called directly because the delete action is disabled on a group node, and acionar would
    // stop at its enabled check.
    j->ExcluirVariavel();
    EXPECT_EQ(t.ui.perguntas, QStringList{QStringLiteral("Deseja Realmente Excluir a Variavel (Variávies Privadas) Selecionada?")});
    EXPECT_EQ(grupos(*j).size(), 2);
    // Only FICA remains; the group itself is not removed.
    EXPECT_EQ(contar(QStringLiteral("VESK_VARIAVEIS")), 1);
}

TEST_F(VariaveisJanela, DroppingOnTheOtherGroupMovesTheVariableWithItsProject)
{
    variavel(QStringLiteral("PRIVADA"), QStringLiteral("C"), QStringLiteral("p"), projeto);
    variavel(QStringLiteral("PUBLICA"), QStringLiteral("C"), QStringLiteral("q"), 0);
    auto j = abrir();
    j->arvore()->expandItem(grupo(*j, 1));

    // Only a variable may be dragged.
    j->arvore()->setCurrentItem(grupo(*j, 1));
    // Dragging from a group node is refused.
    EXPECT_FALSE(j->TreeVariaveisDragOver());

    j->arvore()->setCurrentItem(no(*j, QStringLiteral("PRIVADA")));
    ASSERT_TRUE(j->TreeVariaveisDragOver());
    // PRIVADA dropped on the public group moves there and loses its project (row 1 below).
    j->TreeVariaveisDragDrop(grupo(*j, 1));
    EXPECT_EQ(filhos(*j, 1), (QStringList{QStringLiteral("PUBLICA"), QStringLiteral("PRIVADA")}));
    // Dropped on a variable of the private group: into that group, with the window's project.
    j->arvore()->setCurrentItem(no(*j, QStringLiteral("PUBLICA")));
    ASSERT_TRUE(j->TreeVariaveisDragOver());
    j->arvore()->setCurrentItem(no(*j, QStringLiteral("PRIVADA")));
    variavel(QStringLiteral("OUTRA_PRIVADA"), QStringLiteral("C"), QStringLiteral("r"), projeto);
    // The reload gives OUTRA_PRIVADA a node to drop on.
    j->CarregarVariaveis();
    // Dropping on a variable moves the dragged one into that variable's group (here private, with
    // the window's project).
    j->TreeVariaveisDragDrop(no(*j, QStringLiteral("OUTRA_PRIVADA")));
    EXPECT_EQ(filhos(*j, 2), (QStringList{QStringLiteral("OUTRA_PRIVADA"), QStringLiteral("PUBLICA")}));
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("1|PRIVADA|C|p|NULL|NULL"),
                                     QStringLiteral("2|PUBLICA|C|q|%1|NULL").arg(projeto),
                                     QStringLiteral("2|OUTRA_PRIVADA|C|r|%1|NULL").arg(projeto)}));
    // A drop outside the nodes does nothing; after a drop nothing is dragged any more.
    const QStringList antes = linhas();
    j->arvore()->setCurrentItem(no(*j, QStringLiteral("PRIVADA")));
    ASSERT_TRUE(j->TreeVariaveisDragOver());
    // A drop on no node changes nothing and ends the drag.
    j->TreeVariaveisDragDrop(nullptr);
    EXPECT_EQ(linhas(), antes);
    // With no drag in progress, drops on either group change nothing.
    j->TreeVariaveisDragDrop(grupo(*j, 1));
    j->TreeVariaveisDragDrop(grupo(*j, 2));
    EXPECT_EQ(linhas(), antes);
    EXPECT_EQ(filhos(*j, 1), QStringList{QStringLiteral("PRIVADA")});
}

TEST_F(VariaveisJanela, SelectionHandsBackTheNameWithTheAtSign)
{
    variavel(QStringLiteral("CLIENTE"), QStringLiteral("I"), QStringLiteral("10"), projeto);
    {
        auto j = abrir();
        // mostrarSelecao shows the select button.
        j->mostrarSelecao();
        QPushButton* seleciona = j->findChild<QPushButton*>(QStringLiteral("btnSeleciona"));
        EXPECT_TRUE(seleciona->isVisible());
        QTest::mouseClick(seleciona, Qt::LeftButton);
        // Selecting with nothing chosen warns, keeps the window open and leaves the name empty.
        EXPECT_EQ(t.ui.avisos, QStringList{QStringLiteral("Selecione uma variável.")});
        EXPECT_TRUE(j->isVisible());
        EXPECT_TRUE(j->NameVariavel().isEmpty());
        j->arvore()->expandItem(grupo(*j, 2));
        j->arvore()->setCurrentItem(no(*j, QStringLiteral("CLIENTE")));
        QTest::mouseClick(seleciona, Qt::LeftButton);
        // The chosen name comes back with "@" in front, and the dialog is accepted and hidden.
        EXPECT_EQ(j->NameVariavel(), QStringLiteral("@CLIENTE"));
        EXPECT_EQ(j->result(), QDialog::Accepted);
        EXPECT_FALSE(j->isVisible());
    }
    auto j = abrir();
    j->mostrarSelecao();
    // Escape closes the selection without a name.
    QTest::keyClick(j->arvore(), Qt::Key_Escape);
    EXPECT_FALSE(j->isVisible());
    EXPECT_TRUE(j->NameVariavel().isEmpty());
}
