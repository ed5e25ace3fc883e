// The knowledge-base driver against real embedded Firebird files: isolation, exact
// values, lengths, errors and the life of connections and queries.
#include "common/connection/db_connection.h"
#include "common/kb/kb_sql_driver.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/test_environment.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fixture with a new, empty Firebird file per test; path_ is kept so tests can open more
// connections to the same file.
class KbDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = createFirebirdFile(dir_.path());
        conexao_.open(knowledgeBaseSettings(path_));
    }

    QSqlDatabase db() const { return conexao_.database(); }

    // An ASSERT inside a void helper only returns from the helper, so a failed statement does not
    // stop the test; the checks after it report the consequence.
    void exec(const QString& sql)
    {
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << " -> " << q.lastError().text().toStdString();
    }

    QTemporaryDir dir_;
    QString path_;
    DbConnection conexao_{Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt")};
};

// Counts through the given connection, so the result is what that connection's transaction can
// see; -1 on any failure.
int contar(const QSqlDatabase& db, const QString& tabela)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + tabela) || !q.next())
        return -1;
    return q.value(0).toInt();
}

}  // namespace

TEST_F(KbDriverTest, KnowledgeBaseConnectionsUseTheirOwnDriver)
{
    EXPECT_EQ(db().driverName(), QString::fromLatin1(kDriverBaseConhecimento));
    EXPECT_TRUE(conexao_.settings().knowledgeBase);
}

// The reason the knowledge base has a driver of its own: QIBASE's explicit transactions
// are snapshots, so a row another connection commits meanwhile stays invisible.
TEST_F(KbDriverTest, ExplicitTransactionSeesRowsOthersCommitMeanwhileOnlyWithTheKbDriver)
{
    exec(QStringLiteral("CREATE TABLE ITENS (ID INTEGER)"));
    struct Caso {
        bool baseConhecimento;
        int linhasVistas;
    };
    // The knowledge-base driver must see the row another connection committed while its
    // transaction was open; QIBASE must still see none, as its snapshot was taken when the
    // transaction began.
    const Caso casos[] = {{true, 1}, {false, 0}};
    int proximoId = 1;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.baseConhecimento ? "knowledge-base driver" : "QIBASE");
        // Emptied at each round so the count before the insert is 0 for both drivers.
        exec(QStringLiteral("DELETE FROM ITENS"));
        ConnectionSettings s = knowledgeBaseSettings(path_);
        // Only this flag differs between the rounds, and it picks the driver.
        s.knowledgeBase = caso.baseConhecimento;
        DbConnection leitor(Layer::DbExpress, QStringLiteral("leitor"));
        leitor.open(s);
        QSqlDatabase l = leitor.database();
        ASSERT_TRUE(l.transaction());
        EXPECT_EQ(contar(l, QStringLiteral("ITENS")), 0);
        // Runs on the fixture connection outside any transaction, so the row is committed at once.
        exec(QStringLiteral("INSERT INTO ITENS VALUES (%1)").arg(proximoId++));
        EXPECT_EQ(contar(l, QStringLiteral("ITENS")), caso.linhasVistas);
        EXPECT_TRUE(l.commit());
    }
}

