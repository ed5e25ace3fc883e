// Step 4 inside the real main window: the journey of a new user from a new knowledge base
// to a finished run (automatic linking, step 5, step 6, the target's rows equal to the
// source's) for a SQLite and a PostgreSQL target; F11; what a new project, a side
// connected again and the thread manager's "Finalizar Thread" do to the step.
#include "common/config/config_file.h"
#include "common/config/settings_store.h"
#include "desktop/app/main_window.h"
#include "desktop/run/tfrm_frame_exec_conversao.h"
#include "desktop/run/tfrm_gerenciador_threads.h"
#include "desktop/run/tfrm_prioridade.h"
#include "desktop/wizard/paineis_conexao.h"
#include "desktop/wizard/project_tree/arvore_projetos.h"
#include "desktop/wizard/project_tree/modelo_arvore_projetos.h"
#include "desktop/wizard/project_tree/visao_arvore_projetos.h"
#include "desktop/wizard/tfrm_frame_database_origem_destino.h"
#include "desktop/wizard/tfrm_frame_sel_tabelas_converte.h"
#include "desktop/wizard/tfrm_frame_source_database.h"
#include "desktop/wizard/step4/modelo_ligacoes.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/desktop/wizard/step4_helpers.h"
#include "tests/desktop/wizard/step4_journey.h"

#include "desktop/admin/tfrm_mostra_atualizacoes.h"

#include <QLabel>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Every row of a table as "ID|text|number" lines, sorted: the same on any kind.
QStringList conteudo(BaseDeTeste& base, const QString& tabela, const QString& colunas)
{
    // High precision makes numeric columns come back as exact text. Any value with a dot is then
    // rewritten with two decimals, so "12.5" and "12.50" both become "12.50" and compare equal
    // across kinds; sorting the lines makes row order irrelevant.
    QSqlQuery q(base.conexao().database());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM %2").arg(colunas, tabela))) << tabela.toStdString();
    QStringList r;
    while (q.next()) {
        QStringList valores;
        for (int i = 0; i < q.record().count(); ++i) {
            QString v = q.value(i).toString();
            if (v.contains(QLatin1Char('.')))
                v = QString::number(v.toDouble(), 'f', 2);
            valores << v;
        }
        r << valores.join(QLatin1Char('|'));
    }
    r.sort();
    return r;
}

// Pairs the window with the recorded UI hooks so that a failed step can print the messages the
// user would have seen.
struct Jornada {
    TfrmPrincipalOstravelt& janela;
    RecordingUiHooks& ui;
    QToolButton* avancar() { return janela.findChild<QToolButton*>(QStringLiteral("btnNext")); }
    void avancarAte(int etapa)
    {
        while (janela.etapaAtual() < etapa) {
            const int antes = janela.etapaAtual();
            avancar()->click();
            // Each click must move the window forward. If a step refuses, the assertion returns
            // from avancarAte with the recorded messages instead of clicking forever.
            ASSERT_GT(janela.etapaAtual(), antes) << ui.mensagens().join(QLatin1Char('\n')).toStdString();
        }
    }
};

// The main window over a project with the usual tables and its saved sections; the window
// starts with no project chosen, so the one the tree would choose is set after it.
struct JanelaEtapa4 {
    // The sections are written and the context points at the project before the window is shown,
    // because the window starts with no project chosen.
    JanelaEtapa4()
    {
        CriarTabelasPadrao(p.origem, p.destino);
        p.gravarSecoes();
        const int id = p.projeto;
        p.dm().contexto().alterar([id](ContextoExecucao& c) {
            c.ConversaoAtualId = id;
            c.CaptionConversaoSelecionada = QStringLiteral("Projeto: Etapa 4");
        });
        janela.show();
    }
    ProjetoEtapa4 p;
    // Declared after p so that p, and with it p.dm(), already exists when the window is built from
    // it.
    TfrmPrincipalOstravelt janela{p.dm()};
};

class Step4JourneyTarget : public ::testing::TestWithParam<BaseReal> {};

}  // namespace

