#pragma once
// Guarded slots: every command a window runs from a click, a key or a menu goes through
// runGuarded, so that nothing it throws reaches the event loop. A silent cancellation
// (the routine has already told the user) shows nothing; any other error shows its text
// through UiHooks. Use guarded() to wrap a slot in connect():
//     connect(btnGravar, &QPushButton::clicked, this, guarded(ui, [this] { gravar(); }));
#include "common/ui/uihooks.h"

#include <QString>
#include <exception>
#include <utility>

// Runs the command; true when it ended normally, false when it threw (and was reported).
template <typename F>
bool runGuarded(UiHooks& ui, F&& command);

// A callable that runs the command guarded, ignoring whatever arguments the signal passes.
template <typename F>
auto guarded(UiHooks& ui, F command)
{
    return [&ui, command = std::move(command)](auto&&...) mutable { runGuarded(ui, command); };
}

namespace guarded_detail {
void reportSilentOrError(UiHooks& ui, std::exception_ptr error);
}

template <typename F>
bool runGuarded(UiHooks& ui, F&& command)
{
    try {
        std::forward<F>(command)();
        return true;
    } catch (...) {
        guarded_detail::reportSilentOrError(ui, std::current_exception());
        return false;
    }
}
