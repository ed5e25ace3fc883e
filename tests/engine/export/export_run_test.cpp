// Export to a CSV folder from real sources: the files, their Schema.ini sections, the
// run's lines and a scheduled export's row.
#include "tests/engine/export/export_fixture.h"

#include "common/config/ini_file.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

TEST(Export, OrdinaryRowsAreWrittenAsPlainDelimitedLines)
{
    ExportacaoDeTeste t(BaseReal::SQLite);
    // The first row's first column is null, the case where a line must still begin with the
    // delimiter.
    t.origem().executar({QStringLiteral("CREATE TABLE VENDAS (OBS VARCHAR(10), QTD INTEGER, NOME VARCHAR(10), PRECO DOUBLE)"),
                         QStringLiteral("INSERT INTO VENDAS VALUES (NULL, 5, 'x', 1000.5), ('ok', 7, 'João', 0.1)")});
    // The source is a bare table name, not a select; the destination name becomes the file's name
    // and its Schema.ini section.
    t.tabela(QStringLiteral("vendas.txt"), QStringLiteral("VENDAS"), 1);
    OpcoesExportacao o;
    // Without a header, the file holds data lines only, and Schema.ini records that with
    // ColNameHeader.
    o.cabecalho = false;
    const ResultadoExportacao r = t.executar(o);
    // A row whose first column is null still begins with the delimiter; numbers use ".".
    EXPECT_EQ(t.arquivo(QStringLiteral("vendas.txt")), QByteArray(";5;x;1000.5\r\nok;7;Jo\xC3\xA3o;0.1\r\n"))
        << r.textoLog().toStdString();
    // Schema.ini sits in the target folder, with one section per exported file named after it.
    const IniFile schema = IniFile::load(t.pasta() + QStringLiteral("/Schema.ini"));
    EXPECT_EQ(schema.value(QStringLiteral("vendas.txt"), QStringLiteral("ColNameHeader")), QStringLiteral("False"));
    EXPECT_TRUE(r.log.contains(QStringLiteral("Total de Registros (2) Exportados Arquivo: vendas.txt")));
}

TEST(Export, SourceWithoutRowsLeavesTheFolderAsItWas)
{
    ExportacaoDeTeste t(BaseReal::SQLite);
    t.origem().executar({QStringLiteral("CREATE TABLE VAZIA (ID INTEGER)")});
    t.tabela(QStringLiteral("vazia"), QStringLiteral("VAZIA"), 1);
    // A file already in the folder must survive an export that has nothing to write.
    writeFile(t.pasta() + QStringLiteral("/vazia"), "antigo\r\n");
    const ResultadoExportacao r = t.executar();
    EXPECT_TRUE(r.log.contains(QStringLiteral("Não hà Registros para Serem Exportados arquivo (vazia) Thread (%1)").arg(r.threadId)))
        << r.textoLog().toStdString();
    EXPECT_EQ(t.arquivo(QStringLiteral("vazia")), QByteArray("antigo\r\n"));
    // With no rows written, no Schema.ini is created either.
    EXPECT_FALSE(QFile::exists(t.pasta() + QStringLiteral("/Schema.ini")));
}

TEST(Export, RowErrorsAreCountedAndTheAbortDeletesTheFile)
{
    // Both abort settings run on the same data: maxErros 1 and one bad date in row 2, so the limit
    // is reached.
    for (const bool abortar : {false, true}) {
        SCOPED_TRACE(abortar);
        ExportacaoDeTeste t(BaseReal::SQLite);
        t.origem().executar({QStringLiteral("CREATE TABLE DATAS (ID INTEGER, QUANDO DATE)"),
                             QStringLiteral("INSERT INTO DATAS VALUES (1, '2020-01-02'), (2, 'não é data'), (3, '2020-03-04')")});
        t.tabela(QStringLiteral("datas"), QStringLiteral("SELECT * FROM DATAS ORDER BY ID"), 1);
        OpcoesExportacao o;
        o.maxErros = 1;
        o.abortar = abortar;
        o.cabecalho = false;
        const ResultadoExportacao r = t.executar(o);
        // A bad value is reported by the name of its column.
        EXPECT_TRUE(r.log.contains(QStringLiteral("Erro Campo: QUANDO"))) << r.textoLog().toStdString();
        EXPECT_EQ(r.log.contains(QStringLiteral("Operação Abortada Thread (%1)").arg(r.threadId)), abortar);
        // When the run aborts, the file is gone; otherwise the bad row is skipped and rows 1 and 3
        // are written.
        EXPECT_EQ(t.arquivo(QStringLiteral("datas")), abortar ? QByteArray() : QByteArray("1;2020-01-02\r\n3;2020-03-04\r\n"));
    }
}

