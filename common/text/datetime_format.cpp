/*
 * Converts date-time values held as a double to and from calendar parts, Qt types and text; the
 * whole part counts days from the Julian day kDiaJulianoDataZero and the fraction is the time of
 * day. Decompor splits a value through Qt's Julian-day calendar, and Formatar writes the parts by
 * a letter pattern under the regional settings, descending into the regional nested patterns.
 * LerPadrao reads text against a pattern into optional parts that Montar encodes. LerData, LerHora
 * and LerDataHora read free text in the order of the short date pattern. PadraoDataHora compiles a
 * purely numeric pattern once into steps and otherwise falls back to FormatarDataHora.
 */
#include "common/text/datetime_format.h"

#include "common/text/general_routines.h"
#include "common/text/integer_text.h"

#include <algorithm>
#include <cmath>

namespace {

// 24 × 60 × 60 × 1000 milliseconds; a time fraction times this gives the milliseconds past
// midnight.
constexpr qint64 kMsPorDia = 86400000;

struct Partes {
    // These defaults stay when the day count yields no valid QDate; Decompor then still fills the
    // time fields.
    int ano = 1899, mes = 12, dia = 30;
    int hora = 0, minuto = 0, segundo = 0, ms = 0;
    int diaSemana = 7;   // 1 Sunday .. 7 Saturday
};

Partes Decompor(double valor)
{
    Partes p;
    // NaN and infinities read as the zero value.
    if (!std::isfinite(valor))
        valor = 0;
    // The day is truncated toward zero and the time taken from the fraction's magnitude, so a
    // negative value keeps its time after midnight. For example -1.25 gives day -1 at 06:00, since
    // 0.25 × 86400000 = 21600000 ms.
    double dias = std::trunc(valor);
    qint64 ms = std::llround(std::fabs(valor - dias) * double(kMsPorDia));
    // A fraction so near 1 that it rounds to 86400000 ms becomes 00:00 of the following day
    // instead of a 24:00 time.
    if (ms >= kMsPorDia) {   // rounding reached midnight of the next day
        ms -= kMsPorDia;
        dias += 1;
    }
    const QDate data = QDate::fromJulianDay(kDiaJulianoDataZero + qint64(dias));
    if (data.isValid()) {
        // One calendar reckoning for the three parts (year(), month() and day() make one each).
        data.getDate(&p.ano, &p.mes, &p.dia);
        // Qt numbers Monday 1 to Sunday 7; % 7 + 1 maps Sunday 7 to 1, Monday 1 to 2 and Saturday
        // 6 to 7.
        p.diaSemana = data.dayOfWeek() % 7 + 1;   // Qt: Monday 1 .. Sunday 7
    }
    // For example 45296789 ms gives 12 hours, 754 minutes % 60 = 34, 45296 seconds % 60 = 56 and
    // 789 ms, that is 12:34:56.789.
    p.hora = int(ms / 3600000);
    p.minuto = int(ms / 60000 % 60);
    p.segundo = int(ms / 1000 % 60);
    p.ms = int(ms % 1000);
    return p;
}

double Combinar(double data, double hora)
{
    // Mirrors Decompor's split for negative days by subtracting the time: day -1 and 0.25 give
    // -1.25, which Decompor reads back as day -1 at 06:00.
    return data >= 0 ? data + hora : data - hora;
}

// Letters of a pattern compared without case; most are ASCII.
QChar Minuscula(QChar c)
{
    // ASCII letters are folded by adding 32 to A to Z, without the Unicode lookup that toLower
    // makes.
    const char16_t u = c.unicode();
    if (u < 128)
        return QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
    return c.toLower();
}

bool ComecaCom(const QString& texto, qsizetype pos, QLatin1String marca)
{
    // mid() clips at the end of the text, so a marker running past the end compares unequal rather
    // than reading out of range.
    return QStringView(texto).mid(pos, marca.size()).compare(marca, Qt::CaseInsensitive) == 0;
}

// Whether the pattern asks for a 12-hour clock (am/pm, a/p or ampm outside quotes).
bool TemAmPm(const QString& formato)
{
    // Patterns with no a or A at all are answered without the scan.
    if (!formato.contains(QLatin1Char('a'), Qt::CaseInsensitive))
        return false;
    QChar aspas;
    for (qsizetype i = 0; i < formato.size(); ++i) {
        const QChar c = formato[i];
        // Text inside quotes is skipped, so a quoted am/pm is copied literally and does not switch
        // to the 12-hour clock; an unclosed quote runs to the end.
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            aspas = c;
        else if (ComecaCom(formato, i, QLatin1String("am/pm")) || ComecaCom(formato, i, QLatin1String("a/p"))
                 || ComecaCom(formato, i, QLatin1String("ampm")))
            return true;
    }
    return false;
}

qsizetype Repeticoes(const QString& formato, qsizetype pos)
{
    // Counts the run of the same letter regardless of case: "dDd" gives 3.
    const QChar letra = Minuscula(formato[pos]);
    qsizetype n = 1;
    while (pos + n < formato.size() && Minuscula(formato[pos + n]) == letra)
        ++n;
    return n;
}

// The next element of a pattern at i, as the formatters walk it: a quoted text (citado;
// i is moved past its closing quote), or a character c with the letter it stands for (an m
// after an h is an n) and how many times it repeats (i is left on it).
struct ElementoPadrao {
    bool citado = false;
    QStringView texto;
    QChar c;
    QChar letra;
    qsizetype n = 1;
};

ElementoPadrao ProximoElemento(const QString& formato, qsizetype& i, QChar& ultimaLetra)
{
    ElementoPadrao e;
    e.c = formato[i];
    if (e.c == QLatin1Char('\'') || e.c == QLatin1Char('"')) {
        // An unclosed quote takes the rest of the pattern and i moves one past its end. For "'at'
        // h" the text is "at" and i becomes 4.
        const qsizetype fim = formato.indexOf(e.c, i + 1);
        const qsizetype ate = fim < 0 ? formato.size() : fim;
        e.citado = true;
        e.texto = QStringView(formato).mid(i + 1, ate - i - 1);
        i = ate + 1;
        return e;
    }
    e.letra = Minuscula(e.c);
    if (e.letra >= QLatin1Char('a') && e.letra <= QLatin1Char('z')) {
        // Only letters update ultimaLetra, so separators do not break the pairing: in "hh:mm" the
        // m run follows h and is read as minutes, while in "dd/mm" it stays the month.
        if (e.letra == QLatin1Char('m') && ultimaLetra == QLatin1Char('h'))
            e.letra = QLatin1Char('n');
        ultimaLetra = e.letra;
    }
    // Only ASCII letters form runs; any other character, non-ASCII letters included, is one
    // element.
    e.n = (e.c.isLetter() && e.c.unicode() < 128) ? Repeticoes(formato, i) : 1;
    return e;
}

void Formatar(QString& saida, const QString& formato, const Partes& p, double valor, const RegionalSettings& r,
              int profundidade)
{
    // The top call has depth 0 and each nested t, c or ddddd pattern adds one. A regional pattern
    // that leads back into itself therefore writes nothing at depth 3 instead of recursing
    // forever.
    if (profundidade > 2)   // nested patterns hold no further nesting; guards a bad setting
        return;
    // Decided once per pattern level; a nested regional pattern decides on its own markers.
    const bool relogio12 = TemAmPm(formato);
    QChar ultimaLetra;
    qsizetype i = 0;
    while (i < formato.size()) {
        const ElementoPadrao e = ProximoElemento(formato, i, ultimaLetra);
        if (e.citado) {
            saida += e.texto;
            continue;
        }
        const QChar c = e.c;
        const qsizetype n = e.n;
        switch (e.letra.unicode()) {
        case 'y':
            // A run of one or two y writes the year modulo 100 (2024 gives 24); a longer run
            // writes the full year.
            n <= 2 ? AnexarInteiro(saida, p.ano % 100, 2) : AnexarInteiro(saida, p.ano, 4);
            break;
        case 'm':
            if (n == 1)
                saida += QString::number(p.mes);
            else if (n == 2)
                AnexarInteiro(saida, p.mes, 2);
            else if (n == 3)
                saida += r.ShortMonthNames[p.mes - 1];
            else
                saida += r.LongMonthNames[p.mes - 1];
            break;
        case 'd':
            if (n == 1)
                saida += QString::number(p.dia);
            else if (n == 2)
                AnexarInteiro(saida, p.dia, 2);
            else if (n == 3)
                saida += r.ShortDayNames[p.diaSemana - 1];
            else if (n == 4)
                saida += r.LongDayNames[p.diaSemana - 1];
            else if (n == 5)
                Formatar(saida, r.ShortDateFormat, p, valor, r, profundidade + 1);
            else
                Formatar(saida, r.LongDateFormat, p, valor, r, profundidade + 1);
            break;
        case 'h': {
            int hora = p.hora;
            if (relogio12) {
                // On the 12-hour clock 0 becomes 12, 13 becomes 1 and 12 stays 12.
                hora %= 12;
                if (hora == 0)
                    hora = 12;
            }
            AnexarInteiro(saida, hora, n == 1 ? 1 : 2);
            break;
        }
        case 'n':
            AnexarInteiro(saida, p.minuto, n == 1 ? 1 : 2);
            break;
        case 's':
            AnexarInteiro(saida, p.segundo, n == 1 ? 1 : 2);
            break;
        case 'z':
            // z and zz write the milliseconds with width 1; three or more z use width 3.
            AnexarInteiro(saida, p.ms, n >= 3 ? 3 : 1);
            break;
        case 't':
            // t writes the short time pattern; tt or more write the long one.
            Formatar(saida, n == 1 ? r.ShortTimeFormat : r.LongTimeFormat, p, valor, r, profundidade + 1);
            break;
        case 'c':
            Formatar(saida, r.ShortDateFormat, p, valor, r, profundidade + 1);
            // The time follows only when some time part is non-zero, so a value at exactly
            // midnight writes the date alone.
            if (p.hora != 0 || p.minuto != 0 || p.segundo != 0 || p.ms != 0) {
                saida += QLatin1Char(' ');
                Formatar(saida, r.LongTimeFormat, p, valor, r, profundidade + 1);
            }
            break;
        case 'a': {
            const bool tarde = p.hora >= 12;
            // The case of the output follows the pattern: "AM/PM" writes AM or PM and "am/pm"
            // writes am or pm. The a sets the morning case and the p the afternoon one.
            if (ComecaCom(formato, i, QLatin1String("am/pm"))) {
                const QString t = formato.mid(i, 5);
                saida += tarde ? (t[3].isUpper() ? QStringLiteral("PM") : QStringLiteral("pm"))
                               : (t[0].isUpper() ? QStringLiteral("AM") : QStringLiteral("am"));
                i += 5;
                continue;
            }
            if (ComecaCom(formato, i, QLatin1String("a/p"))) {
                const QString t = formato.mid(i, 3);
                // The pattern's own letter is written, so "A/P" gives A or P.
                saida += tarde ? t[2] : t[0];
                i += 3;
                continue;
            }
            if (ComecaCom(formato, i, QLatin1String("ampm"))) {
                // ampm takes the regional morning and afternoon strings.
                saida += tarde ? r.TimePMString : r.TimeAMString;
                i += 4;
                continue;
            }
            // These branches move i by the marker's width rather than by the counted run, hence
            // continue instead of break; a lone a is copied as it is.
            saida += c;
            i += 1;
            continue;
        }
        case '/':
            saida += r.DateSeparator;
            break;
        case ':':
            saida += r.TimeSeparator;
            break;
        default:
            // Any other character, or a run of an ASCII letter with no meaning, is copied as it
            // stands.
            saida += QStringView(formato).mid(i, n);
            break;
        }
        i += n;
    }
}

// ---- reading ----------------------------------------------------------------------

struct Leitor {
    // Holds a reference to the text, so a Leitor must not outlive the text it reads.
    const QString& texto;
    qsizetype pos = 0;

