#pragma once
// The errors of the script language. ScriptError is a run-time error that a script may
// catch with try..except (a failed conversion, a division by zero, fRaiseException).
// ScriptAbort ends a run whatever the script does: a stop request of the run, an endless
// recursion; try..except does not catch it, finally blocks still run.
#include <QByteArray>
#include <QString>
#include <exception>

namespace script {

class ScriptError : public std::exception {
public:
    explicit ScriptError(QString mensagem) : mensagem_(std::move(mensagem)), utf8_(mensagem_.toUtf8()) {}
    const QString& mensagem() const { return mensagem_; }
    const char* what() const noexcept override { return utf8_.constData(); }
    // Offset in the compiled text of the statement that failed, -1 when unknown.
    int posicao = -1;

private:
    QString mensagem_;
    QByteArray utf8_;
};

class ScriptAbort : public ScriptError {
public:
    using ScriptError::ScriptError;
};

}   // namespace script
