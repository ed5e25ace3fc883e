#pragma once
// The run windows in the screenshots: step 6 during and after a real run, the priority
// dialog, the thread manager with a suspended thread, the ignored-exception list and
// the schedules window, each filled from a project of its own.
#include <QString>

void salvarJanelasExecucao(const QString& pasta);
