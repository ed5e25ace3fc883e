// How an export run ends, run from step 6 and as the service runs a schedule of a CSV
// target, for each way it can end: its closing lines (in the run log, or in the
// schedule's row), what it tells the frame (how it ended, the rows written, the errors:
// a failure that ends a table or the run counts once), every registry row of the run
// ended, and the same table exported again at once in the same program.
#include "tests/engine/export/export_fixture.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

namespace {

const QString kAbortada = QStringLiteral("Tabela (numeros) Abortada.");
const QString kTermino = QStringLiteral("TÉRMINO PROCESSO EXPORTAÇÃO DATA/HORA(");
const QString kOcupados = QStringLiteral("Atenção os seguintes arquivos já estão sendo executadas em outro processo.");

struct Caso {
    const char* nome;
    const char* origem = "NUMEROS";   // the table's source text
    int maxErros = 10;
    const char* pararEm = "";         // the run is asked to stop at this line
    bool ocupada = false;             // another run holds the table
    FimExecucao fim = FimExecucao::Finalizada;
    int gravados = 0;
    int erros = 0;
    bool terminou = true;             // its closing line comes
    bool abortada = false;            // "Tabela (numeros) Abortada." comes
    int gravadosDepois = 3;           // rows the second run writes
};

const Caso kCasos[] = {
    {.nome = "exportação concluída", .gravados = 3},
    {.nome = "origem que não abre", .origem = "SELECT * FROM AUSENTE", .fim = FimExecucao::Falha, .erros = 1,
     .abortada = true},
    {.nome = "limite de erros", .origem = "SELECT * FROM DATAS ORDER BY ID", .maxErros = 1,
     .fim = FimExecucao::ParadaPorErros, .erros = 1, .abortada = true, .gravadosDepois = 2},
    {.nome = "parada", .pararEm = "Extraindo o Arquivo ", .fim = FimExecucao::ParadaPeloUsuario, .terminou = false,
     .abortada = true},
    {.nome = "tabela de outra execução", .ocupada = true, .fim = FimExecucao::Falha, .erros = 1, .terminou = false},
};

// The lines a run wrote where its reader finds them: the run log, or the schedule's row.
QStringList linhasDaExecucao(ExportacaoDeTeste& t, const ResultadoExportacao& r, int agendamento)
{
    if (!agendamento)
        return r.log;
    const QList<QVariantList> linha =
        t.kb().linhas(QStringLiteral("SELECT VESK_LOG_EXECUCAO FROM VESK_AGENDAMENTO WHERE VESK_AGENDAMENTO_ID = ?"),
                      {agendamento});
    return linha.isEmpty() ? QStringList() : linha[0][0].toString().split(QLatin1Char('\r'), Qt::SkipEmptyParts);
}

class ExportRunEnd : public ::testing::TestWithParam<bool> {};

}  // namespace

TEST_P(ExportRunEnd, EveryEndIsToldWithItsFiguresAndTheTableRunsAgainAtOnce)
{
    const bool agendada = GetParam();
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        ExportacaoDeTeste t(BaseReal::SQLite);
        t.origem().executar({QStringLiteral("CREATE TABLE NUMEROS (ID INTEGER)"),
                             QStringLiteral("INSERT INTO NUMEROS VALUES (1), (2), (3)"),
                             QStringLiteral("CREATE TABLE DATAS (ID INTEGER, QUANDO DATE)"),
                             QStringLiteral("INSERT INTO DATAS VALUES (1, '2020-01-02'), (2, 'não é data'), (3, '2020-03-04')")});
        t.tabela(QStringLiteral("numeros"), QString::fromUtf8(c.origem), 1);
        const auto agora = [] { return QDateTime::currentDateTime(); };
        if (c.ocupada)
            t.registro().SetTabelasThreads(99, 1, QStringLiteral("numeros"), kStatusRunning, agora);
        OpcoesExportacao o;
        o.maxErros = c.maxErros;
        o.pararEm = QString::fromUtf8(c.pararEm);
        if (agendada)
            o.agendamento = t.kb().incluirAgendamento(t.projeto(), QDate::currentDate(), QTime(23, 0), QStringLiteral("E"));

        const ResultadoExportacao r = t.executar(o);

        const QStringList linhas = linhasDaExecucao(t, r, o.agendamento);
        const QString texto = linhas.join(QLatin1Char('\n'));
        ASSERT_TRUE(r.desfecho.has_value()) << texto.toStdString();
        EXPECT_EQ(r.desfecho->fim, c.fim) << texto.toStdString();
        EXPECT_EQ(r.desfecho->gravados, c.gravados) << texto.toStdString();
        EXPECT_EQ(r.desfecho->erros, c.erros) << texto.toStdString();
        EXPECT_EQ(linhas.count(kAbortada), c.abortada ? 1 : 0) << texto.toStdString();
        ASSERT_FALSE(linhas.isEmpty());
        const QString processoAbortado = QStringLiteral("PROCESSO ABORTADO Thread(%1)").arg(r.threadId);
        if (c.terminou) {
            EXPECT_EQ(linhas.count(processoAbortado), 0) << texto.toStdString();
            if (!agendada) {   // the schedule's row does not take the run's closing line
                EXPECT_TRUE(linhas.last().startsWith(kTermino)) << texto.toStdString();
            }
        } else {
            EXPECT_EQ(linhas.last(), processoAbortado) << texto.toStdString();
            if (c.abortada) {
                EXPECT_EQ(linhas.value(linhas.size() - 2), kAbortada) << texto.toStdString();
            }
        }
        for (const LinhaTabelaThread& linha : r.tabelas)
            if (linha.THREAD == r.threadId) {
                EXPECT_EQ(linha.STATUS, kStatusTerminated) << linha.TABELA.toStdString();
            }

        // The cause gone, the same table is exported again in the same program.
        if (c.ocupada)
            t.registro().SetFinTabelasThreads(99, kStatusTerminated, agora);
        if (QString::fromUtf8(c.origem).contains(QStringLiteral("AUSENTE")))
            t.origem().executar({QStringLiteral("CREATE TABLE AUSENTE AS SELECT * FROM NUMEROS")});
        OpcoesExportacao outra;
        if (agendada)
            outra.agendamento = t.kb().incluirAgendamento(t.projeto(), QDate::currentDate(), QTime(23, 1), QStringLiteral("E"));
        const ResultadoExportacao r2 = t.executar(outra);
        const QString texto2 = linhasDaExecucao(t, r2, outra.agendamento).join(QLatin1Char('\n'));
        EXPECT_FALSE(texto2.contains(kOcupados)) << texto2.toStdString();
        ASSERT_TRUE(r2.desfecho.has_value()) << texto2.toStdString();
        EXPECT_EQ(r2.desfecho->fim, FimExecucao::Finalizada) << texto2.toStdString();
        EXPECT_EQ(r2.desfecho->gravados, c.gravadosDepois) << texto2.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(FromStep6AndScheduled, ExportRunEnd, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Scheduled" : "Interactive"; });
