#pragma once
// Look-ups in the data dictionary (VESK_DICIONARIO, VESK_DICIONARIO_ITEM), which all
// projects share. They read on the knowledge-base connection they are given; names are
// compared exactly (letter case counts) and bound, never pasted. A failing query raises
// ErroBaseConhecimento.
#include <QString>

class DbConnection;

// The id of the dictionary entry of the trimmed table name; 0 when there is none.
int GetIdDicionario(const QString& ATabela, DbConnection& conexao);

// True when the entry has an item for the trimmed field name.
bool ExisteItemDicionario(int ADicionarioId, const QString& ACampo, DbConnection& conexao);

// The description of the field's item in the table's entry (names compared as given,
// untrimmed); empty when there is none.
QString GetDescricaoCampoDicionario(const QString& ATabela, const QString& ACampo, DbConnection& conexao);
