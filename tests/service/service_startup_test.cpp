// The service program's start-up, as a real child process: what it logs for each way it
// can come up, told apart from what comes later by the "READY=1" it sends once started,
// and that it stays up until SIGTERM; and, in this process, what its ticks log.
#include "common/config/config_file.h"
#include "common/config/program_paths.h"
#include "tests/service/service_log_lines.h"
#include "tests/support/kb_project.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/scheduled_project.h"
#include "tests/support/service_process.h"
#include "tests/support/test_environment.h"
#include "service/service_ostravelt.h"

#include <QFile>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString kConectado = QStringLiteral("Banco de dados Ostravelt Conectado Com Sucesso...");
const QString kParado = QStringLiteral("Serviço Parado de Agendamento Processo ETL...");
const QString kIniciado = QStringLiteral("Iniciado Serviço de Agendamento Processo ETL...");

struct CasoPartida {
    const char* nome;
    // Prepares OSTRAVELT_HOME (and the knowledge base) before the service starts.
    std::function<void(const TempHome&)> preparar;
    // The expected log messages; a message ending in "*" only has to begin like this.
    QStringList esperadas;
    bool ativo;
};

void PrintTo(const CasoPartida& c, std::ostream* os) { *os << c.nome; }

bool confere(const QStringList& mensagens, const QStringList& esperadas)
{
    if (mensagens.size() != esperadas.size())
        return false;
    for (int i = 0; i < esperadas.size(); ++i) {
        const QString& e = esperadas[i];
        if (e.endsWith(QLatin1Char('*')) ? !mensagens[i].startsWith(e.chopped(1)) : mensagens[i] != e)
            return false;
    }
    return true;
}

// A knowledge base in the home folder with ATIVAR_SERVICE as given (empty: no row).
void baseComOpcao(const TempHome& home, const QString& ativar)
{
    const QString arquivo = copyOfKnowledgeBase(home.path(), QStringLiteral("Ostravelt.fdb"));
    {
        DbConnection kb(Layer::DbExpress, QStringLiteral("preparo"));
        kb.open(knowledgeBaseSettings(arquivo));
        QSqlQuery(kb.database()).exec(QStringLiteral("DELETE FROM VESK_CONFIGURACAO WHERE VESK_CONFIGURACAO_NOME = 'ATIVAR_SERVICE'"));
        if (!ativar.isEmpty())
            definirAtivarServico(kb, ativar);
    }
    salvarBaseConhecimento(arquivo);
}

class PartidaTest : public ::testing::TestWithParam<CasoPartida> {};

TEST_P(PartidaTest, LogsWhatItFoundAndStaysUpUntilSigterm)
{
    const CasoPartida& caso = GetParam();
    TempHome home;
    caso.preparar(home);
    ServiceProcess servico;
    ASSERT_TRUE(servico.start());
    // Started: whatever the start-up logs is in the log now, and the service is in its loop.
    ASSERT_TRUE(servico.waitReady()) << servico.standardError().toStdString() << todaysServiceLog().toStdString();
    const QStringList mensagens = mensagensDoLogDeHoje();
    EXPECT_TRUE(confere(mensagens, caso.esperadas)) << mensagens.join(QStringLiteral("\n")).toStdString();
    EXPECT_FALSE(todaysServiceLog().contains(QStringLiteral("masterkey")));
    EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
    EXPECT_TRUE(servico.notifications().contains(QStringLiteral("STOPPING=1")));
    // Nothing at the stop either.
    EXPECT_EQ(mensagensDoLogDeHoje(), mensagens);
}

