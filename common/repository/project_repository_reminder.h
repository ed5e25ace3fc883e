#pragma once
// The project's reminder (VESK_CONVERSAO_LEMBRETE, RTF text): read and written on the
// knowledge-base connection the caller gives (the data module's, on the window thread).
// The text is bound as a parameter, never pasted into the statement.
#include <QString>

class DbConnection;

// The stored reminder; empty when it is null or the project does not exist. A failing
// query raises ErroBaseConhecimento.
QString LerLembreteConversao(int conversaoId, DbConnection& conexao);

// Stores the reminder in a transaction of its own; on an error it rolls back and raises
// ErroBaseConhecimento with the engine's text, and the stored reminder is unchanged.
void GravarLembreteConversao(int conversaoId, const QString& rtf, DbConnection& conexao);
