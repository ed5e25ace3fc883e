/*
 * Tests how primary keys are looked up for each database kind. MontarConsultaChavePrimaria is
 * checked first without a database. It must pass the table, schema and owner as the bound
 * parameters :TABELA, :SCHEMA and :POWNER and never splice them into the SQL. It must also pick
 * how the result is read, and give no query for kinds it does not know. GetChavePrimaria is then
 * run on real databases built by criarItem. It must give the key columns joined by ", " with the
 * constraint name, empty text when there is no key, and an "Erro: ..." text with falhou() set when
 * the catalogue query fails.
 */
#include "dbaccess/catalog/primary_keys.h"

#include "tests/dbaccess/dialect_test_support.h"

#include <gtest/gtest.h>

namespace {

// Returns the first parameter whose name matches. Returns the text "<ausente>" when there is none,
// so a test can tell a missing parameter apart from one bound to null.
QVariant parametro(const ConsultaChavePrimaria& c, const char* nome)
{
    for (const auto& [n, v] : c.parametros)
        if (n == QLatin1String(nome))
            return v;
    return QStringLiteral("<ausente>");
}

}  // namespace

TEST(MontarConsultaChavePrimaria, NamesGoInAsParametersPerKind)
{
    // A null QVariant typed as QString, standing for a :POWNER that is present but null, as for
    // SyBase90 given neither a qualifier nor an owner.
    const QVariant nulo(QMetaType::fromType<QString>());
    // One expectation row: kind, table text as the caller gives it, owner, MySQL version,
    // in-memory configuration entries, expected reading mode, and the three expected parameter
    // values, where ausente means the parameter must not be bound at all.
    struct Caso {
        const char* tipo;
        const char* tabela;
        const char* owner;
        const char* versao;
        std::initializer_list<std::pair<QString, QString>> configuracao;
        LeituraChave leitura;
        QVariant tabelaEsperada, schemaEsperado, ownerEsperado;
    };
    const QVariant ausente = QStringLiteral("<ausente>");
    // Configuration entry that makes Oracle bind :SCHEMA. Without it Oracle binds only :TABELA.
    // With it an unqualified name gets "system" and "HR.CLIENTES" gets "HR".
    const std::pair<QString, QString> ownerS{QStringLiteral("OWNER_TABLE_ORACLE"), QStringLiteral("S")};
    // Traced examples: " \"Itens\" " is trimmed and unquoted to Itens, keeping its case. Firebird
    // "pedido" is folded to PEDIDO. SQLServer "vendas.clientes" splits into table clientes and
    // schema vendas, while a bare name gets dbo. PostgreSQL defaults to public. MySQL 5 takes the
    // database given as "loja". For SyBase90 a qualifier beats the owner argument.
    const Caso casos[] = {
        {"Firebird", "ITEM", "", "", {}, LeituraChave::CampoChaveEPkName, "ITEM", ausente, ausente},
        {"Interbase", " \"Itens\" ", "", "", {}, LeituraChave::CampoChaveEPkName, "Itens", ausente, ausente},
        {"MySQL", "item", "", "5", {}, LeituraChave::CampoChave, "item", "loja", ausente},
        {"SQLServer", "vendas.clientes", "", "", {}, LeituraChave::CampoChaveEPkName, "clientes", "vendas", ausente},
        {"SQLServer", "clientes", "", "", {}, LeituraChave::CampoChaveEPkName, "clientes", "dbo", ausente},
        {"SyBase90", "dba.clientes", "own", "", {}, LeituraChave::CampoChaveEPkName, "clientes", ausente, "dba"},
        {"SyBase90", "clientes", "own", "", {}, LeituraChave::CampoChaveEPkName, "clientes", ausente, "own"},
        {"SyBase90", "clientes", "", "", {}, LeituraChave::CampoChaveEPkName, "clientes", ausente, nulo},
        {"PostgreSQL", "vendas.clientes", "", "", {}, LeituraChave::CampoChaveEPkName, "clientes", "vendas", ausente},
        {"PostgreSQL", "clientes", "", "", {}, LeituraChave::CampoChaveEPkName, "clientes", "public", ausente},
        {"PostgreSQL", "public.\"Itens\"", "", "", {}, LeituraChave::CampoChaveEPkName, "Itens", "public", ausente},
        // A bare name is found as the kind folds it (a link may keep it in upper case).
        {"PostgreSQL", "public.ALBUM", "", "", {}, LeituraChave::CampoChaveEPkName, "album", "public", ausente},
        {"Firebird", "pedido", "", "", {}, LeituraChave::CampoChaveEPkName, "PEDIDO", ausente, ausente},
        {"Oracle", "CLIENTES", "", "", {}, LeituraChave::CampoChaveEPkName, "CLIENTES", ausente, ausente},
        {"Oracle", "CLIENTES", "", "", {ownerS}, LeituraChave::CampoChaveEPkName, "CLIENTES", "system", ausente},
        {"Oracle", "HR.CLIENTES", "", "", {ownerS}, LeituraChave::CampoChaveEPkName, "CLIENTES", "HR", ausente},
        {"SQLite", "item", "", "", {}, LeituraChave::PragmaSQLite, "item", ausente, ausente},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.tabela);
        // Each case gets its own configuration, so ownerS affects only the rows that list it.
        const ConfiguracaoEmMemoria config(c.configuracao);
        // The brace list holds the owner, the version, the current database ("loja") and the
        // configuration reader.
        const auto consulta = MontarConsultaChavePrimaria(
            QLatin1String(c.tipo), QString::fromUtf8(c.tabela),
            {QLatin1String(c.owner), QLatin1String(c.versao), QStringLiteral("loja"), config.leitor()});
        ASSERT_TRUE(consulta.has_value());
        EXPECT_EQ(consulta->leitura, c.leitura);
        EXPECT_EQ(parametro(*consulta, ":TABELA"), c.tabelaEsperada);
        EXPECT_EQ(parametro(*consulta, ":SCHEMA"), c.schemaEsperado);
        const QVariant owner = parametro(*consulta, ":POWNER");
        // Null-ness is compared first, and the value only when one is expected. A null expectation
        // is thus met by any null :POWNER.
        EXPECT_EQ(owner.isNull(), c.ownerEsperado.isNull());
        if (!c.ownerEsperado.isNull()) {
            EXPECT_EQ(owner, c.ownerEsperado);
        }
        // The table names must appear only in the parameters, never in the SQL text itself.
        EXPECT_FALSE(consulta->sql.contains(QStringLiteral("clientes"), Qt::CaseSensitive));
        EXPECT_FALSE(consulta->sql.contains(QStringLiteral("Itens")));
    }
}

