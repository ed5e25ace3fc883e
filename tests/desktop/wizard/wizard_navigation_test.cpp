// The main window's way through the steps: Avançar and Retornar over a real knowledge
// base and real SQLite source and target files, the refusals of steps 2 and 6 and of the
// permission check, and what a project change undoes.
#include "common/config/config_file.h"
#include "common/connection/db_connection.h"
#include "desktop/app/main_window.h"
#include "desktop/run/tfrm_prioridade.h"
#include "desktop/wizard/paineis_conexao.h"
#include "desktop/wizard/tfrm_frame_database_origem_destino.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "desktop/wizard/tfrm_frame_sel_tabelas_converte.h"
#include "tests/desktop/wizard/wizard_fixture.h"
#include "tests/support/gui_wait.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct Navegacao : WizardFixture {
    Navegacao() : janela(t.dm)
    {
        // The window starts with no project chosen; the tree would choose one.
        escolherProjeto(projeto);
        const ConfigFile cfg = t.config();
        GravarSecaoConexao(cfg, SecaoOrigem(projeto), secaoSQLite(QStringLiteral("origem.sqlite")));
        GravarSecaoConexao(cfg, SecaoDestino(projeto), secaoSQLite(QStringLiteral("destino.sqlite")));
    }

    ArgumentosConexao secaoSQLite(const QString& nome)
    {
        ArgumentosConexao a;
        a._ATipoConexao = QStringLiteral("SQLite");
        a._ACaminhoNomeBase = createSqliteFile(pasta.path(), nome);
        return a;
    }
    void escolherProjeto(int id)
    {
        t.dm.contexto().alterar([id](ContextoExecucao& c) {
            c.ConversaoAtualId = id;
            c.CaptionConversaoSelecionada = QStringLiteral("Projeto: Vendas");
        });
    }
    QString etapaMostrada() const { return janela.findChild<QStackedWidget*>(QStringLiteral("pgEtapas"))->currentWidget()->objectName(); }
    // The project line of the window (the step frames have labels of that name too).
    QString linhaProjeto() const
    {
        const auto* etapas = janela.findChild<QStackedWidget*>(QStringLiteral("pgEtapas"));
        for (const QLabel* l : janela.findChildren<QLabel*>(QStringLiteral("Label1")))
            if (!etapas->isAncestorOf(l))
                return l->text();
        return {};
    }
    QString titulo() const { return janela.findChild<QLabel*>(QStringLiteral("lblEtapa"))->text(); }
    void avancar() { janela.findChild<QToolButton*>(QStringLiteral("btnNext"))->click(); }
    void retornar() { janela.findChild<QToolButton*>(QStringLiteral("btnBack"))->click(); }
    void avancarAte(int etapa)
    {
        while (janela.etapaAtual() < etapa) {
            const int antes = janela.etapaAtual();
            avancar();
            ASSERT_GT(janela.etapaAtual(), antes) << t.ui.mensagens().join(QLatin1Char('\n')).toStdString();
        }
    }

    QTemporaryDir pasta;
    TfrmPrincipalOstravelt janela;
};

}  // namespace

