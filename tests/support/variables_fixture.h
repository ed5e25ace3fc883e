#pragma once
// A knowledge base with variables (VESK_VARIAVEIS), for the tests of the variable
// substitution and of the script runners: a copy of the upgraded knowledge base, into
// which the tests insert their variables and the projects those variables belong to.
#include <QString>
#include <initializer_list>

// Copies the knowledge base into the folder; returns the file's path.
QString CriarBaseComVariaveis(const QString& pasta);

struct VariavelDeTeste {
    int id;
    const char* nome;
    const char* tipo;    // C, N, I, D, S, R (or anything else)
    const char* valor;
    int projeto;         // 0: public
};

// Inserts the variables; a project a variable belongs to is created first when the
// knowledge base does not hold it yet.
void InserirVariaveis(const QString& arquivo, std::initializer_list<VariavelDeTeste> variaveis);