TEST_F(KbDriverTest, ValuesRoundTripExactly)
{
    exec(QStringLiteral("CREATE TABLE VALORES (ID INTEGER NOT NULL, V VARCHAR(60), C CHAR(5), N NUMERIC(15,4), "
                        "D NUMERIC(18,2), I INTEGER, G BIGINT, F DOUBLE PRECISION, DT DATE, HR TIME, "
                        "TS TIMESTAMP, TX BLOB SUB_TYPE 1 SEGMENT SIZE 80, BN BLOB SUB_TYPE 0, "
                        "LONGO VARCHAR(10000))"));
    const QString longoLatin = QString(10000, QChar(0x00E3));   // 'ã' x 10000: 20000 bytes in UTF-8
    QString textoGrande;
    // Builds 60000 characters, more than a VARCHAR can hold, for a long text blob.
    for (int i = 0; i < 12000; ++i)
        textoGrande += QStringLiteral("Ação ");
    const QByteArray binario = QByteArray::fromHex("00ff10207f80");

    struct Caso {
        const char* coluna;
        QVariant entrada;
        QVariant esperado;
    };
    // A typed null string must read back null, while the empty string must read back empty, not
    // null. CHAR pads to its length in characters: "ção" in CHAR(5) reads "ção  ". Under the
    // default policy decimals come back as strings with every declared place, so 7 in
    // NUMERIC(15,4) reads "7.0000". -92233720368547758.08 is the smallest 64-bit integer with two
    // decimal places; 9007199254740993 is 2^53 + 1, which a double cannot hold, so any trip
    // through floating point would show.
    const Caso casos[] = {
        {"V", QStringLiteral("Grüße, João's"), QStringLiteral("Grüße, João's")},
        {"V", QVariant(QMetaType::fromType<QString>()), QVariant()},
        {"V", QStringLiteral(""), QStringLiteral("")},
        {"C", QStringLiteral("ab"), QStringLiteral("ab   ")},
        {"C", QStringLiteral("ção"), QStringLiteral("ção  ")},
        {"N", QStringLiteral("12345678901.2345"), QStringLiteral("12345678901.2345")},
        {"N", QStringLiteral("-0.0001"), QStringLiteral("-0.0001")},
        {"N", 7, QStringLiteral("7.0000")},
        {"D", QStringLiteral("9999999999999999.99"), QStringLiteral("9999999999999999.99")},
        {"D", QStringLiteral("-92233720368547758.08"), QStringLiteral("-92233720368547758.08")},
        {"D", QStringLiteral("0.05"), QStringLiteral("0.05")},
        {"I", -2147483647, -2147483647},
        {"G", Q_INT64_C(9007199254740993), Q_INT64_C(9007199254740993)},
        {"F", 0.1, 0.1},
        {"DT", QDate(1858, 11, 16), QDate(1858, 11, 16)},
        {"DT", QDate(2024, 2, 29), QDate(2024, 2, 29)},
        {"HR", QTime(23, 59, 58, 123), QTime(23, 59, 58, 123)},
        {"TS", QDateTime(QDate(2017, 2, 25), QTime(8, 5, 1, 999)), QDateTime(QDate(2017, 2, 25), QTime(8, 5, 1, 999))},
        {"TS", QStringLiteral("2017-02-25 08:05:01"), QDateTime(QDate(2017, 2, 25), QTime(8, 5, 1))},
        {"TX", textoGrande, textoGrande},
        {"TX", QVariant(QMetaType::fromType<QString>()), QVariant()},
        {"BN", binario, binario},
        {"LONGO", longoLatin, longoLatin},
    };
    int id = 0;
    for (const Caso& caso : casos) {
        // Shows at most 40 characters of the input, since some inputs are tens of thousands long.
        SCOPED_TRACE(std::string(caso.coluna) + " <- " + caso.entrada.toString().left(40).toStdString());
        ++id;
        QSqlQuery ins(db());
        ASSERT_TRUE(ins.prepare(QStringLiteral("INSERT INTO VALORES (ID, %1) VALUES (:ID, :VALOR)").arg(caso.coluna)));
        ins.bindValue(QStringLiteral(":ID"), id);
        ins.bindValue(QStringLiteral(":VALOR"), caso.entrada);
        ASSERT_TRUE(ins.exec()) << ins.lastError().text().toStdString();
        EXPECT_EQ(ins.numRowsAffected(), 1);

        QSqlQuery sel(db());
        ASSERT_TRUE(sel.prepare(QStringLiteral("SELECT %1 FROM VALORES WHERE ID = ?").arg(caso.coluna)));
        sel.addBindValue(id);
        ASSERT_TRUE(sel.exec()) << sel.lastError().text().toStdString();
        ASSERT_TRUE(sel.next());
        const QVariant lido = sel.value(0);
        // An invalid esperado marks the null cases: only nullness is checked there.
        if (!caso.esperado.isValid()) {
            EXPECT_TRUE(lido.isNull());
            continue;
        }
        // The type is compared apart because QVariant equality compares numbers across types, so a
        // qlonglong would equal an int of the same value.
        EXPECT_EQ(lido.typeId(), caso.esperado.typeId());
        EXPECT_EQ(lido, caso.esperado);
    }
}

