#pragma once
// Dates and times as the system writes and reads them: one pattern formatter and parser
// shared by the settings formats, value literals, bulk and export files and the scripts.
//
// A date-time value is a double: whole days since 30/12/1899, the fraction the time of
// day (negative values count days before that date, the fraction still being the time).
//
// Pattern letters, in either case: y year (yy two digits, yyyy four), m month (mm two
// digits, mmm short name, mmmm long name; minutes when it follows an h), d day (dd two
// digits, ddd short day name, dddd long day name, ddddd short date, dddddd long date),
// h hour, n minute, s second, z millisecond (zzz three digits), t short time, tt long
// time, c short date and long time (time left out at midnight), am/pm and a/p (12-hour
// clock), "/" date separator, ":" time separator, text in single or double quotes as it
// stands; every other character stands for itself. Names and separators come from the
// regional settings given.
#include "common/text/regional_settings.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// The value of 30/12/1899 in Qt's Julian day count.
constexpr qint64 kDiaJulianoDataZero = 2415019;

// EncodeDate / EncodeTime: nullopt for an impossible date or time (years 1 to 9999).
std::optional<double> CodificarData(int ano, int mes, int dia);
std::optional<double> CodificarHora(int hora, int minuto, int segundo, int milissegundo);
// DecodeDate / DecodeTime (the time rounded to the millisecond).
void DecodificarData(double dataHora, int& ano, int& mes, int& dia);
void DecodificarHora(double dataHora, int& hora, int& minuto, int& segundo, int& milissegundo);
// 1 for Sunday up to 7 for Saturday.
int DiaDaSemana(double dataHora);

double DataHoraDeQt(const QDateTime& valor);   // the local date and time as written
double DataDeQt(const QDate& valor);
double HoraDeQt(const QTime& valor);
QDateTime DataHoraParaQt(double dataHora);

QString FormatarDataHora(const QString& formato, double dataHora, const RegionalSettings& regional);
QString FormatarDataHora(const QString& formato, const QDateTime& dataHora, const RegionalSettings& regional);

// A pattern read once for many values (a conversion's literals): appends the text of
// FormatarDataHora(formato, valor, regional), character for character. Patterns with
// names (mmm, ddd), nested formats (c, t, ddddd) or a 12-hour clock are not read ahead:
// those go through FormatarDataHora itself.
class PadraoDataHora {
public:
    PadraoDataHora(const QString& formato, const RegionalSettings& regional);

    const QString& formato() const { return formato_; }
    // milissegundo, when given, receives the value's milliseconds (DecodificarHora's).
    void anexar(QString& saida, double dataHora, int* milissegundo = nullptr) const;
    // Whether every text it writes is ASCII without quote, backslash or NUL (digits and
    // such separators): no literal routine changes it.
    bool textoSimples() const { return simples_; }

private:
    enum class Parte : quint8 { Texto, Ano2, Ano4, Mes1, Mes2, Dia1, Dia2, Hora1, Hora2, Minuto1, Minuto2,
                                Segundo1, Segundo2, Milesimo1, Milesimo3 };
    struct Passo {
        Parte parte;
        QString texto;   // Parte::Texto only
    };
    void textoFixo(QStringView texto);

    QString formato_;
    RegionalSettings regional_;
    std::vector<Passo> passos_;
    bool lido_ = false;     // false: formatted by FormatarDataHora
    bool simples_ = false;
};

// Reads a text written in the given pattern; nullopt when it does not fit. A pattern
// without a year takes the current year; one without any date part gives date zero.
std::optional<double> LerDataHoraFormato(const QString& texto, const QString& formato,
                                         const RegionalSettings& regional);

// StrToDate: day, month and year in the order of the short date format, separated by the
// date separator; the year may be left out (current year) or written with two digits.
std::optional<double> LerData(const QString& texto, const RegionalSettings& regional);
// StrToTime: hours and minutes, optional seconds and milliseconds, optional AM/PM.
std::optional<double> LerHora(const QString& texto, const RegionalSettings& regional);
// StrToDateTime: a date with an optional time after it, or a time alone.
std::optional<double> LerDataHora(const QString& texto, const RegionalSettings& regional);

// DateToStr (short date), TimeToStr (long time), DateTimeToStr (pattern "c").
QString DataParaTexto(double dataHora, const RegionalSettings& regional);
QString HoraParaTexto(double dataHora, const RegionalSettings& regional);
QString DataHoraParaTexto(double dataHora, const RegionalSettings& regional);
