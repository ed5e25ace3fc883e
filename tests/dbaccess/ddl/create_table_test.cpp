/*
 * Tests the pieces of a CREATE TABLE statement. MontarSQLOrigemCreateTable builds the SELECT that
 * reads the source's fields. MontarCabecalhoCreateTable builds the "CREATE TABLE name ( " head for
 * a source and target kind. MontarCreateTable, run against a real SQLite source and a test
 * knowledge base, joins the head, the columns and, for SQLite targets, the key clause. Settings
 * come from an in-memory configuration passed through AmbienteCreateTable. Per-table and per-field
 * choices are rows inserted into the knowledge base under the fixture's project id. Errors land in
 * RecordingUiHooks, or in a memo when one is given.
 */
#include "dbaccess/ddl/create_table.h"
#include "dbaccess/ddl/create_table_settings.h"

#include "common/ui/memo_log.h"
#include "tests/dbaccess/dialect_test_support.h"
#include "tests/support/kb_project.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using Configuracao = std::initializer_list<std::pair<QString, QString>>;

// The blanks around the prefix are in the value itself; the expected heads show TB_ without them,
// so the prefix is trimmed before use.
const std::pair<QString, QString> kPrefixo{QStringLiteral("PREFIXO_TABELAS_DEST"), QStringLiteral(" TB_ ")};
// With this setting at "S", an Oracle target keeps an Oracle source's owner (HR.CLIENTES) and puts
// system. in front of names from other kinds.
const std::pair<QString, QString> kOwnerOracleS{QStringLiteral("OWNER_TABLE_ORACLE"), QStringLiteral("S")};

// Builds the environment tied to the given UI hooks, with settings read from config. Project 0
// serves the tests that insert nothing into the knowledge base.
AmbienteCreateTable ambiente(RecordingUiHooks& ui, const ConfiguracaoEmMemoria& config, int projeto = 0)
{
    AmbienteCreateTable a(ui);
    a.configuracao = config.leitor();
    a.conversaoAtualId = projeto;
    return a;
}

}  // namespace

// A text is copied verbatim, condition dropped, when it holds SELECT anywhere, so SELECTION_LOG is
// returned bare. Otherwise "SELECT * FROM " goes in front, and " WHERE " plus the condition
// follows when the condition is not empty.
TEST(MontarSQLOrigemCreateTable, SelectOfTheSourceTextPerAccessLayer)
{
    // Besides the bracket setting, the ADO cases differ in tipoBaseOrigem: with the setting at
    // "N", an Excel base still gets brackets while an ODBC base gets the bare name. A Sybase owner
    // that already ends in a dot gets no second dot.
    const struct {
        const char* tipoOrigem;
        const char* texto;
        const char* owner;
        const char* condicao;
        Configuracao configuracao;
        const char* tipoBaseOrigem;
        const char* esperado;
    } casos[] = {
        {"Firebird", "CLIENTES", "", "", {}, "", "SELECT * FROM CLIENTES"},
        {"PostgreSQL", "public.clientes", "", "0 = 1", {}, "", "SELECT * FROM public.clientes WHERE 0 = 1"},
        // A text holding SELECT anywhere is taken as it is, even a table named so.
        {"Firebird", "select id from x", "", "0 = 1", {}, "", "select id from x"},
        {"Firebird", "SELECTION_LOG", "", "", {}, "", "SELECTION_LOG"},
        // ADO kinds: brackets around the untrimmed name when the setting says so.
        {"ODBC", " clientes ", "", "", {}, "", "SELECT * FROM [ clientes ]"},
        {"Excel", "Planilha1$", "", "", {{QStringLiteral("DEFAULT_COLCHET_ODBC_ORG"), QStringLiteral("N")}}, "Excel",
         "SELECT * FROM [Planilha1$]"},
        {"ODBC", "clientes", "", "0 = 1", {{QStringLiteral("DEFAULT_COLCHET_ODBC_ORG"), QStringLiteral("N")}}, "ODBC",
         "SELECT * FROM clientes WHERE 0 = 1"},
        // Sybase: the owner in front when DEFAULT_OWNER_SYBASE_OR is "S"; never brackets.
        {"SyBase90", "clientes", "dba", "", {}, "", "SELECT * FROM dba.clientes"},
        {"SyBase90", "clientes", "dba.", "", {}, "", "SELECT * FROM dba.clientes"},
        {"SyBase90", "clientes", "dba", "", {{QStringLiteral("DEFAULT_OWNER_SYBASE_OR"), QStringLiteral("N")}}, "",
         "SELECT * FROM clientes"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipoOrigem) + " " + c.texto);
        RecordingUiHooks ui;
        const ConfiguracaoEmMemoria config(c.configuracao);
        AmbienteCreateTable a = ambiente(ui, config);
        // Set after ambiente() because the helper leaves this member at its default.
        a.tipoBaseOrigem = QLatin1String(c.tipoBaseOrigem);
        EXPECT_EQ(MontarSQLOrigemCreateTable(QLatin1String(c.tipoOrigem), QLatin1String(c.texto), QLatin1String(c.owner),
                                             QLatin1String(c.condicao), a),
                  QLatin1String(c.esperado));
    }
}

