/*
 * Runs the Firebird helpers against a database file made in a temporary home and reached through
 * the data module's own base connection. The Firebird struct bundles the home, the UI hooks, the
 * data module and the file. Its members are built in declaration order, so the home exists before
 * createFirebirdFile asks for its path. Each test builds its own struct, so no state crosses
 * tests.
 */
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/connection/connection_query.h"
#include "dbaccess/connection/firebird_helpers.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

namespace {

struct Firebird {
    TempHome home;
    RecordingUiHooks ui;
    TDMOstravelt dm{Programa::Desktop, ui};
    QString arquivo = createFirebirdFile(home.path());

    DbConnection& conectar()
    {
        // EXPECT_TRUE is used rather than ASSERT_TRUE because gtest's ASSERT macros only work in
        // functions returning void; a failed connect is reported and the test goes on.
        EXPECT_TRUE(dm.ConectarBase(QStringLiteral("Firebird"), {}, arquivo, QStringLiteral("SYSDBA"),
                                    QStringLiteral("masterkey"), QStringLiteral("ISO8859_1"), QStringLiteral("3"),
                                    &dm.SQLConectionBaseOstravelt(), false, false, {}, nullptr, nullptr));
        return dm.SQLConectionBaseOstravelt();
    }
};

}  // namespace

TEST(GetNovoIdGenerator, AdvancesTheGeneratorByOneAtEveryCall)
{
    Firebird fb;
    execOnFirebird(fb.arquivo, {QStringLiteral("CREATE SEQUENCE GEN_VESK_FUNCOES_ID")});
    DbConnection& c = fb.conectar();
    EXPECT_EQ(GetNovoIdGenerator(QStringLiteral("GEN_VESK_FUNCOES_ID"), c), 1);
    EXPECT_EQ(GetNovoIdGenerator(QStringLiteral("GEN_VESK_FUNCOES_ID"), c), 2);
    // The lower-case name still advances the same sequence, so the name reaches it regardless of
    // case.
    EXPECT_EQ(GetNovoIdGenerator(QStringLiteral("gen_vesk_funcoes_id"), c), 3);

    // Each of these must raise instead of giving a number: an unknown name, one carrying further
    // SQL text, an empty name and one starting with a digit.
    for (const char* nome : {"NAO_EXISTE", "GEN_X) FROM RDB$DATABASE; --", "", "1GEN"}) {
        SCOPED_TRACE(nome);
        EXPECT_THROW(GetNovoIdGenerator(QLatin1String(nome), c), ErroExecucaoSQL);
    }
}

TEST(GetVersaoODS, GivesMajorAndMinorAndZeroOtherwise)
{
    Firebird fb;
    DbConnection& c = fb.conectar();
    const struct {
        int tipo;
        int esperado;
    } casos[] = {{1, 12}, {2, 0}, {3, 0}, {0, 0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        EXPECT_EQ(GetVersaoODS(c, caso.tipo), caso.esperado);
    }
    // A connection without the monitoring tables: the error is swallowed.
    DbConnection sqlite(Layer::Zeos, QStringLiteral("sqlite"));
    ConnectionSettings s;
    s.kind = QStringLiteral("SQLite");
    s.database = createSqliteFile(fb.home.path());
    sqlite.open(s);
    EXPECT_EQ(GetVersaoODS(sqlite, 1), 0);
    // A connection that was never opened also gives 0 rather than raising.
    DbConnection fechada(Layer::DbExpress, QStringLiteral("fechada"));
    EXPECT_EQ(GetVersaoODS(fechada, 1), 0);
}
