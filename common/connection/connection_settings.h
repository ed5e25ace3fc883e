#pragma once
// The settings of one connection as a value: what a worker thread takes to open a
// connection of its own (QtSql connections can only be used in the thread that opened them).
#include <QString>
#include <QStringList>

struct ConnectionSettings {
    QString kind;              // kind name, trimmed
    QString server;            // host, server, system database (Access) per kind
    QString database;          // file, database, folder or data-source name per kind
    QString user;
    QString password;
    QString charSet;           // Firebird/Interbase charset; ODBC: "True"/"False" transaction support
    QString dialect;           // Firebird dialect; port for MySQL, PostgreSQL, Oracle; CSV delimiter
    QString driverVersion;     // SQL Server client, Excel XLS/XLSX, Access MDB/ACCDB, Paradox version
    bool windowsAuthentication = false;
    int tag = 0;               // 1: a data source without transactions (ODBC saved with "False")
    bool knowledgeBase = false; // the knowledge base: Firebird through its own driver (read committed)
    // Firebird and Interbase: read through the knowledge base's driver as well (attached in
    // UTF8), because QIBASE hands NUMERIC and DECIMAL values over through a double and so
    // loses the digits beyond the 15th. The conversion run reads its sources this way.
    bool exactFirebirdReads = false;
};

// What the platform-specific layer of the original would have been configured with:
// kept for diagnostics, clones and tests. Passwords in here are never logged.
struct DriverConfiguration {
    QString connectionName;    // dbExpress ConnectionName, e.g. "FBConnection"
    QString driverName;
    QString getDriverFunc;
    QString libraryName;
    QString vendorLib;
    QStringList params;        // dbExpress parameter lines
    QString connectionString;  // ADO connection string
    QString provider;          // ADO provider
    QString protocol;          // ZeosLib protocol
    QStringList properties;    // ZeosLib properties
};