// The expectations show the head rules. Schema or owner parts are dropped unless the target keeps
// the source kind whole. SQL Server targets put dbo. in front and PostgreSQL targets put public.
// in front. The prefix goes before the bare name, and a CSV name loses everything from its first
// dot ("CLIENTES.CSV.bak" becomes CLIENTES). Access, Excel, CSV and SyBase90 targets give an empty
// head.
TEST(MontarCabecalhoCreateTable, TableNamePerTargetAndSourceKind)
{
    const struct {
        const char* origem;
        const char* destino;
        const char* tabela;
        Configuracao configuracao;
        const char* esperado;
    } casos[] = {
        {"SQLServer", "Firebird", "dbo.CLIENTES", {kPrefixo}, "CREATE TABLE TB_CLIENTES ( "},
        {"SQLServer", "SQLServer", "vendas.clientes", {}, "CREATE TABLE dbo.clientes ( "},
        {"Firebird", "SQLServer", "CLIENTES", {kPrefixo}, "CREATE TABLE dbo.TB_CLIENTES ( "},
        {"SyBase90", "Firebird", "dba.clientes", {}, "CREATE TABLE clientes ( "},
        // Kinds a target keeps whole: the name with its owner, and no second schema in front.
        {"SyBase90", "MySQL", "dba.clientes", {}, "CREATE TABLE dba.clientes ( "},
        {"SyBase90", "Interbase", "dba.clientes", {}, "CREATE TABLE dba.clientes ( "},
        {"Oracle", "Oracle", "HR.CLIENTES", {kOwnerOracleS}, "CREATE TABLE HR.CLIENTES ( "},
        {"Oracle", "MySQL", "HR.CLIENTES", {}, "CREATE TABLE CLIENTES ( "},
        // PostgreSQL targets strip SQL Server and PostgreSQL names only when they hold a schema.
        {"PostgreSQL", "PostgreSQL", "vendas.clientes", {}, "CREATE TABLE public.clientes ( "},
        {"PostgreSQL", "PostgreSQL", "clientes", {kPrefixo}, "CREATE TABLE public.TB_clientes ( "},
        {"SyBase90", "PostgreSQL", "dba.clientes", {}, "CREATE TABLE public.clientes ( "},
        // A PostgreSQL name given without its schema stays bare for a target without schemas.
        {"PostgreSQL", "Firebird", "clientes", {kPrefixo}, "CREATE TABLE TB_clientes ( "},
        {"PostgreSQL", "Firebird", "vendas.clientes", {}, "CREATE TABLE clientes ( "},
        {"PostgreSQL", "MySQL", "public.clientes", {}, "CREATE TABLE clientes ( "},
        {"SQLServer", "Oracle", "dbo.CLIENTES", {}, "CREATE TABLE CLIENTES ( "},
        {"SQLServer", "Oracle", "dbo.CLIENTES", {kOwnerOracleS}, "CREATE TABLE system.CLIENTES ( "},
        {"MySQL", "SQLite", "clientes", {kPrefixo}, "CREATE TABLE TB_clientes ( "},
        {"PostgreSQL", "ODBC", "public.clientes", {}, "CREATE TABLE clientes ( "},
        // CSV files lose their extension.
        {"CSV", "Firebird", "clientes.csv", {}, "CREATE TABLE clientes ( "},
        {"CSV", "PostgreSQL", "CLIENTES.CSV.bak", {}, "CREATE TABLE public.CLIENTES ( "},
        {"CSV", "MySQL", "clientes", {}, "CREATE TABLE clientes ( "},
        // Names the target refuses bare.
        {"PostgreSQL", "Firebird", "public.produção", {}, "CREATE TABLE \"PRODUÇÃO\" ( "},
        {"SQLite", "PostgreSQL", "user", {}, "CREATE TABLE public.\"user\" ( "},
        {"PostgreSQL", "MySQL", "public.\"Itens Pedido\"", {kPrefixo}, "CREATE TABLE `TB_Itens Pedido` ( "},
        // A blank schema setting puts no lone "." in front.
        {"Firebird", "PostgreSQL", "CLIENTES", {{QStringLiteral("SCHEMA_CREATE_TABLE_POSTGRESQL"), QString()}},
         "CREATE TABLE CLIENTES ( "},
        // No CREATE TABLE for the other kinds.
        {"Firebird", "Access", "CLIENTES", {}, ""},
        {"Firebird", "Excel", "CLIENTES", {}, ""},
        {"Firebird", "CSV", "CLIENTES", {}, ""},
        {"Firebird", "SyBase90", "CLIENTES", {}, ""},
    };
    // The table name goes through fromUtf8 because the accented cases would be misread as Latin-1.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.origem) + " -> " + c.destino + " " + c.tabela);
        const ConfiguracaoEmMemoria config(c.configuracao);
        EXPECT_EQ(MontarCabecalhoCreateTable(QLatin1String(c.origem), QLatin1String(c.destino), QString::fromUtf8(c.tabela),
                                             config.leitor()),
                  QString::fromUtf8(c.esperado));
    }
}

