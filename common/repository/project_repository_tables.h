#pragma once
// The target tables of a project as the run and the wizard hand them on: the list of
// tables to run ("NAME(id)" lines) and the plain list of target names. Both read the
// project whose id the caller takes from the run context (ConversaoAtualId) on the
// knowledge-base connection it is given. No state; a failing query raises
// ErroBaseConhecimento.
#include <QString>

class DbConnection;

// One table-list line per table of the project that is marked finished and has a source,
// in run order: the trimmed target name followed by its id in parentheses, each line
// ended by a carriage return (the last one too). Tables with the same order number come
// in the order of their ids.
QString GetTabelasDestinoConversao(int ConversaoAtualId, DbConnection& conexao);

// The trimmed target name of every table of the project, in run order, joined by
// carriage returns (none after the last); empty for a project without tables.
QString GetTabelasConversao(int ConversaoAtualId, DbConnection& conexao);
