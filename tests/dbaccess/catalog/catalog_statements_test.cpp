// The texts the catalogue routines send, per kind: table lists (also of the kinds without
// a server here: SQL Server, Oracle, Sybase, Interbase), counts, the one-row cut of field
// lists and the row-limit probe.
#include "dbaccess/catalog/catalog_statements.h"

#include "tests/support/qt_printers.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// Returns a reader backed by valores: a name present in the map gives its value, and any other
// name gives the default passed in. The map is captured by value, so the reader stays valid after
// the caller's map is gone.
LeitorConfiguracao leitor(const QMap<QString, QString>& valores)
{
    return [valores](const QString& nome, const QString& padrao) { return valores.value(nome, padrao); };
}

}  // namespace

// A null sql means the kind has no statement and the connection's own table list is used. The last
// case shows that kinds match as written: "firebird" in lower case gets no statement.
TEST(MontarConsultaListaTabelas, EachKindAsksItsOwnCatalogue)
{
    using enum LeituraListaTabelas;
    // leitura is the way rows are read back: the first column, schema and table joined, or the
    // column TABELAS.
    struct Caso {
        const char* tipo;
        QMap<QString, QString> configuracao;
        const char* sql;   // nullptr: the connection's own table list
        LeituraListaTabelas leitura;
    };
    // Oracle with "N" gives the same text as with no setting, and only "S" switches to DBA_TABLES
    // with owners. Sybase keeps its statement for "X" as for no setting, and only "N" drops it.
    // The long runs of blanks inside the Firebird and Oracle texts are part of the expected text.
    const Caso casos[] = {
        {"Firebird", {},
         "SELECT CASE          WHEN UPPER(RB.RDB$RELATION_NAME) = RB.RDB$RELATION_NAME THEN RB.RDB$RELATION_NAME        "
         "ELSE          '\"'||TRIM(RB.RDB$RELATION_NAME)||'\"'        END TABELAS FROM RDB$RELATIONS RB WHERE "
         "RB.RDB$SYSTEM_FLAG = 0 ORDER BY 1",
         PrimeiraColuna},
        {"Interbase", {}, "SELECT RB.RDB$RELATION_NAME TABELAS FROM RDB$RELATIONS RB WHERE RB.RDB$SYSTEM_FLAG = 0 ORDER BY 1",
         PrimeiraColuna},
        {"SQLServer", {},
         "SELECT RTRIM(LTRIM(SC.[name]))+'.'+RTRIM(LTRIM(TB.[name])) AS TABELAS FROM SYS.TABLES TB LEFT JOIN sys.schemas "
         "SC ON SC.schema_id = TB.schema_id ",
         PrimeiraColuna},
        {"MySQL", {}, "SHOW TABLES", PrimeiraColuna},
        {"Oracle", {}, "SELECT US.TABLE_NAME AS TABELAS FROM USER_TABLES US ", PrimeiraColuna},
        {"Oracle", {{"OWNER_TABLE_ORACLE", "N"}}, "SELECT US.TABLE_NAME AS TABELAS FROM USER_TABLES US ", PrimeiraColuna},
        {"Oracle", {{"OWNER_TABLE_ORACLE", "S"}},
         "SELECT T.OWNER||'.'||T.TABLE_NAME AS TABELAS FROM DBA_TABLES T WHERE T.TABLE_NAME IN (SELECT US.TABLE_NAME      "
         "                  FROM USER_TABLES US                        WHERE US.TABLE_NAME = T.TABLE_NAME) ",
         PrimeiraColuna},
        {"PostgreSQL", {},
         "SELECT SCHEMANAME, TABLENAME FROM PG_CATALOG.PG_TABLES WHERE SCHEMANAME NOT IN ('pg_catalog', "
         "'information_schema', 'pg_toast') ORDER BY SCHEMANAME, TABLENAME",
         EsquemaETabela},
        {"SQLite", {}, "SELECT TBL_NAME AS TABELAS FROM SQLITE_MASTER WHERE TYPE = 'table'", ColunaTabelas},
        {"SyBase90", {},
         "SELECT SYSUSERPERM.USER_NAME||'.'||SYSTABLE.TABLE_NAME AS TABELAS FROM SYSTABLE JOIN SYSUSERPERM ON "
         "(SYSTABLE.CREATOR = SYSUSERPERM.USER_ID) ",
         ColunaTabelas},
        {"SyBase90", {{"DEFAULT_OWNER_SYBASE_OR", "X"}},
         "SELECT SYSUSERPERM.USER_NAME||'.'||SYSTABLE.TABLE_NAME AS TABELAS FROM SYSTABLE JOIN SYSUSERPERM ON "
         "(SYSTABLE.CREATOR = SYSUSERPERM.USER_ID) ",
         ColunaTabelas},
        {"SyBase90", {{"DEFAULT_OWNER_SYBASE_OR", "N"}}, nullptr, ColunaTabelas},
        {"ODBC", {}, nullptr, ColunaTabelas},
        {"Access", {}, nullptr, ColunaTabelas},
        {"Excel", {}, nullptr, ColunaTabelas},
        {"Paradox", {}, nullptr, ColunaTabelas},
        {"CSV", {}, nullptr, ColunaTabelas},
        {"firebird", {}, nullptr, ColunaTabelas},
    };
    for (const Caso& c : casos) {
        // The setting values go into the trace so that the cases of one kind can be told apart.
        SCOPED_TRACE(std::string(c.tipo) + " " + QStringList(c.configuracao.values()).join(QLatin1Char(',')).toStdString());
        const auto consulta = MontarConsultaListaTabelas(QLatin1String(c.tipo), leitor(c.configuracao));
        // For kinds without a statement only the absence is checked.
        if (!c.sql) {
            EXPECT_FALSE(consulta.has_value());
            continue;
        }
        // ASSERT stops this case before consulta is dereferenced when it holds no value.
        ASSERT_TRUE(consulta.has_value());
        EXPECT_EQ(consulta->sql, QString::fromLatin1(c.sql));
        EXPECT_EQ(consulta->leitura, c.leitura);
    }
}

