// The contract later tabs and commands rely on: a tab installed into its page hears the
// page switch (entering, leaving, refusing to leave), the current link, read-only for a
// finished link and a project change; the frame asks before it leaves a pending SQL edit;
// the value-mapping page filters by the current link; every menu item exists with its
// caption and shortcut, those of later windows disabled until made available.
#include "common/runtime/dm_ostravelt.h"
#include "desktop/wizard/step4/menus_etapa4.h"
#include "editors/project/tfrm_cad_validacoes.h"
#include "editors/project/tfrm_sel_conversao.h"
#include "tests/desktop/wizard/step4_helpers.h"

#include <QLabel>
#include <QPointer>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <gtest/gtest.h>
#include "tests/support/gui_wait.h"

namespace {

// A spy tab: each notification the frame sends is appended to eventos as a short word, and the
// flags below let a test choose the answers the tab gives back.
struct AbaEspia : AbaEtapa4 {
    QStringList eventos;
    // What sair returns; false makes the tab refuse to leave its page.
    bool deixaSair = true;
    // What edicaoPendente reports; descartarEdicao clears it, so one discard is enough to make the
    // edit no longer pending.
    bool pendente = false;
    // What filtrarPorTabela returns; false stands for a link without value mappings.
    bool temDepara = true;
    bool somenteLeitura = false;
    // Counts descartarEdicao calls; it is never reset, so it accumulates across the cases of one
    // test.
    int descartes = 0;
    // Every id passed to filtrarPorTabela, in call order.
    QList<int> filtrados;

    void entrar() override { eventos << QStringLiteral("entrar"); }
    // The leave is recorded before the answer, so a refused switch still shows "sair" in eventos.
    bool sair() override
    {
        eventos << QStringLiteral("sair");
        return deixaSair;
    }
    // The new page index is part of the word, so "trocada2" tells which switch the tab heard.
    void paginaTrocada(int n) override { eventos << QStringLiteral("trocada%1").arg(n); }
    void ligacaoAtualMudou() override { eventos << QStringLiteral("ligacao"); }
    void definirSomenteLeitura(bool s) override { somenteLeitura = s; }
    void projetoMudou() override { eventos << QStringLiteral("projeto"); }
    void etapaEntrada() override { eventos << QStringLiteral("etapa"); }
    bool edicaoPendente() const override { return pendente; }
    void descartarEdicao() override
    {
        ++descartes;
        pendente = false;
    }
    bool filtrarPorTabela(int id) override
    {
        filtrados << id;
        return temDepara;
    }
};

// Each test gets two links: CLIENTES with "N" as row 0 and PEDIDOS with "S" as row 1. The
// read-only test treats PEDIDOS as the finished one. It also gets a frame already entered into the
// step, with spies on three pages.
struct Step4Tabs : ::testing::Test {
    Step4Tabs()
    {
        CriarTabelasPadrao(p.origem, p.destino);
        p.conectar();
        clientes = incluirLigacao(p, QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), QStringLiteral("N"), 1);
        pedidos = incluirLigacao(p, QStringLiteral("PEDIDOS"), QStringLiteral("PEDIDOS"), QStringLiteral("S"), 2);
        frame = frameEntrado(p);
        for (PaginaEtapa4 pg : {PaginaEtapa4::SQLOrigem, PaginaEtapa4::MapeamentoCampos, PaginaEtapa4::Gatilhos}) {
            auto aba = std::make_unique<AbaEspia>();
            // The spy is stored by the page's integer value, and the tests use that value as the
            // tab index: espia(1) is the tab that setCurrentIndex(1) enters.
            espias[static_cast<int>(pg)] = aba.get();
            // The frame takes ownership. The raw pointer kept in espias stays usable only while
            // the frame holds the tab.
            frame->instalarAba(pg, std::move(aba));
        }
    }
    // There is no null check, so only the pages given spies above may be asked for (1 to 3 in
    // these tests).
    AbaEspia& espia(int pagina) { return *espias[pagina]; }
    // Only the event lists are cleared. Flags and counters keep their values, so a check after
    // limpar sees the events of the next steps alone.
    void limpar()
    {
        for (AbaEspia* e : espias)
            if (e)
                e->eventos.clear();
    }

