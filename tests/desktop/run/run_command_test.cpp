// How step 6 turns a command into a run: the mode decision table (command x target kind x
// answers -> mode, priority caption, started or not, questions asked), the preview file's
// name and the figures of Timer1.
#include "desktop/run/run_command.h"
#include "desktop/run/run_figures.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

namespace {

// One row of the decision table. The command's component name and the target kind go in, with the
// scripted UI answers. The expected outcome and the number of prompts come out.
struct CasoDecisao {
    const char* componente;
    const char* destino;
    bool respostaSimNao;        // the bulk-insert warning
    const char* arquivo;        // the preview's save dialog ("" cancelled)
    // Whether a run is expected to start; modo and legenda are compared only when this is true, so
    // rows that do not start carry 1 and "" as filler.
    bool inicia;
    // Expected mode number, paired in the table with its caption: 1 with Script, 2 with Bulk
    // Insert, 3 with Exportação.
    int modo;
    const char* legenda;
    int perguntas;              // Yes/No questions asked
    int dialogos;               // file dialogs shown
};

// Worked rows: BulkInsert1 on PostgreSQL answered No asks one question and starts nothing.
// MenuItem2 with a cancelled dialog shows one dialog and starts nothing. SalvarparaArquivoTexto1
// given "/tmp/saida" shows one dialog and starts mode 1.
const CasoDecisao kCasos[] = {
    {"btnExecutar", "PostgreSQL", true, "", true, 1, "Selecione a Prioridade Script", 0, 0},
    {"ExecutarScript1", "Firebird", true, "", true, 1, "Selecione a Prioridade Script", 0, 0},
    {"MenuItem1", "SQLite", true, "", true, 1, "Selecione a Prioridade Script", 0, 0},
    {"SalvarparaArquivoTexto1", "MySQL", true, "/tmp/saida", true, 1, "Selecione a Prioridade Script", 0, 1},
    {"MenuItem2", "MySQL", true, "", false, 1, "", 0, 1},
    {"BulkInsert1", "PostgreSQL", true, "", true, 2, "Selecione a Prioridade Bulk Insert", 1, 0},
    {"MenuItem3", "Firebird", true, "", true, 2, "Selecione a Prioridade Bulk Insert", 1, 0},
    {"BulkInsert1", "PostgreSQL", false, "", false, 1, "", 1, 0},
    // The item of the script menu starts mode 2 for any kind; the engine decides what it does.
    {"BulkInsert1", "MySQL", true, "", true, 2, "Selecione a Prioridade Bulk Insert", 1, 0},
    // A CSV target always exports, whichever command.
    {"btnExecutar", "CSV", true, "", true, 3, "Selecione a Prioridade Exportação", 0, 0},
    {"BulkInsert1", "CSV", true, "", true, 3, "Selecione a Prioridade Exportação", 1, 0},
    {"SalvarparaArquivoTexto1", "CSV", true, "/tmp/x.TXT", true, 3, "Selecione a Prioridade Exportação", 0, 1},
};

}  // namespace

// Runs every row of kCasos through DecidirExecucao with fresh hooks and compares the decision and
// the prompts it caused.
TEST(RunCommand, ModeCaptionAndQuestionsFollowTheCommandTheTargetAndTheAnswers)
{
    for (const CasoDecisao& c : kCasos) {
        // The same component appears in several rows, so the trace names component and target to
        // tell failures apart.
        SCOPED_TRACE(std::string(c.componente) + " / " + c.destino);
        // A new recorder per row keeps the question and dialog counts from adding up across rows.
        RecordingUiHooks ui;
        ui.resposta = c.respostaSimNao;
        ui.arquivo = QString::fromUtf8(c.arquivo);
        // The decision asks its questions and shows its dialogs only through the hooks passed
        // here, which is what lets the counts be checked.
        const DecisaoExecucao d = DecidirExecucao(QString::fromUtf8(c.componente), QString::fromUtf8(c.destino), ui);
        EXPECT_EQ(d.iniciar, c.inicia);
        // Mode and caption are only defined for a run that starts.
        if (c.inicia) {
            EXPECT_EQ(d.modo, c.modo);
            EXPECT_EQ(d.legendaPrioridade, QString::fromUtf8(c.legenda));
        }
        EXPECT_EQ(ui.perguntas.size(), c.perguntas);
        // When any question was asked, the first must be the bulk-insert warning.
        if (c.perguntas > 0)
            EXPECT_EQ(ui.perguntas.first(), kAvisoBulkInsert);
        EXPECT_EQ(ui.dialogosArquivo.size(), c.dialogos);
    }
}

