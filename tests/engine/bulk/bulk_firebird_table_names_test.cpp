// Bulk insert into Firebird tables whose names need quotes (a reserved word, lower or mixed
// case, a blank), on the embedded engine and on the test server, clearing the table first
// or keeping its rows: every row arrives in the table the list shows, and neither its twin
// in another letter case nor the user's own table named "T" followed by its name is
// touched. The run's external table has a name of its own that no other run shares.
#include "tests/engine/bulk/bulk_fixture.h"

#include "dbaccess/dialect/target_identifiers.h"
#include "engine/bulk/bulk_work_files.h"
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

TEST(FirebirdExternalTableName, IsAPlainWordWithinFirebirdsLimitThatOnlyItsRunAndTableShare)
{
    // Two runs at once (of this program or another one) load the same tables.
    const MarcaArquivosBulk umaExecucao;
    const MarcaArquivosBulk outraExecucao;
    QSet<QString> nomes;
    int quantos = 0;
    for (const CasoNome& c : kCasos)
        for (const MarcaArquivosBulk* marca : {&umaExecucao, &outraExecucao}) {
            const QString arquivo = BaseArquivosBulk(QString::fromUtf8(c.listado), *marca);
            SCOPED_TRACE(arquivo.toStdString());
            const QString nome = NomeTabelaExterna(arquivo);
            EXPECT_LE(nome.toUtf8().size(), 31) << nome.toStdString();
            // Written bare, it is the name the catalogue holds.
            EXPECT_EQ(NomeListadoExato(nome, QStringLiteral("Firebird")), nome);
            EXPECT_EQ(NomeNoCatalogo(nome, QStringLiteral("Firebird")), nome);
            // The file step and the load of one run name the same table.
            EXPECT_EQ(NomeTabelaExterna(arquivo), nome);
            nomes.insert(nome);
            ++quantos;
        }
    EXPECT_EQ(nomes.size(), quantos);
}
