// The fidelity table converted in mode 1 from every real kind to every real kind (SQLite,
// PostgreSQL, MariaDB with its default and with a binary collation, Firebird): each value
// arrives exactly (after the documented rules), or its record is refused with an error
// naming the field and the value, never written changed.
#include "conversion_fixture.h"

#include "tests/support/fidelity_table.h"

#include <gtest/gtest.h>

namespace {

struct Par {
    FidelityKind origem;
    FidelityKind destino;
};

void PrintTo(const Par& p, std::ostream* os)
{
    *os << fidelityKindName(p.origem) << "->" << fidelityKindName(p.destino);
}

class FidelityConversion : public ::testing::TestWithParam<Par> {};

TEST_P(FidelityConversion, EveryValueArrivesExactlyOrItsRecordIsRefusedNamingFieldAndValue)
{
    const Par par = GetParam();
    // The Firebird side's character set (the pairs never hold two Firebird kinds apart).
    const FidelityKind firebird = par.destino == FidelityKind::FirebirdLatin1 ? par.destino : FidelityKind::Firebird;
    ConversaoDeTeste t(fidelityDatabase(par.origem), fidelityDatabase(par.destino), fidelityFirebirdCharset(firebird));
    EXIGIR_BASE(t.origem());
    EXIGIR_BASE(t.destino());
    fillFidelityTable(t.origem(), par.origem);
    createFidelityTable(t.destino(), par.destino);
    t.tabela(kFidelityTable, kFidelityTable, 1);

    OpcoesExecucao opcoes;
    opcoes.abortar = false;
    opcoes.maxErros = 1000;
    const ResultadoExecucao r = t.executar(opcoes);
    ASSERT_TRUE(r.terminou);

    const FidelityCells origem = readFidelityTable(t.origem(), par.origem);
    const FidelityCells destino = readFidelityTable(t.destino(), par.destino);
    ASSERT_FALSE(origem.empty());
    const FidelityReport relatorio = compareFidelity(origem, destino, par.destino, r.log);
    EXPECT_TRUE(relatorio.problems.isEmpty()) << relatorio.problems.join(QLatin1Char('\n')).toStdString()
                                              << "\n--- run log ---\n" << r.textoLog().toStdString();
}

std::vector<Par> todosOsPares()
{
    std::vector<Par> pares;
    for (FidelityKind o : allFidelityKinds())
        for (FidelityKind d : allFidelityKinds())
            pares.push_back({o, d});
    return pares;
}

std::string nomePar(const ::testing::TestParamInfo<Par>& info)
{
    return fidelityKindName(info.param.origem) + "To" + fidelityKindName(info.param.destino);
}

INSTANTIATE_TEST_SUITE_P(EveryPairOfRealKinds, FidelityConversion, ::testing::ValuesIn(todosOsPares()), nomePar);

// A Firebird database in ISO8859_1 holds Latin-1 texts only: the records with Greek, CJK
// and emoji are refused naming field and value, every other arrives.
INSTANTIATE_TEST_SUITE_P(IntoALatin1Database, FidelityConversion,
                         ::testing::Values(Par{FidelityKind::PostgreSQL, FidelityKind::FirebirdLatin1},
                                           Par{FidelityKind::MariaDBBinary, FidelityKind::FirebirdLatin1}),
                         nomePar);

// The Firebird cases through a Firebird server: a target and a source the server opens.
INSTANTIATE_TEST_SUITE_P(ThroughAFirebirdServer, FidelityConversion,
                         ::testing::Values(Par{FidelityKind::PostgreSQL, FidelityKind::FirebirdServer},
                                           Par{FidelityKind::FirebirdServer, FidelityKind::MariaDB}),
                         nomePar);

}  // namespace
