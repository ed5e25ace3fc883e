#include "engine/record/value_literals.h"

#include "common/connection/database_kind.h"
#include "common/text/datetime_format.h"
#include "dbaccess/dialect/sql_literal.h"
#include "dbaccess/staged/staged_types.h"
#include "engine/record/source_row.h"
#include "engine/record/target_columns.h"

#include <cmath>
#include <utility>

namespace {

using enum TFieldType;

bool ehTipoData(TFieldType t) { return t == ftDate; }
bool ehTipoHora(TFieldType t) { return t == ftTime; }

// A number with "." as its decimal point and the shortest text that reads back the same.
QString textoDouble(double d) { return QString::number(d, 'g', QLocale::FloatingPointShortest); }

QString comDecimalRegional(QString texto, const RegionalSettings& regional)
{
    if (regional.DecimalSeparator != QLatin1Char('.'))
        texto.replace(QLatin1Char('.'), regional.DecimalSeparator);
    return texto;
}

const QString kErroData = QStringLiteral("Ocorreu o Seguinte erro ao Formatar Campo do Tipo Data: ");
const QString kErroDataHora = QStringLiteral("Ocorreu o Seguinte erro ao Formatar Campo do Tipo Data/Hora: ");

QString aspas(const QString& texto) { return QLatin1Char('\'') + texto + QLatin1Char('\''); }

// A date-time text written by the pipeline itself (digits and separators of a pattern)
// still goes through the literal routine: a user's pattern may hold anything.
QString literalData(const QString& texto, const FormatosConversao& f) { return LiteralTextoConversao(texto, f); }

// The regional reading cannot take an ISO text "yyyy-mm-dd...": four digits, then a
// "-" that is no date separator (and no time separator, AM or PM string starts with a
// digit). Then the ISO reading answers for it, whatever the regional formats hold.
bool regionalRecusaIso(const RegionalSettings& r)
{
    auto comecaComDigito = [](const QString& t) { return !t.isEmpty() && t.front().isDigit(); };
    return r.DateSeparator != QLatin1Char('-') && !r.DateSeparator.isDigit() && !r.TimeSeparator.isDigit()
        && !comecaComDigito(r.TimeAMString) && !comecaComDigito(r.TimePMString);
}

// The digits of a time text's fraction of a second past the third one ("hh:mm:ss.zzz..."),
// as [first, end): MariaDB hands its TIME(6) values over as such texts, SQLite keeps
// whatever it was given. nullopt when the fraction has three digits or fewer.
std::optional<std::pair<qsizetype, qsizetype>> alemDoMilesimo(QStringView t)
{
    auto digito = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    for (qsizetype i = 3; i < t.size(); ++i) {
        if (t[i] != QLatin1Char('.') || !digito(t[i - 1]) || !digito(t[i - 2]) || t[i - 3] != QLatin1Char(':'))
            continue;
        qsizetype fim = i + 1;
        while (fim < t.size() && digito(t[fim]))
            ++fim;
        if (fim - (i + 1) <= 3)
            return std::nullopt;
        return std::make_pair(i + 4, fim);
    }
    return std::nullopt;
}

bool soZeros(QStringView t, std::pair<qsizetype, qsizetype> faixa)
{
    for (qsizetype i = faixa.first; i < faixa.second; ++i)
        if (t[i] != QLatin1Char('0'))
            return false;
    return true;
}

// "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" or "yyyy-mm-dd hh:mm:ss.zzz" ("T" between them
// too), as the engine reads dates kept as text, record after record: read in place, with
// the same value as the general ISO reading. Any other form is left to that reading.
std::optional<double> lerIsoComum(QStringView t)
{
    const qsizetype n = t.size();
    if (n != 10 && n != 19 && n != 23)
        return std::nullopt;
    auto numero = [&](qsizetype inicio, qsizetype digitos, int& valor) {
        valor = 0;
        for (qsizetype i = inicio; i < inicio + digitos; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            valor = valor * 10 + (c - u'0');
        }
        return true;
    };
    int ano = 0, mes = 0, dia = 0;
    if (!numero(0, 4, ano) || t[4] != u'-' || !numero(5, 2, mes) || t[7] != u'-' || !numero(8, 2, dia))
        return std::nullopt;
    const auto data = CodificarData(ano, mes, dia);
    if (!data)
        return std::nullopt;
    if (n == 10)
        return *data;
    int hora = 0, minuto = 0, segundo = 0, ms = 0;
    if ((t[10] != u' ' && t[10] != u'T') || !numero(11, 2, hora) || t[13] != u':' || !numero(14, 2, minuto)
        || t[16] != u':' || !numero(17, 2, segundo))
        return std::nullopt;
    if (n == 23 && (t[19] != u'.' || !numero(20, 3, ms)))
        return std::nullopt;
    const auto tempo = CodificarHora(hora, minuto, segundo, ms);
    if (!tempo)
        return std::nullopt;
    return *data >= 0 ? *data + *tempo : *data - *tempo;
}

}  // namespace

