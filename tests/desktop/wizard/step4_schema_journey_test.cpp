// The migration to an empty database, in the real main window: a new knowledge base and
// project, a SQLite source with a chain of keyed tables, an empty PostgreSQL target; in
// step 4 "Criar &Tabelas", then indexes and foreign keys, the automatic linking; the run
// of step 6; the target's schema and rows are the source's.
#include "common/config/config_file.h"
#include "desktop/admin/tfrm_mostra_atualizacoes.h"
#include "desktop/app/main_window.h"
#include "desktop/run/tfrm_frame_exec_conversao.h"
#include "desktop/run/tfrm_prioridade.h"
#include "desktop/wizard/paineis_conexao.h"
#include "desktop/wizard/project_tree/arvore_projetos.h"
#include "desktop/wizard/project_tree/modelo_arvore_projetos.h"
#include "desktop/wizard/project_tree/visao_arvore_projetos.h"
#include "desktop/wizard/tfrm_frame_source_database.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/desktop/wizard/step4_helpers.h"
#include "tests/desktop/wizard/step4_schema_helpers.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(Step4SchemaJourney, ANewProjectCreatesTheTargetSchemaFromTheSourceAndConvertsIntoIt)
{
    BaseDeTeste origem(BaseReal::SQLite);
    BaseDeTeste destino(BaseReal::PostgreSQL);
    EXIGIR_BASE(destino);
    CriarEsquemaEncadeado(origem);
    DesktopFixture t;
    t.ui.resposta = true;
    TfrmPrincipalOstravelt janela(t.dm);
    janela.show();
    QTRY_VERIFY_WITH_TIMEOUT(t.dm.SQLConectionBaseOstravelt().connected(), 60000);
    if (TfrmMostraAtualizacoes* h = &janela.frmSelBaseConversor->historicoVersoes(); h->isVisible())
        h->close();

    ArvoreProjetos& arvore = janela.frmSelBaseConversor->arvoreProjetos();
    t.ui.respostaTexto = QStringLiteral("Migração Pedidos");
    arvore.InserirProjeto();
    QModelIndex no;
    for (const QModelIndex& i : arvore.modelo().todosEmOrdem())
        if (arvore.modelo().ehProjeto(i))
            no = i;
    ASSERT_TRUE(no.isValid());
    arvore.visao()->setCurrentIndex(no);
    arvore.SelecionarProjeto();
    const int projeto = t.dm.contexto().snapshot().ConversaoAtualId;
    ASSERT_GT(projeto, 0);
    GravarSecaoConexao(t.config(), SecaoOrigem(projeto), ArgumentosDaBase(origem));
    GravarSecaoConexao(t.config(), SecaoDestino(projeto), ArgumentosDaBase(destino));

    QToolButton* avancar = janela.findChild<QToolButton*>(QStringLiteral("btnNext"));
    auto avancarAte = [&](int etapa) {
        while (janela.etapaAtual() < etapa) {
            const int antes = janela.etapaAtual();
            avancar->click();
            ASSERT_GT(janela.etapaAtual(), antes) << t.ui.mensagens().join(QLatin1Char('\n')).toStdString();
        }
    };
    avancarAte(4);
    TfrmFrameGetSetSelTablesConv* etapa4 = janela.frmFrameGetSetSelTables;
    ASSERT_EQ(etapa4->lstBoxTablesDest()->count(), 0);
    ASSERT_EQ(nomesComparaveis(etapa4->lstBoxTablesOrigem()), kTabelasEncadeadas);

    auto todasOrigem = [&] { selecionarItens(etapa4->lstBoxTablesOrigem(), kTabelasEncadeadas); };
    auto semFalhas = [&] {
        const QStringList linhas = etapa4->frmAuxOcorrencia()->linhas();
        const QString texto = linhas.join(QLatin1Char('\n'));
        EXPECT_FALSE(texto.contains(QStringLiteral("Ocorreu o Seguinte erro"))) << texto.toStdString();
        EXPECT_EQ(linhas.last(), QStringLiteral("PROCESSO FINALIZADO..."));
    };
    todasOrigem();
    QPushButton* criar = etapa4->botao(QStringLiteral("btnCriar"));
    EXPECT_EQ(criar->text(), QStringLiteral("Criar &Tabelas"));
    QTest::mouseClick(criar, Qt::LeftButton);
    semFalhas();
    EXPECT_EQ(nomesComparaveis(etapa4->lstBoxTablesDest()), kTabelasEncadeadas);
    // A SQLite source has no catalogue of indexes and keys the generators read: the two
    // commands say so; the target gets them from a source that has one (see the kinds'
    // test), here the tables and primary keys are the schema.
    for (const char* item : {"CriarIndicesUniquesTabelasSelecionadas1", "CriarForeignKeyTabelasSelecionadas1"}) {
        todasOrigem();
        etapa4->acao(QLatin1String(item))->trigger();
        EXPECT_EQ(etapa4->frmAuxOcorrencia()->linhas(),
                  (QStringList{QStringLiteral("Rotina Indisponivel para Base de Dados de Origem (SQLite) para (PostgreSQL)"),
                               QStringLiteral("PROCESSO FINALIZADO...")}));
    }
    for (const QString& tabela : kTabelasEncadeadas)
        EXPECT_EQ(EsquemaDaTabela(destino, NomeNaBase(destino, tabela), false, false),
                  EsquemaDaTabela(origem, tabela, false, false))
            << tabela.toStdString();

    etapa4->botao(QStringLiteral("btnDataPump"))->click();
    ASSERT_EQ(etapa4->cdsConvTabelas().quantidade(), 4);
    etapa4->acao(QStringLiteral("SelecionarTodas1"))->trigger();
    avancarAte(6);
    janela.frmFrameExecConversaoP->ExecutarConversao(QStringLiteral("btnExecutar"));
    TfrmPrioridade* prioridade = nullptr;
    QTRY_VERIFY((prioridade = janela.frmFrameExecConversaoP->findChild<TfrmPrioridade*>()) && prioridade->isVisible());
    QTest::mouseClick(prioridade->findChild<QPushButton*>(QStringLiteral("btnExecutar")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(janela.frmFrameExecConversaoP->execucoesAtivas() == 0, 120000);
    const QString log = janela.frmFrameExecConversaoP->findChild<QPlainTextEdit*>(QStringLiteral("cxMemLogs"))->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("TÉRMINO PROCESSO DATA/HORA("))) << log.toStdString();
    for (const QString& tabela : kTabelasEncadeadas)
        EXPECT_EQ(ConteudoDaTabela(destino, NomeNaBase(destino, tabela)), ConteudoDaTabela(origem, tabela))
            << tabela.toStdString();
    EXPECT_TRUE(t.ui.erros.isEmpty()) << t.ui.erros.join(QLatin1Char('\n')).toStdString();
}
