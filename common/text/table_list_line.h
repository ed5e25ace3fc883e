#pragma once
// One line of a table list ("CLIENTES(12)": a target table's name followed by its id in
// parentheses), as the tables to run travel from step 5 to the run and to the thread
// registry. The id is the one in the last pair of parentheses, so that a name that holds
// "(" itself ("VENDAS(2020)(12)") keeps its id. Text only.
#include <QString>

struct LinhaListaTabelas {
    QString nome;   // trimmed; the whole line when it carries no "("
    QString id;     // trimmed; empty when the line carries none
};

LinhaListaTabelas LerLinhaListaTabelas(const QString& linha);
