#pragma once
// The SQL texts of the value-mapping editor: the grouped value query (MontarSQLDepara),
// which lists every distinct key of the mapping's source with its number of rows, and the
// wrapper of the lookup and condition queries (MontarSQLConsulta), which adds the key of
// each of their rows as FDCONCAT. Pure text: the caller reads the source text from the
// knowledge base and replaces the project's variables.
//
// A key is text: each compared field is written in the key as text in the way its kind
// accepts (an integer key concatenated or compared with '' is refused by PostgreSQL and
// Firebird, and "||" is a logical OR on MySQL), so that every kind yields the text of the
// values with kSeparadorChaveDepara between them, the key the run forms. Each field is
// written by its kind's identifier rule (NomeCampoConsulta): names with blanks, quotes or,
// on PostgreSQL, mixed case reach the query as those columns.
#include <QString>
#include <QStringList>

// The mapping kinds (VESK_FROMTO_SETTINGS_TP_T_ST).
inline constexpr int kDeparaSqlOrigem = 1;       // distinct values from the link's source SQL
inline constexpr int kDeparaTabelaDestino = 2;   // distinct values from the target table

// The pieces of the value query: leading select items, key, key for display, grouping.
struct PecasSQLDepara {
    QString P;
    QString K;
    QString D;
    QString G;
};

// The pieces for the mapping kind, the kind name of its side, the symbol of ODBC and Excel
// and the compared fields (already split).
PecasSQLDepara MontarPecasSQLDepara(int tipoDepara, const QString& tipoBase, const QString& simbolo,
                                    const QStringList& campos);

// The grouped value query. fonte: for kind 1 the link's source text (SQLOrigemDaTabela: a
// table name becomes "SELECT * FROM " and the name as the source kind reads it), for kind 2
// the target table. calculado: the computed-column text (square brackets are removed).
// Lines are separated by CR.
QString MontarSQLDepara(int tipoDepara, const QString& fonte, const QString& tipoBase, const QString& simbolo,
                        const QString& calculado, const QString& camposComparados);

// "SELECT A.*, " + key + " AS FDCONCAT" + CR + "FROM (" + sql + ") A".
QString MontarSQLConsulta(const QString& sql, const QString& campos, const QString& simbolo, const QString& tipoBase);
