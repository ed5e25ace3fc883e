// Bulk insert into an embedded Firebird database: the fixed-width external file, the
// external table and its copy, with nothing shifted, cut or silently replaced; a failing
// load also through the Firebird server.
#include "tests/support/fidelity_table.h"
#include "tests/engine/bulk/bulk_fixture.h"

#include "engine/bulk/bulk_settings.h"
#include "engine/bulk/firebird_external_file.h"
#include "engine/bulk/firebird_external_load.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <algorithm>
#include <mutex>
#include <gtest/gtest.h>

namespace {

// Counts the rows of one target table through the fixture's target connection. The name is
// appended as written, without quotes, so it must be a name the target accepts unquoted.
int contarDestino(CargaDeTeste& t, const QString& tabela)
{
    return t.destino().valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
}

// The Qt messages (the drivers' warnings among them) written while the object lives.
class MensagensQt {
public:
    // Makes guardar the process-wide Qt message handler and keeps the one it replaced for the
    // destructor. While the object lives, each message goes only into the shared list and is not
    // passed on to the earlier handler.
    MensagensQt() { anterior_ = qInstallMessageHandler(&MensagensQt::guardar); }
    // Handing the saved handler back ends the capture. What was captured stays in the static list.
    ~MensagensQt() { qInstallMessageHandler(anterior_); }
    // Copying is deleted because each copy would restore the same saved handler when destroyed.
    MensagensQt(const MensagensQt&) = delete;
    MensagensQt& operator=(const MensagensQt&) = delete;

    // Returns a copy taken under the lock, so a driver warning arriving from another thread cannot
    // change the list while it is being copied.
    QStringList linhas() const
    {
        std::lock_guard trava(mutex());
        return guardadas();
    }

private:
    // The lock and the list are function-local statics because guardar is a plain function pointer
    // with no object to reach. Both live for the whole process and are shared by every instance,
    // so messages captured by an earlier instance are still in the list.
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static QStringList& guardadas()
    {
        static QStringList l;
        return l;
    }
    // Matches the QtMessageHandler signature. The type and context are ignored and only the text
    // is kept. It appends under the lock because Qt may call the handler from any thread.
    static void guardar(QtMsgType, const QMessageLogContext&, const QString& mensagem)
    {
        std::lock_guard trava(mutex());
        guardadas() << mensagem;
    }

    // Set by the constructor to whatever handler was active before. The destructor installs it
    // again unchanged.
    QtMessageHandler anterior_ = nullptr;
};

}  // namespace

// Loads two rows from SQLite into embedded Firebird while Qt messages are captured. Both rows must
// arrive and be counted as written. No captured message may mention numRowsAffected, which would
// show that a row count was asked of a statement that writes no rows.
TEST(BulkFirebird, ALoadAsksNoRowCountOfTheStatementsThatWriteNoRows)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::Firebird);
    t.origem().executar({QStringLiteral("CREATE TABLE ITENS (ID INTEGER PRIMARY KEY, NOME VARCHAR(20))"),
                         QStringLiteral("INSERT INTO ITENS VALUES (1, 'um'), (2, 'dois')")});
    t.destino().executar({QStringLiteral("CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))")});
    t.tabela(QStringLiteral("ITENS"), QStringLiteral("ITENS"), 1);
    // The capture starts only after the tables exist, so warnings raised while creating them
    // cannot count against the load.
    const MensagensQt mensagens;
    const ResultadoCarga r = t.executarBulk();
    EXPECT_EQ(contarDestino(t, QStringLiteral("ITENS")), 2) << r.textoLog().toStdString();
    // desfecho is optional. Asserting first keeps the dereference on the next line from running on
    // an empty result.
    ASSERT_TRUE(r.desfecho.has_value());
    EXPECT_EQ(r.desfecho->gravados, 2);
    // The captured lines are joined into one string, so the word is caught even inside a longer
    // warning. The same joined text is printed on failure.
    EXPECT_FALSE(mensagens.linhas().join(QLatin1Char('\n')).contains(QStringLiteral("numRowsAffected")))
        << mensagens.linhas().join(QLatin1Char('\n')).toStdString();
}

