/*
 * Helpers around the Firebird client API. They read status vectors into text and codes, hold an
 * XSQLDA with its data and null-indicator buffers, convert Firebird dates, times and timestamps to
 * Qt types and back, and format scaled integers. AreaSqlda works in two steps: redimensionar sizes
 * the descriptor, and once sqld and the column types are filled in, alocarBuffers gives each
 * column its storage.
 */
#include "common/kb/fbclient_util.h"

#include <QStringDecoder>

#include <cstring>

QString TextoDoMotor(const char* texto)
{
    // Messages are UTF-8, but some of their contents (names, values) may come in the
    // attachment's single-byte set.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString resultado = utf8.decode(QByteArrayView(texto));
    // On any invalid sequence the whole message is read as Latin-1 instead, which accepts every
    // byte.
    if (utf8.hasError())
        resultado = QString::fromLatin1(texto);
    return resultado;
}

ErroFirebird LerErroFirebird(const ISC_STATUS* status)
{
    ErroFirebird erro;
    // Only when the vector opens with an engine error does its second entry give the primary code;
    // otherwise codigo keeps its default.
    if (status[0] == isc_arg_gds)
        erro.codigo = status[1];
    erro.sqlcode = static_cast<int>(isc_sqlcode(status));
    char buffer[1024];
    const ISC_STATUS* p = status;
    while (fb_interpret(buffer, sizeof buffer, &p) > 0) {
        if (!erro.texto.isEmpty())
            erro.texto += QStringLiteral(" - ");
        erro.texto += TextoDoMotor(buffer);
    }
    if (erro.texto.isEmpty())
        erro.texto = QStringLiteral("Erro desconhecido do Firebird (código %1).").arg(erro.codigo);
    return erro;
}

bool StatusContemCodigo(const ISC_STATUS* status, ISC_STATUS codigo)
{
    // The vector is a list of (argument kind, value) pairs ended by isc_arg_end; only the
    // kinds that carry an error code are compared.
    const ISC_STATUS* p = status;
    // guarda stops the walk at the vector's length even when no isc_arg_end is met.
    for (int guarda = 0; *p != isc_arg_end && guarda < ISC_STATUS_LENGTH; ++guarda) {
        const ISC_STATUS tipo = *p++;
        if (tipo == isc_arg_cstring) {   // kind, length, pointer
            p += 2;
            continue;
        }
        if ((tipo == isc_arg_gds || tipo == isc_arg_warning) && *p == codigo)
            return true;
        ++p;
    }
    return false;
}

AreaSqlda::AreaSqlda(int colunas) { redimensionar(colunas); }

void AreaSqlda::redimensionar(int n)
{
    if (n < 1)
        n = 1;
    buffers_.clear();
    indicadores_.clear();
    // XSQLDA_LENGTH covers the header plus n XSQLVAR entries, all zeroed so every pointer starts
    // null.
    const size_t tamanho = XSQLDA_LENGTH(n);
    memoria_ = std::make_unique<char[]>(tamanho);
    std::memset(memoria_.get(), 0, tamanho);
    sqlda_ = reinterpret_cast<XSQLDA*>(memoria_.get());
    sqlda_->version = SQLDA_VERSION1;
    // sqln is the capacity; sqld, the count in use, stays 0 until the descriptor is filled.
    sqlda_->sqln = static_cast<ISC_SHORT>(n);
    sqlda_->sqld = 0;
}

void AreaSqlda::alocarBuffers()
{
    const int n = sqlda_->sqld;
    buffers_.clear();
    indicadores_.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = sqlda_->sqlvar[i];
        // sqllen is read as unsigned short so lengths above 32767 are not taken as negative.
        size_t tamanho = static_cast<size_t>(static_cast<unsigned short>(v.sqllen));
        // The low bit of sqltype marks a nullable column. Masking it lets both forms of
        // SQL_VARYING match, and their data starts with a two-byte length.
        if ((v.sqltype & ~1) == SQL_VARYING)
            tamanho += sizeof(ISC_SHORT);
        // At least the size of ISC_QUAD, so blob ids and 64-bit values always fit.
        if (tamanho < sizeof(ISC_QUAD))
            tamanho = sizeof(ISC_QUAD);
        buffers_.push_back(std::make_unique<char[]>(tamanho));
        std::memset(buffers_.back().get(), 0, tamanho);
        v.sqldata = buffers_.back().get();
        // indicadores_ is sized once above, so these pointers stay valid until the next
        // alocarBuffers or redimensionar.
        v.sqlind = &indicadores_[static_cast<size_t>(i)];
    }
}

namespace {
// Day zero of the ISC_DATE count.
const QDate kDataBaseFirebird(1858, 11, 17);
}

QDate DataDeFirebird(ISC_DATE dias) { return kDataBaseFirebird.addDays(dias); }

ISC_DATE DataParaFirebird(const QDate& data) { return static_cast<ISC_DATE>(kDataBaseFirebird.daysTo(data)); }

QTime HoraDeFirebird(ISC_TIME decimosMilesimos)
{
    // ISC_TIME counts ten-thousandths of a second. For example, 432,000,000 becomes 43,200,000 ms,
    // which is 12:00:00, and the fourth decimal digit is dropped.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(decimosMilesimos / 10));
}

ISC_TIME HoraParaFirebird(const QTime& hora) { return static_cast<ISC_TIME>(hora.msecsSinceStartOfDay()) * 10; }

QDateTime DataHoraDeFirebird(const ISC_TIMESTAMP& ts)
{
    return QDateTime(DataDeFirebird(ts.timestamp_date), HoraDeFirebird(ts.timestamp_time));
}

ISC_TIMESTAMP DataHoraParaFirebird(const QDateTime& dataHora)
{
    ISC_TIMESTAMP ts;
    ts.timestamp_date = DataParaFirebird(dataHora.date());
    ts.timestamp_time = HoraParaFirebird(dataHora.time());
    return ts;
}

QString DecimalComoTexto(qint64 valor, int escala)
{
    const bool negativo = valor < 0;
    // Through unsigned, so that the smallest 64-bit value keeps its digits.
    const quint64 absoluto = negativo ? quint64(0) - static_cast<quint64>(valor) : static_cast<quint64>(valor);
    QString digitos = QString::number(absoluto);
    // Example: valor -5 with escala -2 gives "5", padded to "005", then "0.05", then "-0.05".
    // Valor 12 with escala 3 gives "12000".
    if (escala < 0) {
        const int casas = -escala;
        if (digitos.size() <= casas)
            digitos = QString(casas - digitos.size() + 1, QLatin1Char('0')) + digitos;
        digitos.insert(digitos.size() - casas, QLatin1Char('.'));
    } else if (escala > 0) {
        digitos += QString(escala, QLatin1Char('0'));
    }
    return negativo ? QLatin1Char('-') + digitos : digitos;
}

int BytesPorCaractere(int charsetId)
{
    // The most bytes one character takes in each listed character set id; any other id counts as
    // one byte.
    switch (charsetId) {
    case 3:   // UNICODE_FSS
        return 3;
    case 4:   // UTF8
        return 4;
    case 5:   // SJIS_0208
    case 6:   // EUCJ_0208
    case 44:  // KSC_5601
    case 56:  // BIG_5
    case 57:  // GB_2312
    case 67:  // GBK
    case 68:  // CP943C
        return 2;
    case 69:  // GB18030
        return 4;
    default:
        return 1;
    }
}