QString TextoValorOrigem(const QVariant& valor, TFieldType tipo, const RegionalSettings& regional)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::QDate: return DataParaTexto(DataDeQt(valor.toDate()), regional);
    case QMetaType::QTime: return HoraParaTexto(HoraDeQt(valor.toTime()), regional);
    case QMetaType::QDateTime: {
        const double v = DataHoraDeQt(valor.toDateTime());
        if (ehTipoData(tipo))
            return DataParaTexto(std::floor(v), regional);
        if (ehTipoHora(tipo))
            return HoraParaTexto(v, regional);
        return DataHoraParaTexto(v, regional);
    }
    case QMetaType::Bool: return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: return comDecimalRegional(textoDouble(valor.toDouble()), regional);
    case QMetaType::QByteArray: return QString::fromUtf8(valor.toByteArray());
    case QMetaType::QString:
        // A NUMERIC fetched at high precision arrives as text with ".".
        if (EhTipoNumeroReal(tipo))
            return comDecimalRegional(valor.toString(), regional);
        return valor.toString();
    default: return valor.toString();
    }
}

double LerTextoDataHora(const QString& texto, LeituraData leitura, const RegionalSettings& regional)
{
    // Zeros past the millisecond change nothing: "08:09:10.123000" is read as "08:09:10.123".
    // Other digits there stay, so that the text is no valid time rather than a cut one.
    if (const auto alem = alemDoMilesimo(texto); alem && soZeros(texto, *alem))
        return LerTextoDataHora(texto.left(alem->first) + texto.mid(alem->second), leitura, regional);
    std::optional<double> lido;
    if (leitura != LeituraData::Hora && regionalRecusaIso(regional)) {
        if (const auto iso = lerIsoComum(texto)) {
            lido = leitura == LeituraData::Data ? std::floor(*iso) : *iso;
            return *lido;
        }
    }
    switch (leitura) {
    case LeituraData::Data: lido = LerData(texto, regional); break;
    case LeituraData::Hora: lido = LerHora(texto, regional); break;
    case LeituraData::DataHora: lido = LerDataHora(texto, regional); break;
    }
    if (!lido && leitura != LeituraData::Hora) {
        // Texts that databases without date types keep (SQLite, files) are ISO dates.
        if (const auto iso = LerDataHoraIso(texto)) {
            const double v = DataHoraDeQt(*iso);
            lido = leitura == LeituraData::Data ? std::floor(v) : v;
        }
    }
    if (!lido) {
        switch (leitura) {
        case LeituraData::Data: throw ErroValorCampo(QStringLiteral("'%1' não é uma data válida").arg(texto));
        case LeituraData::Hora: throw ErroValorCampo(QStringLiteral("'%1' não é uma hora válida").arg(texto));
        case LeituraData::DataHora:
            throw ErroValorCampo(QStringLiteral("'%1' não é uma data e hora válida").arg(texto));
        }
    }
    return *lido;
}

double DataHoraValorOrigem(const QVariant& valor, TFieldType tipo, const RegionalSettings& regional)
{
    if (!valor.isValid() || valor.isNull())
        return 0;
    switch (valor.typeId()) {
    case QMetaType::QDate: return DataDeQt(valor.toDate());
    case QMetaType::QTime: return HoraDeQt(valor.toTime());
    case QMetaType::QDateTime: return DataHoraDeQt(valor.toDateTime());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return LerTextoDataHora(TextoValorOrigem(valor, tipo, regional).trimmed(),
                                ehTipoHora(tipo) ? LeituraData::Hora : LeituraData::DataHora, regional);
    default:
        throw ErroValorCampo(QStringLiteral("'%1' não é uma data e hora válida")
                                 .arg(TextoValorOrigem(valor, tipo, regional)));
    }
}

std::optional<bool> LerBooleano(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return std::nullopt;
    switch (valor.typeId()) {
    case QMetaType::Bool: return valor.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float: return valor.toDouble() != 0;
    default: break;
    }
    const QString t = Aparar(valor.toString()).toLower();
    static const QStringList verdadeiros = {QStringLiteral("true"), QStringLiteral("t"), QStringLiteral("s"),
                                            QStringLiteral("sim"), QStringLiteral("y"), QStringLiteral("yes"),
                                            QStringLiteral("1")};
    static const QStringList falsos = {QStringLiteral("false"), QStringLiteral("f"), QStringLiteral("n"),
                                       QStringLiteral("não"), QStringLiteral("nao"), QStringLiteral("no"),
                                       QStringLiteral("0")};
    if (verdadeiros.contains(t))
        return true;
    if (falsos.contains(t))
        return false;
    return std::nullopt;
}

