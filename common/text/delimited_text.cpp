/*
 * Writes single CSV fields: one scan decides whether a value needs quotes, and
 * AppendDelimitedField, which DelimitedField wraps, writes the value either bare or quoted.
 */
#include "common/text/delimited_text.h"

bool DelimitedFieldNeedsQuotes(const QString& value, const QString& delimiter)
{
    // A delimiter of one character (the usual one) is looked for in the same pass.
    const char16_t single = delimiter.size() == 1 ? delimiter.front().unicode() : u'"';
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        // Every character above the double quote (code 34) fails the second test at its first
        // comparison, so most text costs one check.
        if (u == single || (u <= u'"' && (u == u'"' || u == u'\r' || u == u'\n')))
            return true;
    }
    // A longer delimiter is searched for whole, and an empty one has size 0, so it never matches.
    return delimiter.size() > 1 && value.contains(delimiter);
}

void AppendDelimitedField(QString& line, const QString& value, const QString& delimiter, EmptyText empty)
{
    if (value.isEmpty()) {
        if (empty == EmptyText::Quoted)
            line += QLatin1String("\"\"");
        return;
    }
    if (!DelimitedFieldNeedsQuotes(value, delimiter)) {
        line += value;
        return;
    }
    line += QLatin1Char('"');
    for (const QChar c : value) {
        // Inner quotes are doubled, so a"b is written as "a""b".
        if (c == QLatin1Char('"'))
            line += QLatin1Char('"');
        line += c;
    }
    line += QLatin1Char('"');
}

QString DelimitedField(const QString& value, const QString& delimiter, EmptyText empty)
{
    QString field;
    AppendDelimitedField(field, value, delimiter, empty);
    return field;
}
