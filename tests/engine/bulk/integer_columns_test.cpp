// Numbers with a fraction written into integer target columns (INTEGER, BIGINT, and
// NUMERIC(18,0), which Firebird keeps as a BIGINT), record by record and through the bulk
// loads (COPY into PostgreSQL, the external file into Firebird): a non-zero fraction
// refuses the record naming field and value, zeros after the point arrive as the integer,
// and an integer beyond the column is the target's error, never a changed value. SQLite
// keeps what it is given.
#include "tests/engine/bulk/bulk_fixture.h"

#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct Caso {
    BaseReal origem;
    BaseReal destino;
    bool bulk;
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << NomeBaseReal(c.origem) << "->" << NomeBaseReal(c.destino) << (c.bulk ? " bulk" : " record by record");
}

class IntegerColumns : public ::testing::TestWithParam<Caso> {};

QString criarDestino(BaseReal base)
{
    const QString chave = base == BaseReal::Firebird ? QStringLiteral("INTEGER NOT NULL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY");
    return QStringLiteral("CREATE TABLE INTEIROS (ID %1, INTEIRO INTEGER, GRANDE BIGINT, EXATO NUMERIC(18,0))").arg(chave);
}

// The refusal names the value as the source holds it (a NUMERIC(13,3) with its zeros).
bool logRecusa(const QStringList& log, const QString& campo, const QString& valor)
{
    const QRegularExpression recusa(QStringLiteral("Registro recusado: o valor ") + QRegularExpression::escape(valor)
                                        + QStringLiteral("0* do campo ") + campo + QLatin1Char(' '),
                                    QRegularExpression::CaseInsensitiveOption);
    return std::any_of(log.begin(), log.end(), [&](const QString& l) { return recusa.match(l).hasMatch(); });
}

TEST_P(IntegerColumns, AFractionRefusesItsRecordAndZerosAfterThePointArriveAsTheInteger)
{
    const Caso caso = GetParam();
    CargaDeTeste t(caso.origem, caso.destino, QStringLiteral("UTF8"));
    EXIGIR_BASE(t.origem());
    EXIGIR_BASE(t.destino());
    // SQLite keeps the fractions in an INTEGER column of its own.
    const QString inteiro = caso.origem == BaseReal::SQLite ? QStringLiteral("INTEGER") : QStringLiteral("NUMERIC(13,3)");
    t.origem().executar({QStringLiteral("CREATE TABLE INTEIROS (ID INTEGER PRIMARY KEY, INTEIRO %1, "
                                        "GRANDE DOUBLE PRECISION, EXATO NUMERIC(18,6))").arg(inteiro),
                         QStringLiteral("INSERT INTO INTEIROS VALUES (1, 5.000, 7, 100), (2, 0.5, 3, 4), (3, 1, 2.25, 4), "
                                        "(4, 1, 2, 99999999.999999), (5, -12.000, -12345678, -0.000000), "
                                        "(6, 1.001, -0.5, 0.000001)")});
    // Beyond the INTEGER column: the target's own error (bulk loads stop at it as a whole).
    if (!caso.bulk)
        t.origem().executar({QStringLiteral("INSERT INTO INTEIROS VALUES (7, 3000000000.000, 1, 1)")});
    t.destino().executar({criarDestino(caso.destino)});
    const QString tabela = caso.destino == BaseReal::PostgreSQL ? QStringLiteral("inteiros") : QStringLiteral("INTEIROS");
    t.tabela(tabela, QStringLiteral("INTEIROS"), 1);

    QStringList log;
    if (caso.bulk) {
        log = t.executarBulk({}, {}, 100, false).log;
    } else {
        OpcoesExecucao opcoes;
        opcoes.abortar = false;
        opcoes.maxErros = 100;
        const ResultadoExecucao r = t.executar(opcoes);
        ASSERT_TRUE(r.terminou);
        log = r.log;
    }
    const std::string textoLog = log.join(QLatin1Char('\n')).toStdString();
    const QList<QStringList> chegaram =
        LinhasDaConsulta(t.destino(), QStringLiteral("SELECT ID, INTEIRO, GRANDE, EXATO FROM %1 ORDER BY ID").arg(tabela));

    if (caso.destino == BaseReal::SQLite) {
        // SQLite keeps a fraction in an integer column as it is: nothing is changed.
        EXPECT_EQ(chegaram, (QList<QStringList>{{"1", "5", "7", "100"},
                                                {"2", "0.5", "3", "4"},
                                                {"3", "1", "2.25", "4"},
                                                {"4", "1", "2", "99999999.999999"},
                                                {"5", "-12", "-12345678", "0"},
                                                {"6", "1.001", "-0.5", "1e-06"},
                                                {"7", "3000000000", "1", "1"}}))
            << textoLog;
        return;
    }
    EXPECT_EQ(chegaram, (QList<QStringList>{{"1", "5", "7", "100"}, {"5", "-12", "-12345678", "0"}})) << textoLog;
    const struct {
        const char* campo;
        const char* valor;
    } recusas[] = {{"INTEIRO", "0.5"}, {"GRANDE", "2.25"}, {"EXATO", "99999999.999999"}, {"INTEIRO", "1.001"}};
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.valor);
        EXPECT_TRUE(logRecusa(log, QString::fromLatin1(r.campo), QString::fromLatin1(r.valor))) << textoLog;
    }
    if (!caso.bulk) {
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& l) { return l.contains(QStringLiteral("3000000000")); }))
            << textoLog;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTarget, IntegerColumns,
                         ::testing::Values(Caso{BaseReal::PostgreSQL, BaseReal::PostgreSQL, false},
                                           Caso{BaseReal::PostgreSQL, BaseReal::MariaDB, false},
                                           Caso{BaseReal::PostgreSQL, BaseReal::Firebird, false},
                                           Caso{BaseReal::PostgreSQL, BaseReal::SQLite, false},
                                           Caso{BaseReal::SQLite, BaseReal::PostgreSQL, false},
                                           Caso{BaseReal::SQLite, BaseReal::Firebird, false},
                                           Caso{BaseReal::PostgreSQL, BaseReal::PostgreSQL, true},
                                           Caso{BaseReal::PostgreSQL, BaseReal::Firebird, true},
                                           Caso{BaseReal::SQLite, BaseReal::PostgreSQL, true},
                                           Caso{BaseReal::SQLite, BaseReal::Firebird, true}),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             return NomeBaseReal(info.param.origem) + "To" + NomeBaseReal(info.param.destino)
                                 + (info.param.bulk ? "Bulk" : "RecordByRecord");
                         });

}  // namespace
