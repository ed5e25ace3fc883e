// The main window's alert pop-ups: a notice shows in its corner and fades out by itself;
// a notice that arrives while the pop-up is still up is dropped.
#include "common/ui/wait_and_alerts.h"
#include "desktop/base/desktop_ui_hooks.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include "tests/support/gui_wait.h"

TEST(AlertPopup, ShowsTheNoticeInItsCornerAndFadesOutByItself)
{
    DesktopUiHooks ui;
    // Kind 0 selects the general pop-up; the surrounding spaces are trimmed off the text.
    MostrarAlerta(ui, QStringLiteral("  Base Ostravelt Conectada com Sucesso  "), 0);
    AlertPopup& geral = ui.janelas().alertPopup(AlertaJanela::Geral);
    ASSERT_TRUE(geral.isVisible());
    EXPECT_EQ(geral.text(), QStringLiteral("Base Ostravelt Conectada com Sucesso"));
    // The pop-up must not take focus away from the window the user is in.
    EXPECT_FALSE(geral.isActiveWindow());
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    // Both centre coordinates past the screen's centre place the general pop-up in the lower-right
    // corner.
    EXPECT_GT(geral.frameGeometry().center().x(), tela.center().x());
    EXPECT_GT(geral.frameGeometry().center().y(), tela.center().y());

    // Still up: the next notice is dropped.
    MostrarAlerta(ui, QStringLiteral("Outra"), 0);
    EXPECT_EQ(geral.text(), QStringLiteral("Base Ostravelt Conectada com Sucesso"));
    // Waits up to 10 s for the pop-up to fade out with no call from the test; once hidden, the
    // next notice is shown.
    WAIT_UNTIL_FOR(!geral.isVisible(), 10000);

    MostrarAlerta(ui, QStringLiteral("Outra"), 0);
    EXPECT_EQ(geral.text(), QStringLiteral("Outra"));
}

TEST(AlertPopup, EachKindHasItsOwnPopUpAndCorner)
{
    DesktopUiHooks ui;
    MostrarAlerta(ui, QStringLiteral("Origem Conectada"), 1);
    MostrarAlerta(ui, QStringLiteral("Destino Conectado"), 2);
    // Kind 3 has no pop-up of its own, and the general one stays hidden, so such a notice is not
    // sent there either.
    MostrarAlerta(ui, QStringLiteral("ignorado"), 3);
    const AlertPopup& origem = ui.janelas().alertPopup(AlertaJanela::Origem);
    const AlertPopup& destino = ui.janelas().alertPopup(AlertaJanela::Destino);
    EXPECT_EQ(origem.objectName(), QStringLiteral("AdvAlertWinOrig"));
    EXPECT_EQ(destino.objectName(), QStringLiteral("AdvAlertWinDest"));
    EXPECT_EQ(origem.text(), QStringLiteral("Origem Conectada"));
    EXPECT_EQ(destino.text(), QStringLiteral("Destino Conectado"));
    EXPECT_FALSE(ui.janelas().alertPopup(AlertaJanela::Geral).isVisible());
    const int meio = QGuiApplication::primaryScreen()->availableGeometry().center().x();
    // Origin sits right of the screen's middle and destination left of it.
    EXPECT_GT(origem.frameGeometry().center().x(), meio);
    EXPECT_LT(destino.frameGeometry().center().x(), meio);
}
