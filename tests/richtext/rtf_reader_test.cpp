// What the reader keeps and what it skips: destinations it does not know, pictures and
// binary data, \u fallbacks, code pages of fonts, text that is not RTF, insertion at a
// cursor, and the plain text of a document.
#include "richtext/rich_text.h"
#include "tests/richtext/rich_text_facts.h"
#include "tests/support/qt_printers.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Loads UTF-8 RTF into a fresh document and records a non-fatal failure if the load is not ok,
// still returning the plain text so the caller's comparison runs too.
QString plain(const char* rtf)
{
    QTextDocument d;
    const auto r = richtext::loadRtf(d, QString::fromUtf8(rtf));
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return d.toPlainText();
}

struct SkipCase {
    const char* name;
    const char* rtf;
    const char* text;
};
// Gives the parameterised test a readable case name in failure output.
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

// Each row holds content that must be dropped and the text expected around it; spaces on both
// sides of a dropped group remain, hence the double spaces in "antes  depois" and "visível  de
// novo".
const SkipCase kSkipped[] = {
    {"generator_marked_with_star", R"({\rtf1{\*\generator Riched20 10.0.19041;}antes {\*\qualquer coisa {aninhada}} depois})",
     "antes  depois"},
    {"picture_in_hex", R"({\rtf1 texto {\pict\wmetafile8\picw100\pich100 0100090000035a00000000003100000000000400}fim})",
     "texto fim"},
    {"picture_inside_shppict", R"({\rtf1 a{\*\shppict{\pict\pngblip 89504e47}}{\nonshppict{\pict\wmetafile8 0100}}b})", "ab"},
    {"document_information", R"({\rtf1{\info{\title T\'edtulo}{\author Fulano}}corpo})", "corpo"},
    {"style_sheet_and_lists", R"({\rtf1{\stylesheet{\s0 Normal;}}{\*\listtable{\list{\listlevel}}}item})", "item"},
    {"header_and_footer", R"({\rtf1{\header cabe\'e7alho}{\footer rodap\'e9}corpo})", "corpo"},
    {"field_keeps_its_result", R"({\rtf1 veja {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt o s\'edtio}} agora})",
     "veja o sítio agora"},
    {"binary_data", "{\\rtf1 a{\\object\\objdata\\bin4 {}\\\\}b}", "ab"},
    {"binary_outside_an_object", "{\\rtf1 a\\bin3 }{\\b}", "ab"},
    {"hidden_text", R"({\rtf1 vis\'edvel {\v oculto} de novo})", "visível  de novo"},
    {"unknown_control_words", R"({\rtf1\nadaassim\outracoisa42 texto\zzz  fim})", "texto fim"},
};

class RtfSkipped : public ::testing::TestWithParam<SkipCase> {};

}  // namespace

TEST_P(RtfSkipped, ContentIsLeftOutAndTheTextAroundIsKept)
{
    EXPECT_EQ(plain(GetParam().rtf), QString::fromUtf8(GetParam().text));
}

// The lambda turns each row's name into the generated test's suffix, so names must stay unique and
// usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Destinations, RtfSkipped, ::testing::ValuesIn(kSkipped),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfReading, UnicodeFallbacksAreSkippedByTheCountOfUc)
{
    EXPECT_EQ(plain(R"({\rtf1\uc1 a\u233?b})"), QStringLiteral("aéb"));
    // A hex escape as fallback counts as one skipped character.
    EXPECT_EQ(plain(R"({\rtf1\uc1 a\u8364\'80b})"), QStringLiteral("a€b"));
    EXPECT_EQ(plain(R"({\rtf1\uc2 a\u8364EUb})"), QStringLiteral("a€b"));
    EXPECT_EQ(plain(R"({\rtf1\uc0 a\u8364 b})"), QStringLiteral("a€b"));
    // The count belongs to the group.
    EXPECT_EQ(plain(R"({\rtf1\uc1{\uc3 \u8364abc}\u8364?x})"), QStringLiteral("€€x"));
}

