#pragma once
// What the field-code and user-function editors offer for completion and parameter hints:
// the language's words, the script functions and the project's user functions. The
// editors put these lists into their styler; nothing here touches a widget. The service
// never calls these.
#include "common/connection/db_connection.h"

#include <QStringList>

// The reserved words offered (each one the parser takes) and the names the compiler knows
// in every field code: the SYSTEM unit's types, constants and routines, Result, _AValue
// and GetIdCurrentConnection. The completion list is built from these alone, so that
// what the editors offer is what the compiler accepts.
QStringList PalavrasReservadasCode();
QStringList NomesConhecidosCode();

// CarregarAutoCompletarCode: the fixed entries, then 'extra' (the source columns), then
// the names of the project's and the public user functions.
QStringList ListaAutoCompletarCode(const QStringList* extra, DbConnection* conexaoVesk, int convId);
// CarregarHintsCode: the signatures of the built-ins, the declarations of every registered
// routine without "function "/"procedure " (the program's own first), then the headings of the project's and the public user functions.
QStringList ListaHintsCode(DbConnection* conexaoVesk, int convId);
