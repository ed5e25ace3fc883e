// Step 4's links over a real knowledge base and real SQLite databases: linking a target
// table by double click, Enter and dragging, giving a link its source, the refusals and
// questions of removing one link or all, marking them finished, the execution types per
// target kind, the run order, and the elapsed time of a link's last run.
#include "desktop/wizard/step4/desenho_item_lista.h"
#include "desktop/wizard/step4/modelo_ligacoes.h"
#include "desktop/wizard/step4/tempo_decorrido.h"
#include "desktop/wizard/step4/tipos_execucao.h"
#include "tests/desktop/wizard/step4_helpers.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture for the link grid: standard tables on both sides, connected, and the frame entered with
// no links yet.
struct Step4Links : ::testing::Test {
    Step4Links()
    {
        CriarTabelasPadrao(p.origem, p.destino);
        p.conectar();
        frame = frameEntrado(p);
    }
    // A link written straight into the knowledge base, then the grid reloaded.
    int incluir(const QString& destino, const QVariant& origem = {}, const QString& verificado = QStringLiteral("N"),
                int ordem = 999)
    {
        const int id = incluirLigacao(p, destino, origem, verificado, ordem);
        frame->reabrirLigacoes();
        return id;
    }
    void selecionarLigacao(const QString& destino)
    {
        // localizar gives the grid row whose target column equals the name, and that row becomes
        // current.
        KbDataset& ds = frame->cdsConvTabelas();
        frame->selecionarLinha(ds.localizar(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO"), destino));
    }
    void duploClique(ListaTabelasEtapa4* lista, const QString& nome)
    {
        selecionarItens(lista, {nome});
        // A plain click precedes the double click, as a user's would, on the centre of the item
        // made current by selecionarItens.
        const QRect r = lista->visualItemRect(lista->currentItem());
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    }

    ProjetoEtapa4 p;
    std::unique_ptr<TfrmFrameGetSetSelTablesConv> frame;
};

}  // namespace

TEST_F(Step4Links, DoubleClickAndEnterLinkTheTargetTableWhichIsThenStruckThroughAndMayBeLinkedTwice)
{
    QAbstractItemModelTester tester(frame->wwDBGrid1()->model());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    duploClique(frame->lstBoxTablesDest(), QStringLiteral("CLIENTES"));
    // A double click links the target with no source, order 999, type 1 and unfinished.
    EXPECT_EQ(ligacoesDoProjeto(p), QStringList{QStringLiteral("CLIENTES||999|1|N")});
    EXPECT_EQ(frame->ListTabelasSel, QStringList{QStringLiteral("CLIENTES")});
    auto* desenho = qobject_cast<DesenharItemLista*>(frame->lstBoxTablesDest()->itemDelegate());
    ASSERT_NE(desenho, nullptr);
    // The delegate strikes out linked target names only.
    EXPECT_TRUE(desenho->riscado(QStringLiteral("CLIENTES")));
    EXPECT_FALSE(desenho->riscado(QStringLiteral("PEDIDOS")));
    EXPECT_EQ(frame->wwDBGrid1()->model()->rowCount(), 1);
    EXPECT_EQ(frame->campoAtual(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString(), QStringLiteral("CLIENTES"));

    // The same table may be linked twice, giving two rows.
    duploClique(frame->lstBoxTablesDest(), QStringLiteral("CLIENTES"));
    EXPECT_EQ(ligacoesDoProjeto(p).size(), 2);

    // Enter asks first; No links nothing.
    selecionarItens(frame->lstBoxTablesDest(), {QStringLiteral("PEDIDOS")});
    frame->lstBoxTablesDest()->setFocus();
    // Enter asks each time: the first No links nothing and the second Yes links PEDIDOS.
    p.t.ui.respostas = {false, true};
    QTest::keyClick(frame->lstBoxTablesDest(), Qt::Key_Return);
    EXPECT_EQ(ligacoesDoProjeto(p).size(), 2);
    QTest::keyClick(frame->lstBoxTablesDest(), Qt::Key_Return);
    EXPECT_EQ(p.t.ui.perguntas, (QStringList(2, QStringLiteral("Deseja Incluir a Tabela Selecionada?"))));
    EXPECT_TRUE(ligacoesDoProjeto(p).contains(QStringLiteral("PEDIDOS||999|1|N")));
    // ListTabelasSel keeps one entry per link, so CLIENTES appears twice: 3 entries in all.
    EXPECT_EQ(frame->ListTabelasSel.size(), 3);

    // A counted item links under its bare name.
    QListWidgetItem* produtos = frame->lstBoxTablesDest()->item(frame->lstBoxTablesDest()->indiceDoNome(QStringLiteral("PRODUTOS")));
    // A "(12)" count suffix is dropped, so the link stores plain "PRODUTOS".
    produtos->setText(QStringLiteral("PRODUTOS(12)"));
    frame->lstBoxTablesDest()->setCurrentItem(produtos);
    frame->IncluirTabelaDestino();
    EXPECT_TRUE(ligacoesDoProjeto(p).contains(QStringLiteral("PRODUTOS||999|1|N")));
    EXPECT_TRUE(p.t.ui.erros.isEmpty()) << p.t.ui.erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Step4Links, DroppingTargetTablesOnTheGridLinksEachSelectedOneAndSourceTablesOnlyForACsvTarget)
{
    selecionarItens(frame->lstBoxTablesDest(), {QStringLiteral("PEDIDOS"), QStringLiteral("CLIENTES")});
    // Each selected target item becomes its own link.
    frame->wwDBGrid1DragDrop(frame->lstBoxTablesDest());
    EXPECT_EQ(ligacoesDoProjeto(p),
              (QStringList{QStringLiteral("CLIENTES||999|1|N"), QStringLiteral("PEDIDOS||999|1|N")}));

    // Source tables on the grid of a database target: nothing; on the target list: the
    // table creation, which is not available yet, so nothing either.
    selecionarItens(frame->lstBoxTablesOrigem(), {QStringLiteral("PRODUTOS")});
    frame->wwDBGrid1DragDrop(frame->lstBoxTablesOrigem());
    frame->lstBoxTablesDestDragDrop(frame->lstBoxTablesOrigem());
    EXPECT_EQ(ligacoesDoProjeto(p).size(), 2);

    // For a CSV target, source tables dropped on the grid create links whose target is the source
    // name plus ".csv".
    p.dm().contexto().alterar([](ContextoExecucao& c) { c.TipoBaseDestino = QStringLiteral("CSV"); });
    selecionarItens(frame->lstBoxTablesOrigem(), {QStringLiteral("PEDIDOS"), QStringLiteral("LOG_ORIGEM")});
    frame->wwDBGrid1DragDrop(frame->lstBoxTablesOrigem());
    const QStringList ligacoes = ligacoesDoProjeto(p);
    EXPECT_TRUE(ligacoes.contains(QStringLiteral("PEDIDOS.csv|PEDIDOS|999|1|N"))) << ligacoes.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(ligacoes.contains(QStringLiteral("LOG_ORIGEM.csv|LOG_ORIGEM|999|1|N")));
}

TEST_F(Step4Links, ACsvTargetHasNoMappingHookOrConditionTabsNoCreateOrLinkButtonsAndTypesItsTargetNames)
{
    p.dm().contexto().alterar([](ContextoExecucao& c) { c.TipoBaseDestino = QStringLiteral("CSV"); });
    frame->ajustarAoTipoDestino();
    frame->SetAtualizaTipoExec();
    // A CSV target hides tabs 2–4 and keeps tab 1.
    for (int pagina : {2, 3, 4})
        EXPECT_FALSE(frame->cxPgControl()->isTabVisible(pagina)) << pagina;
    EXPECT_TRUE(frame->cxPgControl()->isTabVisible(1));
    for (const char* b : {"btnDataPump", "btnCriar", "btnExecutarScript"})
        EXPECT_FALSE(frame->botao(QLatin1String(b))->isVisibleTo(frame.get())) << b;
    for (const char* a : {"RemoverTabela1", "Depara1", "CopiarDDL1", "MostrarCamposTabelaDestino1"})
        EXPECT_FALSE(frame->acao(QLatin1String(a))->isVisible()) << a;
    incluir(QStringLiteral("clientes.csv"), QStringLiteral("CLIENTES"));
    QAbstractItemModel* m = frame->wwDBGrid1()->model();
    // Only with a CSV target can the target name be typed in the grid.
    EXPECT_TRUE(m->flags(m->index(0, ModeloLigacoes::ColDestino)) & Qt::ItemIsEditable);
    EXPECT_EQ(m->index(0, ModeloLigacoes::ColTipoExec).data().toString(), QStringLiteral("0 - Exportação Arquivo CSV"));

    // Switching back to a database target makes the column read-only again and shows the mapping
    // tab.
    p.dm().contexto().alterar([](ContextoExecucao& c) { c.TipoBaseDestino = QStringLiteral("SQLite"); });
    frame->ajustarAoTipoDestino();
    EXPECT_FALSE(m->flags(m->index(0, ModeloLigacoes::ColDestino)) & Qt::ItemIsEditable);
    EXPECT_TRUE(frame->cxPgControl()->isTabVisible(2));
}

TEST_F(Step4Links, DoubleClickOnASourceTableGivesTheCurrentLinkItsSourceOnlyWhenItHasNone)
{
    incluir(QStringLiteral("CLIENTES"));
    selecionarLigacao(QStringLiteral("CLIENTES"));
    // The first source chosen fills the empty source. The second double click leaves it as
    // CLIENTES.
    duploClique(frame->lstBoxTablesOrigem(), QStringLiteral("CLIENTES"));
    EXPECT_EQ(ligacoesDoProjeto(p), QStringList{QStringLiteral("CLIENTES|CLIENTES|999|1|N")});
    duploClique(frame->lstBoxTablesOrigem(), QStringLiteral("PEDIDOS"));
    EXPECT_EQ(ligacoesDoProjeto(p), QStringList{QStringLiteral("CLIENTES|CLIENTES|999|1|N")});
}

TEST_F(Step4Links, RemovingALinkRefusesWithoutRowsOrWhenFinishedAndAsksAgainWhenItHasValueMappings)
{
    // With no rows there is only the "no data" warning.
    frame->acao(QStringLiteral("RemoverDados1"))->trigger();
    EXPECT_EQ(p.t.ui.avisos, QStringList{QStringLiteral("Não há dados para ser Excluído.")});

    incluir(QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), QStringLiteral("S"), 1);
    const int pedidos = incluir(QStringLiteral("PEDIDOS"), QStringLiteral("PEDIDOS"), QStringLiteral("N"), 2);
    p.kb.incluirDepara(p.projeto, pedidos);
    frame->reabrirLigacoes();
    selecionarLigacao(QStringLiteral("CLIENTES"));
    p.t.ui.avisos.clear();
    // CLIENTES is finished ("S"), so removing it is refused with a warning and no question.
    frame->RemoverDados1Click();
    EXPECT_EQ(p.t.ui.avisos, QStringList{QStringLiteral("Atenção não pode-se excluir uma tabela com o Status de "
                                                        "\"Finalizado\" marcado. Desmarque a opção e repita a operação.")});
    const QString confirmacao = QStringLiteral("Deseja Realmente Excluir a Conversão da Tabela [PEDIDOS] ?");
    const QString depara = QStringLiteral("Atenção existem configurações de depara para a tabela selecionada. Deseja "
                                          "realmente excluir a tabela selecionada?");
    struct Caso {
        QList<bool> respostas;
        QStringList perguntas;
        bool removida;
    };
    // A No to the first question stops at once. A Yes followed by a No at the value-mapping
    // question keeps the row. Two Yes answers remove it along with its value mappings.
    for (const Caso& c : {Caso{{false}, {confirmacao}, false}, Caso{{true, false}, {confirmacao, depara}, false},
                          Caso{{true, true}, {confirmacao, depara}, true}}) {
        selecionarLigacao(QStringLiteral("PEDIDOS"));
        p.t.ui.perguntas.clear();
        p.t.ui.respostas = c.respostas;
        frame->RemoverDados1Click();
        EXPECT_EQ(p.t.ui.perguntas, c.perguntas);
        EXPECT_EQ(ligacoesDoProjeto(p).size(), c.removida ? 1 : 2);
    }
    // Removing PEDIDOS also drops it from ListTabelasSel.
    EXPECT_EQ(frame->ListTabelasSel, QStringList{QStringLiteral("CLIENTES")});
    EXPECT_EQ(p.kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_FROMTO_SETTINGS WHERE VESK_CONVERSAO_ID = ?"), {p.projeto}).toInt(), 0);
}

TEST_F(Step4Links, RemovingAllLinksRefusesWhileOneIsFinishedAndOtherwiseRemovesEachAfterTheQuestions)
{
    frame->RemoverTodasTabelas1Click();
    EXPECT_EQ(p.t.ui.avisos, QStringList{QStringLiteral("Não há dados para ser Excluído.")});
    const int clientes = incluir(QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), QStringLiteral("S"), 1);
    incluir(QStringLiteral("PEDIDOS"), QStringLiteral("PEDIDOS"), QStringLiteral("N"), 2);
    // One finished link is enough to refuse removing them all.
    frame->RemoverTodasTabelas1Click();
    EXPECT_EQ(p.t.ui.avisos.last(), QStringLiteral("Atenção não pode-se excluir as tabelas com o Status de \"Finalizado\" "
                                                   "marcado. Desmarque a opção e repita a operação."));
    p.kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_TABELAS SET VESK_CONVERSAO_VERIFICADO = 'N' WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                  {clientes});
    p.kb.incluirDepara(p.projeto, clientes);
    frame->reabrirLigacoes();

