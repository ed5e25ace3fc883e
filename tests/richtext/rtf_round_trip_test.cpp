// Documents read from RTF, written back and read again keep their text and formats; what
// the first read gives is what the RTF says.
#include "richtext/rich_text.h"
#include "tests/richtext/rich_text_facts.h"
#include "tests/support/qt_printers.h"

#include <QMap>
#include <QTextOption>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// One document of the table: a name for the generated test and its RTF source.
struct RoundTripCase {
    const char* name;
    const char* rtf;
};
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

// Each row exercises one area of formatting; the tests below also pick rows by index 0 to 6, so
// reordering the table changes what they check.
const RoundTripCase kDocuments[] = {
    {"fonts_and_sizes",
     R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil\fcharset0 Tahoma;}{\f1\fswiss\fcharset0 Arial;}{\f2\fmodern Courier New;}}
\viewkind4\uc1\pard\f0\fs16 Tahoma oito \f1\fs24 Arial doze \f2\fs40 Courier vinte\par
})"},
    {"bold_italic_underline_strike",
     R"({\rtf1\ansi{\fonttbl{\f0 Tahoma;}}\pard\f0\fs20 normal \b negrito\b0  \i it\'e1lico\i0  \ul sublinhado\ulnone  \strike riscado\strike0  \b\i\ul tudo\plain  fim\par})"},
    {"colours",
     R"({\rtf1\ansi{\fonttbl{\f0 Tahoma;}}{\colortbl ;\red255\green0\blue0;\red0\green128\blue0;\red255\green255\blue0;}
\pard\f0\fs20\cf1 vermelho \cf2 verde\cf0  autom\'e1tico \highlight3 marcado\highlight0  sem marca\par})"},
    {"alignment_and_indents",
     R"({\rtf1\ansi{\fonttbl{\f0 Tahoma;}}\pard\ql\f0\fs20 esquerda\par\pard\qc centro\par\pard\qr direita\par
\pard\qj justificado com recuo\li720\ri360\fi-360\sb120\sa240\par\pard sem recuo\par})"},
    {"tabs",
     R"({\rtf1\ansi{\fonttbl{\f0 Tahoma;}}\pard\tx1440\tqr\tx4320\tqc\tx5760\tqdec\tx7200\f0\fs20 a\tab b\tab c\tab 1,5\par})"},
    {"accents_and_code_page_characters",
     R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Tahoma;}}\pard\f0\fs20 A\'e7\'e3o, cora\'e7\'e3o, \'c9poca \'80 \'93aspas\'94 \endash  \emdash\par})"},
    {"characters_outside_latin1",
     R"({\rtf1\ansi\uc1{\fonttbl{\f0 Tahoma;}}\pard\f0\fs20 \u937?mega \u8364?uro \u-26885?\u-10179?\u-8704? fim\par})"},
    {"line_breaks_inside_a_paragraph",
     R"({\rtf1\ansi{\fonttbl{\f0 Tahoma;}}\pard\f0\fs20 primeira\line segunda\par\par terceira ap\'f3s vazio\par})"},
    {"escaped_braces_and_backslashes",
     R"({\rtf1\ansi{\fonttbl{\f0 Tahoma;}}\pard\f0\fs20 chaves \{ e \} e barra \\ fim\par})"},
};

class RtfRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

}  // namespace

TEST_P(RtfRoundTrip, WrittenBackAndReadAgainKeepsTextAndFormats)
{
    QTextDocument first;
    const auto loaded = richtext::loadRtf(first, QString::fromUtf8(GetParam().rtf));
    // The first load must be recognised as RTF rather than fall back to plain text, or the
    // comparison would say nothing about the reader.
    ASSERT_EQ(loaded.kind, richtext::RtfLoadResult::Kind::Rtf) << loaded.error.toStdString();

    const QString written = richtext::toRtf(first);
    QTextDocument second;
    // The written text must itself be read as RTF.
    ASSERT_EQ(richtext::loadRtf(second, written).kind, richtext::RtfLoadResult::Kind::Rtf);
    // Compares every block and fragment fact of both documents and prints the written RTF on
    // failure.
    EXPECT_EQ(factsOf(second), factsOf(first)) << written.toStdString();
    // Writing is stable: the second document writes the same text.
    EXPECT_EQ(richtext::toRtf(second), written);
}