// ---- on a real source and a real knowledge base ----

namespace {

// Each test gets a new SQLite source holding CLIENTES with a named primary key, and a new
// knowledge-base project whose id the configuration rows carry.
class CreateTableReal : public ::testing::Test {
protected:
    void SetUp() override
    {
        origem_ = BaseDialeto::criar(QStringLiteral("SQLite"));
        // Stops SetUp before the source is used when the SQLite dialect could not be created.
        ASSERT_TRUE(origem_);
        origem_->executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME VARCHAR(60), "
                                          "CONSTRAINT PK_CLIENTES PRIMARY KEY (ID))")});
        projeto_ = kb_.criarProjeto(QStringLiteral("DDL"));
    }

    // The source kind is always SQLite here, and the source connection goes in the later of the
    // two connection slots. The result comes back through the output argument: its starting value
    // is returned unchanged when the call leaves it alone, as the "antes" cases show.
    QString montar(const QString& destino, int modo, const QString& tabela = QStringLiteral("CLIENTES"),
                   const QString& texto = QStringLiteral("CLIENTES"), MemoLog* memo = nullptr,
                   QString resultado = QString())
    {
        MontarCreateTable(QStringLiteral("SQLite"), destino, tabela, texto, kb_.conexao(), nullptr, modo, memo,
                          &origem_->conexao(), QString(), QString(), resultado, ambiente(ui_, config_, projeto_));
        return resultado;
    }

    // Adds the project's table row with recreation off and the given key-creation flag; with no
    // row, the key-creation setting reads "S".
    void configurarTabela(const QString& tabela, const QString& criaPk)
    {
        kb_.inserir(QStringLiteral("VESK_TMP_CONFIG_TABELAS"), {{QStringLiteral("VESK_CONVERSAO_ID"), projeto_},
                                                                {QStringLiteral("VESK_TMP_CONFIG_TABELA"), tabela},
                                                                {QStringLiteral("VESK_TMP_CONFIG_TABELA_RECRIAR"), QStringLiteral("N")},
                                                                {QStringLiteral("VESK_TMP_CONFIG_TABELA_CRIA_PK"), criaPk}});
    }

    // Adds a configured column. Only columns flagged "S" reach the statement, and the name and
    // type are trimmed when read.
    void configurarCampo(const QString& tabela, const QString& nome, const QString& tipo, const QString& flag)
    {
        kb_.inserir(QStringLiteral("VESK_TMP_CONFIG_CAMPOS"), {{QStringLiteral("VESK_CONVERSAO_ID"), projeto_},
                                                               {QStringLiteral("VESK_TMP_CONFIG_TABELA"), tabela},
                                                               {QStringLiteral("VESK_TMP_CONFIG_CAMPOS_CP"), nome},
                                                               {QStringLiteral("VESK_TMP_CONFIG_CAMPOS_TIPO"), tipo},
                                                               {QStringLiteral("VESK_TMP_CONFIG_CAMPOS_FLAG"), flag}});
    }

    std::unique_ptr<BaseDialeto> origem_;
    BaseConhecimentoDeTeste kb_;
    int projeto_ = 0;
    // One hook object serves every call in a test, so its errors pile up across calls within that
    // test.
    RecordingUiHooks ui_;
    // Empty unless a test assigns a new configuration before calling montar.
    ConfiguracaoEmMemoria config_;
};

}  // namespace

