// Floating-point values exported to a CSV folder are written in plain decimal notation
// with "." and every digit that reads them back, never in exponent form, from every
// source kind whose driver hands them over as floats.
#include "tests/engine/export/export_fixture.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class ExportPlainNumbers : public ::testing::TestWithParam<BaseReal> {};

// Picks a floating column type each engine accepts: REAL for SQLite, DOUBLE for MariaDB, and
// DOUBLE PRECISION for the others, here PostgreSQL and Firebird.
QString tipoReal(BaseReal base)
{
    switch (base) {
    case BaseReal::SQLite: return QStringLiteral("REAL");
    case BaseReal::MariaDB: return QStringLiteral("DOUBLE");
    default: return QStringLiteral("DOUBLE PRECISION");
    }
}

TEST_P(ExportPlainNumbers, SmallAndLargeFloatsAreWrittenInFullAndReadBackEqual)
{
    ExportacaoDeTeste t(GetParam());
    EXIGIR_BASE(t.origem());
    const struct {
        int id;
        double valor;
        const char* texto;
    } casos[] = {
        {1, 0.0001, "0.0001"},
        {2, -0.0001, "-0.0001"},
        {3, 1e-10, "0.0000000001"},
        {4, 123456789.123456, "123456789.123456"},
        {5, 1e20, "100000000000000000000"},
        {6, -2.5e-7, "-0.00000025"},
    };
    // The column gets the engine's floating type, so the driver hands the values to the export as
    // doubles rather than as text.
    t.origem().executar({QStringLiteral("CREATE TABLE NUMEROS (ID INTEGER NOT NULL PRIMARY KEY, V %1)").arg(tipoReal(GetParam()))});
    // Bound values: the source holds exactly these doubles.
    for (const auto& c : casos) {
        QSqlQuery q(t.origem().conexao().database());
        ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO NUMEROS (ID, V) VALUES (?, ?)")));
        q.addBindValue(c.id);
        q.addBindValue(c.valor);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    t.tabela(QStringLiteral("numeros"), QStringLiteral("SELECT ID, V FROM NUMEROS ORDER BY ID"), 1);

    const ResultadoExportacao r = t.executar();
    // Lines are split on CRLF and the empty piece after the last CRLF is dropped.
    const QStringList linhas = QString::fromUtf8(t.arquivo(QStringLiteral("numeros"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 1 + int(std::size(casos))) << r.textoLog().toStdString();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // The value is the second ';' field; case 3 gives the line "3;0.0000000001" and the text
        // "0.0000000001".
        const QString escrito = linhas.at(c.id).section(QLatin1Char(';'), 1, 1);
        EXPECT_EQ(escrito, QLatin1String(c.texto));
        EXPECT_FALSE(escrito.contains(QRegularExpression(QStringLiteral("[eE]"))));
        bool ok = false;
        // Exact equality: the written text must keep every digit needed to read back the same
        // double.
        EXPECT_EQ(escrito.toDouble(&ok), c.valor) << "reads back as the same value";
        EXPECT_TRUE(ok);
    }
}

// Each instance is named after its source through NomeBaseReal, so a failure shows which engine it
// came from.
INSTANTIATE_TEST_SUITE_P(FloatSources, ExportPlainNumbers,
                         ::testing::Values(BaseReal::SQLite, BaseReal::PostgreSQL, BaseReal::MariaDB, BaseReal::Firebird),
                         [](const ::testing::TestParamInfo<BaseReal>& info) { return NomeBaseReal(info.param); });

}  // namespace