TEST(WizardNavigation, WalksFromStepOneToSixAndBack)
{
    Navegacao n;
    n.avancar();
    EXPECT_EQ(n.janela.etapaAtual(), 2);
    EXPECT_EQ(n.etapaMostrada(), QStringLiteral("frmDabaseOrigemDestino"));
    EXPECT_EQ(n.titulo(), QStringLiteral("Etapa 2 de 6 - Selecione Banco de Dados de Origem e Destino"));
    EXPECT_EQ(n.janela.frmDabaseOrigemDestino->tipoSelecionado(TTypeConnection::tcOrigem), QStringLiteral("SQLite"));
    EXPECT_EQ(n.t.dm.contexto().snapshot().ConversaoAnteriorId, n.projeto);

    n.avancar();
    EXPECT_EQ(n.etapaMostrada(), QStringLiteral("frmLembrete"));
    EXPECT_TRUE(n.janela.frmDabaseOrigemDestino->conectado(TTypeConnection::tcOrigem));
    EXPECT_TRUE(n.janela.frmDabaseOrigemDestino->conectado(TTypeConnection::tcDestino));
    EXPECT_EQ(n.linhaProjeto(), QStringLiteral("Projeto: Vendas"));

    n.avancar();
    EXPECT_EQ(n.janela.etapaAtual(), 4);
    EXPECT_TRUE(n.t.ui.aguardes.contains(QStringLiteral("Aguarde Consultando Tabelas...")));
    EXPECT_EQ(n.t.ui.aguardesAbertos, 0);

    n.avancar();
    EXPECT_EQ(n.etapaMostrada(), QStringLiteral("frmFrameSelTabelasConvertePrinc"));
    EXPECT_EQ(n.janela.frmFrameSelTabelasConvertePrinc->tabelasConverte(), n.finalizadas);
    EXPECT_TRUE(n.janela.findChild<QToolButton*>(QStringLiteral("btnNext"))->isEnabled());

    n.avancar();
    EXPECT_EQ(n.janela.etapaAtual(), 6);
    EXPECT_EQ(n.titulo(), QStringLiteral("Etapa 6 de 6 - Migração/ETL"));
    EXPECT_EQ(n.t.dm.contexto().snapshot().TabelasSelecionadas, n.finalizadas.join(QLatin1Char('\r')));
    // Next on step 6 enters it again with the list as it is now.
    n.avancar();
    EXPECT_EQ(n.janela.etapaAtual(), 6);

    n.retornar();
    EXPECT_EQ(n.janela.etapaAtual(), 5);
    EXPECT_TRUE(n.t.ui.avisos.isEmpty()) << n.t.ui.avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(n.t.ui.erros.isEmpty()) << n.t.ui.erros.join(QLatin1Char('\n')).toStdString();
}

// The step keys as a user presses them: each key goes to the widget that has the keyboard
// focus, and from every button of a step (its frame's and the window's own) F7 goes on, F6
// goes back and, in step 6, F9 runs.
TEST(WizardNavigation, StepKeysWorkWhicheverButtonOfTheStepHasTheFocus)
{
    Navegacao n;
    n.janela.show();
    n.janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&n.janela));
    const auto* etapas = n.janela.findChild<QStackedWidget*>(QStringLiteral("pgEtapas"));
    // The buttons of the step shown that the keyboard can reach, by name.
    auto botoes = [&] {
        QStringList nomes;
        for (QAbstractButton* b : n.janela.findChildren<QAbstractButton*>()) {
            const bool daEtapa = etapas->currentWidget()->isAncestorOf(b) || !etapas->isAncestorOf(b);
            if (daEtapa && b->isVisible() && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus) && !b->objectName().isEmpty()
                && !nomes.contains(b->objectName()))
                nomes << b->objectName();
        }
        return nomes;
    };
    auto focar = [&](const QString& nome) {
        QAbstractButton* botao = nullptr;
        for (QAbstractButton* b : n.janela.findChildren<QAbstractButton*>(nome))
            if (b->isVisible())
                botao = b;
        EXPECT_NE(botao, nullptr);
        if (botao)
            botao->setFocus(Qt::TabFocusReason);
        return botao != nullptr && QApplication::focusWidget() == botao;
    };
    auto irPara = [&](int etapa) {
        while (n.janela.etapaAtual() > etapa)
            n.retornar();
        n.avancarAte(etapa);
    };

    // Each key from every button the step shows.
    struct Tecla {
        Qt::Key tecla;
        int primeira, ultima, destino;   // steps it is tried on; destination relative to the step (0: F9)
    };
    for (const Tecla& t : {Tecla{Qt::Key_F7, 1, 5, 1}, Tecla{Qt::Key_F6, 2, 6, -1}, Tecla{Qt::Key_F9, 6, 6, 0}}) {
        for (int etapa = t.primeira; etapa <= t.ultima; ++etapa) {
            // Entered as after each key: back from the step F7 leads to, on from the one F6 leads to.
            irPara(etapa + t.destino);
            irPara(etapa);
            const QStringList nomes = botoes();
            ASSERT_GE(nomes.size(), 2);
            for (const QString& nome : nomes) {
                SCOPED_TRACE(QStringLiteral("%1 na etapa %2, foco em %3")
                                 .arg(QKeySequence(t.tecla).toString())
                                 .arg(etapa)
                                 .arg(nome)
                                 .toStdString());
                irPara(etapa);
                ASSERT_TRUE(focar(nome));
                QTest::keyClick(QApplication::focusWidget(), t.tecla);
                if (t.destino != 0) {
                    WAIT_EQ(n.janela.etapaAtual(), etapa + t.destino);
                    continue;
                }
                // The run asks its priority first: cancelled, it starts nothing.
                TfrmPrioridade* prioridade = nullptr;
                WAIT_UNTIL((prioridade = n.janela.findChild<TfrmPrioridade*>()) != nullptr && prioridade->isVisible());
                prioridade->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
                WAIT_UNTIL(n.janela.findChild<TfrmPrioridade*>() == nullptr);
                // The window manager gives the window its activation back.
                n.janela.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&n.janela));
            }
        }
    }
    EXPECT_TRUE(n.t.ui.avisos.isEmpty()) << n.t.ui.avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(n.t.ui.erros.isEmpty()) << n.t.ui.erros.join(QLatin1Char('\n')).toStdString();
}