TEST_P(Step4JourneyTarget, FromANewKnowledgeBaseToARunWhoseTargetRowsEqualTheSource)
{
    BaseDeTeste origem(BaseReal::SQLite);
    BaseDeTeste destino(GetParam());
    EXIGIR_BASE(destino);
    CriarTabelasPadrao(origem, destino);
    DesktopFixture t;
    // Answers yes to the knowledge-base question, so the window creates the base instead of
    // stopping.
    t.ui.resposta = true;   // "Deseja Iniciar a Base de Conhecimento do Ostravelt?"
    TfrmPrincipalOstravelt janela(t.dm);
    int projeto = 0;
    // NovoProjetoNaJanela writes the new project's id into projeto; 0 means no project was made.
    NovoProjetoNaJanela(janela, t, origem, destino, QStringLiteral("Migração Clientes"), projeto);
    ASSERT_GT(projeto, 0);

    Jornada j{janela, t.ui};
    j.avancarAte(4);
    TfrmFrameGetSetSelTablesConv* etapa4 = janela.frmFrameGetSetSelTables;
    EXPECT_EQ(nomesComparaveis(etapa4->lstBoxTablesDest()),
              (QStringList{QStringLiteral("CLIENTES"), QStringLiteral("FORNECEDORES"), QStringLiteral("PEDIDOS"),
                           QStringLiteral("PRODUTOS")}));
    // The run's log window must end with the finishing line; it is closed before the links are
    // counted.
    etapa4->botao(QStringLiteral("btnDataPump"))->click();
    ASSERT_NE(etapa4->frmAuxOcorrencia(), nullptr);
    EXPECT_EQ(etapa4->frmAuxOcorrencia()->linhas().last(), QStringLiteral("PROCESSO FINALIZADO..."));
    etapa4->frmAuxOcorrencia()->close();
    // Three links are expected: CLIENTES, PEDIDOS and PRODUTOS exist on both sides, while
    // FORNECEDORES has no source table of that name.
    ASSERT_EQ(etapa4->cdsConvTabelas().quantidade(), 3);
    // Selecting all the links must raise no warning before moving to step 5.
    etapa4->acao(QStringLiteral("SelecionarTodas1"))->trigger();
    EXPECT_TRUE(t.ui.avisos.isEmpty()) << t.ui.avisos.join(QLatin1Char('\n')).toStdString();

    j.avancarAte(5);
    // All three links reach step 5's list of tables to convert.
    EXPECT_EQ(janela.frmFrameSelTabelasConvertePrinc->tabelasConverte().size(), 3);
    j.avancarAte(6);
    QString log;
    ExecutarEtapa6(janela, log);

    // On a PostgreSQL target the tables are read under the public schema and in lower case, as
    // step 4 lists them.
    const QString clientes = destino.base() == BaseReal::PostgreSQL ? QStringLiteral("public.clientes") : QStringLiteral("CLIENTES");
    const QString pedidos = destino.base() == BaseReal::PostgreSQL ? QStringLiteral("public.pedidos") : QStringLiteral("PEDIDOS");
    EXPECT_EQ(conteudo(destino, clientes, QStringLiteral("ID, NOME")), conteudo(origem, QStringLiteral("CLIENTES"), QStringLiteral("ID, NOME")));
    EXPECT_EQ(conteudo(destino, pedidos, QStringLiteral("ID, CLIENTE, VALOR")),
              conteudo(origem, QStringLiteral("PEDIDOS"), QStringLiteral("ID, CLIENTE, VALOR")));
    EXPECT_EQ(LinhasDaTabela(destino, QStringLiteral("PRODUTOS")), 0);
    // FORNECEDORES had no link, so the run put no rows in it.
    EXPECT_EQ(LinhasDaTabela(destino, QStringLiteral("FORNECEDORES")), 0);
    // CLIENTES ends with 3 rows, the same rows the comparison above found in the source.
    EXPECT_EQ(LinhasDaTabela(destino, clientes), 3);
    EXPECT_TRUE(t.ui.erros.isEmpty()) << t.ui.erros.join(QLatin1Char('\n')).toStdString();
}

