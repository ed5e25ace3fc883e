/*
 * Checks how foreign-key DDL is built from lists of ChaveEstrangeira and how the catalogue query
 * that lists them is built for each kind of base. The pure cases pass keys, a target kind, a
 * source kind and an in-memory settings reader to MontarSQLAddForeignKeys or
 * MontarSQLDropForeignKeys and compare exact text, so spacing matters. The real cases create
 * tables and keys on a live base, read the keys back through GetForeignKeysTabela, run the
 * generated add statements on a second base of the same kind, read again, then run the generated
 * drops and expect the no-key message.
 */
#include "dbaccess/ddl/foreign_key_catalog.h"
#include "dbaccess/ddl/foreign_key_statements.h"

#include "tests/dbaccess/dialect_test_support.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using Configuracao = std::initializer_list<std::pair<QString, QString>>;

// The table prefix setting, given only to the MySQL and PostgreSQL cases so both prefixed and
// unprefixed output are checked.
const std::pair<QString, QString> kPrefixo{QStringLiteral("PREFIXO_TABELAS_DEST"), QStringLiteral("TB_")};

// Fields go in the order table, key columns, key name, update rule, delete rule, referenced key
// name, referenced table, referenced columns; the referenced key name is always PK_X since no
// statement uses it.
ChaveEstrangeira chave(const char* tabela, const char* colunas, const char* nome, const char* atualizacao,
                       const char* exclusao, const char* referenciada, const char* referenciadas)
{
    return {QString::fromUtf8(tabela),       QString::fromUtf8(colunas),  QString::fromUtf8(nome),
            QString::fromUtf8(atualizacao),  QString::fromUtf8(exclusao), QStringLiteral("PK_X"),
            QString::fromUtf8(referenciada), QString::fromUtf8(referenciadas)};
}

// Each key becomes one line of seven fields joined by |, without the referenced key name, so lists
// read from different catalogues compare as plain text.
QStringList descrever(const ListaChavesEstrangeiras& lista)
{
    QStringList linhas;
    for (const ChaveEstrangeira& c : lista)
        linhas << QStringList{c.TABELAATUAL, c.CAMPOATUAL, c.NOMEFKATUAL, c.CASCADEUPDATE, c.CASCADEDELETE, c.NOMETABORGFK,
                              c.NOMECAMPORGFK}
                      .join(QLatin1Char('|'));
    // Some kinds' queries ask for no order.
    linhas.sort();
    return linhas;
}

}  // namespace

