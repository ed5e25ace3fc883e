#pragma once
// What the field-code and user-function editors offer for completion and parameter hints:
// the language's words, the script functions and the project's user functions. The
// editors put these lists into their styler; nothing here touches a widget. The service
// never calls these.
#include "common/connection/db_connection.h"

#include <QStringList>

// CarregarAutoCompletarCode: the fixed entries, then 'extra' (the source columns), then
// the names of the project's and the public user functions.
QStringList ListaAutoCompletarCode(const QStringList* extra, DbConnection* conexaoVesk, int convId);
// CarregarHintsCode: the standard signatures, the script functions' declarations without
// "function "/"procedure ", then the headings of the project's and the public user functions.
QStringList ListaHintsCode(DbConnection* conexaoVesk, int convId);