    ProjetoEtapa4 p;
    int clientes = 0, pedidos = 0;
    std::unique_ptr<TfrmFrameGetSetSelTablesConv> frame;
    // Six slots, one per page value; slots of pages without a spy stay null, which limpar skips.
    std::array<AbaEspia*, 6> espias{};
};

}  // namespace

TEST_F(Step4Tabs, AnInstalledTabTakesItsPageAndHearsEnteringLeavingAndTheFlagsOfTheSwitch)
{
    // An installed tab replaces the placeholder label the page would otherwise show.
    EXPECT_EQ(frame->pagina(PaginaEtapa4::SQLOrigem)->findChild<QLabel*>(QStringLiteral("lblConteudoFuturo")), nullptr);
    // The clearing-condition page has its own tab installed by the frame: no note either.
    EXPECT_EQ(frame->pagina(PaginaEtapa4::CondicaoLimpar)->findChild<QLabel*>(QStringLiteral("lblConteudoFuturo")), nullptr);
    QTabWidget* paginas = frame->cxPgControl();
    limpar();
    // The flag is forced to false first, so that the check below proves leaving page 0 set it.
    frame->RecarregarCampos = false;
    paginas->setCurrentIndex(1);
    // The entered tab hears entrar before the page number; another installed tab hears only the
    // page number.
    EXPECT_EQ(espia(1).eventos, (QStringList{QStringLiteral("entrar"), QStringLiteral("trocada1")}));
    EXPECT_EQ(espia(2).eventos, QStringList{QStringLiteral("trocada1")});
    // Entering page 1 right after page 0 sets RecarregarCampos.
    EXPECT_TRUE(frame->RecarregarCampos);   // page 0 was left last
    EXPECT_EQ(frame->UltimaAbaDeixada, 0);

    limpar();
    paginas->setCurrentIndex(2);
    EXPECT_EQ(espia(1).eventos, (QStringList{QStringLiteral("sair"), QStringLiteral("trocada2")}));
    EXPECT_EQ(espia(2).eventos, (QStringList{QStringLiteral("entrar"), QStringLiteral("trocada2")}));
    EXPECT_EQ(frame->UltimaAbaDeixada, 1);

    // The flag is set here so that the check below proves entering page 3 from page 2 clears it.
    frame->RecarregarCampos = true;
    paginas->setCurrentIndex(3);
    EXPECT_FALSE(frame->RecarregarCampos);
    EXPECT_EQ(frame->UltimaAbaDeixada, 2);

    // A tab may keep its page.
    espia(3).deixaSair = false;
    limpar();
    paginas->setCurrentIndex(0);
    // The refused switch leaves the control on page 3.
    EXPECT_EQ(paginas->currentIndex(), 3);
    // A refused switch sends no trocada word to the tab that refused it.
    EXPECT_EQ(espia(3).eventos, QStringList{QStringLiteral("sair")});
    espia(3).deixaSair = true;
    // Once sair answers true, the same request goes through.
    paginas->setCurrentIndex(0);
    EXPECT_EQ(paginas->currentIndex(), 0);
    EXPECT_EQ(frame->UltimaAbaDeixada, 2);   // only pages 0 to 2 are remembered as left

    // Entering page 1 from another page than 0 keeps the flag unless the link is finished.
    paginas->setCurrentIndex(2);
    // The flag starts false and stays false, because page 1 is entered from page 2 and the current
    // link (row 0, CLIENTES) is not the finished one.
    frame->RecarregarCampos = false;
    paginas->setCurrentIndex(1);
    EXPECT_FALSE(frame->RecarregarCampos);
}

