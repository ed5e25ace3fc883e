// The text gauge: the percentage or the caller's text in its middle, repainted on every
// change of the text, and a single border left out of the body.
#include "desktop/base/text_gauge.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(TextGauge, ShowsThePercentageUntilATextIsGiven)
{
    TextGauge gauge;
    gauge.setMaxValue(200);
    EXPECT_EQ(gauge.shownText(), QStringLiteral("0%"));
    gauge.setProgress(199);
    // 199 of 200 is 99.5%, and the expected "99%" shows that the percentage is cut down rather
    // than rounded.
    EXPECT_EQ(gauge.shownText(), QStringLiteral("99%"));
    gauge.AddProgress(5);   // kept within the maximum
    // 199 plus 5 would be 204, so the progress stops at the maximum of 200 and the text reads
    // 100%.
    EXPECT_EQ(gauge.progress(), 200);
    EXPECT_EQ(gauge.shownText(), QStringLiteral("100%"));
    gauge.setTexto(QStringLiteral("Tabela CLIENTES registro 12 de 200"));
    EXPECT_EQ(gauge.shownText(), QStringLiteral("Tabela CLIENTES registro 12 de 200"));
    // An empty text gives the middle of the gauge back to the percentage.
    gauge.setTexto(QString());
    EXPECT_EQ(gauge.shownText(), QStringLiteral("100%"));
}

TEST(TextGauge, SettingTheSameTextStillRepaints)
{
    TextGauge gauge;
    gauge.resize(200, 19);
    gauge.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge));
    gauge.setTexto(QStringLiteral("Lendo"));
    // The count is taken after the first setTexto, so only the repaint caused by the second,
    // identical text is measured.
    const int pinturas = gauge.paintCount();
    gauge.setTexto(QStringLiteral("Lendo"));
    EXPECT_GT(gauge.paintCount(), pinturas);
}

TEST(TextGauge, SingleBorderLeavesAOnePixelFrameOutOfTheBody)
{
    TextGauge gauge;
    gauge.resize(60, 19);
    gauge.setShowText(false);
    gauge.setBackColor(Qt::white);
    gauge.setBorderStyle(TextGauge::Border::Single);
    // render paints the gauge into an image without showing it. With the text off, only the
    // border, background and bar colours appear.
    const QImage com = gauge.render();
    EXPECT_EQ(com.pixelColor(0, 0), QColor(Qt::black));
    // (59,18) is the far corner of a 60 by 19 gauge, so the frame also runs along the right and
    // bottom edges.
    EXPECT_EQ(com.pixelColor(59, 18), QColor(Qt::black));
    EXPECT_EQ(com.pixelColor(1, 1), QColor(Qt::white));
    gauge.setBorderStyle(TextGauge::Border::None);
    EXPECT_EQ(gauge.render().pixelColor(0, 0), QColor(Qt::white));
}

TEST(TextGauge, BarGrowsWithTheProgressInTheForeColour)
{
    TextGauge gauge;
    gauge.resize(100, 19);
    gauge.setShowText(false);
    gauge.setBackColor(Qt::white);
    gauge.setForeColor(Qt::blue);
    gauge.setProgress(50);
    const QImage imagem = gauge.render();
    // Row 9 is the middle of 19 rows. At progress 50, column 10 lies inside the filled part and
    // column 90 lies beyond it.
    EXPECT_EQ(imagem.pixelColor(10, 9), QColor(Qt::blue));
    EXPECT_EQ(imagem.pixelColor(90, 9), QColor(Qt::white));
}
