#include "desktop/app/main_window.h"
#include "tests/support/test_environment.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(MainWindow, OpensShowingTheVersionAndCloses)
{
    TfrmPrincipalOstravelt janela;
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    EXPECT_EQ(janela.versaoExibida(), QStringLiteral("Versão 5.9.2"));
    EXPECT_TRUE(janela.close());
}
