#pragma once
// The error by which the record pipeline refuses a value that the target cannot hold as it
// is (a NUL in a text, an infinity where the target has none, a number its column would
// round): the record is not written, and the message names the field and the value, so
// that nothing is changed on the way without a word. Text only: no connection, no state.
#include <QString>
#include <stdexcept>

// A value as messages show it: control characters as "#" + their code ("#0" for NUL),
// cut after 60 characters with "...".
QString ValorParaMensagem(const QString& texto);

// Why a text holding NUL is refused, on every path (literals and bound parameters).
QString MotivoCaractereNulo();

// Why a time or timestamp the source keeps finer than the millisecond is refused: every
// path (statements, bulk files, exported files) writes fractions of a second to the
// millisecond.
QString MotivoFracaoFina();

// The message of a refused value: the field, the value as shown and why.
QString MensagemValorRecusado(const QString& campo, const QString& valor, const QString& motivo);
// The message of a record whose field value could not be made (the error of the rule).
QString MensagemValorNaoConvertido(const QString& campo, const QString& valor, const QString& erro);
