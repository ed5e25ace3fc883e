// "Criar Tabela de SQL" from step 4: a table defined by a SELECT on the source, its name
// checked, its columns configured, created in the target, related to the project as a
// link whose source is the SELECT, given its field mapping and converted; the recreate
// and relate flags; the definitions kept in the knowledge base between showings.
#include "common/runtime/dm_ostravelt.h"
#include "desktop/base/grid_view.h"
#include "editors/code/query_result_panel.h"
#include "editors/code/sql_editor.h"
#include "editors/code/tfrm_create_table_for_sql.h"
#include "editors/code/tfrm_create_table_for_sql_fields.h"
#include "editors/mappings/modelo_campos_tabela.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/desktop/wizard/step4_helpers.h"
#include "tests/desktop/wizard/step4_schema_helpers.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include "tests/support/gui_wait.h"

namespace {

// Triggers the step's action and looks for the window among the frame's children; it returns null
// unless the window is also shown, so tests can assert on one value, and reopening finds the same
// window again.
TfrmCreateTableForSQL* abrirJanela(TfrmFrameGetSetSelTablesConv& frame)
{
    frame.acao(QStringLiteral("CriarTabeladeSQL1"))->trigger();
    auto* janela = frame.findChild<TfrmCreateTableForSQL*>();
    return janela && janela->isVisible() ? janela : nullptr;
}

// Looks the action up by object name inside the list's popup menu; a wrong name gives null.
QAction* itemMenu(TfrmCreateTableForSQL& janela, const char* nome)
{
    return janela.popMenuTabelas()->findChild<QAction*>(QLatin1String(nome));
}

// A new definition named by the answers of the name prompt, then clicked in the list.
void novaDefinicao(ProjetoEtapa4& p, TfrmCreateTableForSQL& janela, const QList<std::optional<QString>>& nomes)
{
    p.t.ui.respostasTexto = nomes;
    itemMenu(janela, "CriarConfiguracaoTabeladeSQL1")->trigger();
    QListWidget* lista = janela.lstTabelas();
    QListWidgetItem* item = lista->item(lista->count() - 1);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(item).center());
}

// Empty when the window has no occurrence frame, so contains checks on the log then fail without a
// crash.
QString linhasJanela(const TfrmCreateTableForSQL& janela)
{
    return janela.frmAuxOcorrencia() ? janela.frmAuxOcorrencia()->linhas().join(QLatin1Char('\n')) : QString();
}

}  // namespace

TEST(Step4SqlTables, ATableDefinedBySqlIsCreatedRelatedAndConverted)
{
    ProjetoEtapa4 p(BaseReal::Firebird, BaseReal::PostgreSQL);
    EXIGIR_BASE(p.destino);
    CriarEsquemaEncadeado(p.origem);
    p.conectar();
    auto frame = frameEntrado(p);
    TfrmCreateTableForSQL* janela = abrirJanela(*frame);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Criar Tabela de SQL"));
    // The SQL panel stays hidden until a definition exists and is clicked.
    EXPECT_FALSE(janela->pnCriarSQL()->isVisible());

    // A blank inside the name, then an accent: each refused, the prompt asked again.
    novaDefinicao(p, *janela, {QStringLiteral("RESUMO PEDIDOS"), QStringLiteral("RESUMO_PEDIDOSÇ"),
                               QStringLiteral("RESUMO_PEDIDOS")});
    EXPECT_EQ(p.t.ui.avisos,
              (QStringList{QStringLiteral("Nome Tabela Inválida. Não pode conter espaços."),
                           QStringLiteral("Atenção Nome Tabela Inválida. Não é Permitido Acentuação ou Caracter especial.")}));
    // Three prompts: the two refused names each asked the prompt again, and the third was
    // accepted.
    EXPECT_EQ(p.t.ui.perguntasTexto.size(), 3);
    ASSERT_EQ(janela->lstTabelas()->count(), 1);
    EXPECT_TRUE(janela->pnCriarSQL()->isVisible());
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Criar Tabela de SQL - Tabela RESUMO_PEDIDOS"));
    // The same name again is refused.
    p.t.ui.avisos.clear();
    // The taken name is refused and the prompt asked again; the empty answer ends it without a
    // name, so the list stays at one item.
    p.t.ui.respostasTexto = {QStringLiteral("RESUMO_PEDIDOS"), std::nullopt};
    itemMenu(*janela, "CriarConfiguracaoTabeladeSQL1")->trigger();
    EXPECT_EQ(p.t.ui.avisos, QStringList{QStringLiteral("Já existe uma tabela com o nome informado. Verifique")});
    EXPECT_EQ(janela->lstTabelas()->count(), 1);

    janela->MemoSQL()->setText(QStringLiteral("SELECT P.ID, P.NUMERO, C.NOME AS CLIENTE_NOME, P.VALOR FROM PEDIDOS P "
                                              "JOIN CLIENTES C ON C.ID = P.CLIENTE"));
    janela->findChild<QAction*>(QStringLiteral("ExecutarSQL1"))->trigger();
    // The join yields two rows, waited for because the grid may still be filling after the action
    // returns.
    WAIT_EQ(janela->painelResultado()->grade()->model()->rowCount(), 2);

    // Columns: VALOR left out, CLIENTE_NOME wider.
    itemMenu(*janela, "ConfigurarCampos1")->trigger();
    TfrmCreateTableForSQLFields* campos = janela->frmCampos();
    ASSERT_NE(campos, nullptr);
    EXPECT_TRUE(campos->isVisible());
    EXPECT_EQ(campos->windowTitle(), QStringLiteral("Configuração Campos Tabela RESUMO_PEDIDOS"));
    ModeloCamposTabela& modelo = campos->modelo();
    // The model tester only warns, so a model fault shows in the output without aborting the test.
    QAbstractItemModelTester tester(&modelo, QAbstractItemModelTester::FailureReportingMode::Warning);
    // One row per SELECT column, in order ID, NUMERO, CLIENTE_NOME, VALOR: row 3 is VALOR,
    // unchecked, and row 2 is CLIENTE_NOME, given VARCHAR(100).
    ASSERT_EQ(modelo.rowCount(), 4);
    EXPECT_EQ(modelo.campos()[2].campo, QStringLiteral("CLIENTE_NOME"));
    modelo.setData(modelo.index(3, ModeloCamposTabela::ColFlag), Qt::Unchecked, Qt::CheckStateRole);
    modelo.setData(modelo.index(2, ModeloCamposTabela::ColAtributo), QStringLiteral("VARCHAR(100)"), Qt::EditRole);
    campos->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    EXPECT_FALSE(campos->isVisible());

    janela->lstTabelas()->item(0)->setSelected(true);
    janela->findChild<QPushButton*>(QStringLiteral("btnCriarTabela"))->click();
    EXPECT_TRUE(p.t.ui.perguntas.contains(QStringLiteral("Deseja criar as tabelas selecionadas?")));
    const QString log = linhasJanela(*janela);
    EXPECT_FALSE(log.contains(QStringLiteral("Ocorreu o Seguinte erro"))) << log.toStdString();
    // No "Removendo" line, because the target did not yet hold RESUMO_PEDIDOS, so nothing was
    // dropped before creating it.
    EXPECT_FALSE(log.contains(QStringLiteral("Removendo "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Relacionando Tabela (RESUMO_PEDIDOS)..."))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Relacionando Campos Tabela (RESUMO_PEDIDOS)..."))) << log.toStdString();

    // The unchecked VALOR is missing from the created table, and the empty PK shows it was created
    // without a primary key.
    EXPECT_EQ(EsquemaDaTabela(p.destino, QStringLiteral("public.resumo_pedidos"), false, false),
              (QStringList{QStringLiteral("COLUMNS: ID,NUMERO,CLIENTE_NOME"), QStringLiteral("PK: ")}));
    // The catalogue is queried with lower-case names because PostgreSQL folds unquoted names, so
    // the created table is resumo_pedidos.
    EXPECT_EQ(p.destino
                  .valor(QStringLiteral("SELECT character_maximum_length FROM information_schema.columns WHERE "
                                        "table_name = 'resumo_pedidos' AND column_name = 'cliente_nome'"))
                  .toInt(),
              100);
    // The relate step wrote exactly one link for the project; its target carries the schema, and
    // it is trimmed and upper-cased before comparing.
    const QList<QVariantList> ligacoes =
        p.kb.linhas(QStringLiteral("SELECT VESK_CONVERSAO_TABELA_DESTINO, VESK_CONVERSAO_TABELA_ORIGEM FROM "
                                   "VESK_CONVERSAO_TABELAS WHERE VESK_CONVERSAO_ID = ?"),
                    {p.projeto});
    ASSERT_EQ(ligacoes.size(), 1);
    EXPECT_EQ(ligacoes[0][0].toString().trimmed().toUpper(), QStringLiteral("PUBLIC.RESUMO_PEDIDOS"));
    EXPECT_TRUE(ligacoes[0][1].toString().startsWith(QStringLiteral("SELECT P.ID, P.NUMERO")));

    // The link runs: the target holds the SELECT's rows.
    const QStringList run = ConverterLigacoes(p);
    EXPECT_FALSE(run.join(QLatin1Char('\n')).contains(QStringLiteral("Erro"))) << run.join(QLatin1Char('\n')).toStdString();
    // Each row is ID|NUMERO|CLIENTE_NOME with VALOR left out, matching the SELECT and its
    // configured columns.
    EXPECT_EQ(ConteudoDaTabela(p.destino, QStringLiteral("public.resumo_pedidos")),
              (QStringList{QStringLiteral("10|P-10|Ana"), QStringLiteral("11|P-11|Carla")}));

    // Shown again, the window reads the stored definition and its columns.
    janela->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    EXPECT_FALSE(janela->isVisible());
    ASSERT_EQ(abrirJanela(*frame), janela);
    ASSERT_EQ(janela->lstTabelas()->count(), 1);
    // All four columns are stored, the left-out VALOR with flag "N", so hiding a column keeps its
    // definition.
    ASSERT_EQ(janela->dados().cdsFields.size(), 4);
    EXPECT_EQ(janela->dados().cdsFields[3].flag, QStringLiteral("N"));
    EXPECT_EQ(janela->dados().cdsFields[2].tipo, QStringLiteral("VARCHAR(100)"));
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();
}

TEST(Step4SqlTables, AnExistingListedTableIsDroppedFirstAndAnUnrelatedOneGetsNoLink)
{
    ProjetoEtapa4 p(BaseReal::SQLite, BaseReal::SQLite);
    CriarEsquemaEncadeado(p.origem);
    // The target already holds a TOTAIS with a row, so creating a definition with that name must
    // drop it first.
    p.destino.executar({QStringLiteral("CREATE TABLE TOTAIS (X INTEGER)"), QStringLiteral("INSERT INTO TOTAIS VALUES (1)")});
    p.conectar();
    auto frame = frameEntrado(p);
    TfrmCreateTableForSQL* janela = abrirJanela(*frame);
    ASSERT_NE(janela, nullptr);
    novaDefinicao(p, *janela, {QStringLiteral("TOTAIS")});
    janela->MemoSQL()->setText(QStringLiteral("SELECT UF, NOME FROM CIDADES"));
    // With this box unchecked the table is created but not related to the project, so no link is
    // written.
    janela->findChild<QCheckBox*>(QStringLiteral("chkCriarETL"))->setChecked(false);
    // Recreating is on by default, which is what makes the drop below happen.
    EXPECT_TRUE(janela->findChild<QCheckBox*>(QStringLiteral("chkRecriarTabela"))->isChecked());

    // Refused without a selected item.
    janela->lstTabelas()->clearSelection();
    janela->findChild<QPushButton*>(QStringLiteral("btnCriarTabela"))->click();
    EXPECT_EQ(p.t.ui.avisos, QStringList{QStringLiteral("Selecione as Tabelas a serem Criadas.")});

    janela->lstTabelas()->item(0)->setSelected(true);
    janela->findChild<QPushButton*>(QStringLiteral("btnCriarTabela"))->click();
    const QString log = linhasJanela(*janela);
    EXPECT_TRUE(log.contains(QStringLiteral("Removendo Tabela: TOTAIS..."))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Ocorreu o Seguinte erro"))) << log.toStdString();
    // The table relate line is missing, while the fields line still appears, because relating the
    // fields does not depend on this box.
    EXPECT_FALSE(log.contains(QStringLiteral("Relacionando Tabela ("))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Relacionando Campos Tabela (TOTAIS)..."))) << log.toStdString();
    // The recreated TOTAIS has the SELECT's columns in place of the old X.
    EXPECT_EQ(EsquemaDaTabela(p.destino, QStringLiteral("TOTAIS"), false, false).first(), QStringLiteral("COLUMNS: UF,NOME"));
    EXPECT_TRUE(ligacoesDoProjeto(p).isEmpty());

    // Deleted and saved: the knowledge base holds no definition any more.
    janela->lstTabelas()->setCurrentRow(0);
    itemMenu(*janela, "ExcluirConfiguracaoTabeladeSQL1")->trigger();
    EXPECT_EQ(janela->lstTabelas()->count(), 0);
    janela->findChild<QPushButton*>(QStringLiteral("btnSalvarSair"))->click();
    EXPECT_TRUE(p.t.ui.informacoes.contains(QStringLiteral("Configurações Salvas com Sucesso.")));
    EXPECT_FALSE(janela->isVisible());
    // Saving and leaving removes the deleted definition from the knowledge base table too.
    EXPECT_EQ(p.kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CREATE_TABLE_SQL")).toInt(), 0);
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();
}

// A definition named with a reserved word is written "order" on Firebird: the table that
// name collides with is the one dropped first, never a folded ORDER the target lacks.
TEST(Step4SqlTables, AReservedWordTableTheFirebirdTargetHoldsIsDroppedFirst)
{
    ProjetoEtapa4 p(BaseReal::SQLite, BaseReal::Firebird);
    CriarEsquemaEncadeado(p.origem);
    // The target holds a lower-case, quoted "order", the only table the definition's name matches
    // there.
    p.destino.executar({QStringLiteral("CREATE TABLE \"order\" (X INTEGER)"),
                        QStringLiteral("INSERT INTO \"order\" VALUES (1)")});
    p.conectar();
    auto frame = frameEntrado(p);
    TfrmCreateTableForSQL* janela = abrirJanela(*frame);
    ASSERT_NE(janela, nullptr);
    novaDefinicao(p, *janela, {QStringLiteral("order")});
    janela->MemoSQL()->setText(QStringLiteral("SELECT UF, NOME FROM CIDADES"));
    janela->findChild<QCheckBox*>(QStringLiteral("chkCriarETL"))->setChecked(false);
    janela->lstTabelas()->item(0)->setSelected(true);
    janela->findChild<QPushButton*>(QStringLiteral("btnCriarTabela"))->click();

    const QString log = linhasJanela(*janela);
    // The log shows the name as given, "order", so the drop went to the quoted table.
    EXPECT_TRUE(log.contains(QStringLiteral("Removendo Tabela: order..."))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Ocorreu o Seguinte erro"))) << log.toStdString();
    // The name is passed quoted so the catalogue reads the lower-case table and not a folded
    // ORDER.
    EXPECT_EQ(EsquemaDaTabela(p.destino, QStringLiteral("\"order\""), false, false).first(),
              QStringLiteral("COLUMNS: UF,NOME"));
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();
}

TEST(Step4SqlTables, TheWindowShowsItsFirstStepsAndTheListCommandsAsButtons)
{
    ProjetoEtapa4 p(BaseReal::SQLite, BaseReal::SQLite);
    CriarEsquemaEncadeado(p.origem);
    p.conectar();
    auto frame = frameEntrado(p);
    TfrmCreateTableForSQL* janela = abrirJanela(*frame);
    ASSERT_NE(janela, nullptr);
    auto* vazia = janela->findChild<QLabel*>(QStringLiteral("lblListaVazia"));
    auto* semDefinicao = janela->findChild<QLabel*>(QStringLiteral("lblSemDefinicao"));
    ASSERT_NE(vazia, nullptr);
    ASSERT_NE(semDefinicao, nullptr);
    // With no definitions the list shows a label pointing at the command that creates one.
    EXPECT_TRUE(vazia->isVisible());
    EXPECT_TRUE(vazia->text().contains(QStringLiteral("\"Criar Configuração Tabela de SQL\""))) << vazia->text().toStdString();
    EXPECT_TRUE(semDefinicao->isVisible());

    // Every item of the list's menu is a visible button with the same action.
    const std::pair<const char*, const char*> comandos[] = {
        {"btnCriarConfiguracao", "CriarConfiguracaoTabeladeSQL1"},
        {"btnExcluirConfiguracao", "ExcluirConfiguracaoTabeladeSQL1"},
        {"btnConfigurarCampos", "ConfigurarCampos1"},
        {"btnExcluirConfiguracaoCampos", "ExcluirConfiguracaoCampos1"}};
    for (const auto& [botao, item] : comandos) {
        SCOPED_TRACE(botao);
        auto* b = janela->findChild<QPushButton*>(QLatin1String(botao));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isVisible());
        // The menu text is compared without its ampersand, which only marks the keyboard shortcut.
        EXPECT_EQ(b->text(), itemMenu(*janela, item)->text().remove(QLatin1Char('&')));
        // Each button's enabled state follows its menu action, so both stay usable or blocked
        // together.
        EXPECT_EQ(b->isEnabled(), itemMenu(*janela, item)->isEnabled());
    }
    janela->findChild<QPushButton*>(QStringLiteral("btnConfigurarCampos"))->click();
    // With no definition selected, configuring fields only warns.
    EXPECT_EQ(p.t.ui.avisos, QStringList{QStringLiteral("Selecione uma tabela para configurar os Campos.")});

    // The button creates the definition; clicked in the list it shows its SQL with the
    // labels and the run button of the definition.
    p.t.ui.respostasTexto = {QStringLiteral("RESUMO")};
    janela->findChild<QPushButton*>(QStringLiteral("btnCriarConfiguracao"))->click();
    ASSERT_EQ(janela->lstTabelas()->count(), 1);
    EXPECT_FALSE(vazia->isVisible());
    QListWidget* lista = janela->lstTabelas();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(0)).center());
    // The panel shown since the last show is laid out by the event loop.
    QCoreApplication::processEvents();
    EXPECT_TRUE(janela->pnCriarSQL()->isVisible());
    EXPECT_FALSE(semDefinicao->isVisible());
    PainelResultadoConsulta* painel = janela->painelResultado();
    EXPECT_TRUE(painel->btnExecutar()->isVisible());
    EXPECT_EQ(painel->btnExecutar()->toolTip(), QStringLiteral("Executar SQL (F9)"));
    EXPECT_TRUE(painel->lblPrimeiros()->isVisible());
    EXPECT_EQ(painel->lblPrimeiros()->text(), QStringLiteral("Primeiros:"));
    // The first-rows limit starts at 100.
    EXPECT_EQ(painel->rxFirst()->text(), QStringLiteral("100"));
    EXPECT_EQ(painel->lblRegistros()->text(), QStringLiteral("Registros:"));
    // The grid stays hidden until a run produces a result.
    EXPECT_FALSE(painel->grade()->isVisible()) << "no result before a run";
    EXPECT_EQ(janela->MemoSQL()->toolTip(), QStringLiteral("Pressione F9 para Executar SQL"));

    // What the user types goes into the definition's SQL, and the button runs it.
    QTest::keyClicks(janela->MemoSQL(), QStringLiteral("SELECT UF FROM CIDADES"));
    EXPECT_EQ(janela->dados().definicao(QStringLiteral("RESUMO"))->sql, QStringLiteral("SELECT UF FROM CIDADES"));
    QTest::mouseClick(painel->btnExecutar(), Qt::LeftButton);
    EXPECT_TRUE(painel->grade()->isVisible());
    EXPECT_FALSE(painel->mostrandoErro()) << painel->memoErros()->toPlainText().toStdString();
    // Rows may load after the click returns, so the wait checks that the model exists and holds at
    // least one row.
    WAIT_UNTIL(painel->grade()->model() && painel->grade()->model()->rowCount() > 0);
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();
}