TEST_F(Step4Tabs, TheCurrentLinkReachesEveryTabAndAFinishedOneMakesThemReadOnly)
{
    // The spy keeps each trabalhandoTabela emission; the first argument of the last one is the
    // selected link's table name.
    QSignalSpy linha(frame.get(), &TfrmFrameGetSetSelTablesConv::trabalhandoTabela);
    limpar();
    // Row 1 is PEDIDOS, the link the fixture added with "S". Selecting it tells the tabs of the
    // new link and makes them read-only.
    frame->selecionarLinha(1);
    EXPECT_TRUE(espia(1).eventos.contains(QStringLiteral("ligacao")));
    EXPECT_TRUE(espia(3).somenteLeitura);
    ASSERT_FALSE(linha.isEmpty());
    EXPECT_EQ(linha.last().at(0).toString(), QStringLiteral("PEDIDOS"));
    // Going back to row 0 lifts read-only, and the current id becomes the one incluirLigacao
    // returned for CLIENTES.
    frame->selecionarLinha(0);
    EXPECT_FALSE(espia(3).somenteLeitura);
    EXPECT_EQ(frame->tabelaAtualId(), clientes);

    limpar();
    // Emptying the lists clears the source list and the selected links, sets RecarregarCampos, and
    // sends projetoMudou to the tabs.
    frame->esvaziarListas();
    EXPECT_EQ(espia(2).eventos, QStringList{QStringLiteral("projeto")});
    EXPECT_EQ(frame->lstBoxTablesOrigem()->count(), 0);
    EXPECT_TRUE(frame->ListTabelasSel.isEmpty());
    EXPECT_TRUE(frame->RecarregarCampos);
    // Entering the step again loads them and tells the tabs.
    limpar();
    // Entering the step refills both lists: the four source tables and the two links, and each tab
    // receives etapaEntrada.
    frame->entrarEtapa();
    EXPECT_TRUE(espia(3).eventos.contains(QStringLiteral("etapa")));
    EXPECT_EQ(frame->lstBoxTablesOrigem()->count(), 4);
    EXPECT_EQ(frame->ListTabelasSel.size(), 2);
}

TEST_F(Step4Tabs, LeavingThePendingSqlEditAsksToSaveItAndAnEmptyTargetNameDiscardsIt)
{
    // The links grid's dataset, which each case below puts into edit mode on the current row.
    KbDataset& ds = frame->cdsConvTabelas();
    QTabWidget* paginas = frame->cxPgControl();
    frame->selecionarLinha(0);
    paginas->setCurrentIndex(1);
    // One case per answer to the save question, with the source text expected in the stored link
    // afterwards.
    struct Caso {
        bool resposta;
        const char* origemGravada;
    };
    // With No, the stored source stays "CLIENTES" and the tab is told to discard its edit. With
    // Yes, the new SELECT is written.
    for (const Caso& c : {Caso{false, "CLIENTES"}, Caso{true, "SELECT ID, NOME FROM CLIENTES"}}) {
        SCOPED_TRACE(c.resposta);
        paginas->setCurrentIndex(1);
        ds.editar(frame->linhaAtual());
        ds.definir(QStringLiteral("VESK_CONVERSAO_TABELA_ORIGEM"), QStringLiteral("SELECT ID, NOME FROM CLIENTES"));
        // The frame only asks when a tab reports a pending edit, so the spy is told to report one.
        espia(1).pendente = true;
        p.t.ui.perguntas.clear();
        p.t.ui.resposta = c.resposta;
        // Leaving page 1 with a pending edit asks the question once. Whatever the answer, the
        // switch completes and the dataset leaves edit mode.
        paginas->setCurrentIndex(2);
        EXPECT_EQ(p.t.ui.perguntas, QStringList{QStringLiteral("Confirma Gravar o SQL/Tabela Abaixo?")});
        EXPECT_EQ(paginas->currentIndex(), 2);
        EXPECT_EQ(ds.estado(), KbDataset::Estado::Navegando);
        EXPECT_EQ(p.kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_TABELA_ORIGEM FROM VESK_CONVERSAO_TABELAS WHERE "
                                            "VESK_CONVERSAO_TABELAS_ID = ?"),
                             {clientes})
                      .toString(),
                  QLatin1String(c.origemGravada));
        // The Yes case adds no discard, so the count stays at the 1 left by the No case.
        EXPECT_EQ(espia(1).descartes, 1);   // the No of the first case only
        EXPECT_TRUE(frame->RecarregarCampos);
    }
    // Saving a changed source marks SQLOrigemAlterado in the data module's context.
    EXPECT_TRUE(p.dm().contexto().snapshot().SQLOrigemAlterado);
    // The replaced text went to the history.
    EXPECT_EQ(p.kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO_TABELA_LOG_SQL WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                         {clientes})
                  .toInt(),
              1);

    paginas->setCurrentIndex(1);
    ds.editar(frame->linhaAtual());
    // An empty target name is what makes the frame refuse the save.
    ds.definir(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO"), QString());
    espia(1).pendente = true;
    p.t.ui.perguntas.clear();
    paginas->setCurrentIndex(0);
    // The missing target is reported as a warning, and no save question is asked at all.
    EXPECT_EQ(p.t.ui.avisos.last(), QStringLiteral("Obrigatório informar a tabela de destino. Processo Abortado."));
    EXPECT_TRUE(p.t.ui.perguntas.isEmpty());
    EXPECT_EQ(ds.estado(), KbDataset::Estado::Navegando);
    // The edit is discarded, which is the second discard of this test, and the changed-source flag
    // is cleared again.
    EXPECT_EQ(espia(1).descartes, 2);
    EXPECT_FALSE(p.dm().contexto().snapshot().SQLOrigemAlterado);
    // The stored link still starts with CLIENTES, so the emptied target name was never written.
    EXPECT_EQ(ligacoesDoProjeto(p).first().section(QLatin1Char('|'), 0, 0), QStringLiteral("CLIENTES"));
}

