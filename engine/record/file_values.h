#pragma once
// The texts of values written into files for other programs (the bulk work files and
// the exported files): numbers with "." as decimal point and no digit grouping, dates
// and times in the run's patterns, every other value as its text (a Boolean as
// "True"/"False"). Unlike the SQL literals of value_literals.h nothing is quoted here:
// the writers quote for their file format. Text only: no connection, no state.
#include "common/text/regional_settings.h"
#include "dbaccess/dialect/field_type.h"

#include <QString>
#include <QVariant>

// Infinite and not-a-number floats: written "Infinity", "-Infinity" and "NaN" (which
// PostgreSQL and CSV readers take), or refused where the target holds no such value.
enum class NaoFinitos { Escrever, Recusar };

// A number as a file holds it: plain decimal notation (never an exponent), every digit
// that reads the value back. A text (numerics fetched exactly arrive as text) must be a
// decimal number, "," taken as its decimal point. Raises ErroValorCampo naming
// the field for a text that is no number, and for an infinite float when refused.
QString TextoNumeroArquivo(const QVariant& valor, const QString& campo, NaoFinitos naoFinitos = NaoFinitos::Escrever);

// A date, time or date-time value (a date-time type, or a text read in the regional
// formats or as ISO) in a pattern (y m d h n s z). Raises ErroValorCampo.
QString TextoDataArquivo(const QVariant& valor, TFieldType tipoOrigem, const QString& formato,
                         const RegionalSettings& regional);

// The text of any other value: as the rules read it (dates in the regional formats),
// numbers with ".". Null gives an empty text.
QString TextoValorArquivo(const QVariant& valor, TFieldType tipo, const RegionalSettings& regional);

// CONVERT_STRING_LOWER_UPPER: "UpperCase" and "LowerCase" change the text; anything else leaves it.
void AplicarCaixaTexto(QString& texto, const QString& caixa);

// Bytes as hexadecimal digits (lower case), with a prefix ("\\x" for PostgreSQL's bytea).
QString TextoHexadecimal(const QByteArray& bytes, QLatin1String prefixo);
