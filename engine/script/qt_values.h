#pragma once
// Script values to and from the QVariants of the rest of the system (dataset fields, query
// results, the values the conversion engine hands to field code).
#include "engine/script/script_value.h"

#include <QVariant>

namespace script {

// An invalid or null QVariant is Null; dates and times become dates; bytes are UTF-8 text.
Value ValorDeQVariant(const QVariant& v);
// Empty and Null give an invalid QVariant; a date gives a QDateTime.
QVariant QVariantDeValor(const Value& v);

}   // namespace script