// NomeArquivoTexto trims the chosen name and appends ".txt" unless it already ends in .txt in any
// case. Trimming "  saida  " gives "saida.txt". A name that is blank after trimming stays "".
TEST(RunCommand, PreviewFileGetsTxtUnlessItAlreadyHoldsItInAnyCase)
{
    const std::pair<const char*, const char*> casos[] = {
        {"saida", "saida.txt"},       {"  saida  ", "saida.txt"}, {"/tmp/saida.TXT", "/tmp/saida.TXT"},
        {"/tmp/Saida.Txt", "/tmp/Saida.Txt"}, {"", ""},           {"   ", ""}};
    // The trace shows the raw input, spaces included, on failure.
    for (const auto& [escolhido, esperado] : casos) {
        SCOPED_TRACE(escolhido);
        EXPECT_EQ(NomeArquivoTexto(QString::fromUtf8(escolhido)), QString::fromUtf8(esperado));
    }
}

// A Firebird target with the preview command: the chosen "/tmp/saida" becomes "/tmp/saida.txt" by
// the same rule, the preview flag is set, and exactly one dialog titled kTituloSalvarArquivo is
// shown.
TEST(RunCommand, PreviewRecordsTheFileAndThePreviewFlag)
{
    RecordingUiHooks ui;
    ui.arquivo = QStringLiteral("/tmp/saida");
    const DecisaoExecucao d = DecidirExecucao(QStringLiteral("SalvarparaArquivoTexto1"), QStringLiteral("Firebird"), ui);
    EXPECT_TRUE(d.previa);
    EXPECT_EQ(d.arquivoPrevia, QStringLiteral("/tmp/saida.txt"));
    EXPECT_EQ(ui.dialogosArquivo, QStringList{kTituloSalvarArquivo});
}

// BulkInsertDisponivel is true for exactly these three kinds; the other listed kinds and an
// unknown name are refused.
TEST(RunCommand, BulkInsertOfTheLogMenuOnlyForFirebirdSqlServerAndPostgres)
{
    for (const char* tipo : {"Firebird", "SQLServer", "PostgreSQL"})
        EXPECT_TRUE(BulkInsertDisponivel(QString::fromUtf8(tipo))) << tipo;
    for (const char* tipo : {"MySQL", "SQLite", "ODBC", "CSV", ""})
        EXPECT_FALSE(BulkInsertDisponivel(QString::fromUtf8(tipo))) << tipo;
}

