// The value-mapping settings window driven headless over a real knowledge base and real
// source and target bases: a new mapping with its lists, the checks that refuse a save,
// the structure question, the marker written into the link's field mapping (and taken
// back for an inactive or deleted mapping), the test query and "Testar Depara".
#include "tests/support/gui_wait.h"
#include "tests/support/value_mapping_project.h"

#include "janela_depara_teste.h"

#include "desktop/base/grid_view.h"
#include "desktop/base/kb_dataset_model.h"
#include "editors/code/sql_editor.h"
#include "editors/mappings/tfrm_from_to_setting.h"
#include "editors/mappings/tfrm_from_to_user.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QSignalSpy>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Fixture for one settings window over a link whose knowledge base, source and target are all
// SQLite. `janela` and `tester` stay null until `abrir()` runs, so every test calls `abrir()`
// before `w()` or any helper that looks up a widget.
class ConfiguracaoDepara : public ::testing::Test {
public:
    // `EXIGIR_BASE` is given the source base before any test body runs, so every test here depends
    // on that base being reachable.
    void SetUp() override { EXIGIR_BASE(c.origem()); }

    // The window of the link, over what the knowledge base holds now.
    void abrir()
    {
        // The tester is dropped before the window is replaced. It holds a pointer to the old
        // window's model, and destroying the window first would leave it watching a deleted model.
        tester.reset();
        // The two table lists are joined by carriage returns. The second one is the list that
        // gains UFS in the full-path test, where that table is created on the source side.
        janela = std::make_unique<TfrmFromToSetting>(
            c.dm(), c.projeto, QStringLiteral("CLIENTES\rESTADOS\rLOCAIS"), QStringLiteral("CLIENTES"), c.tipoDestino(),
            c.tipoOrigem(), QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), c.tabela);
        // With Fatal reporting, any breach of the item-model contract by the window's model during
        // a test aborts the run at once instead of being logged.
        tester = std::make_unique<QAbstractItemModelTester>(&janela->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        janela->show();
    }

    // Finds a child of the window by object name through `FilhoDaJanela`, typed as the caller
    // asks.
    template <typename T>
    T* w(const char* nome) const
    {
        return FilhoDaJanela<T>(*janela, nome);
    }
    void clicar(const char* nome) { QTest::mouseClick(w<QAbstractButton>(nome), Qt::LeftButton); }
    // Checks (or unchecks) the item of that text, as a click would.
    void marcar(const char* lista, const char* item, bool marcado = true)
    {
        // Exact match on the item text. The ASSERT inside a void helper returns only from the
        // helper, so the test body keeps going but is already marked failed.
        const QList<QListWidgetItem*> itens = w<QListWidget>(lista)->findItems(QLatin1String(item), Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1) << lista << " " << item;
        itens.first()->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    }
    // Lists every item in order, with "*" appended to checked ones. For example, {"NOME*",
    // "UF_ID"} means NOME is ticked and UF_ID is not.
    QStringList itens(const char* lista) const
    {
        QStringList r;
        QListWidget* l = w<QListWidget>(lista);
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text() + (l->item(i)->checkState() == Qt::Checked ? QStringLiteral("*") : QString());
        return r;
    }
    void escolher(const char* combo, const QString& texto)
    {
        QComboBox* cb = w<QComboBox>(combo);
        // `setCurrentIndex` alone does not emit `activated`, which Qt sends only for user choices,
        // so the signal is emitted by hand to run what the window hangs on it. A missing text
        // gives index -1 and clears the combo.
        cb->setCurrentIndex(cb->findText(texto));
        emit cb->activated(cb->currentIndex());
    }
    // A complete new mapping: UF_ID from ESTADOS by ESTADO.
    void preencherNovo()
    {
        // The order of steps matters. The side must be chosen before "Executar SQL", which is
        // refused without it. The query must run before its lists exist to be ticked. "SQL Origem"
        // must be chosen before the compared list can be ticked.
        clicar("btnNovo");
        w<QLineEdit>("edtAlias")->setText(QStringLiteral("Estados"));
        marcar("chkListCampoInsert", "UF_ID");
        escolher("cbTipoConexao", QStringLiteral("Destino"));
        w<SqlEditor>("memSQL")->setText(QStringLiteral("SELECT NOME, UF_ID FROM ESTADOS"));
        clicar("btnExecutarSQL");
        marcar("chkListFieldGet", "NOME");
        marcar("chkListCampoRetornoDepara", "UF_ID");
        escolher("cbTipoDepara", QStringLiteral("SQL Origem"));
        marcar("chkListDeparaDest", "ESTADO");
    }
    QVariant coluna(const QString& nome, int id)
    {
        // The column name is spliced into the SQL text and only the id is bound, so the name must
        // be a real column of VESK_FROMTO_SETTINGS.
        return c.kb.valor(QStringLiteral("SELECT %1 FROM VESK_FROMTO_SETTINGS WHERE VESK_FROMTO_SETTINGS_ID = ?").arg(nome),
                          {id});
    }
    // Counts every row of the table, not only the rows of this link.
    int quantidade()
    {
        return c.kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_FROMTO_SETTINGS")).toInt();
    }