// Each instance is named after its target kind through NomeBaseReal.
INSTANTIATE_TEST_SUITE_P(Targets, Step4JourneyTarget, ::testing::Values(BaseReal::SQLite, BaseReal::PostgreSQL),
                         [](const ::testing::TestParamInfo<BaseReal>& i) { return NomeBaseReal(i.param); });

TEST(Step4MainWindow, F11HidesAndShowsThePanelsOfStepFourOnly)
{
    JanelaEtapa4 w;
    ProjetoEtapa4& p = w.p;
    TfrmPrincipalOstravelt& janela = w.janela;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    TfrmFrameGetSetSelTablesConv* etapa4 = janela.frmFrameGetSetSelTables;
    auto* painel = etapa4->findChild<QWidget*>(QStringLiteral("pnlOpcoes"));
    // F11 is pressed before step 4 is reached, and the options panel stays visible: the key acts
    // on step 4 only.
    QTest::keyClick(&janela, Qt::Key_F11);
    EXPECT_TRUE(painel->isVisibleTo(etapa4));
    Jornada j{janela, p.t.ui};
    j.avancarAte(4);
    // At step 4 the first F11 hides all three panels and the second shows them again.
    for (bool visivel : {false, true}) {
        QTest::keyClick(&janela, Qt::Key_F11);
        for (const char* nome : {"pnlOpcoes", "grpTabelasOrigem", "grpTabelasDest"})
            EXPECT_EQ(etapa4->findChild<QWidget*>(QLatin1String(nome))->isVisible(), visivel) << nome;
    }
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("lblEtapa"))->text(),
              QStringLiteral("Etapa 4 de 6 - Ligações Tabelas de Destino e Origem/SQL"));

    // "&Manutenção Var." follows ATIVAR_FORM_VARIAVEIS at each entry of the step.
    QPushButton* manutencao = etapa4->botao(QStringLiteral("btnManutVar"));
    // The button starts hidden. After the setting is turned to "S", going back one step and
    // forward again re-enters step 4, which reads the setting anew and shows the button.
    EXPECT_FALSE(manutencao->isVisibleTo(etapa4));
    ASSERT_TRUE(SetConfiguracao(QStringLiteral("ATIVAR_FORM_VARIAVEIS"), QStringLiteral("S"),
                                p.dm().SQLConectionBaseOstravelt(), p.t.ui));
    janela.findChild<QToolButton*>(QStringLiteral("btnBack"))->click();
    j.avancarAte(4);
    EXPECT_TRUE(manutencao->isVisibleTo(etapa4));
}