// The statement is the head, the columns joined by ",\r", then "\r);". A SQLite target keeps
// INTEGER, and its key clause goes after the closing "\r" and before ");".
TEST_F(CreateTableReal, ModeOneWritesTheStatementFromTheSourceFields)
{
    // The SQLite source's INTEGER holds 64 bits: the other kinds get their 64-bit integer.
    EXPECT_EQ(montar(QStringLiteral("Firebird"), CreateTableConfigurada),
              QStringLiteral("CREATE TABLE CLIENTES ( \rID BIGINT NOT NULL,\rNOME VARCHAR(60)\r);"));
    EXPECT_EQ(montar(QStringLiteral("MySQL"), CreateTableConfigurada),
              QStringLiteral("CREATE TABLE CLIENTES ( \rID BIGINT NOT NULL,\rNOME VARCHAR(60)\r);"));
    EXPECT_EQ(montar(QStringLiteral("PostgreSQL"), CreateTableConfigurada),
              QStringLiteral("CREATE TABLE public.CLIENTES ( \rID BIGINT NOT NULL,\rNOME VARCHAR(60)\r);"));
    // An SQLite target holds its key inside the statement: ", " and the key clause, which
    // begins with its own blank.
    EXPECT_EQ(montar(QStringLiteral("SQLite"), CreateTableConfigurada),
              QStringLiteral("CREATE TABLE CLIENTES ( \rID INTEGER NOT NULL,\rNOME VARCHAR(60)\r,  CONSTRAINT PK_CLIENTES "
                             "PRIMARY KEY (ID));"));
    EXPECT_TRUE(ui_.erros.isEmpty());
}