    CenarioDepara c{BaseReal::SQLite, BaseReal::SQLite};
    std::unique_ptr<TfrmFromToSetting> janela;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(ConfiguracaoDepara, ANewMappingStoresItsListsAndMarksTheReceivingField)
{
    abrir();
    clicar("btnNovo");
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Configuração De/para Tabela CLIENTES"));
    EXPECT_EQ(w<QComboBox>("cbTabelaInsert")->currentText(), QStringLiteral("CLIENTES"));
    EXPECT_FALSE(w<QComboBox>("cbTabelaInsert")->isEnabled());
    EXPECT_TRUE(w<QCheckBox>("chkAtivo")->isChecked());
    EXPECT_FALSE(w<QCheckBox>("chkLimparCaminho")->isChecked());
    // The insert list holds the fields of the receiving table CLIENTES, none ticked on a new row.
    EXPECT_EQ(itens("chkListCampoInsert"), QStringList({"ID", "NOME", "UF_ID"}));

    preencherNovo();
    EXPECT_FALSE(w<QWidget>("pnResultado")->isHidden());
    // The grid holds the five rows the ESTADOS query returned.
    EXPECT_EQ(w<GridView>("cxGridResultado")->sourceModel()->rowCount(), 5);
    EXPECT_EQ(itens("chkListFieldGet"), QStringList({"NOME*", "UF_ID"}));
    EXPECT_EQ(itens("chkListDeparaDest"), QStringList({"CIDADE", "ESTADO*", "ID", "NOME"}));
    // Cleared so that the only question counted is the one asked by the save.
    c.ui().perguntas.clear();
    clicar("btnGravar");
    // The lists changed: the value-mapping tab will be rebuilt.
    EXPECT_EQ(c.ui().perguntas, QStringList({QStringLiteral("Atenção houve alterações de estrutura na configuração do "
                                                            "de/para. A Aba do de/para será reconstruida. Deseja Continuar?")}));
    EXPECT_TRUE(janela->FReconstroiTabSheet);
    EXPECT_EQ(c.ui().avisos, QStringList());
    // The row just inserted is taken as the one with the highest id.
    const int id = c.kb.valor(QStringLiteral("SELECT MAX(VESK_FROMTO_SETTINGS_ID) FROM VESK_FROMTO_SETTINGS")).toInt();
    // Expected stored values. With side "Destino" the find type is 2 (the full-path test shows 1
    // for "Origem"), and with "SQL Origem" the other type is 1.
    const struct {
        const char* coluna;
        QVariant valor;
    } esperados[] = {
        {"VESK_FROMTO_SETTINGS_ALIAS", "Estados"},        {"VESK_CONVERSAO_ID", c.projeto},
        {"VESK_CONVERSAO_TABELAS_ID", c.tabela},          {"VESK_FROMTO_SETTINGS_TABLE_T", "CLIENTES"},
        {"VESK_FROMTO_SETTINGS_FIELD_T_GT", "UF_ID"},     {"VESK_FROMTO_SETTINGS_FIELD_T_DP", "ESTADO"},
        {"VESK_FROMTO_SETTINGS_FIELD_S_DP", "NOME"},      {"VESK_FROMTO_SETTINGS_FIELD_S_GT", "UF_ID"},
        {"VESK_FROMTO_SETTINGS_TP_T_ST", 1},              {"VESK_FROMTO_SETTINGS_TP_S_FIND", 2},
        {"VESK_FROMTO_SETTINGS_ACTIVE", "S"},             {"VESK_FROMTO_SETTINGS_CL_PATH", "N"},
        {"VESK_FROMTO_SETTINGS_SQLFD_S", "SELECT NOME, UF_ID FROM ESTADOS"},
    };
    // Values are trimmed so that padding after a stored value does not count. Numbers compare
    // through their text, so 1 compares as "1".
    for (const auto& e : esperados)
        EXPECT_EQ(coluna(QLatin1String(e.coluna), id).toString().trimmed(), e.valor.toString()) << e.coluna;
    // No conditional kind was chosen, so its type column is left null.
    EXPECT_TRUE(coluna(QStringLiteral("VESK_FROMTO_SETTINGS_TP_S_COND"), id).isNull());
    // The receiving field's default becomes the compared field wrapped as "{<ESTADO>}", and its
    // convert flag becomes "S". Fields outside the mapping, like NOME, keep a null default.
    EXPECT_EQ(c.padraoDoCampo(QStringLiteral("UF_ID")).toString(), QStringLiteral("{<ESTADO>}"));
    EXPECT_EQ(c.converteDoCampo(QStringLiteral("UF_ID")), QStringLiteral("S"));
    EXPECT_TRUE(c.padraoDoCampo(QStringLiteral("NOME")).isNull());
}

TEST_F(ConfiguracaoDepara, ChecksRefuseTheSaveWithTheirMessageAndKeepTheRowInInsert)
{
    // Each case starts from a complete mapping made by `preencherNovo`, breaks one thing, and
    // expects one refusal message and, where given, the tab that comes to the front.
    const struct {
        const char* caso;
        std::function<void(ConfiguracaoDepara&)> estragar;
        const char* mensagem;
        const char* aba;   // the tab shown afterwards; empty: not checked
    } casos[] = {
        {"sem comparado", [](ConfiguracaoDepara& t) { t.marcar("chkListDeparaDest", "ESTADO", false); },
         "Atenção é obrigatório selecionar ao menos um campo na lista de Campos para o De/para", "tbDepara"},
        {"sem sql", [](ConfiguracaoDepara& t) { t.w<SqlEditor>("memSQL")->setText(QStringLiteral("  ")); },
         "Campo de preenchimento obrigatório.", "tbOrigem"},
        {"sem campo de pesquisa", [](ConfiguracaoDepara& t) { t.marcar("chkListFieldGet", "NOME", false); },
         "Atenção é obrigatório selecionar ao menos um campo na lista de Campos para o De/para", "tbOrigem"},
        {"sem retorno", [](ConfiguracaoDepara& t) { t.marcar("chkListCampoRetornoDepara", "UF_ID", false); },
         "Atenção é obrigatório ter ao menos um campo marcado na lista de \"Campos Retorno De/para\".", ""},
        {"quantidades", [](ConfiguracaoDepara& t) { t.marcar("chkListCampoInsert", "NOME"); },
         "Atenção a quantidade de campos selecionados no Campo \"Campo Insert De/para\" está diferente do informado no "
         "Campo \"Campos Retorno De/para\". Verifique.",
         ""},
        {"reservada no calculado",
         [](ConfiguracaoDepara& t) {
             // The reserved word is matched whatever its case and reported upper-cased. "COUNT(1)
             // AS " is 12 characters, so the word starts at position 13 counted from 1.
             t.w<QLineEdit>("edtCampoCalculado")->setText(QStringLiteral("COUNT(1) AS ovt_qtde"));
         },
         "A seguinte palavra [OVT_QTDE] já esta reservada pelo Ostravelt. Não será possivel continuar. Verifique "
         "\"Campo Calculado\" na posição Inicial 13.",
         "tbDepara"},
        {"condicional sem lado",
         [](ConfiguracaoDepara& t) { t.escolher("cbTipoCondicional", QStringLiteral("Exists")); },
         "Para se utilizar a rotina de condicional é necessário preencher o tipo de conexão.", "tbDepara"},
        {"condicional sem sql",
         [](ConfiguracaoDepara& t) {
             // The conditional's side is given here but its SQL is not, so the refusal moves on
             // from the side to the SQL.
             t.escolher("cbTipoCondicional", QStringLiteral("Exists"));
             t.escolher("cbTipoConexaoCond", QStringLiteral("Origem"));
         },
         "Para se utilizar a rotina de condicional é necessário preencher o SQL.", "tbDepara"},
    };
    // One window serves every case. Each case ends with "Cancelar" so the next `preencherNovo`
    // starts its "Novo" from a row that is not being edited.
    abrir();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        preencherNovo();
        caso.estragar(*this);
        // Only the messages of this case's save are compared.
        c.ui().avisos.clear();
        clicar("btnGravar");
        EXPECT_EQ(c.ui().avisos, QStringList({QString::fromUtf8(caso.mensagem)}));
        // A refused save leaves the row in insert, and the check after it shows nothing reached
        // the table.
        EXPECT_TRUE(janela->editando());
        if (*caso.aba) {
            EXPECT_EQ(w<QTabWidget>("pgDepara")->currentWidget()->objectName(), QLatin1String(caso.aba));
        }
        EXPECT_EQ(quantidade(), 0);
        clicar("btnCancelar");
    }
}

