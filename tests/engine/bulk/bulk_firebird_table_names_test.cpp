// Bulk insert into Firebird tables whose names need quotes (a reserved word, lower or mixed
// case, a blank), on the embedded engine and on the test server, clearing the table first
// or keeping its rows: every row arrives in the table the list shows, and neither its twin
// in another letter case nor the user's own table named "T" followed by its name is
// touched. The table's external table has a name of its own that no table of the user takes.
#include "tests/engine/bulk/bulk_fixture.h"

#include "dbaccess/dialect/target_identifiers.h"
#include "engine/bulk/firebird_external_names.h"

#include <QSet>
#include <gtest/gtest.h>
#include <ostream>
#include <tuple>

namespace {

struct CasoNome {
    const char* rotulo;    // of the test
    const char* listado;   // as the target's table list shows it and the project links it
    const char* gemea;     // the same letters in another case: a table of its own
    const char* comT;      // "T" in front of the name the catalogue holds: a table of the user
};

const CasoNome kCasos[] = {
    {"MixedCase", "\"MinhaTabela\"", "MINHATABELA", "\"TMinhaTabela\""},
    {"LowerCase", "\"clientes\"", "CLIENTES", "\"Tclientes\""},
    {"ReservedWord", "\"ORDER\"", "\"order\"", "TORDER"},
    {"LowerCaseReservedWord", "\"order\"", "\"ORDER\"", "\"Torder\""},
    {"Blank", "\"Nome Cliente\"", "\"NOME CLIENTE\"", "\"TNome Cliente\""},
    {"Bare", "CLIENTES", "\"clientes\"", "TCLIENTES"},
};

void PrintTo(const CasoNome& c, std::ostream* os) { *os << c.listado; }

struct ModoCarga {
    const char* nome;
    int modo;                      // VESK_CONVERSAO_TP_EXEC
    QList<QStringList> esperado;   // the target table afterwards
};

// The last row holds the file's null marker: it travels apart and is inserted on its own.
const QList<QStringList> kOrigem{{"1", "um"}, {"2", "dois"}, {"3", "três"}, {"4", "¨"}};

QList<QStringList> linhas(BaseDeTeste& base, const QString& tabela)
{
    return LinhasDaConsulta(base, QStringLiteral("SELECT ID, NOME FROM ") + tabela + QStringLiteral(" ORDER BY ID"));
}

class TabelasComAspasFirebird : public ::testing::TestWithParam<std::tuple<BaseReal, CasoNome>> {};

}  // namespace

