// Whether a Firebird database holds a user table of a name.
#include "dbaccess/catalog/catalog_firebird_table.h"

#include "dbaccess/connection/connection_query.h"
#include "tests/support/real_databases.h"

#include <gtest/gtest.h>

// The lookup trims surrounding spaces but keeps case. The quoted "Pedidos" is stored mixed-case,
// so "PEDIDOS" and "clientes" miss. Views, system relations and the empty name all give false.
TEST(ExisteTabelaFirebird, FindsUserTablesByTheirExactStoredName)
{
    BaseDeTeste base(BaseReal::Firebird);
    base.executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER)"),
                   QStringLiteral("CREATE TABLE \"Pedidos\" (ID INTEGER)"),
                   QStringLiteral("CREATE VIEW VCLIENTES AS SELECT ID FROM CLIENTES")});
    const struct {
        const char* nome;
        bool existe;
    } casos[] = {
        {"CLIENTES", true},
        {"  CLIENTES  ", true},
        {"Pedidos", true},
        {"PEDIDOS", false},
        {"clientes", false},
        {"VCLIENTES", false},       // a view
        {"RDB$RELATIONS", false},   // a system relation
        {"O'NEIL", false},          // bound, not pasted: no syntax error
        {"", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each name is checked on the same base, which is created once for all cases.
        EXPECT_EQ(ExisteTabelaFirebird(base.conexao(), QString::fromLatin1(c.nome)), c.existe);
    }
}

TEST(ExisteTabelaFirebird, AnotherLayersConnectionHasNoFirebirdTables)
{
    BaseDeTeste base(BaseReal::SQLite);
    base.executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER)")});
    // A connection of another layer answers false instead of raising.
    EXPECT_FALSE(ExisteTabelaFirebird(base.conexao(), QStringLiteral("CLIENTES")));
}

TEST(ExisteTabelaFirebird, AFailingLookupRaises)
{
    // A dbExpress-layer connection that has no RDB$ catalogue.
    BaseDeTeste base(BaseReal::MariaDB);
    EXIGIR_BASE(base);
    // Here the catalogue query fails, and the failure surfaces as ErroExecucaoSQL rather than
    // false.
    EXPECT_THROW(ExisteTabelaFirebird(base.conexao(), QStringLiteral("CLIENTES")), ErroExecucaoSQL);
}
