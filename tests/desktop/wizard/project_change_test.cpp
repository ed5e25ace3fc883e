// Choosing another project in the real main window after a run of the first one: nothing
// of the first project stays on screen (the run's figures and log in step 6, its line
// under the project line, the first project's kinds and fields in step 2).
#include "desktop/app/main_window.h"
#include "desktop/wizard/tfrm_frame_database_origem_destino.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/desktop/wizard/step4_helpers.h"
#include "tests/desktop/wizard/step4_journey.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>

namespace {

struct Janela {
    TfrmPrincipalOstravelt& janela;
    RecordingUiHooks& ui;
    TDMOstravelt& dm;

    void clicar(const char* botao) { janela.findChild<QToolButton*>(QLatin1String(botao))->click(); }
    void avancarAte(int etapa)
    {
        while (janela.etapaAtual() < etapa) {
            const int antes = janela.etapaAtual();
            clicar("btnNext");
            ASSERT_GT(janela.etapaAtual(), antes) << ui.mensagens().join(QLatin1Char('\n')).toStdString();
        }
    }
    void voltarAoInicio()
    {
        while (janela.etapaAtual() > 1)
            clicar("btnBack");
    }
    // The line under the project line, and the project line itself (the frames have labels
    // named Label1 too).
    QLabel* linhaExecucao() { return janela.findChild<QLabel*>(QStringLiteral("lblStatusExecucao")); }
    QString linhaProjeto()
    {
        const auto* etapas = janela.findChild<QStackedWidget*>(QStringLiteral("pgEtapas"));
        for (QLabel* l : janela.findChildren<QLabel*>(QStringLiteral("Label1")))
            if (!etapas->isAncestorOf(l))
                return l->text();
        return {};
    }
    QLabel* figura(const char* nome) { return janela.frmFrameExecConversaoP->findChild<QLabel*>(QLatin1String(nome)); }
    // The project of that name chosen in the step-1 tree with the Enter key, as a user may.
    void escolherProjeto(const QString& nome)
    {
        ArvoreProjetos& arvore = janela.frmSelBaseConversor->arvoreProjetos();
        QModelIndex no;
        for (const QModelIndex& i : arvore.modelo().todosEmOrdem())
            if (arvore.modelo().ehProjeto(i) && arvore.modelo().nome(i).trimmed() == nome)
                no = i;
        ASSERT_TRUE(no.isValid()) << nome.toStdString();
        arvore.visao()->setCurrentIndex(no);
        QTest::keyClick(arvore.visao(), Qt::Key_Return);
        ASSERT_EQ(dm.contexto().snapshot().NomeConversaoAtual, nome);
    }
};

}  // namespace

