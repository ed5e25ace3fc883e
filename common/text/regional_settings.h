#pragma once
// The regional settings as one value: date and time patterns, separators and the names
// of months and days. Whoever formats or reads dates and numbers (settings formats, value
// literals, bulk and export files, scripts) takes one of these by value; nothing reads the
// machine's locale behind the caller's back. The default is Brazilian Portuguese.
#include <QChar>
#include <QString>
#include <array>

struct RegionalSettings {
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QChar DateSeparator = QLatin1Char('/');
    QChar TimeSeparator = QLatin1Char(':');
    QChar DecimalSeparator = QLatin1Char(',');
    QChar ThousandSeparator = QLatin1Char('.');
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    std::array<QString, 12> ShortMonthNames;   // [0] = January
    std::array<QString, 12> LongMonthNames;
    std::array<QString, 7> ShortDayNames;      // [0] = Sunday
    std::array<QString, 7> LongDayNames;
    // A two-digit year read from text falls in the hundred years that start this many
    // years before the current one.
    int TwoDigitYearCenturyWindow = 50;

    // A new value holds the Brazilian Portuguese settings: "dd/mm/yyyy", "hh:nn:ss",
    // decimal ",", thousands ".", Portuguese month and day names.
    RegionalSettings();
    static RegionalSettings PtBr() { return RegionalSettings(); }
};