// Back from a step 5 with nothing to run (its Avançar switched off) into a step 4 whose entry
// fails (the knowledge base out of reach a moment): once the message is closed, F7 from a
// button of step 4 goes on.
TEST(WizardNavigation, F7GoesOnFromAStepFourWhoseEntryFailedComingBackFromAnEmptyStepFive)
{
    Navegacao n;
    n.janela.show();
    n.janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&n.janela));
    n.avancarAte(5);
    n.janela.frmFrameSelTabelasConvertePrinc->btnRemoveAllClick();
    ASSERT_FALSE(n.janela.findChild<QToolButton*>(QStringLiteral("btnNext"))->isEnabled());
    DbConnection& kb = n.t.dm.SQLConectionBaseOstravelt();
    const ConnectionSettings conexao = kb.settings();
    kb.close();
    n.janela.findChild<QToolButton*>(QStringLiteral("btnBack"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    WAIT_EQ(n.janela.etapaAtual(), 4);
    EXPECT_FALSE(n.t.ui.erros.isEmpty());
    kb.open(conexao);

    QPushButton* botao = n.janela.frmFrameGetSetSelTables->findChild<QPushButton*>(QStringLiteral("btnAtualizar"));
    ASSERT_NE(botao, nullptr);
    botao->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), botao);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    WAIT_EQ(n.janela.etapaAtual(), 5);
}

