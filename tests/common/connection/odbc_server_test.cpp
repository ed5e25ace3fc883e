// The server an ODBC driver names, as the kind whose SQL text rules it follows.
#include "common/connection/odbc_server.h"

#include <gtest/gtest.h>

TEST(OdbcServer, TheDriversServerNamePicksTheKind)
{
    // Each case pairs a server name that a driver may report with the kind expected. nullopt means
    // the name maps to no kind, as with the DB2 name or an empty one.
    const struct {
        const char* nome;
        std::optional<DatabaseKind> tipo;
    } casos[] = {
        {"MariaDB", DatabaseKind::MySQL},
        {"MySQL", DatabaseKind::MySQL},
        {"mysql", DatabaseKind::MySQL},
        {"PostgreSQL", DatabaseKind::PostgreSQL},
        {"Microsoft SQL Server", DatabaseKind::SQLServer},
        {"Oracle", DatabaseKind::Oracle},
        {"Firebird", DatabaseKind::Firebird},
        {"InterBase", DatabaseKind::Interbase},
        {"SQLite", DatabaseKind::SQLite},
        {"SQL Anywhere", DatabaseKind::SyBase90},
        {"DB2/LINUXX8664", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TipoDoServidorOdbc(QString::fromUtf8(c.nome)), c.tipo);
    }
}

TEST(OdbcServer, OnlyAnOpenOdbcConnectionNamesAServer)
{
    // A default-constructed QSqlDatabase holds no open ODBC connection, so there is no native
    // handle and the server name comes back empty.
    EXPECT_EQ(HandleConexaoOdbc(QSqlDatabase()), nullptr);
    EXPECT_TRUE(NomeServidorOdbc(QSqlDatabase()).isEmpty());
}