// Both the kind and the MySQL version must match exactly. Lower-case "firebird" and the empty kind
// give no query, as do MySQL versions "", "3" and "8"; the tests in this file build queries only
// for "4" and "5".
TEST(MontarConsultaChavePrimaria, KindsWithoutAKeyQueryGiveNone)
{
    const ConfiguracaoEmMemoria config;
    for (const char* tipo : {"Access", "Excel", "CSV", "ODBC", "Paradox", "firebird", ""}) {
        SCOPED_TRACE(tipo);
        EXPECT_FALSE(MontarConsultaChavePrimaria(QLatin1String(tipo), QStringLiteral("T"), {{}, {}, {}, config.leitor()}));
    }
    for (const char* versao : {"", "3", "8"}) {
        SCOPED_TRACE(versao);
        EXPECT_FALSE(MontarConsultaChavePrimaria(QStringLiteral("MySQL"), QStringLiteral("T"),
                                                 {{}, QLatin1String(versao), {}, config.leitor()}));
    }
}

// Version 4 reads SHOW KEYS, which takes no parameters. The name is trimmed and backticks inside
// it are doubled, so " it`em " becomes `it``em`.
TEST(MontarConsultaChavePrimaria, OldMySQLReadsShowKeysWithTheNameAsAQuotedIdentifier)
{
    const ConfiguracaoEmMemoria config;
    const auto c = MontarConsultaChavePrimaria(QStringLiteral("MySQL"), QStringLiteral(" it`em "),
                                               {{}, QStringLiteral("4"), {}, config.leitor()});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->sql, QStringLiteral("SHOW KEYS FROM `it``em`"));
    EXPECT_TRUE(c->parametros.isEmpty());
    EXPECT_EQ(c->leitura, LeituraChave::ShowKeysMySQL);
}

