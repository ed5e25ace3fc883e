#pragma once
// The "@" variables of the knowledge base (VESK_VARIAVEIS): named values, public or
// private to one project, that users write into SQL texts, field defaults and hook
// scripts as "@" + name and that these routines replace before the text is used.
// Every call reads the variables anew on the connection it is given (the caller's
// thread's own knowledge-base connection); nothing is cached.
//
// A value reaches the text only in the form its type allows: "C" and "D" as SQL string
// literals, "N" and "I" only when they are numbers (anything else is an ErroVariavel,
// never text pasted into SQL), "S" (SQL) and "R" (result) as written by the user.
#include "common/errors/ostravelt_error.h"
#include "common/ui/memo_log.h"
#include "common/text/regional_settings.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

class DbConnection;

class ErroVariavel : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};

// How a "C" or "D" value is written as an SQL string literal for the text's database.
using LiteralTexto = std::function<QString(const QString&)>;
// Enclosed in single quotes, embedded quotes doubled (the default).
QString LiteralTextoPadrao(const QString& valor);

// "@" + trimmed name of every public variable, then of every variable of the project.
// Raises ErroVariavel when the query fails.
QStringList GetListaVariaveis(int AConversaoId, DbConnection& AConexao);

// Whether a value of the type is one the replacement can write: "N" a number once its
// "." are removed and its "," turned into "." (1.234,56), "I" an integer, "D" a date in
// the regional format; any value of the other types.
bool ValorVariavelValido(const QString& tipo, const QString& valor, const RegionalSettings& regional = RegionalSettings());

// A variable as "@" + name and its value, for the checks below.
struct NomeValorVariavel {
    QString nome;    // "@" + trimmed name
    QString valor;
};

// Whether the text mentions the variable ("@" + name) as the replacement would find it:
// as a whole word, or followed by ";".
bool UsaVariavel(const QString& texto, const QString& nome);

// The positions of the variables whose value leads back to themselves, through their own
// name or through the values of the variables it names, in the order given (public ones
// first: of two variables of one name, letter case ignored, only the first is replaced and
// only it is looked at). Repeating the replacement of such a variable would never end.
QList<qsizetype> IndicesEmCirculo(const QList<NomeValorVariavel>& variaveis);

// The text with its variables replaced: public variables first, so a public variable
// wins over a private one of the same name. A text without "@" is returned at once,
// without a query. "D" values are read as dates by the regional settings (their short
// date format and separator) and rewritten as "mm/dd/yyyy" with the regional separator in
// place of "/". Raises ErroVariavel when the query fails, when a "D" value is no date
// in the regional format (whether or not the text uses it), when an "N" or "I" value
// that the text uses is no number, or when the text would pass 16 Mi characters (or its
// own size, when larger): values that repeat variables must not exhaust the memory.
QString SubstituirVariaveis(const QString& ATexto, int AConversaoId, DbConnection& AConexao,
                            const RegionalSettings& regional = RegionalSettings(),
                            const LiteralTexto& literal = LiteralTexto());

// Its twin: a name followed by ";" is replaced only when the input itself held it,
// not when an earlier variable's value brought it in during the same call.
QString TrocarVariaveis(const QString& ATexto, int AConversaoId, DbConnection& AConexao,
                        const RegionalSettings& regional = RegionalSettings(),
                        const LiteralTexto& literal = LiteralTexto());

// How a repeated replacement ended.
enum class FimSubstituicao {
    Completa,        // no "@" is left
    NaoEncontrada,   // a pass changed nothing while an "@" is left
    Circular         // the text holds a variable whose value leads back to itself
};
struct SubstituicaoRepetida {
    QString texto;
    FimSubstituicao fim = FimSubstituicao::Completa;
};

// Replaces the variables again while an "@" is left, so that a value may mention other
// variables (ATrocar: TrocarVariaveis' rule for "@NAME;", else SubstituirVariaveis').
// The variables are read once. It stops at once, before the text grows, when the text
// holds a variable whose value names itself, directly or through other variables; and
// after as many passes as there are variables besides. Raises as SubstituirVariaveis.
SubstituicaoRepetida SubstituirVariaveisRepetindo(const QString& ATexto, int AConversaoId, DbConnection& AConexao,
                                                  bool ATrocar, const RegionalSettings& regional = RegionalSettings(),
                                                  const LiteralTexto& literal = LiteralTexto());

// SubstituirVariaveisRepetindo for a default value. When a pass changes nothing while an
// "@" is left, the text is reported ("Variável não encontrada ... no valor Default Thread
// (n)") to the memo, followed by an empty line, and, with AAcumularErro, appended to AErro
// between carriage returns; variables in a circle are reported ("Referência circular de
// variáveis em ...") the same way. AErro is emptied first.
QString SubstituirVariaveisDefault(const QString& ATexto, int AConversaoId, DbConnection& AConexao, MemoLog* AMemo,
                                   int AThread, bool AAcumularErro, QString& AErro,
                                   const RegionalSettings& regional = RegionalSettings(),
                                   const LiteralTexto& literal = LiteralTexto());
