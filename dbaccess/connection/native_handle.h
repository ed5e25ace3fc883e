#pragma once
// The native handle of a QtSql driver (libpq's connection, the MariaDB client's, SQLite's),
// for what QtSql does not offer. Drivers register the handle under the C type's own name
// (QPSQL: "pg_conn*", QMYSQL: "st_mysql*"), which older drivers spelled by its typedef:
// either name is taken. Nothing when the handle is registered under neither (another
// driver).
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

template <typename T>
T NativeHandleOf(const QVariant& h, const char* name, const char* otherName)
{
    if (!h.isValid() || (qstrcmp(h.typeName(), name) != 0 && qstrcmp(h.typeName(), otherName) != 0))
        return nullptr;
    return *static_cast<T const*>(h.constData());
}

// The handle of a connection's driver, open or not (a lost PostgreSQL connection still
// holds what the server last said).
template <typename T>
T DriverNativeHandle(const QSqlDatabase& db, const char* name, const char* otherName)
{
    return db.driver() ? NativeHandleOf<T>(db.driver()->handle(), name, otherName) : nullptr;
}

// The handle of an open connection's driver; nothing when the connection is closed.
template <typename T>
T NativeHandle(const QSqlDatabase& db, const char* name, const char* otherName)
{
    return db.isOpen() ? DriverNativeHandle<T>(db, name, otherName) : nullptr;
}