// ---- keys read from the catalogue of each real kind ----

namespace {

// One real-database run. chaves is the expected ", "-joined key in key order. constraint is the
// expected key name, which stays empty for SQLite and MySQL in these rows.
struct FixtureChave {
    const char* tipo;
    const char* versao;        // MySQL driver version
    const char* tabela;        // as the program lists it
    const char* chaves;
    const char* constraint;
};

// Builds ITEM with the two-column key PK_ITEM (ID, SEQ), and SEM_CHAVE with no key. SQLite gets
// TEXT where the others get VARCHAR(20).
QStringList criarItem(const QString& tipo)
{
    const QString texto = tipo == QLatin1String("SQLite") ? QStringLiteral("TEXT") : QStringLiteral("VARCHAR(20)");
    return {QStringLiteral("CREATE TABLE ITEM (ID INTEGER NOT NULL, NOME %1, SEQ INTEGER NOT NULL, "
                           "CONSTRAINT PK_ITEM PRIMARY KEY (ID, SEQ))").arg(texto),
            QStringLiteral("CREATE TABLE SEM_CHAVE (ID INTEGER, NOME %1)").arg(texto)};
}

class ChavePrimariaReal : public ::testing::TestWithParam<FixtureChave> {};

}  // namespace

TEST_P(ChavePrimariaReal, ReadsTheCompositeKeyFromTheCatalogue)
{
    const FixtureChave& f = GetParam();
    ABRIR_BASE_REAL(base, QLatin1String(f.tipo));
    base->executar(criarItem(base->tipo()));
    const ConfiguracaoEmMemoria config;
    const ChavePrimaria chave = GetChavePrimaria(base->tipo(), QLatin1String(f.tabela), base->conexao(), QString(),
                                                 QLatin1String(f.versao), config.leitor());
    EXPECT_EQ(chave.chaves, QLatin1String(f.chaves));
    EXPECT_EQ(chave.nomeConstraint, QLatin1String(f.constraint));
    EXPECT_FALSE(chave.falhou());

    // Three names that must all give empty text: a table with no key, a missing table, and a
    // quote-breaking string that would match every row if it were spliced into the SQL.
    for (const char* semChave : {"SEM_CHAVE", "NAO_EXISTE", "X' OR '1'='1"}) {
        SCOPED_TRACE(semChave);
        if (QLatin1String(f.versao) == QLatin1String("4") && QLatin1String(semChave) != QLatin1String("SEM_CHAVE"))
            continue;   // SHOW KEYS of a missing table is an error (below)
        const ChavePrimaria vazia = GetChavePrimaria(base->tipo(), QLatin1String(semChave), base->conexao(), QString(),
                                                     QLatin1String(f.versao), config.leitor());
        EXPECT_EQ(vazia.chaves, QString());
        EXPECT_EQ(vazia.nomeConstraint, QString());
    }
}

