#pragma once
// The rows of VESK_VARIAVEIS as the variables windows (TfrmCadVariaveis and
// TfrmAuxCadVariaveis) read and write them: the tree's rows, one variable, and the
// statements that insert, alter, delete and move a variable, every value bound. Also the
// checks of a variable before it is saved, so that the replacement of "@" names can
// always use it: its value fits its type, and it never leads back to itself.
// Knowledge-base connection of the GUI thread.
#include "common/text/regional_settings.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class DbConnection;
struct AmbienteScriptSQL;

// Group kinds of the tree: 1 public, 2 private.
constexpr int kGrupoPublicas = 1;
constexpr int kGrupoPrivadas = 2;

// A row of the tree: the public variables and the project's.
struct LinhaArvoreVariavel {
    int id = 0;
    int grupo = 0;   // VESK_VARIAVEIS_TIPO
    QString nome;    // trimmed
};
// Public variables first, then the project's. Raises ErroBaseConhecimento.
QList<LinhaArvoreVariavel> LerVariaveisArvore(DbConnection& kb, int projeto);

// One variable as the editor shows and saves it.
struct DadosVariavel {
    int id = 0;            // 0: a new variable
    int grupo = kGrupoPublicas;
    QString nome;          // without the "@"
    QString descricao;     // empty: NULL
    QString tipoValor;     // C, N, I, D, S or R
    QString valor;
    int projeto = 0;       // owning project; 0: none (NULL)
};
// nullopt when the row is gone. Raises ErroBaseConhecimento.
std::optional<DadosVariavel> LerVariavel(DbConnection& kb, int id);

// What is wrong with the value for its type ("N" a number, "D" a date in the regional
// format, "I" an integer), as the message the editor shows; empty when it is fine.
QString ProblemaValorVariavel(const QString& tipoValor, const QString& valor, const RegionalSettings& regional);

// The message refusing a variable whose value would lead back to itself, directly or
// through other variables, in some project that sees it (a variable without project is
// seen by every project); empty when there is none. Raises ErroBaseConhecimento.
QString ProblemaCirculoVariavel(DbConnection& kb, const DadosVariavel& variavel);

// The statements of the windows, run through ExecutarScriptSQL on the knowledge base (it
// reports a failure itself and returns false). A new variable's group and project are
// written once: altering keeps them.
bool GravarVariavel(const AmbienteScriptSQL& ambiente, DbConnection& kb, const DadosVariavel& variavel);
bool ExcluirVariavel(const AmbienteScriptSQL& ambiente, DbConnection& kb, int id);
// Into the group: the public one clears the project, the private one gives it projetoAtual.
bool MoverVariavel(const AmbienteScriptSQL& ambiente, DbConnection& kb, int id, int grupo, int projetoAtual);
