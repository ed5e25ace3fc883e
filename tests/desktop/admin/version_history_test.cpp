// The version-history window over a real knowledge base: the rows as the upgrade and the
// history write them, running a step again at the next connection, and marking a failed
// step as done.
#include "common/kb/kb_upgrade.h"
#include "desktop/admin/tfrm_mostra_atualizacoes.h"
#include "tests/desktop/admin/admin_fixture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Each test starts from the window shown, cleared and loaded once from the history that the
// knowledge base's upgrade wrote, so the listed steps match PassosVersao.
class VersionHistoryTest : public AdminTest {
protected:
    VersionHistoryTest()
    {
        janela.show();
        janela.limpar();
        janela.carregarHistorico();
    }
    QTreeWidget* lista() { return janela.lista(); }
    // Scans only the top-level rows, matching column 0 against the step number; the message rows
    // under them are skipped, and nullptr means the step is not listed, which the reprocess tests
    // check for.
    QTreeWidgetItem* linhaDoPasso(int numero)
    {
        for (int i = 0; i < lista()->topLevelItemCount(); ++i)
            if (lista()->topLevelItem(i)->text(0) == QString::number(numero))
                return lista()->topLevelItem(i);
        return nullptr;
    }
    QAction* acao(const char* nome) { return janela.findChild<QAction*>(QLatin1String(nome)); }

    TfrmMostraAtualizacoes janela{t.dm};
};

}  // namespace

