#pragma once
// Clones of connections for worker threads. A QtSql connection can only be used in the
// thread that opened it, so a clone is a new connection, opened in the calling thread
// from a copy of the source's settings. Take the copy (CopiarConexao) in the thread
// that owns the source; open the clone in the worker. The clone keeps the source's Tag
// (1: a data source without transactions). The caller owns the clone and closes it in
// the thread that opened it.
#include "common/connection/connection_settings.h"
#include "common/connection/database_kind.h"

#include <QString>
#include <memory>

class DbConnection;

// What a clone needs of its source, as a value that may cross threads.
struct CopiaConexao {
    Layer layer = Layer::DbExpress;
    QString nome;                   // component name of the source
    ConnectionSettings settings;
    DriverConfiguration driver;
};

// Read in the thread that owns the source.
CopiaConexao CopiarConexao(const DbConnection& AConexao);

// dbExpress: named after the source's connection name followed by ATag ("FBConnection10");
// ADO: same settings and Tag (ATag is the caller's and does not change it).
// Null for a ZeosLib connection. Errors of connecting raise DbConnectionError.
std::unique_ptr<DbConnection> ClonarConexao(const CopiaConexao& AConexao, int ATag);
std::unique_ptr<DbConnection> ClonarConexao(const DbConnection& AConexao, int ATag);

// ZeosLib (PostgreSQL, SQLite); null for another layer. The integer is accepted and ignored.
std::unique_ptr<DbConnection> ClonarConexaoZeos(const CopiaConexao& AConexao, int = 0);
std::unique_ptr<DbConnection> ClonarConexaoZeos(const DbConnection& AConexao, int = 0);