TEST_F(CreateTableReal, ThePartsExampleWithAPrefixAndAStrippedSchema)
{
    // The SQL Server table dbo.CLIENTES, read here through a text over the same columns.
    config_ = ConfiguracaoEmMemoria({kPrefixo});
    QString resultado;
    // The source kind is SQL Server while the connection is the SQLite one, put in the earlier
    // connection slot. With no SQLite source kind, ID stays INTEGER instead of widening to BIGINT,
    // and "dbo." is dropped for Firebird.
    MontarCreateTable(QStringLiteral("SQLServer"), QStringLiteral("Firebird"), QStringLiteral("dbo.CLIENTES"),
                      QStringLiteral("SELECT ID, NOME FROM CLIENTES"), kb_.conexao(), &origem_->conexao(), 1, nullptr,
                      nullptr, QString(), QString(), resultado, ambiente(ui_, config_, projeto_));
    EXPECT_EQ(resultado, QStringLiteral("CREATE TABLE TB_CLIENTES ( \rID INTEGER NOT NULL,\rNOME VARCHAR(60)\r);"));
}

TEST_F(CreateTableReal, ModesTwoAndThreeListNamesAndTypesWithoutReadingRows)
{
    // A row exists, and the "0 = 1" run returns none, yet both runs must list the same names and
    // types: the columns come from the query's fields, not from its rows.
    origem_->executar({QStringLiteral("INSERT INTO CLIENTES VALUES (1, 'A')")});
    for (const QString& condicao : {QString(), QStringLiteral("0 = 1")}) {
        QString nomes, tipos;
        MontarCreateTable(QStringLiteral("SQLite"), QStringLiteral("Firebird"), QStringLiteral("CLIENTES"),
                          QStringLiteral("CLIENTES"), kb_.conexao(), nullptr, CreateTableNomes, nullptr, &origem_->conexao(),
                          QString(), condicao, nomes, ambiente(ui_, config_, projeto_));
        MontarCreateTable(QStringLiteral("SQLite"), QStringLiteral("Firebird"), QStringLiteral("CLIENTES"),
                          QStringLiteral("CLIENTES"), kb_.conexao(), nullptr, CreateTableTipos, nullptr, &origem_->conexao(),
                          QString(), condicao, tipos, ambiente(ui_, config_, projeto_));
        EXPECT_EQ(nomes, QStringLiteral("ID\rNOME"));
        EXPECT_EQ(tipos, QStringLiteral("BIGINT NOT NULL\rVARCHAR(60)"));
    }
}

// GetCamposConfigTabela returns only the "S" columns, trimmed and in the order inserted here, and
// joins them by ",\r". The OBS row flagged "N" is left out.
TEST_F(CreateTableReal, ConfiguredTableTakesItsColumnsFromTheKnowledgeBase)
{
    configurarTabela(QStringLiteral("CLIENTES"), QStringLiteral("S"));
    configurarCampo(QStringLiteral("CLIENTES"), QStringLiteral(" CODIGO "), QStringLiteral(" BIGINT NOT NULL "), QStringLiteral("S"));
    configurarCampo(QStringLiteral("CLIENTES"), QStringLiteral("OBS"), QStringLiteral("VARCHAR(10)"), QStringLiteral("N"));
    configurarCampo(QStringLiteral("CLIENTES"), QStringLiteral("NOME"), QStringLiteral("VARCHAR(120)"), QStringLiteral("S"));
    EXPECT_EQ(GetCamposConfigTabela(projeto_, QStringLiteral("CLIENTES"), kb_.conexao()),
              QStringLiteral("CODIGO BIGINT NOT NULL,\rNOME VARCHAR(120)"));
    EXPECT_EQ(montar(QStringLiteral("Firebird"), CreateTableConfigurada),
              QStringLiteral("CREATE TABLE CLIENTES ( \rCODIGO BIGINT NOT NULL,\rNOME VARCHAR(120)\r);"));
    // Modes 2 and 3 always list the source fields.
    EXPECT_EQ(montar(QStringLiteral("Firebird"), CreateTableNomes), QStringLiteral("ID\rNOME"));
}

