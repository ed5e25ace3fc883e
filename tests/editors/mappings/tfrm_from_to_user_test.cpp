// The value-mapping editor driven headless over real databases: automatic matching with
// one and two compared fields, keys with NULL and empty values, accents and case, the
// condition, "Contém", links by hand, saving the file, loading it back with the link check,
// and a real conversion that applies the saved file.
#include "tests/support/value_mapping_file.h"
#include "tests/support/value_mapping_project.h"

#include "janela_depara_teste.h"

#include "common/files/memory_table.h"
#include "editors/mappings/tabela_depara.h"
#include "editors/mappings/tfrm_from_to_user.h"
#include "engine/record/value_mapping_keys.h"
#include "editors/mappings/tfrm_result_grid.h"
#include "editors/project/tfrm_cad_variaveis.h"

#include <QAbstractItemModelTester>
#include <array>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

const QDateTime kAgora(QDate(2024, 12, 25), QTime(10, 11, 12));

// Renders each row as one pipe-joined string; in the expectations below the fields read key,
// linked value, count and the S/N flag, so "são paulo||1|N" is a key seen once with no link and
// "Rio de Janeiro|33|2|S" is one seen twice and linked automatically.
QStringList linhas(const TabelaDepara& t) { return LinhasTabelaDepara(t, true); }

// Drives one TfrmFromToUser over the scenario's connections, with a QAbstractItemModelTester on
// its table so that any inconsistent model signal during a test aborts it at once instead of
// surfacing later as a wrong row.
class Editor {
public:
    // The members are built in declaration order, and the tester needs janela->tabela(), so janela
    // must stay declared before tester; swapping the two fields would hand the tester a null
    // window.
    Editor(CenarioDepara& c, int deparaId)
        : cenario(c), janela(std::make_unique<TfrmFromToUser>(c.dm(), deparaId, c.projeto, c.tipoDestino(), c.tipoOrigem())),
          tester(&janela->tabela(), QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
        // The clock is set before the window is shown, so every changed-date stamp the editor
        // writes is kAgora and can be compared exactly, as the checks on cDataChanged do.
        janela->setRelogio([] { return kAgora; });
        janela->show();
    }
    // Looks a child of the window up by object name through FilhoDaJanela; several tests assert
    // the result is not null before using it.
    template <typename T>
    T* w(const char* nome) const
    {
        return FilhoDaJanela<T>(*janela, nome);
    }
    // A real left-button click, so the button's own signal path runs as it would for a user,
    // questions to the scenario's stub included.
    void clicar(const char* nome) { QTest::mouseClick(w<QPushButton>(nome), Qt::LeftButton); }
    // Menu commands are triggered directly, without opening the menu that holds them.
    void acionar(const char* nome) { w<QAction>(nome)->trigger(); }
    // Fills the search box and presses Return in it; the tests then read EdtResultado, which by
    // then shows the lookup row the text found.
    void pesquisar(const QString& texto)
    {
        w<QLineEdit>("edtPesquisa")->setText(texto);
        w<QLineEdit>("edtPesquisa")->setFocus();
        QTest::keyClick(w<QLineEdit>("edtPesquisa"), Qt::Key_Return);
    }
    TabelaDepara& tabela() const { return janela->tabela(); }
    // Saves the mapping table, the file dialog answering the path.
    void salvarComo(const QString& caminho)
    {
        cenario.ui().arquivo = caminho;
        // Called directly rather than through btnSalvarDepara, so it also runs when no table has
        // been loaded yet, as the save test checks.
        janela->SalvarArquivoDepara();
    }

    // The scenario outlives the editor; only a reference is kept.
    CenarioDepara& cenario;
    std::unique_ptr<TfrmFromToUser> janela;
    QAbstractItemModelTester tester;
};

// Wraps a field list in the marker the conversion reads, e.g. "ESTADO" gives "{<ESTADO>}" and
// "CIDADE||ESTADO" gives "{<CIDADE||ESTADO>}".
QString marcador(const char* campos) { return QStringLiteral("{<") + QString::fromUtf8(campos) + QStringLiteral(">}"); }

// Writes the marker as the default of the receiving field and flags it for conversion; the name is
// compared upper-cased, so "uf_id" and "UF_ID" reach the same row. The bound values follow the
// placeholders: pattern, table id, upper-cased name.
void marcarCampo(CenarioDepara& c, const QString& campo, const QString& padrao)
{
    c.kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPO_DEFAULT = ?, "
                                 "VESK_CONVERSAO_CONVERTE = 'S' WHERE VESK_CONVERSAO_TABELAS_ID = ? AND "
                                 "UPPER(VESK_CONVERSAO_CAMPO_DESTINO) = ?"),
                  {padrao, c.tabela, campo.toUpper()});
}

// Each instance runs the same checks over one pair of source and destination databases.
class EditorDepara : public ::testing::TestWithParam<ParBases> {};