QString LiteralBooleano(bool valor, const QString& tipoDestino)
{
    // Firebird's and Interbase's BOOLEAN columns take no number: 1 would fail every record.
    if (IsFirebirdFamily(tipoDestino))
        return valor ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    const QString digito = valor ? QStringLiteral("1") : QStringLiteral("0");
    return IsKind(tipoDestino, DatabaseKind::PostgreSQL) ? aspas(digito) : digito;
}

namespace {

// [+-] digits [. digits] [e [+-] digits], at least one digit before the exponent.
bool ehNumeroDecimal(QStringView t)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digitos = [&] {
        const qsizetype inicio = i;
        while (i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
            ++i;
        return i - inicio;
    };
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    qsizetype mantissa = digitos();
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        mantissa += digitos();
    }
    if (mantissa == 0)
        return false;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
        if (digitos() == 0)
            return false;
    }
    return i == n;
}

}  // namespace

QString TextoNumerico(const QString& texto, const QString& campo)
{
    QString t = Aparar(texto);
    if (t.contains(QLatin1Char(',')))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!ehNumeroDecimal(t))
        throw ErroValorCampo(QStringLiteral("O valor '%1' do campo %2 não é um número.").arg(texto, campo));
    return t;
}

namespace {

// Whether a pattern ends with the seconds ("s" or "ss", quoted parts aside) and shows no
// fraction of its own.
bool terminaEmSegundos(const QString& formato)
{
    if (formato.contains(QLatin1Char('z'), Qt::CaseInsensitive))
        return false;
    QStringView t = QStringView(formato).trimmed();
    while (!t.isEmpty() && !t.back().isLetter())
        t.chop(1);
    return !t.isEmpty() && t.back().toLower() == QLatin1Char('s');
}

}  // namespace

QString FormatarDataConversao(const QString& formato, double dataHora, const RegionalSettings& regional)
{
    QString texto = formato.isEmpty() ? DataHoraParaTexto(dataHora, regional) : FormatarDataHora(formato, dataHora, regional);
    // The milliseconds are looked at only where the pattern ends with the seconds.
    if (!terminaEmSegundos(formato.isEmpty() ? regional.LongTimeFormat : formato))
        return texto;
    int hora = 0, minuto = 0, segundo = 0, ms = 0;
    DecodificarHora(dataHora, hora, minuto, segundo, ms);
    if (ms != 0 && texto.back().isDigit()) {
        texto += QLatin1Char('.');
        AnexarInteiro(texto, ms, 3);
    }
    return texto;
}

FormatoDataConversao::FormatoDataConversao(const QString& formato, const RegionalSettings& regional)
    : padrao_(formato, regional), regional_(regional), terminaEmSegundos_(!formato.isEmpty() && terminaEmSegundos(formato))
{
}

void FormatoDataConversao::anexar(QString& saida, double dataHora) const
{
    if (padrao_.formato().isEmpty()) {
        saida += FormatarDataConversao(QString(), dataHora, regional_);
        return;
    }
    const qsizetype inicio = saida.size();
    int ms = 0;
    padrao_.anexar(saida, dataHora, &ms);
    if (terminaEmSegundos_ && ms != 0 && saida.size() > inicio && saida.back().isDigit()) {
        saida += QLatin1Char('.');
        AnexarInteiro(saida, ms, 3);
    }
}

PadroesDataConversao::PadroesDataConversao(const FormatosConversao& formatos) : formatos_(&formatos)
{
    for (const QString* formato : {&formatos.data, &formatos.hora, &formatos.dataHora, &formatos.timestamp})
        if (!formato->isEmpty())
            padroes_.push_back({PadraoDataHora(*formato, formatos.regional), terminaEmSegundos(*formato)});
}

std::optional<QString> PadroesDataConversao::literal(const FormatosConversao& formatos, const QString& formato,
                                                     double dataHora) const
{
    if (&formatos != formatos_ || formato.isEmpty())
        return std::nullopt;
    for (const Padrao& p : padroes_) {
        if (p.padrao.formato() != formato)
            continue;
        // As FormatarDataConversao, then LiteralTextoConversao: a text of digits and plain
        // separators is quoted as it is by every kind's literal routine.
        const bool simples = p.padrao.textoSimples();
        QString texto;
        texto.reserve(formato.size() + 8);
        if (simples)
            texto += QLatin1Char('\'');
        int ms = 0;
        p.padrao.anexar(texto, dataHora, &ms);
        if (p.terminaEmSegundos && ms != 0 && texto.back().isDigit()) {
            texto += QLatin1Char('.');
            AnexarInteiro(texto, ms, 3);
        }
        if (!simples)
            return LiteralTextoConversao(texto, formatos);
        texto += QLatin1Char('\'');
        return texto;
    }
    return std::nullopt;
}

