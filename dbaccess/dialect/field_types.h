#pragma once
// The five mappings between the three forms of a field's type: the field type an opened
// query reports (TFieldType), the type name stored for every target field of a mapping
// (STRING(n), INTEGER, ...), and the short type code that decides how the engine writes
// a value (S, I, N, B, D, T, DT, TS, BL). A type a routine does not know is reported by
// its message through UiHooks (a dialog on the desktop, the log in the service) and
// answered with an empty text or ftUnknown; no routine raises.
#include "dbaccess/dialect/field_type.h"

#include <QString>

class UiHooks;

// The type name of the field at AIndice for the kind; empty without a message for a kind
// the table does not know (Paradox or any other name) and for an index outside the list.
QString GetFieldTypeDataBase(const TFields& ACampos, int AIndice, const QString& ATipoBase, UiHooks& ui);

// The type code of a field type (large objects as S).
QString F_GetFieldType(TFieldType ATipo, UiHooks& ui);

// The type code of the field at AIndice (large objects as BL).
QString F_GetFieldTypeSimple(const TFields& ACampos, int AIndice, UiHooks& ui);

// The type code of a stored type name ("STRING(60)", "INTEGER", ...; upper case only).
QString GetFieldTypeRes(const QString& ANomeTipo, UiHooks& ui);

// The field type of a stored type name.
TFieldType GetFieldDataType(const QString& ANomeTipo, UiHooks& ui);
