/*
 * Checks how index lists are built, turned into DDL for each target kind, and read back from real
 * catalogues. AddIndiceLista fills a ListaIndices. MontarSQLCreateIndices and MontarSQLDropIndices
 * turn a list into statements joined by ';'. MontarConsultaIndices builds catalogue queries with
 * bound names. GetIndicesTabela, GetSQLCreateIndices and GetSQLDropIndices work on open
 * connections. The string tests share listaExemplo, which holds one index of each type code.
 * descrever flattens any list into comparable text lines. The real-database tests list a source
 * table, recreate its indexes on a fresh target that already holds the tables, drop them again,
 * and then expect the empty-catalogue messages.
 */
#include "dbaccess/ddl/index_catalog.h"
#include "dbaccess/ddl/index_statements.h"

#include "tests/dbaccess/dialect_test_support.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using Configuracao = std::initializer_list<std::pair<QString, QString>>;

// Table-name prefix setting: with it, target table CLIENTES is written TB_CLIENTES, and a
// PostgreSQL target turns source vendas.CLIENTES into public.TB_CLIENTES.
const std::pair<QString, QString> kPrefixo{QStringLiteral("PREFIXO_TABELAS_DEST"), QStringLiteral("TB_")};
// Oracle owner setting: with it, Oracle statements qualify the table as system.CLIENTES, and the
// catalogue query binds the owner from the table's qualifier instead of comparing with USER.
const std::pair<QString, QString> kOwnerOracleS{QStringLiteral("OWNER_TABLE_ORACLE"), QStringLiteral("S")};

// Three entries, one per type code I, IU and U, all with an empty direction list. The first name
// carries surrounding spaces so that trimming shows in the output.
ListaIndices listaExemplo()
{
    ListaIndices lista;
    AddIndiceLista(lista, QStringLiteral(" IDX_NOME "), QStringLiteral("I"), QStringLiteral("NOME, CIDADE"), QString());
    AddIndiceLista(lista, QStringLiteral("IDX_CODIGO"), QStringLiteral("IU"), QStringLiteral("CODIGO"), QString());
    AddIndiceLista(lista, QStringLiteral("UNQ_EMAIL"), QStringLiteral("U"), QStringLiteral("EMAIL"), QString());
    return lista;
}

// Joins the four fields of each entry with '|' and keeps list order. An empty FIELDSASCDESC leaves
// a trailing '|', as in "IDX_CODIGO|IU|CODIGO|".
QStringList descrever(const ListaIndices& lista)
{
    QStringList linhas;
    for (const IndiceTabela& i : lista)
        linhas << i.INDEXNAME + QLatin1Char('|') + i.TYPEINDEX + QLatin1Char('|') + i.FIELDSINDEX + QLatin1Char('|')
                      + i.FIELDSASCDESC;
    return linhas;
}

// MySQL hands its indexes over in an order of its own (unique ones first).
QStringList ordenados(QStringList linhas)
{
    // Case-sensitive lexical sort, applied to both the actual and the expected side, so that lists
    // differing only in order compare equal.
    linhas.sort();
    return linhas;
}

}  // namespace

// The stored name must come out as "IDX_NOME", with the spaces of " IDX_NOME " gone.
TEST(AddIndiceLista, AppendsTheFourValuesTrimmed)
{
    const ListaIndices lista = listaExemplo();
    EXPECT_EQ(descrever(lista), QStringList({QStringLiteral("IDX_NOME|I|NOME, CIDADE|"), QStringLiteral("IDX_CODIGO|IU|CODIGO|"),
                                             QStringLiteral("UNQ_EMAIL|U|EMAIL|")}));
}