INSTANTIATE_TEST_SUITE_P(
    Partidas, PartidaTest,
    ::testing::Values(
        CasoPartida{"WithoutConfiguration", [](const TempHome&) {}, {}, false},
        CasoPartida{"WithAWrongKnowledgeBasePath",
                    [](const TempHome& home) { salvarBaseConhecimento(home.file(QStringLiteral("nao-existe.fdb"))); },
                    {QStringLiteral("Atenção Ocorreu o Seguinte Erro ao Conectar Base de Dados \r*"), kParado}, false},
        CasoPartida{"WithAFirebirdFileThatIsNoKnowledgeBase",
                    [](const TempHome& home) {
                        salvarBaseConhecimento(createFirebirdFile(home.path(), QStringLiteral("outro.fdb")));
                    },
                    {QStringLiteral("*"), kParado}, false},
        CasoPartida{"WithTheOptionOff", [](const TempHome& home) { baseComOpcao(home, QStringLiteral("N")); },
                    {kConectado, linhaServicoNaoIniciado()}, false},
        CasoPartida{"WithTheOptionMissing", [](const TempHome& home) { baseComOpcao(home, QString()); },
                    {kConectado, linhaServicoNaoIniciado()}, false},
        CasoPartida{"WithTheOptionOn", [](const TempHome& home) { baseComOpcao(home, QStringLiteral("S")); },
                    {kConectado, kIniciado}, true}),
    [](const ::testing::TestParamInfo<CasoPartida>& info) { return std::string(info.param.nome); });

TEST(ServiceStartup, AMissingOptionIsStoredWithItsDefault)
{
    TempHome home;
    baseComOpcao(home, QString());
    {
        ServiceProcess servico;
        ASSERT_TRUE(servico.start());
        ASSERT_TRUE(servico.waitReady()) << servico.standardError().toStdString();
        EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
    }
    DbConnection kb(Layer::DbExpress, QStringLiteral("leitura"));
    kb.open(knowledgeBaseSettings(home.file(QStringLiteral("Ostravelt.fdb"))));
    QSqlQuery q(kb.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT VESK_CONFIGURACAO_VALOR FROM VESK_CONFIGURACAO "
                                      "WHERE VESK_CONFIGURACAO_NOME = 'ATIVAR_SERVICE'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), QStringLiteral("N"));
}

TEST(ServiceStartup, ALogThatCannotBeWrittenGoesToStandardErrorAndTheServiceStaysUp)
{
    TempHome home;
    baseComOpcao(home, QStringLiteral("N"));
    {
        // A file where the Logs folder should be.
        QFile bloqueio(PastaLogs());
        ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    }
    ServiceProcess servico;
    ASSERT_TRUE(servico.start());
    ASSERT_TRUE(servico.waitReady()) << servico.standardError().toStdString();
    EXPECT_TRUE(servico.standardError().contains(QStringLiteral("Não foi possível criar a pasta de log")));
    EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
}

// The one-second ticks of a started service, driven here one by one: with nothing to run,
// an active service logs nothing more, and an idle one does nothing at all.
TEST(ServiceStartup, TicksWithNothingToRunLogNothing)
{
    for (const QString& opcao : {QStringLiteral("S"), QStringLiteral("N")}) {
        SCOPED_TRACE(opcao.toStdString());
        TempHome home;
        baseComOpcao(home, opcao);
        TServiceOstravelt servico;
        servico.ServiceCreate();
        const QStringList depoisDaPartida = mensagensDoLogDeHoje();
        ASSERT_EQ(depoisDaPartida.size(), 2);
        for (int tique = 0; tique < 5; ++tique)
            ASSERT_TRUE(QMetaObject::invokeMethod(&servico, "TimerInicioETLTimer", Qt::DirectConnection));
        EXPECT_EQ(mensagensDoLogDeHoje(), depoisDaPartida);
        EXPECT_TRUE(servico.agendamentosPendentes().isEmpty());
        EXPECT_EQ(servico.ativo(), opcao == QLatin1String("S"));
    }
}

TEST(ServiceStartup, OpensTheKnowledgeBaseWhileTheDesktopHoldsIt)
{
    TempHome home;
    baseComOpcao(home, QStringLiteral("S"));
    const QString fdb = home.file(QStringLiteral("Ostravelt.fdb"));
    {
        // This process keeps the file open and writes to it, as the desktop program would.
        DbConnection desktop(Layer::DbExpress, QStringLiteral("desktop"));
        desktop.open(knowledgeBaseSettings(fdb));
        ServiceProcess servico;
        ASSERT_TRUE(servico.start());
        ASSERT_TRUE(servico.waitReady()) << servico.standardError().toStdString();
        ASSERT_TRUE(mensagensDoLogDeHoje().contains(kIniciado)) << todaysServiceLog().toStdString();
        EXPECT_NO_THROW(InserirProjetoKb(desktop, QStringLiteral("Aberto no desktop")));
        EXPECT_TRUE(servico.running());
        EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
    }
}

}  // namespace
