// A QTextDocument written as RTF. Every fragment is written as a group with its whole
// character format, so what the reader gives back is exactly what was written; every
// paragraph ends with \par (the reader drops the mark after the last one).
#include "richtext/rich_text.h"
#include "richtext/rtf_units.h"

#include "common/text/rtf_writer.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

namespace richtext {

namespace {

// Takes the first family the format names; an empty list or an empty first name gives the
// fallback.
QString familyOf(const QTextCharFormat& f, const QString& fallback)
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return fallback;
}

// A font name ends at ";" in the font table and may hold no group or escape.
QString fontTableName(QString name)
{
    name.remove(QLatin1Char(';'));
    name.remove(QLatin1Char('{'));
    name.remove(QLatin1Char('}'));
    name.remove(QLatin1Char('\\'));
    // Escaping comes after the structural characters are stripped and the name is trimmed.
    return rtf::escapeText(name.trimmed());
}

// Collects the fonts and colours the runs use while the body is written. The index a run gets is
// the number written in \f or \cf/\highlight. Fonts are matched by family name, so the first
// family entered is \f0.
class Tables {
public:
    int font(const QString& family)
    {
        const qsizetype i = fonts_.indexOf(family);
        if (i >= 0)
            return static_cast<int>(i);
        fonts_.append(family);
        return static_cast<int>(fonts_.size() - 1);
    }
    // Index into the colour table (1 for the first colour; 0 is the automatic colour).
    int color(const QColor& c)
    {
        // Alpha is masked off, so colours that differ only in transparency share one entry.
        const QRgb rgb = c.rgb() & 0xFFFFFF;
        const qsizetype i = colors_.indexOf(rgb);
        if (i >= 0)
            return static_cast<int>(i + 1);
        colors_.append(rgb);
        // The new entry's index equals the list size, because index 0 is taken by the automatic
        // entry.
        return static_cast<int>(colors_.size());
    }
    QString head() const
    {
        // The font table is always written; the colour table is written only when some run used a
        // colour. The lone ";" is entry 0, the automatic colour.
        QString out = QStringLiteral("{\\fonttbl");
        for (qsizetype i = 0; i < fonts_.size(); ++i)
            out += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(fontTableName(fonts_[i]));
        out += QLatin1Char('}');
        if (!colors_.isEmpty()) {
            out += QStringLiteral("{\\colortbl ;");
            for (QRgb rgb : colors_)
                out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(rgb)).arg(qGreen(rgb)).arg(qBlue(rgb));
            out += QLatin1Char('}');
        }
        return out;
    }

private:
    QStringList fonts_;
    QList<QRgb> colors_;
};

// Each paragraph starts with \pard, so nothing from the previous paragraph carries over. Justify
// is tested first, then centre, then right or trailing; anything else is written as \ql.
QString paragraphWords(const QTextBlockFormat& f)
{
    QString out = QStringLiteral("\\pard");
    const Qt::Alignment horizontal = f.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignJustify)
        out += QLatin1String("\\qj");
    else if (horizontal & Qt::AlignHCenter)
        out += QLatin1String("\\qc");
    else if (horizontal & (Qt::AlignRight | Qt::AlignTrailing))
        out += QLatin1String("\\qr");
    else
        out += QLatin1String("\\ql");
    // Zero distances are omitted; the reader's paragraph state defaults each one to 0.
    auto distance = [&out](const char* word, double units) {
        const int twips = twipsFromUnits(units);
        if (twips != 0)
            out += QLatin1Char('\\') + QLatin1String(word) + QString::number(twips);
    };
    distance("li", f.leftMargin());
    distance("ri", f.rightMargin());
    distance("fi", f.textIndent());
    distance("sb", f.topMargin());
    distance("sa", f.bottomMargin());
    // The kind word must come before its \tx, because the reader holds the kind as pending until
    // the next stop. A left tab writes no kind word.
    for (const QTextOption::Tab& tab : f.tabPositions()) {
        switch (tab.type) {
        case QTextOption::RightTab: out += QLatin1String("\\tqr"); break;
        case QTextOption::CenterTab: out += QLatin1String("\\tqc"); break;
        case QTextOption::DelimiterTab: out += QLatin1String("\\tqdec"); break;
        case QTextOption::LeftTab: break;
        }
        out += QStringLiteral("\\tx%1").arg(twipsFromUnits(tab.position));
    }
    // The trailing space ends the last control word, so it cannot run into the following text.
    return out + QLatin1Char(' ');
}

// Each run is a group of its own, so its formatting ends at "}" and does not leak into the next
// run. The size falls back to the document's default, then to 12 pt. Half points are rounded, for
// example 10.5 pt gives \fs21.
QString runGroup(const QTextCharFormat& f, const QString& text, const QFont& defaultFont, Tables& tables)
{
    QString out = QStringLiteral("{\\f%1").arg(tables.font(familyOf(f, defaultFont.family())));
    const double points = f.fontPointSize() > 0 ? f.fontPointSize()
                          : defaultFont.pointSizeF() > 0 ? defaultFont.pointSizeF()
                                                         : 12.0;
    out += QStringLiteral("\\fs%1").arg(std::lround(points * 2));
    // Any weight heavier than Medium, such as DemiBold, is written as bold.
    if (f.fontWeight() > QFont::Medium)
        out += QLatin1String("\\b");
    if (f.fontItalic())
        out += QLatin1String("\\i");
    if (f.fontUnderline())
        out += QLatin1String("\\ul");
    if (f.fontStrikeOut())
        out += QLatin1String("\\strike");
    // Colours are written only when a brush is set and is not NoBrush; otherwise the run keeps the
    // automatic colour.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        out += QStringLiteral("\\cf%1").arg(tables.color(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        out += QStringLiteral("\\highlight%1").arg(tables.color(f.background().color()));
    out += QLatin1Char(' ');
    out += rtf::escapeText(text);
    out += QLatin1Char('}');
    return out;
}

}  // namespace

QString toRtf(const QTextDocument& document)
{
    const QFont defaultFont = document.defaultFont();
    Tables tables;
    // Entering the default family first makes it font 0, which the header declares with \deff0.
    tables.font(defaultFont.family());   // \deff0
    QString body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        body += paragraphWords(block.blockFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QString text = fragment.text();
            // Object replacement characters are removed; a fragment left empty writes no group.
            text.remove(QChar::ObjectReplacementCharacter);   // images are not kept
            if (!text.isEmpty())
                body += runGroup(fragment.charFormat(), text, defaultFont, tables);
        }
        // Every block, the last one included, ends with \par. The reader turns that final mark
        // into endsWithBreak rather than an extra empty paragraph.
        body += QLatin1String("\\par\n");
    }
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046") + tables.head()
           + QStringLiteral("\n\\viewkind4\\uc1\n") + body + QLatin1Char('}');
}

}  // namespace richtext
