#pragma once
// The word lists the code editors share, as the data module holds its stylers: one SQL
// source per connection side ("Origem", "Destino") and one Pascal source, each made once
// per data module and kept as long as it lives, so that every open editor offers the same
// words and a reload made through one editor is seen by all (alterada() tells them).
//
// The SQL source: the reserved words of the side's kind, the project's variables, table
// names and the fields of a table (CarregarPalavrasChaveSQL), plus the alias.field entries
// of the tables that a SELECT names after FROM and JOIN (AtualizarAutoCompletarSQL) and
// the name.field entries of a table written before a point. It
// loads only while its completion list is empty; esvaziar() makes the next load read again.
// The Pascal source: the script layer's words and functions and the project's user
// functions, with their signatures for the call hints. GUI thread only.
#include "dbaccess/dialect/sql_analysis.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TDMOstravelt;

class FonteCompletarSQL : public QObject {
    Q_OBJECT
public:
    // The source of the side ("Origem" or "Destino"; any other text counts as "Destino").
    static FonteCompletarSQL& doLado(TDMOstravelt& dm, const QString& lado);

    const QString& lado() const { return lado_; }
    // The completion list, one entry per word, in load order.
    const QStringList& entradas() const { return estilo_.autoCompletion; }
    // The highlighted SQL words (reserved words and variables) and table names.
    const QStringList& palavrasChave() const { return estilo_.palavrasChave; }
    const QStringList& tabelas() const { return estilo_.tabelas; }
    bool vazia() const { return estilo_.autoCompletion.isEmpty(); }

    // Empties the completion list and the names whose fields were added; the keywords
    // stay until the next load replaces them.
    void esvaziar();
    // CarregarPalavrasChaveSQL for this side: the kind of the side in the run context, the
    // current project's variables, the table names given (one a line) and the fields of
    // `tabela` (may be empty), read on the connection of ladoTabela ("Origem" or "Destino";
    // empty: this side). Does nothing while the list holds words, unless `limpar`.
    void carregar(const QString& tabela, const QString& listaTabelas, bool limpar,
                  const QString& ladoTabela = QString());
    // The same with this side's own table list, read from its connection.
    void carregarDoLado(const QString& tabela = QString(), bool limpar = false);
    // AtualizarAutoCompletarSQL on the text: alias.field entries of the tables it names,
    // their fields read on this side's connection. Line breaks of any kind count as CR LF.
    // Never raises for a table it cannot read.
    void atualizarAliases(const QString& sql);
    // The fields of a table named before a point ("Album."), as name.field entries, when
    // the list holds none for that name yet: the name is a table of this side's table list
    // or one the text names after FROM or JOIN (any letter case); its fields are read on
    // this side's connection. Never raises for a table it cannot read.
    void acrescentarCamposDaTabela(const QString& nome, const QString& sql);
    // Empties ListaAutoCompletarSQL (an editor's text was saved or reset).
    void esquecerAliases();

signals:
    void alterada();

private:
    FonteCompletarSQL(TDMOstravelt& dm, QString lado, QObject* parent);
    QStringList lerCampos(const QString& tabela, bool origem) const;

    TDMOstravelt& dm_;
    QString lado_;
    EstiloSQL estilo_;
    QStringList listaAutoCompletarSQL_;
};

class FonteCompletarPascal : public QObject {
    Q_OBJECT
public:
    static FonteCompletarPascal& doModulo(TDMOstravelt& dm);

    // The entries before any load: the words the Pascal styler starts with.
    const QStringList& entradas() const { return entradas_; }
    // Call hints, one signature a line ("IntToStr(Value: Integer): String;").
    const QStringList& dicas() const { return dicas_; }
    // The first hint whose name (the text before "(" or ":") is the word, ignoring case.
    QString dicaDe(const QString& nome) const;

    // CarregarAutoCompletarCode and CarregarHintsCode: the script layer's lists, `extra`
    // (the table's source columns, may be null) and the user functions of the project
    // and the public ones (none while the knowledge base is not connected).
    void carregar(const QStringList* extra, int conversaoId);

signals:
    void alterada();

private:
    FonteCompletarPascal(TDMOstravelt& dm, QObject* parent);

    TDMOstravelt& dm_;
    QStringList entradas_;
    QStringList dicas_;
};
