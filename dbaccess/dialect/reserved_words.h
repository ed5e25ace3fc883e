#pragma once
// The reserved words and keywords of each database family, and the rule by which
// generated SQL writes a column name that is one of them: in double quotes.
// Every GetPalavrasReservadas* call hands out a new list in its fixed order, never sorted
// nor de-duplicated (the PostgreSQL list holds "END" twice). Text only: no connection.
#include <QSet>
#include <QString>
#include <QStringList>

QStringList GetPalavrasReservadasSQLite();
QStringList GetPalavrasReservadasFirebird();     // Firebird and Interbase
QStringList GetPalavrasReservadasSQLServer();
QStringList GetPalavrasReservadasMySQL();
QStringList GetPalavrasReservadasAccess();       // Access, also CSV, Excel and ODBC
QStringList GetPalavrasReservadasPostgreSQL();
QStringList GetPalavrasReservadasOracle();

// What a list is taken for. One kind may have a list for one use and none for another
// (a MySQL target colours its words in the editors but quotes none in its statements).
enum class UsoPalavrasReservadas {
    EditorSQL,          // colouring and completion in the SQL editors
    GravacaoRegistro,   // column names of the per-record write statements
    CreateTable,        // column names of the generated CREATE TABLE text
};

// The list that serves the kind name (compared exactly) for that use; empty when none.
QStringList PalavrasReservadasDoTipo(const QString& tipo, UsoPalavrasReservadas uso);

// A reserved-word list made ready for lookups. An empty one quotes nothing.
class PalavrasReservadas {
public:
    PalavrasReservadas() = default;
    explicit PalavrasReservadas(const QStringList& lista);
    static PalavrasReservadas DoTipo(const QString& tipo, UsoPalavrasReservadas uso);

    bool vazia() const { return entradas_.isEmpty(); }
    // True when the upper-cased name is one of the entries.
    bool contem(const QString& nome) const;
    // The name in double quotes when it is reserved, otherwise the name as it is.
    QString citar(const QString& nome) const;

private:
    QSet<QString> entradas_;
};