    bool fim() const { return pos >= texto.size(); }
    void pularEspacos()
    {
        while (!fim() && texto[pos].isSpace())
            ++pos;
    }
    // Up to 'maximo' digits, at least one.
    std::optional<int> numero(int maximo)
    {
        int valor = 0;
        int lidos = 0;
        // Only ASCII digits are taken, at most maximo of them: "20240" with maximo 4 gives 2024
        // and leaves the 0.
        while (!fim() && lidos < maximo && texto[pos] >= QLatin1Char('0') && texto[pos] <= QLatin1Char('9')) {
            valor = valor * 10 + (texto[pos].unicode() - '0');
            ++pos;
            ++lidos;
        }
        if (lidos == 0)
            return std::nullopt;
        // The digit count lets callers tell a two-digit year, which is windowed, from a full one.
        ultimosDigitos = lidos;
        return valor;
    }
    bool literal(QChar c)
    {
        if (fim() || texto[pos].toLower() != c.toLower())
            return false;
        ++pos;
        return true;
    }
    bool palavra(const QString& w)
    {
        // An empty word never matches, so an empty regional string consumes nothing and cannot
        // succeed.
        if (w.isEmpty() || texto.mid(pos, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        pos += w.size();
        return true;
    }
    int ultimosDigitos = 0;
};

// Places a two-digit year in the hundred years starting at the current year minus
// TwoDigitYearCenturyWindow. With the current year 2024 and a window of 50 the start is 1974: 80
// gives 1980, while 30 gives 1930, which is below the start, and so becomes 2030.
int AnoDeDoisDigitos(int ano, const RegionalSettings& r)
{
    const int atual = QDate::currentDate().year();
    const int inicio = atual - r.TwoDigitYearCenturyWindow;
    int completo = (inicio / 100) * 100 + ano;
    if (completo < inicio)
        completo += 100;
    return completo;
}

struct Lidos {
    // Parts the pattern does not read stay empty, and Montar fills them with defaults.
    std::optional<int> ano, mes, dia, hora, minuto, segundo, ms;
    std::optional<bool> tarde;
};

bool LerPadrao(Leitor& l, const QString& formato, const RegionalSettings& r, Lidos& v, int profundidade)
{
    if (profundidade > 2)
        return false;
    QChar ultimaLetra;
    qsizetype i = 0;
    while (i < formato.size()) {
        const QChar c = formato[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype fim = formato.indexOf(c, i + 1);
            const qsizetype ate = fim < 0 ? formato.size() : fim;
            // The quoted text must follow, compared ignoring case; an empty pair of quotes
            // requires nothing.
            if (!l.palavra(formato.mid(i + 1, ate - i - 1)) && ate > i + 1)
                return false;
            i = ate + 1;
            continue;
        }
        QChar letra = c.toLower();
        if (letra >= QLatin1Char('a') && letra <= QLatin1Char('z')) {
            if (letra == QLatin1Char('m') && ultimaLetra == QLatin1Char('h'))
                letra = QLatin1Char('n');
            ultimaLetra = letra;
        }
        const qsizetype n = (c.isLetter() && c.unicode() < 128) ? Repeticoes(formato, i) : 1;
        switch (letra.unicode()) {
        case 'y': {
            // The windowing depends on the digits read, not on the pattern: yyyy with the text
            // "24" also gives a windowed year.
            auto a = l.numero(n <= 2 ? 2 : 4);
            if (!a)
                return false;
            v.ano = l.ultimosDigitos <= 2 ? AnoDeDoisDigitos(*a, r) : *a;
            break;
        }
        case 'm':
            if (n <= 2) {
                v.mes = l.numero(2);
                if (!v.mes)
                    return false;
            } else {
                bool achou = false;
                // For each month the long name is tried before the short one, so "March" is not
                // taken as "Mar" with "ch" left over.
                for (int m = 0; m < 12 && !achou; ++m) {
                    if (l.palavra(r.LongMonthNames[m]) || l.palavra(r.ShortMonthNames[m])) {
                        v.mes = m + 1;
                        achou = true;
                    }
                }
                if (!achou)
                    return false;
            }
            break;
        case 'd':
            if (n <= 2) {
                v.dia = l.numero(2);
                if (!v.dia)
                    return false;
            } else if (n <= 4) {
                bool achou = false;
                // Day names are only checked and consumed; the date comes from the d, m and y
                // parts.
                for (int d = 0; d < 7 && !achou; ++d)
                    achou = l.palavra(r.LongDayNames[d]) || l.palavra(r.ShortDayNames[d]);
                if (!achou)
                    return false;
            } else if (!LerPadrao(l, n == 5 ? r.ShortDateFormat : r.LongDateFormat, r, v, profundidade + 1)) {
                return false;
            }
            break;
        case 'h':
            v.hora = l.numero(2);
            // The test is on presence, not value, so an hour of 0 reads fine; the same holds for
            // the parts below.
            if (!v.hora)
                return false;
            break;
        case 'n':
            v.minuto = l.numero(2);
            if (!v.minuto)
                return false;
            break;
        case 's':
            v.segundo = l.numero(2);
            if (!v.segundo)
                return false;
            break;
        case 'z':
            v.ms = l.numero(3);
            if (!v.ms)
                return false;
            break;
        case 't':
            if (!LerPadrao(l, n == 1 ? r.ShortTimeFormat : r.LongTimeFormat, r, v, profundidade + 1))
                return false;
            break;
        case 'c':
            if (!LerPadrao(l, r.ShortDateFormat, r, v, profundidade + 1))
                return false;
            {
                // The date is required. Blanks followed by the end of text accept it alone;
                // otherwise the long time pattern must follow.
                const qsizetype antes = l.pos;
                l.pularEspacos();
                if (l.fim())
                    break;
                if (!LerPadrao(l, r.LongTimeFormat, r, v, profundidade + 1)) {
                    l.pos = antes;
                    return false;
                }
            }
            break;
        case 'a': {
            qsizetype largura = 0;
            if (ComecaCom(formato, i, QLatin1String("am/pm")))
                largura = 5;
            else if (ComecaCom(formato, i, QLatin1String("a/p")))
                largura = 3;
            else if (ComecaCom(formato, i, QLatin1String("ampm")))
                largura = 4;
            if (largura == 0) {
                if (!l.literal(c))
                    return false;
                i += 1;
                continue;
            }
            // Morning forms are tried first: the regional string, then am, then a. The afternoon
            // forms are tried the same way after them.
            if (l.palavra(r.TimeAMString) || l.palavra(QStringLiteral("am")) || l.palavra(QStringLiteral("a")))
                v.tarde = false;
            else if (l.palavra(r.TimePMString) || l.palavra(QStringLiteral("pm")) || l.palavra(QStringLiteral("p")))
                v.tarde = true;
            else
                return false;
            i += largura;
            continue;
        }
        case '/':
            if (!l.literal(r.DateSeparator))
                return false;
            break;
        case ':':
            if (!l.literal(r.TimeSeparator))
                return false;
            break;
        case ' ':
            // One blank of the pattern takes any run of blanks of the text.
            if (l.fim() || !l.texto[l.pos].isSpace())
                return false;
            l.pularEspacos();
            break;
        default:
            // Other characters, each one of a run, must appear in the text as they stand, compared
            // ignoring case.
            for (qsizetype k = 0; k < n; ++k)
                if (!l.literal(formato[i + k]))
                    return false;
            break;
        }
        i += n;
    }
    return true;
}

std::optional<double> Montar(const Lidos& v)
{
    double data = 0;
    // A date is encoded only when some date part was read. A missing year is the current one and a
    // missing month or day is 1; a time-only pattern gives a fraction on day 0.
    if (v.ano || v.mes || v.dia) {
        const int ano = v.ano.value_or(QDate::currentDate().year());
        auto d = CodificarData(ano, v.mes.value_or(1), v.dia.value_or(1));
        if (!d)
            return std::nullopt;
        data = *d;
    }
    int hora = v.hora.value_or(0);
    // With am/pm the hour must be 1 to 12: 12 am gives 0, 12 pm gives 12 and 1 pm gives 13.
    if (v.tarde) {
        if (hora < 1 || hora > 12)
            return std::nullopt;
        hora = hora % 12 + (*v.tarde ? 12 : 0);
    }
    // Out-of-range parts, such as minute 75, make the whole read fail.
    auto t = CodificarHora(hora, v.minuto.value_or(0), v.segundo.value_or(0), v.ms.value_or(0));
    if (!t)
        return std::nullopt;
    return Combinar(data, *t);
}

// The order of day, month and year in a short date pattern, as letters "d", "m", "y".
QString OrdemData(const QString& formato)
{
    // For example "dd/mm/yyyy" gives "dmy" and "yyyy-MM-dd" gives "ymd". Letters inside quotes are
    // skipped, and a pattern lacking one of the three falls back to dmy.
    QString ordem;
    QChar aspas;
    for (QChar c : formato) {
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            aspas = c;
            continue;
        }
        const QChar l = c.toLower();
        if ((l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y')) && !ordem.contains(l))
            ordem += l;
    }
    if (ordem.size() != 3)
        ordem = QStringLiteral("dmy");
    return ordem;
}

// Date part as StrToDate reads it; leaves the reader after the date.
bool LerParteData(Leitor& l, const RegionalSettings& r, double& resultado)
{
    l.pularEspacos();
    int numeros[3] = {0, 0, 0};
    int digitos[3] = {0, 0, 0};
    int quantos = 0;
    // Up to three numbers of up to four digits, separated by the date separator; reading stops at
    // the first number not followed by it.
    while (quantos < 3) {
        auto n = l.numero(4);
        if (!n)
            return false;
        numeros[quantos] = *n;
        digitos[quantos] = l.ultimosDigitos;
        ++quantos;
        if (quantos == 3 || !l.literal(r.DateSeparator))
            break;
    }
    // A single number is no date.
    if (quantos < 2)
        return false;
    QString ordem = OrdemData(r.ShortDateFormat);
    int ano = QDate::currentDate().year();
    int mes = 0, dia = 0;
    // Two numbers are day and month in the pattern's order, with the current year: with order
    // "mdy", "3/15" is month 3, day 15. Each must have at most two digits.
    if (quantos == 2) {
        ordem.remove(QLatin1Char('y'));
        for (int k = 0; k < 2; ++k) {
            if (digitos[k] > 2)
                return false;
            (ordem[k] == QLatin1Char('d') ? dia : mes) = numeros[k];
        }
    } else {
        // With three numbers the year slot takes up to four digits and is windowed when it has two
        // or fewer; day and month must have at most two.
        for (int k = 0; k < 3; ++k) {
            const QChar o = ordem[k];
            if (o == QLatin1Char('y'))
                ano = digitos[k] <= 2 ? AnoDeDoisDigitos(numeros[k], r) : numeros[k];
            else if (digitos[k] > 2)
                return false;
            else
                (o == QLatin1Char('d') ? dia : mes) = numeros[k];
        }
    }
    // The calendar is checked here: day 31 of month 2 fails.
    auto d = CodificarData(ano, mes, dia);
    if (!d)
        return false;
    resultado = *d;
    return true;
}

bool LerAmPm(Leitor& l, const RegionalSettings& r, std::optional<bool>& tarde)
{
    l.pularEspacos();
    // The regional string is tried before the literal AM or PM; the result says whether either was
    // found.
    if (l.palavra(r.TimeAMString) || l.palavra(QStringLiteral("AM")))
        tarde = false;
    else if (l.palavra(r.TimePMString) || l.palavra(QStringLiteral("PM")))
        tarde = true;
    return tarde.has_value();
}

bool LerParteHora(Leitor& l, const RegionalSettings& r, double& resultado)
{
    std::optional<bool> tarde;
    // The marker may come before the hour; only when it did not is it looked for after the time.
    LerAmPm(l, r, tarde);
    l.pularEspacos();
    auto hora = l.numero(2);
    // Hour and minute are required, with the time separator between them. Seconds are optional,
    // and milliseconds may follow them after a dot or the decimal separator.
    if (!hora || !l.literal(r.TimeSeparator))
        return false;
    auto minuto = l.numero(2);
    if (!minuto)
        return false;
    int segundo = 0, ms = 0;
    if (l.literal(r.TimeSeparator)) {
        auto s = l.numero(2);
        if (!s)
            return false;
        segundo = *s;
        if (l.literal(QLatin1Char('.')) || l.literal(r.DecimalSeparator)) {
            auto z = l.numero(3);
            if (!z)
                return false;
            ms = *z;
        }
    }
    if (!tarde)
        LerAmPm(l, r, tarde);
    int h = *hora;
    if (tarde) {
        if (h < 1 || h > 12)
            return false;
        h = h % 12 + (*tarde ? 12 : 0);
    }
    auto t = CodificarHora(h, *minuto, segundo, ms);
    if (!t)
        return false;
    resultado = *t;
    return true;
}

bool SoEspacosAteOFim(Leitor& l)
{
    l.pularEspacos();
    return l.fim();
}

}   // namespace

std::optional<double> CodificarData(int ano, int mes, int dia)
{
    // Years outside 1 to 9999 are refused; QDate checks the month and day.
    if (ano < 1 || ano > 9999)
        return std::nullopt;
    const QDate data(ano, mes, dia);
    if (!data.isValid())
        return std::nullopt;
    return double(data.toJulianDay() - kDiaJulianoDataZero);
}

std::optional<double> CodificarHora(int hora, int minuto, int segundo, int milissegundo)
{
    if (hora < 0 || hora > 23 || minuto < 0 || minuto > 59 || segundo < 0 || segundo > 59 || milissegundo < 0
        || milissegundo > 999)
        return std::nullopt;
    // For example 12:00:00.000 is 43200000 ms, half of 86400000, so 0.5.
    const qint64 ms = ((qint64(hora) * 60 + minuto) * 60 + segundo) * 1000 + milissegundo;
    return double(ms) / double(kMsPorDia);
}

void DecodificarData(double dataHora, int& ano, int& mes, int& dia)
{
    const Partes p = Decompor(dataHora);
    ano = p.ano;
    mes = p.mes;
    dia = p.dia;
}

void DecodificarHora(double dataHora, int& hora, int& minuto, int& segundo, int& milissegundo)
{
    const Partes p = Decompor(dataHora);
    hora = p.hora;
    minuto = p.minuto;
    segundo = p.segundo;
    milissegundo = p.ms;
}

int DiaDaSemana(double dataHora)
{
    return Decompor(dataHora).diaSemana;
}

double DataDeQt(const QDate& valor)
{
    return double(valor.toJulianDay() - kDiaJulianoDataZero);
}

double HoraDeQt(const QTime& valor)
{
    // An invalid time counts as midnight.
    return valor.isValid() ? double(valor.msecsSinceStartOfDay()) / double(kMsPorDia) : 0.0;
}

double DataHoraDeQt(const QDateTime& valor)
{
    return Combinar(DataDeQt(valor.date()), HoraDeQt(valor.time()));
}

QDateTime DataHoraParaQt(double dataHora)
{
    const Partes p = Decompor(dataHora);
    return QDateTime(QDate(p.ano, p.mes, p.dia), QTime(p.hora, p.minuto, p.segundo, p.ms));
}

QString FormatarDataHora(const QString& formato, double dataHora, const RegionalSettings& regional)
{
    QString saida;
    saida.reserve(formato.size() + 16);
    const Partes p = Decompor(dataHora);
    // An empty pattern writes as "c": the short date, plus the long time when the time is not
    // midnight.
    if (formato.isEmpty())
        Formatar(saida, QStringLiteral("c"), p, dataHora, regional, 0);
    else
        Formatar(saida, formato, p, dataHora, regional, 0);
    return saida;
}

QString FormatarDataHora(const QString& formato, const QDateTime& dataHora, const RegionalSettings& regional)
{
    return FormatarDataHora(formato, DataHoraDeQt(dataHora), regional);
}

// The pattern is walked as Formatar walks it; each letter becomes the part it writes.
PadraoDataHora::PadraoDataHora(const QString& formato, const RegionalSettings& regional)
    : formato_(formato), regional_(regional)
{
    // Empty patterns and patterns with am/pm return before lido_ is set, so anexar formats them
    // through FormatarDataHora.
    if (formato.isEmpty() || TemAmPm(formato))
        return;
    QChar ultimaLetra;
    qsizetype i = 0;
    while (i < formato.size()) {
        const ElementoPadrao e = ProximoElemento(formato, i, ultimaLetra);
        if (e.citado) {
            textoFixo(e.texto);
            continue;
        }
        const QChar c = e.c;
        const qsizetype n = e.n;
        // A part step carries no text; its number comes from the parts at each call.
        auto parte = [this](Parte p) { passos_.push_back({p, QString()}); };
        switch (e.letra.unicode()) {
        case 'y': parte(n <= 2 ? Parte::Ano2 : Parte::Ano4); break;
        case 'm':
            // Each return below leaves lido_ unset, so any part these steps cannot write sends the
            // whole pattern to the full formatter.
            if (n > 2)
                return;   // month names
            parte(n == 1 ? Parte::Mes1 : Parte::Mes2);
            break;
        case 'd':
            if (n > 2)
                return;   // day names, nested dates
            parte(n == 1 ? Parte::Dia1 : Parte::Dia2);
            break;
        case 'h': parte(n == 1 ? Parte::Hora1 : Parte::Hora2); break;
        case 'n': parte(n == 1 ? Parte::Minuto1 : Parte::Minuto2); break;
        case 's': parte(n == 1 ? Parte::Segundo1 : Parte::Segundo2); break;
        case 'z': parte(n >= 3 ? Parte::Milesimo3 : Parte::Milesimo1); break;
        case 't':
        case 'c': return;   // nested formats
        case 'a':
            // No am/pm here (TemAmPm): the letter stands for itself.
            textoFixo(QStringView(&c, 1));
            i += 1;
            continue;
        // The separators are copied into the steps now, from the settings given to the
        // constructor.
        case '/': textoFixo(QStringView(&regional.DateSeparator, 1)); break;
        case ':': textoFixo(QStringView(&regional.TimeSeparator, 1)); break;
        default: textoFixo(QStringView(formato).mid(i, n)); break;
        }
        i += n;
    }
    lido_ = true;
    simples_ = true;
    // simples_ holds only when no fixed text contains a NUL, a character above 0x7F, a single
    // quote or a backslash.
    for (const Passo& p : passos_)
        for (const QChar c : p.texto)
            if (c.unicode() == 0 || c.unicode() > 0x7F || c == QLatin1Char('\'') || c == QLatin1Char('\\'))
                simples_ = false;
}

void PadraoDataHora::textoFixo(QStringView texto)
{
    // Adjacent fixed texts merge into one step: "dd/mm" gives Dia2, Texto "/" and Mes2.
    if (!passos_.empty() && passos_.back().parte == Parte::Texto)
        passos_.back().texto += texto;
    else
        passos_.push_back({Parte::Texto, texto.toString()});
}

void PadraoDataHora::anexar(QString& saida, double dataHora, int* milissegundo) const
{
    const Partes p = Decompor(dataHora);
    // The milliseconds are reported on the fallback path as well.
    if (milissegundo)
        *milissegundo = p.ms;
    if (!lido_) {
        saida += FormatarDataHora(formato_, dataHora, regional_);
        return;
    }
    // The parts are written into a buffer and appended at once: one growth of saida.
    constexpr qsizetype kTamanho = 128;
    constexpr qsizetype kMaiorNumero = kMaiorInteiroEscrito;
    char16_t buffer[kTamanho];
    char16_t* fim = buffer;
    auto descarregar = [&] {
        saida.append(QStringView(buffer, fim - buffer));
        fim = buffer;
    };
    for (const Passo& passo : passos_) {
        if (passo.parte == Parte::Texto) {
            const qsizetype n = passo.texto.size();
            // A text that does not fit is preceded by a flush; one longer than the whole buffer is
            // then appended straight to saida.
            if (fim - buffer + n > kTamanho) {
                descarregar();
                if (n > kTamanho) {
                    saida += passo.texto;
                    continue;
                }
            }
            std::copy_n(reinterpret_cast<const char16_t*>(passo.texto.constData()), n, fim);
            fim += n;
            continue;
        }
        // Before each number the buffer is flushed unless it has room for kMaiorNumero characters.
        if (fim - buffer + kMaiorNumero > kTamanho)
            descarregar();
        switch (passo.parte) {
        case Parte::Texto: break;
        case Parte::Ano2: fim = EscreverInteiro(fim, p.ano % 100, 2); break;
        case Parte::Ano4: fim = EscreverInteiro(fim, p.ano, 4); break;
        case Parte::Mes1: fim = EscreverInteiro(fim, p.mes, 1); break;
        case Parte::Mes2: fim = EscreverInteiro(fim, p.mes, 2); break;
        case Parte::Dia1: fim = EscreverInteiro(fim, p.dia, 1); break;
        case Parte::Dia2: fim = EscreverInteiro(fim, p.dia, 2); break;
        case Parte::Hora1: fim = EscreverInteiro(fim, p.hora, 1); break;
        case Parte::Hora2: fim = EscreverInteiro(fim, p.hora, 2); break;
        case Parte::Minuto1: fim = EscreverInteiro(fim, p.minuto, 1); break;
        case Parte::Minuto2: fim = EscreverInteiro(fim, p.minuto, 2); break;
        case Parte::Segundo1: fim = EscreverInteiro(fim, p.segundo, 1); break;
        case Parte::Segundo2: fim = EscreverInteiro(fim, p.segundo, 2); break;
        case Parte::Milesimo1: fim = EscreverInteiro(fim, p.ms, 1); break;
        case Parte::Milesimo3: fim = EscreverInteiro(fim, p.ms, 3); break;
        }
    }
    // The last buffered parts are appended here.
    descarregar();
}

std::optional<double> LerDataHoraFormato(const QString& texto, const QString& formato,
                                         const RegionalSettings& regional)
{
    Leitor l{texto};
    l.pularEspacos();
    Lidos v;
    // Leading and trailing blanks are allowed; anything else left over fails the read.
    if (!LerPadrao(l, formato, regional, v, 0) || !SoEspacosAteOFim(l))
        return std::nullopt;
    return Montar(v);
}

std::optional<double> LerData(const QString& texto, const RegionalSettings& regional)
{
    Leitor l{texto};
    double data = 0;
    if (!LerParteData(l, regional, data) || !SoEspacosAteOFim(l))
        return std::nullopt;
    return data;
}

std::optional<double> LerHora(const QString& texto, const RegionalSettings& regional)
{
    Leitor l{texto};
    double hora = 0;
    if (!LerParteHora(l, regional, hora) || !SoEspacosAteOFim(l))
        return std::nullopt;
    return hora;
}

std::optional<double> LerDataHora(const QString& texto, const RegionalSettings& regional)
{
    {
        Leitor l{texto};
        double data = 0;
        // A date alone, or a date followed by a time, is accepted. When either fails, the text is
        // read again from the start as a time alone: with '/' as the date separator, "14:30" stops
        // after one number and falls through to LerHora.
        if (LerParteData(l, regional, data)) {
            if (SoEspacosAteOFim(l))
                return data;
            double hora = 0;
            if (LerParteHora(l, regional, hora) && SoEspacosAteOFim(l))
                return Combinar(data, hora);
        }
    }
    return LerHora(texto, regional);
}

QString DataParaTexto(double dataHora, const RegionalSettings& regional)
{
    return FormatarDataHora(regional.ShortDateFormat, dataHora, regional);
}

QString HoraParaTexto(double dataHora, const RegionalSettings& regional)
{
    return FormatarDataHora(regional.LongTimeFormat, dataHora, regional);
}

QString DataHoraParaTexto(double dataHora, const RegionalSettings& regional)
{
    // Same as an empty pattern in FormatarDataHora: the time appears only when it is not midnight.
    return FormatarDataHora(QStringLiteral("c"), dataHora, regional);
}
