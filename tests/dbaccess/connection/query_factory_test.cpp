// CriarQueryConexao binds the query to the given connection of the layer and side, or to
// the data module's one; the query then runs there.
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/connection/query_factory.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

TEST(CriarQueryConexao, BindsToTheGivenConnectionOfTheLayerAndSideOrToTheDataModules)
{
    TempHome home;
    RecordingUiHooks ui;
    TDMOstravelt dm(Programa::Desktop, ui);
    // None of these is opened; the test only checks which connection each query is bound to.
    DbConnection cloneDbx(Layer::DbExpress, QStringLiteral("clone dbx")), cloneAdo(Layer::Ado, QStringLiteral("clone ado")),
        cloneZeos(Layer::Zeos, QStringLiteral("clone zeos")), destinoAdo(Layer::Ado, QStringLiteral("destino ado"));
    // The three slots are, in order, the dbExpress, ADO and Zeos connections, as the expectations
    // below show. A null slot falls back to the data module's connection of that layer and side.
    const ConexoesCamadas origem{&cloneDbx, &cloneAdo, &cloneZeos};
    const ConexoesCamadas soAdoOrigem{nullptr, &cloneAdo, nullptr};
    const ConexoesCamadas soAdoDestino{nullptr, &destinoAdo, nullptr};

    // Side 1 reads the origin connections and side 2 the target ones. The target side ignores the
    // origin slots, as the dbExpress destino case shows, and an unknown side gives a query with no
    // connection.
    const struct {
        const char* caso;
        std::optional<Layer> classe;
        int lado;
        ConexoesCamadas origem, destino;
        DbConnection* esperada;
    } casos[] = {
        {"ADO origem com clone", Layer::Ado, 1, soAdoOrigem, {}, &cloneAdo},
        {"dbExpress origem sem clone", Layer::DbExpress, 1, soAdoOrigem, {}, &dm.SQLConectionBaseOrigem()},
        {"Zeos origem com clone", Layer::Zeos, 1, origem, {}, &cloneZeos},
        {"dbExpress destino", Layer::DbExpress, 2, origem, {}, &dm.SQLConectionBaseDestino()},
        {"ADO destino com clone", Layer::Ado, 2, origem, soAdoDestino, &destinoAdo},
        {"ADO destino sem clone", Layer::Ado, 2, origem, {}, &dm.ADOConectionDestino()},
        {"Zeos destino", Layer::Zeos, 2, {}, {}, &dm.ZConnectionDestino()},
        {"lado desconhecido", Layer::Zeos, 3, origem, origem, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const auto q = CriarQueryConexao(c.classe, c.lado, c.origem, c.destino, &dm);
        // Even with no connection the query exists, carries the layer and starts with empty SQL.
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->layer(), *c.classe);
        EXPECT_EQ(q->connection(), c.esperada);
        EXPECT_TRUE(q->sql().isEmpty());
    }
    // Without a layer there is no query at all.
    EXPECT_EQ(CriarQueryConexao(std::nullopt, 1, origem, origem, &dm), nullptr);
}

TEST(CriarQueryConexao, TheQueryRunsOnItsConnectionAndReportsErrors)
{
    TempHome home;
    RecordingUiHooks ui;
    TDMOstravelt dm(Programa::Desktop, ui);
    const QString sqlite = createSqliteFile(home.path());
    execOnSqlite(sqlite, {QStringLiteral("CREATE TABLE t (id INTEGER, nome VARCHAR(10))"),
                          QStringLiteral("INSERT INTO t VALUES (1, 'um')"), QStringLiteral("INSERT INTO t VALUES (2, 'dois')")});
    // Connects the SQLite file as the data module's Zeos target, which is the connection side 2 of
    // the Zeos layer resolves to.
    ASSERT_TRUE(dm.ConectarBase(QStringLiteral("SQLite"), {}, sqlite, {}, {}, {}, {}, nullptr, false, false, {},
                                &dm.ZConnectionDestino(), nullptr));
    auto q = CriarQueryConexao(Layer::Zeos, 2);   // the program's data module
    q->setSQL(QStringLiteral("SELECT nome FROM t WHERE id = ?"));
    q->addBindValue(2);
    q->open();
    ASSERT_TRUE(q->next());
    // The column is nome, yet looking it up as NOME still finds it.
    EXPECT_EQ(q->value(QStringLiteral("NOME")).toString(), QStringLiteral("dois"));
    // declaredType gives the column type exactly as it was written in CREATE TABLE.
    EXPECT_EQ(q->declaredType(0), QStringLiteral("VARCHAR(10)"));
    // An unknown column raises instead of giving an invalid value.
    EXPECT_THROW(q->value(QStringLiteral("inexistente")), ErroExecucaoSQL);

    // Each statement must raise with a message that starts with the given text; open on an UPDATE
    // fails because the statement returns no rows.
    const struct {
        const char* sql;
        bool abrir;
        const char* mensagem;   // a prefix
    } erros[] = {
        {"SELECT * FROM nao_existe", true, "no such table: nao_existe"},
        {"UPDATE t SET nome = 'x' WHERE id = 1", true, "A instrução SQL não retornou registros."},
    };
    for (const auto& e : erros) {
        SCOPED_TRACE(e.sql);
        auto outra = CriarQueryConexao(Layer::Zeos, 2);
        outra->setSQL(QLatin1String(e.sql));
        try {
            e.abrir ? outra->open() : outra->exec();
            ADD_FAILURE() << "no error";
        } catch (const ErroExecucaoSQL& erro) {
            EXPECT_TRUE(erro.texto().startsWith(QString::fromUtf8(e.mensagem))) << erro.texto().toStdString();
        }
    }
    // Side 7 matches no connection, so running the query raises.
    auto semConexao = CriarQueryConexao(Layer::Zeos, 7);
    semConexao->setSQL(QStringLiteral("SELECT 1"));
    EXPECT_THROW(semConexao->open(), ErroExecucaoSQL);
    // The data module's ADO origin connection was never opened, so exec raises.
    auto fechada = CriarQueryConexao(Layer::Ado, 1);
    fechada->setSQL(QStringLiteral("SELECT 1"));
    EXPECT_THROW(fechada->exec(), ErroExecucaoSQL);
}