TEST(WizardNavigation, RefusalsKeepTheWizardWhereItWas)
{
    {
        SCOPED_TRACE("no project");
        Navegacao n;
        n.escolherProjeto(0);
        n.avancar();
        EXPECT_EQ(n.janela.etapaAtual(), 1);
        EXPECT_EQ(n.etapaMostrada(), QStringLiteral("frmSelBaseConversor"));
        EXPECT_EQ(n.t.ui.avisos, QStringList{QStringLiteral(
                                     "Selecione Uma Conversão Antes de Prosseguir! \r\nDuplo Clique para Selecionar a Conversão.")});
    }
    {
        SCOPED_TRACE("no permission for step 3");
        Navegacao n;
        n.t.dm.contexto().alterar([](ContextoExecucao& c) { c.ControleUsuarioAtivo = QStringLiteral("S"); });
        n.janela.permissaoEtapa = [](int etapa) { return etapa != 3; };
        n.avancar();
        n.avancar();
        EXPECT_EQ(n.janela.etapaAtual(), 2);
        EXPECT_EQ(n.etapaMostrada(), QStringLiteral("frmDabaseOrigemDestino"));
        EXPECT_EQ(n.t.ui.avisos, QStringList{QStringLiteral("Usuário Sem Permissão de Acesso a Etapa 3")});
    }
    {
        SCOPED_TRACE("the knowledge base grants no step to an unknown login");
        Navegacao n;
        n.t.dm.contexto().alterar([](ContextoExecucao& c) {
            c.ControleUsuarioAtivo = QStringLiteral("S");
            c.UsuarioLogado = QStringLiteral("ninguem");
        });
        n.avancar();
        EXPECT_EQ(n.janela.etapaAtual(), 1);
        EXPECT_EQ(n.t.ui.avisos, QStringList{QStringLiteral("Usuário Sem Permissão de Acesso a Etapa 2")});
    }
    {
        SCOPED_TRACE("nothing to run");
        Navegacao n;
        n.avancarAte(5);
        n.janela.frmFrameSelTabelasConvertePrinc->btnRemoveAllClick();
        EXPECT_FALSE(n.janela.findChild<QToolButton*>(QStringLiteral("btnNext"))->isEnabled());
        n.janela.btnNextClick();
        EXPECT_EQ(n.janela.etapaAtual(), 5);
        EXPECT_EQ(n.t.ui.avisos,
                  QStringList{QStringLiteral("Selecione Uma Tabela para Ser Convertida/Migrada Antes de Prosseguir! ")});
    }
    {
        SCOPED_TRACE("value mapping without its file");
        Navegacao n;
        const int tabela = n.finalizadas[1].section(QLatin1Char('('), 1).chopped(1).toInt();
        n.kb.incluirDepara(n.projeto, tabela, {{QStringLiteral("VESK_FROMTO_SETTINGS_ACTIVE"), QStringLiteral("S")}});
        n.avancarAte(5);
        n.avancar();
        EXPECT_EQ(n.janela.etapaAtual(), 5);
        ASSERT_EQ(n.t.ui.avisos.size(), 1);
        EXPECT_TRUE(n.t.ui.avisos[0].startsWith(
            QStringLiteral("Atenção não existe arquivo vinculado a um do(s) depara(s) para a Tabela PRODUTOS ")));
    }
}

TEST(WizardNavigation, AnotherProjectDisconnectsBothSidesAndEmptiesTheStepFiveLists)
{
    Navegacao n;
    n.avancarAte(5);
    ASSERT_TRUE(n.janela.frmDabaseOrigemDestino->conectado(TTypeConnection::tcOrigem));
    for (int i = 0; i < 4; ++i)
        n.retornar();
    ASSERT_EQ(n.janela.etapaAtual(), 1);
    const int outro = n.kb.criarProjeto(QStringLiteral("Outro"), 8);
    n.escolherProjeto(outro);
    n.avancar();
    EXPECT_EQ(n.janela.etapaAtual(), 2);
    EXPECT_FALSE(n.t.dm.SQLConectionBaseOrigem().connected() || n.t.dm.ZConnectionOrigem().connected());
    EXPECT_FALSE(n.t.dm.ZConnectionDestino().connected());
    EXPECT_TRUE(n.janela.frmFrameSelTabelasConvertePrinc->listasVazias());
    EXPECT_EQ(n.t.dm.contexto().snapshot().ConversaoAnteriorId, outro);
    // The new project has no saved sections: no kind is chosen.
    EXPECT_TRUE(n.janela.frmDabaseOrigemDestino->tipoSelecionado(TTypeConnection::tcOrigem).isEmpty());
}
