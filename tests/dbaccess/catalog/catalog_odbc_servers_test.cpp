// The catalogue through ODBC data sources of the PostgreSQL and MariaDB drivers, opened
// the way the wizard opens them: the table list from SQLTables, the sizes and required
// flags from SQLColumns of each column's base table (a same-named table of another
// PostgreSQL schema must not lend its columns), and counts by the listed names.
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/catalog/catalog_count.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/catalog/catalog_tables.h"
#include "tests/support/odbc_fixture.h"

#include <gtest/gtest.h>

namespace {

// One server's case: the DDL run through its ODBC source, the sorted table list expected back, and
// the types of clientes.
struct CasoOdbc {
    const char* nome;
    ScratchDatabase::Server servidor;
    QStringList ddl;
    QStringList tabelas;   // as listed, sorted
    QStringList tipos;     // of the clients table
};

// Lets gtest print the case by its name in test output.
void PrintTo(const CasoOdbc& c, std::ostream* os) { *os << c.nome; }

// "order" is a reserved word and is listed as stored.
const QStringList kNomes{QStringLiteral("id"), QStringLiteral("filial"), QStringLiteral("nome"), QStringLiteral("sigla"),
                         QStringLiteral("order")};
// id and filial are key and NOT NULL and nome is NOT NULL, giving "S"; sigla and order are
// nullable, giving "N".
const QStringList kObrigatorios{QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("N"),
                                QStringLiteral("N")};

std::vector<CasoOdbc> casos()
{
    // The PostgreSQL case adds table outra in schema vendas. It is listed by its bare name among
    // the data source's tables.
    return {
        {"PostgreSQL", ScratchDatabase::Server::PostgreSQL,
         {QStringLiteral("CREATE TABLE clientes (id integer NOT NULL, filial smallint NOT NULL, nome varchar(60) NOT NULL, "
                         "sigla char(2), \"order\" integer, PRIMARY KEY (id, filial))"),
          QStringLiteral("CREATE TABLE \"Pedidos\" (\"Numero\" integer NOT NULL PRIMARY KEY)"),
          QStringLiteral("CREATE SCHEMA vendas"),
          QStringLiteral("CREATE TABLE vendas.outra (id integer, nome varchar(10) NOT NULL)"),
          QStringLiteral("INSERT INTO clientes (id, filial, nome) VALUES (1, 1, 'Ana'), (2, 1, 'Bia')")},
         {QStringLiteral("Pedidos"), QStringLiteral("clientes"), QStringLiteral("outra")},
         {QStringLiteral("INTEGER"), QStringLiteral("SMALLINT"), QStringLiteral("STRING(60)"), QStringLiteral("STRING(2)"),
          QStringLiteral("INTEGER")}},
        {"MariaDB", ScratchDatabase::Server::MariaDB,
         {QStringLiteral("CREATE TABLE clientes (id INT NOT NULL, filial SMALLINT NOT NULL, nome VARCHAR(60) NOT NULL, "
                         "sigla CHAR(2), `order` INT, PRIMARY KEY (id, filial)) CHARACTER SET utf8mb4"),
          QStringLiteral("CREATE TABLE Pedidos (Numero INT NOT NULL PRIMARY KEY)"),
          QStringLiteral("INSERT INTO clientes (id, filial, nome) VALUES (1, 1, 'Ana'), (2, 1, 'Bia')")},
         {QStringLiteral("Pedidos"), QStringLiteral("clientes")},
         {QStringLiteral("INTEGER"), QStringLiteral("SMALLINT"), QStringLiteral("STRING(60)"), QStringLiteral("STRING(2)"),
          QStringLiteral("INTEGER")}},
    };
}

class CatalogoOdbcServidor : public ::testing::TestWithParam<CasoOdbc> {};

}  // namespace

TEST_P(CatalogoOdbcServidor, ListsCountsAndDescribesTheTablesOfTheDataSource)
{
    const CasoOdbc& caso = GetParam();
    const bool pg = caso.servidor == ScratchDatabase::Server::PostgreSQL;
    const std::optional<ServerCoordinates> coordenadas = pg ? postgresServer() : mariadbServer();
    // A missing server fails the test when servers are required and skips it otherwise.
    if (!coordenadas) {
        if (serversRequired())
            FAIL() << "server of " << caso.nome << " missing";
        GTEST_SKIP() << caso.nome << " not available";
    }
    TempHome home;
    OdbcFixture odbc;
    RecordingUiHooks ui;
    ScratchDatabase banco(caso.servidor, *coordenadas);
    // The DSN is "Catalogo" plus the case name, for example "CatalogoMariaDB".
    const QString dsn = QStringLiteral("Catalogo") + QLatin1String(caso.nome);
    if (pg)
        odbc.postgres(OdbcFixture::Escopo::Usuario, dsn, *coordenadas, banco.name());
    else
        odbc.mariadb(OdbcFixture::Escopo::Usuario, dsn, *coordenadas, banco.name());
    TDMOstravelt dm(Programa::Desktop, ui);
    ASSERT_TRUE(dm.ConectarBase(QStringLiteral("ODBC"), {}, dsn, coordenadas->user, coordenadas->password,
                                QStringLiteral("True"), {}, &dm.SQLConectionBaseOrigem(), false, false, {},
                                &dm.ZConnectionOrigem(), &dm.ADOConectionOrigem()))
        << ui.erros.join(QLatin1Char('\n')).toStdString();
    // The ADO source connection serves both the DDL and every catalogue call below.
    DbConnection& conexao = dm.ADOConectionOrigem();
    {
        // The query lives in its own block, so it is released before the catalogue calls.
        QSqlQuery q(conexao.database());
        for (const QString& sql : caso.ddl)
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }

    const LeitorConfiguracao padrao = [](const QString&, const QString& p) { return p; };
    QStringList tabelas = ListaTabelas(QStringLiteral("ODBC"), &conexao, nullptr, padrao);
    // Sorted because the listing order is the driver's.
    tabelas.sort();
    EXPECT_EQ(tabelas, caso.tabelas);

    // Neither server reads square brackets: the setting is off for these sources.
    AmbienteCatalogo ambiente(ui);
    ambiente.configuracao = [](const QString& nome, const QString& p) {
        return nome == QLatin1String("DEFAULT_COLCHET_ODBC_ORG") ? QStringLiteral("N") : p;
    };
    const QString tabela = QStringLiteral("clientes");
    EXPECT_EQ(GetListaCampos(tabela, QStringLiteral("ODBC"), &conexao, ListaNomes, nullptr, ambiente), kNomes);
    EXPECT_EQ(GetListaCampos(tabela, QStringLiteral("ODBC"), &conexao, ListaTipos, nullptr, ambiente), caso.tipos);
    EXPECT_EQ(GetListaCampos(tabela, QStringLiteral("ODBC"), &conexao, ListaObrigatorios, nullptr, ambiente), kObrigatorios);
    // The filter is bound to 1, which matches both inserted rows, Ana and Bia, so the count is 2.
    EXPECT_EQ(GetQtdRegistros(tabela, QStringLiteral("ODBC"), &conexao, QStringLiteral("filial = ?"), false, nullptr, {1}), 2);
    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join(QLatin1Char('\n')).toStdString();
}

// Each instance is named after its case, as PostgreSQL or MariaDB.
INSTANTIATE_TEST_SUITE_P(Drivers, CatalogoOdbcServidor, ::testing::ValuesIn(casos()),
                         [](const auto& info) { return std::string(info.param.nome); });
