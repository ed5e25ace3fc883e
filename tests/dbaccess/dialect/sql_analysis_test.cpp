/*
 * Checks the text helpers of the SQL editor and the statement builders. They find procedural
 * blocks, strip comments from file-source queries, pick the words after a keyword and pad text
 * with blanks. They also grow the auto-completion entries from FROM and JOIN aliases and load an
 * editor style's keywords. The completion tests read field names from a real SQLite base through a
 * callback. A table that base does not hold makes the callback throw, and the code under test must
 * pass over it.
 */
#include "dbaccess/dialect/sql_analysis.h"

#include "dbaccess/dialect/reserved_words.h"
#include "tests/dbaccess/dialect_test_support.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

// SemBlocoPL is true when no marker is found. The markers are BLOCK, PROCEDURE, FUNCTION or
// DECLARE anywhere, ignoring case, or BEGIN together with END;. Quoted strings are searched too,
// so 'begin' || 'end;' counts as a block. An empty text has no block.
TEST(SemBlocoPL, FindsProceduralBlocksBySubstring)
{
    struct Caso {
        const char* sql;
        bool semBloco;
    };
    const Caso casos[] = {
        {"SELECT * FROM CLIENTES", true},
        {"insert into t values (1); update t set a = 2;", true},
        {"EXECUTE BLOCK AS BEGIN END", false},
        {"select * from blocked", false},                    // a word that merely contains BLOCK
        {"create or alter procedure p as begin end", false},
        {"CREATE OR REPLACE FUNCTION f()", false},
        {"declare x int", false},
        {"SELECT * FROM DECLARED", false},
        {"begin insert into t values (1); end;", false},
        {"BEGIN TRANSACTION", true},                         // BEGIN without END;
        {"SELECT 'END;' FROM T", true},                      // END; without BEGIN
        {"SELECT 'begin' || 'end;' FROM T", false},
        {"", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(SemBlocoPL(QString::fromUtf8(c.sql)), c.semBloco);
    }
}

TEST(RemoverComentariosSQL, RemovesCommentsOfFileSourcesOnly)
{
    struct Caso {
        const char* tipo;
        const char* sql;
        const char* resultado;
    };
    const Caso casos[] = {
        {"CSV", "SELECT * FROM T /* nota */", "SELECT * FROM T"},
        {"Excel", "SELECT {nota} A FROM T", "SELECT  A FROM T"},
        {"Access", "SELECT A /* uma\nnota em\r\nlinhas */ FROM T", "SELECT A  FROM T"},
        {"CSV", "SELECT '/* fica */' FROM T", "SELECT '/* fica */' FROM T"},
        {"CSV", "SELECT '{fica}' FROM T", "SELECT '{fica}' FROM T"},
        // A comment whose text also stands in a quoted string survives, wherever it is.
        {"CSV", "SELECT '/*x*/' A /*x*/ FROM T", "SELECT '/*x*/' A /*x*/ FROM T"},
        // Every occurrence of a removed comment goes at once.
        {"CSV", "/*a*/SELECT 1 /*a*/ FROM T /*b*/", "SELECT 1  FROM T"},
        {"CSV", "SELECT {A}, {B} FROM T", "SELECT ,  FROM T"},
        {"CSV", "  SELECT 1  ", "SELECT 1"},
        {"SQLite", "SELECT * FROM T /* nota */ ", "SELECT * FROM T /* nota */ "},
        {"Firebird", "SELECT {x} FROM T", "SELECT {x} FROM T"},
        {"csv", "SELECT 1 /* x */", "SELECT 1 /* x */"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + ": " + c.sql);
        EXPECT_EQ(RemoverComentariosSQL(QString::fromUtf8(c.sql), QLatin1String(c.tipo)), QString::fromUtf8(c.resultado));
    }
}

// The key is matched ignoring case, with its trailing blank. In mode 1 each match gives the next
// word, skipping runs of blanks and stopping at a blank or a CR LF pair; "FROM " at the very end
// gives one empty word. Mode 2 gives "keyword<-table->alias" with the table as the SQL spells it,
// and an empty alias when only CR LF follows. An empty key or mode 3 gives no words.
TEST(GetPalavrasAposChave, WordsAfterAKeywordInEitherMode)
{
    struct Caso {
        const char* sql;
        const char* chave;
        int modo;
        QStringList palavras;
    };
    const Caso casos[] = {
        {"select * from clientes c join pedidos p on p.cli = c.id", "FROM ", 1, {"clientes"}},
        {"select * from clientes c join pedidos p on p.cli = c.id", "JOIN ", 1, {"pedidos"}},
        {"SELECT * FROM A, B WHERE X IN (SELECT Y FROM C)", "FROM ", 1, {"A,", "C)"}},
        {"SELECT *\r\nFROM\r\nCLIENTES\r\nWHERE 1=1", "FROM ", 1, {"CLIENTES"}},
        {"SELECT * FROM        CLIENTES          C", "FROM ", 1, {"CLIENTES"}},
        {"SELECT * FROM\tCLIENTES", "FROM ", 1, {}},            // a tab is no blank
        {"SELECT * FROM\rCLIENTES", "FROM ", 1, {}},            // nor a lone CR
        {"SELECT * FROM\nCLIENTES", "FROM ", 1, {}},            // nor a lone LF
        {"SELECT * FROM CLIENTES", "FROM ", 1, {"CLIENTES"}},   // the whole rest
        {"SELECT * FROM ", "FROM ", 1, {""}},
        {"SELECT * FROM CLIENTES C WHERE", "FROM CLIENTES ", 2, {"FROM<-CLIENTES->C"}},
        {"select * from Clientes x", "FROM Clientes ", 2, {"FROM<-Clientes->x"}},
        {"SELECT * FROM CLIENTES \r\n", "FROM CLIENTES ", 2, {"FROM<-CLIENTES->"}},
        {"SELECT * FROM T A UNION SELECT * FROM T B", "FROM T ", 2, {"FROM<-T->A", "FROM<-T->B"}},
        {"SELECT 1", "", 1, {}},
        {"SELECT * FROM T", "FROM ", 3, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.sql) + " / " + c.chave);
        EXPECT_EQ(GetPalavrasAposChave(QString::fromUtf8(c.sql), QLatin1String(c.chave), c.modo), c.palavras);
    }
}

