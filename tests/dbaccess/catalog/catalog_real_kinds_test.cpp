// One fixture schema per real kind (tables with the common column types, a composite
// primary key, a reserved-word column, a mixed-case or quoted table name where the kind
// allows it): the table list, the field lists of a table and of a query (names, type
// names with their sizes, required flags) and the row counts read from the real catalogue.
#include "dbaccess/catalog/catalog_count.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/catalog/catalog_tables.h"
#include "dbaccess/connection/connection_query.h"
#include "tests/support/real_databases.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// Returns a reader that ignores the setting's name and hands back the default it is given, so
// every setting the catalogue routines look up takes its built-in value.
LeitorConfiguracao configuracaoPadrao()
{
    return [](const QString&, const QString& padrao) { return padrao; };
}

// Three parallel lists with one entry per field in column order: the names, the type names as the
// catalogue routines render them (sizes in parentheses, such as STRING(60)), and "S" or "N" for
// required. conferirCampos compares each list against one GetListaCampos call with the matching
// option.
struct ListaEsperada {
    QStringList nomes, tipos, obrigatorios;
};

// One case per real kind. SetUp runs ddl before each test, and every other member is an expected
// result for the schema that ddl builds.
struct CasoCatalogo {
    BaseReal base;
    // Statements run in the order given, so each CREATE comes before the INSERTs and views that
    // use its table.
    QStringList ddl;
    QStringList tabelas;         // as listed, in the kind's order
    bool listaOrdenada;          // the kind's statement orders the list
    QString tabelaTipos;         // the all-types table, as listed
    // Expected field lists of tabelaTipos, in the order of its CREATE TABLE.
    ListaEsperada campos;
    QString consulta;            // a SELECT of two of its columns
    // Expected field lists of consulta. The required flag "S" for nome comes from its NOT NULL
    // column, because a query itself declares no constraint.
    ListaEsperada camposConsulta;
    QString tabelaMista;         // the mixed-case table, as listed
    // Expected field lists of tabelaMista. The names come back unquoted and in their stored case,
    // including the accented "Descrição".
    ListaEsperada camposMista;
    QMap<QString, qint64> contagens;   // listed table -> rows
    QString condicao;            // a filter on the alias X with one "?" for the value 1
    // Rows of tabelaTipos that pass condicao with 1 bound to the "?". For example, FILIAL = 1
    // matches the rows of Ana and Bia but not Caio (FILIAL 2), which gives 2.
    qint64 contagemFiltrada;
};

// gtest calls this overload to print a parameter in failure messages, so a failing case shows only
// its kind's name.
void PrintTo(const CasoCatalogo& c, std::ostream* os) { *os << NomeBaseReal(c.base); }

// Builds a QStringList from a brace list of literals, read as UTF-8 so that names such as
// "Descrição" and "Zé" keep their accents.
QStringList linhas(std::initializer_list<const char*> textos)
{
    QStringList l;
    for (const char* t : textos)
        l << QString::fromUtf8(t);
    return l;
}

// Required flags of the fourteen all-types columns that every kind shares. Only id, filial and
// nome are NOT NULL, so they get "S" and the other eleven get "N". Firebird appends one more "N"
// for its fifteenth column, HASH.
const QStringList kObrigatoriosTipos = linhas({"S", "S", "S", "N", "N", "N", "N", "N", "N", "N", "N", "N", "N", "N"});

