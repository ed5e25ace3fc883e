// ConectarBase on ODBC data sources of the three drivers the platform ships, through
// private DSN files (see OdbcFixture).
#include "common/connection/connection_factory.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/config/support_contacts.h"
#include "tests/support/odbc_fixture.h"
#include "tests/support/test_environment.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so ui exists before dm's initializer hands it over, and
// home exists before the fixture's DSN files and the SQLite file are placed under it.
struct Ambiente {
    TempHome home;
    OdbcFixture odbc;
    RecordingUiHooks ui;
    std::unique_ptr<TDMOstravelt> dm;

    // The program only changes the diagnostic text: Servico adds the system-DSN hint, as the
    // unknown-DSN test shows.
    explicit Ambiente(Programa programa = Programa::Desktop) : dm(std::make_unique<TDMOstravelt>(programa, ui)) {}

    // The DSN goes in the database-path slot and the transaction flag in the charset slot, with an
    // empty server, no test mode and no OS authentication, aimed at the three Origem connections.
    bool conectar(const QString& dsn, const QString& usuario, const QString& senha, const QString& transacao)
    {
        return dm->ConectarBase(QStringLiteral("ODBC"), {}, dsn, usuario, senha, transacao, {},
                                &dm->SQLConectionBaseOrigem(), false, false, {}, &dm->ZConnectionOrigem(),
                                &dm->ADOConectionOrigem());
    }
};

}  // namespace

TEST(ConectarBaseOdbc, OpensADataSourceOfEachDriver)
{
    REQUIRE_POSTGRES(pg);
    REQUIRE_MARIADB(my);
    Ambiente a;
    ScratchDatabase pgBase(ScratchDatabase::Server::PostgreSQL, pg);
    ScratchDatabase myBase(ScratchDatabase::Server::MariaDB, my);
    // The SQLite data source is user-scoped and its name holds a space, while the server ones are
    // system-scoped, so both scopes and a spaced name are exercised.
    const QString sqlite = createSqliteFile(a.home.path());
    a.odbc.sqlite(OdbcFixture::Escopo::Usuario, QStringLiteral("Vendas SQLite"), sqlite);
    a.odbc.postgres(OdbcFixture::Escopo::Sistema, QStringLiteral("VendasPg"), pg, pgBase.name());
    a.odbc.mariadb(OdbcFixture::Escopo::Sistema, QStringLiteral("VendasMy"), my, myBase.name());

    const struct {
        const char* dsn;
        QString usuario, senha;
        // Each case creates the same one-column table; the MariaDB statement also names utf8mb4 so
        // the umlaut and euro sign come back unchanged.
        const char* criar;
    } casos[] = {
        {"Vendas SQLite", {}, {}, "CREATE TABLE itens (nome VARCHAR(20))"},
        {"VendasPg", pg.user, pg.password, "CREATE TABLE itens (nome VARCHAR(20))"},
        {"VendasMy", my.user, my.password, "CREATE TABLE itens (nome VARCHAR(20)) CHARACTER SET utf8mb4"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dsn);
        // "True" keeps transactions, so the tag checked next must be 0; on failure the recorded UI
        // errors are printed.
        ASSERT_TRUE(a.conectar(QLatin1String(c.dsn), c.usuario, c.senha, QStringLiteral("True")))
            << a.ui.erros.join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(a.dm->ADOConectionOrigem().tag(), 0);
        {
            QSqlQuery q(a.dm->ADOConectionOrigem().database());
            ASSERT_TRUE(q.exec(QLatin1String(c.criar)));
            ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO itens VALUES (?)")));
            q.addBindValue(QStringLiteral("Ärger €"));
            ASSERT_TRUE(q.exec());
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT nome FROM itens")) && q.next());
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("Ärger €"));
        }
        // Closing is needed because the next case reuses the same Origem connections, and
        // ConectarBase on an already open connection returns false without reconnecting.
        a.dm->ADOConectionOrigem().close();
    }
    // The data source's own settings were used: the row is in the file it names.
    QSqlDatabase arquivo = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("conferencia"));
    // A separate QSQLITE connection named "conferencia" opens the file directly, bypassing ODBC.
    arquivo.setDatabaseName(sqlite);
    ASSERT_TRUE(arquivo.open());
    {
        QSqlQuery q(arquivo);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM itens")) && q.next());
        // One row, because only the SQLite case wrote to this file; a count of 1 shows the DSN's
        // database setting was honoured.
        EXPECT_EQ(q.value(0).toInt(), 1);
    }
    arquivo.close();
}