// A source table named by a reserved word is read under its quoted name, and a column
// holding a quote keeps it: the statement names both exactly.
TEST_F(CreateTableReal, AReservedTableAndAQuotedColumnArriveAsTheSourceNamesThem)
{
    // The source table takes a reserved name and columns that need quotes, one of them holding a
    // doubled quote. PostgreSQL writes x"y with the inner quote doubled, while MySQL writes it
    // between backticks with the single quote kept.
    origem_->executar({QStringLiteral("CREATE TABLE \"order\" (id INTEGER NOT NULL, \"x\"\"y\" VARCHAR(20), "
                                      "\"Nome Cliente\" VARCHAR(30))")});
    MemoLista memo;
    const struct {
        const char* destino;
        const char* esperado;
    } casos[] = {
        {"PostgreSQL", "CREATE TABLE public.\"order\" ( \rid BIGINT NOT NULL,\r\"x\"\"y\" VARCHAR(20),\r\"Nome Cliente\" VARCHAR(30)\r);"},
        {"MySQL", "CREATE TABLE `order` ( \rid BIGINT NOT NULL,\r`x\"y` VARCHAR(20),\r`Nome Cliente` VARCHAR(30)\r);"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.destino);
        const QString sql = montar(QLatin1String(c.destino), CreateTableConfigurada, QStringLiteral("order"),
                                   QStringLiteral("order"), &memo);
        EXPECT_EQ(sql, QString::fromUtf8(c.esperado)) << memo.linhas().join(QLatin1Char('\n')).toStdString();
    }
    // One memo serves both targets, so an empty memo means that neither build logged anything.
    EXPECT_TRUE(memo.linhas().isEmpty()) << memo.linhas().join(QLatin1Char('\n')).toStdString();
}

// A configured table with every column flagged "N" gives an empty result. The refusal goes to the
// UI hooks, since no memo is given.
TEST_F(CreateTableReal, ConfiguredTableWithoutCreatedColumnsIsRefusedByName)
{
    configurarTabela(QStringLiteral("CLIENTES"), QStringLiteral("S"));
    configurarCampo(QStringLiteral("CLIENTES"), QStringLiteral("OBS"), QStringLiteral("VARCHAR(10)"), QStringLiteral("N"));
    EXPECT_EQ(montar(QStringLiteral("Firebird"), CreateTableConfigurada), QString());
    EXPECT_EQ(ui_.erros, QStringList{QStringLiteral("A Tabela CLIENTES não será criada: nenhum campo foi lido da origem.")});
}

TEST_F(CreateTableReal, SQLiteKeyFollowsTheTablesCreationSetting)
{
    // With no table row, the key-creation setting (index 2) reads "S".
    EXPECT_EQ(GetConfigTabela(projeto_, 2, QStringLiteral("CLIENTES"), kb_.conexao()), QStringLiteral("S"));
    configurarTabela(QStringLiteral("CLIENTES"), QStringLiteral("N"));
    configurarCampo(QStringLiteral("CLIENTES"), QStringLiteral("ID"), QStringLiteral("INTEGER"), QStringLiteral("S"));
    // Index 2 now reads the table row's key-creation flag and index 1 its recreation flag, both
    // "N".
    EXPECT_EQ(GetConfigTabela(projeto_, 2, QStringLiteral("CLIENTES"), kb_.conexao()), QStringLiteral("N"));
    EXPECT_EQ(GetConfigTabela(projeto_, 1, QStringLiteral("CLIENTES"), kb_.conexao()), QStringLiteral("N"));
    // With key creation off, the SQLite target gets no key clause, and the configured ID column is
    // written as typed, without NOT NULL.
    EXPECT_EQ(montar(QStringLiteral("SQLite"), CreateTableConfigurada), QStringLiteral("CREATE TABLE CLIENTES ( \rID INTEGER\r);"));
}