// The table text is trimmed, so " CLIENTES " gives "FROM CLIENTES". A condition that is empty or
// all blanks adds no WHERE line, while any other is kept exactly as given after "WHERE ", so "
// FC.ID = 1 " yields two blanks. The ADO layer writes "AS QTD". Lines are joined with CRLF and the
// text has no trailing separator.
TEST(MontarSQLQtdRegistros, BuildsTheCountLineByLinePerLayer)
{
    struct Caso {
        const char* tabela;
        Layer camada;
        const char* condicao;
        bool colchetes;
        const char* sql;
    };
    const Caso casos[] = {
        {" CLIENTES ", Layer::DbExpress, "", false, "SELECT COUNT(1) QTD\r\nFROM CLIENTES"},
        {"VESK_CONVERSAO_CAMPOS FC", Layer::DbExpress, " FC.ID = 1 ", false,
         "SELECT COUNT(1) QTD\r\nFROM VESK_CONVERSAO_CAMPOS FC\r\nWHERE  FC.ID = 1 "},
        {"public.\"Pedidos\"", Layer::Zeos, "   ", false, "SELECT COUNT(1) QTD\r\nFROM public.\"Pedidos\""},
        {"clientes.csv", Layer::Ado, "", true, "SELECT COUNT(1) AS QTD\r\nFROM [clientes.csv]"},
        {"clientes", Layer::Ado, "ID > 2", false, "SELECT COUNT(1) AS QTD\r\nFROM clientes\r\nWHERE ID > 2"},
        // The brackets belong to the ADO layer only.
        {"CLIENTES", Layer::DbExpress, "", true, "SELECT COUNT(1) QTD\r\nFROM CLIENTES"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(MontarSQLQtdRegistros(QString::fromLatin1(c.tabela), c.camada, QString::fromLatin1(c.condicao), c.colchetes),
                  QString::fromLatin1(c.sql));
    }
}

// Kinds are matched as written, so "sqlserver" gets no keyword while "SQLServer" gets TOP. An
// empty value means the kind has no limit keyword.
TEST(PalavraLimiteDoTipo, FirstForFirebirdTopForSqlServerLikeKindsNoneOtherwise)
{
    const QMap<QString, QString> esperadas{
        {"Firebird", "FIRST"}, {"Interbase", "FIRST"}, {"SQLServer", "TOP"}, {"Excel", "TOP"}, {"Access", "TOP"},
        {"CSV", "TOP"},        {"SyBase90", "TOP"},    {"SyBaseX", "TOP"},    {"MySQL", ""},     {"PostgreSQL", ""},
        {"Oracle", ""},        {"SQLite", ""},         {"Paradox", ""},       {"ODBC", ""},      {"sqlserver", ""},
    };
    for (auto it = esperadas.begin(); it != esperadas.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(PalavraLimiteDoTipo(it.key()), it.value());
    }
}

// A text without SELECT is taken for a table and becomes a query that returns no rows, whatever
// the keyword. A query gets "SELECT <keyword> 1 " followed by the text after the first six
// letters: "SELECTIONS" leaves "IONS", giving "SELECT FIRST 1 IONS". With no keyword, MySQL and
// PostgreSQL append " LIMIT 1", Oracle wraps the text, and SQLite, Paradox and an ODBC source left
// without a keyword get the text unchanged.
TEST(MontarSQLListaCampos, CutsAQueryToOneRowInTheKindsSyntax)
{
    struct Caso {
        const char* texto;
        const char* tipo;
        const char* palavra;
        bool colchetes;
        const char* sql;
    };
    // A lower-case "select distinct" is recognised and rewritten in upper case, as the Access case
    // shows. DISTINCTIVO is not taken for DISTINCT. Sybase and Firebird place their limit before
    // DISTINCT.
    const Caso casos[] = {
        // A table name selects no rows; the ADO brackets go around it.
        {"CLIENTES", "Firebird", "FIRST", false, "SELECT * FROM CLIENTES WHERE 0 = 1 "},
        {"clientes.csv", "CSV", "TOP", true, "SELECT * FROM [clientes.csv] WHERE 0 = 1 "},
        {"public.\"Pedidos\"", "PostgreSQL", "", false, "SELECT * FROM public.\"Pedidos\" WHERE 0 = 1 "},
        // The text from position 7 follows the keyword: two blanks before the first item.
        {"SELECT A, B FROM T", "Firebird", "FIRST", false, "SELECT FIRST 1  A, B FROM T"},
        {"SELECT A FROM T", "Interbase", "FIRST", false, "SELECT FIRST 1  A FROM T"},
        {"  SELECT A, B FROM T", "Firebird", "FIRST", false, "SELECT FIRST 1 A, B FROM T"},
        // A first item that holds the keyword is taken for a limit already, even inside a name.
        {"SELECT FIRST 5 A, B FROM T", "Firebird", "FIRST", false, "SELECT FIRST 5 A, B FROM T"},
        {"SELECT TOPICO, B FROM T", "SQLServer", "TOP", false, "SELECT TOPICO, B FROM T"},
        {"SELECT TOP 3 A FROM T", "SQLServer", "TOP", false, "SELECT TOP 3 A FROM T"},
        // DISTINCT comes before TOP for SQL Server, Access and CSV only.
        {"SELECT DISTINCT A FROM T", "SQLServer", "TOP", false, "SELECT DISTINCT TOP 1 A FROM T"},
        {"select distinct a, b from t", "Access", "TOP", false, "SELECT DISTINCT TOP 1 a, b from t"},
        {"SELECT DISTINCT A FROM [x.csv]", "CSV", "TOP", false, "SELECT DISTINCT TOP 1 A FROM [x.csv]"},
        {"SELECT DISTINCT A FROM T", "Firebird", "FIRST", false, "SELECT FIRST 1  DISTINCT A FROM T"},
        {"SELECT DISTINCTIVO FROM T", "SQLServer", "TOP", false, "SELECT TOP 1  DISTINCTIVO FROM T"},
        {"SELECT A FROM [Plan1$]", "Excel", "TOP", false, "SELECT TOP 1  A FROM [Plan1$]"},
        {"SELECT A, B FROM dba.T", "SyBase90", "TOP", false, "SELECT TOP 1  A, B FROM dba.T"},
        {"SELECT DISTINCT A FROM dba.T", "SyBase90", "TOP", false, "SELECT TOP 1  DISTINCT A FROM dba.T"},
        {"dba.T", "SyBase90", "TOP", true, "SELECT * FROM [dba.T] WHERE 0 = 1 "},
        // An ODBC source gets the keyword its data source accepted.
        {"SELECT A, B FROM T", "ODBC", "TOP", false, "SELECT TOP 1  A, B FROM T"},
        {"SELECT A, B FROM T", "ODBC", "", false, "SELECT A, B FROM T"},
        // LIMIT 1 is appended even after a LIMIT clause; Oracle wraps the text.
        {"SELECT A FROM T LIMIT 5", "MySQL", "", false, "SELECT A FROM T LIMIT 5 LIMIT 1"},
        {"SELECT A FROM T", "PostgreSQL", "", false, "SELECT A FROM T LIMIT 1"},
        {"SELECT A FROM T", "Oracle", "", false, "SELECT * FROM (SELECT A FROM T) WHERE ROWNUM <= 1"},
        {"SELECT A FROM T", "SQLite", "", false, "SELECT A FROM T"},
        {"SELECT A FROM T", "Paradox", "", false, "SELECT A FROM T"},
        // A name holding the letters SELECT is taken for a query and cut as one.
        {"SELECTIONS", "Firebird", "FIRST", false, "SELECT FIRST 1 IONS"},
        {"SELECTIONS", "MySQL", "", false, "SELECTIONS LIMIT 1"},
    };
    // The keyword is passed separately from the kind, which is how an ODBC source is given the
    // keyword its data source accepted.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + ": " + c.texto);
        EXPECT_EQ(MontarSQLListaCampos(QString::fromLatin1(c.texto), QLatin1String(c.tipo), QLatin1String(c.palavra),
                                       c.colchetes),
                  QString::fromLatin1(c.sql));
    }
}