TEST_F(KbDriverTest, TextIsStoredInTheDatabaseCharacterSetWhateverTheAttachmentSet)
{
    exec(QStringLiteral("CREATE TABLE T (ID INTEGER, V VARCHAR(10), C CHAR(3), B BLOB SUB_TYPE 1)"));
    const char* conjuntos[] = {"ISO8859_1", "UTF8", ""};
    int id = 0;
    for (const char* conjunto : conjuntos) {
        SCOPED_TRACE(conjunto);
        ConnectionSettings s = knowledgeBaseSettings(path_);
        // Only the attachment character set changes between rounds; the file and the table stay
        // the same, and each round writes a new row under its own id.
        s.charSet = QString::fromLatin1(conjunto);
        DbConnection c(Layer::DbExpress, QStringLiteral("conjunto"));
        c.open(s);
        QSqlQuery ins(c.database());
        ins.prepare(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?)"));
        ins.addBindValue(++id);
        ins.addBindValue(QStringLiteral("ãé"));
        ins.addBindValue(QStringLiteral("çõ"));
        ins.addBindValue(QStringLiteral("ãé"));
        ASSERT_TRUE(ins.exec()) << ins.lastError().text().toStdString();
        QSqlQuery q(c.database());
        q.prepare(QStringLiteral("SELECT OCTET_LENGTH(V), OCTET_LENGTH(B), V, C, B FROM T WHERE ID = ?"));
        q.addBindValue(id);
        ASSERT_TRUE(q.exec());
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 2) << "ISO8859_1 keeps one byte per character";
        EXPECT_EQ(q.value(1).toInt(), 2);
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("ãé"));
        // CHAR(3) pads the two characters with one blank.
        EXPECT_EQ(q.value(3).toString(), QStringLiteral("çõ "));
        EXPECT_EQ(q.value(4).toString(), QStringLiteral("ãé"));
    }
}

TEST_F(KbDriverTest, ColumnsReportTheirDeclaredLengthAndNullability)
{
    exec(QStringLiteral("CREATE TABLE T (A VARCHAR(10) NOT NULL, B CHAR(3), C NUMERIC(15,2), D BLOB SUB_TYPE 1)"));
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT A, B, C, D FROM T")));
    const QSqlRecord r = q.record();
    EXPECT_EQ(r.field(0).length(), 10);
    EXPECT_EQ(r.field(0).requiredStatus(), QSqlField::Required);
    EXPECT_EQ(r.field(1).length(), 3);
    EXPECT_EQ(r.field(1).requiredStatus(), QSqlField::Optional);
    // For a NUMERIC field, precision() reports the scale, 2 here, not the 15 digits.
    EXPECT_EQ(r.field(2).precision(), 2);
    // A text blob is reported as a string, not as binary data.
    EXPECT_EQ(r.field(3).metaType().id(), QMetaType::QString);
    // record() reads the table's columns from the catalogue without running a query on T.
    const QSqlRecord tabela = db().record(QStringLiteral("T"));
    ASSERT_EQ(tabela.count(), 4);
    EXPECT_EQ(tabela.field(0).length(), 10);
    EXPECT_TRUE(db().tables().contains(QStringLiteral("T")));
}

TEST_F(KbDriverTest, PrecisionPolicyDecidesHowDecimalsArrive)
{
    exec(QStringLiteral("CREATE TABLE T (N NUMERIC(15,2))"));
    exec(QStringLiteral("INSERT INTO T VALUES (1234.56)"));
    struct Caso {
        QSql::NumericalPrecisionPolicy politica;
        QVariant esperado;
    };
    // 1234.56 becomes 1235 under both integer policies, rounded rather than cut to 1234.
    const Caso casos[] = {
        {QSql::HighPrecision, QStringLiteral("1234.56")},
        {QSql::LowPrecisionDouble, 1234.56},
        {QSql::LowPrecisionInt64, qlonglong(1235)},
        {QSql::LowPrecisionInt32, 1235},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(int(caso.politica));
        QSqlQuery q(db());
        q.setNumericalPrecisionPolicy(caso.politica);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT N FROM T")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).typeId(), caso.esperado.typeId());
        EXPECT_EQ(q.value(0), caso.esperado);
    }
    QSqlQuery padrao(db());
    EXPECT_EQ(padrao.numericalPrecisionPolicy(), QSql::HighPrecision) << "exact unless asked otherwise";
}