// Builds the case list in the order the cases are pushed. Each case is later instantiated under
// the name NomeBaseReal gives its kind.
std::vector<CasoCatalogo> casos()
{
    std::vector<CasoCatalogo> v;

    // Firebird lists upper-case names bare and quotes the others, and its view VCLIENTES is listed
    // and counted too (3 rows, read through CLIENTES). The list is compared sorted. HASH, a
    // CHAR(16) in OCTETS, is expected as STRING(16).
    v.push_back({BaseReal::Firebird,
                 linhas({"CREATE TABLE CLIENTES (ID INTEGER NOT NULL, FILIAL SMALLINT NOT NULL, NOME VARCHAR(60) NOT NULL, "
                         "SIGLA CHAR(2), CODIGO BIGINT, SALDO NUMERIC(15,2), TAXA DOUBLE PRECISION, NASCIMENTO DATE, "
                         "HORA TIME, CADASTRO TIMESTAMP, ATIVO BOOLEAN, OBS BLOB SUB_TYPE TEXT, FOTO BLOB SUB_TYPE 0, "
                         "\"ORDER\" INTEGER, HASH CHAR(16) CHARACTER SET OCTETS, PRIMARY KEY (ID, FILIAL))",
                         "CREATE TABLE \"Pedidos\" (\"Numero\" INTEGER NOT NULL PRIMARY KEY, \"Descrição\" VARCHAR(30))",
                         "CREATE TABLE \"ITENS PEDIDO\" (ITEM INTEGER)",
                         "CREATE VIEW VCLIENTES AS SELECT ID, NOME FROM CLIENTES",
                         "INSERT INTO CLIENTES (ID, FILIAL, NOME) VALUES (1, 1, 'Ana')",
                         "INSERT INTO CLIENTES (ID, FILIAL, NOME) VALUES (2, 1, 'Bia')",
                         "INSERT INTO CLIENTES (ID, FILIAL, NOME) VALUES (1, 2, 'Caio')",
                         "INSERT INTO \"Pedidos\" VALUES (10, 'Primeiro')", "INSERT INTO \"Pedidos\" VALUES (11, 'Segundo')",
                         "INSERT INTO \"ITENS PEDIDO\" VALUES (1)"}),
                 linhas({"\"ITENS PEDIDO\"", "\"Pedidos\"", "CLIENTES", "VCLIENTES"}), false, "CLIENTES",
                 {linhas({"ID", "FILIAL", "NOME", "SIGLA", "CODIGO", "SALDO", "TAXA", "NASCIMENTO", "HORA", "CADASTRO",
                          "ATIVO", "OBS", "FOTO", "ORDER", "HASH"}),
                  linhas({"INTEGER", "SMALLINT", "STRING(60)", "STRING(2)", "BIGINT", "CURRENCY", "FLOAT", "DATE", "TIME",
                          "TIMESTAMP", "BOOLEAN", "BLOB", "BLOB", "INTEGER", "STRING(16)"}),
                  kObrigatoriosTipos + QStringList{QStringLiteral("N")}},
                 "SELECT NOME, SALDO, \"ORDER\" FROM CLIENTES",
                 {linhas({"NOME", "SALDO", "ORDER"}), linhas({"STRING(60)", "CURRENCY", "INTEGER"}), linhas({"S", "N", "N"})},
                 "\"Pedidos\"",
                 {linhas({"Numero", "Descrição"}), linhas({"INTEGER", "STRING(30)"}), linhas({"S", "N"})},
                 {{"CLIENTES", 3}, {"\"Pedidos\"", 2}, {"\"ITENS PEDIDO\"", 1}, {"VCLIENTES", 3}},
                 "X.FILIAL = ?", 2});

    // PostgreSQL names each table with its schema and quotes mixed-case or special names. The list
    // keeps the order of its statement (schema, then table). vendas.clientes has different columns
    // (nome of 10, a required sigla of 9), and those must not leak into the list for
    // public.clientes. The table named like SQL counts 0 while public.clientes still counts 3.
    v.push_back({BaseReal::PostgreSQL,
                 linhas({"CREATE TABLE clientes (id integer NOT NULL, filial smallint NOT NULL, nome varchar(60) NOT NULL, "
                         "sigla char(2), codigo bigint, saldo numeric(15,2), taxa double precision, nascimento date, "
                         "hora time, cadastro timestamp, ativo boolean, obs text, foto bytea, \"order\" integer, "
                         "PRIMARY KEY (id, filial))",
                         "CREATE TABLE \"Pedidos\" (\"Numero\" integer NOT NULL PRIMARY KEY, \"Descrição\" varchar(30))",
                         "CREATE TABLE \"pedidosItens\" (item integer)",
                         // A name that would be SQL if it were pasted bare: the count after it still finds clientes.
                         "CREATE TABLE \"x; drop table clientes; --\" (item integer)",
                         // A table of the same name in another schema, whose columns must not be taken for these.
                         "CREATE SCHEMA vendas",
                         "CREATE TABLE vendas.clientes (id integer, filial smallint, nome varchar(10) NOT NULL, sigla char(9) NOT NULL)",
                         "INSERT INTO clientes (id, filial, nome) VALUES (1, 1, 'Ana'), (2, 1, 'Bia'), (1, 2, 'Caio')",
                         "INSERT INTO \"Pedidos\" VALUES (10, 'Primeiro'), (11, 'Segundo')",
                         "INSERT INTO \"pedidosItens\" VALUES (1)"}),
                 linhas({"public.\"Pedidos\"", "public.clientes", "public.\"pedidosItens\"",
                         "public.\"x; drop table clientes; --\"", "vendas.clientes"}),
                 true,
                 "public.clientes",
                 {linhas({"id", "filial", "nome", "sigla", "codigo", "saldo", "taxa", "nascimento", "hora", "cadastro",
                          "ativo", "obs", "foto", "order"}),
                  linhas({"INTEGER", "SMALLINT", "STRING(60)", "STRING(2)", "BIGINT", "CURRENCY", "FLOAT", "DATE", "TIME",
                          "DATETIME", "BOOLEAN", "BLOB", "BLOB", "INTEGER"}),
                  kObrigatoriosTipos},
                 "SELECT c.nome, c.saldo, c.\"order\" FROM public.clientes c",
                 {linhas({"nome", "saldo", "order"}), linhas({"STRING(60)", "CURRENCY", "INTEGER"}), linhas({"S", "N", "N"})},
                 "public.\"Pedidos\"",
                 {linhas({"Numero", "Descrição"}), linhas({"INTEGER", "STRING(30)"}), linhas({"S", "N"})},
                 {{"public.clientes", 3},
                  {"public.\"Pedidos\"", 2},
                  {"public.\"pedidosItens\"", 1},
                  {"public.\"x; drop table clientes; --\"", 0},
                  {"vendas.clientes", 0}},
                 "X.filial = ?", 2});

    // MariaDB quotes the blank-holding name with backticks, and TINYINT(1) is expected as BOOLEAN.
    // This kind's list is compared sorted.
    v.push_back({BaseReal::MariaDB,
                 linhas({"CREATE TABLE clientes (id INT NOT NULL, filial SMALLINT NOT NULL, nome VARCHAR(60) NOT NULL, "
                         "sigla CHAR(2), codigo BIGINT, saldo DECIMAL(15,2), taxa DOUBLE, nascimento DATE, hora TIME, "
                         "cadastro DATETIME, ativo TINYINT(1), obs TEXT, foto BLOB, `order` INT, "
                         "PRIMARY KEY (id, filial))",
                         "CREATE TABLE Pedidos (Numero INT NOT NULL PRIMARY KEY, `Descrição` VARCHAR(30))",
                         "CREATE TABLE `itens pedido` (item INT)",
                         "INSERT INTO clientes (id, filial, nome) VALUES (1, 1, 'Ana'), (2, 1, 'Bia'), (1, 2, 'Caio')",
                         "INSERT INTO Pedidos VALUES (10, 'Primeiro'), (11, 'Segundo')",
                         "INSERT INTO `itens pedido` VALUES (1)"}),
                 linhas({"Pedidos", "`itens pedido`", "clientes"}), false, "clientes",
                 {linhas({"id", "filial", "nome", "sigla", "codigo", "saldo", "taxa", "nascimento", "hora", "cadastro",
                          "ativo", "obs", "foto", "order"}),
                  linhas({"INTEGER", "SMALLINT", "STRING(60)", "STRING(2)", "BIGINT", "CURRENCY", "FLOAT", "DATE", "TIME",
                          "DATETIME", "BOOLEAN", "BLOB", "BLOB", "INTEGER"}),
                  kObrigatoriosTipos},
                 "SELECT nome, saldo, `order` FROM clientes",
                 {linhas({"nome", "saldo", "order"}), linhas({"STRING(60)", "CURRENCY", "INTEGER"}), linhas({"S", "N", "N"})},
                 "Pedidos",
                 {linhas({"Numero", "Descrição"}), linhas({"INTEGER", "STRING(30)"}), linhas({"S", "N"})},
                 {{"clientes", 3}, {"Pedidos", 2}, {"`itens pedido`", 1}},
                 "X.filial = ?", 2});

    // This schema is shared by the SQLite and the ODBC case. Only the SQLite case adds "itens
    // pedido", which is why the ODBC case lists and counts two tables.
    const QStringList ddlSQLite =
        linhas({"CREATE TABLE clientes (id INTEGER NOT NULL, filial SMALLINT NOT NULL, nome VARCHAR(60) NOT NULL, "
                "sigla CHAR(2), codigo BIGINT, saldo NUMERIC(15,2), taxa DOUBLE, nascimento DATE, hora TIME, "
                "cadastro TIMESTAMP, ativo BOOLEAN, obs TEXT, foto BLOB, \"order\" INTEGER, PRIMARY KEY (id, filial))",
                "CREATE TABLE \"Pedidos\" (\"Numero\" INTEGER NOT NULL PRIMARY KEY, \"Descrição\" VARCHAR(30))",
                "INSERT INTO clientes (id, filial, nome) VALUES (1, 1, 'Ana'), (2, 1, 'Bia'), (1, 2, 'Caio')",
                "INSERT INTO \"Pedidos\" VALUES (10, 'Primeiro'), (11, 'Segundo')"});
    // The SQLite list is compared as listed, in the order the DDL creates the tables. Only the
    // blank-holding name keeps its double quotes.
    v.push_back({BaseReal::SQLite,
                 ddlSQLite + linhas({"CREATE TABLE \"itens pedido\" (item INTEGER)", "INSERT INTO \"itens pedido\" VALUES (1)"}),
                 linhas({"clientes", "Pedidos", "\"itens pedido\""}), true, "clientes",
                 {linhas({"id", "filial", "nome", "sigla", "codigo", "saldo", "taxa", "nascimento", "hora", "cadastro",
                          "ativo", "obs", "foto", "order"}),
                  linhas({"INTEGER", "SMALLINT", "STRING(60)", "STRING(2)", "BIGINT", "CURRENCY", "FLOAT", "DATE", "TIME",
                          "TIMESTAMP", "BOOLEAN", "BLOB", "BLOB", "INTEGER"}),
                  kObrigatoriosTipos},
                 "SELECT c.nome, c.saldo, c.\"order\" FROM clientes c",
                 {linhas({"nome", "saldo", "order"}), linhas({"STRING(60)", "CURRENCY", "INTEGER"}), linhas({"S", "N", "N"})},
                 "Pedidos",
                 {linhas({"Numero", "Descrição"}), linhas({"INTEGER", "STRING(30)"}), linhas({"S", "N"})},
                 {{"clientes", 3}, {"Pedidos", 2}, {"\"itens pedido\"", 1}},
                 "X.filial = ?", 2});

    // The same SQLite schema reached through the SQLite3 ODBC driver: the ADO layer, its
    // table list from SQLTables and its sizes and required flags from SQLColumns. That
    // driver describes NUMERIC as DOUBLE and BLOB as BINARY, which the ODBC column of the
    // type names calls TIME.
    v.push_back({BaseReal::ODBC, ddlSQLite, linhas({"clientes", "Pedidos"}), false, "clientes",
                 {linhas({"id", "filial", "nome", "sigla", "codigo", "saldo", "taxa", "nascimento", "hora", "cadastro",
                          "ativo", "obs", "foto", "order"}),
                  linhas({"INTEGER", "SMALLINT", "STRING(60)", "STRING(2)", "BIGINT", "FLOAT", "FLOAT", "DATE", "TIME",
                          "DATETIME", "BOOLEAN", "BLOB", "TIME", "INTEGER"}),
                  kObrigatoriosTipos},
                 "SELECT c.nome, c.saldo, c.\"order\" FROM clientes c",
                 {linhas({"nome", "saldo", "order"}), linhas({"STRING(60)", "FLOAT", "INTEGER"}), linhas({"S", "N", "N"})},
                 "Pedidos",
                 {linhas({"Numero", "Descrição"}), linhas({"INTEGER", "STRING(30)"}), linhas({"S", "N"})},
                 {{"clientes", 3}, {"Pedidos", 2}},
                 "X.filial = ?", 2});
    // Passed to ValuesIn, which takes one test instance per element.
    return v;
}