TEST(MontarSQLAddForeignKeys, OnlyCascadeRulesAreCarriedOver)
{
    // The three keys cover delete cascade only, update cascade only and both, plus a composite key
    // and a self-reference, so each rule is seen kept and dropped.
    const ListaChavesEstrangeiras chaves{
        chave("ITENS", "PEDIDO_ID, PEDIDO_SEQ", "FK_ITENS_PEDIDOS", "RESTRICT", "CASCADE", "PEDIDOS", "ID, SEQ"),
        chave("ITENS", "PRODUTO_ID", "FK_ITENS_PRODUTOS", "CASCADE", "SET NULL", "PRODUTOS", "ID"),
        chave("ITENS", "PAI_ID", "FK_ITENS_PAI", "CASCADE", "CASCADE", "ITENS", "ID"),
    };
    const struct {
        const char* destino;
        Configuracao configuracao;
        const char* esperado;
    } casos[] = {
        {"Firebird", {},
         "ALTER TABLE ITENS  ADD CONSTRAINT FK_ITENS_PEDIDOS FOREIGN KEY (PEDIDO_ID, PEDIDO_SEQ) REFERENCES PEDIDOS (ID, SEQ) "
         "ON DELETE CASCADE ; "
         "ALTER TABLE ITENS  ADD CONSTRAINT FK_ITENS_PRODUTOS FOREIGN KEY (PRODUTO_ID) REFERENCES PRODUTOS (ID)  ON UPDATE "
         "CASCADE; "
         "ALTER TABLE ITENS  ADD CONSTRAINT FK_ITENS_PAI FOREIGN KEY (PAI_ID) REFERENCES ITENS (ID) ON DELETE CASCADE ON "
         "UPDATE CASCADE; "},
        {"MySQL", {kPrefixo},
         "ALTER TABLE TB_ITENS  ADD CONSTRAINT FK_ITENS_PEDIDOS FOREIGN KEY (PEDIDO_ID, PEDIDO_SEQ) REFERENCES TB_PEDIDOS "
         "(ID, SEQ) ON DELETE CASCADE ; "
         "ALTER TABLE TB_ITENS  ADD CONSTRAINT FK_ITENS_PRODUTOS FOREIGN KEY (PRODUTO_ID) REFERENCES TB_PRODUTOS (ID)  ON "
         "UPDATE CASCADE; "
         "ALTER TABLE TB_ITENS  ADD CONSTRAINT FK_ITENS_PAI FOREIGN KEY (PAI_ID) REFERENCES TB_ITENS (ID) ON DELETE CASCADE "
         "ON UPDATE CASCADE; "},
        {"PostgreSQL", {kPrefixo},
         "ALTER TABLE public.TB_ITENS  ADD CONSTRAINT FK_ITENS_PEDIDOS FOREIGN KEY (PEDIDO_ID, PEDIDO_SEQ) REFERENCES "
         "public.TB_PEDIDOS (ID, SEQ) ON DELETE CASCADE ; "
         "ALTER TABLE public.TB_ITENS  ADD CONSTRAINT FK_ITENS_PRODUTOS FOREIGN KEY (PRODUTO_ID) REFERENCES "
         "public.TB_PRODUTOS (ID)  ON UPDATE CASCADE; "
         "ALTER TABLE public.TB_ITENS  ADD CONSTRAINT FK_ITENS_PAI FOREIGN KEY (PAI_ID) REFERENCES public.TB_ITENS (ID) ON "
         "DELETE CASCADE ON UPDATE CASCADE; "},
        {"SQLServer", {},
         "ALTER TABLE dbo.ITENS  ADD CONSTRAINT FK_ITENS_PEDIDOS FOREIGN KEY (PEDIDO_ID, PEDIDO_SEQ) REFERENCES dbo.PEDIDOS "
         "(ID, SEQ) ON DELETE CASCADE ; "
         "ALTER TABLE dbo.ITENS  ADD CONSTRAINT FK_ITENS_PRODUTOS FOREIGN KEY (PRODUTO_ID) REFERENCES dbo.PRODUTOS (ID)  ON "
         "UPDATE CASCADE; "
         "ALTER TABLE dbo.ITENS  ADD CONSTRAINT FK_ITENS_PAI FOREIGN KEY (PAI_ID) REFERENCES dbo.ITENS (ID) ON DELETE "
         "CASCADE ON UPDATE CASCADE; "},
        // Oracle has no update rules: the clause would be refused.
        {"Oracle", {},
         "ALTER TABLE ITENS  ADD CONSTRAINT FK_ITENS_PEDIDOS FOREIGN KEY (PEDIDO_ID, PEDIDO_SEQ) REFERENCES PEDIDOS (ID, SEQ) "
         "ON DELETE CASCADE ; "
         "ALTER TABLE ITENS  ADD CONSTRAINT FK_ITENS_PRODUTOS FOREIGN KEY (PRODUTO_ID) REFERENCES PRODUTOS (ID)  ; "
         "ALTER TABLE ITENS  ADD CONSTRAINT FK_ITENS_PAI FOREIGN KEY (PAI_ID) REFERENCES ITENS (ID) ON DELETE CASCADE ; "},
        {"SQLite", {}, ""},
        {"Access", {}, ""},
    };
    // For every target, RESTRICT and SET NULL give no clause, only CASCADE does; with the prefix
    // both the altered and the referenced table get TB_, but key names never do.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.destino);
        const ConfiguracaoEmMemoria config(c.configuracao);
        EXPECT_EQ(MontarSQLAddForeignKeys(chaves, QLatin1String(c.destino), QStringLiteral("Firebird"), config.leitor()),
                  QLatin1String(c.esperado));
    }
}