TEST_F(KbDriverTest, ErrorsComeBackWithTheEngineMessage)
{
    exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(3))"));
    exec(QStringLiteral("INSERT INTO T VALUES (1, 'a')"));
    struct Caso {
        const char* sql;
        QVariant valor;
        const char* trecho;
    };
    const Caso casos[] = {
        {"INSERT INTO T VALUES (1, ?)", QStringLiteral("b"), "violation of PRIMARY or UNIQUE KEY"},
        {"INSERT INTO T VALUES (2, ?)", QStringLiteral("abcd"), "string right truncation"},
        {"INSERT INTO T VALUES (3, ?)", QStringLiteral("€"), "ISO8859_1"},
        {"SELECT * FROM NAO_EXISTE WHERE 1 = ?", 1, "Table unknown"},
        {"CREATE TABLE T (X INTEGER)", QVariant(), "T"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.sql);
        QSqlQuery q(db());
        // A failure at prepare skips exec, so lastError holds the message of whichever stage
        // failed; the cases can fail at either one.
        bool ok = q.prepare(QString::fromLatin1(caso.sql));
        if (ok) {
            if (caso.valor.isValid())
                q.addBindValue(caso.valor);
            ok = q.exec();
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(q.lastError().text().contains(QLatin1String(caso.trecho))) << q.lastError().text().toStdString();
    }
    EXPECT_EQ(contar(db(), QStringLiteral("T")), 1) << "failed statements leave nothing behind";
}

TEST_F(KbDriverTest, ReturningGivesTheGeneratedIdAndScrollingWorks)
{
    exec(QStringLiteral("CREATE SEQUENCE GEN_T"));
    exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL, NOME VARCHAR(20))"));
    QList<int> ids;
    for (int i = 0; i < 5; ++i) {
        QSqlQuery q(db());
        // The sequence gives the id inside the INSERT and RETURNING hands it back as a one-row
        // result.
        q.prepare(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (NEXT VALUE FOR GEN_T, ?) RETURNING ID"));
        q.addBindValue(QStringLiteral("n%1").arg(i));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        ids << q.value(0).toInt();
        // Exactly one row per insert.
        EXPECT_FALSE(q.next());
    }
    EXPECT_EQ(ids, (QList<int>{1, 2, 3, 4, 5}));

    QSqlQuery q(db());
    // Scrolling needs a query that is not forward-only, set before exec.
    q.setForwardOnly(false);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID FROM T ORDER BY ID")));
    ASSERT_TRUE(q.last());
    EXPECT_EQ(q.value(0).toInt(), 5);
    // seek counts from zero, so row 1 holds ID 2.
    ASSERT_TRUE(q.seek(1));
    EXPECT_EQ(q.value(0).toInt(), 2);
    ASSERT_TRUE(q.previous());
    EXPECT_EQ(q.value(0).toInt(), 1);
    // There are only five rows, so seeking to 9 fails.
    EXPECT_FALSE(q.seek(9));
}

TEST_F(KbDriverTest, ClosingWithOpenQueriesReleasesTheFile)
{
    exec(QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    exec(QStringLiteral("INSERT INTO T VALUES (1)"));
    exec(QStringLiteral("INSERT INTO T VALUES (2)"));
    // Held in a unique_ptr so it can be destroyed after close(), the order under test.
    auto aberta = std::make_unique<QSqlQuery>(db());
    ASSERT_TRUE(aberta->exec(QStringLiteral("SELECT ID FROM T")));
    ASSERT_TRUE(aberta->next());
    // The connection is closed while it holds both a live cursor and an open transaction.
    ASSERT_TRUE(db().transaction());
    conexao_.close();
    aberta.reset();   // after its connection: must not crash nor touch the engine

    // The file is free again: another attachment can change its metadata at once.
    conexao_.open(knowledgeBaseSettings(path_));
    // Firebird refuses DROP TABLE while another attachment still uses the table, so this succeeds
    // only if the old attachment is gone.
    exec(QStringLiteral("DROP TABLE T"));
}

TEST_F(KbDriverTest, RollbackUndoesAndStatementsOutsideTransactionsCommitAlone)
{
    exec(QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    ASSERT_TRUE(db().transaction());
    exec(QStringLiteral("INSERT INTO T VALUES (1)"));
    ASSERT_TRUE(db().rollback());
    // The rolled-back insert left no row.
    EXPECT_EQ(contar(db(), QStringLiteral("T")), 0);
    // No transaction is open now, so this insert commits on its own.
    exec(QStringLiteral("INSERT INTO T VALUES (2)"));

    DbConnection outra(Layer::DbExpress, QStringLiteral("outra"));
    outra.open(knowledgeBaseSettings(path_));
    // A second connection sees only row 2: the rollback discarded row 1, and the later insert was
    // committed without an explicit commit.
    EXPECT_EQ(contar(outra.database(), QStringLiteral("T")), 1);
}