    // Declining the value-mapping question removes nothing.
    p.t.ui.respostas = {true, false};
    frame->RemoverTodasTabelas1Click();
    EXPECT_EQ(ligacoesDoProjeto(p).size(), 2);
    p.t.ui.perguntas.clear();
    p.t.ui.respostas = {true, true};
    frame->RemoverTodasTabelas1Click();
    EXPECT_EQ(p.t.ui.perguntas,
              (QStringList{QStringLiteral("Deseja Realmente Excluir Todas Tabelas a Serem Migradas?"),
                           QStringLiteral("Atenção existem configurações de depara ao prosseguir irá remotor todas as "
                                          "configurações de Depara e as tabelas. Deseja realmente excluir todas as tabelas.?")}));
    EXPECT_TRUE(ligacoesDoProjeto(p).isEmpty());
    // Each link gets its own wait message while being removed, and every wait is closed.
    EXPECT_TRUE(p.t.ui.aguardes.contains(QStringLiteral("Removendo CLIENTES")));
    EXPECT_TRUE(p.t.ui.aguardes.contains(QStringLiteral("Removendo PEDIDOS")));
    EXPECT_EQ(p.t.ui.aguardesAbertos, 0);
    EXPECT_EQ(p.t.ui.informacoes, QStringList{QStringLiteral("Processo Executado Com Sucesso.")});
    EXPECT_TRUE(frame->ListTabelasSel.isEmpty());
}

