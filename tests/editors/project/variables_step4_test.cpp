// Where the variables windows open in the main window: the input form on the way into
// step 4 (once per project, only with ATIVAR_FORM_VARIAVEIS "S" and a design), the step's
// "&Manutenção Var." button and its grid menu's "Variáveis" items (the form, the variables
// window and the form's designer), and the project tree's
// "Variáveis de Entrada".
#include "common/config/settings_store.h"
#include "common/repository/project_repository_query.h"
#include "desktop/app/main_window.h"
#include "desktop/base/grid_view.h"
#include "desktop/wizard/project_tree/arvore_projetos.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "desktop/wizard/tfrm_frame_source_database.h"
#include "editors/project/tfrm_aux_form_var.h"
#include "editors/project/tfrm_cad_variaveis.h"
#include "editors/project/tfrm_variaveis_form.h"
#include "tests/editors/project/variables_kb.h"
#include "tests/support/step4_project.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

struct JanelaVariaveis {
    JanelaVariaveis()
    {
        CriarTabelasPadrao(p.origem, p.destino);
        p.gravarSecoes();
        const int id = p.projeto;
        p.dm().contexto().alterar([id](ContextoExecucao& c) {
            c.ConversaoAtualId = id;
            c.CaptionConversaoSelecionada = QStringLiteral("Projeto: Variáveis");
        });
        janela.show();
    }
    DbConnection& kb() { return p.dm().SQLConectionBaseOstravelt(); }
    void formAtivo(bool ativo)
    {
        // The setting's row is stored with its default when it is first read.
        GetConfiguracao(QStringLiteral("ATIVAR_FORM_VARIAVEIS"), QStringLiteral("N"), kb(), p.t.ui);
        ASSERT_TRUE(SetConfiguracao(QStringLiteral("ATIVAR_FORM_VARIAVEIS"), ativo ? QStringLiteral("S") : QStringLiteral("N"),
                                    kb(), p.t.ui));
    }
    // A private variable of the project with an input-form row.
    void desenho()
    {
        const int id = InserirVariavelKb(kb(), QStringLiteral("CLIENTE"), QStringLiteral("I"), QStringLiteral("1"), p.projeto);
        ASSERT_NE(id, 0);
        InserirLinhaFormKb(kb(), {id, "Cliente", 1});
    }
    void irPara(int etapa)
    {
        while (janela.etapaAtual() < etapa) {
            const int antes = janela.etapaAtual();
            janela.findChild<QToolButton*>(QStringLiteral("btnNext"))->click();
            ASSERT_GT(janela.etapaAtual(), antes) << p.t.ui.mensagens().join(QLatin1Char('\n')).toStdString();
        }
        while (janela.etapaAtual() > etapa)
            janela.findChild<QToolButton*>(QStringLiteral("btnBack"))->click();
    }
    // The windows of a class open over the main window.
    template <typename W>
    QList<W*> abertas()
    {
        QList<W*> r;
        for (W* w : janela.findChildren<W*>())
            if (w->isVisible())
                r << w;
        return r;
    }
    template <typename W>
    void fecharTodas()
    {
        for (W* w : abertas<W>())
            static_cast<QDialog*>(w)->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ProjetoEtapa4 p;
    TfrmPrincipalOstravelt janela{p.dm()};
};

}  // namespace

TEST(VariaveisEtapa4, TheFormOpensOnceOnTheWayIntoStepFourWhenSwitchedOnAndDesigned)
{
    JanelaVariaveis w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.janela));
    // Switched off: no form, whatever the design.
    w.desenho();
    w.formAtivo(false);
    w.irPara(4);
    EXPECT_TRUE(w.abertas<TfrmAuxFormVar>().isEmpty());
    EXPECT_FALSE(w.janela.OpenFormVar);

    w.formAtivo(true);
    w.irPara(3);
    w.irPara(4);
    ASSERT_EQ(w.abertas<TfrmAuxFormVar>().size(), 1);
    EXPECT_TRUE(w.janela.OpenFormVar);
    EXPECT_TRUE(w.abertas<TfrmAuxFormVar>().first()->isModal());
    w.fecharTodas<TfrmAuxFormVar>();

    // Once per project: leaving and coming back does not ask again.
    w.irPara(3);
    w.irPara(4);
    EXPECT_TRUE(w.abertas<TfrmAuxFormVar>().isEmpty());
    // Another project chosen in the tree asks again.
    emit w.janela.frmSelBaseConversor->arvoreProjetos().projetoSelecionado();
    EXPECT_FALSE(w.janela.OpenFormVar);
}

TEST(VariaveisEtapa4, WithoutADesignTheWayIntoStepFourOpensNothing)
{
    JanelaVariaveis w;
    w.formAtivo(true);
    w.irPara(4);
    EXPECT_TRUE(w.abertas<TfrmAuxFormVar>().isEmpty());
    EXPECT_FALSE(w.janela.OpenFormVar);
    TfrmFrameGetSetSelTablesConv* etapa4 = w.janela.frmFrameGetSetSelTables;
    EXPECT_TRUE(etapa4->botao(QStringLiteral("btnManutVar"))->isVisibleTo(etapa4));
}

