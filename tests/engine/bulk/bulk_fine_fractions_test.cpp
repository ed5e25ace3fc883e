// Times and timestamps finer than the millisecond bulk-loaded from PostgreSQL, MariaDB and
// Firebird sources into PostgreSQL (COPY) and Firebird (external table): the work files
// carry fractions of a second to the millisecond, so such a record is refused naming field
// and value, as a statement would refuse it, and the others arrive exactly.
#include "tests/engine/bulk/bulk_fixture.h"
#include "tests/support/fine_fraction_rows.h"

#include <gtest/gtest.h>

namespace {

class BulkFineFractions : public ::testing::TestWithParam<ParBases> {};

TEST_P(BulkFineFractions, MicrosecondsRefuseTheRecordNamingFieldAndValueAndMillisecondsArrive)
{
    const ParBases c = GetParam();
    CargaDeTeste t(c.origem, c.destino, QStringLiteral("UTF8"));
    EXIGIR_BASE(t.origem());
    EXIGIR_BASE(t.destino());
    const FineFractionRows origem = FineFractionSourceRows(c.origem);
    t.origem().executar(QStringList{FineFractionTableDdl(c.origem)} + origem.inserts);
    t.destino().executar({FineFractionTableDdl(c.destino)});
    // PostgreSQL folds the unquoted name to lower case.
    t.tabela(c.destino == BaseReal::PostgreSQL ? kFineFractionTable.toLower() : kFineFractionTable, kFineFractionTable, 1);

    const ResultadoCarga r = t.executarBulk({}, {}, 100, false);

    ExpectFineFractionRefusals(r.log, origem);
    ExpectOnlyMillisecondRowsArrived(t.destino(), r.textoLog());
}

INSTANTIATE_TEST_SUITE_P(IntoTargetsThatHoldThem, BulkFineFractions,
                         ::testing::ValuesIn(CombinarBases({BaseReal::PostgreSQL, BaseReal::MariaDB, BaseReal::Firebird},
                                                           {BaseReal::PostgreSQL, BaseReal::Firebird})),
                         NomeParBases);

}  // namespace
