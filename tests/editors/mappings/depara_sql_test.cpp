// The SQL texts of the value-mapping editor: the grouped value query per kind (the key as
// text, the display key, the grouping) and the wrapper of the lookup and condition queries.
#include "editors/mappings/depara_sql.h"

#include "engine/record/value_mapping_keys.h"
#include "tests/support/real_databases.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Checks the SQL text that the value-mapping editor builds for each database kind and each side (1
// or 2), as exact strings: the P, K, D and G pieces of MontarPecasSQLDepara, the grouped value
// query of MontarSQLDepara and the lookup wrapper of MontarSQLConsulta. A table of CasoPecas cases
// drives one parameterized test. A second parameterized test runs the built queries on real
// databases. It checks that two-field keys whose values would run together stay two keys, with
// matching counts, in both the grouped and the lookup query. The field list of each case is one
// string joined by "||" and split again on that text, the same text passed as the symbol.
struct CasoPecas {
    const char* tipoBase;
    // Side of the mapping, 1 or 2 in every case; with 1 most kinds prefix each field with the
    // alias A., but CSV does not, and with 2 the fields stay bare.
    int tipoDepara;
    // Field names joined by "||"; since the test splits on that text, a field name containing "||"
    // cannot be written as a case.
    const char* campos;
    const char* P;
    const char* K;
    const char* D;
    const char* G;
};

class PecasDoTipo : public ::testing::TestWithParam<CasoPecas> {};

TEST_P(PecasDoTipo, KeyDisplayKeyAndGroupingFollowTheKind)
{
    const CasoPecas& c = GetParam();
    // The symbol argument is the same "||" used for the split, and the kind is passed by its name
    // as text.
    const PecasSQLDepara p = MontarPecasSQLDepara(c.tipoDepara, QString::fromUtf8(c.tipoBase), QStringLiteral("||"),
                                                  QString::fromUtf8(c.campos).split(QStringLiteral("||")));
    EXPECT_EQ(p.P, QString::fromUtf8(c.P));
    EXPECT_EQ(p.K, QString::fromUtf8(c.K));
    EXPECT_EQ(p.D, QString::fromUtf8(c.D));
    EXPECT_EQ(p.G, QString::fromUtf8(c.G));
}

