// The grid query of the windows on the data module's connections: a SQLite source and a
// CSV target, a grid and a memo that record what the routine did to them.
#include "dbaccess/catalog/catalog_grid_query.h"

#include "common/runtime/dm_ostravelt.h"
#include "tests/dbaccess/staged/staged_test_support.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// A grid that records each call. colunas starts with "antiga" so a test can see whether
// removerColunas cleared it, and remocoes counts the removals.
class GradeGravada : public GradeConsulta {
public:
    void removerColunas() override
    {
        colunas.clear();
        ++remocoes;
    }
    void ligarDados(ConjuntoDadosGrade& c) override { conjunto = &c; }
    void mostrarGrade(bool v) override { visivel = v; }
    void criarColunas(const QStringList& campos) override { colunas = campos; }

    int remocoes = 0;
    ConjuntoDadosGrade* conjunto = nullptr;
    // Left empty until mostrarGrade runs, so "never shown" differs from "hidden".
    std::optional<bool> visivel;
    QStringList colunas{QStringLiteral("antiga")};
};

// Starts with an earlier error line, so a limpar before a new error leaves only one line.
class MemoGravado : public MemoErroGrade {
public:
    void adicionar(const QString& linha) override { linhas << linha; }
    void mostrar(bool v) override { visivel = v; }
    void limpar() override { linhas.clear(); }
    std::optional<bool> visivel;
    QStringList linhas{QStringLiteral("erro anterior")};
};

class ConsultaGrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString arquivo = createSqliteFile(home_.path());
        QStringList comandos{QStringLiteral("CREATE TABLE ITENS (ID INTEGER, NOME VARCHAR(10))")};
        // 25 rows, so packets of 10 fill as 10, 20, then 25.
        for (int i = 1; i <= 25; ++i)
            comandos << QStringLiteral("INSERT INTO ITENS VALUES (%1, 'item %1')").arg(i);
        execOnSqlite(arquivo, comandos);
        const QString pasta = home_.file(QStringLiteral("csv"));
        QDir().mkpath(pasta);
        gravarArquivo(pasta + QStringLiteral("/clientes.csv"), "Codigo;Nome\r\n1;Ana\r\n2;Bia\r\n");
        // Schema.ini declares a header row, the ';' delimiter and typed columns for clientes.csv.
        gravarArquivo(pasta + QStringLiteral("/Schema.ini"),
                      "[clientes.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\nCol1=Codigo Long\r\nCol2=Nome Text Width 20\r\n");
        ASSERT_TRUE(dm_.ConectarBase(QStringLiteral("SQLite"), {}, arquivo, {}, {}, {}, {}, &dm_.SQLConectionBaseOrigem(),
                                     false, false, {}, &dm_.ZConnectionOrigem(), &dm_.ADOConectionOrigem()));
        // The target is the CSV folder, with ";" as the separator argument.
        ASSERT_TRUE(dm_.ConectarBase(QStringLiteral("CSV"), {}, pasta, {}, {}, {}, QStringLiteral(";"),
                                     &dm_.SQLConectionBaseDestino(), false, false, {}, &dm_.ZConnectionDestino(),
                                     &dm_.ADOConectionDestino()));
        // Names each side's kind in the data module's execution context: SQLite source, CSV
        // target.
        dm_.contexto().alterar([](ContextoExecucao& c) {
            c.TipoBaseOrigem = QStringLiteral("SQLite");
            c.TipoBaseDestino = QStringLiteral("CSV");
        });
        // Every setting read by the routine comes back at its default.
        ambiente_.configuracao = [](const QString&, const QString& padrao) { return padrao; };
    }
    void TearDown() override { conjuntos_.reset(); }

    // Runs the routine with the fixture's datasets, grid and data module. lado picks the side and
    // defaults to the source.
    void consultar(const QString& sql, int pacote, MemoErroGrade* memo, const QString& lado = QStringLiteral("Origem"))
    {
        ConsultarDadosGrid(sql, pacote, *conjuntos_, memo, grade_, lado, dm_, ambiente_);
    }

    TempHome home_;
    RecordingUiHooks ui_;
    TDMOstravelt dm_{Programa::Desktop, ui_};
    // Closed before the data module's connections close.
    std::unique_ptr<ConjuntosNavegacao> conjuntos_ = std::make_unique<ConjuntosNavegacao>();
    AmbienteGrade ambiente_;
    GradeGravada grade_;
};

}  // namespace

