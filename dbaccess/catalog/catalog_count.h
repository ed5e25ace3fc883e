#pragma once
// Counts the records of a table, of a filtered table or of a join, on the connection of
// the kind's access layer. Callers also count knowledge-base rows this way, with the kind
// "Firebird" and the knowledge-base connection. A failing statement raises ErroExecucaoSQL.
// Owner thread of the connection.
#include <QList>
#include <QString>
#include <QVariant>

class DbConnection;

// ATabela: a table name, possibly followed by an alias, or a join text (written into the
// statement as given, trimmed). ACondicao: the WHERE condition, used untrimmed; blank for
// none. AColchetes: the ADO layer's brackets around the table. AParametros: values of the
// "?" placeholders of the condition, bound in order, so that a value never has to be
// pasted into the condition. A kind no layer serves counts 0.
qint64 GetQtdRegistros(const QString& ATabela, const QString& ATipoBase, DbConnection* AConexao,
                       const QString& ACondicao, bool AColchetes, DbConnection* AZConexao,
                       const QVariantList& AParametros = {});