// Only the exact string "False" gives tag 1; lower case, a leading space and empty all give 0.
TEST(ConectarBaseOdbc, OnlyTransactionFlagFalseMarksTheConnectionWithoutTransactions)
{
    Ambiente a;
    a.odbc.sqlite(OdbcFixture::Escopo::Sistema, QStringLiteral("Local"), createSqliteFile(a.home.path()));
    const struct {
        const char* flag;
        int tag;
    } casos[] = {{"False", 1}, {"True", 0}, {"false", 0}, {" False", 0}, {"", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.flag);
        ASSERT_TRUE(a.conectar(QStringLiteral("Local"), {}, {}, QLatin1String(c.flag)));
        EXPECT_EQ(a.dm->ADOConectionOrigem().tag(), c.tag);
        // semTransacao() is expected to agree with the tag, true only when the tag is 1.
        EXPECT_EQ(a.dm->ADOConectionOrigem().semTransacao(), c.tag == 1);
    }
}

TEST(ConectarBaseOdbc, AnUnknownDataSourceGivesTheOdbcDiagnostic)
{
    const QString CR = QStringLiteral("\r");
    // The unixODBC driver-manager text and Qt's QODBC suffix appear verbatim as the error line of
    // the diagnostic.
    const QString erroDriver = QStringLiteral(
        "[unixODBC][Driver Manager]Data source name not found and no default driver specified QODBC: Unable to connect");
    // Lines end with a lone CR: header, error, "Possiveis Causa." and three hints, each followed
    // by CR.
    const QString comum = QStringLiteral("Atenção Ocorreu o Seguinte exceção ao Conectar Base de Dados ") + CR + erroDriver
        + CR + QStringLiteral("Possiveis Causa.") + CR + QStringLiteral("1 - Verifique o Caminho do Banco de dados.") + CR
        + QStringLiteral("2 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos.") + CR
        + QStringLiteral("3 - Verifique as informações registradas no unixODBC (~/.odbc.ini, /etc/odbc.ini e os drivers em /etc/odbcinst.ini). ") + CR;
    const QString fechamento = QStringLiteral("Dúvidas entre em contato no seguinte e-mail ") + QLatin1String(kEmailSuporte);
    const struct {
        Programa programa;
        QString esperado;
    } casos[] = {
        {Programa::Desktop, comum + fechamento},
        {Programa::Servico,
         comum
             + QStringLiteral("4 - Verifique se sua fonte de dados esta registrada como [DSN de Sistema] no arquivo /etc/odbc.ini.")
             + CR + QStringLiteral("    O [OstraveltService] irá validar conexões de ODBC registras na opção de [DSN de Sistema]. ")
             + CR + fechamento},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa == Programa::Desktop ? "desktop" : "service");
        Ambiente a(c.programa);
        // A distinctive password is passed so the check below can show it is never copied into the
        // message.
        EXPECT_FALSE(a.conectar(QStringLiteral("NaoExiste"), QStringLiteral("usuario"), QStringLiteral("segredo123"),
                                QStringLiteral("True")));
        // Exactly one message per failure, and it must match the expected text in full.
        ASSERT_EQ(a.ui.erros.size(), 1);
        EXPECT_EQ(a.ui.erros.first(), c.esperado);
        EXPECT_FALSE(a.ui.erros.first().contains(QStringLiteral("segredo123")));
        // A failed attempt leaves the ADO connection closed.
        EXPECT_FALSE(a.dm->ADOConectionOrigem().connected());
    }
}
