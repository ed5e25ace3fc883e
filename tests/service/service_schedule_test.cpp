// Schedules run by the service: once end to end in the real service process on the real
// clock (a schedule for the coming minute), and in the service object inside the test
// process with an injected clock for what needs no waiting: the shut-down that stops
// running conversions, and schedules entered while the list is filled.
#include "common/config/program_paths.h"
#include "service/service_ostravelt.h"
#include "tests/service/service_log_lines.h"
#include "tests/support/scheduled_project.h"
#include "tests/support/service_process.h"
#include "tests/support/test_environment.h"

#include <QDateTime>
#include <QThread>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The next whole minute at least `folga` seconds away, today. Waits past midnight first
// when the minute would fall on the next day.
QDateTime proximoMinuto(int folga)
{
    for (;;) {
        const QDateTime agora = QDateTime::currentDateTime();
        QDateTime minuto(agora.date(), QTime(agora.time().hour(), agora.time().minute()));
        minuto = minuto.addSecs(60);
        if (agora.secsTo(minuto) < folga)
            minuto = minuto.addSecs(60);
        if (minuto.date() == agora.date())
            return minuto;
        QThread::sleep(static_cast<unsigned long>(agora.secsTo(minuto) + 1));
    }
}

TEST(ServiceSchedules, ScheduleOfTheComingMinuteRunsInTheServiceProcessAndAnUnreachableOneGoesBackToPending)
{
    REQUIRE_POSTGRES(pg);
    TempHome home;
    BaseConhecimentoDeTeste kb;
    definirAtivarServico(kb.conexao(), QStringLiteral("S"));
    salvarBaseConhecimento(kb.arquivo());

    const int linhas = 40;
    ScratchDatabase banco(ScratchDatabase::Server::PostgreSQL, pg);
    criarDestinoClientesPostgres(pg, banco.name());
    const int projeto = criarProjetoClientes(kb, QStringLiteral("Clientes"));
    salvarOrigem(projeto, sqliteSalvo(criarOrigemClientes(home.path(), QStringLiteral("origem.sqlite"), linhas)));
    salvarDestino(projeto, postgresSalvo(pg, banco.name()));

    const QString remota = QStringLiteral("REMOTO");
    const int inalcancavel = criarProjetoClientes(kb, QStringLiteral("Remoto"), QStringLiteral("S"), remota);
    salvarOrigem(inalcancavel,
                 sqliteSalvo(criarOrigemClientes(home.path(), QStringLiteral("remoto.sqlite"), 5, remota)));
    ServerCoordinates fechado = pg;
    fechado.port = closedLocalPort();
    fechado.password = QStringLiteral("Senh@Secreta-9");
    salvarDestino(inalcancavel, postgresSalvo(fechado, banco.name()));

    const QDateTime minuto = proximoMinuto(8);
    const int agendamento = agendar(kb, projeto, minuto.time());
    const int agInalcancavel = agendar(kb, inalcancavel, minuto.time());

    ServiceProcess servico;
    ASSERT_TRUE(servico.start());
    const auto limite = std::chrono::seconds(QDateTime::currentDateTime().secsTo(minuto) + 90);
    ASSERT_TRUE(waitUntil([&] { return lerAgendamento(kb, agendamento).exec == QLatin1String("S"); }, limite))
        << todaysServiceLog().toStdString() << servico.standardError().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !lerAgendamento(kb, agInalcancavel).fim.isNull(); }, 30s));

    const LinhaAgendamentoTeste row = lerAgendamento(kb, agendamento);
    EXPECT_TRUE(row.log.startsWith(QStringLiteral("Log´s das Execuções Agendamento(%1) Thread(").arg(agendamento)))
        << row.log.toStdString();
    EXPECT_TRUE(row.log.contains(QStringLiteral("Total de Registros a Serem Inseridos %1 Tabela: CLIENTES").arg(linhas)));
    ASSERT_FALSE(row.inicio.isNull());
    ASSERT_FALSE(row.fim.isNull());
    EXPECT_GE(row.inicio.toDateTime(), minuto);
    EXPECT_LT(row.inicio.toDateTime(), minuto.addSecs(60)) << "started within its minute";
    EXPECT_GE(row.fim.toDateTime(), row.inicio.toDateTime());
    EXPECT_EQ(clientesPostgres(pg, banco.name()), clientesEsperados(linhas));

    const LinhaAgendamentoTeste falho = lerAgendamento(kb, agInalcancavel);
    EXPECT_EQ(falho.exec, QStringLiteral("N"));
    EXPECT_TRUE(falho.log.startsWith(QStringLiteral("Ocorreu o Seguinte Erro ao Conectar Base de Destino: ")))
        << falho.log.toStdString();
    EXPECT_TRUE(falho.log.endsWith(QStringLiteral("\rOperação Cancelada.")));
    EXPECT_TRUE(falho.inicio.isNull());

    const QStringList mensagens = mensagensDoLogDeHoje();
    ASSERT_GE(mensagens.size(), 3);
    EXPECT_EQ(mensagens.mid(0, 3), QStringList({QStringLiteral("Banco de dados Ostravelt Conectado Com Sucesso..."),
                                                QStringLiteral("Iniciado Serviço de Agendamento Processo ETL..."),
                                                QStringLiteral("Capturado Lista de Agendamentos para efetuar a ETL...")}));
    EXPECT_TRUE(emOrdem(mensagens, {QStringLiteral("Capturado Lista de Agendamentos para efetuar a ETL..."),
                                    QStringLiteral("Base de Dados Origem Conectada com Sucesso..."),
                                    QStringLiteral("Base de Dados Destino Conectada com Sucesso...")}))
        << mensagens.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(mensagens.count(QStringLiteral("Base de Dados Origem Conectada com Sucesso...")), 2);
    EXPECT_EQ(mensagens.count(QStringLiteral("Base de Dados Destino Conectada com Sucesso...")), 1);
    EXPECT_EQ(mensagens.filter(QStringLiteral("Atenção Ocorreu o Seguinte exceção ao Conectar Base de Dados \r")).size(), 1)
        << "the unreachable target's diagnostic";
    EXPECT_FALSE(todaysServiceLog().contains(fechado.password));
    EXPECT_FALSE(falho.log.contains(fechado.password));

    EXPECT_TRUE(servico.running());
    EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
}

