#pragma once
// ConfigurarLookupCombo: a drop-down list over the rows of a query (a lookup list): the
// first column is each item's key (its data), the second what the list shows. The list is
// filled anew at every call, keeping the chosen key when it is still there. The SQL is
// the program's own text; values from outside never enter it. GUI thread only.
#include <QString>

class DbConnection;
class QComboBox;

// Raises ErroBaseConhecimento when the query fails.
void ConfigurarLookupCombo(const QString& sql, QComboBox* lista, DbConnection& conexao);
