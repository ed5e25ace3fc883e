#pragma once
// The silent cancellation: a routine that has already told the user what went wrong
// ends the caller's operation with this exception, which no one shows again.
// Catch it where an operation starts (a command of a window, a schedule run).
#include "common/errors/ostravelt_error.h"

class CancelamentoSilencioso : public ErroOstravelt {
public:
    CancelamentoSilencioso() : ErroOstravelt(QStringLiteral("Operação cancelada.")) {}
};
