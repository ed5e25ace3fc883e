// Date-times written into files keep the wall clock the source holds, whatever the
// machine's time zone: a value in a daylight-saving gap or overlap, a date whose midnight
// does not exist locally, year 1, year 9999 and fractions of a second come out with the
// same digits under the machine's zone and under a zone with past daylight-saving rules.
// Values arrive as the drivers hand them: ISO texts (SQLite), local QDateTime, QDate and
// QTime (the server drivers).
#include "common/text/datetime_format.h"
#include "common/text/regional_settings.h"
#include "engine/record/file_values.h"

#include <QDateTime>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>

namespace {

using enum TFieldType;

// Runs a scope under another TZ and gives the previous one back, so that the other
// tests of the program keep the machine's zone.
class ZonaTemporaria {
public:
    explicit ZonaTemporaria(const char* zona)
    {
        if (const char* atual = std::getenv("TZ"))
            anterior_ = atual;
        if (zona)
            ::setenv("TZ", zona, 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ~ZonaTemporaria()
    {
        if (anterior_)
            ::setenv("TZ", anterior_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ZonaTemporaria(const ZonaTemporaria&) = delete;
    ZonaTemporaria& operator=(const ZonaTemporaria&) = delete;

private:
    std::optional<std::string> anterior_;
};

const char* const kSaoPaulo = "America/Sao_Paulo";
const char* const kBerlim = "Europe/Berlin";

struct Caso {
    const char* iso;   // as SQLite keeps it
    TFieldType tipo;
    const char* formato;
    const char* texto;   // the file's bytes
};

// America/Sao_Paulo: 2018-11-04 00:00 jumped to 01:00 (no midnight that day);
// 2019-02-17 00:00 went back to 2019-02-16 23:00. Europe/Berlin: 2024-03-31 02:00 jumped
// to 03:00; 2024-10-27 03:00 went back to 02:00.
const Caso kCasos[] = {
    {"2024-03-10 00:00:00", ftDateTime, "yyyy-mm-dd hh:nn:ss", "2024-03-10 00:00:00"},
    {"2018-11-04 00:00:00", ftDateTime, "yyyy-mm-dd hh:nn:ss", "2018-11-04 00:00:00"},
    {"2018-11-04 00:30:15", ftTimeStamp, "yyyy-mm-dd hh:nn:ss", "2018-11-04 00:30:15"},
    {"2018-11-04 01:00:00", ftTimeStamp, "yyyy-mm-dd hh:nn:ss", "2018-11-04 01:00:00"},
    {"2018-11-03 23:59:59", ftTimeStamp, "yyyy-mm-dd hh:nn:ss", "2018-11-03 23:59:59"},
    {"2019-02-16 23:00:00", ftTimeStamp, "yyyy-mm-dd hh:nn:ss", "2019-02-16 23:00:00"},
    {"2019-02-16 23:30:00", ftTimeStamp, "dd/mm/yyyy hh:nn:ss", "16/02/2019 23:30:00"},
    {"2019-02-17 00:00:00", ftTimeStamp, "yyyy-mm-dd hh:nn:ss", "2019-02-17 00:00:00"},
    {"2018-11-04", ftDate, "dd/mm/yyyy", "04/11/2018"},
    {"2024-03-31 02:30:00", ftDateTime, "yyyy-mm-dd hh:nn:ss", "2024-03-31 02:30:00"},
    {"2024-10-27 02:30:00", ftDateTime, "yyyy-mm-dd hh:nn:ss", "2024-10-27 02:30:00"},
    {"2024-02-29 12:00:00", ftDateTime, "yyyy-mm-dd hh:nn:ss", "2024-02-29 12:00:00"},
    {"2024-02-29", ftDate, "dd/mm/yyyy", "29/02/2024"},
    {"0001-01-01 00:00:00", ftDateTime, "yyyy-mm-dd hh:nn:ss", "0001-01-01 00:00:00"},
    {"0001-01-01", ftDate, "yyyy-mm-dd", "0001-01-01"},
    {"9999-12-31 23:59:59", ftDateTime, "yyyy-mm-dd hh:nn:ss", "9999-12-31 23:59:59"},
    {"9999-12-31 23:59:59.999", ftTimeStamp, "yyyy-mm-dd hh:nn:ss", "9999-12-31 23:59:59.999"},
    {"2019-02-16 23:30:00.120", ftTimeStamp, "yyyy-mm-dd hh:nn:ss", "2019-02-16 23:30:00.120"},
    {"2018-11-04 00:30:15.001", ftTimeStamp, "yyyy-mm-dd hh:nn:ss.zzz", "2018-11-04 00:30:15.001"},
    {"1969-12-31 23:59:59.500", ftTimeStamp, "dd/mm/yyyy hh:nn:ss", "31/12/1969 23:59:59.500"},
};

// nullptr: the machine's own zone.
const char* const kZonas[] = {nullptr, kSaoPaulo, kBerlim};

QString zonaNome(const char* zona) { return zona ? QString::fromLatin1(zona) : QStringLiteral("machine"); }

TEST(FileDateTimes, AWallClockDateTimeIsWrittenWithTheSameDigitsInEveryZone)
{
    const RegionalSettings r;
    for (const char* zona : kZonas) {
        const ZonaTemporaria tz(zona);
        for (const Caso& c : kCasos) {
            SCOPED_TRACE(zonaNome(zona).toStdString() + " " + c.iso);
            const QString iso = QString::fromLatin1(c.iso);
            const QString formato = QString::fromLatin1(c.formato);
            const QString esperado = QString::fromLatin1(c.texto);
            EXPECT_EQ(TextoDataArquivo(iso, c.tipo, formato, r), esperado);
            const QDate data = QDate::fromString(iso.left(10), Qt::ISODate);
            ASSERT_TRUE(data.isValid());
            if (c.tipo == ftDate) {
                EXPECT_EQ(TextoDataArquivo(data, c.tipo, formato, r), esperado);
                continue;
            }
            // A driver's local QDateTime whose wall clock falls in a gap is no valid instant
            // for Qt, but still carries the source's date and time: written unchanged.
            const QTime hora = QTime::fromString(iso.mid(11), Qt::ISODateWithMs);
            ASSERT_TRUE(hora.isValid());
            EXPECT_EQ(TextoDataArquivo(QDateTime(data, hora), c.tipo, formato, r), esperado);
            EXPECT_EQ(TextoDataArquivo(QDateTime(data, hora, Qt::UTC), c.tipo, formato, r), esperado);
        }
    }
}

TEST(FileDateTimes, ATimeOfDayIsWrittenWithTheSameDigitsInEveryZone)
{
    const RegionalSettings r;
    const struct {
        QTime hora;
        const char* formato;
        const char* texto;
    } casos[] = {
        {QTime(0, 0), "hh:nn:ss", "00:00:00"},
        {QTime(0, 30, 15), "hh:nn:ss", "00:30:15"},
        {QTime(2, 30), "hh:nn", "02:30"},
        {QTime(23, 59, 59, 999), "hh:nn:ss", "23:59:59.999"},
        {QTime(12, 0, 0, 5), "hh:nn:ss.zzz", "12:00:00.005"},
    };
    for (const char* zona : kZonas) {
        const ZonaTemporaria tz(zona);
        for (const auto& c : casos) {
            SCOPED_TRACE(zonaNome(zona).toStdString() + " " + c.texto);
            const QString formato = QString::fromLatin1(c.formato);
            EXPECT_EQ(TextoDataArquivo(c.hora, ftTime, formato, r), QString::fromLatin1(c.texto));
            EXPECT_EQ(TextoDataArquivo(c.hora.toString(Qt::ISODateWithMs), ftTime, formato, r),
                      QString::fromLatin1(c.texto));
        }
    }
}

}  // namespace
