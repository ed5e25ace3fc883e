/*
 * Registers user and machine ODBC data sources through OdbcFixture, then checks the list
 * GetFontesODBC gives for a scope mask and a driver filter against the expected order. The mask
 * combines odbcUsuario and odbcSistema, and an empty filter takes every driver.
 */
#include "dbaccess/connection/odbc_sources.h"
#include "tests/support/odbc_fixture.h"

#include <gtest/gtest.h>

TEST(GetFontesODBC, ListsUserAndMachineSourcesByScopeAndDriver)
{
    OdbcFixture odbc;
    using E = OdbcFixture::Escopo;
    // Six sources: Comum is in both scopes under different drivers, and the names mix upper and
    // lower case so that the sorting shows.
    odbc.adicionar(E::Usuario, QStringLiteral("vendas"), QStringLiteral("SQLite3"));
    odbc.adicionar(E::Usuario, QStringLiteral("Estoque"), QStringLiteral("PostgreSQL Unicode"));
    odbc.adicionar(E::Usuario, QStringLiteral("Comum"), QStringLiteral("MariaDB Unicode"));
    odbc.adicionar(E::Sistema, QStringLiteral("Financeiro"), QStringLiteral("PostgreSQL Unicode"));
    odbc.adicionar(E::Sistema, QStringLiteral("arquivo"), QStringLiteral("SQLite3"));
    odbc.adicionar(E::Sistema, QStringLiteral("Comum"), QStringLiteral("SQLite3"));

    const struct {
        const char* caso;
        int escopo;
        const char* driver;
        QStringList esperado;
    } casos[] = {
        // Sorted without regard to case; a name in both scopes is there twice.
        {"ambos sem filtro", odbcUsuario | odbcSistema, "",
         {"arquivo", "Comum", "Comum", "Estoque", "Financeiro", "vendas"}},
        {"usuario", odbcUsuario, "", {"Comum", "Estoque", "vendas"}},
        {"sistema", odbcSistema, "", {"arquivo", "Comum", "Financeiro"}},
        {"filtro por parte do driver", odbcUsuario | odbcSistema, "PostgreSQL", {"Estoque", "Financeiro"}},
        {"filtro distingue maiusculas", odbcUsuario | odbcSistema, "sqlite", {}},
        {"filtro sem driver correspondente", odbcUsuario | odbcSistema, "Oracle", {}},
        {"nenhum escopo", 0, "", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Going by the cases, the filter matches part of the driver name and is case-sensitive:
        // PostgreSQL finds both PostgreSQL Unicode sources, while sqlite finds none.
        EXPECT_EQ(GetFontesODBC(c.escopo, QLatin1String(c.driver)), c.esperado);
    }
}

TEST(GetFontesODBC, WithoutUserSourcesGivesTheMachinesSorted)
{
    OdbcFixture odbc;
    odbc.adicionar(OdbcFixture::Escopo::Sistema, QStringLiteral("b"), QStringLiteral("SQLite3"));
    odbc.adicionar(OdbcFixture::Escopo::Sistema, QStringLiteral("A"), QStringLiteral("SQLite3"));
    // b is added before A and the call leaves out the driver filter, yet the result still comes
    // back as A then b.
    EXPECT_EQ(GetFontesODBC(odbcUsuario | odbcSistema), (QStringList{QStringLiteral("A"), QStringLiteral("b")}));
}
