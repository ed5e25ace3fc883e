#pragma once
// The list of today's pending schedules that a schedule timer (the service's, the desktop
// program's) keeps between its ticks and hands to the schedule runner.
//
// A blank list is loaded whole. While it holds lines, schedules entered since (by the
// schedules window of any workstation, or a package) are added to it, so that one entered
// for a time before the list's next schedule is not left behind; lines already in the
// list stay, so a line stays due for its whole minute even after the server's clock has
// passed its time. Reads only; a failing query raises ErroBaseConhecimento.
#include <QStringList>

class DbConnection;

// True when the list's text, trimmed, is empty.
bool ListaAgendamentosVazia(const QStringList& lista);

// Loads or completes the list from the knowledge base; true when lines were added.
bool AtualizarListaAgendamentos(QStringList& lista, DbConnection& baseConhecimento);
