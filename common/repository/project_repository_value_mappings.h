#pragma once
// Where a value mapping ("De/Para") keeps its settings and its file: one column of a
// VESK_FROMTO_SETTINGS row, the path of its value-mapping file, and the folder proposed
// for such files. The readers work on the knowledge-base connection they are given (a
// conversion thread passes its own); a failing query raises ErroBaseConhecimento.
#include <QString>

class DbConnection;

// Column numbers of GetConfigDepara.
enum ColunaConfigDepara {
    kDeparaTabelaDestino = 1,    // VESK_FROMTO_SETTINGS_TABLE_T
    kDeparaTabelaId = 2,         // VESK_CONVERSAO_TABELAS_ID
    kDeparaConversaoId = 3,      // VESK_CONVERSAO_ID
    kDeparaCamposDestino = 4,    // VESK_FROMTO_SETTINGS_FIELD_T_GT
    kDeparaApelido = 5,          // VESK_FROMTO_SETTINGS_ALIAS
    kDeparaArquivo = 6,          // VESK_FROMTO_SETTINGS_PATHFILE
};

// The column of that number of the setting's row, as text, whether the mapping is active
// or not; empty for an unknown id, an unknown number or a null value.
QString GetConfigDepara(int AFromToId, int ACampo, DbConnection& conexao);

// The path of the setting's value-mapping file (column 6).
QString GetArquivoDepara(int AFromToId, DbConnection& conexao);

// The folder of value-mapping files: the program's folder followed by "Depara/", with its
// trailing separator. The folder is not created.
QString GetPastaDepara();