INSTANTIATE_TEST_SUITE_P(Documents, RtfRoundTrip, ::testing::ValuesIn(kDocuments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfReading, FontsAndSizesComeFromTheFontTableAndHalfPoints)
{
    QTextDocument d;
    // \fs counts half points: fs16 gives 8, fs24 gives 12 and fs40 gives 20.
    richtext::loadRtf(d, QString::fromUtf8(kDocuments[0].rtf));
    const QList<BlockFacts> b = factsOf(d);
    ASSERT_EQ(b.size(), 1);
    ASSERT_EQ(b[0].fragments.size(), 3);
    EXPECT_EQ(b[0].fragments[0].family, QStringLiteral("Tahoma"));
    EXPECT_EQ(b[0].fragments[0].points, 8.0);
    EXPECT_EQ(b[0].fragments[1].family, QStringLiteral("Arial"));
    EXPECT_EQ(b[0].fragments[1].points, 12.0);
    EXPECT_EQ(b[0].fragments[2].family, QStringLiteral("Courier New"));
    EXPECT_EQ(b[0].fragments[2].points, 20.0);
    EXPECT_EQ(b[0].text, QStringLiteral("Tahoma oito Arial doze Courier vinte"));
}

TEST(RtfReading, CharacterFormatsSwitchOnAndOff)
{
    QTextDocument d;
    richtext::loadRtf(d, QString::fromUtf8(kDocuments[1].rtf));
    const QList<BlockFacts> b = factsOf(d);
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0].text, QStringLiteral("normal negrito itálico sublinhado riscado tudo fim"));
    // Fragments are keyed by trimmed text because the spaces between words may fall at either edge
    // of a run; a missing key yields a default FragmentFacts with every flag false.
    QMap<QString, FragmentFacts> porTexto;
    for (const FragmentFacts& f : b[0].fragments)
        porTexto[f.text.trimmed()] = f;
    EXPECT_TRUE(porTexto[QStringLiteral("negrito")].bold);
    EXPECT_FALSE(porTexto[QStringLiteral("negrito")].italic);
    EXPECT_TRUE(porTexto[QStringLiteral("itálico")].italic);
    EXPECT_TRUE(porTexto[QStringLiteral("sublinhado")].underline);
    EXPECT_TRUE(porTexto[QStringLiteral("riscado")].strike);
    const FragmentFacts tudo = porTexto[QStringLiteral("tudo")];
    EXPECT_TRUE(tudo.bold && tudo.italic && tudo.underline);
    const FragmentFacts fim = porTexto[QStringLiteral("fim")];
    // \plain comes right after the all-three run and before " fim".
    EXPECT_FALSE(fim.bold || fim.italic || fim.underline || fim.strike) << "\\plain resets every format";
}

TEST(RtfReading, ColoursComeFromTheColourTableAndZeroIsAutomatic)
{
    QTextDocument d;
    richtext::loadRtf(d, QString::fromUtf8(kDocuments[2].rtf));
    const QList<FragmentFacts> f = factsOf(d).value(0).fragments;
    // Indices follow the order of runs: \cf1 red, \cf2 green, \cf0 automatic, \highlight3 the
    // third table entry (yellow, after the empty entry 0), then \highlight0 with no background.
    ASSERT_GE(f.size(), 5);
    EXPECT_EQ(f[0].foreground, QColor(255, 0, 0));
    EXPECT_EQ(f[1].foreground, QColor(0, 128, 0));
    EXPECT_FALSE(f[2].foreground.isValid());
    EXPECT_EQ(f[3].background, QColor(255, 255, 0));
    EXPECT_FALSE(f[4].background.isValid());
}