TEST(MontarSQLCreateIndices, StatementsPerTargetKindAndIndexType)
{
    // destino is the target kind, origem the source kind, and tabela the table as the source lists
    // it. esperado is the whole concatenated output, where an empty string means the kind gets no
    // statements.
    const struct {
        const char* destino;
        const char* origem;
        const char* tabela;
        Configuracao configuracao;
        const char* esperado;
    } casos[] = {
        {"Firebird", "Firebird", "CLIENTES", {},
         "CREATE INDEX IDX_NOME ON CLIENTES (NOME, CIDADE);CREATE UNIQUE INDEX IDX_CODIGO ON CLIENTES (CODIGO);"
         "ALTER TABLE CLIENTES ADD CONSTRAINT UNQ_EMAIL UNIQUE (EMAIL);"},
        {"Interbase", "Firebird", "CLIENTES", {kPrefixo},
         "CREATE INDEX IDX_NOME ON TB_CLIENTES (NOME, CIDADE);CREATE UNIQUE INDEX IDX_CODIGO ON TB_CLIENTES (CODIGO);"
         "ALTER TABLE TB_CLIENTES ADD CONSTRAINT UNQ_EMAIL UNIQUE (EMAIL);"},
        {"PostgreSQL", "SQLServer", "vendas.CLIENTES", {kPrefixo},
         "CREATE INDEX IDX_NOME ON public.TB_CLIENTES(NOME, CIDADE);CREATE UNIQUE INDEX IDX_CODIGO ON public.TB_CLIENTES "
         "(CODIGO);ALTER TABLE public.TB_CLIENTES ADD CONSTRAINT UNQ_EMAIL UNIQUE (EMAIL);"},
        {"SQLServer", "Firebird", "CLIENTES", {kPrefixo},
         "CREATE INDEX IDX_NOME ON dbo.TB_CLIENTES (NOME, CIDADE);CREATE UNIQUE INDEX IDX_CODIGO ON dbo.TB_CLIENTES "
         "(CODIGO);CREATE UNIQUE INDEX UNQ_EMAIL ON dbo.TB_CLIENTES (EMAIL);"},
        {"Oracle", "Firebird", "CLIENTES", {},
         "CREATE INDEX IDX_NOME ON CLIENTES (NOME, CIDADE);CREATE UNIQUE INDEX IDX_CODIGO ON CLIENTES (CODIGO);"
         "CREATE UNIQUE INDEX UNQ_EMAIL ON CLIENTES (EMAIL);"},
        {"Oracle", "Firebird", "CLIENTES", {kOwnerOracleS},
         "CREATE INDEX IDX_NOME ON system.CLIENTES (NOME, CIDADE);CREATE UNIQUE INDEX IDX_CODIGO ON system.CLIENTES "
         "(CODIGO);CREATE UNIQUE INDEX UNQ_EMAIL ON system.CLIENTES (EMAIL);"},
        {"MySQL", "PostgreSQL", "public.CLIENTES", {},
         "ALTER TABLE CLIENTES ADD INDEX IDX_NOME (NOME, CIDADE);ALTER TABLE CLIENTES ADD UNIQUE INDEX IDX_CODIGO "
         "(CODIGO);ALTER TABLE CLIENTES ADD UNIQUE INDEX UNQ_EMAIL (EMAIL);"},
        {" MySQL ", "PostgreSQL", "public.CLIENTES", {},
         "ALTER TABLE CLIENTES ADD INDEX IDX_NOME (NOME, CIDADE);ALTER TABLE CLIENTES ADD UNIQUE INDEX IDX_CODIGO "
         "(CODIGO);ALTER TABLE CLIENTES ADD UNIQUE INDEX UNQ_EMAIL (EMAIL);"},
        {"SQLite", "Firebird", "CLIENTES", {}, ""},
        {"Access", "Firebird", "CLIENTES", {}, ""},
        {"ODBC", "Firebird", "CLIENTES", {}, ""},
    };
    // Type U becomes ADD CONSTRAINT ... UNIQUE on the "Firebird", "Interbase" and "PostgreSQL"
    // targets. It becomes CREATE UNIQUE INDEX on "SQLServer" and "Oracle", and ADD UNIQUE INDEX on
    // "MySQL". The source qualifier is dropped, and "PostgreSQL" and "SQLServer" add their own
    // schema. " MySQL " with spaces gives the same text as "MySQL".
    for (const auto& c : casos) {
        // Two cases share "Oracle" and two share a "MySQL" target, so the trace names both kinds.
        SCOPED_TRACE(std::string(c.origem) + " -> " + c.destino);
        // A fresh configuration per case keeps one case's settings from reaching the next.
        const ConfiguracaoEmMemoria config(c.configuracao);
        EXPECT_EQ(MontarSQLCreateIndices(listaExemplo(), QLatin1String(c.destino), QLatin1String(c.tabela),
                                         QLatin1String(c.origem), config.leitor()),
                  QLatin1String(c.esperado));
    }
}

