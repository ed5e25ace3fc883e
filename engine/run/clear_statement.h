#pragma once
// The statement that clears a target table before it is filled (a table in mode 1):
// "DELETE FROM name;" or, with a condition that is not blank, the rows the condition
// selects, the table aliased T so that the condition can name its columns. SQL Server
// cannot alias the table of a plain DELETE and gets "DELETE T FROM name AS T WHERE ...".
// The condition is the user's SQL and is pasted as it is. Text only.
#include <QString>

QString ComandoLimpezaTabela(const QString& tabela, const QString& condicao, const QString& tipoDestino,
                             const QString& terminador);
