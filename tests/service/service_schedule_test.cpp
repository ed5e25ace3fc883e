// Schedules run by the service. In the real service process, on a clock of its own
// (OSTRAVELT_SERVICE_CLOCK) so that no test waits for a minute to come round: a schedule
// runs end to end, an unreachable one goes back to pending, SIGTERM stops a running
// conversion, and two schedules of one minute write one table name into two databases. In the service object inside the test process: schedules entered while
// the list is filled.
#include "common/config/program_paths.h"
#include "service/service_ostravelt.h"
#include "tests/service/service_log_lines.h"
#include "tests/support/scheduled_project.h"
#include "tests/support/service_process.h"
#include "tests/support/test_environment.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

TEST(ServiceSchedules, ADueScheduleRunsInTheServiceProcessAndAnUnreachableOneGoesBackToPending)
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

    const QTime minuto = minutoAFrente(3);
    const int agendamento = agendar(kb, projeto, minuto);
    const int agInalcancavel = agendar(kb, inalcancavel, minuto);

    // Two seconds before the schedules' minute on the service's clock.
    ServiceProcess servico;
    ASSERT_TRUE(iniciarComRelogio(servico, minuto.addSecs(-2)));
    ASSERT_TRUE(servico.waitReady()) << servico.standardError().toStdString();
    ASSERT_TRUE(waitUntil([&] { return lerAgendamento(kb, agendamento).exec == QLatin1String("S"); }, 120s))
        << todaysServiceLog().toStdString() << servico.standardError().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !lerAgendamento(kb, agInalcancavel).fim.isNull(); }, 30s));

    const LinhaAgendamentoTeste row = lerAgendamento(kb, agendamento);
    EXPECT_TRUE(row.log.startsWith(QStringLiteral("Log´s das Execuções Agendamento(%1) Thread(").arg(agendamento)))
        << row.log.toStdString();
    EXPECT_TRUE(row.log.contains(QStringLiteral("Total de Registros a Serem Inseridos %1 Tabela: CLIENTES").arg(linhas)));
    ASSERT_FALSE(row.inicio.isNull());
    ASSERT_FALSE(row.fim.isNull());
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
    // The unreachable schedule, back to pending, may be tried again within its minute: the
    // service's clock is ahead of the knowledge base's, which still finds it due.
    const int diagnosticos = int(mensagens.filter(QStringLiteral("Atenção Ocorreu o Seguinte exceção ao Conectar Base de Dados \r")).size());
    EXPECT_GE(diagnosticos, 1) << "the unreachable target's diagnostic";
    EXPECT_EQ(mensagens.count(QStringLiteral("Base de Dados Origem Conectada com Sucesso...")), 1 + diagnosticos);
    EXPECT_EQ(mensagens.count(QStringLiteral("Base de Dados Destino Conectada com Sucesso...")), 1);
    EXPECT_FALSE(todaysServiceLog().contains(fechado.password));
    EXPECT_FALSE(falho.log.contains(fechado.password));

    EXPECT_TRUE(servico.running());
    EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
}

