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
#include "desktop/wizard/step4/aba_sql_origem.h"
#include "editors/code/sql_editor.h"
#include "editors/project/tfrm_aux_cad_variaveis.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "editors/project/tfrm_aux_form_var.h"
#include "editors/project/tfrm_cad_variaveis.h"
#include "editors/project/tfrm_variaveis_form.h"
#include "tests/editors/project/variables_kb.h"
#include "tests/support/step4_project.h"
#include "tests/desktop/wizard/step4_journey.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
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

// A new user's way with a variable, every step through what the windows show: the empty
// variables window says how to begin and its button creates the variable; the source SQL of
// a link names it; the designer (its buttons, its empty list's line) puts it on the form;
// the form asks for it on the way into step 4; the run reads only the rows the typed value
// lets through.
TEST(VariaveisEtapa4, AVariableDefinedInTheWindowsFiltersTheRunWithTheValueTypedOnTheWayIntoStepFour)
{
    JanelaVariaveis w;
    w.formAtivo(true);
    w.p.t.ui.resposta = true;

    // The variables window of the project tree: nothing yet, and it says what to click.
    emit w.janela.frmSelBaseConversor->arvoreProjetos().variaveisSolicitadas(w.p.projeto);
    ASSERT_EQ(w.abertas<TfrmCadVariaveis>().size(), 1);
    TfrmCadVariaveis* variaveis = w.abertas<TfrmCadVariaveis>().first();
    auto* vazio = variaveis->findChild<QLabel*>(QStringLiteral("lblSemVariaveis"));
    ASSERT_NE(vazio, nullptr);
    EXPECT_TRUE(vazio->isVisible());
    EXPECT_TRUE(vazio->text().contains(QStringLiteral("Criar Nova Variável")));
    variaveis->arvore()->setCurrentItem(variaveis->arvore()->topLevelItem(1));
    auto* criar = variaveis->findChild<QToolButton*>(QStringLiteral("btnNovaVariavel"));
    ASSERT_TRUE(criar->isVisible());
    QTest::mouseClick(criar, Qt::LeftButton);
    TfrmAuxCadVariaveis* editor = variaveis->editor();
    ASSERT_NE(editor, nullptr);
    editor->findChild<QLineEdit*>(QStringLiteral("edtVariavel"))->setText(QStringLiteral("ID_MINIMO"));
    QTest::mouseClick(editor->findChild<QRadioButton*>(QStringLiteral("rdgTipoCampoI")), Qt::LeftButton);
    editor->findChild<QSpinBox*>(QStringLiteral("spintValvar"))->setValue(1);
    QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("btnGravar")), Qt::LeftButton);
    EXPECT_TRUE(w.p.t.ui.avisos.isEmpty()) << w.p.t.ui.avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(vazio->isVisible());
    w.fecharTodas<TfrmCadVariaveis>();

    // Step 4 without a design: no form; the links, then the source SQL that names the variable.
    w.irPara(4);
    EXPECT_TRUE(w.abertas<TfrmAuxFormVar>().isEmpty());
    TfrmFrameGetSetSelTablesConv* etapa4 = w.janela.frmFrameGetSetSelTables;
    etapa4->botao(QStringLiteral("btnDataPump"))->click();
    if (auto* ocorrencias = etapa4->frmAuxOcorrencia())
        ocorrencias->close();
    int linhaClientes = -1;
    for (int i = 0; i < etapa4->cdsConvTabelas().quantidade(); ++i)
        if (etapa4->cdsConvTabelas().valor(i, QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString().trimmed()
            == QLatin1String("CLIENTES"))
            linhaClientes = i;
    ASSERT_GE(linhaClientes, 0);
    etapa4->selecionarLinha(linhaClientes);
    etapa4->cxPgControl()->setCurrentIndex(static_cast<int>(PaginaEtapa4::SQLOrigem));
    auto* sqlOrigem = dynamic_cast<AbaSQLOrigem*>(etapa4->aba(PaginaEtapa4::SQLOrigem));
    ASSERT_NE(sqlOrigem, nullptr);
    sqlOrigem->cxDBMemEditorSQL()->setText(QStringLiteral("SELECT ID, NOME FROM CLIENTES WHERE ID >= @ID_MINIMO"));
    sqlOrigem->btnConfirmarClick();
    etapa4->cxPgControl()->setCurrentIndex(0);

    // The designer: its empty list says what to do, its commands show as buttons, the variable is offered.
    etapa4->acao(QStringLiteral("ConfigurarVariaveisparaForm1"))->trigger();
    ASSERT_EQ(w.abertas<TfrmVariaveisForm>().size(), 1);
    TfrmVariaveisForm* desenho = w.abertas<TfrmVariaveisForm>().first();
    auto* listaVazia = desenho->findChild<QLabel*>(QStringLiteral("lblListaVazia"));
    ASSERT_NE(listaVazia, nullptr);
    EXPECT_TRUE(listaVazia->isVisible());
    for (const char* nome : {"btnTestarFormVariaveis1", "btnVariaveisdeEntrada1"}) {
        auto* b = desenho->findChild<QToolButton*>(QLatin1String(nome));
        ASSERT_NE(b, nullptr) << nome;
        EXPECT_TRUE(b->isVisible()) << nome;
        EXPECT_TRUE(desenho->popMenuGrid()->actions().contains(b->defaultAction())) << nome;
    }
    QTest::mouseClick(desenho->findChild<QAbstractButton*>(QStringLiteral("btnNovo")), Qt::LeftButton);
    auto* combo = desenho->findChild<QComboBox*>(QStringLiteral("cmbVariavel"));
    ASSERT_EQ(combo->count(), 1);
    combo->setCurrentIndex(0);
    desenho->findChild<QLineEdit*>(QStringLiteral("edtTitulo"))->setText(QStringLiteral("Primeiro cliente"));
    QTest::mouseClick(desenho->findChild<QAbstractButton*>(QStringLiteral("btnGravar")), Qt::LeftButton);
    ASSERT_FALSE(desenho->editando()) << w.p.t.ui.mensagens().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(listaVazia->isVisible());
    w.fecharTodas<TfrmVariaveisForm>();

    // Entering step 4 again: the form asks, the value typed is stored.
    w.janela.OpenFormVar = false;
    w.irPara(3);
    w.irPara(4);
    ASSERT_EQ(w.abertas<TfrmAuxFormVar>().size(), 1);
    TfrmAuxFormVar* form = w.abertas<TfrmAuxFormVar>().first();
    auto* valor = form->findChild<QSpinBox*>();
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(valor->value(), 1);
    valor->setValue(2);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnGravar")), Qt::LeftButton);
    EXPECT_EQ(w.p.kb.valor(QStringLiteral("SELECT VESK_VARIAVEIS_VALOR FROM VESK_VARIAVEIS WHERE VESK_VARIAVEIS_VAR = "
                                          "'ID_MINIMO'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("2"));
    w.fecharTodas<TfrmAuxFormVar>();

    // The run: the clients from the typed id on.
    etapa4->acao(QStringLiteral("SelecionarTodas1"))->trigger();
    w.irPara(6);
    QString log;
    ExecutarEtapa6(w.janela, log);
    EXPECT_EQ(w.p.destino.valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 2) << log.toStdString();
    EXPECT_EQ(w.p.destino.valor(QStringLiteral("SELECT MIN(ID) FROM CLIENTES")).toInt(), 2);
}
