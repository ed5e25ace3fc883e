// The read-only text viewer, the colour of a hex text and windows opened in tab pages.
#include "common/text/general_routines.h"
#include "desktop/base/memo_viewer.h"
#include "desktop/base/window_routines.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/kb_project.h"
#include "tests/support/gui_wait.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

TEST(MemoViewer, ShowsTheFieldReadOnlyAndNothingWithoutARow)
{
    DesktopFixture t;
    t.conectarBaseConhecimento();
    const int projeto = InserirProjetoKb(t.dm.SQLConectionBaseOstravelt(), QStringLiteral("Visor"));
    KbDataset& ds = t.dm.datasets().cdsExcecaoIgnorar();
    ds.setParametro(QStringLiteral("VESK_CONVERSAO_ID"), projeto);
    ds.abrir(t.dm.SQLConectionBaseOstravelt());
    QWidget dono;
    // With no rows in the dataset, MostrarMemoCampo returns false and creates no viewer under
    // dono.
    EXPECT_FALSE(MostrarMemoCampo(&dono, ds, 0, QStringLiteral("VESK_EXCEPTION_IGNORE_MESSAGE"), QStringLiteral("Msg")));
    EXPECT_EQ(dono.findChild<TAFrm*>(), nullptr);

    ds.inserir();
    ds.definir(QStringLiteral("VESK_CONVERSAO_ID"), projeto);
    ds.definir(QStringLiteral("VESK_EXCEPTION_IGNORE_MESSAGE"), QStringLiteral("linha 1\nlinha 2"));
    ds.definir(QStringLiteral("VESK_EXCEPTION_IGNORE_ACTIVE"), QStringLiteral("S"));
    // The row is only posted, not applied, so the viewer shows the dataset's in-memory value.
    // cancelar at the end discards it.
    ds.postar();
    ASSERT_TRUE(MostrarMemoCampo(&dono, ds, 0, QStringLiteral("VESK_EXCEPTION_IGNORE_MESSAGE"), QStringLiteral("Msg")));
    // The viewer is created as a child of dono, which is how findChild reaches it.
    TAFrm* visor = dono.findChild<TAFrm*>();
    ASSERT_NE(visor, nullptr);
    EXPECT_EQ(visor->windowTitle(), QStringLiteral("Msg"));
    // The viewer opens at a fixed 300 by 120. Its memo is read-only and uses the same light yellow
    // base as the read-only grid cells.
    EXPECT_EQ(visor->size(), QSize(300, 120));
    EXPECT_TRUE(visor->isVisible());
    QPlainTextEdit* memo = visor->memo();
    EXPECT_EQ(memo->objectName(), QStringLiteral("Memo"));
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("linha 1\nlinha 2"));
    EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xE0));

    // Ctrl+A selects all the text. QTextCursor::selectedText reports the line break as U+2029, the
    // paragraph separator, not as "\n".
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("linha 1\u2029linha 2"));
    // The QPointer becomes null once the viewer is deleted. Waiting for that shows that Escape
    // both closes and frees the window, even if the freeing happens only after events run.
    QPointer<TAFrm> vivo(visor);
    QTest::keyClick(memo, Qt::Key_Escape);
    WAIT_UNTIL(vivo.isNull());   // closed and freed
    ds.cancelar();
}

TEST(WindowRoutines, HexToColorReadsRedGreenBlue)
{
    // valorWindows packs red into the low byte and blue into the high byte. For example, "0000FF"
    // is blue 255, shifted left by 16, which gives 16711680. "1a2B3c" shows that the hex digits
    // are read in either case.
    const struct {
        const char* hex;
        QColor cor;
        int valorWindows;
    } casos[] = {{"FF0000", QColor(255, 0, 0), 255},
                 {"0000FF", QColor(0, 0, 255), 16711680},
                 {"FFFFE0", QColor(255, 255, 224), 0xE0FFFF},
                 {"1a2B3c", QColor(0x1a, 0x2b, 0x3c), 0x3c2b1a}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.hex);
        const QColor cor = HexToColor(QLatin1String(c.hex));
        EXPECT_EQ(cor, c.cor);
        EXPECT_EQ(cor.red() | (cor.green() << 8) | (cor.blue() << 16), c.valorWindows);
    }
    // Non-hex digits, three digits, seven digits and an empty string all throw ErroConversao.
    for (const char* invalido : {"GG0000", "FFF", "", "FF00000"})
        EXPECT_THROW(HexToColor(QLatin1String(invalido)), ErroConversao) << invalido;
}

TEST(WindowRoutines, AbrirFormAbaOpensAWindowOnceInItsPage)
{
    QTabWidget abas;
    abas.addTab(new QWidget, QStringLiteral("Primeira"));
    int criadas = 0;
    auto criar = [&criadas] {
        ++criadas;
        auto* w = new QWidget;
        w->setWindowTitle(QStringLiteral("De/Para"));
        return w;
    };
    // A new page is named "TabSheet_" plus the class name without its leading T. Its tab text is
    // the window title followed by five spaces, and it becomes the current page.
    EXPECT_TRUE(AbrirFormAba(abas, criar, QStringLiteral("TfrmX"), QString(), QString()));
    ASSERT_EQ(abas.count(), 2);
    EXPECT_EQ(abas.widget(1)->objectName(), QStringLiteral("TabSheet_frmX"));
    EXPECT_EQ(abas.tabText(1), QStringLiteral("De/Para     "));
    EXPECT_EQ(abas.currentIndex(), 1);
    EXPECT_NE(abas.widget(1)->findChild<QWidget*>(QStringLiteral("frmX")), nullptr);

    abas.setCurrentIndex(0);
    // The same class name again returns false and never calls criar. It only switches back to the
    // page that already exists.
    EXPECT_FALSE(AbrirFormAba(abas, criar, QStringLiteral("TfrmX"), QString(), QString()));
    EXPECT_EQ(criadas, 1);
    EXPECT_EQ(abas.count(), 2);
    EXPECT_EQ(abas.currentIndex(), 1);

    // An explicit caption and name open a second page for the same class. The tab text is "Outro"
    // followed by five spaces, and the page is named after "frmY".
    EXPECT_TRUE(AbrirFormAba(abas, criar, QStringLiteral("TfrmX"), QStringLiteral("Outro"), QStringLiteral("frmY")));
    EXPECT_EQ(abas.widget(2)->objectName(), QStringLiteral("TabSheet_frmY"));
    EXPECT_EQ(abas.tabText(2), QStringLiteral("Outro     "));
}