// PostgreSQL folds the unquoted DDL names to lower case, so its expected key is "id, seq" for both
// the qualified and the bare table name.
INSTANTIATE_TEST_SUITE_P(
    TiposReais, ChavePrimariaReal,
    ::testing::Values(FixtureChave{"SQLite", "", "ITEM", "ID, SEQ", ""},
                      FixtureChave{"Firebird", "", "ITEM", "ID, SEQ", "PK_ITEM"},
                      FixtureChave{"PostgreSQL", "", "public.item", "id, seq", "pk_item"},
                      FixtureChave{"PostgreSQL", "", "item", "id, seq", "pk_item"},
                      FixtureChave{"MySQL", "5", "ITEM", "ID, SEQ", ""},
                      FixtureChave{"MySQL", "4", "ITEM", "ID, SEQ", ""}),
    [](const auto& info) {
        // Parameter names are built from the kind and version, plus "Qualificada" when the table
        // has a dot. This keeps the two PostgreSQL rows apart, for example PostgreSQL and
        // PostgreSQLQualificada, and also MySQL5 and MySQL4.
        return std::string(info.param.tipo) + info.param.versao + (QByteArray(info.param.tabela).contains('.') ? "Qualificada" : "");
    });

// Runs the Firebird catalogue query on an SQLite connection so that it fails. The driver's message
// must then sit between a fixed prefix and suffix in chaves, and the constraint name must be
// empty.
TEST(ChavePrimaria, FailingCatalogueQueryGivesTheErroText)
{
    ABRIR_BASE_REAL(sqlite, QStringLiteral("SQLite"));
    const ConfiguracaoEmMemoria config;
    // The Firebird catalogue does not exist in an SQLite file.
    const ChavePrimaria chave =
        GetChavePrimaria(QStringLiteral("Firebird"), QStringLiteral("ITEM"), sqlite->conexao(), {}, {}, config.leitor());
    EXPECT_TRUE(chave.falhou());
    EXPECT_TRUE(chave.chaves.startsWith(QStringLiteral("Erro: Ocorreu o Seguinte erro ao Consultar Chaves Primárias: ")));
    EXPECT_TRUE(chave.chaves.endsWith(QStringLiteral("Verifique o Driver se esta informado corretamente na segunda etapa.")));
    EXPECT_EQ(chave.nomeConstraint, QString());
}

// On version 4 the name goes into SHOW KEYS as a quoted identifier. The text with a statement
// separator is therefore one missing table name: the call fails, and ITEM is still counted
// afterwards.
TEST(ChavePrimaria, OldMySQLOnAMissingTableFailsWithoutRunningTheName)
{
    ABRIR_BASE_REAL(base, QStringLiteral("MySQL"));
    base->executar(criarItem(base->tipo()));
    const ConfiguracaoEmMemoria config;
    const ChavePrimaria chave = GetChavePrimaria(base->tipo(), QStringLiteral("ITEM; DROP TABLE ITEM; --"), base->conexao(),
                                                 {}, QStringLiteral("4"), config.leitor());
    EXPECT_TRUE(chave.falhou()) << chave.chaves.toStdString();
    EXPECT_EQ(base->consultarValor(QStringLiteral("SELECT COUNT(*) FROM ITEM")).toInt(), 0);
}

// The key order follows the PRIMARY KEY clause (C, A), not the order of the columns in the table
// (A, B, C).
TEST(ChavePrimaria, SQLiteTakesEveryColumnOfACompositeKeyInKeyOrder)
{
    ABRIR_BASE_REAL(base, QStringLiteral("SQLite"));
    base->executar({QStringLiteral("CREATE TABLE ITEM (A INTEGER, B INTEGER, C INTEGER, PRIMARY KEY (C, A))")});
    const ConfiguracaoEmMemoria config;
    EXPECT_EQ(GetChavePrimaria(base->tipo(), QStringLiteral("ITEM"), base->conexao(), {}, {}, config.leitor()).chaves,
              QStringLiteral("C, A"));
}

