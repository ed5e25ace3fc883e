// A target table whose columns the catalogue holds in mixed, lower and upper case (as psql
// and isql keep quoted names; the table's own name is a plain one), filled from a source whose fields are mapped by the
// synchronisation from the real catalogues: record by record in the insert, update-or-insert
// and update modes, and through the bulk loads (COPY into PostgreSQL, the external file into
// Firebird). Every row arrives in its own column.
#include "tests/engine/bulk/bulk_fixture.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    BaseReal destino;
    int modo;     // the table's execution type
    bool bulk;
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << NomeBaseReal(c.destino) << " mode " << c.modo << (c.bulk ? " bulk" : " record by record");
}

class ExactColumnNames : public ::testing::TestWithParam<Caso> {};

const QList<QStringList> kEsperadas{{"1", "Nome 1", "s1", "U1"}, {"2", "Nome 2", "s2", "U2"}, {"3", "Nome 3", "s3", "U0"},
                                    {"4", "Nome 4", "s4", "U1"}, {"5", "Nome 5", "s5", "U2"}, {"6", "Nome 6", "s6", "U0"},
                                    {"7", "Nome 7", "s7", "U1"}, {"8", "Nome 8", "s8", "U2"}, {"9", "Nome 9", "s9", "U0"},
                                    {"10", "Nome 10", "s10", "U1"}};

}  // namespace

TEST_P(ExactColumnNames, EveryRowArrivesInColumnsOfEveryLetterCase)
{
    const Caso caso = GetParam();
    CargaDeTeste t(BaseReal::SQLite, caso.destino, QStringLiteral("UTF8"));
    EXIGIR_BASE(t.destino());
    t.origem().executar({QStringLiteral("CREATE TABLE CAIXA_MISTA (Codigo INTEGER PRIMARY KEY, Nome VARCHAR(50), "
                                        "sigla VARCHAR(5), UF VARCHAR(2))"),
                         QStringLiteral("WITH RECURSIVE S(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM S WHERE X < 10) "
                                        "INSERT INTO CAIXA_MISTA SELECT X, 'Nome ' || X, 's' || X, 'U' || (X % 3) FROM S")});
    t.destino().executar({QStringLiteral("CREATE TABLE CAIXA_MISTA (\"Codigo\" INTEGER NOT NULL PRIMARY KEY, "
                                         "\"Nome\" VARCHAR(50), \"sigla\" VARCHAR(5), \"UF\" VARCHAR(2))")});
    // What the update modes find: every row (update) or the first half (update or insert),
    // each with other values.
    const int existentes = caso.modo == 4 ? 10 : caso.modo == 3 ? 5 : 0;
    for (int i = 1; i <= existentes; ++i)
        t.destino().executar({QStringLiteral("INSERT INTO CAIXA_MISTA VALUES (%1, 'velho', 'v', 'V')").arg(i)});

    const QString listado =
        caso.destino == BaseReal::PostgreSQL ? QStringLiteral("public.caixa_mista") : QStringLiteral("CAIXA_MISTA");
    const int tabela = t.tabela(listado, QStringLiteral("CAIXA_MISTA"), 1, caso.modo);
    if (caso.modo == 3 && caso.destino == BaseReal::PostgreSQL)
        // The PostgreSQL update-or-insert form updates the fields ticked as "match".
        for (const char* campo : {"Nome", "sigla", "UF"})
            t.kb().editarCampo(tabela, QLatin1String(campo), {{"VESK_CONVERSAO_CAMPOS_MATCH", QStringLiteral("S")}});

    QStringList log;
    if (caso.bulk) {
        log = t.executarBulk().log;
    } else {
        const ResultadoExecucao r = t.executar({});
        ASSERT_TRUE(r.terminou);
        log = r.log;
    }
    EXPECT_EQ(LinhasDaConsulta(t.destino(), QStringLiteral("SELECT \"Codigo\", \"Nome\", \"sigla\", \"UF\" FROM CAIXA_MISTA "
                                                           "ORDER BY \"Codigo\"")),
              kEsperadas)
        << log.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Targets, ExactColumnNames,
                         ::testing::Values(Caso{BaseReal::PostgreSQL, 1, false}, Caso{BaseReal::PostgreSQL, 3, false},
                                           Caso{BaseReal::PostgreSQL, 4, false}, Caso{BaseReal::PostgreSQL, 1, true},
                                           Caso{BaseReal::Firebird, 1, false}, Caso{BaseReal::Firebird, 3, false},
                                           Caso{BaseReal::Firebird, 4, false}, Caso{BaseReal::Firebird, 1, true}),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             return NomeBaseReal(info.param.destino) + "Mode" + std::to_string(info.param.modo)
                                 + (info.param.bulk ? "Bulk" : "RecordByRecord");
                         });
