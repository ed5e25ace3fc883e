#pragma once
// What the reader takes out of an RTF document, before it becomes a QTextDocument or
// plain text: paragraphs of runs, each run with the character state it was read in,
// each paragraph with the paragraph state in force at its end, and the document's font
// and colour tables. Plain values only (no Gui), so the reader can be tested and used
// for plain text without a document. Distances are in twips, sizes in half points.
#include <QHash>
#include <QList>
#include <QString>

namespace richtext {

struct RtfCharState {
    int font = -1;           // index into the font table (\f); -1: the default font
    int halfPoints = 24;     // \fs
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;     // \v: never shown, never kept
    int foreground = 0;      // \cf: index into the colour table, 0 automatic
    int background = 0;      // \highlight or \cb

    bool operator==(const RtfCharState&) const = default;
};

enum class RtfAlignment { Left, Center, Right, Justify };
enum class RtfTabKind { Left, Center, Right, Decimal };

struct RtfTab {
    int position = 0;        // twips from the left margin
    RtfTabKind kind = RtfTabKind::Left;
    bool operator==(const RtfTab&) const = default;
};

struct RtfParagraphState {
    RtfAlignment alignment = RtfAlignment::Left;
    int leftIndent = 0;      // \li
    int rightIndent = 0;     // \ri
    int firstLineIndent = 0; // \fi, relative to the left indent
    int spaceBefore = 0;     // \sb
    int spaceAfter = 0;      // \sa
    QList<RtfTab> tabs;

    bool operator==(const RtfParagraphState&) const = default;
};

struct RtfRun {
    QString text;
    RtfCharState state;
};

struct RtfParagraph {
    RtfParagraphState state;
    QList<RtfRun> runs;
};

struct RtfFont {
    int number = 0;          // the \f number the document uses
    QString name;
    int codePage = 0;        // from \fcharset; 0: the document's
};

struct RtfColor {
    bool automatic = true;   // an empty entry
    int red = 0, green = 0, blue = 0;
};

// Whether a character of a text stays in a document: the RTF writer drops control
// characters (a tab and line ends become words of their own) and the object replacement
// character, so the reader and the plain-text path drop them as well.
inline bool keptInDocument(QChar ch)
{
    const char16_t u = ch.unicode();
    return (u >= 0x20 || u == u'\t') && u != 0xFFFC;
}

// A plain text as a document keeps it: line ends stay, what keptInDocument drops goes.
inline QString keptPlainText(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar ch : text)
        if (keptInDocument(ch) || ch == u'\n' || ch == u'\r')
            kept += ch;
    return kept;
}

// A real document has a few dozen fonts and colours; a note with tens of thousands is
// hostile. Entries past these counts are not kept: text that names them takes the
// default font or the automatic colour.
inline constexpr qsizetype kMaxRtfFonts = 1024;
inline constexpr qsizetype kMaxRtfColors = 1024;

struct RtfContent {
    QList<RtfParagraph> paragraphs;  // never empty after a successful read
    // The document ended with a paragraph mark (\par with nothing after it): loading a
    // whole document drops that last empty paragraph, inserting one at a caret keeps
    // the break so that the next insertion starts on a line of its own.
    bool endsWithBreak = false;
    QList<RtfFont> fonts;
    int defaultFont = -1;            // \deff, a font number
    QList<RtfColor> colors;
    // Position in fonts of each font number, kept by addFont, so that looking a font up
    // costs the same however many there are.
    QHash<int, qsizetype> fontPositions;

    // Adds the font unless its number is taken or the table is full; false when not added.
    bool addFont(const RtfFont& f)
    {
        if (fonts.size() >= kMaxRtfFonts || font(f.number))
            return false;
        fontPositions.insert(f.number, fonts.size());
        fonts.append(f);
        return true;
    }

    const RtfFont* font(int number) const
    {
        if (fontPositions.size() == fonts.size()) {
            const auto at = fontPositions.constFind(number);
            return at == fontPositions.cend() ? nullptr : &fonts[*at];
        }
        // Fonts appended without addFont: looked up one by one.
        for (const RtfFont& f : fonts)
            if (f.number == number)
                return &f;
        return nullptr;
    }
};

}  // namespace richtext