// In every case K and D differ only in what sits between two fields: the escaped separator
// character in K, a hyphen in D. So a single-field case has equal K and D. G never carries the
// PostgreSQL text cast or the Firebird ||'' suffix; only MySQL changes G, to a binary cast.
INSTANTIATE_TEST_SUITE_P(
    Tipos, PecasDoTipo,
    ::testing::Values(
        // A single compared field is the field itself where the kind needs no text form.
        CasoPecas{"SQLite", 1, "UF", "A.UF", "A.UF", "A.UF", "A.UF"},
        CasoPecas{"Oracle", 1, "UF", "A.UF", "A.UF", "A.UF", "A.UF"},
        CasoPecas{"SQLite", 1, "CIDADE||UF", "A.CIDADE||'\x1f'||A.UF", "A.CIDADE||'\x1f'||A.UF", "A.CIDADE||'-'||A.UF",
                  "A.CIDADE, A.UF"},
        CasoPecas{"SQLite", 2, "CIDADE||UF", "CIDADE, UF", "CIDADE||'\x1f'||UF", "CIDADE||'-'||UF", "CIDADE, UF"},
        CasoPecas{"CSV", 1, "CIDADE||UF", "CIDADE, UF", "CIDADE&'\x1f'&UF", "CIDADE&'-'&UF", "CIDADE, UF"},
        CasoPecas{"CSV", 2, "CIDADE||UF", "CIDADE, UF", "CIDADE&'\x1f'&UF", "CIDADE&'-'&UF", "CIDADE, UF"},
        CasoPecas{"ODBC", 1, "CIDADE||UF", "A.CIDADE || '\x1f' || A.UF", "A.CIDADE || '\x1f' || A.UF", "A.CIDADE || '-' || A.UF",
                  "A.CIDADE, A.UF"},
        CasoPecas{"Excel", 2, "CIDADE||UF", "CIDADE, UF", "CIDADE || '\x1f' || UF", "CIDADE || '-' || UF", "CIDADE, UF"},
        // Kinds whose concatenation refuses numbers, or adds them, write each field as text.
        CasoPecas{"PostgreSQL", 1, "uf", "CAST(A.uf AS TEXT)", "CAST(A.uf AS TEXT)", "CAST(A.uf AS TEXT)", "A.uf"},
        CasoPecas{"PostgreSQL", 2, "cidade||uf", "cidade, uf", "CAST(cidade AS TEXT)||'\x1f'||CAST(uf AS TEXT)",
                  "CAST(cidade AS TEXT)||'-'||CAST(uf AS TEXT)", "cidade, uf"},
        // Each field is written by its kind's rule: blanks, quotes, capitals on PostgreSQL,
        // reserved words.
        CasoPecas{"PostgreSQL", 2, "Nome Cliente||Uf", "\"Nome Cliente\", \"Uf\"",
                  "CAST(\"Nome Cliente\" AS TEXT)||'\x1f'||CAST(\"Uf\" AS TEXT)",
                  "CAST(\"Nome Cliente\" AS TEXT)||'-'||CAST(\"Uf\" AS TEXT)", "\"Nome Cliente\", \"Uf\""},
        CasoPecas{"Firebird", 1, "x\"y", "A.\"x\"\"y\"||''", "A.\"x\"\"y\"||''", "A.\"x\"\"y\"||''", "A.\"x\"\"y\""},
        CasoPecas{"MySQL", 2, "Nome Cliente||order", "`Nome Cliente`, `order`", "CONCAT(`Nome Cliente`, '\x1f', `order`)",
                  "CONCAT(`Nome Cliente`, '-', `order`)", "CAST(`Nome Cliente` AS BINARY), CAST(`order` AS BINARY)"},
        CasoPecas{"SQLite", 2, "order", "\"order\"", "\"order\"", "\"order\"", "\"order\""},
        CasoPecas{"Firebird", 1, "ID", "A.ID||''", "A.ID||''", "A.ID||''", "A.ID"},
        CasoPecas{"Interbase", 2, "CIDADE||UF", "CIDADE, UF", "CIDADE||''||'\x1f'||UF||''", "CIDADE||''||'-'||UF||''",
                  "CIDADE, UF"},
        CasoPecas{"SQLServer", 1, "CIDADE||UF", "CAST(A.CIDADE AS NVARCHAR(4000)) + '\x1f' + CAST(A.UF AS NVARCHAR(4000))",
                  "CAST(A.CIDADE AS NVARCHAR(4000)) + '\x1f' + CAST(A.UF AS NVARCHAR(4000))",
                  "CAST(A.CIDADE AS NVARCHAR(4000)) + '-' + CAST(A.UF AS NVARCHAR(4000))", "A.CIDADE, A.UF"},
        // On MySQL "||" is a logical OR; keys are grouped by their bytes.
        CasoPecas{"MySQL", 1, "CIDADE||UF", "CONCAT(A.CIDADE, '\x1f', A.UF)", "CONCAT(A.CIDADE, '\x1f', A.UF)",
                  "CONCAT(A.CIDADE, '-', A.UF)", "CAST(A.CIDADE AS BINARY), CAST(A.UF AS BINARY)"},
        CasoPecas{"MySQL", 2, "UF", "UF", "CONCAT(UF)", "CONCAT(UF)", "CAST(UF AS BINARY)"}));

// Side 1 wraps the given SQL as subquery A, repeats the field as FDCONCAT and FDCONCATDISPLAY and
// counts rows as OVT_QTDE. It drops keys that are NULL or empty. Lines are joined by carriage
// returns, and an empty computed-column text still leaves the space before the first one, so both
// are part of the exact comparison.
TEST(MontarSQLDepara, SourceKindWrapsTheLinksSqlAndTestsTheEmptyKey)
{
    EXPECT_EQ(MontarSQLDepara(1, QStringLiteral("select ID, UF from CLIENTES"), QStringLiteral("SQLite"),
                              QStringLiteral("||"), QString(), QStringLiteral("UF")),
              QStringLiteral("SELECT A.UF, A.UF AS FDCONCAT, A.UF AS FDCONCATDISPLAY, COUNT(1) AS OVT_QTDE \r"
                             "FROM (select ID, UF from CLIENTES) A\r"
                             "WHERE A.UF IS NOT NULL AND A.UF <> '' \r"
                             "GROUP BY A.UF"));
}

