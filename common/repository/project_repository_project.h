#pragma once
// Two look-ups of a project's own data: its name, and whether an input form of variables
// would have anything to ask before a run. Each reads on the knowledge-base connection it
// is given (the data module's, on the window thread). A failing query raises
// ErroBaseConhecimento.
#include <QString>

class DbConnection;

// AItem 1: the project's trimmed name (empty when there is no such project); any other
// item: empty, without reading.
QString GetDadosConversao(int AConversaoId, int AItem, DbConnection& conexao);

// True when an input-form entry belongs to a variable of the project or to a public
// variable; the entry's active flag is not looked at.
bool ExisteVariavelForm(int AConversaoId, DbConnection& conexao);
