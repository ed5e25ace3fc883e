// The real service program on a knowledge base of a Firebird server that is stopped and
// started again while the service runs (a server of the test's own, so that the other
// tests keep theirs): the loss is said once, in the log and in systemd's status; the
// service opens the base again once the server is back, and a schedule due after that
// runs and writes its rows.
#include "tests/service/service_log_lines.h"
#include "tests/support/firebird_server_process.h"
#include "tests/support/scheduled_project.h"
#include "tests/support/service_process.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString kPerdida = QStringLiteral("Conexão com a Base de dados Ostravelt perdida (");
const QString kRestabelecida = QStringLiteral("Conexão com a Base de dados Ostravelt restabelecida. Os agendamentos continuam...");

int contarComeco(const QStringList& linhas, const QString& comeco)
{
    int n = 0;
    for (const QString& l : linhas)
        n += l.startsWith(comeco) ? 1 : 0;
    return n;
}

}  // namespace

TEST(ServiceKnowledgeBaseConnection, AScheduleDueAfterTheKnowledgeBaseServerCameBackRunsAndWritesItsRows)
{
    REQUIRE_FIREBIRD_SERVER(fb);
    PrivateFirebirdServer servidor(fb);
    QString motivo;
    ASSERT_TRUE(servidor.start(&motivo)) << motivo.toStdString();

    TempHome home;
    BaseConhecimentoDeTeste kb(servidor.coordinates());
    definirAtivarServico(kb.conexao(), QStringLiteral("S"));
    const ConnectionSettings conexaoKb = kb.conexao().settings();
    salvarBaseConhecimento(conexaoKb);
    const int linhas = 25;
    const int projeto = criarProjetoClientes(kb, QStringLiteral("Clientes"));
    salvarOrigem(projeto, sqliteSalvo(criarOrigemClientes(home.path(), QStringLiteral("origem.sqlite"), linhas)));
    const QString destino = criarDestinoClientesSqlite(home.path(), QStringLiteral("destino.sqlite"));
    salvarDestino(projeto, sqliteSalvo(destino));
    const QTime minuto = minutoAFrente(3);
    const int agendamento = agendar(kb, projeto, minuto);
    // This process's own attachment goes with the server too; it is opened again to read.
    kb.conexao().close();

    // The schedule is due 45 seconds after the start, on the service's clock: after the
    // server has gone and come back.
    ServiceProcess servico;
    ASSERT_TRUE(iniciarComRelogio(servico, minuto.addSecs(-45)));
    ASSERT_TRUE(servico.waitReady()) << servico.standardError().toStdString();
    ASSERT_TRUE(waitUntil([] { return mensagensDoLogDeHoje().contains(QStringLiteral("Capturado Lista de Agendamentos para efetuar a ETL...")); },
                          20s))
        << todaysServiceLog().toStdString();

    ASSERT_TRUE(servidor.stop());
    ASSERT_TRUE(waitUntil([] { return contarComeco(mensagensDoLogDeHoje(), kPerdida) > 0; }, 20s))
        << todaysServiceLog().toStdString() << servico.standardError().toStdString();
    ASSERT_TRUE(servidor.start(&motivo)) << motivo.toStdString();
    ASSERT_TRUE(waitUntil([] { return mensagensDoLogDeHoje().contains(kRestabelecida); }, 30s))
        << todaysServiceLog().toStdString() << servico.standardError().toStdString();

    kb.conexao().open(conexaoKb);
    ASSERT_TRUE(waitUntil([&] { return lerAgendamento(kb, agendamento).exec == QLatin1String("S"); }, 90s))
        << todaysServiceLog().toStdString() << servico.standardError().toStdString();
    const LinhaAgendamentoTeste row = lerAgendamento(kb, agendamento);
    EXPECT_TRUE(row.log.contains(QStringLiteral("Total de Registros a Serem Inseridos %1 Tabela: CLIENTES").arg(linhas)))
        << row.log.toStdString();
    EXPECT_EQ(clientesSqlite(destino), clientesEsperados(linhas));

    // Said once: nothing more is logged while the service waits for the base.
    const QStringList mensagens = mensagensDoLogDeHoje();
    ASSERT_EQ(contarComeco(mensagens, kPerdida), 1) << mensagens.join(QStringLiteral("\n")).toStdString();
    const int perdida = int(std::find_if(mensagens.begin(), mensagens.end(),
                                         [](const QString& l) { return l.startsWith(kPerdida); })
                            - mensagens.begin());
    const QString aviso = mensagens[perdida];
    EXPECT_TRUE(aviso.contains(QStringLiteral("Os agendamentos aguardam a Base de dados Ostravelt"))) << aviso.toStdString();
    EXPECT_EQ(mensagens.value(perdida + 1), kRestabelecida) << mensagens.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(mensagens.count(kRestabelecida), 1);
    EXPECT_TRUE(emOrdem(mensagens, {kRestabelecida, QStringLiteral("Base de Dados Origem Conectada com Sucesso..."),
                                    QStringLiteral("Base de Dados Destino Conectada com Sucesso...")}))
        << mensagens.join(QStringLiteral("\n")).toStdString();

    // systemd's status says the schedules wait for the base, and is cleared once it is back.
    const QStringList estados = servico.notifications();
    const qsizetype esperando = estados.indexOf(QStringLiteral("STATUS=") + aviso);
    ASSERT_GE(esperando, 0) << estados.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(estados.indexOf(QStringLiteral("STATUS="), esperando), esperando + 1)
        << estados.join(QStringLiteral("\n")).toStdString();

    EXPECT_TRUE(servico.running());
    EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
}
