// Malformed RTF gives a clear error or the text it holds, never a crash: a table of
// broken documents, and a bounded loop over mutations of a real one.
#include "richtext/rich_text.h"
#include "tests/support/qt_printers.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <random>

namespace {

// One row of the table: a label for SCOPED_TRACE, the broken input, and the exact plain text
// loadRtf must produce from it.
struct MalformedCase {
    const char* name;
    QString rtf;
    QString text;   // the plain text read
};

QString repeated(const QString& piece, int times) { return piece.repeated(times); }

const QList<MalformedCase>& malformed()
{
    // Built once, on the first call, as a function-local static; the long inputs (a 5000-letter
    // control word, 10000 tab stops) come from repeated.
    static const QList<MalformedCase> cases = {
        {"never_closed", QStringLiteral("{\\rtf1 texto sem fim"), "texto sem fim"},
        {"closed_too_often", QStringLiteral("{\\rtf1 texto}}}} depois do fim"), "texto"},
        {"inner_group_never_closed", QStringLiteral("{\\rtf1 a{\\b negrito"), "anegrito"},
        {"broken_hex_escape", QStringLiteral("{\\rtf1 a\\'zz b\\'4}"), "azz b4"},
        {"backslash_at_the_end", QStringLiteral("{\\rtf1 a\\"), "a"},
        {"font_table_cut_short", QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial"), ""},
        {"colour_table_with_garbage", QStringLiteral("{\\rtf1{\\colortbl ;\\red999\\green-5\\blue;xx;}\\cf1 a\\cf77 b}"),
         "ab"},
        {"unicode_without_number", QStringLiteral("{\\rtf1 a\\u b\\u-99999999999 c}"), "abc"},
        {"binary_longer_than_the_text", QStringLiteral("{\\rtf1 a\\bin999999999 bcd}"), "a"},
        {"huge_parameters", QStringLiteral("{\\rtf1\\fs99999999999999\\li-99999999999\\tx99999999999 \\f-5 x}"), "x"},
        {"control_word_too_long", QStringLiteral("{\\rtf1 \\") + repeated(QStringLiteral("a"), 5000) + QStringLiteral(" x}"),
         "x"},
        {"many_tab_stops", QStringLiteral("{\\rtf1") + repeated(QStringLiteral("\\tx100"), 10000) + QStringLiteral(" x}"), "x"},
        {"nul_and_control_characters", QStringLiteral("{\\rtf1 a") + QChar(0) + QChar(7) + QStringLiteral("b}"), "ab"},
        {"only_the_head", QStringLiteral("{\\rtf"), ""},
    };
    return cases;
}

}  // namespace

TEST(RtfMalformed, BrokenDocumentsAreReadAsFarAsTheyGo)
{
    // Every case must load as ok, not merely avoid a crash; the error text is streamed only to
    // explain a failure.
    for (const MalformedCase& c : malformed()) {
        SCOPED_TRACE(c.name);
        QTextDocument d;
        const auto r = richtext::loadRtf(d, c.rtf);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(d.toPlainText(), c.text);
        // What was read can always be written and read again.
        QTextDocument again;
        // Whatever was salvaged must write RTF that loads again, so the writer never emits
        // something the reader refuses.
        EXPECT_TRUE(richtext::loadRtf(again, richtext::toRtf(d)).ok());
    }
}

TEST(RtfMalformed, NestingBeyondAnyRealDocumentIsRefusedWithAMessageAndChangesNothing)
{
    // 200000 opening braces, none of them closed, before any text.
    const QString deep = QStringLiteral("{\\rtf1 ") + QStringLiteral("{").repeated(200000) + QStringLiteral("x");
    QTextDocument d;
    // Preset text shows that a refused load leaves the target document untouched.
    d.setPlainText(QStringLiteral("antes"));
    const auto r = richtext::loadRtf(d, deep);
    EXPECT_EQ(r.kind, richtext::RtfLoadResult::Kind::Error);
    EXPECT_EQ(r.error, QStringLiteral("O texto RTF é inválido: há grupos aninhados demais."));
    EXPECT_EQ(d.toPlainText(), QStringLiteral("antes"));

    // insertRtf at a cursor must refuse the same input and also leave the document as it was.
    QTextCursor cursor(&d);
    EXPECT_FALSE(richtext::insertRtf(cursor, deep).ok());
    EXPECT_EQ(d.toPlainText(), QStringLiteral("antes"));

    // The plain-text extractor returns an empty string and reports, through its out-parameter, the
    // same message loadRtf gave.
    QString erro;
    EXPECT_EQ(richtext::rtfToPlainText(deep, &erro), QString());
    EXPECT_EQ(erro, r.error);
}

// Mutations of a document that uses the whole subset: characters inserted, removed and
// replaced with those that matter to the reader. Every result is an error with a message
// or a document that can be written and read back.
TEST(RtfMalformed, MutatedDocumentsNeverCrashTheReader)
{
    const QString base = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}{\\f1\\fcharset204 Arial;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator x;}\\viewkind4\\uc1\\pard\\qc\\li720\\tx1440\\b\\f0\\fs16 "
        "Ocorr\\'eancia: \\u937?\\b0\\par {\\pict\\bin2 {}}\\f1 \\'cf\\cf1 x\\tab y\\line z\\par}");
    // Characters that change how the reader parses: braces, backslash, apostrophe, star, digits,
    // hex and control-word letters, semicolon, minus, whitespace, question mark, an accented
    // letter and a lone high surrogate.
    const QString alphabet = QStringLiteral("{}\\'*0123456789abcdefuxpr;- \n\r\t?") + QChar(0x00e9) + QChar(0xd83d);
    // A fixed seed makes the 3000 mutations identical on every run, so a failure reproduces;
    // SCOPED_TRACE prints the exact mutated text.
    std::mt19937 random(20240611);
    for (int iteration = 0; iteration < 3000; ++iteration) {
        QString rtf = base;
        // Between 1 and 12 edits per iteration.
        const int edits = 1 + static_cast<int>(random() % 12);
        for (int e = 0; e < edits; ++e) {
            // The position runs from 0 to size inclusive so an insertion can append at the end;
            // removal and replacement check at < size because that last index is past the string.
            const qsizetype at = static_cast<qsizetype>(random() % static_cast<unsigned>(rtf.size() + 1));
            const QChar c = alphabet.at(static_cast<qsizetype>(random() % static_cast<unsigned>(alphabet.size())));
            switch (random() % 3) {
            case 0: rtf.insert(at, c); break;
            case 1:
                if (at < rtf.size())
                    rtf.remove(at, 1 + static_cast<qsizetype>(random() % 4));
                break;
            default:
                if (at < rtf.size())
                    rtf[at] = c;
                break;
            }
        }
        SCOPED_TRACE(rtf.toStdString());
        QTextDocument d;
        const auto r = richtext::loadRtf(d, rtf);
        // A refusal is acceptable only if it carries a message.
        if (!r.ok()) {
            EXPECT_FALSE(r.error.isEmpty());
            continue;
        }
        QTextDocument again;
        // A loaded document must write RTF that reloads with the same plain text, and the
        // plain-text extractor must report no error for input loadRtf accepted.
        ASSERT_TRUE(richtext::loadRtf(again, richtext::toRtf(d)).ok());
        EXPECT_EQ(again.toPlainText(), d.toPlainText());
        QString erro;
        richtext::rtfToPlainText(rtf, &erro);
        EXPECT_TRUE(erro.isEmpty());
    }
}