namespace {

// Whether a text is already the canonical decimal: an optional "-", digits without a
// leading zero (or one "0"), and an optional "." with digits that do not end in "0"; not
// "-0". Most values the run writes are: they are taken as they are, without the rewrite.
bool jaCanonico(QStringView t)
{
    qsizetype i = 0;
    const bool negativo = !t.isEmpty() && t[0] == u'-';
    if (negativo)
        i = 1;
    const qsizetype inicioInteiros = i;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9')
        ++i;
    const qsizetype inteiros = i - inicioInteiros;
    if (inteiros == 0 || (inteiros > 1 && t[inicioInteiros] == u'0'))
        return false;
    if (i == t.size())
        return !(negativo && inteiros == 1 && t[inicioInteiros] == u'0');
    if (t[i] != u'.')
        return false;
    const qsizetype inicioFracao = ++i;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9')
        ++i;
    return i == t.size() && i > inicioFracao && t[i - 1] != u'0';
}

}  // namespace

QString DecimalCanonico(const QString& numero)
{
    if (jaCanonico(numero))
        return numero;
    QString t = numero.trimmed();
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negativo = t.front() == QLatin1Char('-');
        t.remove(0, 1);
    }
    qsizetype expoente = 0;
    const qsizetype e = t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e >= 0) {
        expoente = t.mid(e + 1).toLongLong();
        t.truncate(e);
    }
    qsizetype ponto = t.indexOf(QLatin1Char('.'));
    if (ponto < 0)
        ponto = t.size();
    QString digitos = t;
    digitos.remove(QLatin1Char('.'));
    // A silly exponent is no number the rules write: kept as it came.
    if (expoente > 4096 || expoente < -4096)
        return numero.trimmed();
    qsizetype antesDoPonto = ponto + expoente;
    if (antesDoPonto < 0) {
        digitos.prepend(QString(-antesDoPonto, QLatin1Char('0')));
        antesDoPonto = 0;
    }
    if (digitos.size() < antesDoPonto)
        digitos.append(QString(antesDoPonto - digitos.size(), QLatin1Char('0')));
    QString inteiros = digitos.left(antesDoPonto);
    QString fracao = digitos.mid(antesDoPonto);
    qsizetype zeros = 0;
    while (zeros < inteiros.size() - 1 && inteiros.at(zeros) == QLatin1Char('0'))
        ++zeros;
    inteiros.remove(0, zeros);
    if (inteiros.isEmpty())
        inteiros = QStringLiteral("0");
    while (!fracao.isEmpty() && fracao.back() == QLatin1Char('0'))
        fracao.chop(1);
    QString r = fracao.isEmpty() ? inteiros : inteiros + QLatin1Char('.') + fracao;
    if (negativo && r != QLatin1String("0"))
        r.prepend(QLatin1Char('-'));
    return r;
}

namespace {

// Every decimal of up to 15 significant digits comes back from its nearest double.
constexpr int kDigitosExatosDouble = 15;

// The significant digits of a decimal text (an exponent ends the count).
int digitosSignificativos(QStringView t)
{
    int contados = 0;
    int zerosPendentes = 0;   // zeros after the last non-zero digit
    bool comecou = false;
    for (const QChar c : t) {
        if (c == QLatin1Char('e') || c == QLatin1Char('E'))
            break;
        if (!c.isDigit())
            continue;
        if (c == QLatin1Char('0')) {
            if (comecou)
                ++zerosPendentes;
            continue;
        }
        comecou = true;
        contados += zerosPendentes + 1;
        zerosPendentes = 0;
    }
    return contados;
}

// The smallest magnitude Firebird reads from a literal.
constexpr double kMenorLiteralFirebird = 1e-307;

}  // namespace

