#pragma once
// Creates a Firebird database through the client library (QIBASE cannot create
// databases) and, on the new attachment, runs the statements that build its first
// schema, each in a transaction of its own. Every value put into the CREATE DATABASE
// statement is written as an SQL string literal with its quotes doubled, and the
// character set must be a plain name, so no value can change the statement.
#include <QString>
#include <QStringList>

struct NovoBancoFirebird {
    QString caminho;                 // file path, or host:path for a server
    QString usuario = QStringLiteral("SYSDBA");
    QString senha;
    int pageSize = 8192;
    QString charSet = QStringLiteral("ISO8859_1");
};

// Empty text on success, else the engine's error text (never containing the password).
// When a statement after the creation fails, the database stays as far as it got.
QString CriarBancoFirebird(const NovoBancoFirebird& banco, const QStringList& comandos = {});

// 'text' as a Firebird string literal.
QString LiteralFirebird(const QString& texto);
