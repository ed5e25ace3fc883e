#pragma once
// The native handle of an open QtSql connection's driver (libpq's connection, the MariaDB
// client's), for what QtSql does not offer; nothing when the driver registers its handle
// under neither name (another driver), or when the connection is closed.
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

template <typename T>
T NativeHandle(const QSqlDatabase& db, const char* name, const char* otherName)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), name) != 0 && qstrcmp(h.typeName(), otherName) != 0))
        return nullptr;
    return *static_cast<T const*>(h.constData());
}