// For each kind, SetUp builds a BaseDeTeste and loads its schema. Every test begins with
// EXIGIR_BASE on base_, so a kind without a reachable server does not reach the catalogue calls.
class CatalogoPorBase : public ::testing::TestWithParam<CasoCatalogo> {
protected:
    // The DDL runs only when the base is available, so SetUp itself does not fail when a server is
    // absent.
    void SetUp() override
    {
        base_ = std::make_unique<BaseDeTeste>(GetParam().base);
        if (base_->disponivel())
            base_->executar(GetParam().ddl);
    }
    // The same connection serves the dbExpress/ADO argument and the ZeosLib one: the kind's
    // layer picks which one is read.
    QStringList campos(const QString& tabela, int opcao, RecordingUiHooks& ui)
    {
        // The environment is built over the caller's ui, so messages raised while listing fields
        // are gathered in ui.erros.
        AmbienteCatalogo ambiente(ui);
        ambiente.configuracao = configuracaoPadrao();
        return GetListaCampos(tabela, base_->tipoBase(), &base_->conexao(), opcao, &base_->conexao(), ambiente);
    }
    // All three lists are read through one ui, so a message from any of the calls fails the final
    // check. SCOPED_TRACE labels each failure with the table or query text.
    void conferirCampos(const QString& tabela, const ListaEsperada& esperada)
    {
        SCOPED_TRACE(tabela.toStdString());
        RecordingUiHooks ui;
        EXPECT_EQ(campos(tabela, ListaNomes, ui), esperada.nomes);
        EXPECT_EQ(campos(tabela, ListaTipos, ui), esperada.tipos);
        EXPECT_EQ(campos(tabela, ListaObrigatorios, ui), esperada.obrigatorios);
        // Checked after all three calls, so a call that reports an error but still returns the
        // expected list also fails.
        EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join(QLatin1Char('\n')).toStdString();
    }
    // Created anew for every test by SetUp.
    std::unique_ptr<BaseDeTeste> base_;
};

