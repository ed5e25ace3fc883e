#pragma once
// Loading the value-mapping editor's mapping table (CarregarDepara, steps 8 to 10): the
// rows of the three queries held in memory, the automatic matching of each key to the
// first lookup row that matches it, the condition filter, and the filling of the table in
// query order, sorted at the end by the receiving fields and the key. Matching goes
// through an index over the lookup values (CasamentoDepara), never key by lookup row.
#include "editors/mappings/casamento_depara.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TabelaDepara;

// A row of the lookup query (TDataSource): its key, its first column as text, and the
// values of the return fields in the order of the return-field list (TCampoSource).
struct LinhaPesquisaDepara {
    QString valorComparado;
    QString descricao;
    QStringList retornos;
};

// A row of the grouped value query (TDataTarget): the key, the key for display, the number
// of source rows and the computed columns in the order of their names.
struct LinhaValorDepara {
    QString valorComparado;
    QString valorExibido;
    qint64 qtde = 0;
    QStringList calculados;
};

struct DadosCargaDepara {
    QStringList camposRetorno;   // VESK_FROMTO_SETTINGS_FIELD_S_GT, split
    QString tabela;              // the mapping's target table
    int tabelaId = 0;            // the link
    bool comCondicao = false;    // the condition side is set
    std::vector<std::pair<int, QString>> condicao;   // (condition kind, key) per condition row
    std::vector<LinhaPesquisaDepara> pesquisa;
    std::vector<LinhaValorDepara> valores;
};

// Fills the table (its structure already set) with the kept value rows, matched when a
// comparison is given; rows linked automatically get "S" and the moment `agora`.
void PreencherTabelaDepara(TabelaDepara& tabela, const DadosCargaDepara& dados,
                           std::optional<TipoComparacaoDepara> casamento, const QDateTime& agora);
