// Notes built to stop the program: font and colour tables of tens of thousands of
// entries are read in work that does not grow with the square of their size (the tables
// are capped and fonts found through a hash), and what the writer would drop is dropped
// on reading too, so that a note shows exactly what saving it keeps.
#include "richtext/rich_text.h"
#include "richtext/rtf_reader.h"
#include "tests/support/qt_printers.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// A note as a hostile one is made: n fonts, each used once by a run of its own.
QString notaComFontes(int n)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl");
    for (int i = 0; i < n; ++i)
        rtf += QStringLiteral("{\\f%1 Fonte%1;}").arg(i);
    rtf += QLatin1Char('}');
    for (int i = 0; i < n; i += n / 4)
        rtf += QStringLiteral("{\\f%1 t%1}").arg(i);
    return rtf + QStringLiteral("{\\f%1 ultima}}").arg(n - 1);
}

}  // namespace

TEST(RtfHostileNotes, ThirtyTwoThousandFontsKeepOnlyTheCappedTableAndLaterOnesTakeTheDefault)
{
    const QString nota = notaComFontes(32000);
    ASSERT_GT(nota.size(), 500 * 1024) << "the size of the note that took 44 s";
    const richtext::RtfReadResult lida = richtext::readRtf(nota);
    ASSERT_TRUE(lida.ok) << lida.error.toStdString();
    EXPECT_EQ(lida.content.fonts.size(), richtext::kMaxRtfFonts);
    EXPECT_EQ(lida.content.fonts.last().number, richtext::kMaxRtfFonts - 1);
    ASSERT_NE(lida.content.font(0), nullptr);
    EXPECT_EQ(lida.content.font(0)->name, QStringLiteral("Fonte0"));
    EXPECT_EQ(lida.content.font(31999), nullptr) << "an entry past the cap is not kept";

    QTextDocument documento;
    documento.setDefaultFont(QFont(QStringLiteral("DejaVu Sans")));
    ASSERT_TRUE(richtext::loadRtf(documento, nota).ok());
    EXPECT_EQ(documento.toPlainText(), QStringLiteral("t0t8000t16000t24000ultima"));
    const QTextBlock bloco = documento.firstBlock();
    QTextCursor cursor(bloco);
    cursor.setPosition(bloco.position() + bloco.length() - 2);
    EXPECT_EQ(cursor.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Sans"))
        << "the last run names a font past the cap: the default font";
}

TEST(RtfHostileNotes, ColourTablesAreCappedAndLaterEntriesAreAutomatic)
{
    QString rtf = QStringLiteral("{\\rtf1{\\colortbl;");
    for (int i = 0; i < 20000; ++i)
        rtf += QStringLiteral("\\red%1\\green0\\blue0;").arg(i % 256);
    rtf += QStringLiteral("}{\\cf19999 tarde}{\\cf5 cedo}}");
    const richtext::RtfReadResult lida = richtext::readRtf(rtf);
    ASSERT_TRUE(lida.ok);
    EXPECT_EQ(lida.content.colors.size(), richtext::kMaxRtfColors);
    QTextDocument d;
    ASSERT_TRUE(richtext::loadRtf(d, rtf).ok());
    QTextCursor c(d.firstBlock());
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().foreground().style(), Qt::NoBrush) << "automatic";
    c.setPosition(7);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(4, 0, 0));
}

TEST(RtfHostileNotes, WhatSavingDropsIsNotShownEither)
{
    const QString sujo = QStringLiteral("antes") + QChar(0x07) + QChar(0xFFFC) + QStringLiteral("\tdepois") + QChar(0x1B)
                         + QStringLiteral("\nlinha");
    const struct {
        const char* nome;
        QString texto;
    } casos[] = {
        {"plain text note", sujo},
        {"rtf with control characters and an object mark",
         QStringLiteral("{\\rtf1 antes\\u7?\\u-4?\\tab depois") + QChar(0x1B) + QStringLiteral("\\par linha}")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QTextDocument d;
        ASSERT_TRUE(richtext::loadRtf(d, c.texto).ok());
        const QString mostrado = d.toPlainText();
        EXPECT_EQ(mostrado, QStringLiteral("antes\tdepois\nlinha"));
        // Saved and read again, the note is what was shown.
        QTextDocument relida;
        ASSERT_TRUE(richtext::loadRtf(relida, richtext::toRtf(d)).ok());
        EXPECT_EQ(relida.toPlainText(), mostrado);
        EXPECT_EQ(richtext::rtfToPlainText(c.texto), QStringLiteral("antes\tdepois\nlinha"));
    }
}