TEST(MontarSQLAddForeignKeys, TablesAreStrippedOfTheSourceSchemaAndNamesQuotedForTheTarget)
{
    // Source PostgreSQL, target Firebird: the vendas. schema is stripped, itens stays bare while
    // order, user and the accented column are quoted, and the column comes out upper-cased.
    const ListaChavesEstrangeiras chaves{chave("vendas.itens", "descrição", "itens_pedido_descricao_produto_fkey", "NO ACTION",
                                               "NO ACTION", "vendas.order", "user")};
    const ConfiguracaoEmMemoria config;
    const QString texto = MontarSQLAddForeignKeys(chaves, QStringLiteral("Firebird"), QStringLiteral("PostgreSQL"), config.leitor());
    // The key's name cut to Firebird's 31 bytes.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("ALTER TABLE itens  ADD CONSTRAINT itens_pedido_descricao_")))
        << texto.toStdString();
    // Split on single spaces, section 6 is the key name: ALTER, TABLE, itens, an empty section
    // from the double space, ADD, CONSTRAINT, then the name, 31 characters long.
    EXPECT_EQ(texto.section(QLatin1Char(' '), 6, 6).size(), 31) << texto.toStdString();
    // Both rules are NO ACTION, so no ON clause follows the references.
    EXPECT_TRUE(texto.endsWith(QStringLiteral(" FOREIGN KEY (\"DESCRIÇÃO\") REFERENCES \"order\" (\"user\")  ; ")))
        << texto.toStdString();
}