TEST_F(Step4Tabs, TheValueMappingPageShowsTheCurrentLinksMappingsOrWarnsAndGoesBackToTheGrid)
{
    // The page is created on demand with a fixed object name and the caption "&6 - Depara".
    QWidget* pagina = frame->criarPaginaDepara();
    EXPECT_EQ(pagina->objectName(), QStringLiteral("TabSheet_frmFromToAllTab"));
    QTabWidget* paginas = frame->cxPgControl();
    EXPECT_EQ(paginas->tabText(paginas->indexOf(pagina)), QStringLiteral("&6 - Depara"));
    auto depara = std::make_unique<AbaEspia>();
    AbaEspia* d = depara.get();
    frame->instalarAbaDepara(std::move(depara));
    frame->selecionarLinha(1);
    // Entering the page calls filtrarPorTabela with the current link's id (PEDIDOS after selecting
    // row 1), and the tab then hears entrar.
    paginas->setCurrentWidget(pagina);
    EXPECT_EQ(d->filtrados, QList<int>{pedidos});
    EXPECT_TRUE(d->eventos.contains(QStringLiteral("entrar")));
    paginas->setCurrentIndex(0);
    // When the tab reports no mappings for the link, entering the page warns and the control
    // returns to page 0.
    d->temDepara = false;
    paginas->setCurrentWidget(pagina);
    EXPECT_EQ(p.t.ui.avisos.last(), QStringLiteral("Não à depara para a tabela selecionada."));
    EXPECT_EQ(paginas->currentIndex(), 0);
    // Removing the page clears both the page and its tab, and the control is left with its five
    // fixed pages.
    frame->removerPaginaDepara();
    EXPECT_EQ(frame->paginaDepara(), nullptr);
    EXPECT_EQ(frame->aba(PaginaEtapa4::Depara), nullptr);
    EXPECT_EQ(paginas->count(), 5);
}

