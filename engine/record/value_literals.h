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
#include "engine/record/value_refusal.h"

#include "common/text/datetime_format.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>
#include <vector>

class LinhaOrigem;

// A value that cannot be written as its field's type; the field's handler logs it.
class ErroValorCampo : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};

// A value the target cannot hold as it is (a NUL in a text, an infinity where the target
// has none, a number its column would change): the record is refused, never written
// changed. The text names the field and the value (MensagemValorRecusado).
class ErroValorRecusado : public ErroValorCampo {
public:
    using ErroValorCampo::ErroValorCampo;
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
// followed, when the time of day is not midnight, by the regional long time. A pattern
// that ends with the seconds and shows no fraction of its own keeps the milliseconds of
// the value (".zzz"), so that a fractional time is not cut.
QString FormatarDataConversao(const QString& formato, double dataHora, const RegionalSettings& regional);

// A pattern of FormatarDataConversao read once for many values (a table's file lines):
// appends FormatarDataConversao's text of each value, character for character.
class FormatoDataConversao {
public:
    FormatoDataConversao(const QString& formato, const RegionalSettings& regional);
    void anexar(QString& saida, double dataHora) const;

private:
    PadraoDataHora padrao_;
    RegionalSettings regional_;
    bool terminaEmSegundos_;
};

// The date-time patterns of a run's formats read once for a table's records
// (PadraoDataHora): a value's literal in one of them is LiteralTextoConversao of
// FormatarDataConversao's text, character for character.
class PadroesDataConversao {
public:
    // formatos must outlive it and keep its patterns while it is used.
    explicit PadroesDataConversao(const FormatosConversao& formatos);
    // The literal of a value in formato, one of the patterns of formatos (the same object);
    // nullopt for any other pattern or formats, and for an empty pattern.
    std::optional<QString> literal(const FormatosConversao& formatos, const QString& formato, double dataHora) const;

private:
    struct Padrao {
        PadraoDataHora padrao;
        bool terminaEmSegundos;
    };
    const FormatosConversao* formatos_;
    std::vector<Padrao> padroes_;
};

// The decimal text of a number given as decimal or in exponent form: no exponent, no
// leading zeros, no trailing zeros after the point, "0" for every zero.
QString DecimalCanonico(const QString& numero);

// A floating-point value as the run writes it into the target kind: the shortest text
// that reads back the same; PostgreSQL's 'NaN', 'Infinity' and '-0', SQLite's 9e999
// for the infinities, Firebird's -0e0. nullopt: the value is bound as a parameter instead
// (Firebird reads no literal below 1e-307, though its columns hold such values). Raises
// ErroValorRecusado where the target holds no such value (NaN outside PostgreSQL,
// infinities in MySQL and Firebird, negative zero in MySQL and SQLite).
std::optional<QString> LiteralFlutuante(double valor, const QString& tipoDestino, const QString& campo);

// A decimal number (plain text with ".") as the run writes it into the target kind: as it
// is, or raises ErroValorRecusado where the target would change it (SQLite keeps a
// decimal as the nearest double).
QString LiteralDecimal(const QString& numero, const QString& tipoDestino, const QString& campo);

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
    QString campoDestino;         // target field name, for refusals (empty: the source's)
    const TFieldDef* colunaDestino = nullptr;   // what the target column holds; null: unknown
    int gravados = 0;             // the table's records taken so far (log lines)
    // The source field's column in the row when the caller looked it up already (-1: the
    // row has no such field); std::nullopt: looked up here.
    std::optional<int> indiceOrigem;
    // The run's date-time patterns read ahead (made from the formats LiteralCampo is
    // given); null: each date is formatted from its pattern.
    const PadroesDataConversao* padroesData = nullptr;
};

struct ResultadoLiteral {
    QString valor;                // empty: no rule gave a value (the caller writes NULL)
    bool parametro = false;       // a blob bound as a parameter (":" + source field)
};

// Errors reading a date (D) or date-time (DT) are logged to the run log here and give an
// empty literal; every other error raises (ErroValorCampo) for the field's handler. A
// source value that the target (its kind, or the column when known) would not keep as it
// is raises ErroValorRecusado.
ResultadoLiteral LiteralCampo(const EntradaLiteral& entrada, const LinhaOrigem& linha, const FormatosConversao& formatos,
                              const LogsRegistro& logs);
