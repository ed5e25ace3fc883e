// The migration to an empty database, in the real main window: a new knowledge base and
// project, a SQLite source with a chain of keyed tables, an empty PostgreSQL target; in
// step 4 "Criar &Tabelas", then indexes and foreign keys, the automatic linking; the run
// of step 6; the target's schema and rows are the source's.
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/desktop/wizard/step4_helpers.h"
#include "tests/desktop/wizard/step4_journey.h"
#include "tests/desktop/wizard/step4_schema_helpers.h"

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
    int projeto = 0;
    NovoProjetoNaJanela(janela, t, origem, destino, QStringLiteral("Migração Pedidos"), projeto);
    ASSERT_GT(projeto, 0);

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
    QString log;
    ExecutarEtapa6(janela, log);
    for (const QString& tabela : kTabelasEncadeadas)
        EXPECT_EQ(ConteudoDaTabela(destino, NomeNaBase(destino, tabela)), ConteudoDaTabela(origem, tabela))
            << tabela.toStdString();
    EXPECT_TRUE(t.ui.erros.isEmpty()) << t.ui.erros.join(QLatin1Char('\n')).toStdString();
}
