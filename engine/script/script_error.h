#pragma once
// The errors of the script language. ScriptError is a run-time error that a script may
// catch with try..except (a failed conversion, a division by zero, fRaiseException).
// ScriptAbort ends a run whatever the script does: a stop request of the run, an endless
// recursion; try..except does not catch it, finally blocks still run.
// ScriptLimite is a limit of the run time that the script reached (a text or array too
// large, the time limit, the memory): it too ends the script whatever try..except says,
// but it is the script's own failure, which its callers report as any other script error
// (a run goes on with the next record).
#include "common/errors/ostravelt_error.h"

#include <QString>

namespace script {

class ScriptError : public ErroOstravelt {
public:
    explicit ScriptError(const QString& mensagem) : ErroOstravelt(mensagem) {}
    const QString& mensagem() const { return texto(); }
    // Offset in the compiled text of the statement that failed, -1 when unknown.
    int posicao = -1;
};

class ScriptAbort : public ScriptError {
public:
    using ScriptError::ScriptError;
};

class ScriptLimite : public ScriptError {
public:
    using ScriptError::ScriptError;
};

}   // namespace script
