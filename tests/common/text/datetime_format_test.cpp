/*
 * Exercises the date-time helpers, where a value is a double counting days from 1899-12-30 with
 * the time of day as its fraction. CodificarData and CodificarHora build such values, and
 * DecodificarData and DecodificarHora split them back. FormatarDataHora writes a value through
 * pattern letters, using the names and separators of a RegionalSettings. LerDataHoraFormato,
 * LerData, LerHora and LerDataHora read text back and return an empty optional when the text does
 * not fit. PadraoDataHora, built once from a pattern, must append exactly what FormatarDataHora
 * writes for the same value. The settings are either RegionalSettings::PtBr or the English set
 * built below.
 */
#include "common/text/datetime_format.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Adds the day number to the day fraction. Both optionals are dereferenced, so every call here
// must pass a valid date and time. For example, Dt(2024, 2, 29, 18) is 45351 + 0.75.
double Dt(int a, int m, int d, int h = 0, int n = 0, int s = 0, int z = 0)
{
    return *CodificarData(a, m, d) + *CodificarHora(h, n, s, z);
}

// Starts from default settings and sets month-first short dates, a dot as decimal separator and a
// comma for thousands. Only January gets English names, so every other month and all day names
// keep their default values.
RegionalSettings Ingles()
{
    RegionalSettings r;
    r.ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    r.DecimalSeparator = QLatin1Char('.');
    r.ThousandSeparator = QLatin1Char(',');
    r.LongMonthNames[0] = QStringLiteral("January");
    r.ShortMonthNames[0] = QStringLiteral("Jan");
    return r;
}

}   // namespace

