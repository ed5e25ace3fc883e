/*
 * Checks two project-repository writes on a test knowledge base. MarcarInicioFimTabela stamps the
 * start and end of a table's run in VESK_CONVERSAO_TABELAS, and AtivarGatilhosConversao sets the
 * active flag of every hook of a project. CarimbosDaTabela builds one project with two tables and
 * reads the stamps back on a second connection, so a value counts only once committed.
 * GatilhosDoProjeto spreads hooks over two projects, so a write that reaches the other project
 * shows. Both functions report through the RecordingUiHooks of their AmbienteScriptSQL, and the
 * tests read its erros and informacoes lists instead of catching exceptions.
 */
#include "common/kb/kb_generators.h"
#include "dbaccess/repository/project_repository_hooks.h"
#include "dbaccess/repository/project_repository_run_stamps.h"
#include "tests/support/kb_project.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/test_environment.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <thread>

namespace {

class CarimbosDaTabela : public ::testing::Test {
protected:
    void SetUp() override
    {
        projeto_ = kb_.criarProjeto(QStringLiteral("P"));
        tabela_ = kb_.incluirTabela(projeto_, {QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES")});
        outra_ = kb_.incluirTabela(projeto_, {QStringLiteral("PEDIDOS"), QStringLiteral("PEDIDOS")});
    }

    // Read on a connection of its own: only what was committed shows.
    std::pair<QVariant, QVariant> carimbos(int tabela)
    {
        DbConnection leitor(Layer::DbExpress, QStringLiteral("leitor"));
        leitor.open(knowledgeBaseSettings(kb_.arquivo()));
        QVariant ini, ter;
        {
            // The query lives in this inner block so it is destroyed before leitor at return.
            QSqlQuery q(leitor.database());
            q.prepare(QStringLiteral("SELECT VESK_CONVERSAO_TABELAS_INI_CNV, VESK_CONVERSAO_TABELAS_TER_CNV "
                                     "FROM VESK_CONVERSAO_TABELAS WHERE VESK_CONVERSAO_TABELAS_ID = ?"));
            q.addBindValue(tabela);
            // A missing row fails here and leaves both values null.
            EXPECT_TRUE(q.exec() && q.next());
            ini = q.value(0);
            ter = q.value(1);
        }
        return {ini, ter};
    }

    BaseConhecimentoDeTeste kb_;
    RecordingUiHooks ui_;
    int projeto_ = 0, tabela_ = 0, outra_ = 0;
};

TEST_F(CarimbosDaTabela, StartStampsServerTimeAndClearsEndThenEndIsStamped)
{
    AmbienteScriptSQL ambiente(ui_);
    // Read before the start from the server's clock, so the start stamp must not be earlier.
    const QDateTime antes = GetDataHoraServidor(kb_.conexao());
    ASSERT_TRUE(MarcarInicioFimTabela(ambiente, kb_.conexao(), tabela_, kMarcarInicioTabela));
    ASSERT_TRUE(MarcarInicioFimTabela(ambiente, kb_.conexao(), tabela_, kMarcarFimTabela));
    auto [ini, ter] = carimbos(tabela_);
    EXPECT_GE(ini.toDateTime(), antes);
    EXPECT_GE(ter.toDateTime(), ini.toDateTime());
    // The end stamp may not lie after a later reading of the same clock.
    EXPECT_LE(ter.toDateTime(), GetDataHoraServidor(kb_.conexao()));

    // A new start clears the end of the previous run.
    ASSERT_TRUE(MarcarInicioFimTabela(ambiente, kb_.conexao(), tabela_, kMarcarInicioTabela));
    std::tie(ini, ter) = carimbos(tabela_);
    EXPECT_FALSE(ini.isNull());
    EXPECT_TRUE(ter.isNull());

    // The other table of the project is left alone.
    const auto [iniOutra, terOutra] = carimbos(outra_);
    EXPECT_TRUE(iniOutra.isNull());
    EXPECT_TRUE(terOutra.isNull());
    EXPECT_TRUE(ui_.erros.isEmpty());
}

TEST_F(CarimbosDaTabela, OtherKindsChangeNothing)
{
    AmbienteScriptSQL ambiente(ui_);
    // Each of these values is expected to return true and leave both stamps of a never-stamped
    // table null.
    for (int tipo : {0, 3, -1}) {
        SCOPED_TRACE(tipo);
        EXPECT_TRUE(MarcarInicioFimTabela(ambiente, kb_.conexao(), tabela_, tipo));
        const auto [ini, ter] = carimbos(tabela_);
        EXPECT_TRUE(ini.isNull());
        EXPECT_TRUE(ter.isNull());
    }
}

TEST_F(CarimbosDaTabela, FailureIsReportedByTheRunnerNotRaised)
{
    DbConnection fechada(Layer::DbExpress, QStringLiteral("fechada"));
    AmbienteScriptSQL ambiente(ui_);
    // fechada was never opened: the call returns false and the runner records exactly one error,
    // with nothing thrown.
    EXPECT_FALSE(MarcarInicioFimTabela(ambiente, fechada, tabela_, kMarcarInicioTabela));
    EXPECT_EQ(ui_.erros.size(), 1);
}

TEST_F(CarimbosDaTabela, AWorkerStampsOnItsOwnConnection)
{
    const ConnectionSettings settings = kb_.conexao().settings();
    bool ok = false;
    QStringList erros;
    std::thread trabalhador([&] {
        // The Qt database behind a connection may only be used in the thread that created it, so
        // the worker opens its own from the same settings; ok and erros are read only after join,
        // when the thread's writes are complete.
        DbConnection propria(Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt"));
        propria.open(settings);
        RecordingUiHooks ui;
        AmbienteScriptSQL ambiente(ui);
        ok = MarcarInicioFimTabela(ambiente, propria, tabela_, kMarcarInicioTabela) &&
             MarcarInicioFimTabela(ambiente, propria, tabela_, kMarcarFimTabela);
        erros = ui.erros;
        propria.close();
    });
    trabalhador.join();
    EXPECT_TRUE(ok) << erros.join('\n').toStdString();
    const auto [ini, ter] = carimbos(tabela_);
    EXPECT_FALSE(ini.isNull());
    EXPECT_FALSE(ter.isNull());
}

class GatilhosDoProjeto : public ::testing::Test {
protected:
    void SetUp() override
    {
        projeto_ = kb_.criarProjeto(QStringLiteral("P1"));
        outro_ = kb_.criarProjeto(QStringLiteral("P2"));
        // projeto_ appears twice, so P1 gets two tables and P2 one; with hooks of types 1 and 4 on
        // each table, P1 has four hooks and P2 two, the counts the checks expect. The active flag
        // is not written here, and the checks expect it to read "S".
        for (int projeto : {projeto_, projeto_, outro_}) {
            const int tabela = kb_.incluirTabela(projeto, {QStringLiteral("T"), QStringLiteral("T")});
            for (int tipo : {1, 4})
                kb_.inserir(QStringLiteral("VESK_CONVERSAO_GATILHOS"),
                            {{QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), tabela},
                             {QStringLiteral("VESK_CONVERSAO_GATILHOS_NOME"), QStringLiteral("G%1").arg(tipo)},
                             {QStringLiteral("VESK_CONVERSAO_GATILHOS_EX_BAS"), 1},
                             {QStringLiteral("VESK_CONVERSAO_GATILHOS_TIPO"), tipo}});
        }
    }

    // The hooks' flags of a project, sorted.
    QStringList flags(int projeto)
    {
        QStringList l;
        for (const QVariantList& r : kb_.linhas(QStringLiteral("SELECT G.VESK_CONVERSAO_GATILHOS_ATIVO FROM VESK_CONVERSAO_GATILHOS G "
                                                               "JOIN VESK_CONVERSAO_TABELAS T ON T.VESK_CONVERSAO_TABELAS_ID = "
                                                               "G.VESK_CONVERSAO_TABELAS_ID WHERE T.VESK_CONVERSAO_ID = ?"),
                                                {projeto}))
            l << r[0].toString();
        // Sorted, so the order in which the rows come back does not matter.
        l.sort();
        return l;
    }

    BaseConhecimentoDeTeste kb_;
    int projeto_ = 0, outro_ = 0;
};

TEST_F(GatilhosDoProjeto, EveryHookOfTheProjectTakesTheTrimmedFlagAndTheUserIsTold)
{
    struct Caso {
        const char* flag;
        const char* gravado;
        const char* mensagem;
    };
    // Of these flags only " S " gives the activation message, and it is stored trimmed; "X" is
    // stored as given and reported as inactivated.
    const Caso casos[] = {
        {"N", "N", "Gatilhos Inativados com Sucesso."},
        {" S ", "S", "Gatilhos Ativados com Sucesso."},
        {"X", "X", "Gatilhos Inativados com Sucesso."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.flag);
        RecordingUiHooks ui;
        AmbienteScriptSQL ambiente(ui);
        EXPECT_TRUE(AtivarGatilhosConversao(ambiente, kb_.conexao(), QString::fromLatin1(c.flag), projeto_));
        EXPECT_EQ(flags(projeto_), QStringList(4, QString::fromLatin1(c.gravado)));
        // The other project's two hooks keep "S" after every case.
        EXPECT_EQ(flags(outro_), QStringList(2, QStringLiteral("S")));
        EXPECT_EQ(ui.informacoes, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_TRUE(ui.erros.isEmpty());
    }
}

TEST_F(GatilhosDoProjeto, FailedUpdateIsShownWithoutTheSuccessMessage)
{
    RecordingUiHooks ui;
    AmbienteScriptSQL ambiente(ui);
    // Two letters do not fit the one-letter flag.
    EXPECT_FALSE(AtivarGatilhosConversao(ambiente, kb_.conexao(), QStringLiteral("NN"), projeto_));
    EXPECT_EQ(ui.erros.size(), 1);
    EXPECT_TRUE(ui.informacoes.isEmpty());
    // A failed update leaves all four flags as they were.
    EXPECT_EQ(flags(projeto_), QStringList(4, QStringLiteral("S")));
}

}  // namespace