TEST(ServiceSchedules, SigtermStopsARunningConversionWhichWritesItsScheduleBeforeTheProcessEnds)
{
    TempHome home;
    BaseConhecimentoDeTeste kb;
    definirAtivarServico(kb.conexao(), QStringLiteral("S"));
    salvarBaseConhecimento(kb.arquivo());
    const int projeto = criarProjetoClientes(kb, QStringLiteral("Sem fim"));
    salvarOrigem(projeto, sqliteSalvo(criarOrigemClientes(home.path(), QStringLiteral("origem.sqlite"), 3)));
    const QString destino = criarDestinoClientesSqlite(home.path(), QStringLiteral("destino.sqlite"));
    salvarDestino(projeto, sqliteSalvo(destino));
    // Field code that never ends by itself: the conversion is certainly running when the
    // signal comes, however fast the machine, and only the stop request ends it.
    kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPOS_CODE_ATV = 'S', "
                               "VESK_CONVERSAO_CAMPOS_CODE = ? WHERE VESK_CONVERSAO_CAMPO_DESTINO = 'NOME'"),
                {QStringLiteral("function fMain(Value: Variant): Variant;\nbegin\n  while True do ;\nend;")});
    const QTime minuto = minutoAFrente(3);
    const int agendamento = agendar(kb, projeto, minuto);

    ServiceProcess servico;
    ASSERT_TRUE(iniciarComRelogio(servico, minuto));
    ASSERT_TRUE(servico.waitReady()) << servico.standardError().toStdString();
    // The table's start is stamped: its records come next.
    ASSERT_TRUE(waitUntil(
        [&] {
            return !kb.valor(QStringLiteral("SELECT T.VESK_CONVERSAO_TABELAS_INI_CNV FROM VESK_CONVERSAO_TABELAS T "
                                            "WHERE T.VESK_CONVERSAO_ID = ?"),
                             {projeto})
                        .isNull();
        },
        120s))
        << todaysServiceLog().toStdString() << servico.standardError().toStdString();
    EXPECT_EQ(lerAgendamento(kb, agendamento).exec, QStringLiteral("E"));

    EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
    const LinhaAgendamentoTeste row = lerAgendamento(kb, agendamento);
    EXPECT_EQ(row.exec, QStringLiteral("S"));
    EXPECT_TRUE(row.log.contains(QStringLiteral("Processo Abortado Conversão Tabela(CLIENTES) Thread ("))) << row.log.toStdString();
    EXPECT_FALSE(row.fim.isNull());
    EXPECT_TRUE(clientesSqlite(destino).isEmpty()) << "the record in the field code was never written";
}

// A transaction of the test's own holding CLIENTES of a PostgreSQL database locked: a run
// that writes the table waits there until the test lets go.
class ClientesTravada {
public:
    ClientesTravada(const ServerCoordinates& c, const QString& base)
        : nome_(QStringLiteral("clientes-travada-%1").arg(base))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome_);
        db.setHostName(c.host);
        db.setPort(c.port);
        db.setDatabaseName(base);
        db.setUserName(c.user);
        db.setPassword(c.password);
        travada_ = db.open() && db.transaction()
                && QSqlQuery(db).exec(QStringLiteral("LOCK TABLE CLIENTES IN ACCESS EXCLUSIVE MODE"));
        if (!travada_)
            erro_ = db.lastError().text();
    }
    ~ClientesTravada()
    {
        soltar();
        QSqlDatabase::database(nome_, false).close();
        QSqlDatabase::removeDatabase(nome_);
    }
    bool travada() const { return travada_; }
    QString erro() const { return erro_; }
    // Another session waits for the table.
    bool alguemEspera() const
    {
        QSqlQuery q(QSqlDatabase::database(nome_, false));
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND relation = 'clientes'::regclass"))
            && q.next() && q.value(0).toInt() > 0;
    }
    void soltar()
    {
        if (travada_)
            QSqlDatabase::database(nome_, false).rollback();
        travada_ = false;
    }

private:
    QString nome_;
    bool travada_ = false;
    QString erro_;
};