TEST_P(EditorDepara, AutomaticAndHandLinksSavedToAFileAreAppliedByARealRun)
{
    CenarioDepara c(GetParam().origem, GetParam().destino);
    EXIGIR_BASE(c.origem());
    EXIGIR_BASE(c.destino());
    // With no settings given, the mapping compares ESTADO against the lookup of states, as the
    // expected keys show.
    const int id = c.incluirDepara();
    // Without this marker the run would not apply the mapping to UF_ID, and the final rows could
    // not show the linked codes.
    marcarCampo(c, QStringLiteral("UF_ID"), marcador("ESTADO"));
    Editor e(c, id);
    // The window title comes from the mapping and its tag holds the scenario's table id.
    EXPECT_EQ(e.janela->windowTitle(), QStringLiteral("Estados"));
    EXPECT_EQ(e.janela->tag(), c.tabela);

    // The automatic match only runs after the stub answers its confirmation, which is recorded in
    // perguntas.
    e.clicar("btnAutomatico");
    EXPECT_EQ(c.ui().perguntas, QStringList({QStringLiteral("Deseja realizar o de/para automático?")}));
    // NULL and empty keys are not listed; keys that differ in case stay apart; the first
    // of two lookup rows of one name wins; unlinked keys come first.
    EXPECT_EQ(linhas(e.tabela()), QStringList({"são paulo||1|N", "Rio de Janeiro|33|2|S", "São Paulo|35|2|S",
                                               "Paraná|41|1|S"}));
    // Row 2 is "São Paulo", linked to 35; its description column carries the lookup name.
    EXPECT_EQ(e.tabela().texto(2, TabelaDepara::cTargetDescricao), QStringLiteral("São Paulo"));
    EXPECT_EQ(e.tabela().valor(2, TabelaDepara::cDataChanged).toDateTime(), kAgora);
    EXPECT_EQ(e.w<QLineEdit>("edtCampoDestino")->text(), QStringLiteral("UF_ID"));
    ASSERT_NE(e.janela->listaPesquisa(), nullptr);
    // The lookup list holds the five rows of the lookup query, one more than the keys listed.
    EXPECT_EQ(e.janela->listaPesquisa()->rowCount(), 5);

    // By hand: the search finds the lookup row, the button links the current key.
    e.pesquisar(QStringLiteral("são p"));
    // The search "são p" found "São Paulo", so it does not depend on case.
    EXPECT_EQ(e.w<QLineEdit>("EdtResultado")->text(), QStringLiteral("São Paulo"));
    // Links the current key, row 0 "são paulo", to 35. The table then reorders: unlinked keys
    // first, the rest by linked value, 33, 35, 35, 41, and the hand link keeps flag N.
    e.clicar("btnVincular");
    EXPECT_EQ(linhas(e.tabela()),
              QStringList({"Rio de Janeiro|33|2|S", "São Paulo|35|2|S", "são paulo|35|1|N", "Paraná|41|1|S"}));
    // The hand-linked row, now at index 2, gets the injected time as its changed date.
    EXPECT_EQ(e.tabela().valor(2, TabelaDepara::cDataChanged).toDateTime(), kAgora);

    // The folder and the files saved in it are removed when the test ends.
    QTemporaryDir pasta;
    // The answered path has no extension; the saved file at 121 shows ".xml" added to it.
    c.ui().arquivo = pasta.filePath(QStringLiteral("estados"));
    c.ui().perguntas.clear();
    e.clicar("btnSalvarDepara");
    const QString arquivo = pasta.filePath(QStringLiteral("estados.xml"));
    EXPECT_EQ(c.ui().perguntas, QStringList({QStringLiteral("Deseja salvar o de/para realizado?")}));
    // The success message counts the four rows written.
    EXPECT_TRUE(c.ui().informacoes.contains(QStringLiteral("Salvo com Sucesso. Total de Registros Salvos (4)")));
    // Saving also stores the file's path in the mapping's settings, which the run reads at 128.
    EXPECT_EQ(c.caminhoDepara(id).toString(), arquivo);
    EXPECT_EQ(e.w<QLabel>("lblCaminhoDepara")->text(), QStringLiteral("De/para a ser migrado: ") + arquivo);
    // Reading the file back gives the same four rows.
    EXPECT_EQ(TabelaMemoria::carregarArquivo(arquivo).quantidadeLinhas(), 4);

    // The run returns its log lines; the check below proves it loaded the file just saved.
    const QStringList log = c.executarConversao();
    EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(QStringLiteral("Carregando Arquivo Depara: ") + arquivo))
        << log.join(QLatin1Char('\n')).toStdString();
    // Keys without a link (NULL, empty) and a field without a source column give NULL.
    EXPECT_EQ(c.linhasDestino(), QStringList({"1|Ana|35", "2|Bia|35", "3|Caio|35", "4|Davi|33", "5|Eva|NULL",
                                              "6|Fábio|NULL", "7|Gil|41", "8|Hugo|33"}));
}

