#pragma once
// The database kinds the system reaches and the access layer that serves each one.
// Kind names are compared exactly (case-sensitive); only ConectarBase trims first.
#include <QString>
#include <QStringList>
#include <optional>

enum class DatabaseKind {
    Firebird, Interbase, SQLServer, MySQL, PostgreSQL, Oracle, SQLite,
    SyBase90, Access, Excel, Paradox, CSV, ODBC
};

// The three access layers the kinds are grouped in. Many rules branch on them.
enum class Layer { DbExpress, Ado, Zeos };

std::optional<DatabaseKind> KindFromName(const QString& nome);   // exact match
QString KindName(DatabaseKind kind);
QStringList NomesTiposBase();                                     // the thirteen names
Layer LayerOf(DatabaseKind kind);
std::optional<Layer> LayerOfName(const QString& nome);            // none for an unknown name

// Kinds read from files that are staged into a private SQLite database; read-only.
bool IsStagedKind(DatabaseKind kind);

// Kind tests: every layer asks these instead of spelling a kind's name as a literal.
bool IsKind(const QString& nome, DatabaseKind kind);   // the exact name of that kind
bool IsFirebirdFamily(DatabaseKind kind);              // Firebird or Interbase
bool IsFirebirdFamily(const QString& nome);
