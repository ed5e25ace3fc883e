#pragma once
// Small analyses of SQL text for the editors and the script runners: the procedural-
// block test, the removal of comments from SQL sent to file sources, the words after a
// keyword, and the completion entries of the tables a SELECT names. Text only: fields
// are read through a callback and the editors keep the lists these routines update.
// Every loop here moves forward through the text and ends.
#include <QString>
#include <QStringList>
#include <functional>

// True when the text holds no procedural block (plain substring tests, upper-cased).
bool SemBlocoPL(const QString& sql);

// For the kinds "CSV", "Excel" and "Access": the text without its {...} and /*...*/
// comments, except those whose text also stands inside a quoted string; trimmed.
// Every other kind gets the text back unchanged.
QString RemoverComentariosSQL(const QString& sql, const QString& tipo);

// Mode 1: the word after each occurrence of the keyword (found without regard to case).
// Mode 2: entries keyword-with-"<-"-for-blanks + "->" + word, e.g. FROM<-CLIENTES->C.
QStringList GetPalavrasAposChave(const QString& sql, const QString& chave, int modo);

// The text followed by blanks up to the length (unchanged when already that long).
QString CompletarComBrancos(const QString& texto, int tamanho);

// Field names of a table or SQL text on the side being edited; may raise.
using LeitorCamposTabela = std::function<QStringList(const QString& tabela)>;

// The completion state the SQL editors share: the styler's completion list and the
// names (aliases, or tables without alias) whose fields were put into it.
struct EstadoAutoCompletar {
    QStringList autoCompletion;          // AutoCompletion of the styler, one entry a line
    QStringList listaAutoCompletarSQL;   // ListaAutoCompletarSQL
};

// Adds alias.field entries for the tables that the text names after "FROM " and "JOIN ".
// A table whose fields or aliases cannot be read is passed over.
void AtualizarAutoCompletarSQL(const QString& sql, EstadoAutoCompletar& estado, const LeitorCamposTabela& lerCampos);

// The lists of the SQL styler for one side.
struct EstiloSQL {
    QStringList autoCompletion;   // completion list
    QStringList palavrasChave;    // KeyWords of style 0 (highlighted SQL words)
    QStringList tabelas;          // KeyWords of style 3 (highlighted table names)
};

struct CargaPalavrasChave {
    QString tipo;                  // the side's kind name (TipoBaseOrigem or TipoBaseDestino)
    QString tabela;                // may be empty
    QString listaTabelas;          // table names, one a line
    bool limpar = false;           // empty the completion list first
    QStringList variaveis;         // the project's variable names, each with its "@"
    LeitorCamposTabela lerCampos;  // the table's fields (target side); may be empty
};

// Loads the styler for a side; does nothing more when the completion list is not empty
// after the optional clearing.
void CarregarPalavrasChaveSQL(EstiloSQL& estilo, const CargaPalavrasChave& carga);