TEST(Export, ScheduledExportKeepsEveryTableInTheScheduleRow)
{
    ExportacaoDeTeste t(BaseReal::SQLite);
    // B stays empty, so the run has one table with nothing to write between two that write a row
    // each.
    t.origem().executar({QStringLiteral("CREATE TABLE A (ID INTEGER)"), QStringLiteral("CREATE TABLE B (ID INTEGER)"),
                         QStringLiteral("CREATE TABLE C (ID INTEGER)"), QStringLiteral("INSERT INTO A VALUES (1)"),
                         QStringLiteral("INSERT INTO C VALUES (3)")});
    t.tabela(QStringLiteral("a"), QStringLiteral("A"), 1);
    t.tabela(QStringLiteral("b"), QStringLiteral("B"), 2);
    t.tabela(QStringLiteral("c"), QStringLiteral("C"), 3);
    // A schedule of today at 23:00 for this project; its id becomes the run's agendamento option.
    const int agendamento = t.kb().incluirAgendamento(t.projeto(), QDate::currentDate(), QTime(23, 0), QStringLiteral("E"));
    OpcoesExportacao o;
    o.agendamento = agendamento;
    // The run's own result is not checked; a scheduled run reports through the schedule's row.
    t.executar(o);
    const QList<QVariantList> linha = t.kb().linhas(QStringLiteral("SELECT VESK_AGENDAMENTO_EXEC, VESK_LOG_EXECUCAO, "
                                                                   "VESK_DTHR_TEXECUCAO FROM VESK_AGENDAMENTO "
                                                                   "WHERE VESK_AGENDAMENTO_ID = ?"),
                                                    {agendamento});
    ASSERT_EQ(linha.size(), 1);
    // After the run, the schedule's execution flag reads "S".
    EXPECT_EQ(linha[0][0].toString(), QStringLiteral("S"));
    const QString log = linha[0][1].toString();
    // Each of the run's lines in the row ends with '\r', one per table, empty ones included.
    EXPECT_TRUE(log.contains(QStringLiteral("Total de Registros (1) Exportados Arquivo: a\r"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Não hà Registros para Serem Exportados arquivo (b)\r"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Total de Registros (1) Exportados Arquivo: c\r"))) << log.toStdString();
    // Lines kept in a schedule's row carry no thread number.
    EXPECT_FALSE(log.contains(QStringLiteral("Thread ("))) << log.toStdString();
    // The row's end date and time are filled in.
    EXPECT_FALSE(linha[0][2].isNull());
}

TEST(Export, RefusedScheduledExportStillFinishesItsRow)
{
    ExportacaoDeTeste t(BaseReal::SQLite);
    t.origem().executar({QStringLiteral("CREATE TABLE A (ID INTEGER)"), QStringLiteral("INSERT INTO A VALUES (1)")});
    t.tabela(QStringLiteral("a"), QStringLiteral("A"), 1);
    const int agendamento = t.kb().incluirAgendamento(t.projeto(), QDate::currentDate(), QTime(23, 0), QStringLiteral("E"));
    // Another run holds the table.
    t.registro().SetTabelasThreads(99, 1, QStringLiteral("a"), kStatusRunning, [] { return QDateTime::currentDateTime(); });
    OpcoesExportacao o;
    o.agendamento = agendamento;
    t.executar(o);
    const QList<QVariantList> linha = t.kb().linhas(QStringLiteral("SELECT VESK_AGENDAMENTO_EXEC, VESK_LOG_EXECUCAO "
                                                                   "FROM VESK_AGENDAMENTO WHERE VESK_AGENDAMENTO_ID = ?"),
                                                    {agendamento});
    ASSERT_EQ(linha.size(), 1);
    // A refused scheduled run still marks its row as executed and writes the refusal into its log.
    EXPECT_EQ(linha[0][0].toString(), QStringLiteral("S"));
    EXPECT_TRUE(linha[0][1].toString().contains(QStringLiteral("Atenção os seguintes arquivos já estão sendo executadas em "
                                                               "outro processo.")))
        << linha[0][1].toString().toStdString();
    // The refused table's file is never written.
    EXPECT_TRUE(t.arquivo(QStringLiteral("a")).isEmpty());
}

