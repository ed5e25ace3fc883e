// The SQL texts of the value-mapping editor: the grouped value query per kind (the key as
// text, the display key, the grouping) and the wrapper of the lookup and condition queries.
#include "editors/mappings/depara_sql.h"

#include <gtest/gtest.h>

namespace {

struct CasoPecas {
    const char* tipoBase;
    int tipoDepara;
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
    const PecasSQLDepara p = MontarPecasSQLDepara(c.tipoDepara, QString::fromUtf8(c.tipoBase), QStringLiteral("||"),
                                                  QString::fromUtf8(c.campos).split(QStringLiteral("||")));
    EXPECT_EQ(p.P, QString::fromUtf8(c.P));
    EXPECT_EQ(p.K, QString::fromUtf8(c.K));
    EXPECT_EQ(p.D, QString::fromUtf8(c.D));
    EXPECT_EQ(p.G, QString::fromUtf8(c.G));
}

INSTANTIATE_TEST_SUITE_P(
    Tipos, PecasDoTipo,
    ::testing::Values(
        // A single compared field is the field itself where the kind needs no text form.
        CasoPecas{"SQLite", 1, "UF", "A.UF", "A.UF", "A.UF", "A.UF"},
        CasoPecas{"Oracle", 1, "UF", "A.UF", "A.UF", "A.UF", "A.UF"},
        CasoPecas{"SQLite", 1, "CIDADE||UF", "A.CIDADE||A.UF", "A.CIDADE||A.UF", "A.CIDADE||'-'||A.UF",
                  "A.CIDADE, A.UF"},
        CasoPecas{"SQLite", 2, "CIDADE||UF", "CIDADE, UF", "CIDADE||UF", "CIDADE||'-'||UF", "CIDADE, UF"},
        CasoPecas{"CSV", 1, "CIDADE||UF", "CIDADE, UF", "CIDADE&UF", "CIDADE&'-'&UF", "CIDADE, UF"},
        CasoPecas{"CSV", 2, "CIDADE||UF", "CIDADE, UF", "CIDADE&UF", "CIDADE&'-'&UF", "CIDADE, UF"},
        CasoPecas{"ODBC", 1, "CIDADE||UF", "A.CIDADE || A.UF", "A.CIDADE || A.UF", "A.CIDADE || '-' || A.UF",
                  "A.CIDADE, A.UF"},
        CasoPecas{"Excel", 2, "CIDADE||UF", "CIDADE, UF", "CIDADE || UF", "CIDADE || '-' || UF", "CIDADE, UF"},
        // Kinds whose concatenation refuses numbers, or adds them, write each field as text.
        CasoPecas{"PostgreSQL", 1, "UF", "CAST(A.UF AS TEXT)", "CAST(A.UF AS TEXT)", "CAST(A.UF AS TEXT)", "A.UF"},
        CasoPecas{"PostgreSQL", 2, "CIDADE||UF", "CIDADE, UF", "CAST(CIDADE AS TEXT)||CAST(UF AS TEXT)",
                  "CAST(CIDADE AS TEXT)||'-'||CAST(UF AS TEXT)", "CIDADE, UF"},
        CasoPecas{"Firebird", 1, "ID", "A.ID||''", "A.ID||''", "A.ID||''", "A.ID"},
        CasoPecas{"Interbase", 2, "CIDADE||UF", "CIDADE, UF", "CIDADE||''||UF||''", "CIDADE||''||'-'||UF||''",
                  "CIDADE, UF"},
        CasoPecas{"SQLServer", 1, "CIDADE||UF", "CAST(A.CIDADE AS NVARCHAR(4000)) + CAST(A.UF AS NVARCHAR(4000))",
                  "CAST(A.CIDADE AS NVARCHAR(4000)) + CAST(A.UF AS NVARCHAR(4000))",
                  "CAST(A.CIDADE AS NVARCHAR(4000)) + '-' + CAST(A.UF AS NVARCHAR(4000))", "A.CIDADE, A.UF"},
        // On MySQL "||" is a logical OR; keys are grouped by their bytes.
        CasoPecas{"MySQL", 1, "CIDADE||UF", "CONCAT(A.CIDADE, A.UF)", "CONCAT(A.CIDADE, A.UF)",
                  "CONCAT(A.CIDADE, '-', A.UF)", "CAST(A.CIDADE AS BINARY), CAST(A.UF AS BINARY)"},
        CasoPecas{"MySQL", 2, "UF", "UF", "CONCAT(UF)", "CONCAT(UF)", "CAST(UF AS BINARY)"}));

TEST(MontarSQLDepara, SourceKindWrapsTheLinksSqlAndTestsTheEmptyKey)
{
    EXPECT_EQ(MontarSQLDepara(1, QStringLiteral("select ID, UF from CLIENTES"), QStringLiteral("SQLite"),
                              QStringLiteral("||"), QString(), QStringLiteral("UF")),
              QStringLiteral("SELECT A.UF, A.UF AS FDCONCAT, A.UF AS FDCONCATDISPLAY, COUNT(1) AS OVT_QTDE \r"
                             "FROM (select ID, UF from CLIENTES) A\r"
                             "WHERE A.UF IS NOT NULL AND A.UF <> '' \r"
                             "GROUP BY A.UF"));
}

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

TEST(MontarSQLDepara, TargetKindReadsTheTableAndOracleHasNoEmptyTextTest)
{
    EXPECT_EQ(MontarSQLDepara(2, QStringLiteral("CLIENTES"), QStringLiteral("Oracle"), QStringLiteral("||"), QString(),
                              QStringLiteral("CIDADE||UF")),
              QStringLiteral("SELECT CIDADE, UF, CIDADE||UF AS FDCONCAT, CIDADE||'-'||UF AS FDCONCATDISPLAY, "
                             "COUNT(1) AS OVT_QTDE \r"
                             "FROM CLIENTES\r"
                             "WHERE CIDADE||UF IS NOT NULL\r"
                             "GROUP BY CIDADE, UF"));
}

TEST(MontarSQLConsulta, WrapsTheQueryWithItsKeyPerKind)
{
    const struct {
        const char* tipo;
        const char* simbolo;
        const char* campos;
        const char* chave;
    } casos[] = {
        {"SQLite", "||", "NOME", "NOME"},
        {"SQLite", "||", "CIDADE||UF", "CIDADE||UF"},
        {"CSV", "||", "CIDADE||UF", "CIDADE||UF"},
        {"ODBC", "+", "CIDADE||UF", "CIDADE + UF"},
        {"PostgreSQL", "||", "CIDADE||UF", "CAST(CIDADE AS TEXT)||CAST(UF AS TEXT)"},
        {"MySQL", "||", "CIDADE||UF", "CONCAT(CIDADE, UF)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(MontarSQLConsulta(QStringLiteral("SELECT * FROM ESTADOS"), QString::fromUtf8(c.campos),
                                    QString::fromUtf8(c.simbolo), QString::fromUtf8(c.tipo)),
                  QStringLiteral("SELECT A.*, ") + QString::fromUtf8(c.chave)
                      + QStringLiteral(" AS FDCONCAT\rFROM (SELECT * FROM ESTADOS) A"));
    }
}

}  // namespace