TEST(ProjectChange, NothingOfTheFirstProjectStaysOnScreenWhenAnotherIsChosen)
{
    BaseDeTeste origem(BaseReal::SQLite);
    BaseDeTeste destino(BaseReal::SQLite);
    CriarTabelasPadrao(origem, destino);
    DesktopFixture t;
    t.ui.resposta = true;   // "Deseja Iniciar a Base de Conhecimento do Ostravelt?"
    TfrmPrincipalOstravelt janela(t.dm);
    int primeiro = 0;
    NovoProjetoNaJanela(janela, t, origem, destino, QStringLiteral("Migração Clientes"), primeiro);
    ASSERT_GT(primeiro, 0);
    Janela j{janela, t.ui, t.dm};

    // The first project: linked, finished and run.
    j.avancarAte(4);
    TfrmFrameGetSetSelTablesConv* etapa4 = janela.frmFrameGetSetSelTables;
    etapa4->botao(QStringLiteral("btnDataPump"))->click();
    ASSERT_NE(etapa4->frmAuxOcorrencia(), nullptr);
    etapa4->frmAuxOcorrencia()->close();
    etapa4->acao(QStringLiteral("SelecionarTodas1"))->trigger();
    j.avancarAte(6);
    QString log;
    ExecutarEtapa6(janela, log);
    ASSERT_TRUE(j.figura("Label4")->isVisible());
    ASSERT_FALSE(j.figura("Label4")->text().isEmpty());
    ASSERT_FALSE(j.figura("Label1")->text().isEmpty());
    ASSERT_TRUE(j.linhaExecucao()->isVisible());
    ASSERT_FALSE(j.linhaExecucao()->text().isEmpty());

    // A second project, made and chosen in the tree.
    j.voltarAoInicio();
    t.ui.respostaTexto = QStringLiteral("Outro Projeto");
    janela.frmSelBaseConversor->arvoreProjetos().InserirProjeto();
    j.escolherProjeto(QStringLiteral("Outro Projeto"));
    const int segundo = t.dm.contexto().snapshot().ConversaoAtualId;
    ASSERT_NE(segundo, primeiro);
    EXPECT_EQ(j.linhaProjeto(), QStringLiteral("Conversão Selecionada: %1 - Outro Projeto").arg(segundo));
    EXPECT_FALSE(j.linhaExecucao()->isVisible());
    EXPECT_TRUE(j.linhaExecucao()->text().isEmpty());
    for (const char* nome : {"Label1", "Label4"}) {
        EXPECT_FALSE(j.figura(nome)->isVisibleTo(janela.frmFrameExecConversaoP)) << nome;
        EXPECT_TRUE(j.figura(nome)->text().isEmpty()) << nome;
    }
    EXPECT_FALSE(janela.frmFrameExecConversaoP->findChild<QPlainTextEdit*>(QStringLiteral("cxMemLogs"))
                     ->toPlainText()
                     .contains(QStringLiteral("TÉRMINO PROCESSO")));

    // Step 2 of the new project, which has no saved settings: no kind and no kind's fields.
    j.avancarAte(2);
    TfrmFrameDataBaseOrigemDestino* etapa2 = janela.frmDabaseOrigemDestino;
    struct Lado {
        TTypeConnection lado;
        const char* tipos;
        const char* versoes;
        const char* paineis;
        const char* arquivo;
    };
    const Lado lados[] = {
        {TTypeConnection::tcOrigem, "cbbTipoBase", "CbVersaoOrig", "pgPaineisOrigem", "edtSQLiteFileOrg"},
        {TTypeConnection::tcDestino, "cbbFonteBasesDest", "CbVersaoDest", "pgPaineisDestino", "edtSQLiteFileDest"},
    };
    for (const Lado& l : lados) {
        SCOPED_TRACE(l.tipos);
        EXPECT_TRUE(etapa2->tipoSelecionado(l.lado).isEmpty());
        EXPECT_TRUE(etapa2->findChild<QComboBox*>(QLatin1String(l.tipos))->currentText().isEmpty());
        EXPECT_FALSE(etapa2->findChild<QComboBox*>(QLatin1String(l.versoes))->isVisible());
        auto* arquivo = etapa2->findChild<QLineEdit*>(QLatin1String(l.arquivo));
        EXPECT_FALSE(arquivo->isVisible());
        EXPECT_TRUE(arquivo->text().isEmpty());
        QWidget* painel = etapa2->findChild<QStackedWidget*>(QLatin1String(l.paineis))->currentWidget();
        EXPECT_TRUE(painel->findChildren<QLineEdit*>().isEmpty()) << painel->objectName().toStdString();
    }

    // The first project again: its kinds and files come back.
    j.voltarAoInicio();
    j.escolherProjeto(QStringLiteral("Migração Clientes"));
    j.avancarAte(2);
    for (const Lado& l : lados) {
        SCOPED_TRACE(l.tipos);
        EXPECT_EQ(etapa2->tipoSelecionado(l.lado), QStringLiteral("SQLite"));
        auto* arquivo = etapa2->findChild<QLineEdit*>(QLatin1String(l.arquivo));
        EXPECT_TRUE(arquivo->isVisible());
        EXPECT_FALSE(arquivo->text().isEmpty());
    }
    EXPECT_TRUE(t.ui.erros.isEmpty()) << t.ui.erros.join(QLatin1Char('\n')).toStdString();
}