TEST_F(Step4Links, SelecionarTodasMarksEveryLinkFinishedExceptThoseTheChecksRefuseAndNenhumUnmarksThem)
{
    const int clientes = incluir(QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), QStringLiteral("N"), 1);
    incluir(QStringLiteral("PEDIDOS"), QVariant(), QStringLiteral("N"), 2);
    // CLIENTES gets one converted field mapping, while PEDIDOS has no source.
    p.kb.inserir(QStringLiteral("VESK_CONVERSAO_CAMPOS"),
                 {{QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), clientes},
                  {QStringLiteral("VESK_CONVERSAO_CAMPO_ORIGEM"), QStringLiteral("NOME")},
                  {QStringLiteral("VESK_CONVERSAO_CAMPO_DESTINO"), QStringLiteral("NOME")},
                  {QStringLiteral("VESK_CONVERSAO_CONVERTE"), QStringLiteral("S")},
                  {QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_POSI"), 1}});
    frame->acao(QStringLiteral("SelecionarTodas1"))->trigger();
    // PEDIDOS is refused with a single warning for its missing source, while CLIENTES is marked.
    EXPECT_EQ(ligacoesDoProjeto(p),
              (QStringList{QStringLiteral("CLIENTES|CLIENTES|1|1|S"), QStringLiteral("PEDIDOS||2|1|N")}));
    EXPECT_EQ(p.t.ui.avisos, QStringList{QStringLiteral("Atenção Tabela Não pode ser marcada como finalizada pois não "
                                                        "existe Tabela/SQL de Origem Informado.")});
    QAbstractItemModel* m = frame->wwDBGrid1()->model();
    EXPECT_EQ(m->index(0, ModeloLigacoes::ColVerificado).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    frame->acao(QStringLiteral("SelecionarNenhum2"))->trigger();
    EXPECT_EQ(ligacoesDoProjeto(p),
              (QStringList{QStringLiteral("CLIENTES|CLIENTES|1|1|N"), QStringLiteral("PEDIDOS||2|1|N")}));
    // The check box of the grid does the same for one link.
    EXPECT_TRUE(m->setData(m->index(0, ModeloLigacoes::ColVerificado), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(ligacoesDoProjeto(p).first(), QStringLiteral("CLIENTES|CLIENTES|1|1|S"));
}

TEST(Step4ExecutionTypes, EachTargetKindOffersItsModesAndACsvTargetTheExportStoringOne)
{
    const QStringList todos{QStringLiteral("1 - Limpar Dados Tabela Destino"), QStringLiteral("2 - Manter Dados Tabela Destino"),
                            QStringLiteral("3 - Atualizar ou Inserir Dados Tabela Destino"),
                            QStringLiteral("4 - Atualizar Dados Tabela Destino")};
    const QStringList semTres{todos[0], todos[1], todos[3]};
    struct Caso {
        const char* tipo;
        QStringList textos;
        QList<int> valores;
    };
    // Five kinds offer all four modes. SQLServer, Interbase, ODBC and Access lack mode 3. CSV
    // offers one entry whose text starts with 0 but whose value is 1.
    for (const Caso& c : {Caso{"Firebird", todos, {1, 2, 3, 4}}, Caso{"MySQL", todos, {1, 2, 3, 4}},
                          Caso{"Oracle", todos, {1, 2, 3, 4}}, Caso{"PostgreSQL", todos, {1, 2, 3, 4}},
                          Caso{"SQLite", todos, {1, 2, 3, 4}}, Caso{"SQLServer", semTres, {1, 2, 4}},
                          Caso{"Interbase", semTres, {1, 2, 4}}, Caso{"ODBC", semTres, {1, 2, 4}},
                          Caso{"Access", semTres, {1, 2, 4}},
                          Caso{"CSV", {QStringLiteral("0 - Exportação Arquivo CSV")}, {1}}}) {
        SCOPED_TRACE(c.tipo);
        QStringList textos;
        QList<int> valores;
        for (const ItemTipoExecucao& i : ItensTipoExecucao(QLatin1String(c.tipo))) {
            textos << i.texto;
            valores << i.valor;
        }
        EXPECT_EQ(textos, c.textos);
        EXPECT_EQ(valores, c.valores);
    }
}

TEST_F(Step4Links, TheGridStoresTheChosenExecutionTypeAndTheRunOrder)
{
    incluir(QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), QStringLiteral("N"), 1);
    incluir(QStringLiteral("PEDIDOS"), QStringLiteral("PEDIDOS"), QStringLiteral("N"), 2);
    QAbstractItemModelTester tester(frame->wwDBGrid1()->model());
    GridView* grade = frame->wwDBGrid1();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    const QModelIndex tipo = grade->model()->index(0, ModeloLigacoes::ColTipoExec);
    grade->setCurrentIndex(tipo);
    // The grid's type editor is a combo box named wwDBComboBox1, with the four SQLite modes.
    grade->edit(tipo);
    auto* combo = grade->findChild<QComboBox*>(QStringLiteral("wwDBComboBox1"));
    ASSERT_NE(combo, nullptr);
    QStringList itens;
    for (int i = 0; i < combo->count(); ++i)
        itens << combo->itemText(i);
    EXPECT_EQ(itens.size(), 4);   // SQLite
    combo->setCurrentIndex(combo->findData(4));
    // setCurrentIndex does not emit activated, so the signal is sent by hand to make the grid
    // store value 4.
    emit combo->activated(combo->currentIndex());
    EXPECT_EQ(ligacoesDoProjeto(p).first(), QStringLiteral("CLIENTES|CLIENTES|1|4|N"));
    EXPECT_EQ(tipo.data().toString(), QStringLiteral("4 - Atualizar Dados Tabela Destino"));

    // The order decides the run order and the grid's order.
    QAbstractItemModel* m = grade->model();
    // Raising CLIENTES's order from 1 to 5 puts PEDIDOS (order 2) first, both in the run order and
    // in the grid.
    EXPECT_TRUE(m->setData(m->index(0, ModeloLigacoes::ColOrdem), 5, Qt::EditRole));
    EXPECT_EQ(ligacoesDoProjeto(p),
              (QStringList{QStringLiteral("PEDIDOS|PEDIDOS|2|1|N"), QStringLiteral("CLIENTES|CLIENTES|5|4|N")}));
    EXPECT_EQ(m->index(0, ModeloLigacoes::ColDestino).data().toString(), QStringLiteral("PEDIDOS"));
}

TEST(Step4ElapsedTime, ARunFromTwentyToMidnightToTenPastEndsAfterTwentyMinutes)
{
    // 23:50 on one day to 00:10 on the next is 20 minutes: the date is taken into account across
    // midnight. The lines of the text are separated by \r.
    const TempoConversaoTabela t{QDateTime(QDate(2024, 3, 9), QTime(23, 50, 0)), QDateTime(QDate(2024, 3, 10), QTime(0, 10, 0))};
    EXPECT_EQ(TextoTempoDecorrido(t, QDateTime()),
              QStringLiteral("Data/Hora Inicio......: 09/03/2024 23:50:00\rData/Hora Término.: 10/03/2024 00:10:00\r"
                             "Tempo Decorrido....: 00:20:00"));
    // 26·3600 + 61 = 93661 s gives "26:01:01", so hours do not wrap at 24.
    EXPECT_EQ(FormatarDuracao(26 * 3600 + 61), QStringLiteral("26:01:01"));
    // A run still going shows no end and the time so far.
    const TempoConversaoTabela andamento{QDateTime(QDate(2024, 3, 9), QTime(10, 0, 0)), QDateTime()};
    // With no end, the end stays blank and the time runs to the given now: 10:00:00 to 10:05:30 is
    // 00:05:30.
    EXPECT_TRUE(TextoTempoDecorrido(andamento, QDateTime(QDate(2024, 3, 9), QTime(10, 5, 30)))
                    .endsWith(QStringLiteral("Término.: \rTempo Decorrido....: 00:05:30")));
}

TEST_F(Step4Links, TheElapsedTimeOfTheCurrentLinkComesFromItsLastRun)
{
    // With no links there is only the "no data" warning.
    frame->acao(QStringLiteral("VerificarTempoDecorridoConverso1"))->trigger();
    EXPECT_EQ(p.t.ui.avisos, QStringList{QStringLiteral("Não à Dados Disponível para Consulta.")});
    const int id = incluir(QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"));
    frame->VerificarTempoDecorridoConverso1Click();
    // A link with no recorded start or end gives an information message rather than a time.
    EXPECT_EQ(p.t.ui.informacoes, QStringList{QStringLiteral("Não à Tempo Registrado para a Tabela Selecionada.")});
    // The same 23:50 → 00:10 pair as above, so the shown time is 00:20:00.
    p.kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_TABELAS SET VESK_CONVERSAO_TABELAS_INI_CNV = ?, "
                                 "VESK_CONVERSAO_TABELAS_TER_CNV = ? WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                  {QDateTime(QDate(2024, 3, 9), QTime(23, 50, 0)), QDateTime(QDate(2024, 3, 10), QTime(0, 10, 0)), id});
    frame->VerificarTempoDecorridoConverso1Click();
    EXPECT_TRUE(p.t.ui.informacoes.last().endsWith(QStringLiteral("Tempo Decorrido....: 00:20:00")))
        << p.t.ui.informacoes.last().toStdString();
}