TEST_F(ConsultaGrade, ShowsATableInPacketsOfTheGivenSizeOnTheSourceDataset)
{
    MemoGravado memo;
    consultar(QStringLiteral("ITENS"), 10, &memo);
    // The old columns are removed exactly once per query.
    EXPECT_EQ(grade_.remocoes, 1);
    ASSERT_EQ(grade_.conjunto, &conjuntos_->cdsBaseOrigem);
    EXPECT_EQ(grade_.visivel, true);
    EXPECT_EQ(memo.visivel, false);
    EXPECT_EQ(grade_.colunas, (QStringList{QStringLiteral("ID"), QStringLiteral("NOME")}));
    ConjuntoDadosGrade& c = conjuntos_->cdsBaseOrigem;
    // Each fetchMore adds up to one packet: 10, then 20, then the remaining 5 for 25.
    const QList<int> linhasPorPacote{10, 20, 25};
    for (int esperadas : linhasPorPacote) {
        EXPECT_EQ(c.rowCount(), esperadas);
        c.fetchMore();
    }
    EXPECT_FALSE(c.canFetchMore());
    // Row index 24 is the 25th and last item.
    EXPECT_EQ(c.data(c.index(24, 1)).toString(), QStringLiteral("item 25"));
    EXPECT_EQ(c.headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOME"));
    EXPECT_EQ(ui_.aguardes, QStringList{QStringLiteral("Aguarde Consultando Registros...")});
    EXPECT_TRUE(ui_.erros.isEmpty());
}

TEST_F(ConsultaGrade, PacketSizeZeroReadsOnlyTheFieldsAndANegativeOneEveryRecord)
{
    // Packet 0 opens no rows but still yields the two columns. Packet -1 reads all 25 rows at
    // once. Neither leaves more to fetch.
    for (const auto& [pacote, linhas] : {std::pair{0, 0}, std::pair{-1, 25}}) {
        SCOPED_TRACE(pacote);
        consultar(QStringLiteral("SELECT * FROM ITENS"), pacote, nullptr);
        EXPECT_EQ(conjuntos_->cdsBaseOrigem.rowCount(), linhas);
        EXPECT_FALSE(conjuntos_->cdsBaseOrigem.canFetchMore());
        EXPECT_EQ(grade_.colunas.size(), 2);
    }
}

TEST_F(ConsultaGrade, AnAdoTargetUsesItsOwnDataset)
{
    // The target side with a CSV kind binds cdsBaseAdoDest, and the file name goes in brackets.
    consultar(QStringLiteral("SELECT * FROM [clientes.csv]"), 10, nullptr, QStringLiteral("Destino"));
    ASSERT_EQ(grade_.conjunto, &conjuntos_->cdsBaseAdoDest);
    EXPECT_EQ(conjuntos_->cdsBaseAdoDest.rowCount(), 2);
    EXPECT_EQ(grade_.colunas, (QStringList{QStringLiteral("Codigo"), QStringLiteral("Nome")}));
    EXPECT_TRUE(ui_.erros.isEmpty()) << ui_.erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ConsultaGrade, ABlankTextIsRefusedWithAWarning)
{
    // Blank text draws a warning. The grid is still cleared once and the wait message still shows,
    // but no dataset is bound.
    consultar(QStringLiteral("   "), 10, nullptr);
    EXPECT_EQ(ui_.avisos, QStringList{QStringLiteral("Não há SQL a ser executado.")});
    EXPECT_EQ(grade_.remocoes, 1);
    EXPECT_EQ(grade_.conjunto, nullptr);
    EXPECT_EQ(ui_.aguardes.size(), 1);
}

TEST_F(ConsultaGrade, AFailingQueryIsShownInTheMemoInPlaceOfTheGrid)
{
    MemoGravado memo;
    // With a memo the error replaces the grid there. The earlier line is cleared, the grid is
    // hidden and its columns removed, and no dialog is raised.
    consultar(QStringLiteral("SELECT * FROM NAO_EXISTE"), 10, &memo);
    EXPECT_EQ(grade_.visivel, false);
    EXPECT_EQ(memo.visivel, true);
    ASSERT_EQ(memo.linhas.size(), 1);
    EXPECT_TRUE(memo.linhas.front().contains(QStringLiteral("NAO_EXISTE"))) << memo.linhas.front().toStdString();
    EXPECT_TRUE(grade_.colunas.isEmpty());
    EXPECT_TRUE(ui_.erros.isEmpty());
}

TEST_F(ConsultaGrade, AFailingQueryWithoutAMemoIsShownInADialog)
{
    // Without a memo the same error goes to a dialog with a fixed prefix.
    consultar(QStringLiteral("SELECT * FROM NAO_EXISTE"), 10, nullptr);
    ASSERT_EQ(ui_.erros.size(), 1);
    EXPECT_TRUE(ui_.erros.front().startsWith(QStringLiteral("Ocorreu o Seguinte Erro.: "))) << ui_.erros.front().toStdString();
}