// Covers names the target rejects: long ones, non-ASCII ones and reserved words.
TEST(MontarSQLCreateIndices, NamesTheTargetRefusesAreQuotedOrShortened)
{
    ListaIndices lista;
    // This name has 37 characters, and "descrição" is not ASCII.
    AddIndiceLista(lista, QStringLiteral("itens_pedido_pedido_id_produto_id_idx"), QStringLiteral("I"),
                   QStringLiteral("pedido_id, descrição"), QString());
    // "order" and "user" are SQL words. "Firebird" quotes both, while "MySQL" backquotes only the
    // index name and leaves the column user bare.
    AddIndiceLista(lista, QStringLiteral("order"), QStringLiteral("IU"), QStringLiteral("user"), QString());
    const ConfiguracaoEmMemoria config;
    // The source's "public." qualifier is dropped, so the table appears as plain itens.
    const QString firebird = MontarSQLCreateIndices(lista, QStringLiteral("Firebird"), QStringLiteral("public.itens"),
                                                    QStringLiteral("PostgreSQL"), config.leitor());
    // Only the kept prefix is pinned, not the shortened tail. The non-ASCII column is quoted and
    // upper-cased.
    EXPECT_TRUE(firebird.startsWith(QStringLiteral("CREATE INDEX itens_pedido_pedido_id_")));
    EXPECT_TRUE(firebird.contains(QStringLiteral(" ON itens (pedido_id, \"DESCRIÇÃO\");"))) << firebird.toStdString();
    EXPECT_TRUE(firebird.endsWith(QStringLiteral("CREATE UNIQUE INDEX \"order\" ON itens (\"user\");"))) << firebird.toStdString();
    // mid(1) passes only the "order" entry.
    EXPECT_EQ(MontarSQLCreateIndices(lista.mid(1), QStringLiteral("MySQL"), QStringLiteral("itens"), QStringLiteral("MySQL"),
                                     config.leitor()),
              QStringLiteral("ALTER TABLE itens ADD UNIQUE INDEX `order` (user);"));
}

