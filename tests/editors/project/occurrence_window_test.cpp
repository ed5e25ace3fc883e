// The occurrence window: lines added while an operation works (also as the script
// runner's log memo), read-only, closed by Esc or "Fechar", its text selectable whole.
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/script/script_runner.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/support/desktop_fixture.h"

#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// The four calls to adicionar below give five lines, because the second call's text holds a
// carriage return and is split in two.
TEST(OccurrenceWindow, LinesAddedWhileItShowsStayReadOnlyAndEscOrFecharCloseIt)
{
    DesktopFixture t;
    TfrmAuxOcorrencia janela(t.dm);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Ocorrências"));
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    janela.adicionar(QStringLiteral("Aguarde Processando Data Pump..."));
    janela.adicionar(QStringLiteral("Relacionando Tabela (CLIENTES)...\rAnalisando Tabela (CLIENTES)..."));
    // An empty string is kept as an empty line, as the fourth entry of the expected list shows.
    janela.adicionar(QString());
    // The expected list shows that kProcessoFinalizado becomes the line "PROCESSO FINALIZADO...".
    janela.adicionar(kProcessoFinalizado);
    EXPECT_EQ(janela.linhas(), (QStringList{QStringLiteral("Aguarde Processando Data Pump..."),
                                            QStringLiteral("Relacionando Tabela (CLIENTES)..."),
                                            QStringLiteral("Analisando Tabela (CLIENTES)..."), QString(),
                                            QStringLiteral("PROCESSO FINALIZADO...")}));
    QPlainTextEdit* memo = janela.MemoOcorrencia();
    EXPECT_EQ(memo->objectName(), QStringLiteral("MemoOcorrencia"));
    EXPECT_TRUE(memo->isReadOnly());
    memo->setFocus();
    // Typing into the read-only memo must not add a line, so the count stays at 5.
    QTest::keyClick(memo, Qt::Key_X);
    EXPECT_EQ(janela.linhas().size(), 5);
    QTest::keySequence(memo, QKeySequence::SelectAll);
    // Comparing lengths rather than text checks that Select All covers the whole memo.
    EXPECT_EQ(memo->textCursor().selectedText().size(), memo->toPlainText().size());

    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
    // limpar empties the lines, so the window can be shown again for another run.
    janela.limpar();
    EXPECT_TRUE(janela.linhas().isEmpty());
    janela.show();
    janela.findChild<QPushButton*>(QStringLiteral("btnFechar"))->click();
    EXPECT_FALSE(janela.isVisible());
}

TEST(OccurrenceWindow, TheScriptRunnerLogsItsStatementsIntoIt)
{
    DesktopFixture t;
    t.conectarBaseConhecimento();
    TfrmAuxOcorrencia janela(t.dm);
    janela.setWindowTitle(kCaptionScripts);
    // The window is given to the runner as its log, and the text "Tabela: CLIENTES" passed to the
    // runner is expected among the logged lines.
    const bool ok = ExecutarScriptSQL(AmbienteDoModulo(t.dm), QStringLiteral("SELECT 1 FROM RDB$DATABASE"),
                                      &t.dm.SQLConectionBaseOstravelt(), {}, {}, false, false, &janela,
                                      QStringLiteral("Tabela: CLIENTES"), nullptr, false, true);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(janela.linhas().isEmpty());
    EXPECT_TRUE(janela.linhas().join(QLatin1Char('\n')).contains(QStringLiteral("Tabela: CLIENTES")));
    // Errors reported through the fixture's ui would mean the statement failed even if ok was
    // true.
    EXPECT_TRUE(t.ui.erros.isEmpty());
}