// A bare table name becomes SELECT * FROM it, and the computed columns follow ", " with the
// brackets removed from their aliases. The double blank between COUNT(1) and AS is kept as given,
// so the text is copied rather than rebuilt.
TEST(MontarSQLDepara, ATableNameGetsSelectStarAndComputedColumnsLoseTheirBrackets)
{
    EXPECT_EQ(MontarSQLDepara(1, QStringLiteral("CLIENTES"), QStringLiteral("SQLite"), QStringLiteral("||"),
                              QStringLiteral("SUM(LIMITE) AS [LIMITE], COUNT(1)  AS [TOTAL]"), QStringLiteral("UF")),
              QStringLiteral("SELECT A.UF, A.UF AS FDCONCAT, A.UF AS FDCONCATDISPLAY, COUNT(1) AS OVT_QTDE , "
                             "SUM(LIMITE) AS LIMITE, COUNT(1)  AS TOTAL\r"
                             "FROM (SELECT * FROM CLIENTES) A\r"
                             "WHERE A.UF IS NOT NULL AND A.UF <> '' \r"
                             "GROUP BY A.UF"));
}

// SQLite gets the reserved word in double quotes, so the subquery reads a table named order
// instead of failing on the keyword.
TEST(MontarSQLDepara, ASourceTableNamedByAReservedWordIsReadAsThatTable)
{
    EXPECT_EQ(MontarSQLDepara(1, QStringLiteral("order"), QStringLiteral("SQLite"), QStringLiteral("||"), QString(),
                              QStringLiteral("descr")),
              QStringLiteral("SELECT A.descr, A.descr AS FDCONCAT, A.descr AS FDCONCATDISPLAY, COUNT(1) AS OVT_QTDE \r"
                             "FROM (SELECT * FROM \"order\") A\r"
                             "WHERE A.descr IS NOT NULL AND A.descr <> '' \r"
                             "GROUP BY A.descr"));
}

// Side 2 queries the table by name with no alias and lists the plain fields before the key
// columns. On Oracle the WHERE only tests the key expression for NULL, without the comparison to
// '' and without the trailing space that the side-1 queries have.
TEST(MontarSQLDepara, TargetKindReadsTheTableAndOracleHasNoEmptyTextTest)
{
    EXPECT_EQ(MontarSQLDepara(2, QStringLiteral("CLIENTES"), QStringLiteral("Oracle"), QStringLiteral("||"), QString(),
                              QStringLiteral("CIDADE||UF")),
              QStringLiteral("SELECT CIDADE, UF, CIDADE||'\x1f'||UF AS FDCONCAT, CIDADE||'-'||UF AS FDCONCATDISPLAY, "
                             "COUNT(1) AS OVT_QTDE \r"
                             "FROM CLIENTES\r"
                             "WHERE CIDADE||'\x1f'||UF IS NOT NULL\r"
                             "GROUP BY CIDADE, UF"));
}

// Unlike MontarSQLDepara, the arguments come in the order query, fields, symbol, kind. The result
// keeps every column of subquery A and appends only the key as FDCONCAT, with no display key and
// no grouping.
TEST(MontarSQLConsulta, WrapsTheQueryWithItsKeyPerKind)
{
    // For ODBC the given symbol joins the fields, so "+" here yields " + " around the separator,
    // while the pieces test passes "||" and gets " || ". PostgreSQL quotes only the mixed-case Uf,
    // and MySQL backquotes the field with a blank.
    const struct {
        const char* tipo;
        const char* simbolo;
        const char* campos;
        const char* chave;
    } casos[] = {
        {"SQLite", "||", "NOME", "NOME"},
        {"SQLite", "||", "CIDADE||UF", "CIDADE||'\x1f'||UF"},
        {"CSV", "||", "CIDADE||UF", "CIDADE||'\x1f'||UF"},
        {"ODBC", "+", "CIDADE||UF", "CIDADE + '\x1f' + UF"},
        {"PostgreSQL", "||", "cidade||Uf", "CAST(cidade AS TEXT)||'\x1f'||CAST(\"Uf\" AS TEXT)"},
        {"MySQL", "||", "CIDADE||Nome Cliente", "CONCAT(CIDADE, '\x1f', `Nome Cliente`)"},
    };
    for (const auto& c : casos) {
        // Names the kind in any failure message, since all cases share one EXPECT.
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(MontarSQLConsulta(QStringLiteral("SELECT * FROM ESTADOS"), QString::fromUtf8(c.campos),
                                    QString::fromUtf8(c.simbolo), QString::fromUtf8(c.tipo)),
                  QStringLiteral("SELECT A.*, ") + QString::fromUtf8(c.chave)
                      + QStringLiteral(" AS FDCONCAT\rFROM (SELECT * FROM ESTADOS) A"));
    }
}

