#pragma once
// Two small routines on a Firebird connection (the dbExpress layer): the next value of a
// generator, and the on-disk structure version of the database.
#include <QString>

class DbConnection;

// Advances the generator by one and returns the new value. Starts no transaction of its
// own. Raises ErroExecucaoSQL, also for a name that is no plain identifier.
qint64 GetNovoIdGenerator(const QString& AGenerator, DbConnection& AConexao);

// ATipo 1: the major ODS number, 2: the minor; 0 for any other ATipo and on any error.
int GetVersaoODS(DbConnection& AConexao, int ATipo);
