#pragma once
// The date and time formats and the two text settings by which a conversion run writes
// its value literals, read once per run from the settings table for the run's target
// kind. A value type: the run reads it in its own thread on its own knowledge-base
// connection and hands it by reference to every table; nothing here reads settings later.
#include "common/text/regional_settings.h"

#include "common/connection/database_kind.h"
#include <QString>

class DbConnection;
class UiHooks;

struct FormatosConversao {
    QString tipoDestino;          // the run's target kind name (exact)
    // The kind whose string literals the target's server reads: the target kind, or for an
    // ODBC target the server behind the driver (DbConnection::tipoLiterais).
    QString tipoLiteral;
    // Date-time patterns (y m d h n s z); empty where the kind has none: the value is then
    // written in the regional short date format, followed by the long time format when
    // the time of day is not midnight.
    QString data;                 // FORMATDATE_<kind>
    QString hora;                 // FORMATTIME_<kind>
    QString dataHora;             // date-time values (DT)
    QString timestamp;            // timestamp values (TS)
    // Oracle conversion patterns, handed to the server as they are.
    QString toDateOracle;         // FORMATTODATE_ORACLE
    QString toTimestampOracle;    // FORMATTOTIMESTAMP_ORACLE
    QString caixaTexto;           // CONVERT_STRING_LOWER_UPPER: "Normal", "UpperCase", "LowerCase"
    bool blobComoTexto = false;   // EXPORT_VALUES_BLOB_STRING = "S"
    RegionalSettings regional;    // how dates typed by users (defaults, mapped values) are read

    bool oracle() const { return IsKind(tipoDestino, DatabaseKind::Oracle); }
};

// The names of the three format settings of a kind (date, time, date-time/timestamp);
// empty names where the kind has none.
struct NomesFormatos {
    QString data;
    QString hora;
    QString dataHora;
};
NomesFormatos NomesFormatosDoTipo(const QString& tipoDestino);

// Reads the formats of the target kind and the text settings; a missing setting is
// stored with its default (GetConfiguracao). Raises ErroBaseConhecimento when the
// settings cannot be read.
FormatosConversao LerFormatosConversao(const QString& tipoDestino, DbConnection& baseConhecimento, UiHooks& ui);

// The same values from the system-wide defaults alone, without a knowledge base.
FormatosConversao FormatosConversaoPadrao(const QString& tipoDestino,
                                          const RegionalSettings& regional = RegionalSettings());