TEST(BulkFirebird, ValueWiderThanItsColumnIsRefusedInsteadOfShiftingTheRow)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::Firebird);
    // SQLite keeps a declared width without enforcing it.
    t.origem().executar({QStringLiteral("CREATE TABLE CURTOS (ID INTEGER PRIMARY KEY, SIGLA VARCHAR(3), NOME VARCHAR(20))"),
                         QStringLiteral("INSERT INTO CURTOS VALUES (1, 'SP', 'São Paulo'), (2, 'LONGA', 'Rio'), (3, 'MG', 'Minas')")});
    // The target SIGLA is VARCHAR(10) and could take 'LONGA'. Row 2's refusal therefore cannot
    // come from the target column, and must come from the value being wider than the 3 declared in
    // the source.
    t.destino().executar({QStringLiteral("CREATE TABLE CURTOS (ID INTEGER NOT NULL PRIMARY KEY, SIGLA VARCHAR(10), NOME VARCHAR(20))")});
    t.tabela(QStringLiteral("CURTOS"), QStringLiteral("CURTOS"), 1);
    const ResultadoCarga r = t.executarBulk();
    // Rows 1 and 3 must arrive with every column in place, and row 2 not at all. The accented 'São
    // Paulo' also checks that a multibyte value keeps its columns aligned.
    EXPECT_EQ(LinhasDaConsulta(t.destino(), QStringLiteral("SELECT ID, SIGLA, NOME FROM CURTOS ORDER BY ID")),
              (QList<QStringList>{{"1", "SP", "São Paulo"}, {"3", "MG", "Minas"}}))
        << r.textoLog().toStdString();
    // The refusal names the row by its ID padded with blanks, as the value is written in the
    // fixed-width file. The exact run of blanks is part of the match.
    EXPECT_TRUE(r.log.contains(QStringLiteral("Registro (2) Valor: 2          "))) << r.textoLog().toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("Erro Campo: SIGLA")));
}

TEST(BulkFirebird, SixtyFourBitIntegersArriveWholeInColumnsThatHoldThem)
{
    // SQLite's INTEGER holds 64 bits whatever it declares.
    CargaDeTeste t(BaseReal::SQLite, BaseReal::Firebird);
    // Row 1 holds the largest and the smallest 64-bit values. Row 2 holds a value one past 2^53 in
    // magnitude, which a double cannot represent exactly, so any pass through floating point would
    // change its last digit.
    t.origem().executar({QStringLiteral("CREATE TABLE GRANDES (ID INTEGER PRIMARY KEY, GRANDE INTEGER, EXATO INTEGER)"),
                         QStringLiteral("INSERT INTO GRANDES VALUES (1, 9223372036854775807, -9223372036854775808), "
                                        "(2, -9007199254740993, 123456789012345678), (3, 7, -7)")});
    // BIGINT and an exact NUMERIC with no scale must both receive these values digit for digit.
    // The results are compared as text.
    t.destino().executar({QStringLiteral("CREATE TABLE GRANDES (ID INTEGER NOT NULL PRIMARY KEY, GRANDE BIGINT, EXATO NUMERIC(18,0))")});
    t.tabela(QStringLiteral("GRANDES"), QStringLiteral("GRANDES"), 1);
    const ResultadoCarga r = t.executarBulk();
    EXPECT_EQ(LinhasDaConsulta(t.destino(), QStringLiteral("SELECT ID, GRANDE, EXATO FROM GRANDES ORDER BY ID")),
              (QList<QStringList>{{"1", "9223372036854775807", "-9223372036854775808"},
                                  {"2", "-9007199254740993", "123456789012345678"},
                                  {"3", "7", "-7"}}))
        << r.textoLog().toStdString();
}

