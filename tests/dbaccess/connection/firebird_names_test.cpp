/*
 * Builds a Firebird table whose table and column names carry accents and opens it on the dbExpress
 * layer. It then checks that CamposDaConsulta, ConnectionQuery's look-up by name and the record's
 * field names all give those names back unchanged.
 */
#include "common/connection/db_connection.h"
#include "dbaccess/connection/connection_query.h"
#include "dbaccess/dialect/field_type_mappers.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

// Accented column names of a Firebird source reach field lists and value look-ups intact.
TEST(FirebirdNames, AccentedColumnNamesComeBackIntact)
{
    TempHome home;
    const QString arquivo = createFirebirdFile(home.path());
    // The names are double-quoted so Firebird keeps them exactly as written instead of folding
    // them to upper case.
    execOnFirebird(arquivo, {QStringLiteral("CREATE TABLE \"PEÇAS\" (\"DESCRIÇÃO\" VARCHAR(20), \"PREÇO\" INTEGER)"),
                             QStringLiteral("INSERT INTO \"PEÇAS\" VALUES ('Válvula', 7)")});
    ConnectionSettings s;
    s.kind = QStringLiteral("Firebird");
    s.database = arquivo;
    s.user = QStringLiteral("SYSDBA");
    s.dialect = QStringLiteral("3");
    DbConnection conexao(Layer::DbExpress, QStringLiteral("origem"));
    conexao.open(s);
    {
        ConnectionQuery q(Layer::DbExpress, &conexao);
        q.setSQL(QStringLiteral("SELECT * FROM \"PEÇAS\""));
        q.open();
        // A row must be current before values can be read.
        ASSERT_TRUE(q.next());
        const TFields campos = CamposDaConsulta(q.query(), conexao.database());
        ASSERT_EQ(campos.size(), 2);
        EXPECT_EQ(campos[0].FieldName, QStringLiteral("DESCRIÇÃO"));
        EXPECT_EQ(campos[1].FieldName, QStringLiteral("PREÇO"));
        EXPECT_EQ(q.value(QStringLiteral("DESCRIÇÃO")).toString(), QStringLiteral("Válvula"));
        EXPECT_EQ(q.record().fieldName(1), QStringLiteral("PREÇO"));
    }
}
