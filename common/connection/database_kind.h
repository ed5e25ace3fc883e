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
