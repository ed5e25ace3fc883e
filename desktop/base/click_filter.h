#pragma once
// Makes a picture or label clickable: the action runs (guarded) when the left button is
// released over it; the cursor becomes a hand. The filter belongs to the widget.
#include "common/ui/uihooks.h"

#include <functional>

class QWidget;

void onClick(QWidget* widget, UiHooks& ui, std::function<void()> action);