TEST_F(Step4Tabs, EveryMenuItemExistsWithItsCaptionAndShortcutAndIsOffered)
{
    const std::pair<MenuEtapa4, QMenu*> menus[] = {{MenuEtapa4::Origem, frame->PopMenOpcoesTables()},
                                                   {MenuEtapa4::Destino, frame->PopMemOpcoesTablesDest()},
                                                   {MenuEtapa4::Grade, frame->popMenGridDest()}};
    int itens = 0;
    for (const auto& [qual, menu] : menus) {
        // Entries without a caption are skipped; the rest must each exist as an action found by
        // name.
        for (const ItemMenuEtapa4& i : ItensMenuEtapa4(qual)) {
            if (!i.texto)
                continue;
            const QString nome = QLatin1String(i.nome);
            SCOPED_TRACE(nome.toStdString());
            QAction* a = frame->acao(nome);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->text(), QString::fromUtf8(i.texto));
            EXPECT_EQ(a->shortcut(), i.atalho);
            // Submenu holders are checked for caption and shortcut only, and are not counted.
            if (a->menu())
                continue;
            ++itens;
            // A hidden item (the CSV settings outside a CSV source) is never enabled.
            EXPECT_EQ(a->isEnabled(), a->isVisible());
            EXPECT_NE(a->toolTip(), QStringLiteral("Disponível em uma próxima versão."));
        }
    }
    // The expected number of leaf items over the three menus, written as one term per menu.
    EXPECT_EQ(itens, 12 + 9 + 19);
    EXPECT_EQ(frame->acao(QStringLiteral("CopiarDDL1"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(frame->acao(QStringLiteral("RemoverTodasTabelas1"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));

    // A feature connects an item and a button without touching the frame.
    int chamadas = 0;
    // disponibilizar binds a callback to a menu item or a button by name. The increments 1 and 10
    // make the total 11 prove that each callback ran exactly once.
    frame->disponibilizar(QStringLiteral("CriarValidacoesGeral1"), [&] { ++chamadas; });
    frame->disponibilizar(QStringLiteral("btnExecutarScript"), [&] { chamadas += 10; });
    QAction* ddl = frame->acao(QStringLiteral("CriarValidacoesGeral1"));
    EXPECT_TRUE(ddl->isEnabled());
    ddl->trigger();
    frame->botao(QStringLiteral("btnExecutarScript"))->click();
    EXPECT_EQ(chamadas, 11);
    // Locking and freeing the buttons.
    frame->TravarBtn(false);
    EXPECT_FALSE(frame->botao(QStringLiteral("btnExecutarScript"))->isEnabled());
    frame->TravarBtn(true);
    EXPECT_TRUE(frame->botao(QStringLiteral("btnExecutarScript"))->isEnabled());
    EXPECT_TRUE(frame->botao(QStringLiteral("btnContar"))->isEnabled());
    EXPECT_TRUE(frame->botao(QStringLiteral("btnCriar"))->isEnabled());
}

TEST_F(Step4Tabs, CopiarTabelaParaConversaoOpensThePickerForTheCurrentLink)
{
    // The links are reopened before and after deleting every row, so the frame sees an empty list
    // when the item is triggered.
    frame->cdsConvTabelas().fechar();
    frame->reabrirLigacoes();
    p.kb.executar(QStringLiteral("DELETE FROM VESK_CONVERSAO_TABELAS"));
    frame->reabrirLigacoes();
    frame->acao(QStringLiteral("CopiarTabelaparaConversao1"))->trigger();
    // With no link, the command only warns and never creates the picker.
    EXPECT_EQ(p.t.ui.avisos, QStringList{QStringLiteral("Não à Dados Disponível Ser Copiado a Tabela.")});
    EXPECT_EQ(frame->frmSelConversao(), nullptr);

    incluirLigacao(p, QStringLiteral("PRODUTOS"), QStringLiteral("PRODUTOS"));
    frame->reabrirLigacoes();
    // The slot is called directly here; the menu item was triggered above.
    frame->CopiarTabelaparaConversao1Click();
    ASSERT_NE(frame->frmSelConversao(), nullptr);
    EXPECT_TRUE(frame->frmSelConversao()->isVisible());
    // Marking every link and confirming asks a question that names the current link's table,
    // PRODUTOS.
    frame->frmSelConversao()->MarcarTodasConversoes(true);
    frame->frmSelConversao()->btnOKClick();
    EXPECT_EQ(p.t.ui.perguntas.last(),
              QStringLiteral("Deseja Realmente Copiar os Dados da Tabela PRODUTOS\r\npara as conversões selecionadas?"));
    EXPECT_EQ(ligacoesDoProjeto(p).size(), 2);
}

TEST_F(Step4Tabs, CriarValidacoesGeralOpensTheProjectsValidationsAndReloadsTheEditorsWordsAfterwards)
{
    int recarregadas = 0;
    // The frame calls this hook to reload the editor's words; a counter replaces it here.
    frame->AtualizarPalavrasChaveEditor = [&] { ++recarregadas; };
    QAction* item = frame->acao(QStringLiteral("CriarValidacoesGeral1"));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    // A QPointer becomes null when the window is deleted, which lets the wait below detect that
    // the window went away.
    QPointer<TfrmCadValidacoes> janela = frame->findChild<TfrmCadValidacoes*>();
    ASSERT_FALSE(janela.isNull());
    WAIT_UNTIL(janela->isVisible());
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Validações Cadastras para Conversão.: ")
                                         + p.dm().contexto().snapshot().NomeConversaoAtual.trimmed());
    // The words are not reloaded while the window is open, only after it closes.
    EXPECT_EQ(recarregadas, 0);
    janela->close();
    WAIT_UNTIL(janela.isNull());
    EXPECT_EQ(recarregadas, 1);
}