// Padding only adds blanks. Longer text is never cut, and a negative length adds nothing. A null
// string with length 2 gives two blanks.
TEST(CompletarComBrancos, PadsUpToTheLength)
{
    EXPECT_EQ(CompletarComBrancos(QStringLiteral("AB"), 5), QStringLiteral("AB   "));
    EXPECT_EQ(CompletarComBrancos(QStringLiteral("ABCDE"), 5), QStringLiteral("ABCDE"));
    EXPECT_EQ(CompletarComBrancos(QStringLiteral("ABCDEF"), 3), QStringLiteral("ABCDEF"));
    EXPECT_EQ(CompletarComBrancos(QString(), 2), QStringLiteral("  "));
    EXPECT_EQ(CompletarComBrancos(QStringLiteral("A"), -1), QStringLiteral("A"));
}

namespace {

// The field names of a table of a real database, raising for a table it does not hold.
LeitorCamposTabela camposDe(BaseDialeto& base)
{
    // The base is captured by reference, so it must outlive the returned reader. An empty record
    // is taken to mean an unknown table.
    return [&base](const QString& tabela) {
        const QSqlRecord r = base.conexao().database().record(tabela.trimmed());
        if (r.isEmpty())
            throw std::runtime_error("tabela desconhecida");
        QStringList campos;
        for (int i = 0; i < r.count(); ++i)
            campos << r.fieldName(i);
        return campos;
    };
}

// SQLite base with CLIENTES (ID, NOME) and PEDIDOS (NUM, CLI), the fields the completion cases
// expect.
std::unique_ptr<BaseDialeto> baseClientesPedidos()
{
    auto base = BaseDialeto::criar(QStringLiteral("SQLite"));
    base->executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER, NOME TEXT)"),
                    QStringLiteral("CREATE TABLE PEDIDOS (NUM INTEGER, CLI INTEGER)")});
    return base;
}

// Fields read from a real SQLite database, as the source side would give them.
class AutoCompletarTest : public ::testing::Test {
protected:
    // The base comes first because the field reader holds a reference to it.
    void SetUp() override
    {
        base_ = baseClientesPedidos();
        lerCampos_ = camposDe(*base_);
    }
    // Each call updates the same estado_, so entries from earlier calls in a test carry over.
    QStringList completar(const QString& sql)
    {
        AtualizarAutoCompletarSQL(sql, estado_, lerCampos_);
        return estado_.autoCompletion;
    }
    std::unique_ptr<BaseDialeto> base_;
    LeitorCamposTabela lerCampos_;
    // Reset with {} where a test needs a clean start.
    EstadoAutoCompletar estado_;
};

}  // namespace

// Fields follow the order of the aliases in the text, each as alias.field. The aliases themselves
// go to listaAutoCompletarSQL.
TEST_F(AutoCompletarTest, AliasesOfFromAndJoinPrefixTheFields)
{
    EXPECT_EQ(completar(QStringLiteral("select * from clientes c join pedidos p on p.cli = c.id")),
              QStringList({"c.ID", "c.NOME", "p.NUM", "p.CLI"}));
    EXPECT_EQ(estado_.listaAutoCompletarSQL, QStringList({"c", "p"}));
    // Asking again adds nothing twice.
    EXPECT_EQ(completar(QStringLiteral("select * from clientes c join pedidos p on p.cli = c.id")),
              QStringList({"c.ID", "c.NOME", "p.NUM", "p.CLI"}));
}

TEST_F(AutoCompletarTest, ATableNamedTwiceGetsBothAliases)
{
    EXPECT_EQ(completar(QStringLiteral("SELECT * FROM CLIENTES A JOIN CLIENTES B ON B.ID = A.ID")),
              QStringList({"A.ID", "A.NOME", "B.ID", "B.NOME"}));
}