// Two lists carry the caption "Campos De/Para" and one refusal names both: a user who filled
// the lookup tab but not the kind of the third tab is taken to the list the refusal means,
// and each empty list says how it gets its fields.
TEST_F(ConfiguracaoDepara, TheRefusalOfAnEmptyComparedListLeadsToTheKindThatFillsIt)
{
    abrir();
    // Focus only lands on a widget of the active window, and the `hasFocus` checks further down
    // depend on that.
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    clicar("btnNovo");
    // Both compared-list hints show while their lists are still empty.
    EXPECT_FALSE(w<QLabel>("lblDicaCamposDepara")->isHidden());
    EXPECT_FALSE(w<QLabel>("lblDicaCamposDeparaDest")->isHidden());
    w<QLineEdit>("edtAlias")->setText(QStringLiteral("Estados"));
    marcar("chkListCampoInsert", "UF_ID");
    escolher("cbTipoConexao", QStringLiteral("Destino"));
    w<SqlEditor>("memSQL")->setText(QStringLiteral("SELECT NOME, UF_ID FROM ESTADOS"));
    clicar("btnExecutarSQL");
    // Running the query fills the lookup list, which hides its hint. The third tab's hint stays
    // until its kind is chosen.
    EXPECT_TRUE(w<QLabel>("lblDicaCamposDepara")->isHidden());
    marcar("chkListFieldGet", "NOME");
    marcar("chkListCampoRetornoDepara", "UF_ID");
    // The inner tab is left on the condition page so the refusal has to switch to the fields page
    // by itself.
    w<QTabWidget>("pgDeparaInterno")->setCurrentWidget(w<QWidget>("tbCondicao"));

    c.ui().avisos.clear();
    clicar("btnGravar");
    EXPECT_EQ(c.ui().avisos, QStringList({QStringLiteral("Atenção é obrigatório selecionar ao menos um campo na lista de "
                                                         "Campos para o De/para")}));
    EXPECT_EQ(w<QTabWidget>("pgDepara")->currentWidget()->objectName(), QLatin1String("tbDepara"));
    EXPECT_EQ(w<QTabWidget>("pgDeparaInterno")->currentWidget()->objectName(), QLatin1String("tbDeparaCampos"));
    // With no kind chosen for the third tab, focus goes to the kind combo, since the kind is what
    // fills that list.
    EXPECT_TRUE(w<QComboBox>("cbTipoDepara")->hasFocus());
    EXPECT_FALSE(w<QLabel>("lblDicaCamposDeparaDest")->isHidden());

    escolher("cbTipoDepara", QStringLiteral("SQL Origem"));
    EXPECT_TRUE(w<QLabel>("lblDicaCamposDeparaDest")->isHidden());
    marcar("chkListDeparaDest", "ESTADO");
    // The lookup list emptied of its ticks: the refusal now points at the lookup tab's list.
    marcar("chkListFieldGet", "NOME", false);
    c.ui().avisos.clear();
    clicar("btnGravar");
    EXPECT_EQ(w<QTabWidget>("pgDepara")->currentWidget()->objectName(), QLatin1String("tbOrigem"));
    EXPECT_TRUE(w<QListWidget>("chkListFieldGet")->hasFocus());
    marcar("chkListFieldGet", "NOME");
    c.ui().avisos.clear();
    clicar("btnGravar");
    EXPECT_EQ(c.ui().avisos, QStringList());
    // Once both lists have a tick the save goes through with no warning and exactly one row is
    // stored.
    EXPECT_EQ(quantidade(), 1);
}

