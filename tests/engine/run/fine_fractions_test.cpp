// Times and timestamps of PostgreSQL, MariaDB and Firebird sources finer than the millisecond
// (microseconds; Firebird's ten-thousandths) converted in mode 1 into targets that hold them:
// the run carries fractions of a second to the millisecond, so such a record is refused
// naming field and value, and the values whose fraction ends at the millisecond (or has
// only zeros past it) arrive exactly.
#include "conversion_fixture.h"


#include <QDateTime>
#include <algorithm>
#include <array>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

struct Par {
    BaseReal origem;
    BaseReal destino;
};

void PrintTo(const Par& p, std::ostream* os) { *os << NomeBaseReal(p.origem) << "->" << NomeBaseReal(p.destino); }

class FineFractions : public ::testing::TestWithParam<Par> {};

QString criarTabela(BaseReal base)
{
    switch (base) {
    case BaseReal::MariaDB: return QStringLiteral("CREATE TABLE FRACOES (ID INTEGER PRIMARY KEY, TSP DATETIME(6), HOR TIME(6))");
    case BaseReal::Firebird: return QStringLiteral("CREATE TABLE FRACOES (ID INTEGER NOT NULL PRIMARY KEY, TSP TIMESTAMP, HOR TIME)");
    default: return QStringLiteral("CREATE TABLE FRACOES (ID INTEGER PRIMARY KEY, TSP TIMESTAMP(6), HOR TIME(6))");
    }
}

// The same five rows in each source kind's terms: 1, 2 and 4 hold a digit beyond the
// millisecond (microseconds, or a Firebird ten-thousandth), 3 and 5 do not (5 with zeros
// there); recusados names the value of each refused record as the source writes it.
struct LinhasOrigem {
    QStringList insercoes;
    std::array<const char*, 3> recusados;   // TSP of 1, HOR of 2, TSP of 4
};

LinhasOrigem linhasOrigem(BaseReal base)
{
    if (base == BaseReal::Firebird)
        return {{QStringLiteral("INSERT INTO FRACOES VALUES (1, '2024-01-31 08:09:10.1234', '08:09:10.123')"),
                 QStringLiteral("INSERT INTO FRACOES VALUES (2, '2024-01-31 08:09:10.123', '08:09:10.0001')"),
                 QStringLiteral("INSERT INTO FRACOES VALUES (3, '2024-01-31 08:09:10.5', '23:59:59.999')"),
                 QStringLiteral("INSERT INTO FRACOES VALUES (4, '0001-01-01 00:00:00.0001', NULL)"),
                 QStringLiteral("INSERT INTO FRACOES VALUES (5, '9999-12-31 23:59:59.9990', '00:00:00')")},
                {"2024-01-31 08:09:10.1234", "08:09:10.0001", "0001-01-01 00:00:00.0001"}};
    return {{QStringLiteral("INSERT INTO FRACOES VALUES "
                            "(1, '2024-01-31 08:09:10.123456', '08:09:10.123'), "
                            "(2, '2024-01-31 08:09:10.123', '08:09:10.000001'), "
                            "(3, '2024-01-31 08:09:10.5', '23:59:59.999'), "
                            "(4, '0001-01-01 00:00:00.000100', NULL), "
                            "(5, '9999-12-31 23:59:59.999000', '00:00:00')")},
            {"2024-01-31 08:09:10.123456", "08:09:10.000001", "0001-01-01 00:00:00.0001"}};   // MariaDB: ...000100
}

TEST_P(FineFractions, MicrosecondsRefuseTheRecordNamingFieldAndValueAndMillisecondsArrive)
{
    const Par par = GetParam();
    ConversaoDeTeste t(par.origem, par.destino, QStringLiteral("UTF8"));
    EXIGIR_BASE(t.origem());
    EXIGIR_BASE(t.destino());
    const LinhasOrigem origem = linhasOrigem(par.origem);
    t.origem().executar(QStringList{criarTabela(par.origem)} + origem.insercoes);
    t.destino().executar({criarTabela(par.destino)});
    t.tabela(QStringLiteral("FRACOES"), QStringLiteral("FRACOES"), 1);

    OpcoesExecucao opcoes;
    opcoes.abortar = false;
    opcoes.maxErros = 100;
    const ResultadoExecucao r = t.executar(opcoes);
    ASSERT_TRUE(r.terminou);

    struct Recusa {
        int id;
        const char* campo;
        const char* valor;
    };
    for (const Recusa& recusa : {Recusa{1, "TSP", origem.recusados[0]}, Recusa{2, "HOR", origem.recusados[1]},
                                 Recusa{4, "TSP", origem.recusados[2]}}) {
        SCOPED_TRACE(recusa.id);
        const QString valor = QString::fromLatin1(recusa.valor);
        EXPECT_TRUE(std::any_of(r.log.begin(), r.log.end(), [&](const QString& l) {
            return l.contains(QStringLiteral("Registro recusado")) && l.contains(valor)
                && l.contains(QLatin1String(recusa.campo), Qt::CaseInsensitive);
        })) << r.textoLog().toStdString();
    }

    QSqlQuery q(t.destino().conexao().database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID, TSP, HOR FROM FRACOES ORDER BY ID")));
    QList<int> chegaram;
    while (q.next()) {
        chegaram << q.value(0).toInt();
        if (q.value(0).toInt() == 3) {
            EXPECT_EQ(q.value(1).toDateTime(), QDateTime(QDate(2024, 1, 31), QTime(8, 9, 10, 500)));
            EXPECT_EQ(q.value(2).toTime(), QTime(23, 59, 59, 999));
        } else if (q.value(0).toInt() == 5) {
            EXPECT_EQ(q.value(1).toDateTime(), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)));
            EXPECT_EQ(q.value(2).toTime(), QTime(0, 0, 0));
        }
    }
    EXPECT_EQ(chegaram, QList<int>({3, 5})) << r.textoLog().toStdString();
}

std::vector<Par> pares()
{
    std::vector<Par> r;
    for (BaseReal o : {BaseReal::PostgreSQL, BaseReal::MariaDB, BaseReal::Firebird})
        for (BaseReal d : {BaseReal::PostgreSQL, BaseReal::MariaDB, BaseReal::Firebird})
            r.push_back({o, d});
    return r;
}

INSTANTIATE_TEST_SUITE_P(IntoTargetsThatHoldThem, FineFractions, ::testing::ValuesIn(pares()),
                         [](const ::testing::TestParamInfo<Par>& info) {
                             return NomeBaseReal(info.param.origem) + "To" + NomeBaseReal(info.param.destino);
                         });

}  // namespace
