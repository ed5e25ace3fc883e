#pragma once
// Reversible scrambler for stored credentials (configuration file). Not encryption:
// anyone with the table can reverse it. Each character becomes a two-character code.
// A character outside the table is written as the reserved code "Zz" followed by its
// code point in six hexadecimal digits, so that no character of a password is lost.
#include <QString>

QString CodificarTexto(const QString& texto);
QString DecodificarTexto(const QString& texto);
