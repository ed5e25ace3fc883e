// The fidelity table converted in mode 1 by a scheduled run, the way the service runs it:
// both sides connected from the project's saved sections of Ostravelt.cfg, the run started
// by the schedule runner, its log read from the schedule's row. Each value arrives exactly
// (after the documented rules), or its record is refused with a line of the schedule's log
// naming the field and the value.
#include "common/runtime/dm_ostravelt.h"
#include "engine/record/silent_hooks.h"
#include "engine/run/conversion_thread.h"
#include "engine/schedule/schedule_runner.h"
#include "engine/schedule/schedule_saved_connections.h"
#include "tests/engine/run/conversion_fixture.h"
#include "tests/support/fidelity_table.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/scheduled_project.h"

#include <gtest/gtest.h>

namespace {

struct ParAgendado {
    FidelityKind origem;
    FidelityKind destino;
};

std::string nomePar(const ::testing::TestParamInfo<ParAgendado>& info)
{
    return fidelityKindName(info.param.origem) + "To" + fidelityKindName(info.param.destino);
}

class ScheduledFidelity : public ::testing::TestWithParam<ParAgendado> {
protected:
    TempHome home;
};

TEST_P(ScheduledFidelity, EveryValueArrivesExactlyOrTheScheduleLogNamesFieldAndValue)
{
    const ParAgendado par = GetParam();
    ConversaoDeTeste t(fidelityDatabase(par.origem), fidelityDatabase(par.destino),
                       fidelityFirebirdCharset(FidelityKind::Firebird));
    EXIGIR_BASE(t.origem());
    EXIGIR_BASE(t.destino());
    fillFidelityTable(t.origem(), par.origem);
    createFidelityTable(t.destino(), par.destino);
    t.tabela(kFidelityTable, kFidelityTable, 1);
    salvarOrigem(t.projeto(), ladoSalvo(t.origem().conexao().settings()));
    salvarDestino(t.projeto(), ladoSalvo(t.destino().conexao().settings()));
    OpcoesAgendamentoTeste opcoes;
    opcoes.maxErros = 1000;
    const int agendamento = agendar(t.kb(), t.projeto(), QTime(9, 30), opcoes);

    {
        // The service's runner: its own data module on the knowledge base, nothing shown.
        SilentUiHooks ui;
        TDMOstravelt dm(Programa::Servico, ui);
        dm.SQLConectionBaseOstravelt().open(knowledgeBaseSettings(t.kb().arquivo()));
        ConexaoAgendamentoConfiguracao conexoes(dm, {});
        std::vector<std::shared_ptr<TExecutarScript>> iniciadas;
        QStringList lista{linhaAgendamento(t.projeto(), QStringLiteral("09:30:00"), agendamento)};
        ExecutarAgendamentos(lista, nullptr,
                             {dm, conexoes, [] { return QTime(9, 30, 1); },
                              [&](const std::shared_ptr<TExecutarScript>& r) { iniciadas.push_back(r); }});
        ASSERT_EQ(iniciadas.size(), 1u) << lerAgendamento(t.kb(), agendamento).log.toStdString();
        ASSERT_TRUE(iniciadas.front()->aguardarTermino(300000));
    }

    const LinhaAgendamentoTeste row = lerAgendamento(t.kb(), agendamento);
    EXPECT_EQ(row.exec, QStringLiteral("S")) << row.log.toStdString();
    const FidelityCells origem = readFidelityTable(t.origem(), par.origem);
    const FidelityCells destino = readFidelityTable(t.destino(), par.destino);
    ASSERT_FALSE(origem.empty());
    const FidelityReport relatorio = compareFidelity(origem, destino, par.destino, {row.log});
    EXPECT_TRUE(relatorio.problems.isEmpty()) << relatorio.problems.join(QLatin1Char('\n')).toStdString()
                                              << "\n--- schedule log ---\n" << row.log.toStdString();
    EXPECT_FALSE(relatorio.arrived.isEmpty());
}

// The directions in which values were seen changed: exact numerics out of PostgreSQL and
// MariaDB into Firebird, binary-collation texts into PostgreSQL, infinities, empty blobs
// and NUL into PostgreSQL, and every class back out of Firebird.
INSTANTIATE_TEST_SUITE_P(ThroughTheService, ScheduledFidelity,
                         ::testing::Values(ParAgendado{FidelityKind::PostgreSQL, FidelityKind::Firebird},
                                           ParAgendado{FidelityKind::MariaDB, FidelityKind::Firebird},
                                           ParAgendado{FidelityKind::MariaDBBinary, FidelityKind::PostgreSQL},
                                           ParAgendado{FidelityKind::SQLite, FidelityKind::PostgreSQL},
                                           ParAgendado{FidelityKind::Firebird, FidelityKind::MariaDB}),
                         nomePar);

}  // namespace