// CalcularFigurasFinais builds the time caption, the records text, the log line and the status
// line for a run that finished normally.
TEST(RunFigures, AFinishedRunKeepsItsWholeTimeRecordsAndRate)
{
    // A fixed end date and time keeps the formatted Data/Hora text deterministic.
    const QDateTime fim(QDate(2026, 12, 14), QTime(7, 40, 5));
    // comRegistros says whether the records and rate parts appear at all; without it only the
    // ending and the time are written.
    struct Caso {
        qint64 milissegundos;
        qint64 registros;
        bool comRegistros;
        const char* tempo;
        const char* registrosTexto;
        const char* linha;
        const char* status;
    };
    // Worked: 12000 ms with 600000 records gives 600000 / 12 = 50000 per second. 3723000 ms is 1 h
    // 2 min 3 s, "01:02:03". 250 ms shows "00:00:00", yet 50 records over 0.25 s gives 200.
    const Caso casos[] = {
        {12000, 600000, true, "Tempo: 00:00:12",
         "Execução finalizada\nRegistros gravados: 600000 - Erros: 0\nRegistros por Segundo: 50000",
         "Execução Finalizada Data/Hora(14/12/2026 07:40:05) Registros Gravados: 600000 Erros: 0 Tempo: 00:00:12 "
         "Registros por Segundo: 50000 Thread(4)",
         "Execução finalizada em 14/12/2026 07:40:05. Registros gravados: 600000, erros: 0, tempo: 00:00:12 (50000 registros por "
         "segundo)."},
        // Shorter than a second: the rate comes from the real duration.
        {250, 50, true, "Tempo: 00:00:00", "Execução finalizada\nRegistros gravados: 50 - Erros: 0\nRegistros por Segundo: 200",
         "Execução Finalizada Data/Hora(14/12/2026 07:40:05) Registros Gravados: 50 Erros: 0 Tempo: 00:00:00 "
         "Registros por Segundo: 200 Thread(4)",
         "Execução finalizada em 14/12/2026 07:40:05. Registros gravados: 50, erros: 0, tempo: 00:00:00 (200 registros por segundo)."},
        {3723000, 0, true, "Tempo: 01:02:03", "Execução finalizada\nRegistros gravados: 0 - Erros: 0\nRegistros por Segundo: 0",
         "Execução Finalizada Data/Hora(14/12/2026 07:40:05) Registros Gravados: 0 Erros: 0 Tempo: 01:02:03 "
         "Registros por Segundo: 0 Thread(4)",
         "Execução finalizada em 14/12/2026 07:40:05. Registros gravados: 0, erros: 0, tempo: 01:02:03 (0 registros por segundo)."},
        // An export counts no records: how it ended and its time only.
        {5000, 0, false, "Tempo: 00:00:05", "Execução finalizada",
         "Execução Finalizada Data/Hora(14/12/2026 07:40:05) Tempo: 00:00:05 Thread(4)",
         "Execução finalizada em 14/12/2026 07:40:05. Tempo: 00:00:05."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        // The last argument, 4, is what appears as "Thread(4)" in the log line.
        const FigurasFinais f = CalcularFigurasFinais(fim, c.milissegundos, c.registros, c.comRegistros, 4);
        EXPECT_EQ(f.tempo, QString::fromUtf8(c.tempo));
        EXPECT_EQ(f.registros, QString::fromUtf8(c.registrosTexto));
        EXPECT_EQ(f.linhaLog, QString::fromUtf8(c.linha));
        EXPECT_EQ(f.status, QString::fromUtf8(c.status));
    }
}

// Early endings: the FimExecucao value picks the heading wording of all three texts, while the
// figures stay the same.
TEST(RunFigures, ARunThatEndedEarlySaysHowWithWhatItWroteAndItsErrors)
{
    const QDateTime fim(QDate(2026, 12, 14), QTime(7, 40, 5));
    struct Caso {
        FimExecucao comoTerminou;
        bool comRegistros;
        const char* registrosTexto;
        const char* linha;
        const char* status;
    };
    const Caso casos[] = {
        {FimExecucao::ParadaPeloUsuario, true,
         "Execução interrompida pelo usuário\nRegistros gravados: 200 - Erros: 3\nRegistros por Segundo: 25",
         "Execução Interrompida pelo Usuário Data/Hora(14/12/2026 07:40:05) Registros Gravados: 200 Erros: 3 "
         "Tempo: 00:00:10 Registros por Segundo: 25 Thread(4)",
         "Execução interrompida pelo usuário em 14/12/2026 07:40:05. Registros gravados: 200, erros: 3, tempo: 00:00:10 "
         "(25 registros por segundo)."},
        {FimExecucao::ParadaPorErros, true,
         "Execução abortada por erros\nRegistros gravados: 200 - Erros: 3\nRegistros por Segundo: 25",
         "Execução Abortada por Erros Data/Hora(14/12/2026 07:40:05) Registros Gravados: 200 Erros: 3 "
         "Tempo: 00:00:10 Registros por Segundo: 25 Thread(4)",
         "Execução abortada por erros em 14/12/2026 07:40:05. Registros gravados: 200, erros: 3, tempo: 00:00:10 "
         "(25 registros por segundo)."},
        {FimExecucao::ConexaoPerdida, true,
         "Conexão com a base de destino perdida\nRegistros gravados: 200 - Erros: 3\nRegistros por Segundo: 25",
         "Conexão com a Base de Destino Perdida Data/Hora(14/12/2026 07:40:05) Registros Gravados: 200 Erros: 3 "
         "Tempo: 00:00:10 Registros por Segundo: 25 Thread(4)",
         "Conexão com a base de destino perdida em 14/12/2026 07:40:05. Registros gravados: 200, erros: 3, tempo: 00:00:10 "
         "(25 registros por segundo)."},
        {FimExecucao::Falha, true,
         "Execução interrompida por falha\nRegistros gravados: 200 - Erros: 3\nRegistros por Segundo: 25",
         "Execução Interrompida por Falha Data/Hora(14/12/2026 07:40:05) Registros Gravados: 200 Erros: 3 "
         "Tempo: 00:00:10 Registros por Segundo: 25 Thread(4)",
         "Execução interrompida por falha em 14/12/2026 07:40:05. Registros gravados: 200, erros: 3, tempo: 00:00:10 "
         "(25 registros por segundo)."},
        // A bulk insert stopped by the user: how it ended and its time.
        {FimExecucao::ParadaPeloUsuario, false, "Execução interrompida pelo usuário",
         "Execução Interrompida pelo Usuário Data/Hora(14/12/2026 07:40:05) Tempo: 00:00:10 Thread(4)",
         "Execução interrompida pelo usuário em 14/12/2026 07:40:05. Tempo: 00:00:10."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        // The counter passed is 250 while DesfechoExecucao carries 200 written and 3 errors. The
        // texts show 200 and 3, so the outcome's figures are the ones used, and the rate is 200 /
        // 10 s = 25.
        const FigurasFinais f = CalcularFigurasFinais(fim, 10000, 250, c.comRegistros, 4, DesfechoExecucao{c.comoTerminou, 200, 3});
        // The time caption comes from the 10000 ms alone, whatever the ending.
        EXPECT_EQ(f.tempo, QStringLiteral("Tempo: 00:00:10"));
        EXPECT_EQ(f.registros, QString::fromUtf8(c.registrosTexto));
        EXPECT_EQ(f.linhaLog, QString::fromUtf8(c.linha));
        EXPECT_EQ(f.status, QString::fromUtf8(c.status));
    }
}

// CalcularFigurasExecucao gives the live time and rate between a start and the current clock
// reading.
TEST(RunFigures, ElapsedTimeAndRecordsPerSecond)
{
    struct Caso {
        QTime inicio;
        QTime agora;
        int registros;
        const char* tempo;
        const char* velocidade;
    };
    // Worked: 600 records in 60 s gives 10. 10 records in 3 s gives 3, the fraction dropped. Zero
    // seconds gives 0, not a division. 23:59:50 to 00:00:10 is 20 s, 40 / 20 = 2. An invalid start
    // gives zero time and rate.
    const Caso casos[] = {
        {QTime(10, 0, 0), QTime(10, 1, 0), 600, "Tempo: 00:01:00", "Registros por Segundo: 10"},
        {QTime(10, 0, 0), QTime(10, 0, 3), 10, "Tempo: 00:00:03", "Registros por Segundo: 3"},
        {QTime(10, 0, 0), QTime(10, 0, 0), 50, "Tempo: 00:00:00", "Registros por Segundo: 0"},
        {QTime(10, 0, 0), QTime(10, 0, 5), 0, "Tempo: 00:00:05", "Registros por Segundo: 0"},
        // Past midnight the time counts on instead of going negative.
        {QTime(23, 59, 50), QTime(0, 0, 10), 40, "Tempo: 00:00:20", "Registros por Segundo: 2"},
        {QTime(), QTime(10, 0, 0), 5, "Tempo: 00:00:00", "Registros por Segundo: 0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tempo);
        const FigurasExecucao f = CalcularFigurasExecucao(c.inicio, c.agora, c.registros);
        EXPECT_EQ(f.tempo, QString::fromUtf8(c.tempo));
        EXPECT_EQ(f.velocidade, QString::fromUtf8(c.velocidade));
    }
}