// On the real kinds: fields named with a blank and in mixed case reach the queries as
// those columns, and the values (1, 23) and (12, 3) stay two keys, with the separator
// between the values that the run puts there too.
class ChavesDeparaReais : public ::testing::TestWithParam<BaseReal> {};

TEST_P(ChavesDeparaReais, QuotedFieldsAndKeysThatDoNotRunTogether)
{
    BaseDeTeste b(GetParam());
    EXIGIR_BASE(b);
    const QString tipo = b.tipoBase();
    // MariaDB is the only kind here quoted with backticks. The others get double quotes, so the
    // mixed-case names keep their case in CREATE TABLE and must be quoted the same way by the
    // built SQL.
    const bool mysql = GetParam() == BaseReal::MariaDB;
    auto q = [mysql](const char* nome) {
        return mysql ? QStringLiteral("`%1`").arg(QString::fromUtf8(nome)) : QStringLiteral("\"%1\"").arg(QString::fromUtf8(nome));
    };
    b.executar({QStringLiteral("CREATE TABLE CLIDEP (%1 VARCHAR(20), %2 VARCHAR(20))").arg(q("Nome Cliente"), q("Uf"))});
    // Three rows make key 12/3 count 2 and key 1/23 count 1, so the expected map checks both that
    // the keys stay apart and that OVT_QTDE counts rows.
    for (const char* linha : {"'1', '23'", "'12', '3'", "'12', '3'"})
        b.executar({QStringLiteral("INSERT INTO CLIDEP (%1, %2) VALUES (%3)").arg(q("Nome Cliente"), q("Uf"), QString::fromUtf8(linha))});
    // The expected keys are built with the shared separator constant, so they match whatever the
    // run places between the two values.
    const QString sep(kSeparadorChaveDepara);
    const QMap<QString, int> esperado{{QStringLiteral("1") + sep + QStringLiteral("23"), 1},
                                      {QStringLiteral("12") + sep + QStringLiteral("3"), 2}};
    const QString campos = QStringLiteral("Nome Cliente||Uf");
    // Both sides run against the same expected map: side 2 reads the table by name, and side 1
    // wraps a SELECT as a subquery.
    for (const QString& sql : {MontarSQLDepara(2, QStringLiteral("CLIDEP"), tipo, QStringLiteral("||"), QString(), campos),
                               MontarSQLDepara(1, QStringLiteral("SELECT * FROM CLIDEP"), tipo, QStringLiteral("||"), QString(),
                                               campos)}) {
        SCOPED_TRACE(sql.toStdString());
        QSqlQuery consulta(b.conexao().database());
        ASSERT_TRUE(consulta.exec(sql)) << consulta.lastError().text().toStdString();
        QMap<QString, int> chaves;
        while (consulta.next())
            chaves.insert(consulta.value(QStringLiteral("FDCONCAT")).toString(), consulta.value(QStringLiteral("OVT_QTDE")).toInt());
        EXPECT_EQ(chaves, esperado);
    }
    // The lookup query's key is the same text.
    const QString consultaSql = MontarSQLConsulta(QStringLiteral("SELECT * FROM CLIDEP"), campos, QStringLiteral("||"), tipo);
    QSqlQuery consulta(b.conexao().database());
    ASSERT_TRUE(consulta.exec(consultaSql)) << consulta.lastError().text().toStdString();
    QMap<QString, int> chaves;
    while (consulta.next())
        chaves[consulta.value(QStringLiteral("FDCONCAT")).toString()] += 1;
    EXPECT_EQ(chaves, esperado);
}

// The name generator turns each kind into the test's suffix, so a failure shows which database it
// ran on.
INSTANTIATE_TEST_SUITE_P(Bases, ChavesDeparaReais,
                         ::testing::Values(BaseReal::SQLite, BaseReal::Firebird, BaseReal::PostgreSQL, BaseReal::MariaDB),
                         [](const ::testing::TestParamInfo<BaseReal>& i) { return NomeBaseReal(i.param); });

}  // namespace