TEST(MontarSQLAddForeignKeys, ColumnsOfTablesTheTargetHoldsAreNamedAsItsCatalogueHoldsThem)
{
    // Both tables on the PostgreSQL target, their columns in mixed case.
    const ColunaNoCatalogoDestino noDestino = [](const QString& tabela, const QString& coluna) -> QString {
        // PedidoId is matched exactly and CODIGO case-insensitively, giving Codigo; both then
        // appear quoted in the statement.
        if (tabela == QLatin1String("public.itens") && coluna == QLatin1String("PedidoId"))
            return QStringLiteral("PedidoId");
        if (tabela == QLatin1String("public.pedidos") && coluna.compare(QLatin1String("CODIGO"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Codigo");
        return {};
    };
    // The vendas schema of the source becomes public on the PostgreSQL target for both tables; the
    // update CASCADE is kept and the NO ACTION delete is dropped.
    const ListaChavesEstrangeiras chaves{
        chave("vendas.itens", "PedidoId", "FK_ITENS_PEDIDOS", "CASCADE", "NO ACTION", "vendas.pedidos", "CODIGO")};
    const ConfiguracaoEmMemoria config;
    EXPECT_EQ(MontarSQLAddForeignKeys(chaves, QStringLiteral("PostgreSQL"), QStringLiteral("PostgreSQL"), config.leitor(),
                                      noDestino),
              QStringLiteral("ALTER TABLE public.itens  ADD CONSTRAINT FK_ITENS_PEDIDOS FOREIGN KEY (\"PedidoId\") REFERENCES "
                             "public.pedidos (\"Codigo\")  ON UPDATE CASCADE; "));
}

TEST(MontarSQLDropForeignKeys, StatementsPerKind)
{
    // One key name in upper case and one in lower case, so each kind's quoting of names in the
    // other case shows.
    const ListaChavesEstrangeiras chaves{chave("ITENS", "A", "FK_A", "", "", "P", "ID"),
                                         chave("ITENS", "B", "fk_b", "", "", "P", "ID")};
    const struct {
        const char* tipo;
        const char* esperado;
    } casos[] = {
        {"MySQL", "ALTER TABLE ITENS DROP FOREIGN KEY FK_A; ALTER TABLE ITENS DROP FOREIGN KEY fk_b; "},
        {"Firebird", "ALTER TABLE ITENS DROP CONSTRAINT FK_A; ALTER TABLE ITENS DROP CONSTRAINT \"fk_b\"; "},
        {"Interbase", "ALTER TABLE ITENS DROP CONSTRAINT FK_A; ALTER TABLE ITENS DROP CONSTRAINT \"fk_b\"; "},
        {"PostgreSQL", "ALTER TABLE ITENS DROP CONSTRAINT \"FK_A\"; ALTER TABLE ITENS DROP CONSTRAINT fk_b; "},
        {"SQLServer", "ALTER TABLE ITENS DROP CONSTRAINT FK_A; ALTER TABLE ITENS DROP CONSTRAINT fk_b; "},
        {"Oracle", "ALTER TABLE ITENS DROP CONSTRAINT FK_A; ALTER TABLE ITENS DROP CONSTRAINT \"fk_b\"; "},
        {"SQLite", ""},
    };
    // Firebird, Interbase and Oracle quote the lower-case fk_b, PostgreSQL quotes the upper-case
    // FK_A, MySQL and SQLServer quote neither, and SQLite gives no statements; the padded table
    // name is trimmed.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(MontarSQLDropForeignKeys(chaves, QLatin1String(c.tipo), QStringLiteral(" ITENS ")), QLatin1String(c.esperado));
    }
}

TEST(MontarConsultaChavesEstrangeiras, SqlServerGivesOneRowPerKeyAndOracleFollowsTheOwnerSetting)
{
    const ConfiguracaoEmMemoria config;
    // The schema is taken from the qualified table name dbo.ITENS and bound as the second
    // parameter.
    const std::optional<ConsultaCatalogoDDL> sqlServer = MontarConsultaChavesEstrangeiras(
        QStringLiteral("SQLServer"), QStringLiteral("dbo.ITENS"), QString(), config.leitor());
    ASSERT_TRUE(sqlServer);
    // The position of each column is not selected: a key over two columns is one row.
    EXPECT_FALSE(sqlServer->sql.contains(QStringLiteral("KCU1.ORDINAL_POSITION,")));
    EXPECT_TRUE(sqlServer->sql.contains(QStringLiteral("RC.UNIQUE_CONSTRAINT_NAME, RC.CONSTRAINT_NAME\r\n")));
    EXPECT_EQ(sqlServer->parametros[1].second.toString(), QStringLiteral("dbo"));

    // Without OWNER_TABLE_ORACLE the query filters on the connected user; with it set to S the
    // schema HR from HR.ITENS is bound to :SCHEMA instead.
    const std::optional<ConsultaCatalogoDDL> oracle =
        MontarConsultaChavesEstrangeiras(QStringLiteral("Oracle"), QStringLiteral("ITENS"), QString(), config.leitor());
    EXPECT_TRUE(oracle->sql.startsWith(QStringLiteral("SELECT DISTINCT A.TABLE_NAME AS TABELA, A.CONSTRAINT_NAME AS NOME_FK,\r\n"
                                                      "'NO ACTION' AS CASCADE_UPDATE")));
    EXPECT_TRUE(oracle->sql.endsWith(QStringLiteral(" AND A.TABLE_NAME = :TABELA\r\n AND A.OWNER = USER")));
    const ConfiguracaoEmMemoria owner({{QStringLiteral("OWNER_TABLE_ORACLE"), QStringLiteral("S")}});
    const std::optional<ConsultaCatalogoDDL> oracleS =
        MontarConsultaChavesEstrangeiras(QStringLiteral("Oracle"), QStringLiteral("HR.ITENS"), QString(), owner.leitor());
    EXPECT_TRUE(oracleS->sql.endsWith(QStringLiteral(" AND A.OWNER = :SCHEMA")));
    EXPECT_EQ(oracleS->parametros[1].second.toString(), QStringLiteral("HR"));
    // These kinds have no catalogue query, so an empty optional comes back.
    for (const char* tipo : {"SQLite", "ODBC", "Access", "Excel", "SyBase90"})
        EXPECT_FALSE(MontarConsultaChavesEstrangeiras(QLatin1String(tipo), QStringLiteral("X"), QString(), config.leitor()))
            << tipo;
}

// ---- real catalogues ----

namespace {

// One kind's live check: tabela is the name as the catalogue lists it, fixture creates the two
// tables first and then the keys, esperadas is the sorted description read from the source, and
// recriadas what is read after the generated keys are added.
struct CasoChaves {
    const char* tipo;
    const char* tabela;   // as listed
    QStringList fixture;
    QStringList esperadas;
    QStringList recriadas;   // rules other than CASCADE are the target's default
};

// Names a case by its kind in test output.
void PrintTo(const CasoChaves& c, std::ostream* os) { *os << c.tipo; }

class ChavesEstrangeirasReais : public ::testing::TestWithParam<CasoChaves> {};

}  // namespace

// The steps depend on one another: the add text is generated from the source's catalogue, and the
// drop text from the target's after the keys were added.
TEST_P(ChavesEstrangeirasReais, CatalogueListsKeysThenTheyAreAddedAndDropped)
{
    const CasoChaves& c = GetParam();
    ABRIR_BASE_REAL(origem, QLatin1String(c.tipo));
    origem->executar(c.fixture);
    const ConfiguracaoEmMemoria config;
    EXPECT_EQ(descrever(GetForeignKeysTabela(QLatin1String(c.tabela), origem->tipo(), origem->conexao(), config.leitor())),
              c.esperadas);

    // The same kind as target: the tables without their keys, then the generated keys.
    ABRIR_BASE_REAL(destino, QLatin1String(c.tipo));
    // Only the first two fixture statements run, the tables without keys, so every key read
    // afterwards came from the generated text.
    destino->executar(c.fixture.mid(0, 2));
    const QString adicionar = GetSQLAddForeignKeys(destino->tipo(), QLatin1String(c.tabela), origem->tipo(),
                                                   origem->conexao(), config.leitor());
    // The text is split on ;, blank pieces are skipped, and each statement runs on its own.
    for (const QString& comando : adicionar.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!comando.trimmed().isEmpty())
            destino->executar({comando});
    EXPECT_EQ(descrever(GetForeignKeysTabela(QLatin1String(c.tabela), destino->tipo(), destino->conexao(), config.leitor())),
              c.recriadas);

    // The drop text comes from the target's own catalogue, then a second read must find no key and
    // give the message.
    const QString remover = GetSQLDropForeignKeys(destino->tipo(), QLatin1String(c.tabela), destino->conexao(), config.leitor());
    for (const QString& comando : remover.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!comando.trimmed().isEmpty())
            destino->executar({comando});
    EXPECT_EQ(GetSQLDropForeignKeys(destino->tipo(), QLatin1String(c.tabela), destino->conexao(), config.leitor()),
              QStringLiteral("MSG: Não à Foreign Key para a Tabela: (%1)").arg(QLatin1String(c.tabela)));
}

// The rules read back differ by kind: an unset update rule is RESTRICT on Firebird and MySQL and
// NO ACTION on PostgreSQL, and SET NULL, not being carried over, returns as that default.
INSTANTIATE_TEST_SUITE_P(
    PorTipo, ChavesEstrangeirasReais,
    ::testing::Values(
        CasoChaves{"Firebird", "ITENS",
                   {QStringLiteral("CREATE TABLE PEDIDOS (ID INTEGER NOT NULL, SEQ INTEGER NOT NULL, "
                                   "CONSTRAINT PK_PEDIDOS PRIMARY KEY (ID, SEQ))"),
                    QStringLiteral("CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY, NUM_PEDIDO INTEGER, SEQ_PEDIDO "
                                   "INTEGER, PAI_ID INTEGER)"),
                    QStringLiteral("ALTER TABLE ITENS ADD CONSTRAINT FK_ITENS_PEDIDOS FOREIGN KEY (NUM_PEDIDO, SEQ_PEDIDO) "
                                   "REFERENCES PEDIDOS (ID, SEQ) ON DELETE CASCADE"),
                    QStringLiteral("ALTER TABLE ITENS ADD CONSTRAINT FK_ITENS_PAI FOREIGN KEY (PAI_ID) REFERENCES ITENS (ID) "
                                   "ON UPDATE CASCADE ON DELETE SET NULL")},
                   {QStringLiteral("ITENS|NUM_PEDIDO, SEQ_PEDIDO|FK_ITENS_PEDIDOS|RESTRICT|CASCADE|PEDIDOS|ID, SEQ"),
                    QStringLiteral("ITENS|PAI_ID|FK_ITENS_PAI|CASCADE|SET NULL|ITENS|ID")},
                   {QStringLiteral("ITENS|NUM_PEDIDO, SEQ_PEDIDO|FK_ITENS_PEDIDOS|RESTRICT|CASCADE|PEDIDOS|ID, SEQ"),
                    QStringLiteral("ITENS|PAI_ID|FK_ITENS_PAI|CASCADE|RESTRICT|ITENS|ID")}},
        CasoChaves{"PostgreSQL", "public.itens",
                   {QStringLiteral("CREATE TABLE pedidos (id INTEGER NOT NULL, seq INTEGER NOT NULL, "
                                   "CONSTRAINT pk_pedidos PRIMARY KEY (id, seq))"),
                    QStringLiteral("CREATE TABLE itens (id INTEGER NOT NULL PRIMARY KEY, num_pedido INTEGER, seq_pedido "
                                   "INTEGER, pai_id INTEGER)"),
                    QStringLiteral("ALTER TABLE itens ADD CONSTRAINT fk_itens_pedidos FOREIGN KEY (num_pedido, seq_pedido) "
                                   "REFERENCES pedidos (id, seq) ON DELETE CASCADE"),
                    QStringLiteral("ALTER TABLE itens ADD CONSTRAINT fk_itens_pai FOREIGN KEY (pai_id) REFERENCES itens (id) "
                                   "ON UPDATE CASCADE ON DELETE SET NULL"),
                    // A same-named key of another table adds nothing to this table's keys.
                    QStringLiteral("CREATE TABLE outra (id INTEGER PRIMARY KEY, x INTEGER, "
                                   "CONSTRAINT fk_itens_pai FOREIGN KEY (x) REFERENCES outra (id))")},
                   {QStringLiteral("itens|num_pedido, seq_pedido|fk_itens_pedidos|NO ACTION|CASCADE|pedidos|id, seq"),
                    QStringLiteral("itens|pai_id|fk_itens_pai|CASCADE|SET NULL|itens|id")},
                   {QStringLiteral("itens|num_pedido, seq_pedido|fk_itens_pedidos|NO ACTION|CASCADE|pedidos|id, seq"),
                    QStringLiteral("itens|pai_id|fk_itens_pai|CASCADE|NO ACTION|itens|id")}},
        // The columns after REFERENCES are the referenced key's, not the key's own.
        CasoChaves{"MySQL", "itens",
                   {QStringLiteral("CREATE TABLE pedidos (id INTEGER NOT NULL, seq INTEGER NOT NULL, "
                                   "CONSTRAINT pk_pedidos PRIMARY KEY (id, seq))"),
                    QStringLiteral("CREATE TABLE itens (id INTEGER NOT NULL PRIMARY KEY, num_pedido INTEGER, seq_pedido "
                                   "INTEGER, pai_id INTEGER)"),
                    QStringLiteral("ALTER TABLE itens ADD CONSTRAINT fk_itens_pedidos FOREIGN KEY (num_pedido, seq_pedido) "
                                   "REFERENCES pedidos (id, seq) ON DELETE CASCADE"),
                    QStringLiteral("ALTER TABLE itens ADD CONSTRAINT fk_itens_pai FOREIGN KEY (pai_id) REFERENCES itens (id) "
                                   "ON UPDATE CASCADE ON DELETE SET NULL")},
                   {QStringLiteral("itens|num_pedido, seq_pedido|fk_itens_pedidos|RESTRICT|CASCADE|pedidos|id, seq"),
                    QStringLiteral("itens|pai_id|fk_itens_pai|CASCADE|SET NULL|itens|id")},
                   {QStringLiteral("itens|num_pedido, seq_pedido|fk_itens_pedidos|RESTRICT|CASCADE|pedidos|id, seq"),
                    QStringLiteral("itens|pai_id|fk_itens_pai|CASCADE|RESTRICT|itens|id")}}),
    [](const ::testing::TestParamInfo<CasoChaves>& info) { return std::string(info.param.tipo); });

// SQLite has a key here, but with no catalogue query for the kind nothing is read, so adding and
// dropping both give the message.
TEST(ChavesEstrangeirasReais, KindsWithoutCatalogueQueriesGiveTheMessage)
{
    ABRIR_BASE_REAL(base, QStringLiteral("SQLite"));
    base->executar({QStringLiteral("CREATE TABLE P (ID INTEGER PRIMARY KEY)"),
                    QStringLiteral("CREATE TABLE F (ID INTEGER, P_ID INTEGER REFERENCES P (ID))")});
    const ConfiguracaoEmMemoria config;
    EXPECT_EQ(GetSQLAddForeignKeys(QStringLiteral("Firebird"), QStringLiteral("F"), QStringLiteral("SQLite"), base->conexao(),
                                   config.leitor()),
              QStringLiteral("MSG: Não à Foreign Key para a Tabela: (F)"));
    EXPECT_EQ(GetSQLDropForeignKeys(QStringLiteral("SQLite"), QStringLiteral("F"), base->conexao(), config.leitor()),
              QStringLiteral("MSG: Não à Foreign Key para a Tabela: (F)"));
}
