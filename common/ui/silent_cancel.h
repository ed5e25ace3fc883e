#pragma once
// The silent cancellation: a routine that has already told the user what went wrong
// ends the caller's operation with this exception, which no one shows again.
// Catch it where an operation starts (a command of a window, a schedule run).
#include <exception>

class CancelamentoSilencioso : public std::exception {
public:
    const char* what() const noexcept override { return "Operação cancelada."; }
};
