// The wait window as the program uses it: shown by a command through WaitGuard, hidden on
// every way the command can end, re-labelled in place, and reachable from a worker thread.
#include "common/kb/kb_dataset.h"
#include "common/ui/silent_cancel.h"
#include "common/ui/wait_and_alerts.h"
#include "desktop/base/desktop_ui_hooks.h"
#include "desktop/base/desktop_windows.h"
#include "desktop/base/guarded_slot.h"
#include "tests/support/test_environment.h"
#include "tests/support/gui_wait.h"

#include <QLabel>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

namespace {

// Recorded messages, the real wait window and alerts.
class HooksComJanelas : public RecordingUiHooks {
public:
    // Each hooks object owns its own windows, so every test case starts with no wait window.
    DesktopWindows janelas;
    AguardeEAlertasDesktop regras{janelas};
    // Each override records the call first and then forwards it to the desktop rules, so a test
    // can check both the log and the real window.
    void mensagemAguarde(const QString& t, bool mostrar) override
    {
        RecordingUiHooks::mensagemAguarde(t, mostrar);
        regras.mensagemAguarde(t, mostrar);
    }
    void mostrarAlerta(AlertaJanela j, const QString& t) override
    {
        RecordingUiHooks::mostrarAlerta(j, t);
        regras.mostrarAlerta(j, t);
    }
    // Reads the line label of the current wait window, which exists only after a first show.
    QString linha() const { return janelas.waitWindow()->findChild<QLabel*>(QStringLiteral("Label1"))->text(); }
};

// One way a guarded command can end: the action that ends it and the errors it is expected to
// report.
struct SaidaDoComando {
    const char* caso;
    std::function<void()> fim;
    QStringList erros;
};

}  // namespace

TEST(WaitWindow, IsHiddenOnEveryWayACommandEnds)
{
    const SaidaDoComando casos[] = {
        {"normal end", [] {}, {}},
        {"error of the core", [] { throw ErroDataset(QStringLiteral("O campo 'X' deve ter um valor.")); },
         {QStringLiteral("O campo 'X' deve ter um valor.")}},
        {"runtime error", [] { throw std::runtime_error("Falha ao ler: ç"); }, {QStringLiteral("Falha ao ler: ç")}},
        {"silent cancellation", [] { throw CancelamentoSilencioso(); }, {}},
        {"anything else", [] { throw 42; }, {QStringLiteral("Ocorreu um erro desconhecido.")}},
    };
    for (const SaidaDoComando& caso : casos) {
        SCOPED_TRACE(caso.caso);
        HooksComJanelas ui;
        bool visivelDurante = false;
        // The WaitGuard is built inside the guarded command, so when an exception unwinds the
        // command, the guard's destruction is what must hide the window.
        const bool terminou = runGuarded(ui, [&] {
            const WaitGuard aguarde(ui, QStringLiteral("Aguarde Consultando Tabelas..."));
            visivelDurante = ui.janelas.waitWindow()->isVisible();
            caso.fim();
        });
        EXPECT_TRUE(visivelDurante);
        // Only a normal end counts as finished. Silent cancellation reports no error but still
        // returns false.
        EXPECT_EQ(terminou, caso.erros.isEmpty() && QByteArray(caso.caso) != "silent cancellation");
        EXPECT_FALSE(ui.janelas.waitWindow()->isVisible());
        EXPECT_EQ(ui.erros, caso.erros);
        // aguardesAbertos must be back to zero, meaning the guard's show was matched by a hide
        // whichever way the command ended.
        EXPECT_EQ(ui.aguardesAbertos, 0);
    }
}

TEST(WaitWindow, KeepsOneWindowAndItsLastLine)
{
    HooksComJanelas ui;
    // 'A' shows the window and 'F' closes it. A close before the first show creates no window.
    MensagemAguarde(ui, QString(), QLatin1Char('F'));   // a close before any show does nothing
    EXPECT_EQ(ui.janelas.waitWindow(), nullptr);

    MensagemAguarde(ui, QStringLiteral("Aguarde Consultando Tabelas..."), QLatin1Char('A'));
    WaitWindow* primeira = ui.janelas.waitWindow();
    ASSERT_NE(primeira, nullptr);
    EXPECT_TRUE(primeira->isVisible());
    EXPECT_EQ(ui.linha(), QStringLiteral("Aguarde Consultando Tabelas..."));

    // A text of only spaces keeps the previous line.
    MensagemAguarde(ui, QStringLiteral("   "), QLatin1Char('A'));
    EXPECT_EQ(ui.linha(), QStringLiteral("Aguarde Consultando Tabelas..."));
    MensagemAguarde(ui, QStringLiteral("Aguarde Validando Ligações..."), QLatin1Char('A'));
    // A second show relabels the same window instead of creating another.
    EXPECT_EQ(ui.janelas.waitWindow(), primeira);
    EXPECT_EQ(ui.linha(), QStringLiteral("Aguarde Validando Ligações..."));

    MensagemAguarde(ui, QString(), QLatin1Char('F'));
    EXPECT_FALSE(primeira->isVisible());
    // The window keeps its 362 by 88 size after being relabelled and hidden.
    EXPECT_EQ(primeira->size(), QSize(362, 88));
}

TEST(WaitWindow, DesktopHooksShowItWhenAWorkerAsks)
{
    DesktopUiHooks ui;
    // The request comes from a worker thread, so the window is only created and shown after the
    // thread has finished, which is why the test waits.
    QThread* trabalhador = QThread::create([&ui] { ui.mensagemAguarde(QStringLiteral("Aguarde Processando..."), true); });
    trabalhador->start();
    WAIT_UNTIL(trabalhador->isFinished());
    delete trabalhador;
    WAIT_UNTIL(ui.janelas().waitWindow() && ui.janelas().waitWindow()->isVisible());
    EXPECT_EQ(ui.janelas().waitWindow()->textoLinha(), QStringLiteral("Aguarde Processando..."));
    ui.mensagemAguarde(QString(), false);
    EXPECT_FALSE(ui.janelas().waitWindow()->isVisible());
}

TEST(DesktopUiHooks, TurnsTheCoresCarriageReturnsIntoLineBreaks)
{
    // A lone carriage return and a carriage return with line feed each become one line feed, and a
    // plain line feed is kept.
    EXPECT_EQ(DesktopUiHooks::textoParaJanela(QStringLiteral("a\rb\r\nc\nd")), QStringLiteral("a\nb\nc\nd"));
}
