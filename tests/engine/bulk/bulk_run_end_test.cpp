// How a bulk run into Firebird ends, on the embedded engine and through the server, for
// each way it can end: the log's closing lines ("Tabela (X) Abortada.", "PROCESSO
// ABORTADO" or the run's own closing line), what the run tells the frame (how it ended,
// the rows the target took, the errors: a failure that ends a table or the run counts
// once), every registry row of the run ended, and the same table run again at once in
// the same program once the cause is gone.
#include "tests/engine/bulk/bulk_fixture.h"

#include <gtest/gtest.h>

namespace {

const QString kTermino = QStringLiteral("TÉRMINO PROCESSO BULK INSERT DATA/HORA(");
const QString kAbortada = QStringLiteral("Tabela (NUMEROS) Abortada.");
const QString kOcupadas = QStringLiteral("Atenção as seguintes tabelas já estão sendo executadas em outro processo.");

struct Caso {
    const char* nome;
    int modo = 1;                       // the table's execution type (1 clears the target first)
    const char* origem = "NUMEROS";     // the table's source text
    bool semOrigem = false;             // the source table is dropped (after the mapping was made)
    bool destinoCurto = false;          // NOME VARCHAR(5): the second row cannot be written
    bool linhaNoDestino = false;        // the target already holds row 2
    bool semTabelaDestino = false;      // the target table is dropped before the run
    int maxErros = 10;
    const char* pararEm = "";           // the run is asked to stop at this line
    // What the first run says of its end.
    FimExecucao fim = FimExecucao::Finalizada;
    int gravados = 0;
    int erros = 0;
    bool terminou = true;               // its closing line comes
    bool abortada = false;              // "Tabela (NUMEROS) Abortada." comes
    int linhasDepois = 3;               // rows of the target after the second run
};

const Caso kCasos[] = {
    {.nome = "carga concluída", .gravados = 3},
    {.nome = "linha recusada pelo arquivo", .destinoCurto = true, .gravados = 2, .erros = 1, .linhasDepois = 2},
    {.nome = "limite de erros do arquivo", .destinoCurto = true, .maxErros = 1, .fim = FimExecucao::ParadaPorErros,
     .erros = 1, .abortada = true, .linhasDepois = 2},
    {.nome = "origem que não abre", .origem = "SELECT * FROM AUSENTE", .semOrigem = true, .fim = FimExecucao::Falha,
     .erros = 1, .abortada = true},
    {.nome = "chave duplicada na carga", .modo = 2, .linhaNoDestino = true, .fim = FimExecucao::Falha, .erros = 1,
     .terminou = false, .abortada = true},
    {.nome = "tabela de destino ausente na carga", .modo = 2, .semTabelaDestino = true, .fim = FimExecucao::Falha,
     .erros = 1, .terminou = false, .abortada = true},
    {.nome = "tabela de destino ausente na limpeza", .semTabelaDestino = true, .fim = FimExecucao::Falha, .erros = 1,
     .terminou = false, .abortada = true},
    {.nome = "parada entre o arquivo e a carga", .pararEm = "Total de Registros de Registros Extraídos 3 Tabela: NUMEROS",
     .fim = FimExecucao::ParadaPeloUsuario, .terminou = false, .abortada = true},
};

const char* const kCriarDestino = "CREATE TABLE NUMEROS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(%1))";

class BulkRunEnd : public ::testing::TestWithParam<BaseReal> {};

}  // namespace

TEST_P(BulkRunEnd, EveryEndIsToldWithItsFiguresAndTheTableRunsAgainAtOnce)
{
    if (GetParam() == BaseReal::FirebirdServer) {
        REQUIRE_FIREBIRD_SERVER(fb);
        static_cast<void>(fb);
    }
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        CargaDeTeste t(BaseReal::SQLite, GetParam());
        EXIGIR_BASE(t.destino());
        t.origem().executar({QStringLiteral("CREATE TABLE NUMEROS (ID INTEGER PRIMARY KEY, NOME VARCHAR(20))"),
                             QStringLiteral("INSERT INTO NUMEROS VALUES (1, 'um'), (2, 'dois longo'), (3, 'tres')")});
        t.destino().executar({QString::fromLatin1(kCriarDestino).arg(c.destinoCurto ? 5 : 20)});
        const QString criarAusente = QStringLiteral("CREATE TABLE AUSENTE AS SELECT * FROM NUMEROS");
        if (c.semOrigem)
            t.origem().executar({criarAusente});
        t.tabela(QStringLiteral("NUMEROS"), QString::fromUtf8(c.origem), 1, c.modo);
        if (c.semOrigem)
            t.origem().executar({QStringLiteral("DROP TABLE AUSENTE")});
        if (c.linhaNoDestino)
            t.destino().executar({QStringLiteral("INSERT INTO NUMEROS VALUES (2, 'alvo')")});
        if (c.semTabelaDestino)
            t.destino().executar({QStringLiteral("DROP TABLE NUMEROS")});

        const ResultadoCarga r = t.executarBulk({}, QString::fromUtf8(c.pararEm), c.maxErros, true);

        const QString log = r.textoLog();
        ASSERT_TRUE(r.desfecho.has_value()) << log.toStdString();
        EXPECT_EQ(r.desfecho->fim, c.fim) << log.toStdString();
        EXPECT_EQ(r.desfecho->gravados, c.gravados) << log.toStdString();
        EXPECT_EQ(r.desfecho->erros, c.erros) << log.toStdString();
        EXPECT_EQ(r.log.count(kAbortada), c.abortada ? 1 : 0) << log.toStdString();
        if (c.terminou) {
            EXPECT_TRUE(r.log.last().startsWith(kTermino)) << log.toStdString();
        } else {
            ASSERT_GE(r.log.size(), 2);
            EXPECT_EQ(r.log.mid(r.log.size() - 2), (QStringList{kAbortada, QStringLiteral("PROCESSO ABORTADO")}))
                << log.toStdString();
            EXPECT_EQ(log.count(kTermino), 0);
        }
        ASSERT_FALSE(r.tabelas.empty());
        for (const LinhaTabelaThread& linha : r.tabelas)
            EXPECT_EQ(linha.STATUS, kStatusTerminated) << linha.TABELA.toStdString() << " " << linha.THREAD;

        // The cause gone, the same table runs again in the same program.
        if (c.linhaNoDestino)
            t.destino().executar({QStringLiteral("DELETE FROM NUMEROS WHERE ID = 2")});
        if (c.semTabelaDestino)
            t.destino().executar({QString::fromLatin1(kCriarDestino).arg(20)});
        if (c.semOrigem)
            t.origem().executar({criarAusente});
        const ResultadoCarga outra = t.executarBulk();
        EXPECT_FALSE(outra.textoLog().contains(kOcupadas)) << outra.textoLog().toStdString();
        EXPECT_TRUE(outra.log.last().startsWith(kTermino)) << outra.textoLog().toStdString();
        ASSERT_TRUE(outra.desfecho.has_value());
        EXPECT_EQ(outra.desfecho->fim, FimExecucao::Finalizada);
        EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT COUNT(*) FROM NUMEROS")).toInt(), c.linhasDepois)
            << outra.textoLog().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EmbeddedAndServer, BulkRunEnd, ::testing::Values(BaseReal::Firebird, BaseReal::FirebirdServer),
                         [](const ::testing::TestParamInfo<BaseReal>& info) { return NomeBaseReal(info.param); });