TEST(BulkFirebird, LargeObjectsAndValuesTheFileCannotHoldArriveAsTheyAre)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::Firebird);
    // Forty thousand 'x' followed by accented letters, so the end of a very long text, and its
    // multibyte characters, must survive whole.
    const QString longo = QString(40000, QLatin1Char('x')) + QStringLiteral("ção");
    // Row 3 is NULL throughout. Row 4 has blanks and a tab at both ends and a blob with a zero
    // byte. Row 5 has a trailing blank and an empty blob, which must come back empty rather than
    // NULL.
    t.origem().executar({QStringLiteral("CREATE TABLE NOTAS (ID INTEGER PRIMARY KEY, NOTA TEXT, FOTO BLOB, SINAL VARCHAR(5))"),
                         QStringLiteral("INSERT INTO NOTAS VALUES (1, 'curta', NULL, 'a'), (2, '%1', NULL, 'b'), (3, NULL, NULL, NULL), "
                                        "(4, ' margens \t', X'00FF2000', '¨'), (5, 'fim ', X'', 'c')")
                             .arg(longo)});
    t.destino().executar({QStringLiteral("CREATE TABLE NOTAS (ID INTEGER NOT NULL PRIMARY KEY, NOTA BLOB SUB_TYPE TEXT, "
                                         "FOTO BLOB SUB_TYPE BINARY, SINAL VARCHAR(5))")});
    t.tabela(QStringLiteral("NOTAS"), QStringLiteral("NOTAS"), 1);
    const ResultadoCarga r = t.executarBulk();
    // The text large object keeps its blanks; bytes, the null marker itself and a text
    // beyond the file's widest column come through untouched.
    EXPECT_EQ(LinhasDaConsulta(t.destino(), QStringLiteral("SELECT ID, FOTO, SINAL FROM NOTAS ORDER BY ID")),
              (QList<QStringList>{{"1", "NULL", "a"}, {"2", "NULL", "b"}, {"3", "NULL", "NULL"}, {"4", "00ff2000", "¨"}, {"5", "", "c"}}))
        << r.textoLog().toStdString();
    // Text blobs come back from QIBASE as their UTF-8 bytes.
    QStringList notas;
    // NOTA is read with a raw QSqlQuery instead of LinhasDaConsulta so each value can be decoded
    // here. NULL stays distinct from empty text, and byte arrays are read as UTF-8.
    QSqlQuery q(t.destino().conexao().database());
    // Asserting stops the test before the loop if the query fails, instead of comparing an empty
    // list.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT NOTA FROM NOTAS ORDER BY ID")));
    while (q.next())
        notas << (q.value(0).isNull() ? QStringLiteral("NULL")
                  : q.value(0).typeId() == QMetaType::QByteArray ? QString::fromUtf8(q.value(0).toByteArray())
                                                                  : q.value(0).toString());
    EXPECT_EQ(notas, (QStringList{QStringLiteral("curta"), longo, QStringLiteral("NULL"), QStringLiteral(" margens \t"),
                                  QStringLiteral("fim ")}));
    // The last log line must be the normal end marker, so the run finished rather than aborting
    // after the rows were written.
    EXPECT_TRUE(r.log.last().startsWith(QStringLiteral("TÉRMINO PROCESSO BULK INSERT DATA/HORA("))) << r.textoLog().toStdString();
}

// One column name is also an SQL word and another has accented letters. Both must be quoted
// consistently in every statement the load builds. The SQLite booleans 1 and 0 must arrive as true
// and false, and NULL must stay NULL.
TEST(BulkFirebird, AwkwardColumnNamesAreQuotedAlike)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::Firebird);
    t.origem().executar({QStringLiteral("CREATE TABLE NOMES (ID INTEGER PRIMARY KEY, \"POSITION\" INTEGER, \"DESCRIÇÃO\" VARCHAR(20), "
                                        "ATIVO BOOLEAN)"),
                         QStringLiteral("INSERT INTO NOMES VALUES (1, 10, 'um', 1), (2, NULL, 'dois', 0), (3, 30, NULL, NULL)")});
    t.destino().executar({QStringLiteral("CREATE TABLE NOMES (ID INTEGER NOT NULL PRIMARY KEY, \"POSITION\" INTEGER, "
                                         "\"DESCRIÇÃO\" VARCHAR(20), ATIVO BOOLEAN)")});
    t.tabela(QStringLiteral("NOMES"), QStringLiteral("NOMES"), 1);
    const ResultadoCarga r = t.executarBulk();
    EXPECT_EQ(LinhasDaConsulta(t.destino(),
                                 QStringLiteral("SELECT ID, \"POSITION\", \"DESCRIÇÃO\", ATIVO FROM NOMES ORDER BY ID")),
              (QList<QStringList>{{"1", "10", "um", "true"}, {"2", "NULL", "dois", "false"}, {"3", "30", "NULL", "NULL"}}))
        << r.textoLog().toStdString();
}

