#pragma once
// A knowledge base that holds only the variables table (VESK_VARIAVEIS, as the schema
// defines it), for the tests of the variable substitution and of the script runners.
// To be replaced by the knowledge-base creation routine once both are in one branch.
#include <QString>
#include <initializer_list>

// Creates the Firebird file and the table; returns the file's path.
QString CriarBaseComVariaveis(const QString& pasta);

struct VariavelDeTeste {
    int id;
    const char* nome;
    const char* tipo;    // C, N, I, D, S, R (or anything else)
    const char* valor;
    int projeto;         // 0: public
};

void InserirVariaveis(const QString& arquivo, std::initializer_list<VariavelDeTeste> variaveis);
