#pragma once
// Thread priorities by their names "tpIdle" .. "tpTimeCritical" (values 0 to 6), as the
// thread registry and the schedules keep them, and their effect on Linux: a nice value
// for the calling thread. Raising above normal needs privileges; when they are refused
// the thread stays at normal priority and the work goes on.
#include <QString>

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// The name of a priority value; an empty text for a value outside 0 to 6.
QString GetNomePrioridadeThread(int prioridade);

// The value of a priority name (exact, case-sensitive); -1 for any other text.
int PrioridadeThreadDoNome(const QString& nome);

// The nice value that stands for a priority value (normal for one outside 0 to 6).
int NiceDaPrioridade(int prioridade);

// Gives the calling thread the nice value of the priority. Returns the priority in
// effect afterwards: the one asked for, or tpNormal when the system refused it.
int AplicarPrioridadeThreadAtual(int prioridade);