// No source rows means no work file is written. The load step then logs that the file was not
// found, giving its path and the thread. The run still ends with the normal end marker instead of
// aborting.
TEST(BulkFirebird, SourceWithoutRowsLeavesNoFileAndTheLoadSaysSo)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::Firebird);
    t.origem().executar({QStringLiteral("CREATE TABLE VAZIA (ID INTEGER PRIMARY KEY)")});
    t.destino().executar({QStringLiteral("CREATE TABLE VAZIA (ID INTEGER NOT NULL PRIMARY KEY)")});
    t.tabela(QStringLiteral("VAZIA"), QStringLiteral("VAZIA"), 1);
    const ResultadoCarga r = t.executarBulk();
    EXPECT_TRUE(r.log.contains(QStringLiteral("Arquivo %1 não encontrado ! Thread(%2)").arg(r.arquivoTrabalho()).arg(r.threadId)))
        << r.textoLog().toStdString();
    EXPECT_TRUE(r.log.last().startsWith(QStringLiteral("TÉRMINO PROCESSO BULK INSERT DATA/HORA(")));
}

namespace {

// The parameter picks the target: embedded Firebird or a Firebird server.
class BulkFirebirdFailingLoad : public ::testing::TestWithParam<BaseReal> {};

}  // namespace

// A load that fails ends the run and leaves neither a work table nor a work file. A target
// table that is missing is said so, alone: no processing error, no possible causes. A server
// that refuses external files is told to allow the work folder alone, the folder named as the
// server sees it, never every file its account reaches.
TEST_P(BulkFirebirdFailingLoad, EndsTheRunSayingWhyWithoutLeavingWorkTablesOrFiles)
{
    if (GetParam() == BaseReal::FirebirdServer) {
        // The macro declares fb, which this test does not use. The cast to void only silences the
        // unused-variable warning.
        REQUIRE_FIREBIRD_SERVER(fb);
        static_cast<void>(fb);
    }
    struct Caso {
        const char* nome;
        bool foraDaPasta;   // a work folder the engine may not read external files from
    };
    // The two ways of failing: the target table is dropped before the run, or the work folder lies
    // where the engine may not read external files.
    const Caso casos[] = {{"tabela de destino ausente", false}, {"arquivo externo recusado", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets a fresh fixture, so tables, settings, folders and log cannot leak from
        // one case into the other.
        CargaDeTeste t(BaseReal::SQLite, GetParam());
        EXIGIR_BASE(t.destino());
        t.origem().executar({QStringLiteral("CREATE TABLE FALTANTE (ID INTEGER PRIMARY KEY)"),
                             QStringLiteral("CREATE TABLE SEGUINTE (ID INTEGER PRIMARY KEY)"),
                             QStringLiteral("INSERT INTO FALTANTE VALUES (1)"), QStringLiteral("INSERT INTO SEGUINTE VALUES (1)")});
        t.destino().executar({QStringLiteral("CREATE TABLE FALTANTE (ID INTEGER NOT NULL PRIMARY KEY)"),
                              QStringLiteral("CREATE TABLE SEGUINTE (ID INTEGER NOT NULL PRIMARY KEY)")});
        t.tabela(QStringLiteral("FALTANTE"), QStringLiteral("FALTANTE"), 1, 2);   // kept: no clear before the load
        t.tabela(QStringLiteral("SEGUINTE"), QStringLiteral("SEGUINTE"), 2);
        // The temporary folder lives for the whole iteration, so it exists while the run uses it
        // and is removed when the case ends.
        QTemporaryDir fora;
        QString pasta = t.pastaBase();
        if (c.foraDaPasta) {
            pasta = fora.path();
            // The local path and the path named to the server both point at the same outside
            // folder, so the advice shows the same folder that the engine wrote to.
            t.configurar(QStringLiteral("BLKINS_CAMARQ_FISICO_FB"), pasta);
            t.configurar(QStringLiteral("BLKINS_CAMARQ_MAPEADO_FB"), pasta);
        } else {
            // The table is dropped only in the missing-table case. The other case keeps it, so
            // that failure can only come from the refused external file.
            t.destino().executar({QStringLiteral("DROP TABLE FALTANTE")});
        }
        const ResultadoCarga r = t.executarBulk();
        const QString log = r.textoLog();
        const QString contato = QStringLiteral("Duvidas entre em contato com (suporte@ostravelt.com.br)");
        if (c.foraDaPasta) {
            // The advice expected for the BULK_INSERT_FB subfolder of the configured folder.
            const QStringList conselho = ConselhoAcessoArquivoExterno(pasta + QStringLiteral("/BULK_INSERT_FB"));
            const qsizetype inicio = r.log.indexOf(conselho.first());
            ASSERT_GE(inicio, 0) << log.toStdString();
            // Taking size()+1 lines requires the contact line to follow the advice directly, with
            // nothing in between.
            EXPECT_EQ(r.log.mid(inicio, conselho.size() + 1), conselho + QStringList{contato}) << log.toStdString();
            EXPECT_TRUE(conselho.at(1).contains(QStringLiteral("[ExternalFileAccess = Restrict ") + pasta
                                                + QStringLiteral("/BULK_INSERT_FB]")));
            EXPECT_TRUE(conselho.last().contains(QStringLiteral("Ferramentas > Opções > Firebird")));
            // The word must appear nowhere in the log, so the advice never suggests opening
            // external file access to everything the server account can reach.
            EXPECT_FALSE(log.contains(QStringLiteral("Full"))) << log.toStdString();
        } else {
            EXPECT_TRUE(r.log.contains(QStringLiteral("Tabela FALTANTE Não Encontrada! Thread(%1)").arg(r.threadId)))
                << log.toStdString();
            // fromUtf8 because these fragments carry accented letters, and the check must hold for
            // every one of them.
            for (const char* ausente : {"Erro ao Processar", "Possíveis Causas", "Operação cancelada", "Duvidas entre"})
                EXPECT_FALSE(log.contains(QString::fromUtf8(ausente))) << ausente << "\n" << log.toStdString();
        }
        // Both cases end the same way: the failed table is marked aborted, then the run is
        // aborted, as the last two lines of the log.
        EXPECT_EQ(r.log.mid(r.log.size() - 2),
                  (QStringList{QStringLiteral("Tabela (FALTANTE) Abortada."), QStringLiteral("PROCESSO ABORTADO")}))
            << log.toStdString();
        ASSERT_TRUE(r.desfecho.has_value());
        EXPECT_EQ(r.desfecho->fim, FimExecucao::Falha);
        // SEGUINTE has a source row and is second in order. An empty table proves the failure of
        // the first table ended the run before the second started.
        EXPECT_EQ(contarDestino(t, QStringLiteral("SEGUINTE")), 0);
        // RDB$RELATIONS gives each external table a file name. No such row means the engine
        // dropped its work table even when the load failed.
        const QString externas = QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$EXTERNAL_FILE IS NOT NULL");
        EXPECT_EQ(t.destino().valor(externas).toInt(), 0) << "no external table is left behind";
        // The project's work folder is built from the configured folder, the target kind and the
        // project id. It must hold no file after the failure.
        const QString projeto = PastaTrabalhoBulk(pasta, QStringLiteral("Firebird"), t.projeto());
        EXPECT_TRUE(QDir(projeto).entryList(QDir::Files).isEmpty()) << projeto.toStdString();
    }
}

// The name generator labels each instantiation by its target, so a failure shows whether it came
// from embedded Firebird or the server.
INSTANTIATE_TEST_SUITE_P(EmbeddedAndServer, BulkFirebirdFailingLoad,
                         ::testing::Values(BaseReal::Firebird, BaseReal::FirebirdServer),
                         [](const ::testing::TestParamInfo<BaseReal>& info) { return NomeBaseReal(info.param); });