TEST(DateTimeValue, CountsDaysFromTheLastDaysOf1899)
{
    // Day 0 is 1899-12-30, so 1900-01-01 is two days later and earlier dates go negative. Noon is
    // half a day, 0.5.
    EXPECT_DOUBLE_EQ(*CodificarData(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(*CodificarData(1900, 1, 1), 2.0);
    EXPECT_DOUBLE_EQ(*CodificarData(2024, 2, 29), 45351.0);
    EXPECT_DOUBLE_EQ(*CodificarData(1899, 12, 29), -1.0);
    EXPECT_DOUBLE_EQ(*CodificarHora(12, 0, 0, 0), 0.5);
    // An impossible date, year 0 or hour 24 comes back as an empty optional, which is why these
    // are tested as booleans.
    EXPECT_FALSE(CodificarData(2023, 2, 29));
    EXPECT_FALSE(CodificarData(0, 1, 1));
    EXPECT_FALSE(CodificarHora(24, 0, 0, 0));

    int a, m, d, h, n, s, z;
    // 45351.75 splits into day 45351, which is 2024-02-29, and the fraction 0.75, which is 18
    // hours.
    DecodificarData(45351.75, a, m, d);
    DecodificarHora(45351.75, h, n, s, z);
    EXPECT_EQ(QString("%1-%2-%3 %4:%5:%6.%7").arg(a).arg(m).arg(d).arg(h).arg(n).arg(s).arg(z),
              QString("2024-2-29 18:0:0.0"));
    // A time a hair under midnight rounds to the next day, never to "24:00".
    DecodificarData(Dt(2024, 1, 1) + 0.99999999999, a, m, d);
    // The date and the time are decoded by separate calls, yet both must agree on the carry into
    // the next day.
    DecodificarHora(Dt(2024, 1, 1) + 0.99999999999, h, n, s, z);
    EXPECT_EQ(QString("%1-%2-%3 %4").arg(a).arg(m).arg(d).arg(h), QString("2024-1-2 0"));
    EXPECT_EQ(DiaDaSemana(Dt(2024, 3, 3)), 1);   // a Sunday
    EXPECT_EQ(DiaDaSemana(Dt(2024, 3, 9)), 7);   // a Saturday
    // The conversion to QDateTime and back keeps milliseconds: 13:05:07.009 survives the trip
    // unchanged.
    EXPECT_EQ(DataHoraParaQt(Dt(2024, 3, 9, 13, 5, 7, 9)), QDateTime(QDate(2024, 3, 9), QTime(13, 5, 7, 9)));
    EXPECT_DOUBLE_EQ(DataHoraDeQt(QDateTime(QDate(2024, 3, 9), QTime(6, 0))), Dt(2024, 3, 9, 6));
}

// One Tuesday afternoon, 2024-03-05 14:07:09.045, is run through every pattern letter using
// Brazilian names. The empty pattern writes the same text as c.
TEST(DateTimeFormat, FormatsEveryPatternLetterWithBrazilianSettings)
{
    const RegionalSettings br = RegionalSettings::PtBr();
    const double v = Dt(2024, 3, 5, 14, 7, 9, 45);   // a Tuesday
    struct Caso {
        const char* formato;
        const char* esperado;
    } casos[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"d/m/yy", "5/3/24"},
        {"yyyymmdd", "20240305"},
        {"yyyy-mm-dd hh:nn:ss", "2024-03-05 14:07:09"},
        {"hh:mm:ss", "14:07:09"},                 // m after h is minutes
        {"hh:mm dd/mm", "14:07 05/03"},           // and m after d is the month again
        {"HH:MM", "14:07"},                       // letters in either case
        {"h:n:s.z", "14:7:9.45"},
        {"hh:nn:ss.zzz", "14:07:09.045"},
        {"ddd, d 'de' mmm", "ter, 5 de mar"},
        {"dddd, d \"de\" mmmm \"de\" yyyy", "terça-feira, 5 de março de 2024"},
        {"ddddd", "05/03/2024"},
        {"dddddd", "terça-feira, 5 de março de 2024"},
        {"t", "14:07"},
        {"tt", "14:07:09"},
        {"c", "05/03/2024 14:07:09"},
        {"hh:nn am/pm", "02:07 pm"},
        {"h:nn AM/PM", "2:07 PM"},
        {"h:nn a/p", "2:07 p"},
        {"hh:nn ampm", "02:07 PM"},
        {"'yyyy' yyyy", "yyyy 2024"},
        {"[dd]", "[05]"},
        {"", "05/03/2024 14:07:09"},
    };
    for (const Caso& c : casos) {
        // SCOPED_TRACE names the failing pattern, since a failure inside the loop otherwise
        // reports only the loop line.
        SCOPED_TRACE(c.formato);
        EXPECT_EQ(FormatarDataHora(QString::fromUtf8(c.formato), v, br), QString::fromUtf8(c.esperado));
    }
    // With no time part, c writes only the date. Midnight under am/pm reads as 12, not 00.
    EXPECT_EQ(FormatarDataHora(QStringLiteral("c"), Dt(2024, 3, 5), br), QStringLiteral("05/03/2024"));
    EXPECT_EQ(FormatarDataHora(QStringLiteral("hh am/pm"), Dt(2024, 3, 5, 0), br), QStringLiteral("12 am"));
    // A Saturday checks the accented short and long day names.
    EXPECT_EQ(FormatarDataHora(QStringLiteral("ddd dddd"), Dt(2024, 3, 9), br), QStringLiteral("sáb sábado"));
}

// The / and : in a pattern are not written as typed. They are replaced by the DateSeparator and
// TimeSeparator of the settings, here - and a dot.
TEST(DateTimeFormat, SeparatorsAndNamesComeFromTheSettingsGiven)
{
    RegionalSettings r = Ingles();
    r.DateSeparator = QLatin1Char('-');
    r.TimeSeparator = QLatin1Char('.');
    const double v = Dt(2024, 1, 5, 8, 30);
    EXPECT_EQ(FormatarDataHora(QStringLiteral("dd/mm/yyyy hh:nn"), v, r), QStringLiteral("05-01-2024 08.30"));
    EXPECT_EQ(FormatarDataHora(QStringLiteral("mmmm mmm"), v, r), QStringLiteral("January Jan"));
    // DataParaTexto follows ShortDateFormat, so the month comes first: 5 January is written
    // 01-05-2024.
    EXPECT_EQ(DataParaTexto(v, r), QStringLiteral("01-05-2024"));
}

// Reading accepts single-digit fields under dd, blanks around the text, and month names in any
// case. It rejects leftover text, impossible dates and separators that do not match.
TEST(DateTimeFormat, ReadsTextWrittenInAPattern)
{
    const RegionalSettings br = RegionalSettings::PtBr();
    struct Caso {
        const char* texto;
        const char* formato;
        std::optional<double> esperado;
    } casos[] = {
        {"05/03/2024", "dd/mm/yyyy", Dt(2024, 3, 5)},
        {"5/3/2024", "dd/mm/yyyy", Dt(2024, 3, 5)},
        {"20240305", "yyyymmdd", Dt(2024, 3, 5)},
        {"2024-03-05 14:07:09", "yyyy-mm-dd hh:nn:ss", Dt(2024, 3, 5, 14, 7, 9)},
        {"2024-03-05 14:07:09.045", "yyyy-mm-dd hh:mm:ss.zzz", Dt(2024, 3, 5, 14, 7, 9, 45)},
        {"  05/03/2024  ", "dd/mm/yyyy", Dt(2024, 3, 5)},
        {"5 de março de 2024", "d 'de' mmmm 'de' yyyy", Dt(2024, 3, 5)},
        {"05-MAR-2024", "dd-mmm-yyyy", Dt(2024, 3, 5)},
        {"02:07 PM", "hh:nn am/pm", Dt(1899, 12, 30, 14, 7)},
        {"12:00 am", "hh:nn am/pm", Dt(1899, 12, 30, 0, 0)},
        {"31/02/2024", "dd/mm/yyyy", std::nullopt},     // no such day
        {"05/03/2024 x", "dd/mm/yyyy", std::nullopt},   // something left over
        {"05.03.2024", "dd/mm/yyyy", std::nullopt},     // wrong separator
        {"", "dd/mm/yyyy", std::nullopt},
        {"25:00", "hh:nn", std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " / " + c.formato);
        const auto lido = LerDataHoraFormato(QString::fromUtf8(c.texto), QString::fromUtf8(c.formato), br);
        // ASSERT ends the test when presence differs, so *lido is never read from an empty
        // optional.
        ASSERT_EQ(lido.has_value(), c.esperado.has_value());
        if (lido) {
            // The tolerance of 1e-9 days is below one millisecond, which is 1/86400000, about
            // 1.16e-8 of a day. It therefore absorbs only floating-point error in the fraction.
            EXPECT_NEAR(*lido, *c.esperado, 1e-9);
        }
    }
    // A pattern without a year takes the current one.
    const auto semAno = LerDataHoraFormato(QStringLiteral("05/03"), QStringLiteral("dd/mm"), br);
    ASSERT_TRUE(semAno);
    int a, m, d;
    DecodificarData(*semAno, a, m, d);
    EXPECT_EQ(a, QDate::currentDate().year());
}

// The order of day, month and year comes from ShortDateFormat. A date without a year takes the
// current one. A time needs at least hours and minutes, and may carry seconds, milliseconds and
// AM/PM. LerDataHora accepts a date, a time or both.
TEST(DateTimeFormat, ReadsDatesAndTimesTheWayStrToDateDoes)
{
    const RegionalSettings br = RegionalSettings::PtBr();
    const int anoAtual = QDate::currentDate().year();
    struct Caso {
        const char* texto;
        int quem;   // 0 LerData, 1 LerHora, 2 LerDataHora
        std::optional<double> esperado;
    } casos[] = {
        {"25/12/2024", 0, Dt(2024, 12, 25)},
        {"1/2/2024", 0, Dt(2024, 2, 1)},
        {" 25/12/2024 ", 0, Dt(2024, 12, 25)},
        {"25/12", 0, Dt(anoAtual, 12, 25)},
        {"25/12/2024 10:00", 0, std::nullopt},
        {"2024-12-25", 0, std::nullopt},
        {"12/25/2024", 0, std::nullopt},
        {"abc", 0, std::nullopt},
        {"10:30", 1, Dt(1899, 12, 30, 10, 30)},
        {"10:30:15", 1, Dt(1899, 12, 30, 10, 30, 15)},
        {"10:30:15.250", 1, Dt(1899, 12, 30, 10, 30, 15, 250)},
        {"10:30 PM", 1, Dt(1899, 12, 30, 22, 30)},
        {"10", 1, std::nullopt},
        {"10:61", 1, std::nullopt},
        {"25/12/2024 10:30:15", 2, Dt(2024, 12, 25, 10, 30, 15)},
        {"25/12/2024", 2, Dt(2024, 12, 25)},
        {"08:15", 2, Dt(1899, 12, 30, 8, 15)},
        {"25/12/2024 lixo", 2, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " / " + std::to_string(c.quem));
        const QString t = QString::fromUtf8(c.texto);
        // quem picks the reader. All three return the same optional double, so one table covers
        // them.
        const auto lido = c.quem == 0 ? LerData(t, br) : c.quem == 1 ? LerHora(t, br) : LerDataHora(t, br);
        ASSERT_EQ(lido.has_value(), c.esperado.has_value());
        if (lido) {
            EXPECT_NEAR(*lido, *c.esperado, 1e-9);
        }
    }
    // The order of the numbers follows the short date format.
    EXPECT_NEAR(*LerData(QStringLiteral("12/25/2024"), Ingles()), Dt(2024, 12, 25), 1e-9);
}

// A two-digit year lands in the hundred years that start TwoDigitYearCenturyWindow years before
// the current year. Say the year is 2025 and the window is 50: the range is 1975 to 2074, so 99
// reads as 1999 and 51 as 2051.
TEST(DateTimeFormat, TwoDigitYearsFallInTheWindowBeforeTheCurrentYear)
{
    RegionalSettings br = RegionalSettings::PtBr();
    const int atual = QDate::currentDate().year();
    const int inicio = atual - br.TwoDigitYearCenturyWindow;
    for (int yy : {0, 1, 49, 50, 51, 99}) {
        SCOPED_TRACE(yy);
        // The arg call pads yy to two digits, so 0 is typed as 00, as a two-digit year.
        const auto v = LerData(QStringLiteral("01/01/%1").arg(yy, 2, 10, QLatin1Char('0')), br);
        ASSERT_TRUE(v);
        int a, m, d;
        DecodificarData(*v, a, m, d);
        EXPECT_EQ(a % 100, yy);
        EXPECT_GE(a, inicio);
        EXPECT_LT(a, inicio + 100);
    }
}

TEST(DateTimeFormat, ShortTextsFollowTheRegionalFormats)
{
    const RegionalSettings br = RegionalSettings::PtBr();
    EXPECT_EQ(DataParaTexto(Dt(2024, 12, 25, 10, 30), br), QStringLiteral("25/12/2024"));
    EXPECT_EQ(HoraParaTexto(Dt(2024, 12, 25, 10, 30), br), QStringLiteral("10:30:00"));
    EXPECT_EQ(DataHoraParaTexto(Dt(2024, 12, 25, 10, 30), br), QStringLiteral("25/12/2024 10:30:00"));
    // When the time is exactly midnight, DataHoraParaTexto drops the time part.
    EXPECT_EQ(DataHoraParaTexto(Dt(2024, 12, 25), br), QStringLiteral("25/12/2024"));
    // Round trip of every day of a leap year through the short format.
    for (double v = Dt(2024, 1, 1); v <= Dt(2024, 12, 31); v += 1) {
        // Each day must read back exactly. Steps of 1.0 on whole day numbers stay exact in a
        // double, so EXPECT_DOUBLE_EQ is enough.
        const auto lido = LerData(DataParaTexto(v, br), br);
        ASSERT_TRUE(lido);
        EXPECT_DOUBLE_EQ(*lido, v);
    }
}

// These are default settings. The dates run from year 1 to 9999-12-31 and include both sides of
// 1582-10. The weekdays of 1582-10-04 and 1582-10-15 are eleven days apart.
TEST(DateTimeFormat, WritesTheCalendarPartsAndTheWeekdayOfEveryDate)
{
    RegionalSettings r;
    const struct {
        double valor;
        const char* esperado;   // "yyyy-mm-dd hh:nn:ss.zzz" and the weekday (1 Sunday .. 7 Saturday)
    } casos[] = {
        {*CodificarData(1, 1, 1), "0001-01-01 00:00:00.000 2"},
        {*CodificarData(1582, 10, 4), "1582-10-04 00:00:00.000 2"},
        {*CodificarData(1582, 10, 15), "1582-10-15 00:00:00.000 6"},
        {-1.25, "1899-12-29 06:00:00.000 6"},
        {0, "1899-12-30 00:00:00.000 7"},
        {*CodificarData(1900, 2, 28) + 0.5, "1900-02-28 12:00:00.000 4"},
        {Dt(2000, 2, 29, 23, 59, 59, 999), "2000-02-29 23:59:59.999 3"},
        {Dt(2024, 12, 31, 8, 5, 3, 7), "2024-12-31 08:05:03.007 3"},
        {Dt(9999, 12, 31, 23, 59, 59, 999), "9999-12-31 23:59:59.999 6"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        // For a negative value, the date comes from the whole part and the time from the size of
        // the fraction. For example, -1.25 is day -1, which is 1899-12-29, at 0.25 of a day, which
        // is 06:00.
        const QString texto = FormatarDataHora(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"), c.valor, r) + QLatin1Char(' ')
            + QString::number(DiaDaSemana(c.valor));
        EXPECT_EQ(texto, QString::fromLatin1(c.esperado));
        // The one-letter forms, the two-digit year and the day names come from the same parts.
        int a, m, d;
        DecodificarData(c.valor, a, m, d);
        // yy is the year modulo 100, padded to two digits. LongDayNames is indexed by DiaDaSemana
        // minus one, so Sunday is entry 0.
        EXPECT_EQ(FormatarDataHora(QStringLiteral("d/m/yy dddd"), c.valor, r),
                  QStringLiteral("%1/%2/%3 %4")
                      .arg(d)
                      .arg(m)
                      .arg(a % 100, 2, 10, QLatin1Char('0'))
                      .arg(r.LongDayNames[DiaDaSemana(c.valor) - 1]));
    }
}

// Runs every pattern under four settings, two of which use a quote, a backslash or a non-ASCII
// character as separators. This checks that PadraoDataHora, prepared once, matches
// FormatarDataHora in every case.
TEST(DateTimeFormat, APatternReadAheadWritesWhatTheFormatterWrites)
{
    RegionalSettings aspas = RegionalSettings::PtBr();
    aspas.DateSeparator = QLatin1Char('\'');
    aspas.TimeSeparator = QLatin1Char('\\');
    RegionalSettings acentos = Ingles();
    acentos.DateSeparator = QChar(0x00B7);
    const RegionalSettings regionais[] = {RegionalSettings::PtBr(), Ingles(), aspas, acentos};
    const char* formatos[] = {
        "dd/mm/yyyy", "mm/dd/yyyy hh:nn:ss", "yyyy-mm-dd hh:nn:ss.zzz", "d/m/yy h:n:s.z", "hh:mm:ss", "hh:mm dd/mm",
        "HH:MM", "YYYY-MM-DD", "yyyyy mmm", "ddd, d 'de' mmm", "dddd", "ddddd", "t", "tt", "c", "hh:nn am/pm",
        "h:nn a/p", "hh:nn ampm", "'yyyy' yyyy", "\"it's\" yyyy", "[dd] 'open", "a dd", "hh 'h' nn", "q qq yyyy",
        "\u212Ad yyyy", "dd\u00E9mm", "dd\\mm", "x", "zzzz zz", "ss", "hhh:nnn:sss",
    };
    // The values include day 0, a negative value with a fraction, times a hair under midnight, a
    // huge number and NaN.
    const double valores[] = {0.0,       45356.58969,       45356.999999999,   -693593.0,  2958465.99999,
                              -1.25,     45356.0000115740,  45356.5,           1e300,      std::nan(""),
                              -45356.75, 12.000011574074074};
    for (const RegionalSettings& r : regionais) {
        for (const char* f : formatos) {
            const QString formato = QString::fromUtf8(f);
            SCOPED_TRACE(f);
            const PadraoDataHora padrao(formato, r);
            for (const double v : valores) {
                SCOPED_TRACE(v);
                QString texto = QStringLiteral(">");
                // ms starts at -1, so a match with z shows that anexar wrote it.
                int ms = -1;
                padrao.anexar(texto, v, &ms);
                EXPECT_EQ(texto, QStringLiteral(">") + FormatarDataHora(formato, v, r));
                int h, n, s, z;
                DecodificarHora(v, h, n, s, z);
                EXPECT_EQ(ms, z);
                // When textoSimples holds, every character written must be plain ASCII other than
                // NUL, a quote or a backslash.
                if (padrao.textoSimples())
                    for (const QChar c : texto)
                        EXPECT_TRUE(c.unicode() > 0 && c.unicode() < 0x80 && c != QLatin1Char('\'') && c != QLatin1Char('\\'));
            }
        }
    }
}
