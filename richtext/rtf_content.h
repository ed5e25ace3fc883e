#pragma once
// What the reader takes out of an RTF document, before it becomes a QTextDocument or
// plain text: paragraphs of runs, each run with the character state it was read in,
// each paragraph with the paragraph state in force at its end, and the document's font
// and colour tables. Plain values only (no Gui), so the reader can be tested and used
// for plain text without a document. Distances are in twips, sizes in half points.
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

struct RtfContent {
    QList<RtfParagraph> paragraphs;  // never empty after a successful read
    // The document ended with a paragraph mark (\par with nothing after it): loading a
    // whole document drops that last empty paragraph, inserting one at a caret keeps
    // the break so that the next insertion starts on a line of its own.
    bool endsWithBreak = false;
    QList<RtfFont> fonts;
    int defaultFont = -1;            // \deff, a font number
    QList<RtfColor> colors;

    const RtfFont* font(int number) const
    {
        for (const RtfFont& f : fonts)
            if (f.number == number)
                return &f;
        return nullptr;
    }
};

}  // namespace richtext