TEST(RtfReading, ParagraphsKeepAlignmentIndentsSpacingAndTabs)
{
    QTextDocument d;
    richtext::loadRtf(d, QString::fromUtf8(kDocuments[3].rtf));
    const QList<BlockFacts> b = factsOf(d);
    // Five \par marks give five blocks, the last one after a fresh \pard.
    ASSERT_EQ(b.size(), 5);
    EXPECT_EQ(b[0].alignment, Qt::AlignLeft);
    EXPECT_EQ(b[1].alignment, Qt::AlignHCenter);
    EXPECT_EQ(b[2].alignment, Qt::AlignRight);
    EXPECT_EQ(b[3].alignment, Qt::AlignJustify);
    // 720 twips = half an inch = 48 units of a 96-dpi document.
    EXPECT_DOUBLE_EQ(b[3].left, 48.0);
    EXPECT_DOUBLE_EQ(b[3].right, 24.0);
    EXPECT_DOUBLE_EQ(b[3].indent, -24.0);
    EXPECT_DOUBLE_EQ(b[3].before, 8.0);
    EXPECT_DOUBLE_EQ(b[3].after, 16.0);
    EXPECT_EQ(b[4].left, 0.0) << "\\pard resets the paragraph";

    QTextDocument t;
    richtext::loadRtf(t, QString::fromUtf8(kDocuments[4].rtf));
    const BlockFacts tabs = factsOf(t).value(0);
    EXPECT_EQ(tabs.text, QStringLiteral("a\tb\tc\t1,5"));
    // \tx1440, 4320, 5760 and 7200 give 96, 288, 384 and 480; \tqr, \tqc and \tqdec come before
    // the \tx they modify, so the types read left, right, center, delimiter.
    EXPECT_EQ(tabs.tabs, (QList<double>{96.0, 288.0, 384.0, 480.0}));
    EXPECT_EQ(tabs.tabTypes, (QList<int>{QTextOption::LeftTab, QTextOption::RightTab, QTextOption::CenterTab,
                                         QTextOption::DelimiterTab}));
}

TEST(RtfReading, HexEscapesAndUnicodeBecomeTheirCharacters)
{
    QTextDocument a;
    richtext::loadRtf(a, QString::fromUtf8(kDocuments[5].rtf));
    // Hex escapes follow code page 1252, and the \endash and \emdash control words become dash
    // characters.
    EXPECT_EQ(a.toPlainText(), QStringLiteral("Ação, coração, Época € “aspas” – —"));

    QTextDocument u;
    richtext::loadRtf(u, QString::fromUtf8(kDocuments[6].rtf));
    EXPECT_EQ(u.toPlainText(), QStringLiteral("Ωmega €uro 電😀 fim"));
}

TEST(RtfWriting, CharactersOutsideAsciiAreEscapedAndTheTextStaysSevenBit)
{
    QTextDocument d;
    d.setPlainText(QStringLiteral("Ação € Ω 😀 {x} \\ fim"));
    const QString rtf = richtext::toRtf(d);
    for (QChar c : rtf)
        ASSERT_LT(c.unicode(), 0x80) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QLatin1String("A\\'e7\\'e3o \\'80 \\u937?")));
    EXPECT_TRUE(rtf.contains(QLatin1String("\\u-10179?\\u-8704?")));
    EXPECT_TRUE(rtf.contains(QLatin1String("\\{x\\} \\\\ fim")));
    QTextDocument back;
    richtext::loadRtf(back, rtf);
    EXPECT_EQ(back.toPlainText(), d.toPlainText());
}

TEST(RtfWriting, EmptyParagraphsAndAnEmptyDocumentSurvive)
{
    // A null string, a single newline (two empty blocks) and text with an empty middle paragraph
    // and a trailing newline; the block count must survive as well as the text.
    for (const QString& text : {QString(), QStringLiteral("\n"), QStringLiteral("a\n\nb\n")}) {
        SCOPED_TRACE(text.toStdString());
        QTextDocument d;
        d.setPlainText(text);
        QTextDocument back;
        richtext::loadRtf(back, richtext::toRtf(d));
        EXPECT_EQ(back.toPlainText(), d.toPlainText());
        EXPECT_EQ(back.blockCount(), d.blockCount());
    }
}