// A file that fails midway never takes the place of a good one: it is written beside it
// under a temporary name and put in its place only when the whole table was written.
TEST(Export, AnExportThatFailsMidwayLeavesThePreviousFileIntact)
{
    // Three ways a table can end midway, each with the prefix of the log line that tells why.
    const struct Caso {
        const char* nome;
        const char* origem;
        int maxErros;
        const char* pararEm;
        const char* linha;   // the line that says why the table ended
    } casos[] = {
        {"the source fails on its third row",
         "SELECT ID, CASE WHEN ID = 3 THEN abs(-9223372036854775807 - 1) ELSE ID END AS V FROM NUMEROS", 10, "",
         "Ocorreu o Seguinte Erro ao executar SQL: integer overflow"},
        {"the error limit is reached", "SELECT * FROM DATAS ORDER BY ID", 1, "", "Operação Abortada Thread ("},
        {"the run is asked to stop", "SELECT * FROM NUMEROS ORDER BY ID", 10, "Extraindo o Arquivo ",
         "Processo Abortado Arquivo(numeros)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ExportacaoDeTeste t(BaseReal::SQLite);
        t.origem().executar({QStringLiteral("CREATE TABLE NUMEROS (ID INTEGER)"),
                             QStringLiteral("INSERT INTO NUMEROS VALUES (1), (2), (3), (4)"),
                             QStringLiteral("CREATE TABLE DATAS (ID INTEGER, QUANDO DATE)"),
                             QStringLiteral("INSERT INTO DATAS VALUES (1, '2020-01-02'), (2, 'não é data'), (3, '2020-03-04')")});
        t.tabela(QStringLiteral("numeros"), QString::fromUtf8(c.origem), 1);
        // The file a failed export must leave untouched.
        writeFile(t.pasta() + QStringLiteral("/numeros"), "anterior\r\n");
        OpcoesExportacao o;
        o.maxErros = c.maxErros;
        o.pararEm = QString::fromUtf8(c.pararEm);
        const ResultadoExportacao r = t.executar(o);
        // The reason line is matched by prefix, since it can carry a thread number or other text
        // after it.
        EXPECT_TRUE(std::any_of(r.log.begin(), r.log.end(),
                                [&](const QString& l) { return l.startsWith(QString::fromUtf8(c.linha)); }))
            << r.textoLog().toStdString();
        EXPECT_EQ(t.arquivo(QStringLiteral("numeros")), QByteArray("anterior\r\n"));
        // Hidden files are listed too, so a temporary file named with a leading dot would also be
        // caught.
        EXPECT_EQ(QDir(t.pasta()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("numeros")})
            << "no temporary file is left";
    }
}

TEST(Export, ExportedFilesAreReadableByTheirOwnerAlone)
{
    ExportacaoDeTeste t(BaseReal::SQLite);
    t.origem().executar({QStringLiteral("CREATE TABLE NUMEROS (ID INTEGER)"), QStringLiteral("INSERT INTO NUMEROS VALUES (1)")});
    t.tabela(QStringLiteral("numeros"), QStringLiteral("NUMEROS"), 1);
    // Replacing a file open to everyone does not keep its rights.
    writeFile(t.pasta() + QStringLiteral("/numeros"), "anterior\r\n");
    // The old file is readable by group and others before the run.
    QFile::setPermissions(t.pasta() + QStringLiteral("/numeros"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                      | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const ResultadoExportacao r = t.executar();
    // The header line "ID" comes first, since the default options write it.
    EXPECT_EQ(t.arquivo(QStringLiteral("numeros")), QByteArray("ID\r\n1\r\n")) << r.textoLog().toStdString();
    // The user bits reflect the running process's own access and are masked out; what remains must
    // be owner read and write, with no group or other rights.
    EXPECT_EQ(QFileInfo(t.pasta() + QStringLiteral("/numeros")).permissions()
                  & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(Export, ATableNamedToLeaveTheFolderIsRefusedAndTheOthersAreExported)
{
    ExportacaoDeTeste t(BaseReal::SQLite);
    t.origem().executar({QStringLiteral("CREATE TABLE NUMEROS (ID INTEGER)"), QStringLiteral("INSERT INTO NUMEROS VALUES (1)")});
    // "../fora" would climb out of the folder and "sub\\fora" holds a backslash; both are refused,
    // and the third table is still exported.
    t.tabela(QStringLiteral("../fora"), QStringLiteral("NUMEROS"), 1);
    t.tabela(QStringLiteral("sub\\fora"), QStringLiteral("NUMEROS"), 2);
    t.tabela(QStringLiteral("dentro"), QStringLiteral("NUMEROS"), 3);
    const ResultadoExportacao r = t.executar();
    for (const char* nome : {"../fora", "sub\\fora"})
        EXPECT_TRUE(r.log.contains(QStringLiteral("O nome da tabela %1 não pode ser usado como nome de arquivo: não pode conter "
                                                  "\"/\", \"\\\" nem \"..\". Tabela não processada. Thread (%2)")
                                       .arg(QString::fromUtf8(nome))
                                       .arg(r.threadId)))
            << r.textoLog().toStdString();
    // Nothing was written one level above the target folder.
    EXPECT_FALSE(QFile::exists(QDir(t.pasta()).filePath(QStringLiteral("../fora"))));
    // Sorted by name ignoring case, "dentro" comes before "Schema.ini".
    EXPECT_EQ(QDir(t.pasta()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
              (QStringList{QStringLiteral("dentro"), QStringLiteral("Schema.ini")}));
}