// Two databases on one server each have an ITEM with a different key. The MySQL lookup must read
// the database of the connection it is given: ID, SEQ on one and NOME on the other.
TEST(ChavePrimaria, MySQLSchemaIsTheDatabaseOfTheConnectionInQuestion)
{
    ABRIR_BASE_REAL(base, QStringLiteral("MySQL"));
    base->executar(criarItem(base->tipo()));
    // Another database on the same server holds a table of the same name with another key.
    const auto servidor = mariadbServer();
    ScratchDatabase outra(ScratchDatabase::Server::MariaDB, *servidor);
    execOnMariadb(*servidor, outra.name(), {QStringLiteral("CREATE TABLE ITEM (NOME VARCHAR(20) NOT NULL PRIMARY KEY)")});
    const ConfiguracaoEmMemoria config;
    EXPECT_EQ(GetChavePrimaria(QStringLiteral("MySQL"), QStringLiteral("ITEM"), base->conexao(), {}, QStringLiteral("5"),
                               config.leitor()).chaves,
              QStringLiteral("ID, SEQ"));

    // A second DbExpress connection is opened from a copy of the settings, with only the database
    // changed to the other scratch database.
    ConnectionSettings s = base->conexao().settings();
    s.database = outra.name();
    DbConnection conexaoOutra(Layer::DbExpress, QStringLiteral("OutraBase"));
    conexaoOutra.open(s);
    EXPECT_EQ(GetChavePrimaria(QStringLiteral("MySQL"), QStringLiteral("ITEM"), conexaoOutra, {}, QStringLiteral("5"),
                               config.leitor()).chaves,
              QStringLiteral("NOME"));
}

// Two tables named item live in the schemas public and outro. The qualifier must select the
// schema, so each lookup gets its own key and constraint name.
TEST(ChavePrimaria, PostgreSQLKeepsToTheTablesOwnSchema)
{
    ABRIR_BASE_REAL(base, QStringLiteral("PostgreSQL"));
    base->executar(criarItem(base->tipo()));
    base->executar({QStringLiteral("CREATE SCHEMA outro"),
                    QStringLiteral("CREATE TABLE outro.item (nome VARCHAR(20) CONSTRAINT pk_outro PRIMARY KEY)")});
    const ConfiguracaoEmMemoria config;
    const ChavePrimaria publica =
        GetChavePrimaria(base->tipo(), QStringLiteral("public.item"), base->conexao(), {}, {}, config.leitor());
    EXPECT_EQ(publica.chaves, QStringLiteral("id, seq"));
    EXPECT_EQ(publica.nomeConstraint, QStringLiteral("pk_item"));
    const ChavePrimaria outra =
        GetChavePrimaria(base->tipo(), QStringLiteral("outro.item"), base->conexao(), {}, {}, config.leitor());
    EXPECT_EQ(outra.chaves, QStringLiteral("nome"));
    EXPECT_EQ(outra.nomeConstraint, QStringLiteral("pk_outro"));
}

// Quoted mixed-case names, and the reserved word ORDER used as a column, must come back exactly as
// created. For Firebird the quoted table text is passed as is; for PostgreSQL it is passed
// schema-qualified.
TEST(ChavePrimaria, QuotedMixedCaseNamesAreFound)
{
    const ConfiguracaoEmMemoria config;
    {
        ABRIR_BASE_REAL(base, QStringLiteral("Firebird"));
        base->executar({QStringLiteral("CREATE TABLE \"Itens\" (\"Id\" INTEGER NOT NULL, \"ORDER\" INTEGER NOT NULL, "
                                       "CONSTRAINT \"Pk_Itens\" PRIMARY KEY (\"Id\", \"ORDER\"))")});
        const ChavePrimaria chave =
            GetChavePrimaria(base->tipo(), QStringLiteral("\"Itens\""), base->conexao(), {}, {}, config.leitor());
        EXPECT_EQ(chave.chaves, QStringLiteral("Id, ORDER"));
        EXPECT_EQ(chave.nomeConstraint, QStringLiteral("Pk_Itens"));
    }
    {
        ABRIR_BASE_REAL(base, QStringLiteral("PostgreSQL"));
        base->executar({QStringLiteral("CREATE TABLE \"Itens\" (\"Id\" INTEGER PRIMARY KEY)")});
        EXPECT_EQ(GetChavePrimaria(base->tipo(), QStringLiteral("public.\"Itens\""), base->conexao(), {}, {},
                                   config.leitor()).chaves,
                  QStringLiteral("Id"));
    }
}
