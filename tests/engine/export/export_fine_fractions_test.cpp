// Times and timestamps finer than the millisecond exported from PostgreSQL, MariaDB and
// Firebird sources to a CSV folder: the file carries fractions of a second to the
// millisecond, so such a record is refused naming field and value, never written cut, and
// the others are written.
#include "tests/engine/export/export_fixture.h"
#include "tests/support/fine_fraction_rows.h"

#include <gtest/gtest.h>

namespace {

class ExportFineFractions : public ::testing::TestWithParam<BaseReal> {};

TEST_P(ExportFineFractions, MicrosecondsRefuseTheRecordNamingFieldAndValue)
{
    ExportacaoDeTeste t(GetParam(), QStringLiteral("UTF8"));
    EXIGIR_BASE(t.origem());
    const FineFractionRows origem = FineFractionSourceRows(GetParam());
    t.origem().executar(QStringList{FineFractionTableDdl(GetParam())} + origem.inserts);
    t.tabela(QStringLiteral("fracoes"), QStringLiteral("SELECT * FROM FRACOES"), 1);
    OpcoesExportacao opcoes;
    opcoes.maxErros = 100;
    opcoes.abortar = false;

    const ResultadoExportacao r = t.executar(opcoes);

    ExpectFineFractionRefusals(r.log, origem);
    QList<int> escritas;
    for (const QVariantList& linha : t.lerValoresComoCsv(QStringLiteral("SELECT * FROM [fracoes]")))
        escritas << linha.first().toInt();
    EXPECT_EQ(escritas, QList<int>({3, 5})) << r.textoLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(FromServersThatHoldThem, ExportFineFractions,
                         ::testing::Values(BaseReal::PostgreSQL, BaseReal::MariaDB, BaseReal::Firebird),
                         [](const ::testing::TestParamInfo<BaseReal>& info) { return NomeBaseReal(info.param); });

}  // namespace
