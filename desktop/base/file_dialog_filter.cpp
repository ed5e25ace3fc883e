/*
 * Converts a pipe-separated list of description/pattern pairs into Qt's ';;'-joined filter string.
 * Pairs are read two at a time, and a trailing description without patterns is dropped.
 */
#include "desktop/base/file_dialog_filter.h"

#include <QRegularExpression>
#include <QStringList>

QString qtFileFilter(const QString& vclFilter)
{
    const QStringList parts = vclFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QStringList patterns;
        static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
        for (const QString& raw : parts[i + 1].split(separators, Qt::SkipEmptyParts)) {
            if (raw == QLatin1String("*.*")) {
                patterns << QStringLiteral("*");
                continue;
            }
            // Each pattern is kept as written plus its lower- and upper-case forms, so *.GDB gives
            // *.GDB *.gdb; the contains check keeps the repeats out.
            for (const QString& p : {raw, raw.toLower(), raw.toUpper()})
                if (!patterns.contains(p))
                    patterns << p;
        }
        patterns.removeDuplicates();
        // The description's own "(...)" gives way to the patterns Qt reads from it.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // A description ending in its own parentheses is cut at its last '(', so "Bancos (*.GDB)"
        // becomes "Bancos " before the new list is appended.
        if (description.trimmed().endsWith(QLatin1Char(')')) && open >= 0)
            description = description.left(open);
        else if (!description.endsWith(QLatin1Char(' ')))
            description += QLatin1Char(' ');
        filters << description + QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}