TEST(Step4MainWindow, ANewProjectAReconnectedSideAndAFinishedThreadReachTheStep)
{
    JanelaEtapa4 w;
    ProjetoEtapa4& p = w.p;
    TfrmPrincipalOstravelt& janela = w.janela;
    Jornada j{janela, p.t.ui};
    j.avancarAte(4);
    TfrmFrameGetSetSelTablesConv* etapa4 = janela.frmFrameGetSetSelTables;
    // Four source tables prove the lists were filled on entering the step.
    ASSERT_EQ(etapa4->lstBoxTablesOrigem()->count(), 4);

    // The line of the project says which link is worked on.
    selecionarItens(etapa4->lstBoxTablesDest(), {QStringLiteral("PEDIDOS")});
    etapa4->IncluirTabelaDestino();
    QLabel* linha = nullptr;
    // Finds the window's own "Label1", the one outside step 4 and outside the page stack; if
    // several match, the last one wins.
    for (QLabel* l : janela.findChildren<QLabel*>(QStringLiteral("Label1")))
        if (!etapa4->isAncestorOf(l) && !janela.findChild<QStackedWidget*>(QStringLiteral("pgEtapas"))->isAncestorOf(l))
            linha = l;
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->text(), QStringLiteral("Projeto: Etapa 4 - Trabalhando Tabela: (PEDIDOS)"));

    // "Finalizar Thread" starts the step's status timer.
    p.dm().registroThreads().SetThreads(50, HandleTrabalhador(), QStringLiteral("Thread"), kStatusRunning,
                                        kClasseContagemOrigem, [] { return QDateTime::currentDateTime(); },
                                        QStringLiteral("tpNormal"));
    // Registers thread 50 as running and stops the timer first, so the timer being active
    // afterwards can only come from "Finalizar Thread". The manager is refreshed before selecting,
    // so that thread 50 is in its list.
    etapa4->TmChkStatus()->stop();
    janela.gerenciadorThreads()->atualizar();
    janela.gerenciadorThreads()->selecionarThread(50);
    janela.gerenciadorThreads()->FinalizarThreadClick();
    EXPECT_TRUE(etapa4->TmChkStatus()->isActive());

    // A side connected again empties its list.
    emit janela.frmDabaseOrigemDestino->ladoConectado(TTypeConnection::tcOrigem);
    EXPECT_EQ(etapa4->lstBoxTablesOrigem()->count(), 0);
    EXPECT_EQ(etapa4->lstBoxTablesDest()->count(), 4);

    // Another project chosen in the tree: the lists and the run log go.
    auto* log = janela.frmFrameExecConversaoP->findChild<QPlainTextEdit*>(QStringLiteral("cxMemLogs"));
    log->setPlainText(QStringLiteral("linha antiga"));
    // Choosing a project clears the target list, the selected tables and the run log, so the
    // earlier text must be gone.
    emit janela.frmSelBaseConversor->arvoreProjetos().projetoSelecionado();
    EXPECT_EQ(etapa4->lstBoxTablesDest()->count(), 0);
    EXPECT_TRUE(etapa4->ListTabelasSel.isEmpty());
    EXPECT_FALSE(log->toPlainText().contains(QStringLiteral("linha antiga")));
}

TEST(Step4MainWindow, ALinkFinishedInTheGridReachesStepFiveWhenItIsEnteredAgain)
{
    JanelaEtapa4 w;
    incluirLigacao(w.p, QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), QStringLiteral("S"), 1);
    // Two links are made, and a field mapping is added to the PEDIDOS link. At first only one of
    // the two links reaches step 5, as the assertion below requires.
    const int pedidos = incluirLigacao(w.p, QStringLiteral("PEDIDOS"), QStringLiteral("PEDIDOS"), QStringLiteral("N"), 2);
    w.p.kb.inserir(QStringLiteral("VESK_CONVERSAO_CAMPOS"),
                   {{QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), pedidos},
                    {QStringLiteral("VESK_CONVERSAO_CAMPO_ORIGEM"), QStringLiteral("ID")},
                    {QStringLiteral("VESK_CONVERSAO_CAMPO_DESTINO"), QStringLiteral("ID")},
                    {QStringLiteral("VESK_CONVERSAO_CONVERTE"), QStringLiteral("S")},
                    {QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_POSI"), 0}});
    Jornada j{w.janela, w.p.t.ui};
    j.avancarAte(5);
    TfrmFrameSelTabelasConverte* etapa5 = w.janela.frmFrameSelTabelasConvertePrinc;
    ASSERT_EQ(etapa5->tabelasConverte().size(), 1);
    w.janela.findChild<QToolButton*>(QStringLiteral("btnBack"))->click();
    ASSERT_EQ(w.janela.etapaAtual(), 4);
    QAbstractItemModel* grade = w.janela.frmFrameGetSetSelTables->wwDBGrid1()->model();
    // Ticking the verified column of the second grid row must succeed. The change empties step 5's
    // lists, so entering step 5 again rebuilds them with 2 tables.
    ASSERT_TRUE(grade->setData(grade->index(1, ModeloLigacoes::ColVerificado), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(etapa5->listasVazias());
    j.avancarAte(5);
    EXPECT_EQ(etapa5->tabelasConverte().size(), 2);
}
