#pragma once
// The functions that field code and user functions may call besides the language's own:
// the twelve of the program and the nine standard ones it registers, by their exact
// declarations, in the order the editors list them.
#include "engine/script/runtime.h"

#include <QStringList>

namespace script {

// The twelve declarations of the program's own functions, then the nine standard ones.
QStringList DeclaracoesFuncoesScript();

// Reach back into the running script object (code_implement.cpp).
Value ValorCampoDoObjeto(const QString& campo, qint64 idConexao);
bool CompararValorNoObjeto(const QString& sql, const QString& campo, const Value& valor, qint64 lado,
                           qint64 idConexao, const RegionalSettings& regional);

}   // namespace script
