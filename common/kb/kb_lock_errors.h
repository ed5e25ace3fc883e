#pragma once
// How the knowledge base's Firebird engine says that a statement met a row another
// transaction holds: the table claims, the upgrade turn and the schedule rows each take a
// row that only one program may hold, and read these errors as "someone else has it".
#include <QSqlError>

// The statement met a row another transaction holds or has just changed (a lock conflict,
// a deadlock, an update conflict, or the lock timeout of a waiting transaction).
bool ConflitoDeBloqueio(const QSqlError& erro);

// An insert of a row that another transaction holds or has written: ConflitoDeBloqueio, or
// the duplicate key that the engine reports when the row it waited for stays (still held
// at the lock timeout, or committed).
bool LinhaTomadaPorOutro(const QSqlError& erro);
