// The value-mapping tab "&6 - Depara" in the step-4 frame and the grid menu's "Depara"
// items: the page built, kept, rebuilt and removed as the project's mappings change, the
// page filtered to the current link when it is shown, "Manutenção" and "Configuração".
#include "desktop/wizard/step4/aba_depara.h"
#include "editors/mappings/tfrm_from_to_all.h"
#include "editors/mappings/tfrm_from_to_setting.h"
#include "tests/desktop/wizard/step4_helpers.h"

#include <QPointer>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Standard tables and two links, CLIENTES at position 1 and PEDIDOS at 2. The frame is entered
// only after the links exist, so it starts with both.
struct Step4Depara : ::testing::Test {
    Step4Depara()
    {
        CriarTabelasPadrao(p.origem, p.destino);
        p.conectar();
        clientes = incluirLigacao(p, QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), QStringLiteral("N"), 1);
        pedidos = incluirLigacao(p, QStringLiteral("PEDIDOS"), QStringLiteral("PEDIDOS"), QStringLiteral("N"), 2);
        frame = frameEntrado(p);
    }
    // Adds a value-mapping setting to a link with an alias, a field and an active flag, "S" unless
    // given. It returns the new setting's id.
    int depara(int tabela, const char* apelido, const char* campos, const char* ativo = "S")
    {
        return p.kb.incluirDepara(p.projeto, tabela,
                                  {{QStringLiteral("VESK_FROMTO_SETTINGS_ALIAS"), QString::fromUtf8(apelido)},
                                   {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_GT"), QString::fromUtf8(campos)},
                                   {QStringLiteral("VESK_FROMTO_SETTINGS_ACTIVE"), QString::fromUtf8(ativo)}});
    }
    // The mappings container inside the Depara page, or nullptr when the frame has no such page.
    TfrmFromToAll* container() const
    {
        return frame->paginaDepara() ? frame->paginaDepara()->findChild<TfrmFromToAll*>() : nullptr;
    }
    QTabWidget* paginas() const { return frame->cxPgControl(); }

    // p is declared before frame, so frame is destroyed first, while the project it was built on
    // still exists.
    ProjetoEtapa4 p;
    int clientes = 0, pedidos = 0;
    std::unique_ptr<TfrmFrameGetSetSelTablesConv> frame;
};

// The page exists only while the project has mappings. It is kept while their count is unchanged
// and rebuilt when the count changes or a rebuild is forced.
TEST_F(Step4Depara, ThePageFollowsTheProjectsMappings)
{
    AtualizarAbaDepara(*frame, false);
    EXPECT_EQ(frame->paginaDepara(), nullptr);

    depara(clientes, "Estados", "UF");
    depara(pedidos, "Produtos", "PRODUTO");
    // A tab other than the first is current before the rebuild; building the page brings the frame
    // back to tab 0.
    paginas()->setCurrentIndex(2);
    AtualizarAbaDepara(*frame, false);
    ASSERT_NE(container(), nullptr);
    EXPECT_EQ(paginas()->count(), 6);
    EXPECT_EQ(paginas()->tabText(5), QStringLiteral("&6 - Depara"));
    EXPECT_EQ(paginas()->currentIndex(), 0);
    EXPECT_TRUE(container()->pnFromToAlBase()->isHidden());
    // One inner page per mapping, with the base panel hidden.
    EXPECT_EQ(container()->pgControlFromToAll()->count(), 2);

    // The same count keeps the page; another count, or a rebuild asked for, makes it again.
    QPointer<TfrmFromToAll> antes = container();
    AtualizarAbaDepara(*frame, false);
    EXPECT_EQ(container(), antes.data());
    // An inactive mapping changes the count, so the page is rebuilt. It gets no inner page, so the
    // total stays 2.
    depara(clientes, "Inativo", "NOME", "N");
    AtualizarAbaDepara(*frame, false);
    EXPECT_TRUE(antes.isNull());
    antes = container();
    AtualizarAbaDepara(*frame, true);
    EXPECT_TRUE(antes.isNull());
    ASSERT_NE(container(), nullptr);
    EXPECT_EQ(container()->pgControlFromToAll()->count(), 2);

    // With every mapping gone, the page is removed and the frame is back to five tabs.
    p.kb.executar(QStringLiteral("DELETE FROM VESK_FROMTO_SETTINGS"));
    AtualizarAbaDepara(*frame, false);
    EXPECT_EQ(frame->paginaDepara(), nullptr);
    EXPECT_EQ(paginas()->count(), 5);
}