TEST_P(TabelasComAspasFirebird, EveryRowArrivesInTheListedTableAndItsTwinsKeepTheirRows)
{
    const auto& [base, c] = GetParam();
    const ModoCarga modos[] = {
        {"limpar a tabela", 1, kOrigem},
        {"manter os registros", 2, kOrigem + QList<QStringList>{{"10", "dez"}}},
    };
    const QString listado = QString::fromUtf8(c.listado);
    const QString gemea = QString::fromUtf8(c.gemea);
    const QString comT = QString::fromUtf8(c.comT);
    for (const ModoCarga& m : modos) {
        SCOPED_TRACE(m.nome);
        CargaDeTeste t(BaseReal::SQLite, base);
        EXIGIR_BASE(t.destino());
        t.origem().executar({QStringLiteral("CREATE TABLE ORIGEM (ID INTEGER PRIMARY KEY, NOME VARCHAR(20))"),
                             QStringLiteral("INSERT INTO ORIGEM VALUES (1, 'um'), (2, 'dois'), (3, 'três'), (4, '¨')")});
        const QString colunas = QStringLiteral(" (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))");
        t.destino().executar({QStringLiteral("CREATE TABLE ") + listado + colunas,
                              QStringLiteral("CREATE TABLE ") + gemea + colunas,
                              QStringLiteral("CREATE TABLE ") + comT + colunas,
                              QStringLiteral("INSERT INTO ") + listado + QStringLiteral(" VALUES (10, 'dez')"),
                              QStringLiteral("INSERT INTO ") + gemea + QStringLiteral(" VALUES (20, 'vinte')"),
                              QStringLiteral("INSERT INTO ") + comT + QStringLiteral(" VALUES (30, 'trinta')")});
        t.tabela(listado, QStringLiteral("ORIGEM"), 1, m.modo);

        const ResultadoCarga r = t.executarBulk();
        const std::string log = r.textoLog().toStdString();
        EXPECT_EQ(linhas(t.destino(), listado), m.esperado) << log;
        EXPECT_EQ(linhas(t.destino(), gemea), (QList<QStringList>{{"20", "vinte"}})) << log;
        EXPECT_EQ(linhas(t.destino(), comT), (QList<QStringList>{{"30", "trinta"}})) << log;
        EXPECT_FALSE(r.textoLog().contains(QStringLiteral("Não Encontrada!"))) << log;
        EXPECT_EQ(t.destino()
                      .valor(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$EXTERNAL_FILE IS NOT NULL"))
                      .toInt(),
                  0)
            << "the external table is dropped once loaded";
    }
}

INSTANTIATE_TEST_SUITE_P(EmbeddedAndServer, TabelasComAspasFirebird,
                         ::testing::Combine(::testing::Values(BaseReal::Firebird, BaseReal::FirebirdServer),
                                            ::testing::ValuesIn(kCasos)),
                         [](const ::testing::TestParamInfo<std::tuple<BaseReal, CasoNome>>& info) {
                             const char* base = std::get<0>(info.param) == BaseReal::Firebird ? "Embedded" : "Server";
                             return std::string(base) + "_" + std::get<1>(info.param).rotulo;
                         });

TEST(FirebirdExternalTableName, IsAPlainWordWithinFirebirdsLimitThatEveryRunOfOneTableShares)
{
    const QString firebird = QStringLiteral("Firebird");
    QSet<QString> nomes, tabelas;
    for (const CasoNome& c : kCasos)
        for (const char* tabela : {c.listado, c.gemea, c.comT}) {
            const QString listado = QString::fromUtf8(tabela);
            SCOPED_TRACE(listado.toStdString());
            const QString nome = NomeTabelaExterna(listado, firebird);
            EXPECT_LE(nome.toUtf8().size(), 31) << nome.toStdString();
            // Written bare, it is the name the catalogue holds.
            EXPECT_EQ(NomeListadoExato(nome, firebird), nome);
            EXPECT_EQ(NomeNoCatalogo(nome, firebird), nome);
            // The file step and the load, and the next run of the table, name the same table.
            EXPECT_EQ(NomeTabelaExterna(listado, firebird), nome);
            nomes.insert(nome);
            tabelas.insert(NomeNoCatalogo(listado, firebird));
        }
    // Every table has its own; a bare name and its spelling in the catalogue's case are one
    // table, with one work table.
    EXPECT_EQ(nomes.size(), tabelas.size());
    EXPECT_EQ(NomeTabelaExterna(QStringLiteral("clientes"), firebird), NomeTabelaExterna(QStringLiteral("CLIENTES"), firebird));
}

TEST(FirebirdExternalTableName, AWorkTableLeftByARunThatNeverEndedIsDroppedByTheNextRunOfTheTable)
{
    for (const BaseReal base : {BaseReal::Firebird, BaseReal::FirebirdServer}) {
        SCOPED_TRACE(base == BaseReal::Firebird ? "embedded" : "server");
        CargaDeTeste t(BaseReal::SQLite, base);
        EXIGIR_BASE(t.destino());
        const QString listado = QStringLiteral("\"MinhaTabela\"");
        t.origem().executar({QStringLiteral("CREATE TABLE ORIGEM (ID INTEGER PRIMARY KEY, NOME VARCHAR(20))"),
                             QStringLiteral("INSERT INTO ORIGEM VALUES (1, 'um'), (2, 'dois')")});
        t.destino().executar({QStringLiteral("CREATE TABLE ") + listado
                                  + QStringLiteral(" (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))"),
                              // what a killed run leaves: the table's work table
                              QStringLiteral("CREATE TABLE ") + NomeTabelaExterna(listado, QStringLiteral("Firebird"))
                                  + QStringLiteral(" (ID CHAR(11))")});
        t.tabela(listado, QStringLiteral("ORIGEM"), 1, 1);

        const ResultadoCarga r = t.executarBulk();
        const std::string log = r.textoLog().toStdString();
        EXPECT_TRUE(r.textoLog().contains(QStringLiteral("Excluindo a tabela temporária T\"MinhaTabela\"..."))) << log;
        EXPECT_EQ(linhas(t.destino(), listado), (QList<QStringList>{{"1", "um"}, {"2", "dois"}})) << log;
        EXPECT_EQ(t.destino()
                      .valor(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING 'OSTRAVELT$'"))
                      .toInt(),
                  0)
            << log;
    }
}
