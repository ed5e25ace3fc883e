/*
 * Turns a QTextDocument into plain value records that tests compare with == and that googletest
 * prints through the PrintTo overloads when an expectation fails. factsOf walks the blocks in
 * document order, copying each paragraph's format values and tab stops, then the fragments of that
 * block with their character formats. The block overload of PrintTo prints its own fields and then
 * calls the fragment overload for each fragment, so one failure line shows both levels.
 */
#include "tests/richtext/rich_text_facts.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

QList<BlockFacts> factsOf(const QTextDocument& document)
{
    QList<BlockFacts> blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat f = block.blockFormat();
        BlockFacts b;
        b.text = block.text();
        // Only the horizontal bits are kept, so a vertical alignment flag cannot make two
        // otherwise equal blocks differ.
        b.alignment = f.alignment() & Qt::AlignHorizontal_Mask;
        b.left = f.leftMargin();
        b.right = f.rightMargin();
        b.indent = f.textIndent();
        b.before = f.topMargin();
        b.after = f.bottomMargin();
        // Positions and types go into two parallel lists at the same index; PrintTo reads them
        // pairwise and relies on both having the same length.
        for (const QTextOption::Tab& t : f.tabPositions()) {
            b.tabs << t.position;
            b.tabTypes << static_cast<int>(t.type);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat c = fragment.charFormat();
            FragmentFacts x;
            x.text = fragment.text();
            // Only the first family is recorded; value(0) yields an empty string when the format
            // names no family.
            x.family = c.fontFamilies().toStringList().value(0);
            x.points = c.fontPointSize();
            // Any weight above Medium counts as bold, so DemiBold, Bold and heavier weights all
            // compare equal.
            x.bold = c.fontWeight() > QFont::Medium;
            x.italic = c.fontItalic();
            x.underline = c.fontUnderline();
            x.strike = c.fontStrikeOut();
            // Colours are taken only when the property is set; otherwise the QColor stays invalid,
            // the header's mark for automatic, and PrintTo then leaves out fg= or bg=.
            if (c.hasProperty(QTextFormat::ForegroundBrush))
                x.foreground = c.foreground().color();
            if (c.hasProperty(QTextFormat::BackgroundBrush))
                x.background = c.background().color();
            b.fragments << x;
        }
        blocks << b;
    }
    return blocks;
}

void PrintTo(const FragmentFacts& f, std::ostream* os)
{
    *os << "{\"" << f.text.toStdString() << "\" " << f.family.toStdString() << ' ' << f.points << "pt"
        << (f.bold ? " b" : "") << (f.italic ? " i" : "") << (f.underline ? " u" : "") << (f.strike ? " s" : "");
    if (f.foreground.isValid())
        *os << " fg=" << f.foreground.name().toStdString();
    if (f.background.isValid())
        *os << " bg=" << f.background.name().toStdString();
    *os << '}';
}

void PrintTo(const BlockFacts& b, std::ostream* os)
{
    *os << "[\"" << b.text.toStdString() << "\" align=" << int(b.alignment) << " li=" << b.left << " ri=" << b.right
        << " fi=" << b.indent << " sb=" << b.before << " sa=" << b.after << " tabs=";
    // Each stop prints as position/type, for example 96/0 for a left tab at 96 units.
    for (qsizetype i = 0; i < b.tabs.size(); ++i)
        *os << b.tabs[i] << '/' << b.tabTypes[i] << ' ';
    for (const FragmentFacts& f : b.fragments)
        PrintTo(f, os);
    *os << ']';
}