// For a query, the candidates are the FIRST form followed by the TOP form, each built like
// MontarSQLListaCampos for that keyword. There are none when the text examined holds FIRST or TOP
// in upper case. "STOPS" holds TOP, so "SELECT NOME FROM STOPS" gets none, and a bare table name
// gets none either.
TEST(CandidatosPrimeiroRegistro, TriesFirstThenTopUnlessTheTextLimitsItsRows)
{
    struct Caso {
        const char* texto;
        QStringList candidatos;
    };
    const Caso casos[] = {
        {"SELECT A, B FROM T", {"SELECT FIRST 1  A, B FROM T", "SELECT TOP 1  A, B FROM T"}},
        {"SELECT A FROM T", {"SELECT FIRST 1  A FROM T", "SELECT TOP 1  A FROM T"}},
        {"SELECT FIRST 2 A, B FROM T", {}},
        {"SELECT TOP 2 A FROM T", {}},
        // Compared as written: a lower-case keyword is no limit.
        {"SELECT top 2 a, b FROM t", {"SELECT FIRST 1  top 2 a, b FROM t", "SELECT TOP 1  top 2 a, b FROM t"}},
        // Without a comma the whole text is looked at.
        {"SELECT NOME FROM STOPS", {}},
        {"CLIENTES", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(CandidatosPrimeiroRegistro(QString::fromLatin1(c.texto)), c.candidatos);
    }
}

// A fixed text with one placeholder for the table name. It leaves out views (RDB$VIEW_BLR not
// null) and system relations, and a null system flag counts as 0 through COALESCE.
TEST(SQLExisteTabelaFirebird, LooksUpUserTablesByABoundName)
{
    EXPECT_EQ(SQLExisteTabelaFirebird(),
              QStringLiteral("SELECT R.RDB$RELATION_NAME\r\nFROM RDB$RELATIONS R\r\nWHERE R.RDB$RELATION_NAME = ?\r\n"
                             " AND  R.RDB$VIEW_BLR IS NULL\r\n AND  COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"));
}