TEST_F(CreateTableReal, SQLiteTargetOfATableWithoutKeyGetsNoKeyClause)
{
    origem_->executar({QStringLiteral("CREATE TABLE SEMCHAVE (A INTEGER)")});
    // A table without a primary key gives no key clause even though key creation is on by default.
    EXPECT_EQ(montar(QStringLiteral("SQLite"), CreateTableConfigurada, QStringLiteral("SEMCHAVE"), QStringLiteral("SEMCHAVE")),
              QStringLiteral("CREATE TABLE SEMCHAVE ( \rA INTEGER\r);"));
}

TEST_F(CreateTableReal, TableDefinedBySqlTakesItsFieldsInTheirOrder)
{
    // The returned row id links the field rows below to this definition.
    const int sql = kb_.inserir(QStringLiteral("VESK_CREATE_TABLE_SQL"),
                                {{QStringLiteral("VESK_CONVERSAO_ID"), projeto_},
                                 {QStringLiteral("VESK_CREATE_TABLE_NAME"), QStringLiteral("RESUMO")},
                                 {QStringLiteral("VESK_CREATE_TABLE_SQLTEXT"), QStringLiteral("SELECT ID, NOME FROM CLIENTES")},
                                 {QStringLiteral("VESK_CREATE_TABLE_ETL"), QStringLiteral("N")},
                                 {QStringLiteral("VESK_CREATE_TABLE_RECREATE"), QStringLiteral("N")}});
    auto campo = [&](int ordem, const char* nome, const char* tipo, const char* flag) {
        kb_.inserir(QStringLiteral("VESK_CREATE_TABLE_CAMPOS"), {{QStringLiteral("VESK_CREATE_TABLE_SQL_ID"), sql},
                                                                 {QStringLiteral("VESK_CREATE_TABLE_ORDEM"), ordem},
                                                                 {QStringLiteral("VESK_CREATE_TABLE_CAMPO"), QLatin1String(nome)},
                                                                 {QStringLiteral("VESK_CREATE_TABLE_TIPO"), QLatin1String(tipo)},
                                                                 {QStringLiteral("VESK_CREATE_TABLE_FLAG"), QLatin1String(flag)}});
    };
    // Fields are inserted out of order: the statement follows ORDEM, and EXTRA, flagged "N", is
    // left out.
    campo(2, "NOME", "VARCHAR(80)", "S");
    campo(3, "EXTRA", "INTEGER", "N");
    campo(1, "ID", "INTEGER NOT NULL", "S");
    const QString texto = QStringLiteral("SELECT ID, NOME FROM CLIENTES");
    EXPECT_EQ(montar(QStringLiteral("PostgreSQL"), CreateTableSQL, QStringLiteral("RESUMO"), texto),
              QStringLiteral("CREATE TABLE public.RESUMO ( \rID INTEGER NOT NULL,\rNOME VARCHAR(80)\r);"));
    // Without fields of its own it takes the text's fields.
    EXPECT_EQ(montar(QStringLiteral("PostgreSQL"), CreateTableSQL, QStringLiteral("OUTRA"), texto),
              QStringLiteral("CREATE TABLE public.OUTRA ( \rID BIGINT NOT NULL,\rNOME VARCHAR(60)\r);"));
}