TEST_F(ConfiguracaoDepara, AFieldAnotherMappingOfTheLinkWritesIsRefused)
{
    // A row of the same link, which writes UF_ID as the refusal shows. Only its alias is set here.
    c.incluirDepara({{QStringLiteral("VESK_FROMTO_SETTINGS_ALIAS"), QStringLiteral("Outro")}});
    abrir();
    preencherNovo();
    c.ui().avisos.clear();
    clicar("btnGravar");
    EXPECT_EQ(c.ui().avisos, QStringList({QStringLiteral("Atenção o seguinte \"Campo [UF_ID] Retorno De/para\" já é "
                                                         "utilizado no seguinte de/para: Outro")}));
    // The refused save adds nothing, so the earlier row is the only one.
    EXPECT_EQ(quantidade(), 1);
}

TEST_F(ConfiguracaoDepara, EditingShowsTheStoredListsAndAnInactiveSaveTakesTheMarkerBack)
{
    // A stored mapping with a computed text. Its receiving field is given the marker and the
    // convert flag by hand, as a saved active mapping would have.
    const int id = c.incluirDepara({{QStringLiteral("VESK_FROMTO_SETTINGS_COMPUTED"), QStringLiteral("COUNT(1) AS [T]")}});
    c.kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPO_DEFAULT = '{<ESTADO>}', "
                                 "VESK_CONVERSAO_CONVERTE = 'S' WHERE VESK_CONVERSAO_TABELAS_ID = ? AND "
                                 "VESK_CONVERSAO_CAMPO_DESTINO = 'UF_ID'"),
                  {c.tabela});
    abrir();
    // The dataset holds exactly that one row, so "Alterar" edits it.
    ASSERT_EQ(janela->dataset().quantidade(), 1);
    clicar("btnAlterar");
    EXPECT_EQ(itens("chkListCampoInsert"), QStringList({"ID", "NOME", "UF_ID*"}));
    // The stored lists come back with their ticks. Here the lookup lists hold three fields, SIGLA
    // among them.
    EXPECT_EQ(itens("chkListFieldGet"), QStringList({"NOME*", "UF_ID", "SIGLA"}));
    EXPECT_EQ(itens("chkListCampoRetornoDepara"), QStringList({"NOME", "UF_ID*", "SIGLA"}));
    EXPECT_EQ(itens("chkListDeparaDest"), QStringList({"CIDADE", "ESTADO*", "ID", "NOME"}));

    // Another computed text is a change of structure: "Não" stores nothing.
    w<QLineEdit>("edtCampoCalculado")->setText(QStringLiteral("SUM(ID) AS [T]"));
    c.ui().perguntas.clear();
    // The structure question is answered "Não".
    c.ui().respostas = {false};
    clicar("btnGravar");
    EXPECT_EQ(c.ui().perguntas.size(), 1);
    EXPECT_TRUE(janela->editando());
    // The refused question neither stores the row nor asks for the tab to be rebuilt, and the row
    // stays in edit.
    EXPECT_FALSE(janela->FReconstroiTabSheet);
    EXPECT_EQ(coluna(QStringLiteral("VESK_FROMTO_SETTINGS_COMPUTED"), id).toString(), QStringLiteral("COUNT(1) AS [T]"));

    // Inactive: the field gets its plain behaviour back (no source column: not converted).
    w<QLineEdit>("edtCampoCalculado")->setText(QStringLiteral("COUNT(1) AS [T]"));
    QTest::mouseClick(w<QCheckBox>("chkAtivo"), Qt::LeftButton);
    // Any question the save asks is answered yes.
    c.ui().resposta = true;
    clicar("btnGravar");
    // The row has left edit, so the save was stored.
    EXPECT_FALSE(janela->editando());
    EXPECT_EQ(coluna(QStringLiteral("VESK_FROMTO_SETTINGS_ACTIVE"), id).toString(), QStringLiteral("N"));
    EXPECT_TRUE(c.padraoDoCampo(QStringLiteral("UF_ID")).isNull());
    EXPECT_EQ(c.converteDoCampo(QStringLiteral("UF_ID")), QStringLiteral("N"));
}

