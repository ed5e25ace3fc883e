/*
 * Checks the SQL script helpers table by table. DividirScriptSQL cuts a script into commands per
 * dialect, and DescricaoComando with GetTextoEntreColchetes labels a command and reads its text
 * back. ParametrosDoComando lists parameters, RemoverTerminadores strips terminators,
 * DialetoScriptDoTipo maps a kind name to a dialect, and ComandoUnico measures a text holding
 * exactly one statement. Each row feeds its name or SQL to SCOPED_TRACE, so a failing expectation
 * reports which case broke.
 */
#include "dbaccess/script/statement_splitter.h"

#include <gtest/gtest.h>

namespace {

// terminadorDoScript defaults to false, so only the rows that change the terminator with SET TERM
// or DELIMITER spell it out.
struct Caso {
    const char* nome;
    DialetoScript dialeto;
    const char* script;
    QStringList esperados;
    bool terminadorDoScript = false;
};

// Dialect matters only where a row says so. A backslash escapes a quote in MySQL and in PostgreSQL
// E'' strings but not in Generico, so 'a\' closes there. MySQL needs a blank after -- to start a
// comment, so 1--1 stays code. Under SET TERM !! a plain ; no longer cuts, which keeps A; B as one
// command, and the SET TERM lines are not commands themselves.
TEST(StatementSplitter, CutsAtTerminatorsOutsideLiteralsCommentsAndBodies)
{
    using D = DialetoScript;
    // A terminator inside a literal, a quoted name, brackets, a comment or a dollar-quoted body
    // never cuts. Comments leading a command are stripped from its text, and a piece holding only
    // comments or blanks is dropped, while comments inside a command stay. Text after the last
    // terminator is still a command, and an unclosed literal runs to the end of the script.
    const Caso casos[] = {
        {"plain", D::Generico, "A; B;C", {"A", "B", "C"}},
        {"empty pieces", D::Generico, "A;  ;\r\n; B;", {"A", "B"}},
        {"literal", D::Generico, "INSERT INTO T VALUES ('a;b'); X", {"INSERT INTO T VALUES ('a;b')", "X"}},
        {"doubled quote", D::Generico, "SELECT 'it''s; ok'; X", {"SELECT 'it''s; ok'", "X"}},
        {"quoted name", D::Firebird, "SELECT \"a;b\" FROM T; X", {"SELECT \"a;b\" FROM T", "X"}},
        {"line comment", D::Generico, "A -- c; d\n; B", {"A -- c; d", "B"}},
        {"leading comments dropped", D::Generico, "-- one\n/* two; */ A; -- tail only", {"A"}},
        {"block comment", D::Generico, "A /* ; */ B; C", {"A /* ; */ B", "C"}},
        {"lone CR line breaks", D::Generico, "A;\rB;\r", {"A", "B"}},
        {"brackets", D::Generico, "SELECT [a;b] FROM T; X", {"SELECT [a;b] FROM T", "X"}},
        {"postgres body", D::PostgreSQL,
         "CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; $$ LANGUAGE sql; SELECT f()",
         {"CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; $$ LANGUAGE sql", "SELECT f()"}},
        {"postgres tagged body", D::PostgreSQL, "DO $x$ BEGIN PERFORM 1; END $x$; SELECT $1",
         {"DO $x$ BEGIN PERFORM 1; END $x$", "SELECT $1"}},
        {"postgres nested comment", D::PostgreSQL, "A /* x /* ; */ ; */ B; C", {"A /* x /* ; */ ; */ B", "C"}},
        {"postgres E string", D::PostgreSQL, "SELECT E'a\\';b'; X", {"SELECT E'a\\';b'", "X"}},
        {"standard string keeps backslash", D::Generico, "SELECT 'a\\'; X", {"SELECT 'a\\'", "X"}},
        {"mysql backslash", D::MySQL, "SELECT 'a\\';b'; X", {"SELECT 'a\\';b'", "X"}},
        {"mysql hash comment", D::MySQL, "A # ; c\n; B", {"A # ; c", "B"}},
        {"mysql needs blank after --", D::MySQL, "SELECT 1--1; B", {"SELECT 1--1", "B"}},
        {"mysql backquotes", D::MySQL, "SELECT `a;b` FROM T; X", {"SELECT `a;b` FROM T", "X"}},
        {"firebird set term", D::Firebird,
         "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN X = 1; END^\nSET TERM ; ^\nEXECUTE PROCEDURE P;",
         {"CREATE PROCEDURE P AS BEGIN X = 1; END", "EXECUTE PROCEDURE P"}, true},
        {"set term without blank", D::Firebird, "set term !!;\nA; B!! C!!\nset term ;!!\nD;",
         {"A; B", "C", "D"}, true},
        {"mysql delimiter", D::MySQL,
         "DELIMITER //\nCREATE PROCEDURE p() BEGIN SELECT 1; END//\nDELIMITER ;\nCALL p();",
         {"CREATE PROCEDURE p() BEGIN SELECT 1; END", "CALL p()"}, true},
        {"no terminator at the end", D::Generico, "A", {"A"}},
        {"unterminated literal", D::Generico, "A; SELECT 'x;", {"A", "SELECT 'x;"}},
        {"only comments", D::Generico, "-- nada\n/* nada */", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Only the command texts are compared, in order, and the flag is expected true just for
        // the rows that change their terminator.
        const ScriptDividido r = DividirScriptSQL(QString::fromUtf8(c.script), c.dialeto);
        QStringList textos;
        for (const ComandoScript& cmd : r.comandos)
            textos << cmd.texto;
        EXPECT_EQ(textos, c.esperados);
        EXPECT_EQ(r.terminadorDoScript, c.terminadorDoScript);
    }
}

TEST(StatementSplitter, DescribesCommandsAsTheRunnersReadThem)
{
    const ScriptDividido r = DividirScriptSQL(
        QStringLiteral("SET TERM ^ ;\nCREATE TRIGGER X FOR T AS BEGIN END^\nSET TERM ; ^\nDELETE FROM T;"),
        DialetoScript::Firebird);
    ASSERT_EQ(r.comandos.size(), 2);
    // The trigger cut under the SET TERM terminator is labelled <PL/SQL> and the DELETE after the
    // terminator is restored is labelled <SQL>, each with its text in square brackets.
    EXPECT_EQ(DescricaoComando(r.comandos[0]), QStringLiteral("<PL/SQL> [CREATE TRIGGER X FOR T AS BEGIN END]"));
    EXPECT_EQ(DescricaoComando(r.comandos[1]), QStringLiteral("<SQL> [DELETE FROM T]"));
    // Round trip: the bracketed part of each description gives back the command text unchanged.
    for (const ComandoScript& c : r.comandos)
        EXPECT_EQ(GetTextoEntreColchetes(DescricaoComando(c)), c.texto);
}

TEST(StatementSplitter, TextBetweenBrackets)
{
    EXPECT_EQ(GetTextoEntreColchetes(QStringLiteral("<SQL> [UPDATE T SET A = 1]")), QStringLiteral("UPDATE T SET A = 1"));
    EXPECT_EQ(GetTextoEntreColchetes(QStringLiteral("<SQL> [A [x] B]")), QStringLiteral("A [x] B"));
    EXPECT_EQ(GetTextoEntreColchetes(QStringLiteral("sem colchete")), QStringLiteral("sem colchet"));
    EXPECT_EQ(GetTextoEntreColchetes(QString()), QString());
}

// Named parameters are listed once, in order of first use, so ID, TEXTO, ID gives ID, TEXTO, while
// each ? is listed every time it appears. A colon is no parameter in a :: cast, in a literal or a
// quoted name, in a comment, or in the slice arr[1:2].
TEST(StatementSplitter, ParametersInOrderOfFirstAppearance)
{
    using D = DialetoScript;
    const struct {
        D dialeto;
        const char* sql;
        QStringList esperados;
    } casos[] = {
        {D::Firebird, "INSERT INTO T VALUES (:ID, :TEXTO, :ID)", {"ID", "TEXTO"}},
        {D::Generico, "UPDATE T SET A = ? WHERE B = ?", {"?", "?"}},
        {D::PostgreSQL, "SELECT a::int, '10:30', \":x\" FROM t WHERE b = :b -- :c", {"b"}},
        {D::Generico, "SELECT 1 FROM T /* :x ? */", {}},
        {D::PostgreSQL, "SELECT arr[1:2] FROM t", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(ParametrosDoComando(QString::fromUtf8(c.sql), c.dialeto), c.esperados);
    }
}

TEST(StatementSplitter, TerminatorsAreRemovedButLiteralsKeepTheirSemicolons)
{
    EXPECT_EQ(RemoverTerminadores(QStringLiteral("UPDATE T SET A = 'x;y' WHERE B = 1;"), DialetoScript::Firebird),
              QStringLiteral("UPDATE T SET A = 'x;y' WHERE B = 1"));
    // The ; inside the line comment survives, the blank after the first ; is kept and the final ;
    // goes, giving A -- c;\nB.
    EXPECT_EQ(RemoverTerminadores(QStringLiteral("A; -- c;\nB;"), DialetoScript::Generico), QStringLiteral("A -- c;\nB"));
}

TEST(StatementSplitter, KindNamesPickTheDialect)
{
    EXPECT_EQ(DialetoScriptDoTipo(QStringLiteral("Firebird")), DialetoScript::Firebird);
    EXPECT_EQ(DialetoScriptDoTipo(QStringLiteral("Interbase")), DialetoScript::Firebird);
    EXPECT_EQ(DialetoScriptDoTipo(QStringLiteral("PostgreSQL")), DialetoScript::PostgreSQL);
    EXPECT_EQ(DialetoScriptDoTipo(QStringLiteral("MySQL")), DialetoScript::MySQL);
    // Kind names match only with their exact case: mysql falls back to Generico just as an unknown
    // kind such as ODBC does.
    EXPECT_EQ(DialetoScriptDoTipo(QStringLiteral("mysql")), DialetoScript::Generico);
    EXPECT_EQ(DialetoScriptDoTipo(QStringLiteral("ODBC")), DialetoScript::Generico);
}

}  // namespace

TEST(StatementSplitter, OneStatementIsToldApartFromSeveralAndFromOneLeftOpen)
{
    using D = DialetoScript;
    struct CasoUnico {
        const char* nome;
        DialetoScript dialeto;
        const char* texto;
        int tamanho;   // the statement's code without its terminator; -1: not one statement
    };
    // The length stops before the terminator and the blanks in front of it. So INSERT INTO T
    // VALUES (1) counts 24 whether nothing, ; or " ; -- fim" follows it. With the literal ('a;b')
    // the ; is code, giving 21 + 7 = 28.
    const CasoUnico casos[] = {
        {"ended", D::PostgreSQL, "INSERT INTO T VALUES (1);", 24},
        {"not ended", D::PostgreSQL, "INSERT INTO T VALUES (1)", 24},
        {"blanks and a comment after the end", D::MySQL, "INSERT INTO T VALUES (1) ; -- fim\n", 24},
        {"terminator inside a literal", D::MySQL, "INSERT INTO T VALUES ('a;b');", 28},
        {"escaped quote and terminator", D::MySQL, "INSERT INTO T VALUES ('a\\';b');", 30},
        {"postgres body", D::PostgreSQL, "DO $x$ BEGIN INSERT INTO T VALUES (1); END $x$;", 46},
        {"two statements", D::PostgreSQL, "INSERT INTO T VALUES (1); INSERT INTO T VALUES (2);", -1},
        {"two terminators", D::MySQL, "INSERT INTO T VALUES (1);;", -1},
        {"code after the end", D::MySQL, "INSERT INTO T VALUES (1); X", -1},
        {"literal left open", D::MySQL, "INSERT INTO T VALUES ('a;", -1},
        {"body left open", D::PostgreSQL, "DO $x$ BEGIN NULL; END;", -1},
        {"block comment left open", D::PostgreSQL, "INSERT INTO T VALUES (1) /* x", -1},
        {"line comment at the end", D::MySQL, "INSERT INTO T VALUES (1) -- x", -1},
        {"nothing but a terminator", D::MySQL, " ; ", -1},
        {"empty", D::MySQL, "", -1},
    };
    // Rows with -1 cover a second statement or terminator, code after the end, a literal, body or
    // block comment left open, a line comment closing an unterminated statement, and text with no
    // code at all.
    for (const CasoUnico& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::optional<qsizetype> tamanho = ComandoUnico(QString::fromUtf8(c.texto), c.dialeto);
        if (c.tamanho < 0)
            EXPECT_FALSE(tamanho.has_value()) << *tamanho;
        else
            EXPECT_EQ(tamanho.value_or(-1), c.tamanho);
    }
}