std::optional<QString> LiteralFlutuante(double valor, const QString& tipoDestino, const QString& campo)
{
    // Most values are ordinary numbers: their text depends on the kind only below
    // Firebird's smallest literal.
    if (std::isfinite(valor) && !(valor == 0 && std::signbit(valor))) {
        if (valor != 0 && std::abs(valor) < kMenorLiteralFirebird && IsFirebirdFamily(tipoDestino))
            return std::nullopt;
        return textoDouble(valor);
    }
    const bool pg = IsKind(tipoDestino, DatabaseKind::PostgreSQL);
    const bool sqlite = IsKind(tipoDestino, DatabaseKind::SQLite);
    const bool mysql = IsKind(tipoDestino, DatabaseKind::MySQL);
    const bool firebird = IsFirebirdFamily(tipoDestino);
    auto recusar = [&](const QString& mostrado, const QString& motivo) -> std::optional<QString> {
        throw ErroValorRecusado(MensagemValorRecusado(campo, mostrado, motivo));
    };
    if (std::isnan(valor)) {
        if (pg)
            return QStringLiteral("'NaN'");
        return recusar(QStringLiteral("NaN"), QStringLiteral("a base %1 não guarda NaN (não é um número).").arg(tipoDestino));
    }
    if (std::isinf(valor)) {
        const QString mostrado = valor > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
        if (pg)
            return QLatin1Char('\'') + mostrado + QLatin1Char('\'');
        if (sqlite)
            return valor > 0 ? QStringLiteral("9e999") : QStringLiteral("-9e999");
        return recusar(mostrado, QStringLiteral("a base %1 não guarda o infinito.").arg(tipoDestino));
    }
    // The negative zero.
    if (pg)
        return QStringLiteral("'-0'");
    if (firebird)
        return QStringLiteral("-0e0");
    if (mysql || sqlite)
        return recusar(QStringLiteral("-0"), QStringLiteral("a base %1 não guarda o zero negativo.").arg(tipoDestino));
    return QStringLiteral("-0");
}

QString LiteralDecimal(const QString& numero, const QString& tipoDestino, const QString& campo)
{
    if (IsKind(tipoDestino, DatabaseKind::SQLite) && digitosSignificativos(numero) > kDigitosExatosDouble) {
        // SQLite keeps an integer of 64 bits, or else the nearest double.
        bool inteiro = false;
        numero.toLongLong(&inteiro);
        const QString canonico = DecimalCanonico(numero);
        if (!inteiro && DecimalCanonico(textoDouble(numero.toDouble())) != canonico)
            throw ErroValorRecusado(MensagemValorRecusado(
                campo, numero,
                QStringLiteral("a base SQLite guarda números com casas decimais em ponto flutuante, e ele seria gravado "
                               "como %1.")
                    .arg(DecimalCanonico(textoDouble(numero.toDouble())))));
    }
    return numero;
}

QString LiteralTextoConversao(const QString& texto, const FormatosConversao& formatos, bool aplicarCaixa)
{
    QString t = texto;
    if (aplicarCaixa) {
        if (formatos.caixaTexto == QLatin1String("UpperCase"))
            t = t.toUpper();
        else if (formatos.caixaTexto == QLatin1String("LowerCase"))
            t = t.toLower();
    }
    try {
        return LiteralTextoSQL(t, formatos.tipoLiteral);
    } catch (const ErroLiteralSQL& e) {
        throw ErroValorCampo(e.texto());
    }
}

QString LiteralTimestampOracle(const QString& textoOrigem, const QString& comoDataHora, const QString& comoData,
                               const FormatosConversao& f)
{
    if (textoOrigem.size() > 10)
        return QStringLiteral("TO_TIMESTAMP(") + literalData(comoDataHora, f) + QStringLiteral(", ")
            + LiteralTextoConversao(f.toTimestampOracle, f) + QLatin1Char(')');
    return QStringLiteral("TO_DATE(") + literalData(comoData, f) + QStringLiteral(", ")
        + LiteralTextoConversao(f.toDateOracle, f) + QLatin1Char(')');
}

QString LiteralTipoDeTexto(const QString& tipo, const QString& texto, const FormatosConversao& f)
{
    if (tipo == QLatin1String("D"))
        return literalData(FormatarDataConversao(f.data, LerTextoDataHora(texto, LeituraData::Data, f.regional), f.regional),
                           f);
    if (tipo == QLatin1String("DT"))
        return literalData(
            FormatarDataConversao(f.dataHora, LerTextoDataHora(texto, LeituraData::DataHora, f.regional), f.regional), f);
    if (tipo == QLatin1String("TS"))
        return literalData(
            FormatarDataConversao(f.timestamp, LerTextoDataHora(texto, LeituraData::DataHora, f.regional), f.regional),
            f);
    if (tipo == QLatin1String("T"))
        return literalData(
            FormatarDataConversao(f.hora, LerTextoDataHora(texto, LeituraData::DataHora, f.regional), f.regional), f);
    return QString();
}

