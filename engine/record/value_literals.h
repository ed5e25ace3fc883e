#pragma once
// The SQL literal of every value a conversion run writes, by the receiving field's type
// code (S, I, N, B, D, T, DT, TS, BL) and the run's target kind, with the date and time
// formats of the run. Text values go through the target kind's one string-literal routine
// (LiteralTextoSQL); integer and numeric values are written unquoted only after they were
// checked to be numbers, so no source text can leave its literal. Text only: no
// connection, no state.
#include "common/errors/ostravelt_error.h"
#include "common/text/general_routines.h"
#include "dbaccess/dialect/field_type.h"
#include "engine/run/conversion_formats.h"
#include "engine/record/record_logs.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

class LinhaOrigem;

// A value that cannot be written as its field's type; the field's handler logs it.
class ErroValorCampo : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};

// The text of a source value as the rules see it (a date as the regional short date, a
// time as the long time, a date-time as both with the time left out at midnight, a number
// with the regional decimal separator, a Boolean as "True"/"False"); null gives "".
QString TextoValorOrigem(const QVariant& valor, TFieldType tipo, const RegionalSettings& regional);

// The date-time of a source value; a text is read in the regional formats. Raises
// ErroValorCampo when it cannot be read as a date-time.
double DataHoraValorOrigem(const QVariant& valor, TFieldType tipo, const RegionalSettings& regional);

// A date, a time or a date-time typed as text: in the regional formats, or (dates) as an
// ISO date "yyyy-mm-dd[ hh:mm:ss[.zzz]]". Raises ErroValorCampo when it is none.
enum class LeituraData { Data, Hora, DataHora };
double LerTextoDataHora(const QString& texto, LeituraData leitura, const RegionalSettings& regional);

// A date or time text (a mapped value) read and written as a literal of its type code:
// D as a date in the date format, DT and TS as a date-time in their formats, T as a
// date-time in the time format; empty for other codes. Raises ErroValorCampo.
QString LiteralTipoDeTexto(const QString& tipo, const QString& texto, const FormatosConversao& formatos);

// A Boolean read from a value: Booleans, numbers (0 false, other true) and the texts
// true/false, t/f, s/n, sim/não, y/n, yes/no, 1/0 (letter case ignored); none otherwise.
std::optional<bool> LerBooleano(const QVariant& valor);

// 1/0; quoted for a PostgreSQL target; TRUE/FALSE for Firebird and Interbase targets.
QString LiteralBooleano(bool valor, const QString& tipoDestino);

// A number written unquoted: the text (with "," taken as the decimal point) must be a
// plain decimal number, optionally signed, with an optional exponent; blanks around it are
// dropped. Raises ErroValorCampo naming the field otherwise.
QString TextoNumerico(const QString& texto, const QString& campo);

// A date-time value in a format pattern; an empty pattern gives the regional short date
// followed, when the time of day is not midnight, by the regional long time.
QString FormatarDataConversao(const QString& formato, double dataHora, const RegionalSettings& regional);

// The string literal of the run's target kind, with CONVERT_STRING_LOWER_UPPER applied to
// the text first when aplicarCaixa is set. Raises ErroValorCampo for a text holding NUL.
QString LiteralTextoConversao(const QString& texto, const FormatosConversao& formatos, bool aplicarCaixa = false);

// The Oracle timestamp rule: TO_TIMESTAMP(...) for a text longer than 10 characters,
// TO_DATE(...) otherwise, each with its Oracle pattern.
QString LiteralTimestampOracle(const QString& textoOrigem, const QString& comoDataHora, const QString& comoData,
                               const FormatosConversao& formatos);

// The literal of a receiving field, taken from its default (when it has one, "NULL" not
// counting) or else from its source column in the current row.
struct EntradaLiteral {
    QString tipo;                 // type code
    std::optional<QString> padrao;   // the default, variables already replaced
    QString campoOrigem;          // source field name (trimmed); may be empty
    int gravados = 0;             // the table's records taken so far (log lines)
    // The source field's column in the row when the caller looked it up already (-1: the
    // row has no such field); std::nullopt: looked up here.
    std::optional<int> indiceOrigem;
};

struct ResultadoLiteral {
    QString valor;                // empty: no rule gave a value (the caller writes NULL)
    bool parametro = false;       // a blob bound as a parameter (":" + source field)
};

// Errors reading a date (D) or date-time (DT) are logged to the run log here and give an
// empty literal; every other error raises (ErroValorCampo) for the field's handler.
ResultadoLiteral LiteralCampo(const EntradaLiteral& entrada, const LinhaOrigem& linha, const FormatosConversao& formatos,
                              const LogsRegistro& logs);
