// The fidelity table bulk-loaded from every real kind into PostgreSQL (COPY) and into
// Firebird (external table): each value arrives exactly (after the documented rules), or
// its record is refused with a line naming the field and the value, never written changed.
#include "tests/engine/bulk/bulk_fixture.h"
#include "tests/support/fidelity_table.h"

#include <gtest/gtest.h>

namespace {

struct Carga {
    FidelityKind origem;
    FidelityKind destino;
};

void PrintTo(const Carga& c, std::ostream* os) { *os << fidelityKindName(c.origem) << "->" << fidelityKindName(c.destino); }

class BulkFidelity : public ::testing::TestWithParam<Carga> {};

TEST_P(BulkFidelity, EveryValueArrivesExactlyOrItsRecordIsRefusedNamingFieldAndValue)
{
    const Carga c = GetParam();
    // The Firebird side's character set (the pairs never hold two Firebird kinds apart).
    const FidelityKind firebird = c.destino == FidelityKind::FirebirdLatin1 ? c.destino : FidelityKind::Firebird;
    CargaDeTeste t(fidelityDatabase(c.origem), fidelityDatabase(c.destino), fidelityFirebirdCharset(firebird));
    EXIGIR_BASE(t.origem());
    EXIGIR_BASE(t.destino());
    fillFidelityTable(t.origem(), c.origem);
    createFidelityTable(t.destino(), c.destino);
    // PostgreSQL folds the unquoted name to lower case.
    const QString destino = c.destino == FidelityKind::PostgreSQL ? kFidelityTable.toLower() : kFidelityTable;
    t.tabela(destino, kFidelityTable, 1);
    const ResultadoCarga r = t.executarBulk({}, {}, 1000, false);

    const FidelityCells origem = readFidelityTable(t.origem(), c.origem);
    ASSERT_FALSE(origem.empty());
    const FidelityReport relatorio = compareFidelity(origem, readFidelityTable(t.destino(), c.destino), c.destino, r.log);
    EXPECT_TRUE(relatorio.problems.isEmpty()) << relatorio.problems.join(QLatin1Char('\n')).toStdString()
                                              << "\n--- run log ---\n" << r.textoLog().toStdString();
    EXPECT_TRUE(r.log.last().startsWith(QStringLiteral("TÉRMINO PROCESSO BULK INSERT DATA/HORA("))) << r.textoLog().toStdString();
}

std::vector<Carga> cargas()
{
    std::vector<Carga> todas;
    for (FidelityKind destino : {FidelityKind::PostgreSQL, FidelityKind::Firebird})
        for (FidelityKind origem : allFidelityKinds())
            todas.push_back({origem, destino});
    return todas;
}

std::string nomeCarga(const ::testing::TestParamInfo<Carga>& info)
{
    return fidelityKindName(info.param.origem) + "To" + fidelityKindName(info.param.destino);
}

INSTANTIATE_TEST_SUITE_P(EveryRealSource, BulkFidelity, ::testing::ValuesIn(cargas()), nomeCarga);

// A Firebird database in ISO8859_1 holds Latin-1 texts only: the records with Greek, CJK
// and emoji are refused naming field and value, every other arrives.
INSTANTIATE_TEST_SUITE_P(IntoALatin1Database, BulkFidelity, ::testing::Values(Carga{FidelityKind::PostgreSQL, FidelityKind::FirebirdLatin1}),
                         nomeCarga);

// The Firebird cases through a Firebird server: loaded through its external table, the
// work files read by the server's own account; and read from it into PostgreSQL.
INSTANTIATE_TEST_SUITE_P(ThroughAFirebirdServer, BulkFidelity,
                         ::testing::Values(Carga{FidelityKind::SQLite, FidelityKind::FirebirdServer},
                                           Carga{FidelityKind::FirebirdServer, FidelityKind::PostgreSQL}),
                         nomeCarga);

}  // namespace
