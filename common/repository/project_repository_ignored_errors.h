#pragma once
// The project's list of error messages to ignore, as the conversion reads it once per
// run on its own knowledge-base connection. A failing query raises ErroBaseConhecimento.
#include <QString>

class DbConnection;

// The trimmed message of every active entry of the project, each line ended by carriage
// return and line feed (the text of a string list); empty when there is none.
QString GetExcecoesIgnoradas(int AConversaoId, DbConnection& conexao);