// The optional callback lets the builder write a column exactly as the target catalogue spells it.
TEST(MontarSQLCreateIndices, ColumnsOfATableTheTargetHoldsAreNamedAsItsCatalogueHoldsThem)
{
    // The target holds "Nome" in mixed case on CLIENTES (as psql or isql made it) and no
    // CIDADE column there; it does not hold PEDIDOS.
    QStringList perguntas;
    // Records each question as "table.column". It returns "Nome" only for NOME, in any case, on
    // "public.clientes" or "CLIENTES", and an empty string otherwise. An empty answer leaves the
    // column as the list has it.
    const ColunaNoCatalogoDestino noDestino = [&perguntas](const QString& tabela, const QString& coluna) {
        perguntas << tabela + QLatin1Char('.') + coluna;
        if (tabela != QLatin1String("public.clientes") && tabela != QLatin1String("CLIENTES"))
            return QString();
        return coluna.compare(QLatin1String("NOME"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Nome") : QString();
    };
    ListaIndices lista;
    AddIndiceLista(lista, QStringLiteral("IDX_NOME"), QStringLiteral("I"), QStringLiteral("NOME, CIDADE"), QString());
    const ConfiguracaoEmMemoria config;
    // "Nome" differs from the listed NOME, so it is quoted. CIDADE gets an empty answer and stays
    // bare.
    EXPECT_EQ(MontarSQLCreateIndices(lista, QStringLiteral("PostgreSQL"), QStringLiteral("public.clientes"),
                                     QStringLiteral("PostgreSQL"), config.leitor(), noDestino),
              QStringLiteral("CREATE INDEX IDX_NOME ON public.clientes(\"Nome\", CIDADE);"));
    // One question per column, in list order, with the table name exactly as passed.
    EXPECT_EQ(perguntas, (QStringList{QStringLiteral("public.clientes.NOME"), QStringLiteral("public.clientes.CIDADE")}));
    // The "Firebird" target asks too, with the unqualified name.
    EXPECT_EQ(MontarSQLCreateIndices(lista, QStringLiteral("Firebird"), QStringLiteral("CLIENTES"), QStringLiteral("Firebird"),
                                     config.leitor(), noDestino),
              QStringLiteral("CREATE INDEX IDX_NOME ON CLIENTES (\"Nome\", CIDADE);"));
    // A table the target does not hold: the columns as CREATE TABLE writes them.
    EXPECT_EQ(MontarSQLCreateIndices(lista, QStringLiteral("PostgreSQL"), QStringLiteral("public.pedidos"),
                                     QStringLiteral("PostgreSQL"), config.leitor(), noDestino),
              QStringLiteral("CREATE INDEX IDX_NOME ON public.pedidos(NOME, CIDADE);"));
    // Kinds that find columns whatever their case are not asked.
    perguntas.clear();
    // For "MySQL" the callback is never called, so perguntas stays empty.
    EXPECT_EQ(MontarSQLCreateIndices(lista, QStringLiteral("MySQL"), QStringLiteral("CLIENTES"), QStringLiteral("MySQL"),
                                     config.leitor(), noDestino),
              QStringLiteral("ALTER TABLE CLIENTES ADD INDEX IDX_NOME (NOME, CIDADE);"));
    EXPECT_TRUE(perguntas.isEmpty());
}

// The table as the target's list gives it, written exactly: a name that stands bare on the
// kind loses quotes that kind does not use.
TEST(MontarSQLDropIndices, StatementsPerKindWithTheListedTableExactly)
{
    // tipo is the kind whose drop statements are built. An empty esperado means no statements.
    const struct {
        const char* tipo;
        const char* esperado;
    } casos[] = {
        {"Firebird", "DROP INDEX IDX_NOME;DROP INDEX IDX_CODIGO;ALTER TABLE \"Tab\" DROP CONSTRAINT UNQ_EMAIL;"},
        {"Interbase", "DROP INDEX IDX_NOME;DROP INDEX IDX_CODIGO;ALTER TABLE \"Tab\" DROP CONSTRAINT UNQ_EMAIL;"},
        {"SQLServer", "DROP INDEX IDX_NOME ON Tab;DROP INDEX IDX_CODIGO ON Tab;DROP INDEX UNQ_EMAIL ON Tab;"},
        {"MySQL",
         "ALTER TABLE Tab DROP INDEX IDX_NOME;ALTER TABLE Tab DROP INDEX IDX_CODIGO;ALTER TABLE Tab DROP INDEX "
         "UNQ_EMAIL;"},
        {"PostgreSQL",
         "DROP INDEX \"IDX_NOME\";DROP INDEX \"IDX_CODIGO\";ALTER TABLE \"Tab\" DROP CONSTRAINT \"UNQ_EMAIL\";"},
        {"Oracle", "DROP INDEX IDX_NOME;DROP INDEX IDX_CODIGO;DROP INDEX UNQ_EMAIL;"},
        {"SQLite", ""},
        {"Access", ""},
    };
    // The table is passed already quoted as "\"Tab\"". The "Firebird", "Interbase" and
    // "PostgreSQL" kinds keep the quotes in ALTER TABLE, while "SQLServer" and "MySQL" strip them.
    // "PostgreSQL" also quotes each index name, and "Oracle" drops by index name alone.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(MontarSQLDropIndices(listaExemplo(), QLatin1String(c.tipo), QStringLiteral("\"Tab\"")), QLatin1String(c.esperado));
    }
}

TEST(MontarConsultaIndices, CatalogueQueriesOfKindsWithoutServerHereTakeBoundNames)
{
    const ConfiguracaoEmMemoria config;
    // For "SQLServer" the qualified name is split and bound: table first, then schema.
    const std::optional<ConsultaCatalogoDDL> sqlServer =
        MontarConsultaIndices(QStringLiteral("SQLServer"), QStringLiteral("vendas.CLIENTES"), config.leitor());
    ASSERT_TRUE(sqlServer);
    EXPECT_TRUE(sqlServer->sql.startsWith(QStringLiteral("SELECT I.OBJECT_ID, I.INDEX_ID, I.NAME AS INDEXNAME")));
    // Statement lines are joined with "\r\n", and these checks match that separator exactly.
    EXPECT_TRUE(sqlServer->sql.contains(QStringLiteral("\r\nWHERE I.TYPE = 2\r\n AND I.IS_PRIMARY_KEY = 0")));
    ASSERT_EQ(sqlServer->parametros.size(), 2);
    EXPECT_EQ(sqlServer->parametros[0].second.toString(), QStringLiteral("CLIENTES"));
    EXPECT_EQ(sqlServer->parametros[1].second.toString(), QStringLiteral("vendas"));
    // The configured schema without the "." the setting carries.
    const std::optional<ConsultaCatalogoDDL> padrao =
        MontarConsultaIndices(QStringLiteral("SQLServer"), QStringLiteral("CLIENTES"), config.leitor());
    // With no qualifier the schema comes from the default configuration, giving "dbo".
    EXPECT_EQ(padrao->parametros[1].second.toString(), QStringLiteral("dbo"));

    const std::optional<ConsultaCatalogoDDL> oracleN =
        MontarConsultaIndices(QStringLiteral("Oracle"), QStringLiteral("CLIENTES"), config.leitor());
    // Without the owner setting, the owner is compared with USER and not bound.
    EXPECT_TRUE(oracleN->sql.contains(QStringLiteral("WHERE I.TABLE_NAME = :TABELA\r\n AND I.OWNER = USER\r\n AND I.INDEX_NAME NOT IN")));
    const ConfiguracaoEmMemoria owner({kOwnerOracleS});
    const std::optional<ConsultaCatalogoDDL> oracleS =
        MontarConsultaIndices(QStringLiteral("Oracle"), QStringLiteral("HR.CLIENTES"), owner.leitor());
    // With the owner setting, the owner becomes the :SCHEMA parameter, filled from "HR" in
    // "HR.CLIENTES".
    EXPECT_TRUE(oracleS->sql.contains(QStringLiteral(" AND I.OWNER = :SCHEMA\r\n")));
    EXPECT_EQ(oracleS->parametros[1].second.toString(), QStringLiteral("HR"));

    // These kinds have no catalogue query, so the optional is empty.
    for (const char* tipo : {"SQLite", "ODBC", "Access", "CSV", "SyBase90"})
        EXPECT_FALSE(MontarConsultaIndices(QLatin1String(tipo), QStringLiteral("X"), config.leitor())) << tipo;
}

// ---- real catalogues ----

namespace {

// One real-database case. The first two fixture statements create the tables and the rest create
// indexes. esperados is in descrever's format.
struct CasoIndices {
    const char* tipo;
    const char* tabela;          // as listed
    QStringList fixture;
    QStringList esperados;       // name|type|columns|
};

// Makes failure output print the kind instead of the struct's raw bytes.
void PrintTo(const CasoIndices& c, std::ostream* os) { *os << c.tipo; }

class IndicesReais : public ::testing::TestWithParam<CasoIndices> {};

// CLIENTES and PEDIDOS must stay first, because the target receives only mid(0, 2). The descending
// index tests whether direction survives.
const QStringList kTabelasFirebird{
    QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, CODIGO INTEGER NOT NULL, NOME VARCHAR(60), "
                   "CIDADE VARCHAR(40), EMAIL VARCHAR(80))"),
    QStringLiteral("CREATE TABLE PEDIDOS (ID INTEGER NOT NULL PRIMARY KEY, CLIENTE_ID INTEGER, "
                   "CONSTRAINT FK_PEDIDOS_CLIENTES FOREIGN KEY (CLIENTE_ID) REFERENCES CLIENTES (ID))"),
    QStringLiteral("CREATE INDEX IDX_NOME_CIDADE ON CLIENTES (NOME, CIDADE)"),
    QStringLiteral("CREATE UNIQUE INDEX IDX_CODIGO ON CLIENTES (CODIGO)"),
    QStringLiteral("ALTER TABLE CLIENTES ADD CONSTRAINT UNQ_EMAIL UNIQUE (EMAIL)"),
    QStringLiteral("CREATE DESCENDING INDEX IDX_CIDADE_DESC ON CLIENTES (CIDADE)"),
};

// idx_nome_lower does not appear in the expected list, so the listing must skip expression
// indexes.
const QStringList kTabelasPostgreSQL{
    QStringLiteral("CREATE TABLE clientes (id INTEGER NOT NULL PRIMARY KEY, codigo INTEGER NOT NULL, nome VARCHAR(60), "
                   "cidade VARCHAR(40), email VARCHAR(80))"),
    QStringLiteral("CREATE TABLE pedidos (id INTEGER NOT NULL PRIMARY KEY, cliente_id INTEGER, "
                   "CONSTRAINT fk_pedidos_clientes FOREIGN KEY (cliente_id) REFERENCES clientes (id))"),
    QStringLiteral("CREATE INDEX idx_nome_cidade ON clientes (nome, cidade)"),
    QStringLiteral("CREATE UNIQUE INDEX idx_codigo ON clientes (codigo)"),
    QStringLiteral("ALTER TABLE clientes ADD CONSTRAINT unq_email UNIQUE (email)"),
    QStringLiteral("CREATE INDEX idx_cidade_desc ON clientes (cidade DESC)"),
    // An expression index has no plain columns to recreate.
    QStringLiteral("CREATE INDEX idx_nome_lower ON clientes (lower(nome))"),
};

// The same shape as the "PostgreSQL" fixture, without the expression index. The foreign key on
// pedidos lets the catalogue show an index it owns.
const QStringList kTabelasMySQL{
    QStringLiteral("CREATE TABLE clientes (id INTEGER NOT NULL PRIMARY KEY, codigo INTEGER NOT NULL, nome VARCHAR(60), "
                   "cidade VARCHAR(40), email VARCHAR(80))"),
    QStringLiteral("CREATE TABLE pedidos (id INTEGER NOT NULL PRIMARY KEY, cliente_id INTEGER, "
                   "CONSTRAINT fk_pedidos_clientes FOREIGN KEY (cliente_id) REFERENCES clientes (id))"),
    QStringLiteral("CREATE INDEX idx_nome_cidade ON clientes (nome, cidade)"),
    QStringLiteral("CREATE UNIQUE INDEX idx_codigo ON clientes (codigo)"),
    QStringLiteral("ALTER TABLE clientes ADD CONSTRAINT unq_email UNIQUE (email)"),
    QStringLiteral("CREATE INDEX idx_cidade_desc ON clientes (cidade DESC)"),
};

}  // namespace