namespace {

struct Contexto {
    const EntradaLiteral& e;
    const LinhaOrigem& linha;
    const FormatosConversao& f;
    const LogsRegistro& logs;
    int indice = -1;
    QVariant lido{};   // the source value, read once

    void ler(int i)
    {
        indice = i;
        lido = linha.valor(i);
    }
    const QVariant& valor() const { return lido; }
    TFieldType tipoCampo() const { return linha.tipo(indice); }
    bool nulo() const { return !lido.isValid() || lido.isNull(); }
    QString texto() const { return TextoValorOrigem(valor(), tipoCampo(), f.regional); }
    double dataHora() const { return DataHoraValorOrigem(valor(), tipoCampo(), f.regional); }
};

// A fraction of a second that the pattern writes and the target column would cut or round
// (servers do it without a word) refuses the record.
void verificarFracao(const Contexto& c, double v, const QString& formato)
{
    const TFieldDef* coluna = c.e.colunaDestino;
    if (!coluna || coluna->FractionalSeconds < 0 || coluna->FractionalSeconds >= 3)
        return;
    const QString& padrao = formato.isEmpty() ? c.f.regional.LongTimeFormat : formato;
    if (!padrao.contains(QLatin1Char('z'), Qt::CaseInsensitive) && !terminaEmSegundos(padrao))
        return;
    int hora = 0, minuto = 0, segundo = 0, ms = 0;
    DecodificarHora(v, hora, minuto, segundo, ms);
    if (ms == 0)
        return;
    const int casas = ms % 100 == 0 ? 1 : ms % 10 == 0 ? 2 : 3;
    if (casas > coluna->FractionalSeconds)
        throw ErroValorRecusado(MensagemValorRecusado(
            c.e.campoDestino.isEmpty() ? c.e.campoOrigem : c.e.campoDestino, FormatarDataConversao(QString(), v, c.f.regional),
            QStringLiteral("a coluna guarda %1 casa(s) decimal(is) de segundo e cortaria a fração.")
                .arg(coluna->FractionalSeconds)));
}

// A time the source keeps finer than the millisecond (microseconds) would reach
// the target cut, because the run carries dates and times to the millisecond: the record
// is refused instead.
void verificarFracaoFina(const Contexto& c)
{
    std::optional<QString> fino = c.linha.fracaoFina(c.indice);
    if (!fino && c.valor().typeId() == QMetaType::QString) {
        const QString texto = c.valor().toString();
        if (const auto alem = alemDoMilesimo(texto); alem && !soZeros(texto, *alem))
            fino = texto;
    }
    if (fino)
        throw ErroValorRecusado(MensagemValorRecusado(
            c.e.campoDestino.isEmpty() ? c.e.campoOrigem : c.e.campoDestino, *fino, MotivoFracaoFina()));
}

// A source value's literal in a pattern of the run's formats.
QString literalDataFormatada(const Contexto& c, const QString& formato, double v)
{
    if (c.e.padroesData)
        if (auto literal = c.e.padroesData->literal(c.f, formato, v))
            return *std::move(literal);
    return literalData(FormatarDataConversao(formato, v, c.f.regional), c.f);
}

// D and DT: the errors of reading and formatting are logged here; the literal stays empty.
QString literalDataTratado(const Contexto& c, bool comHora)
{
    try {
        const QString& formato = comHora ? c.f.dataHora : c.f.data;
        if (c.e.padrao) {
            const QString& p = *c.e.padrao;
            if (p.contains(QLatin1Char('[')) || p.contains(QLatin1Char('{')))
                return QString();
            const double v = LerTextoDataHora(p, comHora ? LeituraData::DataHora : LeituraData::Data, c.f.regional);
            return literalData(FormatarDataConversao(formato, v, c.f.regional), c.f);
        }
        if (c.indice < 0 || c.nulo())
            return QStringLiteral("NULL");
        if (comHora)
            verificarFracaoFina(c);
        double v = c.dataHora();
        if (!comHora)
            v = std::floor(v);
        else
            verificarFracao(c, v, formato);
        return literalDataFormatada(c, formato, v);
    } catch (const ErroValorRecusado&) {
        throw;
    } catch (const ErroValorCampo& erro) {
        c.logs.logExecucao((comHora ? kErroDataHora : kErroData) + erro.texto());
        c.logs.logExecucao(QStringLiteral("Registro (") + QString::number(c.e.gravados) + QLatin1Char(')'));
        if (!c.e.padrao)
            c.logs.logExecucao(QStringLiteral("Campo: ") + c.e.campoOrigem + QStringLiteral(" Valor: ") + c.texto());
        return QString();
    }
}

bool temMarcador(const QString& p) { return p.contains(QLatin1Char('[')) || p.contains(QLatin1Char('{')); }

QString nomeCampo(const EntradaLiteral& e) { return e.campoDestino.isEmpty() ? e.campoOrigem : e.campoDestino; }

bool ehTipoFlutuante(TFieldType t) { return t == ftFloat || t == ftSingle || t == ftExtended; }

// A floating-point source value: a double, or the text of one (MySQL hands its doubles
// over as their shortest text when numbers are read exactly).
std::optional<double> valorFlutuante(const Contexto& c)
{
    const int id = c.valor().typeId();
    if (id == QMetaType::Double || id == QMetaType::Float)
        return c.valor().toDouble();
    if (id == QMetaType::QString && ehTipoFlutuante(c.tipoCampo())) {
        bool ok = false;
        const double d = c.valor().toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

// A source text that no literal can carry (NUL) refuses the record, naming the field.
QString textoAceito(QString texto, const QString& campo)
{
    if (!TextoAceitoEmLiteral(texto))
        throw ErroValorRecusado(MensagemValorRecusado(campo, texto, MotivoCaractereNulo()));
    return texto;
}

// The source value as text for a text literal: bytes (a binary column) are read as UTF-8,
// and bytes that are no UTF-8 refuse the record instead of turning into other characters.
QString textoParaLiteral(const Contexto& c, const QString& campo)
{
    if (c.valor().typeId() != QMetaType::QByteArray)
        return c.texto();
    const QByteArray bytes = c.valor().toByteArray();
    if (auto texto = DecodificarUtf8(bytes))
        return *texto;
    throw ErroValorRecusado(MensagemValorRecusado(campo, QString::fromLatin1(bytes.left(30).toHex(' ')),
                                                  QStringLiteral("os bytes não formam um texto UTF-8.")));
}

// The type codes a field's literal is made by, told apart without a text comparison
// each: they are asked for every value of every record.
enum class CodigoTipo { S, I, N, B, D, DT, TS, T, BL, Outro };

CodigoTipo codigoTipo(const QString& tipo)
{
    const QStringView t(tipo);
    if (t.size() == 1) {
        switch (t[0].unicode()) {
        case u'S': return CodigoTipo::S;
        case u'I': return CodigoTipo::I;
        case u'N': return CodigoTipo::N;
        case u'B': return CodigoTipo::B;
        case u'D': return CodigoTipo::D;
        case u'T': return CodigoTipo::T;
        default: return CodigoTipo::Outro;
        }
    }
    if (t == u"DT")
        return CodigoTipo::DT;
    if (t == u"TS")
        return CodigoTipo::TS;
    if (t == u"BL")
        return CodigoTipo::BL;
    return CodigoTipo::Outro;
}

}  // namespace

ResultadoLiteral LiteralCampo(const EntradaLiteral& e, const LinhaOrigem& linha, const FormatosConversao& f,
                              const LogsRegistro& logs)
{
    Contexto c{e, linha, f, logs};
    const CodigoTipo tipo = codigoTipo(e.tipo);
    if (!e.padrao) {
        // Without a default the value comes from the source column; a field without a
        // source has no value.
        if (e.campoOrigem.isEmpty())
            return {};
        const int indice = e.indiceOrigem ? *e.indiceOrigem : linha.indice(e.campoOrigem);
        if (indice < 0)
            throw ErroValorCampo(QStringLiteral("Campo '%1' não encontrado.").arg(e.campoOrigem));
        c.ler(indice);
    }
    static const QString semPadrao;
    const QString& padrao = e.padrao ? *e.padrao : semPadrao;

    if (tipo == CodigoTipo::S) {
        if (e.padrao)
            return {LiteralTextoConversao(Aparar(padrao), f, true)};
        if (c.nulo())
            return {QStringLiteral("NULL")};
        const QString texto = textoAceito(Aparar(textoParaLiteral(c, nomeCampo(e))), nomeCampo(e));
        if (e.colunaDestino)
            VerificarTextoNaColuna(texto, *e.colunaDestino, f.tipoDestino, nomeCampo(e));
        return {LiteralTextoConversao(texto, f, true)};
    }
    if (tipo == CodigoTipo::I) {
        if (e.padrao)
            return {temMarcador(padrao) ? QString() : Aparar(padrao)};
        if (c.nulo())
            return {};
        // SQLite keeps any number in an integer column: a float there is no integer.
        bool inteiro = EhTipoInteiro(c.tipoCampo()) && c.valor().typeId() != QMetaType::Double;
        if (const qlonglong n = inteiro ? c.valor().toLongLong(&inteiro) : 0; inteiro) {
            QString t;
            AnexarInteiro(t, n);
            return {t};
        }
        const QString t = TextoNumerico(c.texto(), e.campoOrigem);
        if (e.colunaDestino)
            VerificarDecimalNaColuna(t, *e.colunaDestino, f.tipoDestino, nomeCampo(e));
        return {t};
    }
    if (tipo == CodigoTipo::N) {
        if (e.padrao)
            return {QString(padrao).replace(QLatin1Char(','), QLatin1Char('.'))};
        if (c.nulo())
            return {};
        const TFieldDef* coluna = e.colunaDestino;
        const bool colunaExata =
            coluna && (coluna->DataType == TFieldType::ftBCD || coluna->DataType == TFieldType::ftFMTBcd);
        if (const auto d = valorFlutuante(c)) {
            if (colunaExata) {
                // An exact column takes the number's decimal text, or nothing.
                if (!std::isfinite(*d))
                    throw ErroValorRecusado(MensagemValorRecusado(
                        nomeCampo(e), textoDouble(*d), QStringLiteral("a coluna numérica exata não guarda esse valor.")));
                const QString t = DecimalCanonico(textoDouble(*d));
                VerificarDecimalNaColuna(t, *coluna, f.tipoDestino, nomeCampo(e));
                return {LiteralDecimal(t, f.tipoDestino, nomeCampo(e))};
            }
            if (coluna && std::isfinite(*d))
                VerificarDecimalNaColuna(textoDouble(*d), *coluna, f.tipoDestino, nomeCampo(e));   // an integer column
            // The shortest text of the number, with "." whatever the regional separator;
            // the values a decimal text cannot carry as the target's own.
            if (const auto l = LiteralFlutuante(*d, f.tipoDestino, nomeCampo(e)))
                return {*l};
            return {QLatin1Char(':') + Aparar(e.campoOrigem), true};
        }
        const QString t = LiteralDecimal(TextoNumerico(c.texto(), e.campoOrigem), f.tipoDestino, nomeCampo(e));
        if (coluna)
            VerificarDecimalNaColuna(t, *coluna, f.tipoDestino, nomeCampo(e));
        return {t};
    }
    if (tipo == CodigoTipo::B) {
        if (e.padrao)
            return {padrao};
        if (c.nulo())
            return {QStringLiteral("NULL")};
        if (const auto b = LerBooleano(c.valor()))
            return {LiteralBooleano(*b, f.tipoDestino)};
        return {LiteralTextoConversao(c.texto(), f)};
    }
    if (tipo == CodigoTipo::D)
        return {literalDataTratado(c, false)};
    if (tipo == CodigoTipo::DT)
        return {literalDataTratado(c, true)};
    if (tipo == CodigoTipo::TS) {
        if (e.padrao) {
            if (temMarcador(padrao))
                return {};
            const double v = LerTextoDataHora(padrao, LeituraData::DataHora, f.regional);
            return {literalData(FormatarDataConversao(f.timestamp, v, f.regional), f)};
        }
        if (c.nulo())
            return {QStringLiteral("NULL")};
        verificarFracaoFina(c);
        const double v = c.dataHora();
        verificarFracao(c, v, f.oracle() ? f.dataHora : f.timestamp);
        if (f.oracle())
            return {LiteralTimestampOracle(c.texto(), FormatarDataConversao(f.dataHora, v, f.regional),
                                           FormatarDataConversao(f.data, v, f.regional), f)};
        return {literalDataFormatada(c, f.timestamp, v)};
    }
    if (tipo == CodigoTipo::T) {
        if (e.padrao) {
            if (temMarcador(padrao))
                return {};
            const double v = LerTextoDataHora(padrao, LeituraData::DataHora, f.regional);
            return {literalData(FormatarDataConversao(f.hora, v, f.regional), f)};
        }
        if (c.nulo())
            return {QStringLiteral("NULL")};
        verificarFracaoFina(c);
        const QString texto = c.texto();
        const double v = c.dataHora();
        const QString& formato = texto.size() <= 8 ? f.hora : f.regional.LongTimeFormat;
        verificarFracao(c, v, formato);
        return {literalDataFormatada(c, formato, v)};
    }
    if (tipo == CodigoTipo::BL) {
        if (e.padrao)
            return {LiteralTextoConversao(Aparar(padrao), f)};
        if (c.nulo())
            return {QStringLiteral("NULL")};
        if (f.blobComoTexto)
            return {LiteralTextoConversao(textoAceito(Aparar(textoParaLiteral(c, nomeCampo(e))), nomeCampo(e)), f)};
        return {QLatin1Char(':') + Aparar(e.campoOrigem), true};
    }
    return {};
}