// When the kind's statement does not order its rows, both sides are sorted so that only membership
// is compared. GetListaTabelas must then give the same list as one text, each name followed by
// CRLF. For example, {"A","B"} becomes "A\r\nB\r\n", with a trailing separator.
TEST_P(CatalogoPorBase, ListsEveryTableInTheFormTheKindNamesIt)
{
    EXIGIR_BASE(*base_);
    // The kind's layer decides which of the two connection arguments is used.
    const QStringList lista = ListaTabelas(base_->tipoBase(), &base_->conexao(), &base_->conexao(), configuracaoPadrao());
    QStringList esperada = GetParam().tabelas;
    QStringList obtida = lista;
    if (!GetParam().listaOrdenada) {
        esperada.sort();
        obtida.sort();
    }
    EXPECT_EQ(obtida, esperada);
    EXPECT_EQ(GetListaTabelas(base_->tipoBase(), &base_->conexao(), &base_->conexao(), configuracaoPadrao()),
              lista.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Covers the all-types table for sizes and type names, and the mixed-case table for names read
// back in their stored case.
TEST_P(CatalogoPorBase, FieldListsOfATableGiveNamesTypeNamesWithCatalogueSizesAndRequiredFlags)
{
    EXIGIR_BASE(*base_);
    conferirCampos(GetParam().tabelaTipos, GetParam().campos);
    conferirCampos(GetParam().tabelaMista, GetParam().camposMista);
}

// The query reads only three columns, and their sizes and required flags must match those of the
// all-types table.
TEST_P(CatalogoPorBase, FieldListsOfAQueryTakeSizesAndRequiredFlagsFromTheTablesItReads)
{
    EXIGIR_BASE(*base_);
    conferirCampos(GetParam().consulta, GetParam().camposConsulta);
}

// Each name exactly as ListaTabelas gives it (quoted, schema-qualified or backticked) must count
// its rows. The second check passes the all-types table with the alias X and binds 1 to the
// filter.
TEST_P(CatalogoPorBase, EveryListedTableCanBeCountedByItsListedName)
{
    EXIGIR_BASE(*base_);
    const QString tipo = base_->tipoBase();
    const QStringList lista = ListaTabelas(tipo, &base_->conexao(), &base_->conexao(), configuracaoPadrao());
    for (const QString& tabela : lista) {
        SCOPED_TRACE(tabela.toStdString());
        // ASSERT ends the test at the first listed table that has no expected count, so a table
        // the kind lists beyond those created also fails.
        ASSERT_TRUE(GetParam().contagens.contains(tabela));
        // No condition and no brackets; the last argument is the second connection, as in the
        // listing calls.
        EXPECT_EQ(GetQtdRegistros(tabela, tipo, &base_->conexao(), QString(), false, &base_->conexao()),
                  GetParam().contagens.value(tabela));
    }
    // The table text may carry an alias, as knowledge-base counts pass it.
    EXPECT_EQ(GetQtdRegistros(GetParam().tabelaTipos + QStringLiteral(" X"), tipo, &base_->conexao(), GetParam().condicao,
                              false, &base_->conexao(), {1}),
              GetParam().contagemFiltrada);
}

// A table absent from the catalogue must raise ErroExecucaoSQL, not return a count of zero.
TEST_P(CatalogoPorBase, ACountOverAMissingTableRaises)
{
    EXIGIR_BASE(*base_);
    EXPECT_THROW(GetQtdRegistros(QStringLiteral("NAO_EXISTE"), base_->tipoBase(), &base_->conexao(), QString(), false,
                                 &base_->conexao()),
                 ErroExecucaoSQL);
}

// Only the emptiness of the name list is checked, not ui.erros, so any message the failed open
// reports is allowed.
TEST_P(CatalogoPorBase, FieldListOfAStatementThatCannotBeOpenedIsEmpty)
{
    EXIGIR_BASE(*base_);
    // One ui serves all three texts.
    RecordingUiHooks ui;
    // A missing table, and a table name holding the letters SELECT, which is taken for a query.
    for (const char* texto : {"NAO_EXISTE", "SELECTIONS", "SELECT FROM WHERE"}) {
        SCOPED_TRACE(texto);
        EXPECT_TRUE(campos(QString::fromLatin1(texto), ListaNomes, ui).isEmpty());
    }
}

// Each kind's tests are named by NomeBaseReal, so a filter can pick one kind.
INSTANTIATE_TEST_SUITE_P(Bases, CatalogoPorBase, ::testing::ValuesIn(casos()),
                         [](const auto& info) { return NomeBaseReal(info.param.base); });

// Builds two tables on the Firebird server, then reopens those settings with kind "Interbase" over
// a DbExpress connection. The expected "Pedidos" comes without the quotes the Firebird case adds.
// No second connection is passed.
TEST(ListaTabelasInterbase, ListsTheStoredNamesBareThroughTheFirebirdClient)
{
    // Interbase is reached with the Firebird client and lists RDB$RELATIONS as stored.
    BaseDeTeste firebird(BaseReal::Firebird);
    firebird.executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER)"), QStringLiteral("CREATE TABLE \"Pedidos\" (ID INTEGER)")});
    ConnectionSettings s = firebird.conexao().settings();
    // The Firebird connection is closed before the same settings are reopened under the other
    // kind.
    firebird.conexao().close();
    s.kind = QStringLiteral("Interbase");
    DbConnection interbase(Layer::DbExpress, QStringLiteral("SQLConectionBaseOrigem"));
    interbase.open(s);
    EXPECT_EQ(ListaTabelas(s.kind, &interbase, nullptr, configuracaoPadrao()),
              (QStringList{QStringLiteral("CLIENTES"), QStringLiteral("Pedidos")}));
}

}  // namespace