// Two projects write CLIENTES, each into a database of its own, at the same minute: the
// service runs both at once and neither keeps the other off its table. Each CLIENTES stays
// locked until both runs wait on it (or one of them has ended), so the two runs certainly
// meet however fast the machine.
TEST(ServiceSchedules, TwoSchedulesOfOneMinuteWriteOneTableNameIntoTwoDatabases)
{
    REQUIRE_POSTGRES(pg);
    TempHome home;
    BaseConhecimentoDeTeste kb;
    definirAtivarServico(kb.conexao(), QStringLiteral("S"));
    salvarBaseConhecimento(kb.arquivo());

    const int linhas = 40;
    ScratchDatabase vendas(ScratchDatabase::Server::PostgreSQL, pg);
    ScratchDatabase estoque(ScratchDatabase::Server::PostgreSQL, pg);
    const QTime minuto = minutoAFrente(3);
    std::vector<int> agendamentos;
    for (const ScratchDatabase* banco : {&vendas, &estoque}) {
        criarDestinoClientesPostgres(pg, banco->name());
        const int projeto = criarProjetoClientes(kb, banco->name());
        salvarOrigem(projeto, sqliteSalvo(criarOrigemClientes(home.path(), banco->name() + QStringLiteral(".sqlite"), linhas)));
        salvarDestino(projeto, postgresSalvo(pg, banco->name()));
        agendamentos.push_back(agendar(kb, projeto, minuto));
    }
    auto terminou = [&](int agendamento) { return lerAgendamento(kb, agendamento).exec == QLatin1String("S"); };
    {
        ClientesTravada travaVendas(pg, vendas.name());
        ClientesTravada travaEstoque(pg, estoque.name());
        ASSERT_TRUE(travaVendas.travada()) << travaVendas.erro().toStdString();
        ASSERT_TRUE(travaEstoque.travada()) << travaEstoque.erro().toStdString();

        ServiceProcess servico;
        ASSERT_TRUE(iniciarComRelogio(servico, minuto.addSecs(-2)));
        ASSERT_TRUE(servico.waitReady()) << servico.standardError().toStdString();
        ASSERT_TRUE(waitUntil(
            [&] {
                return (travaVendas.alguemEspera() && travaEstoque.alguemEspera()) || terminou(agendamentos[0])
                    || terminou(agendamentos[1]);
            },
            120s))
            << todaysServiceLog().toStdString() << servico.standardError().toStdString();
        travaVendas.soltar();
        travaEstoque.soltar();
        ASSERT_TRUE(waitUntil([&] { return terminou(agendamentos[0]) && terminou(agendamentos[1]); }, 120s))
            << todaysServiceLog().toStdString() << servico.standardError().toStdString();
        EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
    }

    for (std::size_t i = 0; i < agendamentos.size(); ++i) {
        const ScratchDatabase& banco = i == 0 ? vendas : estoque;
        SCOPED_TRACE(banco.name().toStdString());
        const LinhaAgendamentoTeste row = lerAgendamento(kb, agendamentos[i]);
        EXPECT_FALSE(row.log.contains(QStringLiteral("Atenção as seguintes tabelas já estão sendo executadas em outro processo.")))
            << row.log.toStdString();
        EXPECT_TRUE(row.log.contains(QStringLiteral("Total de Registros a Serem Inseridos %1 Tabela: CLIENTES").arg(linhas)))
            << row.log.toStdString();
        EXPECT_EQ(clientesPostgres(pg, banco.name()), clientesEsperados(linhas));
    }
}

// ---------------------------------------------------------------------------------------
// The service object in this process.

class ServicoNoProcesso : public ::testing::Test {
protected:
    void SetUp() override
    {
        definirAtivarServico(kb.conexao(), QStringLiteral("S"));
        salvarBaseConhecimento(kb.arquivo());
    }

    TempHome home;
    BaseConhecimentoDeTeste kb;
};

TEST_F(ServicoNoProcesso, ScheduleEnteredWhileTheListIsFilledJoinsTheList)
{
    // Both minutes still to come today, by the knowledge base's clock.
    const QTime tarde = minutoAFrente(3);
    const QTime cedo = tarde.addSecs(-60);
    const int projeto = criarProjetoClientes(kb, QStringLiteral("Lista"));
    const int primeiro = agendar(kb, projeto, tarde);

    TServiceOstravelt servico;
    servico.ServiceCreate();
    const QString linhaTarde = linhaAgendamento(projeto, tarde.toString(QStringLiteral("hh:mm:ss")), primeiro);
    ASSERT_TRUE(waitUntil([&] { return servico.agendamentosPendentes().contains(linhaTarde); }, 10s));

    const int segundo = agendar(kb, projeto, cedo);
    const QString linhaCedo = linhaAgendamento(projeto, cedo.toString(QStringLiteral("hh:mm:ss")), segundo);
    ASSERT_TRUE(waitUntil([&] { return servico.agendamentosPendentes().contains(linhaCedo); }, 10s));
    EXPECT_EQ(servico.agendamentosPendentes(), QStringList({linhaTarde, linhaCedo}));
    EXPECT_EQ(mensagensDoLogDeHoje().count(QStringLiteral("Capturado Lista de Agendamentos para efetuar a ETL...")), 2);
    EXPECT_EQ(servico.conversoesEmExecucao(), 0);
}

}  // namespace