TEST_F(ConfiguracaoDepara, DeletingAMappingTakesItsMarkerBack)
{
    abrir();
    preencherNovo();
    clicar("btnGravar");
    ASSERT_EQ(c.padraoDoCampo(QStringLiteral("UF_ID")).toString(), QStringLiteral("{<ESTADO>}"));
    // Reset so the check below proves the delete set it, not the earlier save.
    janela->FReconstroiTabSheet = false;
    // The confirmation the delete asks for is answered yes.
    c.ui().resposta = true;
    clicar("btnExcluir");
    EXPECT_EQ(quantidade(), 0);
    EXPECT_TRUE(c.padraoDoCampo(QStringLiteral("UF_ID")).isNull());
    // Deleting the row also asks for the tab to be rebuilt.
    EXPECT_TRUE(janela->FReconstroiTabSheet);
}

TEST_F(ConfiguracaoDepara, TheTestQueryNeedsItsSideAndShowsTheDatabasesErrorInPlaceOfTheGrid)
{
    abrir();
    clicar("btnNovo");
    w<SqlEditor>("memSQL")->setText(QStringLiteral("SELECT * FROM ESTADOS"));
    clicar("btnExecutarSQL");
    // Without a side the query is refused with a warning and no result panel opens.
    EXPECT_EQ(c.ui().avisos, QStringList({QStringLiteral("Informe o Tipo de Conexão antes de executar o SQL abaixo.")}));
    EXPECT_TRUE(w<QWidget>("pnResultado")->isHidden());

    escolher("cbTipoConexao", QStringLiteral("Destino"));
    // A table that does not exist, so the database answers with an error.
    w<SqlEditor>("memSQL")->setText(QStringLiteral("SELECT * FROM NENHUMA"));
    // F9 in the editor, as the user presses it there.
    w<QTabWidget>("pgDepara")->setCurrentWidget(w<QWidget>("tbOrigem"));
    // The window must be active and the editor focused for the F9 key press to reach the editor.
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    w<SqlEditor>("memSQL")->setFocus();
    QTest::keyClick(w<SqlEditor>("memSQL"), Qt::Key_F9);
    // The database's error text shows in place of the grid.
    EXPECT_FALSE(w<QPlainTextEdit>("memErroSQL")->isHidden());
    EXPECT_FALSE(w<QPlainTextEdit>("memErroSQL")->toPlainText().isEmpty());
    EXPECT_TRUE(w<GridView>("cxGridResultado")->isHidden());

    // "Limpar" empties the editor and hides the whole result panel.
    clicar("btnLimparSQL");
    EXPECT_TRUE(w<SqlEditor>("memSQL")->text().isEmpty());
    EXPECT_TRUE(w<QWidget>("pnResultado")->isHidden());
    clicar("btnCancelar");
}


TEST_F(ConfiguracaoDepara, TestarDeparaOpensTheEditorOfTheSelectedMapping)
{
    const int id = c.incluirDepara();
    abrir();
    // The only row is selected on opening, so the action acts on it.
    w<QAction>("TestarDepara1")->trigger();
    // The editor is created as a child of the settings window, which is what lets `findChild`
    // reach it.
    TfrmFromToUser* editor = janela->findChild<TfrmFromToUser*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->FFromToSettingId, id);
    EXPECT_TRUE(editor->isModal());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Estados"));
    // Closed so the modal editor does not stay open past the test.
    editor->close();
}

}  // namespace

