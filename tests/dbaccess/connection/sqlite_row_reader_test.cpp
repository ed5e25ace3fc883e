// A forward-only SELECT on SQLite is read past its first row straight from SQLite: every
// value must be the one QSQLITE gives (type, null against empty, texts with quotes, NUL,
// accents, emoji, a byte-order mark, characters SQLite replaces and bytes that are no
// UTF-8, integer and float limits, blobs) under every precision policy; a row that fails
// raises instead of ending the rows; the end stays the end.
#include "common/connection/db_connection.h"
#include "dbaccess/connection/connection_query.h"
#include "tests/support/test_environment.h"

#include <QSqlQuery>
#include <bit>
#include <gtest/gtest.h>

namespace {

// One value per row, made by SQLite itself; the column has no type, so each value keeps
// its storage class.
const char* const kValores[] = {
    "'primeira linha'",
    "'texto'",
    "''",
    "NULL",
    "'com ''aspas'' e \\ barra'",
    "'acentuação ÁÉÍÓÚ çãõ ñ'",
    "'😀 emoji e 中文'",
    "'a' || char(0) || 'b'",
    "char(65279) || 'marca de ordem'",
    "'x' || char(65534) || char(65535)",
    "'substituto ' || char(65533)",
    "CAST(X'41C328' AS TEXT)",       // a broken sequence
    "CAST(X'EDA080' AS TEXT)",       // an encoded surrogate
    "CAST(X'C0AF' AS TEXT)",         // an overlong form
    "CAST(X'F4908080' AS TEXT)",     // beyond U+10FFFF
    "CAST(X'41E282' AS TEXT)",       // a sequence cut at the end
    "CAST(X'4180' AS TEXT)",         // a lone continuation byte
    "CAST(X'E080AF' AS TEXT)",       // an overlong form of three bytes
    "CAST(X'F0808080' AS TEXT)",     // an overlong form of four bytes
    "CAST(X'F5808080' AS TEXT)",     // a lead byte UTF-8 no longer has
    "'preço: 10 €'",                 // three bytes at the very end
    "'ÿ' || char(2047) || char(2048) || char(65532) || char(65536) || char(1114111)",
    "0",
    "9223372036854775807",
    "-9223372036854775807 - 1",
    "1.5",
    "-0.0",
    "1e308",
    "9e999",
    "-2.5e-310",
    "X''",
    "X'00FF10'",
    "'   espaços   '",
};

struct Lido {
    int tipo = 0;
    bool nulo = false;
    bool textoNulo = false;
    QVariant valor;
};

Lido lido(const QVariant& v)
{
    return {v.typeId(), v.isNull(), v.typeId() == QMetaType::QString && v.toString().isNull(), v};
}

void esperarIgual(const Lido& a, const Lido& b)
{
    EXPECT_EQ(a.tipo, b.tipo);
    EXPECT_EQ(a.nulo, b.nulo);
    EXPECT_EQ(a.textoNulo, b.textoNulo);
    if (a.tipo == QMetaType::Double && b.tipo == QMetaType::Double)
        EXPECT_EQ(std::bit_cast<quint64>(a.valor.toDouble()), std::bit_cast<quint64>(b.valor.toDouble()));
    else
        EXPECT_EQ(a.valor, b.valor);
}

class SqliteRowReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConnectionSettings s;
        s.kind = QStringLiteral("SQLite");
        s.database = createSqliteFile(home_.path());
        QStringList comandos{QStringLiteral("CREATE TABLE v (id INTEGER PRIMARY KEY, x)")};
        int id = 0;
        for (const char* valor : kValores)
            comandos << QStringLiteral("INSERT INTO v VALUES (%1, %2)").arg(++id).arg(QString::fromUtf8(valor));
        execOnSqlite(s.database, comandos);
        conexao_.open(s);
    }

    TempHome home_;
    DbConnection conexao_{Layer::Zeos, QStringLiteral("leitura")};
};

TEST_F(SqliteRowReaderTest, EveryRowIsReadAsQsqliteReadsIt)
{
    const QSql::NumericalPrecisionPolicy politicas[] = {QSql::LowPrecisionDouble, QSql::HighPrecision,
                                                       QSql::LowPrecisionInt32, QSql::LowPrecisionInt64};
    for (const auto politica : politicas) {
        SCOPED_TRACE(int(politica));
        // What QSQLITE gives, read on its own first.
        std::vector<Lido> esperados;
        {
            QSqlQuery q(conexao_.database());
            q.setForwardOnly(true);
            q.setNumericalPrecisionPolicy(politica);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT x, id FROM v ORDER BY id")));
            while (q.next())
                esperados.push_back(lido(q.value(0)));
        }
        ASSERT_EQ(esperados.size(), std::size(kValores));

        ConnectionQuery consulta(Layer::Zeos, &conexao_);
        consulta.setForwardOnly(true);
        consulta.setNumericalPrecisionPolicy(politica);
        consulta.setSQL(QStringLiteral("SELECT x, id FROM v ORDER BY id"));
        consulta.open();
        size_t linha = 0;
        while (consulta.next()) {
            ASSERT_LT(linha, esperados.size());
            SCOPED_TRACE(kValores[linha]);
            // Asked twice, as field code and the literals may ask.
            esperarIgual(lido(consulta.value(0)), esperados[linha]);
            esperarIgual(lido(consulta.value(0)), esperados[linha]);
            esperarIgual(lido(consulta.record().value(0)), esperados[linha]);
            EXPECT_EQ(consulta.value(1).toLongLong(), qlonglong(linha + 1));
            ++linha;
        }
        EXPECT_EQ(linha, esperados.size());
    }
}

TEST_F(SqliteRowReaderTest, ARowThatFailsRaisesAndTheEndStaysTheEnd)
{
    ConnectionQuery consulta(Layer::Zeos, &conexao_);
    consulta.setForwardOnly(true);
    consulta.setSQL(QStringLiteral("SELECT CASE WHEN id = 3 THEN abs(-9223372036854775807 - 1) ELSE id END FROM v "
                                   "ORDER BY id"));
    consulta.open();
    ASSERT_TRUE(consulta.next());
    ASSERT_TRUE(consulta.next());
    EXPECT_EQ(consulta.value(0).toInt(), 2);
    try {
        consulta.next();
        FAIL() << "the failing row ended the rows";
    } catch (const ErroExecucaoSQL& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("integer overflow"))) << e.texto().toStdString();
    }
    EXPECT_FALSE(consulta.next());

    // Read to the end, a further next() does not start the rows again.
    consulta.setSQL(QStringLiteral("SELECT id FROM v WHERE id <= 2 ORDER BY id"));
    consulta.open();
    EXPECT_TRUE(consulta.next());
    EXPECT_TRUE(consulta.next());
    EXPECT_EQ(consulta.value(0).toInt(), 2);
    EXPECT_FALSE(consulta.next());
    EXPECT_FALSE(consulta.next());
    EXPECT_FALSE(consulta.value(0).isValid());

    // A single row, and none.
    for (const int ate : {1, 0}) {
        consulta.setSQL(QStringLiteral("SELECT id FROM v WHERE id <= %1").arg(ate));
        consulta.open();
        if (ate == 1) {
            ASSERT_TRUE(consulta.next());
            EXPECT_EQ(consulta.value(0).toInt(), 1);
        }
        EXPECT_FALSE(consulta.next());
        EXPECT_FALSE(consulta.next());
    }
}

}  // namespace
