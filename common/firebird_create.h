#pragma once
// Creates an empty Firebird database file through the client library (QIBASE cannot
// create databases). Every value put into the CREATE DATABASE statement is written as
// an SQL string literal with its quotes doubled, so no value can change the statement.
#include <QString>

struct NovoBancoFirebird {
    QString caminho;                 // file path, or host:path for a server
    QString usuario = QStringLiteral("SYSDBA");
    QString senha;
    int pageSize = 8192;
    QString charSet = QStringLiteral("ISO8859_1");
};

// Empty text on success, else the engine's error text (never containing the password).
QString CriarBancoFirebird(const NovoBancoFirebird& banco);

// 'text' as a Firebird string literal.
QString LiteralFirebird(const QString& texto);
