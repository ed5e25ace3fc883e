// Times and timestamps of PostgreSQL, MariaDB and Firebird sources finer than the millisecond
// (microseconds; Firebird's ten-thousandths) converted in mode 1 into targets that hold them:
// the run carries fractions of a second to the millisecond, so such a record is refused
// naming field and value, and the values whose fraction ends at the millisecond (or has
// only zeros past it) arrive exactly.
#include "conversion_fixture.h"
#include "tests/support/fine_fraction_rows.h"

#include <gtest/gtest.h>

namespace {

class FineFractions : public ::testing::TestWithParam<ParBases> {};

TEST_P(FineFractions, MicrosecondsRefuseTheRecordNamingFieldAndValueAndMillisecondsArrive)
{
    const ParBases par = GetParam();
    ConversaoDeTeste t(par.origem, par.destino, QStringLiteral("UTF8"));
    EXIGIR_BASE(t.origem());
    EXIGIR_BASE(t.destino());
    const FineFractionRows origem = FineFractionSourceRows(par.origem);
    t.origem().executar(QStringList{FineFractionTableDdl(par.origem)} + origem.inserts);
    t.destino().executar({FineFractionTableDdl(par.destino)});
    t.tabela(QStringLiteral("FRACOES"), QStringLiteral("FRACOES"), 1);

    OpcoesExecucao opcoes;
    opcoes.abortar = false;
    opcoes.maxErros = 100;
    const ResultadoExecucao r = t.executar(opcoes);
    ASSERT_TRUE(r.terminou);

    ExpectFineFractionRefusals(r.log, origem);
    ExpectOnlyMillisecondRowsArrived(t.destino(), r.textoLog());
}

const std::initializer_list<BaseReal> kServidores{BaseReal::PostgreSQL, BaseReal::MariaDB, BaseReal::Firebird};

INSTANTIATE_TEST_SUITE_P(IntoTargetsThatHoldThem, FineFractions,
                         ::testing::ValuesIn(CombinarBases(kServidores, kServidores)), NomeParBases);

}  // namespace
