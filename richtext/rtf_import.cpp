// RTF into a QTextDocument (whole or at a cursor) and into plain text, from what the
// reader gathered.
#include "richtext/rich_text.h"
#include "richtext/rtf_reader.h"
#include "richtext/rtf_units.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace richtext {

namespace {

// Zero distances and an empty tab list are left unset, so the format carries those properties only
// when the RTF gave them. This mirrors the writer, which omits zero distances.
QTextBlockFormat blockFormat(const RtfParagraphState& s)
{
    QTextBlockFormat f;
    switch (s.alignment) {
    case RtfAlignment::Left: f.setAlignment(Qt::AlignLeft); break;
    case RtfAlignment::Center: f.setAlignment(Qt::AlignHCenter); break;
    case RtfAlignment::Right: f.setAlignment(Qt::AlignRight); break;
    case RtfAlignment::Justify: f.setAlignment(Qt::AlignJustify); break;
    }
    if (s.leftIndent)
        f.setLeftMargin(unitsFromTwips(s.leftIndent));
    if (s.rightIndent)
        f.setRightMargin(unitsFromTwips(s.rightIndent));
    if (s.firstLineIndent)
        f.setTextIndent(unitsFromTwips(s.firstLineIndent));
    if (s.spaceBefore)
        f.setTopMargin(unitsFromTwips(s.spaceBefore));
    if (s.spaceAfter)
        f.setBottomMargin(unitsFromTwips(s.spaceAfter));
    if (!s.tabs.isEmpty()) {
        QList<QTextOption::Tab> tabs;
        for (const RtfTab& t : s.tabs) {
            QTextOption::TabType type = QTextOption::LeftTab;
            QChar delimiter;
            switch (t.kind) {
            case RtfTabKind::Left: break;
            case RtfTabKind::Center: type = QTextOption::CenterTab; break;
            case RtfTabKind::Right: type = QTextOption::RightTab; break;
            case RtfTabKind::Decimal:
                type = QTextOption::DelimiterTab;
                // A decimal tab becomes a delimiter tab aligned on a comma. The writer turns any
                // delimiter tab back into \tqdec.
                delimiter = QLatin1Char(',');
                break;
            }
            tabs.append(QTextOption::Tab(unitsFromTwips(t.position), type, delimiter));
        }
        f.setTabPositions(tabs);
    }
    return f;
}

// Index 0, an index past the table, or an empty table entry all give an invalid QColor. The caller
// then sets no colour, so the run stays automatic.
QColor colorAt(const RtfContent& c, int index)
{
    if (index <= 0 || index >= c.colors.size() || c.colors[index].automatic)
        return {};
    const RtfColor& rgb = c.colors[index];
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Every run gets its family and size explicitly (the document's default family when the
// RTF names none), so that a document written back and read again is the same document.
QTextCharFormat charFormat(const RtfCharState& s, const RtfContent& c, const QString& defaultFamily)
{
    QTextCharFormat f;
    // A run with no \f uses the \deff font. If that number is not in the table, or the font has no
    // name, the document's default family is used.
    const RtfFont* font = c.font(s.font >= 0 ? s.font : c.defaultFont);
    f.setFontFamilies(QStringList{font && !font->name.isEmpty() ? font->name : defaultFamily});
    // Half points become points, for example \fs21 gives 10.5 pt.
    f.setFontPointSize(s.halfPoints / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strike);
    if (const QColor fg = colorAt(c, s.foreground); fg.isValid())
        f.setForeground(fg);
    if (const QColor bg = colorAt(c, s.background); bg.isValid())
        f.setBackground(bg);
    return f;
}

// The whole insertion is one edit block, so it undoes in one step. Paragraphs after the first
// become new blocks carrying their own format.
void insertContent(QTextCursor& cursor, const RtfContent& c, bool keepFinalBreak)
{
    const QString defaultFamily = cursor.document()->defaultFont().family();
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < c.paragraphs.size(); ++i) {
        const RtfParagraph& p = c.paragraphs[i];
        const QTextBlockFormat format = blockFormat(p.state);
        // The first paragraph continues the block at the cursor; it takes the RTF's
        // paragraph format only when that block is still empty.
        if (i > 0)
            cursor.insertBlock(format);
        else if (cursor.block().length() <= 1)
            cursor.setBlockFormat(format);
        for (const RtfRun& run : p.runs)
            cursor.insertText(run.text, charFormat(run.state, c, defaultFamily));
    }
    // Only insertion keeps the final mark. A new block with the last paragraph's format leaves the
    // cursor on a line of its own.
    if (keepFinalBreak && c.endsWithBreak)
        cursor.insertBlock(c.paragraphs.isEmpty() ? QTextBlockFormat() : blockFormat(c.paragraphs.last().state));
    cursor.endEditBlock();
}

// Reads the RTF and hands its content on; text that is not RTF goes to `plain`.
template <typename Plain, typename Content>
RtfLoadResult readThen(const QString& rtf, Plain plain, Content content)
{
    // Exactly one outcome: text that is not RTF goes to the plain callback; a failed read returns
    // the error and runs neither callback, so the target is left as it was; a good read goes to
    // the content callback.
    if (!looksLikeRtf(rtf)) {
        plain();
        return {RtfLoadResult::Kind::PlainText, {}};
    }
    RtfReadResult read = readRtf(rtf);
    if (!read.ok)
        return {RtfLoadResult::Kind::Error, read.error};
    content(read.content);
    return {RtfLoadResult::Kind::Rtf, {}};
}

}  // namespace

RtfLoadResult loadRtf(QTextDocument& document, const QString& rtf)
{
    return readThen(
        rtf, [&] { document.setPlainText(keptPlainText(rtf)); },
        [&](const RtfContent& content) {
            // The document is cleared only after the read has succeeded, so a refused RTF leaves
            // the old content in place.
            document.clear();
            QTextCursor cursor(&document);
            // false drops the final paragraph mark, so a loaded document does not end with an
            // extra empty line.
            insertContent(cursor, content, false);
        });
}

RtfLoadResult insertRtf(QTextCursor& cursor, const QString& rtf)
{
    return readThen(
        rtf, [&] { cursor.insertText(keptPlainText(rtf)); },
        [&](const RtfContent& content) { insertContent(cursor, content, true); });
}

// Paragraphs are joined with "\n". Line breaks, which the reader gives as U+2028, also become
// "\n". Non-breaking spaces become spaces and soft hyphens are removed, so the result holds only
// ordinary characters.
QString rtfToPlainText(const QString& rtf, QString* error)
{
    if (!looksLikeRtf(rtf))
        return keptPlainText(rtf).trimmed();
    const RtfReadResult read = readRtf(rtf);
    if (!read.ok) {
        if (error)
            *error = read.error;
        return {};
    }
    QString text;
    for (qsizetype i = 0; i < read.content.paragraphs.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        for (const RtfRun& run : read.content.paragraphs[i].runs)
            text += run.text;
    }
    text.replace(QChar(0x2028), QLatin1Char('\n'));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text.remove(QChar(0x00AD));
    return text.trimmed();
}

}  // namespace richtext