TEST(RtfReading, HexEscapesFollowTheCodePageOfTheirFont)
{
    // The same kind of escape decodes by the charset of the current font: f0 with charset 0 and f1
    // with charset 204 give different scripts.
    EXPECT_EQ(plain(R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset204 Arial Cyr;}}
\f0 \'e9 \f1 \'cf\'f0\'e8\'e2\'e5\'f2})"),
              QStringLiteral("é Привет"));
    // Without a font table, \ansicpg alone sets the code page for hex escapes.
    EXPECT_EQ(plain(R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})"), QStringLiteral("При"));
}

TEST(RtfReading, FontNamesMayHoldEscapesAndNestedGroups)
{
    QTextDocument d;
    // The nested panose group inside a font entry is skipped, and the hex escape inside a font
    // name is decoded into the name.
    richtext::loadRtf(d, QString::fromUtf8(
                             R"({\rtf1{\fonttbl{\f0\froman{\*\panose 02020603050405020304}Times New Roman;}{\f1 Fonte S\'e3o;}}\f1 x})"));
    // value(0) returns a default when a list is empty, so a missing block or fragment fails the
    // comparison instead of crashing.
    EXPECT_EQ(factsOf(d).value(0).fragments.value(0).family, QStringLiteral("Fonte São"));
}

TEST(RtfReading, TextThatIsNotRtfIsTakenAsPlainText)
{
    QTextDocument d;
    // Without an RTF head the text is loaded as it stands, braces and backslashes included, and
    // the result kind says so.
    const auto r = richtext::loadRtf(d, QStringLiteral("Anotação simples\nsegunda linha {com} \\chaves"));
    EXPECT_EQ(r.kind, richtext::RtfLoadResult::Kind::PlainText);
    EXPECT_EQ(d.toPlainText(), QStringLiteral("Anotação simples\nsegunda linha {com} \\chaves"));

    QTextDocument vazio;
    // An empty string is plain text too and leaves the document empty.
    EXPECT_EQ(richtext::loadRtf(vazio, QString()).kind, richtext::RtfLoadResult::Kind::PlainText);
    EXPECT_TRUE(vazio.isEmpty());
}

TEST(RtfReading, DocumentsInsertedAtTheCursorEachStartOnALineOfTheirOwn)
{
    QTextDocument d;
    // One cursor is reused, so each insert lands after the previous note.
    QTextCursor cursor(&d);
    for (const char* nota : {R"({\rtf1\pard primeira nota\par})", R"({\rtf1\pard segunda\par linha dois\par})",
                             R"({\rtf1\pard terceira sem marca final})"}) {
        const auto r = richtext::insertRtf(cursor, QString::fromUtf8(nota));
        ASSERT_TRUE(r.ok());
    }
    // Each note starts its own line whether or not it ends with \par, and a final \par adds no
    // empty line between notes.
    EXPECT_EQ(d.toPlainText(), QStringLiteral("primeira nota\nsegunda\nlinha dois\nterceira sem marca final"));
}

TEST(RtfPlainText, ParagraphsAndLineBreaksBecomeNewlinesAndTheTextIsTrimmed)
{
    // \par and \line both become newlines, \~ becomes a plain space, hidden text is dropped, and
    // the leading space and trailing paragraph marks are trimmed away.
    EXPECT_EQ(richtext::rtfToPlainText(QStringLiteral(
                  R"({\rtf1\ansi{\fonttbl{\f0 Tahoma;}}\pard\f0  \b T\'edtulo\b0\par Linha\line quebrada\tab x\~y{\v oculto}\par\par})")),
              QStringLiteral("Título\nLinha\nquebrada\tx y"));
    // Text that is not RTF is trimmed as well, and an empty input gives an empty result.
    EXPECT_EQ(richtext::rtfToPlainText(QStringLiteral("  texto simples  ")), QStringLiteral("texto simples"));
    EXPECT_EQ(richtext::rtfToPlainText(QString()), QString());
}