// On Firebird the columns come out as follows. I, J and G hold 64-bit values, so they become
// BIGINT. P keeps SMALLINT. N, declared without digits, takes the kind's widest exact type. D's 10
// digits are raised to 18. Interbase has no BIGINT, so its 64-bit integers are NUMERIC(18,0).
TEST_F(CreateTableReal, ColumnsAsWideAsTheValuesTheSourceKeeps)
{
    // SQLite keeps 64-bit integers whatever the declared name, and any number in a NUMERIC
    // declared without digits: each target gets a column that holds them.
    origem_->executar({QStringLiteral("CREATE TABLE MEDIDAS (I INTEGER, J INT, P SMALLINT, G BIGINT, N NUMERIC, "
                                      "D DECIMAL(10,2))")});
    const struct {
        const char* destino;
        const char* tipos;
    } casos[] = {
        {"Firebird", "BIGINT|BIGINT|SMALLINT|BIGINT|NUMERIC(18,6)|DECIMAL(18,2)"},
        {"MySQL", "BIGINT|BIGINT|SMALLINT|BIGINT|DECIMAL(65,30)|DECIMAL(18,2)"},
        {"PostgreSQL", "BIGINT|BIGINT|SMALLINT|BIGINT|NUMERIC|DECIMAL(18,2)"},
        {"Interbase", "NUMERIC(18,0)|NUMERIC(18,0)|SMALLINT|NUMERIC(18,0)|NUMERIC(18,6)|DECIMAL(18,2)"},
        {"SQLite", "INTEGER|INTEGER|SMALLINT|BIGINT|NUMERIC|DECIMAL(18, 2)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.destino);
        // The "\r" separators are turned into "|" so that each case fits on one readable line.
        EXPECT_EQ(montar(QLatin1String(c.destino), CreateTableTipos, QStringLiteral("MEDIDAS"), QStringLiteral("MEDIDAS"))
                      .replace(QLatin1Char('\r'), QLatin1Char('|')),
                  QLatin1String(c.tipos));
    }
    EXPECT_TRUE(ui_.erros.isEmpty());
}

TEST_F(CreateTableReal, SourceThatCannotBeOpenedIsReportedAndNoStatementIsMade)
{
    MemoLista memo;
    // The open fails on the missing table. With a memo given, the memo gets three lines: the
    // SELECT that failed, the driver's text naming the table, and the refusal by name. The UI
    // hooks get nothing.
    EXPECT_EQ(montar(QStringLiteral("Firebird"), CreateTableConfigurada, QStringLiteral("NAOEXISTE"),
                     QStringLiteral("NAOEXISTE"), &memo),
              QString());
    // Asserted first so that the indexing below cannot go out of range.
    ASSERT_EQ(memo.linhas().size(), 3);
    EXPECT_EQ(memo.linhas()[0], QStringLiteral("Ocorreu o Seguinte erro ao Abrir: SELECT * FROM NAOEXISTE"));
    EXPECT_TRUE(memo.linhas()[1].contains(QStringLiteral("NAOEXISTE"))) << memo.linhas()[1].toStdString();
    EXPECT_EQ(memo.linhas()[2], QStringLiteral("A Tabela NAOEXISTE não será criada: nenhum campo foi lido da origem."));
    EXPECT_TRUE(ui_.erros.isEmpty());

    // Without a memo, the open error goes to the UI hooks instead, as one message: a differently
    // worded prefix, the SELECT, then "\r" and the driver's text.
    EXPECT_EQ(montar(QStringLiteral("Firebird"), CreateTableNomes, QStringLiteral("NAOEXISTE"), QStringLiteral("NAOEXISTE")),
              QString());
    ASSERT_EQ(ui_.erros.size(), 1);
    EXPECT_TRUE(ui_.erros[0].startsWith(QStringLiteral("Ocorreu o Seguinte Erro ao Abrir SQL: SELECT * FROM NAOEXISTE\r")));
}

TEST_F(CreateTableReal, KindsWithoutCreateTableAndUnknownModes)
{
    // For a kind without CREATE TABLE, the starting "antes" is cleared to an empty result. An
    // unknown mode, in contrast, leaves it as it was.
    EXPECT_EQ(montar(QStringLiteral("Access"), CreateTableConfigurada, QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"),
                     nullptr, QStringLiteral("antes")),
              QString());
    EXPECT_EQ(montar(QStringLiteral("Firebird"), 5, QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), nullptr,
                     QStringLiteral("antes")),
              QStringLiteral("antes"));
    // Mode 2 for a kind outside the eight still names the columns.
    EXPECT_EQ(montar(QStringLiteral("Access"), CreateTableNomes), QStringLiteral("ID\rNOME"));
}
