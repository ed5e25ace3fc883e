#pragma once
// One value mapping's settings as the value-mapping editor reads them: its active
// VESK_FROMTO_SETTINGS row (a missing or inactive mapping reads as none), and the source
// text or target table of its table link. Knowledge-base failures raise
// ErroBaseConhecimento. Window thread only (the data module's knowledge-base connection).
#include <QString>
#include <optional>

class DbConnection;

struct ConfiguracaoDepara {
    int id = 0;
    int conversaoId = 0;
    QString apelido;               // VESK_FROMTO_SETTINGS_ALIAS
    int tabelaId = 0;              // VESK_CONVERSAO_TABELAS_ID
    QString tabela;                // VESK_FROMTO_SETTINGS_TABLE_T
    QString camposDestino;         // FIELD_T_GT: receiving fields
    int tipoDepara = 0;            // TP_T_ST: 1 source SQL, 2 target table
    QString camposComparados;      // FIELD_T_DP
    int ladoPesquisa = 0;          // TP_S_FIND: 1 source, 2 target
    QString sqlPesquisa;           // SQLFD_S
    QString camposRetorno;         // FIELD_S_GT
    QString camposPesquisa;        // FIELD_S_DP
    QString observacao;            // NOTE
    QString caminho;               // PATHFILE
    QString calculado;             // COMPUTED
    std::optional<int> ladoCondicao;   // TP_S_CCD
    std::optional<int> tipoCondicao;   // TP_S_COND: 1 Not Exists, 2 Exists, none
    QString sqlCondicao;           // SQL_CND_S
    QString camposCondicao;        // FIELD_S_CC
};

// The mapping's row when it exists and is active.
std::optional<ConfiguracaoDepara> LerConfiguracaoDepara(int AFromToSettingId, DbConnection& baseConhecimento);

// The link's VESK_CONVERSAO_TABELA_ORIGEM (kind 1) or VESK_CONVERSAO_TABELA_DESTINO (any
// other kind); empty when the link is gone.
QString LerFonteDepara(int tipoDepara, int tabelaId, DbConnection& baseConhecimento);

// "Origem" for side 1, "Destino" for any other side.
QString NomeLadoDepara(int lado);