TEST_P(IndicesReais, CatalogueListsIndexesThenTheyAreRecreatedAndDropped)
{
    const CasoIndices& c = GetParam();
    // The source gets the whole fixture, tables and indexes.
    ABRIR_BASE_REAL(origem, QLatin1String(c.tipo));
    origem->executar(c.fixture);
    const ConfiguracaoEmMemoria config;
    // Both sides are sorted, because catalogues return indexes in their own order.
    EXPECT_EQ(ordenados(descrever(GetIndicesTabela(QLatin1String(c.tabela), origem->tipo(), origem->conexao(), config.leitor()))),
              ordenados(c.esperados));

    // The same kind as target: the tables first, then the generated statements one by one.
    ABRIR_BASE_REAL(destino, QLatin1String(c.tipo));
    // The target gets only the two tables, so every index comes from the generated statements.
    destino->executar(c.fixture.mid(0, 2));
    // Reads the source catalogue through origem's connection and writes statements for the target
    // kind.
    const QString criar = GetSQLCreateIndices(destino->tipo(), QLatin1String(c.tabela), origem->tipo(), origem->conexao(),
                                              config.leitor());
    // The result is statements joined by ';', each ending in one. Splitting with SkipEmptyParts
    // drops the empty tail, and each statement is then run on its own.
    for (const QString& comando : criar.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        destino->executar({comando});
    // Listing the target must match the source listing, so type codes such as IU and U survive the
    // round trip.
    QStringList recriados = descrever(GetIndicesTabela(QLatin1String(c.tabela), destino->tipo(), destino->conexao(),
                                                       config.leitor()));
    EXPECT_EQ(ordenados(recriados), ordenados(c.esperados));

    // Drop statements are built from the target's own catalogue.
    const QString remover = GetSQLDropIndices(destino->tipo(), QLatin1String(c.tabela), destino->conexao(), config.leitor());
    for (const QString& comando : remover.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        destino->executar({comando});
    EXPECT_TRUE(GetIndicesTabela(QLatin1String(c.tabela), destino->tipo(), destino->conexao(), config.leitor()).isEmpty());
    // With no indexes left, the drop builder returns a "MSG:" text naming the table instead of
    // SQL.
    EXPECT_EQ(GetSQLDropIndices(destino->tipo(), QLatin1String(c.tabela), destino->conexao(), config.leitor()),
              QStringLiteral("MSG: Não à Indices/Uniques para a Tabela: (%1)").arg(QLatin1String(c.tabela)));
    // Creating from the now-empty target gives the other "MSG:" text, whatever the target kind.
    EXPECT_EQ(GetSQLCreateIndices(QStringLiteral("Firebird"), QLatin1String(c.tabela), destino->tipo(), destino->conexao(),
                                  config.leitor()),
              QStringLiteral("MSG: Não à Indice para a Tabela: (%1)").arg(QLatin1String(c.tabela)));
}

// Each case is named by its kind. The "MySQL" expectations give idx_codigo type U, not IU.
INSTANTIATE_TEST_SUITE_P(
    PorTipo, IndicesReais,
    ::testing::Values(
        // Firebird tells unique indexes from unique constraints; its descending index comes
        // back as a plain one (directions are not kept).
        CasoIndices{"Firebird", "CLIENTES", kTabelasFirebird,
                    {QStringLiteral("IDX_CIDADE_DESC|I|CIDADE|"), QStringLiteral("IDX_CODIGO|IU|CODIGO|"),
                     QStringLiteral("IDX_NOME_CIDADE|I|NOME, CIDADE|"), QStringLiteral("UNQ_EMAIL|U|EMAIL|")}},
        CasoIndices{"PostgreSQL", "public.clientes", kTabelasPostgreSQL,
                    {QStringLiteral("idx_cidade_desc|I|cidade|"), QStringLiteral("idx_codigo|IU|codigo|"),
                     QStringLiteral("idx_nome_cidade|I|nome, cidade|"), QStringLiteral("unq_email|U|email|")}},
        // MySQL does not tell the two unique forms apart; the index it keeps for a foreign
        // key belongs to the key and is not listed.
        CasoIndices{"MySQL", "clientes", kTabelasMySQL,
                    {QStringLiteral("idx_nome_cidade|I|nome, cidade|"), QStringLiteral("idx_codigo|U|codigo|"),
                     QStringLiteral("unq_email|U|email|"), QStringLiteral("idx_cidade_desc|I|cidade|")}}),
    [](const ::testing::TestParamInfo<CasoIndices>& info) { return std::string(info.param.tipo); });

// pedidos holds only a primary key and a foreign key, so it lists nothing.
TEST(IndicesReais, MySqlLeavesOutTheIndexOfAForeignKey)
{
    ABRIR_BASE_REAL(base, QStringLiteral("MySQL"));
    base->executar(kTabelasMySQL.mid(0, 2));
    const ConfiguracaoEmMemoria config;
    EXPECT_TRUE(GetIndicesTabela(QStringLiteral("pedidos"), base->tipo(), base->conexao(), config.leitor()).isEmpty());
}

// SQLite has an index here but no catalogue query, so both builders return messages.
TEST(IndicesReais, KindsWithoutCatalogueQueriesGiveTheMessages)
{
    ABRIR_BASE_REAL(base, QStringLiteral("SQLite"));
    base->executar({QStringLiteral("CREATE TABLE T (A INTEGER, B INTEGER)"), QStringLiteral("CREATE INDEX IDX_A ON T (A)")});
    const ConfiguracaoEmMemoria config;
    // " T " is trimmed to T in the message.
    EXPECT_EQ(GetSQLCreateIndices(QStringLiteral("Firebird"), QStringLiteral(" T "), QStringLiteral("SQLite"), base->conexao(),
                                  config.leitor()),
              QStringLiteral("MSG: Não à Indice para a Tabela: (T)"));
    EXPECT_EQ(GetSQLDropIndices(QStringLiteral("SQLite"), QStringLiteral("T"), base->conexao(), config.leitor()),
              QStringLiteral("MSG: Não à Indices/Uniques para a Tabela: (T)"));
}
