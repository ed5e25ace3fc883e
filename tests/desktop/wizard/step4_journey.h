#pragma once
// What the journeys through the real main window share: the start of a new user (the
// knowledge base created on the first showing, a project made and chosen in the tree,
// both sides' connection sections saved) and the run of step 6 through its priority
// window.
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
#include "tests/support/step4_project.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// The window shown over a fixture whose knowledge base does not exist yet (the question
// that creates it answered Yes beforehand); the new project's id lands in `projeto`.
inline void NovoProjetoNaJanela(TfrmPrincipalOstravelt& janela, DesktopFixture& t, BaseDeTeste& origem,
                                BaseDeTeste& destino, const QString& nome, int& projeto)
{
    projeto = 0;
    janela.show();
    QTRY_VERIFY_WITH_TIMEOUT(t.dm.SQLConectionBaseOstravelt().connected(), 60000);
    if (TfrmMostraAtualizacoes* h = &janela.frmSelBaseConversor->historicoVersoes(); h->isVisible())
        h->close();
    ArvoreProjetos& arvore = janela.frmSelBaseConversor->arvoreProjetos();
    t.ui.respostaTexto = nome;
    arvore.InserirProjeto();
    QModelIndex no;
    for (const QModelIndex& i : arvore.modelo().todosEmOrdem())
        if (arvore.modelo().ehProjeto(i))
            no = i;
    ASSERT_TRUE(no.isValid());
    arvore.visao()->setCurrentIndex(no);
    arvore.SelecionarProjeto();
    projeto = t.dm.contexto().snapshot().ConversaoAtualId;
    ASSERT_GT(projeto, 0);
    GravarSecaoConexao(t.config(), SecaoOrigem(projeto), ArgumentosDaBase(origem));
    GravarSecaoConexao(t.config(), SecaoDestino(projeto), ArgumentosDaBase(destino));
}

// Step 6's "Executar" with the priority window confirmed, until the run ends; the run's
// log lands in `log`.
inline void ExecutarEtapa6(TfrmPrincipalOstravelt& janela, QString& log)
{
    janela.frmFrameExecConversaoP->ExecutarConversao(QStringLiteral("btnExecutar"));
    TfrmPrioridade* prioridade = nullptr;
    QTRY_VERIFY((prioridade = janela.frmFrameExecConversaoP->findChild<TfrmPrioridade*>()) && prioridade->isVisible());
    QTest::mouseClick(prioridade->findChild<QPushButton*>(QStringLiteral("btnExecutar")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(janela.frmFrameExecConversaoP->execucoesAtivas() == 0, 120000);
    log = janela.frmFrameExecConversaoP->findChild<QPlainTextEdit*>(QStringLiteral("cxMemLogs"))->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("TÉRMINO PROCESSO DATA/HORA("))) << log.toStdString();
}
