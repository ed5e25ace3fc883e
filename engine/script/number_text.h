#pragma once
// Numbers as the script language writes and reads them, with the regional decimal
// separator: FloatToStr, StrToFloat, StrToInt, FormatFloat and Delphi's Round. These never
// depend on the C library's locale.
#include "common/text/regional_settings.h"

#include <QString>
#include <optional>

namespace script {

// FloatToStr: up to 15 significant digits, fixed notation from 0,00001 up to 15 integer
// digits, otherwise scientific ("1E20", "1,5E-7").
QString FloatParaTexto(double valor, const RegionalSettings& regional);
// StrToFloat: blanks around are ignored; sign, digits, the regional decimal separator and
// an exponent; no digit grouping.
std::optional<double> TextoParaFloat(const QString& texto, const RegionalSettings& regional);
// StrToInt: blanks around are ignored; decimal digits, or hexadecimal after "$" or "0x".
std::optional<qint64> TextoParaInteiro(const QString& texto);
// FormatFloat: sections "positive;negative;zero", digit placeholders 0 and #, "." for the
// decimal separator and "," for digit grouping (written with the regional characters),
// E+ / E- exponents, quoted text.
QString FormatarFloat(const QString& formato, double valor, const RegionalSettings& regional);
// Round: half to even, as Delphi's Round does. False when the value does not fit 64 bits.
bool ArredondarBancario(double valor, qint64& resultado);
// Round to a number of decimals, half away from zero on the shortest decimal form of the
// value (so 0,285 with 2 decimals gives 0,29).
QString FixarDecimais(double valor, int decimais, QChar separadorDecimal);

}   // namespace script
