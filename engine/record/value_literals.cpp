#include "engine/record/value_literals.h"

#include "common/text/datetime_format.h"
#include "dbaccess/dialect/sql_literal.h"
#include "dbaccess/staged/staged_types.h"
#include "engine/record/source_row.h"

#include <cmath>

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
    if (tipoDestino == QLatin1String("Firebird") || tipoDestino == QLatin1String("Interbase"))
        return valor ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    const QString digito = valor ? QStringLiteral("1") : QStringLiteral("0");
    return tipoDestino == QLatin1String("PostgreSQL") ? aspas(digito) : digito;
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

QString FormatarDataConversao(const QString& formato, double dataHora, const RegionalSettings& regional)
{
    if (formato.isEmpty())
        return DataHoraParaTexto(dataHora, regional);
    return FormatarDataHora(formato, dataHora, regional);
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
        return LiteralTextoSQL(t, formatos.tipoDestino);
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
        double v = c.dataHora();
        if (!comHora)
            v = std::floor(v);
        return literalData(FormatarDataConversao(formato, v, c.f.regional), c.f);
    } catch (const ErroValorCampo& erro) {
        c.logs.logExecucao((comHora ? kErroDataHora : kErroData) + erro.texto());
        c.logs.logExecucao(QStringLiteral("Registro (") + QString::number(c.e.gravados) + QLatin1Char(')'));
        if (!c.e.padrao)
            c.logs.logExecucao(QStringLiteral("Campo: ") + c.e.campoOrigem + QStringLiteral(" Valor: ") + c.texto());
        return QString();
    }
}

bool temMarcador(const QString& p) { return p.contains(QLatin1Char('[')) || p.contains(QLatin1Char('{')); }

}  // namespace

ResultadoLiteral LiteralCampo(const EntradaLiteral& e, const LinhaOrigem& linha, const FormatosConversao& f,
                              const LogsRegistro& logs)
{
    Contexto c{e, linha, f, logs};
    const QString& tipo = e.tipo;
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
    const QString padrao = e.padrao.value_or(QString());

    if (tipo == QLatin1String("S")) {
        if (e.padrao)
            return {LiteralTextoConversao(Aparar(padrao), f, true)};
        if (c.nulo())
            return {QStringLiteral("NULL")};
        return {LiteralTextoConversao(Aparar(c.texto()), f, true)};
    }
    if (tipo == QLatin1String("I")) {
        if (e.padrao)
            return {temMarcador(padrao) ? QString() : Aparar(padrao)};
        if (c.nulo())
            return {};
        if (EhTipoInteiro(c.tipoCampo())) {
            QString t;
            AnexarInteiro(t, c.valor().toLongLong());
            return {t};
        }
        return {TextoNumerico(c.texto(), e.campoOrigem)};
    }
    if (tipo == QLatin1String("N")) {
        if (e.padrao)
            return {QString(padrao).replace(QLatin1Char(','), QLatin1Char('.'))};
        if (c.nulo())
            return {};
        if (c.valor().typeId() == QMetaType::Double && (f.regional.DecimalSeparator == QLatin1Char(',')
                                                         || f.regional.DecimalSeparator == QLatin1Char('.'))) {
            // The shortest text of the number, already with "." (what the regional text
            // would come back to).
            const QString t = textoDouble(c.valor().toDouble());
            if (ehNumeroDecimal(t))
                return {t};
        }
        return {TextoNumerico(c.texto(), e.campoOrigem)};
    }
    if (tipo == QLatin1String("B")) {
        if (e.padrao)
            return {padrao};
        if (c.nulo())
            return {QStringLiteral("NULL")};
        if (const auto b = LerBooleano(c.valor()))
            return {LiteralBooleano(*b, f.tipoDestino)};
        return {LiteralTextoConversao(c.texto(), f)};
    }
    if (tipo == QLatin1String("D"))
        return {literalDataTratado(c, false)};
    if (tipo == QLatin1String("DT"))
        return {literalDataTratado(c, true)};
    if (tipo == QLatin1String("TS")) {
        if (e.padrao) {
            if (temMarcador(padrao))
                return {};
            const double v = LerTextoDataHora(padrao, LeituraData::DataHora, f.regional);
            return {literalData(FormatarDataConversao(f.timestamp, v, f.regional), f)};
        }
        if (c.nulo())
            return {QStringLiteral("NULL")};
        const double v = c.dataHora();
        if (f.oracle())
            return {LiteralTimestampOracle(c.texto(), FormatarDataConversao(f.dataHora, v, f.regional),
                                           FormatarDataConversao(f.data, v, f.regional), f)};
        return {literalData(FormatarDataConversao(f.timestamp, v, f.regional), f)};
    }
    if (tipo == QLatin1String("T")) {
        if (e.padrao) {
            if (temMarcador(padrao))
                return {};
            const double v = LerTextoDataHora(padrao, LeituraData::DataHora, f.regional);
            return {literalData(FormatarDataConversao(f.hora, v, f.regional), f)};
        }
        if (c.nulo())
            return {QStringLiteral("NULL")};
        const QString texto = c.texto();
        const double v = c.dataHora();
        if (texto.size() <= 8)
            return {literalData(FormatarDataConversao(f.hora, v, f.regional), f)};
        return {literalData(HoraParaTexto(v, f.regional), f)};
    }
    if (tipo == QLatin1String("BL")) {
        if (e.padrao)
            return {LiteralTextoConversao(Aparar(padrao), f)};
        if (c.nulo())
            return {QStringLiteral("NULL")};
        if (f.blobComoTexto)
            return {LiteralTextoConversao(Aparar(c.texto()), f)};
        return {QLatin1Char(':') + Aparar(e.campoOrigem), true};
    }
    return {};
}
