// The service program's start-up, as a real child process: what it logs for each way it
// can come up, and that it stays up until SIGTERM.
#include "common/config/config_file.h"
#include "common/config/program_paths.h"
#include "tests/service/service_log_lines.h"
#include "tests/support/kb_project.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/scheduled_project.h"
#include "tests/support/service_process.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QSqlQuery>
#include <QThread>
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
    if (caso.esperadas.isEmpty())
        EXPECT_FALSE(waitUntil([] { return !todaysServiceLog().isEmpty(); }, 3s));
    else
        EXPECT_TRUE(waitUntil([&] { return mensagensDoLogDeHoje().size() >= caso.esperadas.size(); }, 30s))
            << todaysServiceLog().toStdString();
    // Nothing more comes: an idle service stays silent, an active one finds nothing to run.
    QThread::msleep(2500);
    const QStringList mensagens = mensagensDoLogDeHoje();
    EXPECT_TRUE(confere(mensagens, caso.esperadas)) << mensagens.join(QStringLiteral("\n")).toStdString();
    EXPECT_FALSE(todaysServiceLog().contains(QStringLiteral("masterkey")));
    EXPECT_TRUE(servico.running()) << servico.standardError().toStdString();
    EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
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
        ASSERT_TRUE(waitUntil([] { return mensagensDoLogDeHoje().size() >= 2; }, 30s));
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
    QString erros;
    EXPECT_TRUE(waitUntil(
        [&] {
            erros += servico.standardError();
            return erros.contains(QStringLiteral("Não foi possível criar a pasta de log"));
        },
        30s))
        << erros.toStdString();
    QThread::msleep(1000);
    EXPECT_TRUE(servico.running());
    EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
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
        ASSERT_TRUE(waitUntil([] { return mensagensDoLogDeHoje().contains(kIniciado); }, 30s))
            << todaysServiceLog().toStdString() << servico.standardError().toStdString();
        EXPECT_NO_THROW(InserirProjetoKb(desktop, QStringLiteral("Aberto no desktop")));
        EXPECT_TRUE(servico.running());
        EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
    }
}

}  // namespace
