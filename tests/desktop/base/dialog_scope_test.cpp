// Where the desktop's dialogs go: above the window that asked for them (the open modal
// dialog, else the active window, else the main window), with the stay-on-top of a window
// like the thread manager passed on, and never under the wait window, which keeps out of
// the way while a dialog is open and comes back afterwards only when still wanted.
#include "desktop/base/alert_popup.h"
#include "desktop/base/dialog_scope.h"
#include "desktop/base/wait_window.h"
#include "tests/support/test_environment.h"

#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

TEST(DialogScope, TheWaitWindowKeepsOutOfTheWayOfEveryDialog)
{
    struct Caso {
        const char* nome;
        bool antes;         // shown when the dialog opens
        bool durante;       // the command shows (true) or closes (false) it while the dialog is open
        bool mexeDurante;
        bool depois;
    };
    const Caso casos[] = {
        {"shown: back afterwards", true, false, false, true},
        {"closed while the dialog was open: stays closed", true, false, true, false},
        {"not shown: stays hidden", false, false, false, false},
        {"shown while the dialog was open: only afterwards", false, true, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        WaitWindow aguarde;
        if (c.antes)
            aguarde.mostrar();
        {
            const DialogScope fora(&aguarde, nullptr);
            EXPECT_FALSE(aguarde.isVisible());
            {
                const DialogScope outro(&aguarde, nullptr);   // a dialog opened from a dialog
                EXPECT_FALSE(aguarde.isVisible());
            }
            EXPECT_FALSE(aguarde.isVisible()) << "still under the first dialog";
            if (c.mexeDurante) {
                if (c.durante)
                    aguarde.mostrar();
                else
                    aguarde.fechar();
                EXPECT_FALSE(aguarde.isVisible());
            }
        }
        EXPECT_EQ(aguarde.isVisible(), c.depois);
    }
}

TEST(DialogScope, ADialogBelongsToTheWindowThatAskedAndStaysAboveIt)
{
    QWidget principal;
    principal.resize(800, 600);
    principal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));

    // Nothing else open: the main window.
    EXPECT_EQ(windowThatAsks(&principal), &principal);

    // A window that stays on top (the thread manager) with a modal dialog of its own open:
    // the dialog asks, and its message stays on top with it.
    QDialog gerenciador(&principal, Qt::Tool | Qt::WindowStaysOnTopHint);
    gerenciador.show();
    QDialog pergunta(&gerenciador);
    pergunta.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pergunta));
    {
        WaitWindow aguarde(&principal);
        const DialogScope escopo(&aguarde, &principal);
        EXPECT_EQ(escopo.parent(), &pergunta);
        QMessageBox caixa(QMessageBox::Warning, QStringLiteral("Atenção"), QStringLiteral("Não há Threads para serem Finalizadas."),
                          QMessageBox::Ok, escopo.parent());
        escopo.apply(caixa);
        EXPECT_FALSE(caixa.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "its owner is an ordinary dialog";
    }
    pergunta.close();

    // The wait window, an alert or a closed modal dialog never ask.
    WaitWindow aguarde(&principal);
    aguarde.mostrar();
    AlertPopup alerta(QStringLiteral("AdvAlertWin"), AlertPopup::Corner::BottomRight);
    alerta.show();
    const QWidget* quem = windowThatAsks(&principal);
    EXPECT_NE(quem, &aguarde);
    EXPECT_NE(quem, &alerta);
    EXPECT_NE(quem, &pergunta);
    aguarde.fechar();

    // The thread manager, active, asks; its message box stays on top as it does.
    gerenciador.activateWindow();
    QApplication::setActiveWindow(&gerenciador);
    ASSERT_EQ(QApplication::activeWindow(), &gerenciador);
    const DialogScope escopo(nullptr, &principal);
    EXPECT_EQ(escopo.parent(), &gerenciador);
    QMessageBox caixa(QMessageBox::Warning, QStringLiteral("Atenção"), QStringLiteral("Não há Threads para serem Finalizadas."),
                      QMessageBox::Ok, escopo.parent());
    escopo.apply(caixa);
    EXPECT_TRUE(caixa.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}