// Showing the page with CLIENTES current reveals its editor. With PEDIDOS current, which has no
// mapping, the frame warns and returns to tab 0.
TEST_F(Step4Depara, ShowingThePageShowsTheCurrentLinksEditorsOrWarnsAndGoesBack)
{
    depara(clientes, "Estados", "UF");
    AtualizarAbaDepara(*frame, false);
    frame->selecionarLinha(frame->cdsConvTabelas().localizar(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), clientes));
    paginas()->setCurrentWidget(frame->paginaDepara());
    EXPECT_EQ(paginas()->currentWidget(), frame->paginaDepara());
    EXPECT_TRUE(container()->pgControlFromToAll()->isTabVisible(0));

    paginas()->setCurrentIndex(0);
    frame->selecionarLinha(frame->cdsConvTabelas().localizar(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), pedidos));
    // Clears earlier warnings, so the check sees only the one this switch produces.
    p.t.ui.avisos.clear();
    paginas()->setCurrentWidget(frame->paginaDepara());
    EXPECT_EQ(p.t.ui.avisos, QStringList({QStringLiteral("Não à depara para a tabela selecionada.")}));
    EXPECT_EQ(paginas()->currentIndex(), 0);
}

// The grid menu's Maintenance and Configuration items are enabled, have their shortcuts and warn
// until there is something to open.
TEST_F(Step4Depara, TheGridMenusDeparaItemsOpenTheirWindows)
{
    QAction* manutencao = frame->acao(QStringLiteral("Manutencao1"));
    QAction* configuracao = frame->acao(QStringLiteral("Configurao1"));
    ASSERT_NE(manutencao, nullptr);
    ASSERT_NE(configuracao, nullptr);
    EXPECT_TRUE(manutencao->isEnabled());
    EXPECT_TRUE(configuracao->isEnabled());
    EXPECT_EQ(manutencao->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+M")));
    EXPECT_EQ(configuracao->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+D")));

    // With no mapping in the project, maintenance only warns.
    manutencao->trigger();
    EXPECT_EQ(p.t.ui.avisos.last(),
              QStringLiteral("Atenção não existem configurações de depara para ser realizado a manutenção."));

    // The link has no field mapping yet.
    frame->selecionarLinha(frame->cdsConvTabelas().localizar(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), clientes));
    // A link with no mapped field cannot be configured; the warning names the link's target table.
    configuracao->trigger();
    EXPECT_EQ(p.t.ui.avisos.last(),
              QStringLiteral("Atenção não à campos mapeados na aba \"3 - Mapeamento de Campos\" para Tabela [CLIENTES] . "
                             "Acesse a opção e mapeie ao menos um campo."));

    // One converted field for CLIENTES, enough for the settings window to open.
    p.kb.inserir(QStringLiteral("VESK_CONVERSAO_CAMPOS"),
                 {{QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), clientes},
                  {QStringLiteral("VESK_CONVERSAO_CAMPO_DESTINO"), QStringLiteral("NOME")},
                  {QStringLiteral("VESK_CONVERSAO_CONVERTE"), QStringLiteral("S")},
                  {QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_POSI"), 1},
                  {QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_TPCP"), QStringLiteral("STRING(60)")},
                  {QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_ATIN"), QStringLiteral("N")},
                  {QStringLiteral("VESK_CONVERSAO_CAMPO_PK"), QStringLiteral("N")},
                  {QStringLiteral("VESK_CONVERSAO_CAMPOS_CODE_ATV"), QStringLiteral("N")}});
    configuracao->trigger();
    // The settings window is a child of the frame and is loaded with the current link's id and
    // target table.
    auto* configuracoes = frame->findChild<TfrmFromToSetting*>();
    ASSERT_NE(configuracoes, nullptr);
    EXPECT_EQ(configuracoes->FConvTabelaId, clientes);
    EXPECT_EQ(configuracoes->FTabelaDestinoDepara, QStringLiteral("CLIENTES"));
    // A mapping made meanwhile: closing the settings with the rebuild flag adds the page.
    depara(clientes, "Estados", "UF");
    // Closing the settings with the rebuild flag set rebuilds the Depara tab, which now has the
    // mapping added meanwhile.
    configuracoes->FReconstroiTabSheet = true;
    configuracoes->close();
    ASSERT_NE(container(), nullptr);
    EXPECT_EQ(container()->pgControlFromToAll()->count(), 1);

    // Maintenance opens the mappings container as a modal window of its own, apart from the one
    // embedded in the tab. The loop finds it and closes it.
    manutencao->trigger();
    const QList<TfrmFromToAll*> todos = frame->findChildren<TfrmFromToAll*>();
    bool janelaPropria = false;
    for (TfrmFromToAll* t : todos)
        if (t->isWindow() && t->isModal()) {
            janelaPropria = true;
            t->close();
        }
    EXPECT_TRUE(janelaPropria);
}

}  // namespace
