/*
 * Maps each target kind name to its format setting names and fills a FormatosConversao through one
 * builder, montar, which takes the reading of a setting as a function. LerFormatosConversao reads
 * each name from the knowledge base with default regional settings. FormatosConversaoPadrao reads
 * the trimmed system-wide default with the caller's regional settings. Both fill the same fields
 * in the same order.
 */
#include "engine/run/conversion_formats.h"

#include "common/config/settings_store.h"

namespace {

struct LinhaFormatos {
    const char* tipo;
    const char* data;
    const char* hora;       // nullptr: none
    const char* dataHora;
};

// The format settings of each target kind; kinds not listed write regional texts.
constexpr LinhaFormatos kFormatos[] = {
    {"Firebird", "FORMATDATE_FIREBIRD", "FORMATTIME_FIREBIRD", "FORMATTIMESTAMP_FIREBIRD"},
    {"Interbase", "FORMATDATE_INTERBASE", "FORMATTIME_INTERBASE", "FORMATTIMESTAMP_INTERBASE"},
    {"SQLServer", "FORMATDATE_SQLSERVER", "FORMATTIME_SQLSERVER", "FORMATDATETIME_SQLSERVER"},
    {"MySQL", "FORMATDATE_MYSQL", "FORMATTIME_MYSQL", "FORMATTIMESTAMP_MYSQL"},
    {"PostgreSQL", "FORMATDATE_POSTGRESQL", "FORMATTIME_POSTGRESQL", "FORMATTIMESTAMP_POSTGRESQL"},
    {"Oracle", "FORMATDATE_ORACLE", nullptr, "FORMATTIMESTAMP_ORACLE"},
    {"Access", "FORMATDATE_ACCESS", "FORMATTIME_ACCESS", "FORMATTIMESTAMP_ACCESS"},
    {"SQLite", "FORMATDATE_SQLITE", "FORMATTIME_SQLITE", "FORMATDATETIME_SQLITE"},
    {"ODBC", "FORMATDATE_ODBC", "FORMATTIME_ODBC", "FORMATDATETIME_ODBC"},
};

const QString kToDateOracle = QStringLiteral("FORMATTODATE_ORACLE");
const QString kToTimestampOracle = QStringLiteral("FORMATTOTIMESTAMP_ORACLE");
const QString kCaixa = QStringLiteral("CONVERT_STRING_LOWER_UPPER");
const QString kBlobTexto = QStringLiteral("EXPORT_VALUES_BLOB_STRING");

// A null entry becomes a null QString, which montar sees as empty and so does not read.
QString nome(const char* n) { return n ? QString::fromLatin1(n) : QString(); }

template <typename Leitor>
FormatosConversao montar(const QString& tipoDestino, const RegionalSettings& regional, Leitor ler)
{
    FormatosConversao f;
    f.tipoDestino = tipoDestino;
    // Here the literal kind is always set to the target kind itself.
    f.tipoLiteral = tipoDestino;
    f.regional = regional;
    const NomesFormatos nomes = NomesFormatosDoTipo(tipoDestino);
    if (!nomes.data.isEmpty())
        f.data = ler(nomes.data);
    if (!nomes.hora.isEmpty())
        f.hora = ler(nomes.hora);
    if (!nomes.dataHora.isEmpty())
        f.dataHora = f.timestamp = ler(nomes.dataHora);
    // The two Oracle conversion patterns are read only for an Oracle target and stay empty
    // otherwise.
    if (f.oracle()) {
        f.toDateOracle = ler(kToDateOracle);
        f.toTimestampOracle = ler(kToTimestampOracle);
    }
    f.caixaTexto = ler(kCaixa);
    // Only a value equal to "S" turns this on; a lowercase "s" leaves it off.
    f.blobComoTexto = ler(kBlobTexto) == QLatin1String("S");
    return f;
}

}  // namespace

NomesFormatos NomesFormatosDoTipo(const QString& tipoDestino)
{
    // Kind names match exactly and case-sensitively: "firebird" finds no row, so every name is
    // empty and dates fall back to regional texts.
    for (const LinhaFormatos& l : kFormatos)
        if (tipoDestino == QLatin1String(l.tipo))
            return {nome(l.data), nome(l.hora), nome(l.dataHora)};
    return {};
}

FormatosConversao LerFormatosConversao(const QString& tipoDestino, DbConnection& baseConhecimento, UiHooks& ui)
{
    return montar(tipoDestino, RegionalSettings(),
                  [&](const QString& n) { return GetConfiguracao(n, baseConhecimento, ui); });
}

FormatosConversao FormatosConversaoPadrao(const QString& tipoDestino, const RegionalSettings& regional)
{
    return montar(tipoDestino, regional, [](const QString& n) { return PadraoConfiguracao(n).trimmed(); });
}