TEST_P(EditorDepara, TwoComparedFieldsJoinTheirValuesAndShowThemWithAHyphen)
{
    CenarioDepara c(GetParam().origem, GetParam().destino);
    EXIGIR_BASE(c.origem());
    EXIGIR_BASE(c.destino());
    // Target and source both compare CIDADE||ESTADO, and the lookup query returns both parts plus
    // UF_ID.
    const int id = c.incluirDepara({{QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_DP"), QStringLiteral("CIDADE||ESTADO")},
                                    {QStringLiteral("VESK_FROMTO_SETTINGS_SQLFD_S"),
                                     QStringLiteral("SELECT CIDADE, ESTADO, UF_ID FROM LOCAIS")},
                                    {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_DP"), QStringLiteral("CIDADE||ESTADO")}});
    marcarCampo(c, QStringLiteral("UF_ID"), marcador("CIDADE||ESTADO"));
    Editor e(c, id);
    e.clicar("btnAutomatico");
    // A NULL part drops the key; an empty part leaves the other one; the separator stands
    // between the values.
    QStringList chaves = linhas(e.tabela());
    // The key separator is replaced with "/" only to make the expected strings readable.
    chaves.replaceInStrings(QString(kSeparadorChaveDepara), QStringLiteral("/"));
    EXPECT_EQ(chaves, QStringList({"Curitiba/Paraná||1|N", "Natal/||1|N", "Santos/são paulo||1|N",
                                   "Niterói/Rio de Janeiro|3301|2|S", "Santos/São Paulo|3501|1|S",
                                   "Campinas/São Paulo|3502|1|S"}));
    // The display joins the parts with a hyphen: "Santos" and "São Paulo" give "Santos-São Paulo".
    EXPECT_EQ(e.tabela().texto(4, TabelaDepara::cSourceDisplay), QStringLiteral("Santos-São Paulo"));
    // An empty state part still leaves the hyphen: "Natal-".
    EXPECT_EQ(e.tabela().texto(1, TabelaDepara::cSourceDisplay), QStringLiteral("Natal-"));

    QTemporaryDir pasta;
    // The save goes through the stub's file answer; the run then applies that file.
    e.salvarComo(pasta.filePath(QStringLiteral("locais.xml")));
    c.executarConversao();
    EXPECT_EQ(c.linhasDestino(), QStringList({"1|Ana|3501", "2|Bia|3502", "3|Caio|NULL", "4|Davi|3301", "5|Eva|NULL",
                                              "6|Fábio|NULL", "7|Gil|NULL", "8|Hugo|3301"}));
}

// NomeParBases gives each database pair its instance name.
INSTANTIATE_TEST_SUITE_P(Bases, EditorDepara,
                         ::testing::Values(ParBases{BaseReal::SQLite, BaseReal::SQLite},
                                           ParBases{BaseReal::PostgreSQL, BaseReal::MariaDB},
                                           ParBases{BaseReal::MariaDB, BaseReal::PostgreSQL},
                                           ParBases{BaseReal::Firebird, BaseReal::SQLite}),
                         NomeParBases);

class EditorDeparaSQLite : public ::testing::Test {
protected:
    // Both sides use SQLite, so these tests run without server databases.
    CenarioDepara c{BaseReal::SQLite, BaseReal::SQLite};
};

TEST_F(EditorDeparaSQLite, TheConditionKeepsOrDropsTheKeysItsRowsHold)
{
    // Kind 2 keeps only keys found among the condition query's rows, kind 1 drops them; a kind-2
    // condition with no rows drops nothing, so all four keys stay.
    const struct {
        const char* caso;
        int tipo;
        const char* sql;
        QStringList chaves;
    } casos[] = {
        {"exists", 2, "SELECT ESTADO FROM CLIENTES WHERE CIDADE = 'Santos'", {"são paulo", "São Paulo"}},
        {"not exists", 1, "SELECT ESTADO FROM CLIENTES WHERE CIDADE = 'Santos'", {"Rio de Janeiro", "Paraná"}},
        {"exists sem linhas", 2, "SELECT ESTADO FROM CLIENTES WHERE 1 = 0",
         {"são paulo", "Rio de Janeiro", "São Paulo", "Paraná"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Each case gets its own mapping with the condition kind, its SQL and the compared field
        // ESTADO.
        const int id = c.incluirDepara({{QStringLiteral("VESK_FROMTO_SETTINGS_TP_S_CCD"), 1},
                                        {QStringLiteral("VESK_FROMTO_SETTINGS_TP_S_COND"), caso.tipo},
                                        {QStringLiteral("VESK_FROMTO_SETTINGS_SQL_CND_S"), QString::fromUtf8(caso.sql)},
                                        {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_CC"), QStringLiteral("ESTADO")}});
        Editor e(c, id);
        e.clicar("btnAutomatico");
        QStringList chaves;
        // The raw keys are read in table order.
        for (int i = 0; i < e.tabela().quantidade(); ++i)
            chaves << e.tabela().texto(i, TabelaDepara::cSource);
        EXPECT_EQ(chaves, caso.chaves);
        // The case's mapping row is deleted before the next case adds its own.
        c.kb.executar(QStringLiteral("DELETE FROM VESK_FROMTO_SETTINGS WHERE VESK_FROMTO_SETTINGS_ID = ?"), {id});
    }
}

// The lookup names are cut to three letters, "São", "Rio" and "Par", so "Rio de Janeiro" holds
// "Rio" and links to 33, while "são paulo" holds none of them because of case and stays blank.
TEST_F(EditorDeparaSQLite, ContainsLinksEachKeyToTheFirstLookupValueItHolds)
{
    const int id = c.incluirDepara(
        {{QStringLiteral("VESK_FROMTO_SETTINGS_SQLFD_S"), QStringLiteral("SELECT SUBSTR(NOME, 1, 3) AS NOME, UF_ID FROM ESTADOS")}});
    Editor e(c, id);
    // The mode is chosen before the automatic match, which reads it.
    e.w<QRadioButton>("rbContem")->setChecked(true);
    e.clicar("btnAutomatico");
    EXPECT_EQ(linhas(e.tabela()), QStringList({"são paulo||1|N", "Rio de Janeiro|33|2|S", "São Paulo|35|2|S",
                                               "Paraná|41|1|S"}));
}

// The grid filter "PAULO" shows "são paulo" and "São Paulo"; only the blank one gets Bahia's 29,
// the linked "São Paulo" keeps 35, and the filtered-out rows are not touched.
TEST_F(EditorDeparaSQLite, LinkingAllBlankRowsFollowsTheGridFilterAndKeepsLinkedRows)
{
    Editor e(c, c.incluirDepara());
    e.clicar("btnAutomatico");
    e.w<QLineEdit>("edtFiltroGrid")->setText(QStringLiteral("PAULO"));
    // The search fixes the value to link, shown in EdtResultado.
    e.pesquisar(QStringLiteral("bah"));
    EXPECT_EQ(e.w<QLineEdit>("EdtResultado")->text(), QStringLiteral("Bahia"));
    c.ui().perguntas.clear();
    e.clicar("btnVincularTodos");
    EXPECT_EQ(c.ui().perguntas,
              QStringList({QStringLiteral("Deseja realmente vincular o Retorno [\"Bahia\"] para todos os registros não "
                                          "realizado o de/para. De acordo com o filtro realizado na grid?")}));
    // A wait message is shown while linking.
    EXPECT_EQ(c.ui().aguardes.last(), QStringLiteral("Aguarde vinculando valor..."));
    EXPECT_EQ(linhas(e.tabela()), QStringList({"são paulo|29|1|N", "Rio de Janeiro|33|2|S", "São Paulo|35|2|S",
                                               "Paraná|41|1|S"}));
    // Every wait message opened was closed again.
    EXPECT_EQ(c.ui().aguardesAbertos, 0);
}

TEST_F(EditorDeparaSQLite, MultipleSelectionLinksUntilTheUserRefusesToReplaceAndClearsSelectedRows)
{
    Editor e(c, c.incluirDepara());
    e.clicar("btnAutomatico");
    c.ui().informacoes.clear();
    // Turning multi-select on gives one information message and hides "Manter Posição".
    e.acionar("HabilitarMultiSelectGrid1");
    EXPECT_EQ(c.ui().informacoes.size(), 1);
    EXPECT_FALSE(e.w<QCheckBox>("chkManterFoco")->isVisible());
    GridView* grade = e.w<GridView>("cxGridFromTo");
    grade->selectAll();
    e.pesquisar(QStringLiteral("Bahia"));
    // The first row is blank; the second asks, and "Não" leaves it and the rest untouched.
    c.ui().respostas = {false};
    c.ui().perguntas.clear();
    e.clicar("btnVincular");
    // Only one question is asked: "são paulo", already linked to 29 from its blank state, is
    // skipped, Rio de Janeiro asks, and the refusal stops the loop before São Paulo and Paraná.
    EXPECT_EQ(c.ui().perguntas, QStringList({QStringLiteral("Atenção já existe valor definido para o Registro "
                                                            "[Rio de Janeiro]. Deseja Substituir?")}));
    EXPECT_EQ(linhas(e.tabela()), QStringList({"são paulo|29|1|N", "Rio de Janeiro|33|2|S", "São Paulo|35|2|S",
                                               "Paraná|41|1|S"}));

    grade->clearSelection();
    // Rows 1 and 2 are now Rio de Janeiro and São Paulo.
    grade->selectRow(1);
    grade->selectionModel()->select(grade->model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Confirms the clearing question.
    c.ui().resposta = true;
    // Both selected rows lose their link, turn flag N, keep their count and move to the top with
    // the other unlinked keys.
    e.janela->LimparVinculos();
    EXPECT_EQ(linhas(e.tabela()), QStringList({"Rio de Janeiro||2|N", "São Paulo||2|N", "são paulo|29|1|N",
                                               "Paraná|41|1|S"}));
    // Row 0, Rio de Janeiro, has no lookup description left.
    EXPECT_TRUE(e.tabela().valor(0, TabelaDepara::cTargetDescricao).isNull());
}

TEST_F(EditorDeparaSQLite, LoadingTheSavedFileBackRelinksKeysAndTheCheckUnlinksVanishedLookupRows)
{
    const int id = c.incluirDepara();
    QTemporaryDir pasta;
    {
        Editor e(c, id);
        e.clicar("btnAutomatico");
        e.salvarComo(pasta.filePath(QStringLiteral("estados.xml")));
    }
    // Paraná leaves the lookup table; a new key comes into the source.
    c.destino().executar({QStringLiteral("DELETE FROM ESTADOS WHERE UF_ID = 41")});
    c.origem().executar({QStringLiteral("INSERT INTO CLIENTES (ID, NOME, ESTADO, CIDADE) VALUES (9, 'Ivo', 'Bahia', 'Salvador')")});

    Editor e(c, id);
    c.ui().informacoes.clear();
    c.ui().avisos.clear();
    // Loads the file named by the mapping's saved path.
    e.acionar("CarregarUltimoDeparaSalvo1");
    // Loaded without matching: Bahia stays blank although the lookup holds it.
    // The check empties Paraná's link where the loaded file put it, after the table was sorted.
    EXPECT_EQ(linhas(e.tabela()), QStringList({"Bahia||1|N", "são paulo||1|N", "Rio de Janeiro|33|2|S",
                                               "São Paulo|35|2|S", "Paraná||1|S"}));
    EXPECT_EQ(c.ui().avisos, QStringList({QStringLiteral(
                                 "Atenção: Houve modificações efetuadas na tabela de de/para. Ocorre que o de/para está "
                                 "diferente do arquivo de de/para salvo. Verique as modificações. Possivelmente o "
                                 "registro fora excluído da lista.")}));
    // Four rows from the file plus the new Bahia key make five.
    EXPECT_EQ(c.ui().informacoes, QStringList({QStringLiteral("Total de registros carregados (5)")}));
    // The rows whose link the check emptied open in a result grid, a child of the editor.
    TfrmResultGrid* resultado = e.janela->findChild<TfrmResultGrid*>();
    ASSERT_NE(resultado, nullptr);
    EXPECT_EQ(resultado->windowTitle(), QStringLiteral("Registros Modificados. Total Registro(s) (1)"));
    auto* modelo = resultado->findChild<GridView*>(QStringLiteral("cxGridResult"))->sourceModel();
    ASSERT_EQ(modelo->rowCount(), 1);
    EXPECT_EQ(static_cast<TabelaDepara*>(modelo)->texto(0, TabelaDepara::cSource), QStringLiteral("Paraná"));
    // Column 8 is the link value column written at 310; here it still shows the 41 that was
    // removed.
    EXPECT_EQ(static_cast<TabelaDepara*>(modelo)->texto(0, 8), QStringLiteral("41"));
    resultado->close();
    EXPECT_EQ(c.ui().aguardesAbertos, 0);
}

TEST_F(EditorDeparaSQLite, ChoosingAnotherFileAsksToLinkItAndACancelledChoiceStillChecksAndCounts)
{
    const int id = c.incluirDepara();
    QTemporaryDir pasta;
    Editor e(c, id);
    e.clicar("btnAutomatico");
    e.salvarComo(pasta.filePath(QStringLiteral("a.xml")));
    // Links row 0, "são paulo", to 35 by hand, so b.xml differs from a.xml in that row.
    e.janela->tabela().definir(0, 8, QStringLiteral("35"));
    // The saved path now points to b.xml.
    e.salvarComo(pasta.filePath(QStringLiteral("b.xml")));

    c.ui().arquivo = pasta.filePath(QStringLiteral("a.xml"));
    c.ui().perguntas.clear();
    c.ui().resposta = true;
    // The stub answers the dialog with a.xml and accepts linking it to the mapping.
    e.acionar("SelecionarumDeparaSalvo1");
    EXPECT_TRUE(c.ui().dialogosArquivo.contains(QStringLiteral("Selecione o Depara")));
    EXPECT_EQ(c.ui().perguntas, QStringList({QStringLiteral("Deseja vincular o De/para Selecionado para ser realizado a "
                                                            "conversão dos dados?")}));
    EXPECT_EQ(c.caminhoDepara(id).toString(), pasta.filePath(QStringLiteral("a.xml")));
    // Row 0 is blank again, as it was in a.xml.
    EXPECT_EQ(linhas(e.tabela()).first(), QStringLiteral("são paulo||1|N"));

    // An empty answer stands for a cancelled dialog; the table is still checked and counted.
    c.ui().arquivo.clear();
    c.ui().informacoes.clear();
    e.acionar("SelecionarumDeparaSalvo1");
    EXPECT_EQ(c.ui().informacoes, QStringList({QStringLiteral("Total de registros carregados (4)")}));

    // Clearing the saved path.
    c.ui().perguntas.clear();
    e.acionar("LimparCaminhoDeparaSalvo1");
    EXPECT_EQ(c.ui().perguntas, QStringList({QStringLiteral("Deseja realmente limpar o caminho do último de/para salvo?")}));
    EXPECT_TRUE(c.caminhoDepara(id).isNull());
    EXPECT_EQ(e.w<QLabel>("lblCaminhoDepara")->text(), QStringLiteral("De/para a ser migrado: "));
}

TEST_F(EditorDeparaSQLite, SavingNeedsALoadedTableAndAnEmptyOneAsksFirst)
{
    Editor e(c, c.incluirDepara());
    // Nothing has been loaded yet, so the save only warns.
    e.janela->SalvarArquivoDepara();
    EXPECT_EQ(c.ui().avisos, QStringList({QStringLiteral("Não à dados para ser salvo.")}));

    // With no source rows the automatic match gives an empty table.
    c.origem().executar({QStringLiteral("DELETE FROM CLIENTES")});
    e.clicar("btnAutomatico");
    ASSERT_EQ(e.tabela().quantidade(), 0);
    QTemporaryDir pasta;
    c.ui().arquivo = pasta.filePath(QStringLiteral("vazio"));
    c.ui().perguntas.clear();
    // "Não" to the empty-save question leaves no file.
    c.ui().respostas = {false};
    e.janela->SalvarArquivoDepara();
    EXPECT_EQ(c.ui().perguntas, QStringList({QStringLiteral("Atenção não à dados para ser salvo. Deseja Continuar?")}));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("vazio.xml"))));
    // With the queue spent, the stub's default answer lets the save go on and the empty file is
    // written.
    e.janela->SalvarArquivoDepara();
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("vazio.xml"))));
    // The dialog opens in the program's value-mapping folder.
    EXPECT_TRUE(c.ui().nomesPropostos.last().endsWith(QStringLiteral("/Depara/")));
}

TEST_F(EditorDeparaSQLite, AFailingLookupQueryEndsTheLoadingWithItsMessage)
{
    Editor e(c, c.incluirDepara({{QStringLiteral("VESK_FROMTO_SETTINGS_SQLFD_S"), QStringLiteral("SELECT NOME FROM NENHUMA")}}));
    e.clicar("btnAutomatico");
    // The failed lookup query leaves the table empty and its error message starts the warnings.
    EXPECT_EQ(e.tabela().quantidade(), 0);
    ASSERT_FALSE(c.ui().avisos.isEmpty());
    EXPECT_TRUE(c.ui().avisos.first().startsWith(QStringLiteral("Ocorreu o Seguinte Erro ao executar SQL Source: ")))
        << c.ui().avisos.first().toStdString();
    // The wait message is closed even on the error path.
    EXPECT_EQ(c.ui().aguardesAbertos, 0);
}

TEST_F(EditorDeparaSQLite, AnInactiveMappingLoadsNothingAndHasNoLookupSql)
{
    // An inactive mapping ("N") yields no SQL to run.
    Editor e(c, c.incluirDepara({{QStringLiteral("VESK_FROMTO_SETTINGS_ACTIVE"), QStringLiteral("N")}}));
    e.clicar("btnAutomatico");
    EXPECT_EQ(e.tabela().quantidade(), 0);
    EXPECT_EQ(c.ui().avisos, QStringList({QStringLiteral("Não há SQL a ser executado.")}));
}

TEST_F(EditorDeparaSQLite, TheSymbolEditShowsForOdbcAndExcelSourcesOnly)
{
    const int id = c.incluirDepara();
    for (const char* tipo : {"ODBC", "Excel", "SQLite"}) {
        SCOPED_TRACE(tipo);
        // Each window is built with the source type string directly.
        TfrmFromToUser janela(c.dm(), id, c.projeto, c.tipoDestino(), QString::fromUtf8(tipo));
        janela.show();
        // Only ODBC and Excel show the symbol field and its label.
        const bool esperado = QLatin1String(tipo) != QLatin1String("SQLite");
        EXPECT_EQ(janela.findChild<QLineEdit*>(QStringLiteral("edtSymbolConcat"))->isVisible(), esperado);
        EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("lblSymbolConcat"))->isVisible(), esperado);
    }
}

}  // namespace

namespace {

TEST_F(EditorDeparaSQLite, RefreshingTheLookupListLeavesTheTableAndCtrlEnterLinksFromTheSearch)
{
    Editor e(c, c.incluirDepara());
    e.clicar("btnAutomatico");
    const QStringList antes = linhas(e.tabela());
    // A new lookup row is added behind the editor's back.
    c.destino().executar({QStringLiteral("INSERT INTO ESTADOS (NOME, UF_ID, SIGLA) VALUES ('Acre', 12, 'AC')")});
    e.w<GridView>("cxGridFind")->setFocus();
    // F5 on the lookup grid reloads only the lookup list: six rows now, the mapping table
    // unchanged.
    QTest::keyClick(e.w<GridView>("cxGridFind"), Qt::Key_F5);
    EXPECT_EQ(e.janela->listaPesquisa()->rowCount(), 6);
    EXPECT_EQ(linhas(e.tabela()), antes);

    // The current key keeps its place while "Manter Posição" holds the next one.
    e.w<QCheckBox>("chkManterFoco")->setChecked(true);
    e.pesquisar(QStringLiteral("acr"));
    // Ctrl+Return in the search box links the current key, "são paulo", to Acre's 12.
    QTest::keyClick(e.w<QLineEdit>("edtPesquisa"), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(linhas(e.tabela()), QStringList({"são paulo|12|1|N", "Rio de Janeiro|33|2|S", "São Paulo|35|2|S",
                                               "Paraná|41|1|S"}));
    // With "Manter Posição" on, the next key, Rio de Janeiro, becomes current and fills the search
    // box.
    EXPECT_EQ(e.w<QLineEdit>("edtOrigem")->text(), QStringLiteral("Rio de Janeiro"));
    EXPECT_EQ(e.w<QLineEdit>("edtPesquisa")->text(), QStringLiteral("Rio de Janeiro"));
}

}  // namespace

TEST_F(EditorDeparaSQLite, VariaveisDeEntradaOpensTheProjectsVariablesFromTheMenuAndItsButton)
{
    // A kind-2 variable of the scenario's project, shown later in the variables window.
    c.kb.executar(QStringLiteral("INSERT INTO VESK_VARIAVEIS (VESK_VARIAVEIS_TIPO, VESK_VARIAVEIS_VAR, VESK_VARIAVEIS_TYPE, "
                                 "VESK_VARIAVEIS_VALOR, VESK_CONVERSAO_ID) VALUES (2, 'UF_PADRAO', 'I', '35', ?)"),
                  {c.projeto});
    const int id = c.incluirDepara();
    Editor e(c, id);
    QAction* variaveis = e.w<QAction>("VariaveisdeEntrada1");
    ASSERT_NE(variaveis, nullptr);
    EXPECT_TRUE(variaveis->isEnabled());
    // The action is live, not the placeholder tooltip.
    EXPECT_NE(variaveis->toolTip(), QStringLiteral("Disponível em uma próxima versão."));
    EXPECT_TRUE(e.w<QMenu>("PopMenuGridFind")->actions().contains(variaveis));

    // The menu item and the button beside the lookup list are one command.
    auto* botao = e.w<QToolButton>("btnVariaveisEntrada");
    ASSERT_NE(botao, nullptr);
    EXPECT_EQ(botao->defaultAction(), variaveis);
    EXPECT_TRUE(botao->isVisible());
    // The refresh button is likewise bound to its action.
    EXPECT_EQ(e.w<QToolButton>("btnAtualizarDadosGrid")->defaultAction(), e.w<QAction>("AtualizardadosGrid1"));
    // Clicking the button opens the variables window as a modal child of the editor.
    QTest::mouseClick(botao, Qt::LeftButton);

    TfrmCadVariaveis* janela = e.janela->findChild<TfrmCadVariaveis*>();
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->isModal());
    EXPECT_TRUE(janela->isVisible());
    // Both groups (kind 0), the project's variable under the private one.
    ASSERT_EQ(janela->arvore()->topLevelItemCount(), 2);
    // Group 1 is expanded to reach the project's variable.
    janela->arvore()->expandItem(janela->arvore()->topLevelItem(1));
    ASSERT_EQ(janela->arvore()->topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(janela->arvore()->topLevelItem(1)->child(0)->text(0), QStringLiteral("UF_PADRAO"));
    janela->close();
}

namespace {

// A value-mapping file of a mapping of CIDADE||ESTADO as the editor saved it before keys
// had a separator: the key is the values run together, the display the values with "-".
void salvarArquivoAntigo(const QString& caminho, const QList<std::array<const char*, 3>>& linhas)
{
    // The file table has the mapping file's columns plus UF_ID as return field.
    TabelaMemoria t = TabelaArquivoDepara({QStringLiteral("UF_ID")});
    for (const auto& [cidade, estado, uf] : linhas) {
        const int i = t.adicionarLinha();
        // Display "Santos-São Paulo", while the key at 460 is "SantosSão Paulo", with no
        // separator.
        t.definir(i, QStringLiteral("OVT_SOURCE_DISPLAY"), QString::fromUtf8(cidade) + QLatin1Char('-') + QString::fromUtf8(estado));
        t.definir(i, QStringLiteral("OVT_SOURCE"), QString::fromUtf8(cidade) + QString::fromUtf8(estado));
        t.definir(i, QStringLiteral("OVT_QTDE"), 1);
        t.definir(i, QStringLiteral("OVT_AUTOMATICO"), QStringLiteral("N"));
        t.definir(i, QStringLiteral("OVT_TARGET_TABLE"), QStringLiteral("CLIENTES"));
        t.definir(i, QStringLiteral("UF_ID"), QString::fromUtf8(uf));
    }
    t.salvarArquivo(caminho);
}

// The same two-field settings the earlier test passes inline.
QMap<QString, QVariant> deparaDeLocais()
{
    return {{QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_DP"), QStringLiteral("CIDADE||ESTADO")},
            {QStringLiteral("VESK_FROMTO_SETTINGS_SQLFD_S"), QStringLiteral("SELECT CIDADE, ESTADO, UF_ID FROM LOCAIS")},
            {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_DP"), QStringLiteral("CIDADE||ESTADO")}};
}

// Keys with the separator shown as "/", e.g. "Santos/São Paulo".
QStringList chavesLegiveis(const TabelaDepara& t)
{
    QStringList chaves = linhas(t);
    chaves.replaceInStrings(QString(kSeparadorChaveDepara), QStringLiteral("/"));
    return chaves;
}

// An old file of two compared fields: a real run applies each old key to the one key of
// the source whose values run together into it, exactly where the editor loading the file
// puts it; (1, 23) and (12, 3) both make "123", so the editor leaves that link out and
// the run refuses both records, never writing their source values, and goes on.
TEST_F(EditorDeparaSQLite, AnOldFileIsAppliedByTheRunWhereTheEditorPutsItsKeysAndAmbiguousKeysRefuseTheRecord)
{
    // CIDADE '1' with ESTADO '23' and CIDADE '12' with ESTADO '3' both run together into "123".
    c.origem().executar({QStringLiteral("INSERT INTO CLIENTES (ID, NOME, ESTADO, CIDADE) VALUES (9, 'Ivo', '23', '1')"),
                         QStringLiteral("INSERT INTO CLIENTES (ID, NOME, ESTADO, CIDADE) VALUES (10, 'Júlia', '3', '12')")});
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("antigo.xml"));
    // The last old row's key "123" matches both new clients, so it is ambiguous.
    salvarArquivoAntigo(arquivo, {{"Santos", "São Paulo", "3501"},
                                  {"Campinas", "São Paulo", "3502"},
                                  {"Niterói", "Rio de Janeiro", "3301"},
                                  {"1", "23", "9999"}});
    QMap<QString, QVariant> valores = deparaDeLocais();
    // The run reads the old file through the saved path, without the editor saving it first.
    valores.insert(QStringLiteral("VESK_FROMTO_SETTINGS_PATHFILE"), arquivo);
    const int id = c.incluirDepara(valores);
    marcarCampo(c, QStringLiteral("UF_ID"), marcador("CIDADE||ESTADO"));

    const QString log = c.executarConversao().join(QLatin1Char('\n'));
    EXPECT_EQ(c.linhasDestino(), QStringList({"1|Ana|3501", "2|Bia|3502", "3|Caio|NULL", "4|Davi|3301", "5|Eva|NULL",
                                              "6|Fábio|NULL", "7|Gil|NULL", "8|Hugo|3301"}))
        << log.toStdString();
    // Each refused record is named by its parts joined with "-".
    for (const char* chave : {"1-23", "12-3"})
        EXPECT_TRUE(log.contains(QStringLiteral("Registro recusado: a chave %1 do campo UF_ID forma a chave antiga 123 do "
                                                "Arquivo Depara %2, gravado sem separador entre os campos comparados")
                                     .arg(QString::fromUtf8(chave), arquivo)))
            << chave;
    // One script error per refused record, and the run goes on.
    EXPECT_EQ(log.count(QStringLiteral("Erro Ao Executar Script: ")), 2);

    // The editor gives the file's rows to the same keys and says that one was left out.
    Editor e(c, id);
    c.ui().avisos.clear();
    e.acionar("CarregarUltimoDeparaSalvo1");
    // The two ambiguous keys stay blank; the other old rows land on their current keys with flag N
    // from the file.
    EXPECT_EQ(chavesLegiveis(e.tabela()),
              QStringList({"1/23||1|N", "12/3||1|N", "Curitiba/Paraná||1|N", "Natal/||1|N", "Santos/são paulo||1|N",
                           "Niterói/Rio de Janeiro|3301|2|N", "Santos/São Paulo|3501|1|N",
                           "Campinas/São Paulo|3502|1|N"}));
    EXPECT_TRUE(c.ui().avisos.contains(QStringLiteral(
        "Atenção: o arquivo De/para foi gravado sem separador entre os campos comparados e algumas chaves "
        "correspondem a mais de uma chave atual; essas chaves não foram carregadas. Refaça esses vínculos "
        "e grave o arquivo novamente.")))
        << c.ui().avisos.join(QLatin1Char('\n')).toStdString();
}

// A key whose values are all blank is never looked up by the run, so the editor does not
// offer it: no link can be made for it only to be ignored. A file that holds one (saved
// while the editor still listed it) neither shows it nor has it applied.
TEST_F(EditorDeparaSQLite, AKeyOfBlankValuesIsNeitherOfferedByTheEditorNorAppliedByTheRun)
{
    // Empty and spaces-only values: both count as blank keys.
    c.origem().executar({QStringLiteral("INSERT INTO CLIENTES (ID, NOME, ESTADO, CIDADE) VALUES (9, 'Ivo', '', '')"),
                         QStringLiteral("INSERT INTO CLIENTES (ID, NOME, ESTADO, CIDADE) VALUES (10, 'Júlia', ' ', '  ')")});
    const int id = c.incluirDepara(deparaDeLocais());
    marcarCampo(c, QStringLiteral("UF_ID"), marcador("CIDADE||ESTADO"));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("locais.xml"));
    {
        Editor e(c, id);
        e.clicar("btnAutomatico");
        for (int i = 0; i < e.tabela().quantidade(); ++i)
            EXPECT_FALSE(ChaveDeparaEmBranco(e.tabela().texto(i, TabelaDepara::cSource)))
                << e.tabela().texto(i, TabelaDepara::cSourceDisplay).toStdString();
        // Still six keys: neither new client is offered.
        EXPECT_EQ(e.tabela().quantidade(), 6);
        e.salvarComo(arquivo);
    }
    // A link for the blank key written into the file by hand.
    TabelaMemoria t = TabelaMemoria::carregarArquivo(arquivo);
    const int i = t.adicionarLinha();
    // A key of only the separator is two empty parts joined.
    t.definir(i, QStringLiteral("OVT_SOURCE"), QString(kSeparadorChaveDepara));
    t.definir(i, QStringLiteral("OVT_SOURCE_DISPLAY"), QStringLiteral("-"));
    t.definir(i, QStringLiteral("UF_ID"), QStringLiteral("29"));
    t.salvarArquivo(arquivo);

    Editor e(c, id);
    e.acionar("CarregarUltimoDeparaSalvo1");
    // The blank key in the file is not shown on loading.
    EXPECT_EQ(e.tabela().quantidade(), 6);
    c.executarConversao();
    // Neither blank-key client gets the file's 29.
    EXPECT_EQ(c.linhasDestino(), QStringList({"1|Ana|3501", "2|Bia|3502", "3|Caio|NULL", "4|Davi|3301", "5|Eva|NULL",
                                              "6|Fábio|NULL", "7|Gil|NULL", "8|Hugo|3301", "9|Ivo|NULL",
                                              "10|Júlia|NULL"}));
}

}  // namespace