// The lookup query as a user writes it: the SQL typed key by key into the editor, whose
// completion list opens after a table or an alias and its dot, then one click on "Executar SQL".
// The click is given as the window system gives it: its press and its release are both
// waiting before the press is handled (QTest's own click hands over the release only
// after the press's handling has ended, which no mouse does).
class ConfiguracaoDeparaDigitada : public ::testing::TestWithParam<BaseReal> {
protected:
    // Each instance opens a new row on the lookup tab with side "Destino" chosen and the caret in
    // the SQL editor, so that typing starts from an empty query.
    void SetUp() override
    {
        // The target base is the one each parameter varies, so it is the one checked here.
        EXIGIR_BASE(c.destino());
        janela = std::make_unique<TfrmFromToSetting>(
            c.dm(), c.projeto, QStringLiteral("CLIENTES\rESTADOS\rLOCAIS"), QStringLiteral("CLIENTES"), c.tipoDestino(),
            c.tipoOrigem(), QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), c.tabela);
        janela->resize(1000, 700);
        janela->show();
        janela->activateWindow();
        // Real key presses and focus changes are only delivered to the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        QTest::mouseClick(w<QAbstractButton>("btnNovo"), Qt::LeftButton);
        // The editor lives on the lookup tab, and a click on a hidden widget would not give it
        // focus.
        w<QTabWidget>("pgDepara")->setCurrentWidget(w<QWidget>("tbOrigem"));
        QComboBox* lado = w<QComboBox>("cbTipoConexao");
        lado->setCurrentIndex(lado->findText(QStringLiteral("Destino")));
        emit lado->activated(lado->currentIndex());
        // Into the editor with a click, as the user goes there.
        editor = qobject_cast<CodeEditor*>(w<QWidget>("memSQL"));
        ASSERT_NE(editor, nullptr) << "the lookup SQL is written in the program's SQL editor";
        // Clicks go to the viewport because that is the widget of the scroll area that receives
        // mouse input.
        QTest::mouseClick(editor->viewport(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), editor);
    }
    template <typename T>
    T* w(const char* nome) const
    {
        return FilhoDaJanela<T>(*janela, nome);
    }
    void digitar(const QString& texto)
    {
        // Each key goes to whichever widget has focus at that moment, so once the completion list
        // opens it receives the typed letters. Only Latin-1 characters are sent.
        for (QChar ch : texto)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
    void clicarComoOMouse(QWidget* botao)
    {
        // Mouse events posted to the `QWindow` take positions in the window's own coordinates.
        // That is why the button's centre is mapped to the top-level widget as well as to global
        // coordinates.
        QWindow* janelaDoSistema = botao->window()->windowHandle();
        const QPointF centro = QRectF(botao->rect()).center();
        const QPointF local = botao->mapTo(botao->window(), centro);
        const QPointF global = botao->mapToGlobal(centro);
        // Both the press and the release are queued before either is handled. `processEvents` then
        // delivers them together, so the release is already waiting while the press is handled.
        QCoreApplication::postEvent(janelaDoSistema, new QMouseEvent(QEvent::MouseButtonPress, local, local, global,
                                                                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(janelaDoSistema, new QMouseEvent(QEvent::MouseButtonRelease, local, local, global,
                                                                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        QCoreApplication::processEvents();
    }
    // The items of a list, upper-cased (PostgreSQL gives its names in lower case).
    QStringList itens(const char* lista) const
    {
        QStringList r;
        QListWidget* l = w<QListWidget>(lista);
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text().toUpper();
        return r;
    }
    QStringList completar() const
    {
        QStringList r;
        for (const QString& e : editor->listaCompletar())
            r << e.toUpper();
        return r;
    }

    // The knowledge base is always SQLite. Only the target base comes from the parameter.
    CenarioDepara c{BaseReal::SQLite, GetParam()};
    std::unique_ptr<TfrmFromToSetting> janela;
    CodeEditor* editor = nullptr;
};

TEST_P(ConfiguracaoDeparaDigitada, OneClickOnExecutarSqlRightAfterTypingRunsTheQueryAndFillsItsLists)
{
    // The text stops on "E." so the completion list opens with the alias's fields.
    digitar(QStringLiteral("SELECT E.NOME, E.UF_ID FROM ESTADOS E ORDER BY E."));
    ASSERT_EQ(completar(), QStringList({"E.NOME", "E.SIGLA", "E.UF_ID"}));
    // Return takes the first entry, E.NOME, as the next check shows.
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(editor->text().toUpper(), QStringLiteral("SELECT E.NOME, E.UF_ID FROM ESTADOS E ORDER BY E.NOME"));

    auto* executar = w<QAbstractButton>("btnExecutarSQL");
    // Counts `clicked` signals, to prove the single press and release make exactly one click.
    QSignalSpy cliques(executar, &QAbstractButton::clicked);
    clicarComoOMouse(executar);
    EXPECT_EQ(cliques.count(), 1);
    EXPECT_FALSE(w<QWidget>("pnResultado")->isHidden());
    ASSERT_NE(w<GridView>("cxGridResultado")->sourceModel(), nullptr);
    EXPECT_EQ(w<GridView>("cxGridResultado")->sourceModel()->rowCount(), 5);
    EXPECT_EQ(itens("chkListFieldGet"), QStringList({"NOME", "UF_ID"}));
    EXPECT_TRUE(w<QLabel>("lblDicaCamposDepara")->isHidden());
    EXPECT_EQ(itens("chkListCampoRetornoDepara"), QStringList({"NOME", "UF_ID"}));

    // The SQL written again: one click again, and the lists follow the SQL in the editor.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton);
    // Ctrl+A selects the whole query so the typing below replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    digitar(QStringLiteral("SELECT E.SIGLA AS SIGLA_UF, E.UF_ID FROM ESTADOS E"));
    clicarComoOMouse(executar);
    EXPECT_EQ(cliques.count(), 2);
    // The lists follow the column labels of the query that ran, so the alias SIGLA_UF appears in
    // place of SIGLA.
    EXPECT_EQ(itens("chkListFieldGet"), QStringList({"SIGLA_UF", "UF_ID"}));
    EXPECT_EQ(itens("chkListCampoRetornoDepara"), QStringList({"SIGLA_UF", "UF_ID"}));
    EXPECT_EQ(c.ui().avisos, QStringList());
}

TEST_P(ConfiguracaoDeparaDigitada, EscapeInTheEditorClosesOnlyTheCompletionListAndLeavingItRefillsTheReturnFields)
{
    digitar(QStringLiteral("SELECT E.SIGLA, E.UF_ID FROM ESTADOS E ORDER BY E."));
    ASSERT_FALSE(completar().isEmpty());
    // Escape is sent to whatever holds focus, which may be the list rather than the editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(editor->isListActive());
    EXPECT_EQ(c.ui().avisos, QStringList());
    // Escape neither closes the window nor cancels the row.
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(janela->editando());
    EXPECT_EQ(QApplication::focusWidget(), editor);

    digitar(QStringLiteral("UF_ID"));
    // Typing alone does not refill the return list.
    EXPECT_TRUE(itens("chkListCampoRetornoDepara").isEmpty());
    // The click on spPrimeiros takes focus away from the editor.
    QTest::mouseClick(w<QWidget>("spPrimeiros"), Qt::LeftButton);
    EXPECT_NE(QApplication::focusWidget(), editor);
    // Leaving the editor refills the return list. `WAIT_EQ` gives that time to happen instead of
    // demanding it at once.
    WAIT_EQ(itens("chkListCampoRetornoDepara"), QStringList({"SIGLA", "UF_ID"}));
    EXPECT_EQ(c.ui().avisos, QStringList());
}

// After the lookup table's name or its alias and a point the list holds their fields, the
// next letters narrow it, and Escape closes only the list.
TEST_P(ConfiguracaoDeparaDigitada, APointOpensTheFieldsOfTheNameBeforeItAndTypingNarrowsThem)
{
    struct Caso {
        const char* texto;
        const char* nome;
    };
    // One case reaches the fields through the table name, the other through the lower-case alias
    // "e". `completar` upper-cases the entries, so the expected prefix is "E".
    for (const Caso& caso : {Caso{"SELECT ESTADOS.", "ESTADOS"}, Caso{"SELECT * FROM ESTADOS e WHERE e.", "E"}}) {
        SCOPED_TRACE(caso.texto);
        const QString nome = QString::fromLatin1(caso.nome);
        // Select-all then Delete empties the editor between cases.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        ASSERT_TRUE(editor->text().isEmpty());
        digitar(QString::fromLatin1(caso.texto));
        EXPECT_TRUE(editor->isListActive());
        EXPECT_EQ(completar(), QStringList({nome + QStringLiteral(".NOME"), nome + QStringLiteral(".SIGLA"),
                                            nome + QStringLiteral(".UF_ID")}));
        // "SI" leaves only the SIGLA entry.
        digitar(QStringLiteral("SI"));
        EXPECT_EQ(completar(), QStringList{nome + QStringLiteral(".SIGLA")});

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(editor->isListActive());
        EXPECT_TRUE(janela->isVisible());
        EXPECT_TRUE(janela->editando());
        EXPECT_EQ(QApplication::focusWidget(), editor);
        // Escape inserts nothing, so the text is exactly what was typed.
        EXPECT_EQ(editor->text(), QString::fromLatin1(caso.texto) + QStringLiteral("SI"));
    }
    EXPECT_EQ(c.ui().avisos, QStringList());
    EXPECT_EQ(c.ui().erros, QStringList());
}

// Each test runs once with a SQLite target and once with a PostgreSQL one, named after the base.
INSTANTIATE_TEST_SUITE_P(Bases, ConfiguracaoDeparaDigitada, ::testing::Values(BaseReal::SQLite, BaseReal::PostgreSQL),
                         [](const auto& info) { return NomeBaseReal(info.param); });

// The whole way of a mapping whose lookup query runs on either side, as a user takes it:
// the settings saved from the window, "Testar Depara", the automatic matching, the file
// saved and a real run that writes the mapped values; then a run whose file is gone.
class CaminhoCompletoDepara : public ::testing::TestWithParam<const char*> {
protected:
    // Knowledge base, source and target are all SQLite here. The parameter is the side the lookup
    // query runs on, "Origem" or "Destino".
    CenarioDepara c{BaseReal::SQLite, BaseReal::SQLite};
};

TEST_P(CaminhoCompletoDepara, TheLookupSideFillsItsFieldListsAndTheMappingReachesTheTarget)
{
    EXIGIR_BASE(c.origem());
    const QString lado = QLatin1String(GetParam());
    // The lookup rows on the side chosen: on the source a table of its own, with a computed column.
    QString sql = QStringLiteral("SELECT NOME, UF_ID FROM ESTADOS");
    // On "Origem" the lookup rows come from a UFS table made on the source, and the query adds
    // ROTULO, a column built by concatenating text onto NOME.
    if (lado == QLatin1String("Origem")) {
        c.origem().executar({QStringLiteral("CREATE TABLE UFS (NOME VARCHAR(40), UF_ID INTEGER)"),
                             QStringLiteral("INSERT INTO UFS VALUES ('São Paulo', 35)"),
                             QStringLiteral("INSERT INTO UFS VALUES ('Rio de Janeiro', 33)"),
                             QStringLiteral("INSERT INTO UFS VALUES ('Paraná', 41)")});
        sql = QStringLiteral("SELECT NOME AS NOME_ORIGEM, 'UF ' || NOME AS ROTULO, UF_ID FROM UFS");
    }
    // The second table list now includes UFS, the table created on the source above.
    auto janela = std::make_unique<TfrmFromToSetting>(c.dm(), c.projeto, QStringLiteral("CLIENTES\rESTADOS\rLOCAIS"),
                                                      QStringLiteral("CLIENTES\rUFS"), c.tipoDestino(), c.tipoOrigem(),
                                                      QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), c.tabela);
    janela->show();
    auto w = [&janela](const char* nome) { return janela->findChild<QWidget*>(QLatin1String(nome)); };
    auto lista = [&w](const char* nome) {
        QStringList r;
        auto* l = static_cast<QListWidget*>(w(nome));
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    };
    auto marcar = [&w](const char* nome, const char* item) {
        const auto itens = static_cast<QListWidget*>(w(nome))->findItems(QLatin1String(item), Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1) << nome << " " << item;
        itens.first()->setCheckState(Qt::Checked);
    };
    auto escolher = [&w](const char* nome, const QString& texto) {
        auto* cb = static_cast<QComboBox*>(w(nome));
        cb->setCurrentIndex(cb->findText(texto));
        emit cb->activated(cb->currentIndex());
    };

    QTest::mouseClick(static_cast<QAbstractButton*>(w("btnNovo")), Qt::LeftButton);
    static_cast<QLineEdit*>(w("edtAlias"))->setText(QStringLiteral("Estados"));
    marcar("chkListCampoInsert", "UF_ID");
    escolher("cbTipoConexao", lado);
    static_cast<SqlEditor*>(w("memSQL"))->setText(sql);
    QTest::mouseClick(static_cast<QAbstractButton*>(w("btnExecutarSQL")), Qt::LeftButton);
    // Both lists take the columns of the query that ran: three on "Origem", two on "Destino".
    const QStringList campos = lado == QLatin1String("Origem") ? QStringList{"NOME_ORIGEM", "ROTULO", "UF_ID"}
                                                             : QStringList{"NOME", "UF_ID"};
    EXPECT_EQ(lista("chkListFieldGet"), campos);
    EXPECT_EQ(lista("chkListCampoRetornoDepara"), campos);
    marcar("chkListFieldGet", lado == QLatin1String("Origem") ? "NOME_ORIGEM" : "NOME");
    marcar("chkListCampoRetornoDepara", "UF_ID");
    escolher("cbTipoDepara", QStringLiteral("SQL Origem"));
    marcar("chkListDeparaDest", "ESTADO");
    // The structure question the save asks is answered yes.
    c.ui().resposta = true;
    c.ui().avisos.clear();
    QTest::mouseClick(static_cast<QAbstractButton*>(w("btnGravar")), Qt::LeftButton);
    ASSERT_EQ(c.ui().avisos, QStringList());
    ASSERT_FALSE(janela->editando());
    const int id = c.kb.valor(QStringLiteral("SELECT MAX(VESK_FROMTO_SETTINGS_ID) FROM VESK_FROMTO_SETTINGS")).toInt();
    // The side is stored as the find type: 1 for "Origem", 2 for "Destino".
    EXPECT_EQ(c.kb.valor(QStringLiteral("SELECT VESK_FROMTO_SETTINGS_TP_S_FIND FROM VESK_FROMTO_SETTINGS "
                                        "WHERE VESK_FROMTO_SETTINGS_ID = ?"),
                         {id})
                  .toInt(),
              lado == QLatin1String("Origem") ? 1 : 2);
    EXPECT_EQ(c.padraoDoCampo(QStringLiteral("UF_ID")).toString(), QStringLiteral("{<ESTADO>}"));

    // "Testar Depara" (its button beside the grid): the editor of the saved mapping.
    QTest::mouseClick(janela->findChild<QToolButton*>(QStringLiteral("btnTestarDepara1")), Qt::LeftButton);
    TfrmFromToUser* editor = janela->findChild<TfrmFromToUser*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->FFromToSettingId, id);
    // "btnAutomatico" matches each value against the lookup rows. Rows read as text|returned
    // value, and the lower-case "são paulo" row is left without a value while the other three get
    // 33, 35 and 41.
    QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("btnAutomatico")), Qt::LeftButton);
    EXPECT_EQ(LinhasTabelaDepara(editor->tabela(), false),
              QStringList({"são paulo|", "Rio de Janeiro|33", "São Paulo|35", "Paraná|41"}));
    QTemporaryDir pasta;
    // The answer given to the save dialog has no extension. The file written is that name with
    // ".xml" added, and its full path is stored on the mapping.
    c.ui().arquivo = pasta.filePath(QStringLiteral("estados"));
    QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("btnSalvarDepara")), Qt::LeftButton);
    const QString arquivo = pasta.filePath(QStringLiteral("estados.xml"));
    ASSERT_TRUE(QFileInfo::exists(arquivo));
    EXPECT_EQ(c.caminhoDepara(id).toString(), arquivo);
    editor->close();

    const QStringList log = c.executarConversao();
    // The run's log names the mapping file it loaded.
    EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(QStringLiteral("Carregando Arquivo Depara: ") + arquivo))
        << log.join(QLatin1Char('\n')).toStdString();
    // Target rows are id|name|UF_ID. Each client whose state matched gets that id, and the others
    // get NULL.
    EXPECT_EQ(c.linhasDestino(), QStringList({"1|Ana|35", "2|Bia|35", "3|Caio|NULL", "4|Davi|33", "5|Eva|NULL",
                                              "6|Fábio|NULL", "7|Gil|41", "8|Hugo|33"}));

    // The file gone: the run says which file it missed.
    ASSERT_TRUE(QFile::remove(arquivo));
    // The target is emptied so the second run starts from no rows.
    c.destino().executar({QStringLiteral("DELETE FROM CLIENTES")});
    const QString semArquivo = c.executarConversao().join(QLatin1Char('\n'));
    // With the file removed, the run's log names the exact path it could not find.
    EXPECT_TRUE(semArquivo.contains(QStringLiteral("Arquivo Depara não encontrado: ") + arquivo)) << semArquivo.toStdString();
}

// Each instance is named after its side.
INSTANTIATE_TEST_SUITE_P(Lados, CaminhoCompletoDepara, ::testing::Values("Origem", "Destino"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });
