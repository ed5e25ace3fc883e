// A new user's whole way through the real main window, from a new knowledge base: a small
// SQLite base of related tables (artists, tracks, media kinds) into a new, empty SQLite file.
// The target tables come from a saved script run on the target; the tracks take their media
// name through a value mapping whose lookup runs on the source; a variable, typed into the
// input form on the way into step 4, filters the tracks' source SQL; a hook writes a line
// after the tracks. The target is then compared value by value. Then the table a user made
// with psql on a PostgreSQL target, a column of it in mixed case, linked and mapped by hand
// and filled through step 6.
#include "common/config/settings_store.h"
#include "desktop/wizard/step4/aba_mapeamento_campos.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/step4/aba_gatilhos.h"
#include "desktop/wizard/step4/aba_sql_origem.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "desktop/wizard/tfrm_frame_sel_tabelas_converte.h"
#include "editors/code/sql_editor.h"
#include "editors/code/tfrm_execute_script.h"
#include "editors/mappings/tabela_depara.h"
#include "editors/mappings/tfrm_from_to_setting.h"
#include "editors/mappings/tfrm_from_to_user.h"
#include "editors/project/tfrm_aux_cad_variaveis.h"
#include "editors/project/tfrm_aux_form_var.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "editors/project/tfrm_cad_variaveis.h"
#include "editors/project/tfrm_variaveis_form.h"
#include "tests/desktop/wizard/step4_journey.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Every row of a query as "a|b|c" lines, in the query's order.
QStringList linhas(BaseDeTeste& base, const QString& sql)
{
    // A failing exec is recorded as a non-fatal failure carrying the SQL text, and the function
    // still returns; QSqlQuery::next() then yields no rows, so the caller gets an empty list.
    QSqlQuery q(base.conexao().database());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    QStringList r;
    while (q.next()) {
        QStringList valores;
        // Each column is read by index, and a NULL is written as the word NULL so it cannot pass
        // for empty text. For example, a row (1, NULL, '') becomes "1|NULL|".
        for (int i = 0; i < q.record().count(); ++i)
            valores << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        r << valores.join(QLatin1Char('|'));
    }
    return r;
}

// Looks up a descendant of any depth by object name. When none is found, a non-fatal failure
// naming the object is recorded and the null pointer is still returned, so the test goes on.
template <typename W>
W* filho(QObject* dono, const char* nome)
{
    W* w = dono->findChild<W*>(QLatin1String(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

// Clicks only when the button was found; a missing button leaves just the failure that filho
// recorded.
void clicar(QObject* dono, const char* nome)
{
    if (auto* b = filho<QAbstractButton>(dono, nome))
        QTest::mouseClick(b, Qt::LeftButton);
}

// Returns the first visible descendant of type W, which is how dialogs opened by the window are
// caught. Hidden instances are skipped, and null means that none of type W is shown.
template <typename W>
W* aberta(QWidget& janela)
{
    for (W* w : janela.findChildren<W*>())
        if (w->isVisible())
            return w;
    return nullptr;
}

// Exactly one item must carry the exact text. The ASSERT returns from this helper only, not from
// the calling test, and leaves every item unchecked.
void marcar(QObject* dono, const char* lista, const char* item)
{
    const auto itens = filho<QListWidget>(dono, lista)->findItems(QLatin1String(item), Qt::MatchExactly);
    ASSERT_EQ(itens.size(), 1) << lista << " " << item;
    itens.first()->setCheckState(Qt::Checked);
}

// setCurrentIndex alone does not emit activated, so it is emitted by hand for the form to react as
// to a user's choice. An unknown text gives index -1, and activated(-1) is emitted.
void escolher(QObject* dono, const char* nome, const QString& texto)
{
    auto* cb = filho<QComboBox>(dono, nome);
    cb->setCurrentIndex(cb->findText(texto));
    emit cb->activated(cb->currentIndex());
}

// Scans the links' dataset for the first row whose trimmed target-table name equals the given one.
// Returns that row's index, or -1 when no row matches.
int linhaDaLigacao(TfrmFrameGetSetSelTablesConv* etapa4, const QString& destino)
{
    for (int i = 0; i < etapa4->cdsConvTabelas().quantidade(); ++i)
        if (etapa4->cdsConvTabelas().valor(i, QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString().trimmed()
            == destino)
            return i;
    return -1;
}

// "Avançar" clicked until the main window stands on the given step.
void avancar(TfrmPrincipalOstravelt& janela, DesktopFixture& t, int etapa)
{
    // Each click must move the step forward, which also keeps the loop from running forever. When
    // a click does not advance, the assertion fails with the messages the fixture collected, and
    // callers stop on it through ASSERT_NO_FATAL_FAILURE.
    while (janela.etapaAtual() < etapa) {
        const int antes = janela.etapaAtual();
        janela.findChild<QToolButton*>(QStringLiteral("btnNext"))->click();
        ASSERT_GT(janela.etapaAtual(), antes) << t.ui.mensagens().join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace

// The source has 2 artists, 2 media kinds and 4 tracks. The variable ends at 2, typed into the
// input form, so the filter keeps tracks 2 to 4, and their media come back as "MIDIA AAC" or
// "MIDIA MPEG".
TEST(NewUserJourney, MappingVariableFormScriptAndHookReachTheTargetValueByValue)
{
    BaseDeTeste origem(BaseReal::SQLite);
    BaseDeTeste destino(BaseReal::SQLite);
    origem.executar({QStringLiteral("CREATE TABLE ARTISTAS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60))"),
                     QStringLiteral("CREATE TABLE MIDIAS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))"),
                     QStringLiteral("CREATE TABLE FAIXAS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(80), "
                                    "ARTISTA_ID INTEGER REFERENCES ARTISTAS (ID), MIDIA VARCHAR(40), PRECO NUMERIC(6,2))"),
                     QStringLiteral("INSERT INTO ARTISTAS VALUES (1, 'Elis Regina')"),
                     QStringLiteral("INSERT INTO ARTISTAS VALUES (2, 'Tom Jobim')"),
                     QStringLiteral("INSERT INTO MIDIAS VALUES (1, 'MPEG')"),
                     QStringLiteral("INSERT INTO MIDIAS VALUES (2, 'AAC')"),
                     QStringLiteral("INSERT INTO FAIXAS VALUES (1, 'Águas de Março', 2, 'MPEG', 0.99)"),
                     QStringLiteral("INSERT INTO FAIXAS VALUES (2, 'Como Nossos Pais', 1, 'AAC', 1.29)"),
                     QStringLiteral("INSERT INTO FAIXAS VALUES (3, 'Wave', 2, 'MPEG', 0.89)"),
                     QStringLiteral("INSERT INTO FAIXAS VALUES (4, 'O Bêbado e a Equilibrista', 1, 'AAC', 1.49)")});
    DesktopFixture t;
    t.ui.resposta = true;   // every confirmation: yes
    TfrmPrincipalOstravelt janela(t.dm);
    int projeto = 0;
    // Fills projeto with the new project's id, which must be positive.
    NovoProjetoNaJanela(janela, t, origem, destino, QStringLiteral("Discoteca"), projeto);
    ASSERT_GT(projeto, 0);
    // Unlike avancar, this has no progress check: it clicks "btnBack" until the step is at or
    // below the given one.
    auto voltar = [&](int etapa) {
        while (janela.etapaAtual() > etapa)
            janela.findChild<QToolButton*>(QStringLiteral("btnBack"))->click();
    };

    // A variable of the project, from the project tree's "Variáveis de Entrada".
    emit janela.frmSelBaseConversor->arvoreProjetos().variaveisSolicitadas(projeto);
    // The signal opens the variables editor, which is then taken as the visible window of that
    // type.
    auto* variaveis = aberta<TfrmCadVariaveis>(janela);
    ASSERT_NE(variaveis, nullptr);
    variaveis->arvore()->setCurrentItem(variaveis->arvore()->topLevelItem(1));
    clicar(variaveis, "btnNovaVariavel");
    ASSERT_NE(variaveis->editor(), nullptr);
    filho<QLineEdit>(variaveis->editor(), "edtVariavel")->setText(QStringLiteral("FAIXA_INICIAL"));
    // The 1 stored here is not what the run uses: the input form later sets 2, and the expected
    // target rows start at ID 2.
    clicar(variaveis->editor(), "rdgTipoCampoI");
    filho<QSpinBox>(variaveis->editor(), "spintValvar")->setValue(1);
    clicar(variaveis->editor(), "btnGravar");
    variaveis->reject();

    ASSERT_NO_FATAL_FAILURE(avancar(janela, t, 4));
    TfrmFrameGetSetSelTablesConv* etapa4 = janela.frmFrameGetSetSelTables;

    // The saved script that makes the target's tables, run on the target, saved, reopened.
    etapa4->botao(QStringLiteral("btnExecutarScript"))->click();
    auto* scripts = aberta<TfrmExecuteScript>(janela);
    ASSERT_NE(scripts, nullptr);
    // The fixture's text answer supplies the name the new script gets, and that name is checked as
    // SCRIPT_NAME after reopening.
    t.ui.respostaTexto = QStringLiteral("Tabelas Destino");
    scripts->CriarScript();
    scripts->EditorScript()->setText(
        QStringLiteral("CREATE TABLE ARTISTAS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60));\n"
                       "CREATE TABLE FAIXAS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(80), ARTISTA_ID INTEGER, "
                       "MIDIA VARCHAR(60), PRECO NUMERIC(6,2));\n"
                       "CREATE TABLE AUDITORIA (TEXTO VARCHAR(60));\n"));
    escolher(scripts, "cbbOrigemDest", QStringLiteral("Destino"));
    scripts->ExecutarScript();
    // The source has no AUDITORIA table, so a count of 0 read on the target shows that the script
    // ran there.
    ASSERT_EQ(linhas(destino, QStringLiteral("SELECT COUNT(*) FROM AUDITORIA")), QStringList{QStringLiteral("0")})
        << t.ui.mensagens().join(QLatin1Char('\n')).toStdString();
    // Reopening the dialog must list exactly one stored script, under the name given above.
    ASSERT_TRUE(scripts->GravarScripts());
    etapa4->botao(QStringLiteral("btnExecutarScript"))->click();
    scripts = aberta<TfrmExecuteScript>(janela);
    ASSERT_NE(scripts, nullptr);
    ASSERT_EQ(scripts->cdsScript().size(), 1u);
    EXPECT_EQ(scripts->cdsScript().front().SCRIPT_NAME, QStringLiteral("Tabelas Destino"));
    EXPECT_EQ(scripts->cdsScript().front().TYPE_CONECT, 2);
    scripts->reject();

    // The target's lists read again; the tables linked by name.
    etapa4->botao(QStringLiteral("btnAtualizar"))->click();
    etapa4->botao(QStringLiteral("btnDataPump"))->click();
    // The occurrences window may or may not appear after the by-name linking, so it is closed only
    // when present.
    if (auto* ocorrencias = etapa4->frmAuxOcorrencia())
        ocorrencias->close();
    // Only ARTISTAS and FAIXAS exist on both sides: MIDIAS is only on the source and AUDITORIA
    // only on the target.
    const int linhaFaixas = linhaDaLigacao(etapa4, QStringLiteral("FAIXAS"));
    ASSERT_GE(linhaFaixas, 0) << t.ui.mensagens().join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(linhaDaLigacao(etapa4, QStringLiteral("ARTISTAS")), 0);

    // The tracks' source SQL names the variable.
    etapa4->selecionarLinha(linhaFaixas);
    etapa4->cxPgControl()->setCurrentIndex(static_cast<int>(PaginaEtapa4::SQLOrigem));
    auto* sqlOrigem = dynamic_cast<AbaSQLOrigem*>(etapa4->aba(PaginaEtapa4::SQLOrigem));
    ASSERT_NE(sqlOrigem, nullptr);
    // @FAIXA_INICIAL names the project variable; its value at run time decides which track IDs are
    // read.
    sqlOrigem->cxDBMemEditorSQL()->setText(
        QStringLiteral("SELECT ID, NOME, ARTISTA_ID, MIDIA, PRECO FROM FAIXAS WHERE ID >= @FAIXA_INICIAL"));
    sqlOrigem->btnConfirmarClick();

    // A hook after the tracks, on the target.
    etapa4->cxPgControl()->setCurrentIndex(static_cast<int>(PaginaEtapa4::Gatilhos));
    // The hook node is found by its caption; if several captions match, the last one wins.
    auto* gatilhos = filho<QTreeWidget>(etapa4, "TreeViewGatilhos");
    QTreeWidgetItem* depois = nullptr;
    for (int i = 0; i < gatilhos->topLevelItemCount(); ++i)
        if (gatilhos->topLevelItem(i)->text(0) == QStringLiteral("Depois de Converter Base de Dados Destino"))
            depois = gatilhos->topLevelItem(i);
    ASSERT_NE(depois, nullptr);
    gatilhos->setCurrentItem(depois);
    // This text answers the prompt for the new hook's name.
    t.ui.respostaTexto = QStringLiteral("Auditoria");
    filho<QAction>(etapa4, "NovoGatilho1")->trigger();
    // The action must add exactly one child under the chosen node, and that child is then made
    // current to receive the script.
    ASSERT_EQ(depois->childCount(), 1);
    gatilhos->setCurrentItem(depois->child(0));
    // The hook's only effect is this row; the final check expects AUDITORIA to hold it exactly
    // once.
    filho<SqlEditor>(etapa4, "cxMemScript")->setText(QStringLiteral("INSERT INTO AUDITORIA (TEXTO) VALUES ('FAIXAS OK');"));
    clicar(etapa4, "btnCompilarGatilho");
    etapa4->cxPgControl()->setCurrentIndex(0);

    // The value mapping of the tracks' media, its lookup on the source.
    etapa4->selecionarLinha(linhaFaixas);
    etapa4->acao(QStringLiteral("Configurao1"))->trigger();
    auto* depara = aberta<TfrmFromToSetting>(janela);
    ASSERT_NE(depara, nullptr) << t.ui.mensagens().join(QLatin1Char('\n')).toStdString();
    // The lookup runs on the source and returns each media name as NOME_ORIGEM, together with
    // MIDIA built as 'MIDIA ' || NOME. For example, MPEG maps to "MIDIA MPEG".
    clicar(depara, "btnNovo");
    filho<QLineEdit>(depara, "edtAlias")->setText(QStringLiteral("Mídias"));
    marcar(depara, "chkListCampoInsert", "MIDIA");
    escolher(depara, "cbTipoConexao", QStringLiteral("Origem"));
    filho<SqlEditor>(depara, "memSQL")->setText(
        QStringLiteral("SELECT NOME AS NOME_ORIGEM, 'MIDIA ' || NOME AS MIDIA FROM MIDIAS"));
    // Running the SQL fills the field lists that the marcar calls below need. Without this run,
    // marcar finds no items and fails.
    clicar(depara, "btnExecutarSQL");
    marcar(depara, "chkListFieldGet", "NOME_ORIGEM");
    marcar(depara, "chkListCampoRetornoDepara", "MIDIA");
    escolher(depara, "cbTipoDepara", QStringLiteral("SQL Origem"));
    marcar(depara, "chkListDeparaDest", "MIDIA");
    // Cleared so that the check after saving sees only the warnings raised by the save itself.
    t.ui.avisos.clear();
    clicar(depara, "btnGravar");
    ASSERT_TRUE(t.ui.avisos.isEmpty()) << t.ui.avisos.join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(depara->editando());
    clicar(depara, "btnTestarDepara1");
    auto* editor = depara->findChild<TfrmFromToUser*>();
    ASSERT_NE(editor, nullptr);
    // The automatic fill reads the lookup, giving one row per MIDIAS row, hence 2.
    clicar(editor, "btnAutomatico");
    EXPECT_EQ(editor->tabela().quantidade(), 2);
    QTemporaryDir pasta;
    // This path answers the save-file prompt. The file lives in the temporary folder, which
    // QTemporaryDir removes when it goes out of scope.
    t.ui.arquivo = pasta.filePath(QStringLiteral("midias.xml"));
    clicar(editor, "btnSalvarDepara");
    ASSERT_TRUE(QFileInfo::exists(t.ui.arquivo));
    editor->close();
    depara->close();

    // The input form's design, then the form itself on the way into step 4 again.
    etapa4->acao(QStringLiteral("ConfigurarVariaveisparaForm1"))->trigger();
    auto* desenho = aberta<TfrmVariaveisForm>(janela);
    ASSERT_NE(desenho, nullptr);
    clicar(desenho, "btnNovo");
    // Index 0 picks the first variable the combo lists.
    filho<QComboBox>(desenho, "cmbVariavel")->setCurrentIndex(0);
    filho<QLineEdit>(desenho, "edtTitulo")->setText(QStringLiteral("Primeira faixa"));
    clicar(desenho, "btnGravar");
    ASSERT_FALSE(desenho->editando()) << t.ui.mensagens().join(QLatin1Char('\n')).toStdString();
    desenho->close();
    // Runs pending deleteLater deletions now, so windows closed with deferred deletion are gone
    // before the steps are walked again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The form on the way into step 4 is switched on in the settings (as "Opções" stores it).
    GetConfiguracao(QStringLiteral("ATIVAR_FORM_VARIAVEIS"), QStringLiteral("N"), t.dm.SQLConectionBaseOstravelt(), t.ui);
    ASSERT_TRUE(SetConfiguracao(QStringLiteral("ATIVAR_FORM_VARIAVEIS"), QStringLiteral("S"),
                                t.dm.SQLConectionBaseOstravelt(), t.ui));
    // Cleared before the walk back to step 3 and forward to 4, on which the input form must
    // appear.
    janela.OpenFormVar = false;
    voltar(3);
    ASSERT_NO_FATAL_FAILURE(avancar(janela, t, 4));
    auto* form = aberta<TfrmAuxFormVar>(janela);
    ASSERT_NE(form, nullptr) << "the input form on the way into step 4";
    // The form's single spin box takes 2, so the filter ID >= 2 leaves track 1 out.
    auto* valor = form->findChild<QSpinBox*>();
    ASSERT_NE(valor, nullptr);
    valor->setValue(2);
    clicar(form, "btnGravar");

    // The run of every link.
    etapa4->acao(QStringLiteral("SelecionarTodas1"))->trigger();
    ASSERT_NO_FATAL_FAILURE(avancar(janela, t, 5));
    ASSERT_NO_FATAL_FAILURE(avancar(janela, t, 6));
    QString log;
    // The run's log is passed to the checks below so that a failure prints it.
    ExecutarEtapa6(janela, log);

    // The artists have no filter, so both rows arrive.
    EXPECT_EQ(linhas(destino, QStringLiteral("SELECT ID, NOME FROM ARTISTAS ORDER BY ID")),
              (QStringList{QStringLiteral("1|Elis Regina"), QStringLiteral("2|Tom Jobim")}))
        << log.toStdString();
    // Track 1, 'Águas de Março', is missing because of the variable's value 2. MIDIA holds the
    // mapped value, and PRECO is compared as text, e.g. 1.29.
    EXPECT_EQ(linhas(destino, QStringLiteral("SELECT ID, NOME, ARTISTA_ID, MIDIA, PRECO FROM FAIXAS ORDER BY ID")),
              (QStringList{QStringLiteral("2|Como Nossos Pais|1|MIDIA AAC|1.29"), QStringLiteral("3|Wave|2|MIDIA MPEG|0.89"),
                           QStringLiteral("4|O Bêbado e a Equilibrista|1|MIDIA AAC|1.49")}))
        << log.toStdString();
    EXPECT_EQ(linhas(destino, QStringLiteral("SELECT TEXTO FROM AUDITORIA")), QStringList{QStringLiteral("FAIXAS OK")});
    // Nothing may have been reported as an error through the fixture's UI during the whole
    // journey.
    EXPECT_TRUE(t.ui.erros.isEmpty()) << t.ui.erros.join(QLatin1Char('\n')).toStdString();
}

TEST(NewUserJourney, APostgreSQLTableWithAMixedCaseColumnIsFilledThroughTheMainWindow)
{
    BaseDeTeste origem(BaseReal::SQLite);
    BaseDeTeste destino(BaseReal::PostgreSQL);
    EXIGIR_BASE(destino);
    // The recursive CTE counts X from 1 to 10 and inserts (X, 'Nome X') for each, which gives 10
    // rows.
    origem.executar({QStringLiteral("CREATE TABLE MinhaTabela (id INTEGER NOT NULL PRIMARY KEY, Nome VARCHAR(50))"),
                     QStringLiteral("WITH RECURSIVE S(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM S WHERE X < 10) "
                                    "INSERT INTO MinhaTabela SELECT X, 'Nome ' || X FROM S")});
    // As psql makes it.
    destino.executar({QStringLiteral("CREATE TABLE \"MinhaTabela\" (id int primary key, \"Nome\" varchar(50))")});
    DesktopFixture t;
    t.ui.resposta = true;
    TfrmPrincipalOstravelt janela(t.dm);
    int projeto = 0;
    NovoProjetoNaJanela(janela, t, origem, destino, QStringLiteral("Caixa Mista"), projeto);
    ASSERT_GT(projeto, 0);
    ASSERT_NO_FATAL_FAILURE(avancar(janela, t, 4));
    TfrmFrameGetSetSelTablesConv* etapa4 = janela.frmFrameGetSetSelTables;

    // The target table as its list shows it, then its source, each by a double click.
    auto duploClique = [](ListaTabelasEtapa4* lista, const QString& nome) {
        QListWidgetItem* item = nullptr;
        for (int i = 0; i < lista->count() && !item; ++i)
            if (ListaTabelasEtapa4::nomeDoItem(lista->item(i)) == nome)
                item = lista->item(i);
        ASSERT_NE(item, nullptr) << lista->linhas().join(QLatin1Char(' ')).toStdString();
        lista->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(item).center());
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(item).center());
    };
    // The target list names the table with its schema and the quotes its mixed case needs.
    duploClique(etapa4->lstBoxTablesDest(), QStringLiteral("public.\"MinhaTabela\""));
    duploClique(etapa4->lstBoxTablesOrigem(), QStringLiteral("MinhaTabela"));
    const int linha = linhaDaLigacao(etapa4, QStringLiteral("public.\"MinhaTabela\""));
    // This is the only link made, so it must sit in row 0.
    ASSERT_EQ(linha, 0);
    EXPECT_EQ(etapa4->cdsConvTabelas().valor(linha, QStringLiteral("VESK_CONVERSAO_TABELA_ORIGEM")).toString(),
              QStringLiteral("MinhaTabela"));

    // Its fields mapped by name; the preview names the column as the target holds it.
    etapa4->selecionarLinha(linha);
    etapa4->cxPgControl()->setCurrentIndex(static_cast<int>(PaginaEtapa4::MapeamentoCampos));
    auto* mapeamento = dynamic_cast<AbaMapeamentoCampos*>(etapa4->aba(PaginaEtapa4::MapeamentoCampos));
    ASSERT_NE(mapeamento, nullptr);
    filho<QAbstractButton>(etapa4, "btnAutoMapearCampos")->click();
    // Sub-page 1 holds the preview that btnPreviaClick fills.
    mapeamento->cxPgCSubMapCampos()->setCurrentIndex(1);
    mapeamento->btnPreviaClick();
    const QString previa = mapeamento->cxMPreviaScript()->toPlainText();
    // Unquoted names fold to lowercase in PostgreSQL, so id stays bare while "Nome" must be quoted
    // to reach the mixed-case column.
    EXPECT_TRUE(previa.contains(QStringLiteral("INSERT INTO public.\"MinhaTabela\" (id, \"Nome\")"))) << previa.toStdString();
    etapa4->cxPgControl()->setCurrentIndex(0);

    // The run of step 6: every row arrives.
    etapa4->acao(QStringLiteral("SelecionarTodas1"))->trigger();
    ASSERT_NO_FATAL_FAILURE(avancar(janela, t, 5));
    ASSERT_NO_FATAL_FAILURE(avancar(janela, t, 6));
    QString log;
    ExecutarEtapa6(janela, log);
    // MIN and MAX compare text, so "Nome 1" is lowest ("Nome 1" precedes "Nome 10"), and "Nome 9"
    // is highest, above "Nome 10".
    EXPECT_EQ(linhas(destino, QStringLiteral("SELECT COUNT(*), MIN(\"Nome\"), MAX(\"Nome\") FROM \"MinhaTabela\"")),
              QStringList{QStringLiteral("10|Nome 1|Nome 9")})
        << log.toStdString();
    // "does not exist" is PostgreSQL's wording for an unknown table or column, which would point
    // to a name that lost its case.
    EXPECT_FALSE(log.contains(QStringLiteral("does not exist"))) << log.toStdString();
    EXPECT_TRUE(t.ui.erros.isEmpty()) << t.ui.erros.join(QLatin1Char('\n')).toStdString();
}