TEST(VariaveisEtapa4, TheButtonAndTheGridMenuOpenTheFormAndTheVariablesWindow)
{
    JanelaVariaveis w;
    w.desenho();
    w.formAtivo(true);
    w.irPara(4);
    w.fecharTodas<TfrmAuxFormVar>();
    TfrmFrameGetSetSelTablesConv* etapa4 = w.janela.frmFrameGetSetSelTables;

    QPushButton* botao = etapa4->botao(QStringLiteral("btnManutVar"));
    ASSERT_TRUE(botao->isVisibleTo(etapa4));
    EXPECT_TRUE(botao->isEnabled());
    EXPECT_NE(botao->toolTip(), QStringLiteral("Disponível em uma próxima versão."));
    QTest::mouseClick(botao, Qt::LeftButton);
    ASSERT_EQ(w.abertas<TfrmAuxFormVar>().size(), 1);
    EXPECT_EQ(w.abertas<TfrmAuxFormVar>().first()->linhas().size(), 1);
    w.fecharTodas<TfrmAuxFormVar>();

    QAction* manutencao = etapa4->acao(QStringLiteral("ManutencaoVariaveisConfiguracoesIniciais1"));
    ASSERT_TRUE(manutencao->isEnabled());
    manutencao->trigger();
    EXPECT_EQ(w.abertas<TfrmAuxFormVar>().size(), 1);
    w.fecharTodas<TfrmAuxFormVar>();

    // The variables window of the project; closing it reloads the SQL editor's keywords.
    int recargas = 0;
    etapa4->AtualizarPalavrasChaveEditor = [&recargas] { ++recargas; };
    QAction* variaveis = etapa4->acao(QStringLiteral("VariaveisdeEntrada1"));
    ASSERT_TRUE(variaveis->isEnabled());
    EXPECT_EQ(variaveis->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    variaveis->trigger();
    ASSERT_EQ(w.abertas<TfrmCadVariaveis>().size(), 1);
    TfrmCadVariaveis* janela = w.abertas<TfrmCadVariaveis>().first();
    janela->arvore()->expandItem(janela->arvore()->topLevelItem(1));
    ASSERT_EQ(janela->arvore()->topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(janela->arvore()->topLevelItem(1)->child(0)->text(0), QStringLiteral("CLIENTE"));
    w.fecharTodas<TfrmCadVariaveis>();
    EXPECT_EQ(recargas, 1);
}

TEST(VariaveisEtapa4, TheGridMenuOpensTheFormDesignerOfTheProject)
{
    JanelaVariaveis w;
    w.desenho();
    w.irPara(4);
    w.fecharTodas<TfrmAuxFormVar>();
    TfrmFrameGetSetSelTablesConv* etapa4 = w.janela.frmFrameGetSetSelTables;

    QAction* desenho = etapa4->acao(QStringLiteral("ConfigurarVariaveisparaForm1"));
    ASSERT_TRUE(desenho->isEnabled());
    desenho->trigger();
    ASSERT_EQ(w.abertas<TfrmVariaveisForm>().size(), 1);
    TfrmVariaveisForm* janela = w.abertas<TfrmVariaveisForm>().first();
    EXPECT_NE(janela->windowModality(), Qt::NonModal);
    ASSERT_EQ(janela->grid()->model()->rowCount(), 1);
    EXPECT_EQ(janela->grid()->model()->index(0, 0).data().toString().trimmed(), QStringLiteral("CLIENTE"));
    w.fecharTodas<TfrmVariaveisForm>();
    EXPECT_TRUE(w.abertas<TfrmVariaveisForm>().isEmpty());
}

TEST(VariaveisEtapa4, TheProjectTreeOpensTheVariablesWindowOfItsProject)
{
    JanelaVariaveis w;
    w.desenho();
    ArvoreProjetos& arvore = w.janela.frmSelBaseConversor->arvoreProjetos();
    ASSERT_NE(arvore.item(QStringLiteral("VariveisdeEntrada1")), nullptr);
    EXPECT_NE(arvore.item(QStringLiteral("VariveisdeEntrada1"))->toolTip(), QStringLiteral("Disponível em uma próxima versão."));
    emit arvore.variaveisSolicitadas(w.p.projeto);
    ASSERT_EQ(w.abertas<TfrmCadVariaveis>().size(), 1);
    TfrmCadVariaveis* janela = w.abertas<TfrmCadVariaveis>().first();
    EXPECT_TRUE(janela->isModal());
    janela->arvore()->expandItem(janela->arvore()->topLevelItem(0));
    EXPECT_EQ(janela->arvore()->topLevelItem(1)->child(0)->text(0), QStringLiteral("CLIENTE"));
}
