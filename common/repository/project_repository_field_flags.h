#pragma once
// Small questions about one row of a table's field mapping (VESK_CONVERSAO_CAMPOS):
// whether the row exists, and whether the field carries a default value. They read on the
// knowledge-base connection they are given, so the mapping synchronisation asks them on
// its own connection and inside its own transaction (it sees the rows it has just
// written). Names are bound, never pasted. A failing query raises ErroBaseConhecimento.
#include <QString>

class DbConnection;

// True when the project table of that id, whose target name equals the trimmed table
// name, has a field row whose target field equals the trimmed field name.
bool ExisteCampoConversao(int ATabelaId, const QString& ATabelaDestino, const QString& ACampoDestino,
                          DbConnection& conexao);

// "S" when the field row has a default value (not null), else "N".
QString CampoTemDefault(DbConnection& conexao, int ATabelaId, const QString& ACampoDestino);

// The same, counting only auto-increment fields.
QString CampoPossuiDefault(DbConnection& conexao, int ATabelaId, const QString& ACampoDestino);