// There is one top-level row per upgrade step, newest first: the first row carries the last step's
// number, a date in column 2 as dd-MM-yyyy, the user in column 3 and one child row with the step's
// message.
TEST_F(VersionHistoryTest, ListsEveryStepNewestFirstWithItsMessageUnderIt)
{
    QAbstractItemModelTester tester(lista()->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Atualizações"));
    ASSERT_EQ(lista()->topLevelItemCount(), PassosVersao().size());
    QTreeWidgetItem* primeira = lista()->topLevelItem(0);
    EXPECT_EQ(primeira->text(0), QString::number(PassosVersao().constLast().numero));
    EXPECT_EQ(primeira->text(3), QStringLiteral("MASTER"));
    EXPECT_TRUE(QDate::fromString(primeira->text(2), QStringLiteral("dd-MM-yyyy")).isValid());
    ASSERT_EQ(primeira->childCount(), 1);
    // The message as the upgrade stored it (without a final period).
    EXPECT_EQ(primeira->child(0)->text(0), QStringLiteral("Atualização Executada Com Sucesso"));
    EXPECT_FALSE(primeira->text(1).startsWith(QStringLiteral("(Erro)")));
}

TEST_F(VersionHistoryTest, FailedStepShowsTheErrorMarkUntilMarkedAsDone)
{
    // The failure is written straight to the table and the list is reloaded; column 1 must then
    // start with the (Erro) mark exactly once.
    exec(QStringLiteral("UPDATE VESK_VERSAO SET VESK_ERRO = 'S', VESK_MSG = 'falhou' WHERE VESK_VERSAO_ID = 42"));
    janela.limpar();
    janela.carregarHistorico();
    ASSERT_NE(linhaDoPasso(42), nullptr);
    EXPECT_TRUE(linhaDoPasso(42)->text(1).startsWith(QStringLiteral("(Erro)")));
    EXPECT_FALSE(linhaDoPasso(42)->text(1).startsWith(QStringLiteral("(Erro)(Erro)"))) << "one mark";

    lista()->setCurrentItem(linhaDoPasso(42)->child(0));   // the message line counts as its row
    // A No answer to the question leaves the error flag at S.
    t.ui.resposta = false;
    acao("MarcarVersocomoExecutada1")->trigger();
    EXPECT_EQ(valor(QStringLiteral("SELECT VESK_ERRO FROM VESK_VERSAO WHERE VESK_VERSAO_ID = 42")).toString(),
              QStringLiteral("S"));

    // With Yes the flag becomes N, the message is replaced by the marking's own text, which ends
    // in a period, and the reloaded row loses its mark.
    t.ui.resposta = true;
    acao("MarcarVersocomoExecutada1")->trigger();
    EXPECT_EQ(t.ui.perguntas.last(), QStringLiteral("Deseja Realmente Marcar a Versão Selecionada como Executada?"));
    EXPECT_EQ(t.ui.informacoes, QStringList{QStringLiteral("Processo Efetuado com Sucesso. ")});
    EXPECT_EQ(valor(QStringLiteral("SELECT VESK_ERRO || '|' || VESK_MSG FROM VESK_VERSAO WHERE VESK_VERSAO_ID = 42"))
                  .toString(),
              QStringLiteral("N|Atualização Executada Com Sucesso."));
    ASSERT_NE(linhaDoPasso(42), nullptr);
    EXPECT_FALSE(linhaDoPasso(42)->text(1).startsWith(QStringLiteral("(Erro)")));

    // Marked as done, the step is not run again.
    ObservadorVersoesNulo nulo;
    QStringList buffer;
    // The upgrade writes its message without a final period, so the period still being there after
    // this run shows that step 42 was skipped.
    AtualizarBaseConhecimento(buffer, {kb(), t.ui, nulo});
    EXPECT_EQ(valor(QStringLiteral("SELECT VESK_MSG FROM VESK_VERSAO WHERE VESK_VERSAO_ID = 42")).toString(),
              QStringLiteral("Atualização Executada Com Sucesso."));
}

// After a Yes, Reprocess deletes the step's row from VESK_VERSAO and from the list; the next
// upgrade run then finds it missing and runs it, and only it.
TEST_F(VersionHistoryTest, ReprocessRemovesTheRecordSoTheNextConnectionRunsTheStepAgain)
{
    lista()->setCurrentItem(linhaDoPasso(99));
    const int antes = lista()->topLevelItemCount();
    acao("ReprocessarVerso1")->trigger();
    EXPECT_EQ(t.ui.perguntas, QStringList{QStringLiteral("Deseja Realmente Reprocessar Versão Selecionada?")});
    EXPECT_EQ(t.ui.informacoes,
              QStringList{QStringLiteral("Versão Removida Com Sucesso. Para reprocessar a Versão excluída, feche o "
                                         "Sistema e Abra-o Novamente. ")});
    EXPECT_EQ(lista()->topLevelItemCount(), antes - 1);
    EXPECT_EQ(linhaDoPasso(99), nullptr);
    EXPECT_FALSE(valor(QStringLiteral("SELECT 1 FROM VESK_VERSAO WHERE VESK_VERSAO_ID = 99")).isValid());

    // Records each step number the upgrade reports to adicionarVersaoHistorico and ignores status
    // text, so the list shows which steps actually ran.
    struct Gravador : ObservadorVersoes {
        QList<int> passos;
        void statusVersao(const QString&) override {}
        void adicionarVersaoHistorico(const LinhaHistoricoVersao& l) override { passos << l.numero; }
    } gravador;
    QStringList buffer;
    AtualizarBaseConhecimento(buffer, {kb(), t.ui, gravador});
    EXPECT_EQ(gravador.passos, QList<int>{99});
}

// With no current row the action reports no information; with a row but a No answer, both the list
// row and the table row stay.
TEST_F(VersionHistoryTest, NoRowFocusedOrAnswerNoChangesNothing)
{
    lista()->setCurrentItem(nullptr);
    acao("ReprocessarVerso1")->trigger();
    EXPECT_TRUE(t.ui.informacoes.isEmpty());
    lista()->setCurrentItem(linhaDoPasso(99));
    t.ui.resposta = false;
    acao("ReprocessarVerso1")->trigger();
    EXPECT_NE(linhaDoPasso(99), nullptr);
    EXPECT_TRUE(valor(QStringLiteral("SELECT 1 FROM VESK_VERSAO WHERE VESK_VERSAO_ID = 99")).isValid());
}

// numeroDaLegenda reads the number inside the bold tags, ignoring spaces inside and around them;
// empty tags give 0.
TEST(VersionHistoryCaption, StepNumberComesFromTheBoldCaption)
{
    EXPECT_EQ(TfrmMostraAtualizacoes::numeroDaLegenda(QStringLiteral("<b>3</b>")), 3);
    EXPECT_EQ(TfrmMostraAtualizacoes::numeroDaLegenda(QStringLiteral(" <b> 120 </b> ")), 120);
    EXPECT_EQ(TfrmMostraAtualizacoes::numeroDaLegenda(QStringLiteral("<b></b>")), 0);
}