// After a table name the next word is taken as the alias, even a keyword such as WHERE. A trailing
// CR LF makes the table's own name the prefix.
TEST_F(AutoCompletarTest, TableWithoutAliasTakesItsNameOrTheNextWord)
{
    // As a memo holds it: the text ends with a line break after the table.
    EXPECT_EQ(completar(QStringLiteral("SELECT * FROM CLIENTES\r\n")), QStringList({"CLIENTES.ID", "CLIENTES.NOME"}));
    // Cleared so the entries of CLIENTES do not stay in the list.
    estado_ = {};
    EXPECT_EQ(completar(QStringLiteral("SELECT * FROM PEDIDOS WHERE NUM = 1")), QStringList({"WHERE.NUM", "WHERE.CLI"}));
    estado_ = {};
    // No blank after the table: no alias entry, so the fields come without prefix.
    EXPECT_EQ(completar(QStringLiteral("SELECT * FROM PEDIDOS")), QStringList({"NUM", "CLI"}));
}

// FROM inside a string literal or a comment is still followed. NADA is not in the base, so the
// reader throws and Z adds nothing.
TEST_F(AutoCompletarTest, TablesInCommentsAndStringsAreLookedUpAndUnknownOnesPassedOver)
{
    EXPECT_EQ(completar(QStringLiteral("SELECT 'from pedidos x ' /* from clientes y */ FROM NADA Z")),
              QStringList({"x.NUM", "x.CLI", "y.ID", "y.NOME"}));
}

// Entries of the earlier alias C are dropped. The hand-added "SELECT" is kept and stays in front.
TEST_F(AutoCompletarTest, ANewAliasReplacesTheEntriesOfEarlierOnes)
{
    completar(QStringLiteral("SELECT * FROM CLIENTES C "));
    estado_.autoCompletion << QStringLiteral("SELECT");
    EXPECT_EQ(completar(QStringLiteral("SELECT * FROM CLIENTES X ")), QStringList({"SELECT", "X.ID", "X.NOME"}));
}

// The call is given a table whose fields are listed, a CR LF separated list of tables, a false
// clear flag, variables and a field reader. Completion becomes the kind's reserved words, then the
// variables, the tables and the fields of CLIENTES. The keywords set before the call
// ("DE_OUTRO_TIPO") are replaced by reserved words plus variables. Paradox and SyBase90 have no
// reserved words.
TEST(CarregarPalavrasChaveSQL, LoadsTheKindsWordsVariablesTablesAndFields)
{
    const auto base = baseClientesPedidos();
    const LeitorCamposTabela campos = camposDe(*base);
    struct Caso {
        const char* tipo;
        QStringList reservadas;
    };
    const Caso casos[] = {
        {"Firebird", GetPalavrasReservadasFirebird()}, {"Interbase", GetPalavrasReservadasFirebird()},
        {"Excel", GetPalavrasReservadasAccess()},      {"PostgreSQL", GetPalavrasReservadasPostgreSQL()},
        {"Paradox", {}},                               {"SyBase90", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        EstiloSQL estilo;
        estilo.palavrasChave = QStringList({"DE_OUTRO_TIPO"});
        CarregarPalavrasChaveSQL(estilo, {QLatin1String(c.tipo), QStringLiteral("CLIENTES"),
                                          QStringLiteral("CLIENTES\r\nPEDIDOS\r\n"), false,
                                          {QStringLiteral("@ANO")}, campos});
        EXPECT_EQ(estilo.autoCompletion, c.reservadas + QStringList({"@ANO", "CLIENTES", "PEDIDOS", "ID", "NOME"}));
        EXPECT_EQ(estilo.palavrasChave, c.reservadas + QStringList({"@ANO"}));
        EXPECT_EQ(estilo.tabelas, QStringList({"CLIENTES", "PEDIDOS"}));
    }
}

// With the list already filled and the clear flag false, nothing is loaded, not even the tables.
// With the flag true the list is rebuilt; SEM_CAMPOS is not in the base, so no fields follow "T".
TEST(CarregarPalavrasChaveSQL, AFilledCompletionListIsKeptUnlessCleared)
{
    const auto base = baseClientesPedidos();
    EstiloSQL estilo;
    estilo.autoCompletion = QStringList({"JA"});
    CarregarPalavrasChaveSQL(estilo, {QStringLiteral("SQLite"), QString(), QStringLiteral("T"), false, {}, {}});
    EXPECT_EQ(estilo.autoCompletion, QStringList({"JA"}));
    EXPECT_TRUE(estilo.tabelas.isEmpty());
    CarregarPalavrasChaveSQL(estilo, {QStringLiteral("SQLite"), QStringLiteral("SEM_CAMPOS"), QStringLiteral("T"), true,
                                      {}, camposDe(*base)});
    EXPECT_EQ(estilo.autoCompletion, GetPalavrasReservadasSQLite() + QStringList({"T"}));
}