// ---------------------------------------------------------------------------------------
// The service object in this process, on an injected clock.

class ServicoNoProcesso : public ::testing::Test {
protected:
    void SetUp() override
    {
        definirAtivarServico(kb.conexao(), QStringLiteral("S"));
        salvarBaseConhecimento(kb.arquivo());
    }

    // A time of today at least `minutos` ahead, on a whole minute; none when the day ends first.
    static std::optional<QTime> minutoAFrente(int minutos)
    {
        const QDateTime agora = QDateTime::currentDateTime();
        const QDateTime alvo = agora.addSecs(60 * minutos);
        if (alvo.date() != agora.date())
            return std::nullopt;
        return QTime(alvo.time().hour(), alvo.time().minute());
    }

    TempHome home;
    BaseConhecimentoDeTeste kb;
};

TEST_F(ServicoNoProcesso, ShutDownAsksTheRunningConversionToStopAndWaitsForItsEnd)
{
    const std::optional<QTime> hora = minutoAFrente(3);
    if (!hora)
        GTEST_SKIP() << "too close to midnight for a schedule of today";
    const int linhas = 300000;
    const int projeto = criarProjetoClientes(kb, QStringLiteral("Grande"));
    salvarOrigem(projeto, sqliteSalvo(criarOrigemClientes(home.path(), QStringLiteral("grande.sqlite"), linhas)));
    const QString destino = criarDestinoClientesSqlite(home.path(), QStringLiteral("grande-destino.sqlite"));
    salvarDestino(projeto, sqliteSalvo(destino));
    const int agendamento = agendar(kb, projeto, *hora, {10, 1000, 3});

    const QTime agora = hora->addSecs(2);
    auto servico = std::make_unique<TServiceOstravelt>(nullptr, [agora] { return agora; });
    servico->ServiceCreate();
    ASSERT_TRUE(servico->ativo());
    ASSERT_TRUE(waitUntil([&] { return servico->conversoesEmExecucao() == 1; }, 30s)) << todaysServiceLog().toStdString();
    EXPECT_EQ(lerAgendamento(kb, agendamento).exec, QStringLiteral("E"));

    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_TRUE(servico->ServiceDestroy());
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 30s) << "stopped between records, not at the end";
    servico.reset();

    const LinhaAgendamentoTeste row = lerAgendamento(kb, agendamento);
    EXPECT_EQ(row.exec, QStringLiteral("S"));
    EXPECT_TRUE(row.log.contains(QStringLiteral("Processo Abortado Conversão Tabela(CLIENTES) Thread ("))) << row.log.toStdString();
    EXPECT_FALSE(row.fim.isNull());
    EXPECT_LT(clientesSqlite(destino).size(), linhas);
}

TEST_F(ServicoNoProcesso, ScheduleEnteredWhileTheListIsFilledJoinsTheList)
{
    const std::optional<QTime> tarde = minutoAFrente(40);
    const std::optional<QTime> cedo = minutoAFrente(20);
    if (!tarde || !cedo)
        GTEST_SKIP() << "too close to midnight for schedules of today";
    const int projeto = criarProjetoClientes(kb, QStringLiteral("Lista"));
    const int primeiro = agendar(kb, projeto, *tarde);

    TServiceOstravelt servico;
    servico.ServiceCreate();
    const QString linhaTarde = linhaAgendamento(projeto, tarde->toString(QStringLiteral("hh:mm:ss")), primeiro);
    ASSERT_TRUE(waitUntil([&] { return servico.agendamentosPendentes().contains(linhaTarde); }, 10s));

    const int segundo = agendar(kb, projeto, *cedo);
    const QString linhaCedo = linhaAgendamento(projeto, cedo->toString(QStringLiteral("hh:mm:ss")), segundo);
    ASSERT_TRUE(waitUntil([&] { return servico.agendamentosPendentes().contains(linhaCedo); }, 10s));
    EXPECT_EQ(servico.agendamentosPendentes(), QStringList({linhaTarde, linhaCedo}));
    EXPECT_EQ(mensagensDoLogDeHoje().count(QStringLiteral("Capturado Lista de Agendamentos para efetuar a ETL...")), 2);
    EXPECT_EQ(servico.conversoesEmExecucao(), 0);
}

}  // namespace
