// Field code that would take all the memory in a run of the real service program: the
// records fail with the limit in the schedule's log, the run goes on with the next
// records, and the service stays up.
#include "common/config/program_paths.h"
#include "tests/service/service_log_lines.h"
#include "tests/support/scheduled_project.h"
#include "tests/support/service_process.h"
#include "tests/support/test_environment.h"

#include <QDateTime>
#include <QThread>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

// Six source rows are converted with field code on NOME. For 'Cliente 2' the code doubles a string
// without end, and for 'Cliente 3' it asks for 2147483647 characters. Every other value passes
// through unchanged.
TEST(ServiceFieldCodeLimits, FieldCodeThatOutgrowsTheLimitsFailsItsRecordsAndTheScheduleRunsToItsEnd)
{
    TempHome home;
    BaseConhecimentoDeTeste kb;
    // 'S' lets the service run schedules. The base is saved as the configured knowledge base
    // before the service starts reading it.
    definirAtivarServico(kb.conexao(), QStringLiteral("S"));
    salvarBaseConhecimento(kb.arquivo());
    const int linhas = 6;
    const int projeto = criarProjetoClientes(kb, QStringLiteral("Clientes"));
    salvarOrigem(projeto, sqliteSalvo(criarOrigemClientes(home.path(), QStringLiteral("origem.sqlite"), linhas)));
    const QString destino = criarDestinoClientesSqlite(home.path(), QStringLiteral("destino.sqlite"));
    salvarDestino(projeto, sqliteSalvo(destino));
    kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPOS_CODE_ATV = 'S', VESK_CONVERSAO_CAMPOS_CODE = ? "
                               "WHERE VESK_CONVERSAO_CAMPO_DESTINO = 'NOME'"),
                {QStringLiteral("function fMain(_AValue: Variant): Variant;\nvar s: String;\nbegin\n"
                                "  if _AValue = 'Cliente 2' then begin s := 'x'; while True do s := s + s; end;\n"
                                "  if _AValue = 'Cliente 3' then s := StringOfChar('x', 2147483647);\n"
                                "  Result := _AValue;\nend;")});

    // A whole minute ahead, with the service's clock two seconds before it.
    QTime minuto;
    // Picks the minute three minutes from now so the service has time to start. Example: at
    // 10:15:40 the target is 10:18:40, so minuto becomes 10:18 and the service's clock starts at
    // 10:17:58. When the target falls on the next day, the loop sleeps until one second past
    // midnight and tries again.
    for (;;) {
        const QDateTime agora = QDateTime::currentDateTime();
        const QDateTime alvo = agora.addSecs(180);
        if (alvo.date() == agora.date()) {
            minuto = QTime(alvo.time().hour(), alvo.time().minute());
            break;
        }
        QThread::sleep(static_cast<unsigned long>(agora.secsTo(QDateTime(agora.date().addDays(1), QTime(0, 0))) + 1));
    }
    const int agendamento = agendar(kb, projeto, minuto);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The environment variable gives the service its starting clock, two seconds before the
    // scheduled minute.
    ambiente.insert(QStringLiteral("OSTRAVELT_SERVICE_CLOCK"), minuto.addSecs(-2).toString(QStringLiteral("hh:mm:ss")));
    ServiceProcess servico;
    ASSERT_TRUE(servico.start(programPath(QStringLiteral("OstraveltService")), {}, ambiente));
    ASSERT_TRUE(servico.waitReady()) << servico.standardError().toStdString();
    // exec turns to 'S' once the run has finished. On timeout, the day's service log and the
    // service's stderr are printed.
    ASSERT_TRUE(waitUntil([&] { return lerAgendamento(kb, agendamento).exec == QLatin1String("S"); }, 120s))
        << todaysServiceLog().toStdString() << servico.standardError().toStdString();

    const QString log = lerAgendamento(kb, agendamento).log;
    // Doubling from one character, 134217728 is the first length that passes 67108864, which gives
    // the first message. The second message names the length that StringOfChar asked for.
    for (const char* limite : {"Texto grande demais (134217728 caracteres): o limite é de 67108864 caracteres",
                               "Texto grande demais (2147483647 caracteres): o limite é de 67108864 caracteres"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(limite))) << limite << "\n" << log.toStdString();
    const QStringList gravados = clientesSqlite(destino);
    // Rows 2 and 3 fail and the other four are still written, which shows that the run went on
    // after the failures.
    for (int id : {1, 4, 5, 6})
        EXPECT_TRUE(gravados.contains(clientesEsperados(linhas).at(id - 1))) << id << "\n" << gravados.join('\n').toStdString();
    EXPECT_TRUE(servico.running());
    // Terminating must succeed with exit code 0, so the failures neither crashed nor stopped the
    // service.
    EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
}
