// The core's RTF text: what escaping does to every kind of character, and that control
// words go in as given.
#include "common/text/rtf_writer.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

TEST(RtfWriter, TextIsEscapedSoItCannotChangeTheDocument)
{
    struct Case {
        QString text;
        QString rtf;
    };
    const Case cases[] = {
        {QStringLiteral("simples"), QStringLiteral("simples")},
        {QStringLiteral("a{b}c\\d"), QStringLiteral("a\\{b\\}c\\\\d")},
        {QStringLiteral("}\\par{\\rtf1"), QStringLiteral("\\}\\\\par\\{\\\\rtf1")},
        {QStringLiteral("Ocorrência ação"), QStringLiteral("Ocorr\\'eancia a\\'e7\\'e3o")},
        {QStringLiteral("€ “x” —"), QStringLiteral("\\'80 \\'93x\\'94 \\'97")},
        {QStringLiteral("Ω 電"), QStringLiteral("\\u937? \\u-26885?")},
        {QStringLiteral("😀"), QStringLiteral("\\u-10179?\\u-8704?")},
        {QStringLiteral("a\tb"), QStringLiteral("a\\tab b")},
        {QStringLiteral("l1\r\nl2\rl3\nl4"), QStringLiteral("l1\\line l2\\line l3\\line l4")},
        {QStringLiteral("a") + QChar(0) + QChar(7) + QStringLiteral("b"), QStringLiteral("ab")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(rtf::escapeText(c.text), c.rtf);
    }
}

TEST(RtfWriter, TheCodePageMapsBothWays)
{
    // Every byte maps to a character and back, so all 256 values round-trip.
    for (int b = 0; b < 256; ++b) {
        const QChar c = rtf::cp1252Char(static_cast<unsigned char>(b));
        EXPECT_EQ(rtf::cp1252Byte(c), b) << b;
    }
    // A character outside the code page, such as Ω, gives -1.
    EXPECT_EQ(rtf::cp1252Byte(QChar(0x03A9)), -1);
}

TEST(RtfWriter, ControlWordsGoInAsGivenAndTextEscaped)
{
    RtfWriter w;
    // raw inserts control words unchanged, while text is escaped, so the braces in {Título} cannot
    // open or close a group.
    w.raw(QStringLiteral("{\\rtf1\\ansi ")).raw(QStringLiteral("\\b ")).text(QStringLiteral("{Título}")).raw(
        QStringLiteral("\\b0\\par }"));
    EXPECT_EQ(w.result(), QStringLiteral("{\\rtf1\\ansi \\b \\{T\\'edtulo\\}\\b0\\par }"));
}
