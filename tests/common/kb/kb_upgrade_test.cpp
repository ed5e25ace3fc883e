// The schema upgrade on real knowledge bases: what is recorded, what runs again, how
// failures are kept and what the version-history window is told.
#include "common/connection/db_connection.h"
#include "common/kb/kb_creation.h"
#include "common/kb/kb_upgrade.h"
#include "common/kb/kb_utf8_steps.h"
#include "tests/common/kb/kb_catalogue.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/test_environment.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Observer that keeps every status text and history row it is told, in order, so tests can compare
// them with the steps and the records.
class ObservadorGravador : public ObservadorVersoes {
public:
    QStringList status;
    QList<LinhaHistoricoVersao> linhas;
    void statusVersao(const QString& texto) override { status << texto; }
    void adicionarVersaoHistorico(const LinhaHistoricoVersao& linha) override { linhas << linha; }
};

// One VESK_VERSAO row with its date as ISO text; the defaulted == lets whole lists of records be
// compared at once.
struct RegistroVersao {
    int id;
    QString descricao, data, autor, erro, mensagem;
    bool operator==(const RegistroVersao&) const = default;
};

class KbUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = dir_.filePath(QStringLiteral("kb.fdb"));
        // Every test gets a base built by the real creation code, with ISO8859_1 and pages of 8192
        // bytes, which has no version rows yet.
        ASSERT_TRUE(CriarBaseConhecimento(path_, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"),
                                          QStringLiteral("8192"), QStringLiteral("ISO8859_1"), QStringLiteral("3"),
                                          ui_));
        conexao_.open(knowledgeBaseSettings(path_));
    }

    // Runs the whole upgrade on the fixture connection and checks that the statement buffer is
    // left empty.
    void atualizar(ObservadorVersoes& observador)
    {
        QStringList buffer;
        AtualizarBaseConhecimento(buffer, {conexao_, ui_, observador});
        EXPECT_TRUE(buffer.isEmpty());
    }

    void exec(const QString& sql)
    {
        QSqlQuery q(conexao_.database());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << " -> " << q.lastError().text().toStdString();
    }

    // Reads every version record in id order; ISODateWithMs keeps the milliseconds, so a rewritten
    // record shows its new date even within the same second.
    QList<RegistroVersao> registros()
    {
        QList<RegistroVersao> lista;
        QSqlQuery q(conexao_.database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT VESK_VERSAO_ID, VESK_DESCRICAO, VESK_DATA_ATUALIZACAO, "
                                          "VESK_DESENVOLVEDOR, VESK_ERRO, VESK_MSG FROM VESK_VERSAO ORDER BY 1")));
        while (q.next())
            lista << RegistroVersao{q.value(0).toInt(),
                                    q.value(1).toString(),
                                    q.value(2).toDateTime().toString(Qt::ISODateWithMs),
                                    q.value(3).toString(),
                                    q.value(4).toString(),
                                    q.value(5).toString()};
        return lista;
    }

    QTemporaryDir dir_;
    QString path_;
    RecordingUiHooks ui_;
    DbConnection conexao_{Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt")};
};

// The text a successful step records; the history window gets it with a full stop added.
const QString kSucesso = QStringLiteral("Atualização Executada Com Sucesso");

}  // namespace

TEST_F(KbUpgradeTest, NewKnowledgeBaseRecordsEveryStepWithItsResult)
{
    EXPECT_TRUE(registros().isEmpty()) << "a new knowledge base starts without versions";
    ObservadorGravador observador;
    atualizar(observador);

    const QList<RegistroVersao> gravados = registros();
    const QList<PassoVersao>& passos = PassosVersao();
    // Records sort by id and steps are compared by position, so there must be one record per step,
    // in step order.
    ASSERT_EQ(gravados.size(), passos.size());
    // The history window gets the date as dd-MM-yyyy, while the table keeps a timestamp.
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    for (int i = 0; i < passos.size(); ++i) {
        SCOPED_TRACE(passos[i].numero);
        EXPECT_EQ(gravados[i].id, passos[i].numero);
        EXPECT_EQ(gravados[i].descricao, passos[i].descricao);
        // Every step is recorded with MASTER as its author.
        EXPECT_EQ(gravados[i].autor, QStringLiteral("MASTER"));
        EXPECT_EQ(gravados[i].erro, QStringLiteral("N"));
        EXPECT_EQ(gravados[i].mensagem, kSucesso);
        EXPECT_FALSE(gravados[i].data.isEmpty()) << "stamped by the column default";

        const LinhaHistoricoVersao& linha = observador.linhas.at(i);
        EXPECT_EQ(linha.legenda, QStringLiteral("<b>%1</b>").arg(passos[i].numero));
        EXPECT_EQ(linha.descricao, passos[i].descricao);
        EXPECT_EQ(linha.data, hoje);
        EXPECT_EQ(linha.autor, QStringLiteral("MASTER"));
        EXPECT_EQ(linha.mensagem, kSucesso + QLatin1Char('.'));
        EXPECT_FALSE(linha.falhou);
        EXPECT_TRUE(observador.status.contains(QStringLiteral("Atualizando Versão: %1").arg(passos[i].numero)));
        EXPECT_TRUE(ui_.aguardes.contains(QStringLiteral("Aguarde Atualizando Versão: %1").arg(passos[i].numero)));
    }
    EXPECT_EQ(gravados.first().id, 1);
    EXPECT_EQ(gravados.first().descricao, QStringLiteral("Inicio Versões"));
    // The last record is the program's own schema version.
    EXPECT_EQ(gravados.last().id, VersaoEsquemaPrograma());
}

TEST_F(KbUpgradeTest, RunningTheUpgradeAgainChangesNothing)
{
    ObservadorGravador primeira;
    atualizar(primeira);
    const QList<RegistroVersao> antes = registros();
    const DescricaoEsquema esquemaAntes = LerEsquemaDoCatalogo(conexao_.database());

    ObservadorGravador segunda;
    atualizar(segunda);
    EXPECT_TRUE(segunda.linhas.isEmpty()) << "no history row, so no history window";
    // Records are untouched, dates included, so no step was rewritten.
    EXPECT_EQ(registros(), antes);
    // The catalogue is also unchanged.
    EXPECT_TRUE(CompararEsquemas(esquemaAntes, LerEsquemaDoCatalogo(conexao_.database())).isEmpty());
    ASSERT_FALSE(segunda.status.isEmpty());
    // The second run only checks, starting from step 1.
    EXPECT_EQ(segunda.status.first(), QStringLiteral("Checando Versão: 1 - Inicio Versões"));
}

TEST_F(KbUpgradeTest, FailedStepIsRecordedAndTheStepsAfterItStillRun)
{
    // A table of that name already there, without the schedule's columns: step 3 fails,
    // and so do the steps that build on its columns.
    exec(QStringLiteral("CREATE TABLE VESK_AGENDAMENTO (OUTRA INTEGER)"));
    ObservadorGravador observador;
    atualizar(observador);

    for (const RegistroVersao& r : registros()) {
        SCOPED_TRACE(r.id);
        // Only steps 3 to 8 fail; the steps before and after them succeed, so a failure does not
        // stop the run.
        const bool deveFalhar = r.id >= 3 && r.id <= 8;
        EXPECT_EQ(r.erro, deveFalhar ? QStringLiteral("S") : QStringLiteral("N"));
        if (deveFalhar) {
            EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Ocorreu o Seguinte Erro: "))) << r.mensagem.toStdString();
            // Longer than the 25-character prefix alone, so the engine's own text follows it.
            EXPECT_GT(r.mensagem.size(), 30);
        } else {
            EXPECT_EQ(r.mensagem, kSucesso);
        }
    }
    for (const LinhaHistoricoVersao& linha : observador.linhas) {
        SCOPED_TRACE(linha.numero);
        EXPECT_EQ(linha.falhou, linha.numero >= 3 && linha.numero <= 8);
        EXPECT_FALSE(linha.descricao.startsWith(QStringLiteral("(Erro)"))) << "not while the upgrade runs";
        if (linha.falhou) {
            EXPECT_FALSE(linha.mensagem.startsWith(QStringLiteral("Ocorreu"))) << "the error's own message";
        }
    }

    // Loaded from the table, a failed step carries "(Erro)" before its description.
    ObservadorGravador historico;
    CarregarHistoricoVersoes(conexao_, historico);
    // One history row per record.
    ASSERT_EQ(historico.linhas.size(), registros().size());
    EXPECT_EQ(historico.linhas.first().numero, VersaoEsquemaPrograma()) << "newest step first";
    for (const LinhaHistoricoVersao& linha : historico.linhas) {
        if (linha.numero == 3) {
            EXPECT_EQ(linha.descricao, QStringLiteral("(Erro)Cria Tabela Agendamento"));
            EXPECT_TRUE(linha.falhou);
        } else if (linha.numero == 9) {
            EXPECT_EQ(linha.descricao, QStringLiteral("Cria Generator Documentação Padrão"));
            EXPECT_EQ(linha.mensagem, kSucesso);
            EXPECT_EQ(linha.data, QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
        }
    }

}

// A step recorded as failed was not applied: the next upgrade tries it again, and its
// record tells the latest outcome (still failed with the new message, or done once its
// cause is gone); the steps recorded as done are left alone.
TEST_F(KbUpgradeTest, AFailedStepIsTriedAgainAtTheNextUpgradeUntilItSucceeds)
{
    exec(QStringLiteral("CREATE TABLE VESK_AGENDAMENTO (OUTRA INTEGER)"));
    ObservadorGravador primeira;
    atualizar(primeira);
    // Lists the failed step numbers, reading the table again at each call.
    const auto falhos = [&] {
        QList<int> numeros;
        for (const RegistroVersao& r : registros())
            if (r.erro == QLatin1String("S"))
                numeros << r.id;
        return numeros;
    };
    ASSERT_EQ(falhos(), QList<int>({3, 4, 5, 6, 7, 8}));
    // The failure records as an earlier day left them.
    exec(QStringLiteral("UPDATE VESK_VERSAO SET VESK_MSG = 'Ocorreu o Seguinte Erro: antes', "
                        "VESK_DATA_ATUALIZACAO = '2001-02-03 04:05:06' WHERE VESK_ERRO = 'S'"));

    ObservadorGravador segunda;
    // Only the failed steps run again; steps recorded as done give no history row.
    atualizar(segunda);
    QList<int> tentados;
    for (const LinhaHistoricoVersao& linha : segunda.linhas) {
        tentados << linha.numero;
        // The table is still there, so every one of them fails again.
        EXPECT_TRUE(linha.falhou) << linha.numero;
    }
    EXPECT_EQ(tentados, QList<int>({3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(segunda.status.contains(QStringLiteral("Atualizando Versão: 3")));
    for (const RegistroVersao& r : registros()) {
        if (r.id < 3 || r.id > 8)
            continue;
        SCOPED_TRACE(r.id);
        EXPECT_EQ(r.erro, QStringLiteral("S"));
        EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Ocorreu o Seguinte Erro: "))) << r.mensagem.toStdString();
        // The message comes from this attempt, not from the earlier one.
        EXPECT_NE(r.mensagem, QStringLiteral("Ocorreu o Seguinte Erro: antes"));
        EXPECT_FALSE(r.data.startsWith(QStringLiteral("2001-"))) << "the date of the latest attempt";
    }
    // The failed records are read back as pending steps, each with the engine's message without
    // the recorded prefix.
    SituacaoVersaoBase situacao = LerSituacaoVersaoBase(conexao_);
    EXPECT_EQ(situacao.pendentes, QList<int>({3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(situacao.falhas.size(), 6);
    for (const FalhaVersao& f : situacao.falhas) {
        EXPECT_FALSE(f.mensagem.contains(QStringLiteral("Ocorreu o Seguinte Erro"))) << "the engine's message alone";
        EXPECT_GT(f.mensagem.size(), 10) << f.numero;
    }
    // A refusal names every failed step, each with its message.
    const QString descrito = PassoPendenteDescrito(situacao);
    // The description starts with the lowest pending step and joins the others with "; ".
    EXPECT_TRUE(descrito.startsWith(QStringLiteral("Versão 3 - "))) << descrito.toStdString();
    for (const int passo : {4, 5, 6, 7, 8})
        EXPECT_TRUE(descrito.contains(QStringLiteral("; Versão %1 - ").arg(passo))) << passo << ": " << descrito.toStdString();

    // The cause gone, the next upgrade applies them, each over its own record.
    exec(QStringLiteral("DROP TABLE VESK_AGENDAMENTO"));
    ObservadorGravador terceira;
    atualizar(terceira);
    // Exactly the six pending steps run; the rest stay done.
    ASSERT_EQ(terceira.linhas.size(), 6);
    for (const LinhaHistoricoVersao& linha : terceira.linhas)
        EXPECT_FALSE(linha.falhou) << linha.numero << ": " << linha.mensagem.toStdString();
    const QList<RegistroVersao> gravados = registros();
    // No new records: each step rewrote its own.
    EXPECT_EQ(gravados.size(), PassosVersao().size());
    for (const RegistroVersao& r : gravados) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(r.erro, QStringLiteral("N"));
        EXPECT_EQ(r.mensagem, kSucesso);
    }
    situacao = LerSituacaoVersaoBase(conexao_);
    EXPECT_TRUE(situacao.pendentes.isEmpty());
    EXPECT_TRUE(situacao.falhas.isEmpty());
    EXPECT_EQ(situacao.versao, VersaoEsquemaPrograma());

    ObservadorGravador quarta;
    atualizar(quarta);
    // A fourth run finds nothing to do.
    EXPECT_TRUE(quarta.linhas.isEmpty());
}

// A failed step marked as done in the version history is skipped from then on.
TEST_F(KbUpgradeTest, AFailedStepMarkedAsDoneIsNotTriedAgain)
{
    exec(QStringLiteral("CREATE TABLE VESK_AGENDAMENTO (OUTRA INTEGER)"));
    ObservadorGravador primeira;
    atualizar(primeira);
    // The message set here ends with a full stop, unlike the one the upgrade writes, yet the steps
    // count as done.
    exec(QStringLiteral("UPDATE VESK_VERSAO SET VESK_MSG = 'Atualização Executada Com Sucesso.', VESK_ERRO = 'N' "
                        "WHERE VESK_VERSAO_ID BETWEEN 3 AND 8"));
    ObservadorGravador segunda;
    atualizar(segunda);
    EXPECT_TRUE(segunda.linhas.isEmpty());
    EXPECT_TRUE(LerSituacaoVersaoBase(conexao_).pendentes.isEmpty());
}

TEST_F(KbUpgradeTest, RemovedStepRowMakesTheStepRunAgain)
{
    ObservadorGravador observador;
    atualizar(observador);
    // Data for step 99 to act on: a project, a table and two fields, the first with a null MATCH.
    exec(QStringLiteral("INSERT INTO VESK_CONVERSAO (VESK_CONVERSAO, VESK_BLOQUEADO) VALUES ('P', 'N')"));
    exec(QStringLiteral("INSERT INTO VESK_CONVERSAO_TABELAS (VESK_CONVERSAO_ID, VESK_CONVERSAO_TABELA_DESTINO, "
                        "VESK_CONVERSAO_ORDEM) VALUES (1, 'CLIENTES', 1)"));
    exec(QStringLiteral("INSERT INTO VESK_CONVERSAO_CAMPOS (VESK_CONVERSAO_TABELAS_ID, VESK_CONVERSAO_CAMPO_DESTINO, "
                        "VESK_CONVERSAO_CONVERTE, VESK_CONVERSAO_CAMPO_PK, VESK_CONVERSAO_CAMPOS_MATCH) "
                        "VALUES (1, 'ID', 'S', 'S', NULL)"));
    exec(QStringLiteral("INSERT INTO VESK_CONVERSAO_CAMPOS (VESK_CONVERSAO_TABELAS_ID, VESK_CONVERSAO_CAMPO_DESTINO, "
                        "VESK_CONVERSAO_CONVERTE, VESK_CONVERSAO_CAMPO_PK, VESK_CONVERSAO_CAMPOS_MATCH) "
                        "VALUES (1, 'NOME', 'S', 'N', 'S')"));
    // Removing the record alone makes the next upgrade treat step 99 as never run.
    exec(QStringLiteral("DELETE FROM VESK_VERSAO WHERE VESK_VERSAO_ID = 99"));

    ObservadorGravador novamente;
    atualizar(novamente);
    // Only step 99 runs again.
    ASSERT_EQ(novamente.linhas.size(), 1);
    EXPECT_EQ(novamente.linhas.first().numero, 99);
    QSqlQuery q(conexao_.database());
    // Ordered by destination name, so ID comes before NOME.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT VESK_CONVERSAO_CAMPO_DESTINO, VESK_CONVERSAO_CAMPOS_MATCH "
                                      "FROM VESK_CONVERSAO_CAMPOS ORDER BY 1")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("S")) << "ID: null MATCH filled from PK";
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("S")) << "NOME: stored MATCH kept";
}

TEST_F(KbUpgradeTest, QuotesAndLongMessagesAreRecordedUnchangedOrCutToFit)
{
    struct Caso {
        int numero;
        QString descricao;
        QString comando;
        QString erro;        // "N" or "S"
        QString trechoMensagem;
    };
    // 900 has quotes in its description and succeeds; 901 fails with a quote inside the engine's
    // message; 902 fails on a cast of a 3000-digit number, so its message must be cut; 903 has a
    // blank statement and still counts as a success.
    const Caso casos[] = {
        {900, QStringLiteral("Descrição com 'aspas'"), QStringLiteral("SELECT 1 FROM RDB$DATABASE;"), QStringLiteral("N"),
         kSucesso},
        {901, QStringLiteral("Falha d'aspas"), QStringLiteral("SELECT * FROM \"TAB'X\""), QStringLiteral("S"),
         QStringLiteral("TAB'X")},
        {902, QStringLiteral("Mensagem longa"),
         QStringLiteral("INSERT INTO VESK_VERSAO (VESK_VERSAO_ID, VESK_DESCRICAO, VESK_DESENVOLVEDOR) "
                        "VALUES (CAST('%1' AS INTEGER), 'x', 'y')")
             .arg(QString(3000, QLatin1Char('9'))),
         QStringLiteral("S"), QStringLiteral("Ocorreu o Seguinte Erro: ")},
        {903, QStringLiteral("Sem comando"), QStringLiteral("   "), QStringLiteral("N"), kSucesso},
    };
    ObservadorGravador observador;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.numero);
        // The statement goes in through the buffer, which must come back empty.
        QStringList buffer{caso.comando};
        AtualizarVersaoBase(caso.numero, caso.descricao, QStringLiteral("MASTER"), buffer,
                            {conexao_, ui_, observador});
        EXPECT_TRUE(buffer.isEmpty());
        QSqlQuery q(conexao_.database());
        q.prepare(QStringLiteral("SELECT VESK_DESCRICAO, VESK_ERRO, VESK_MSG FROM VESK_VERSAO WHERE VESK_VERSAO_ID = ?"));
        q.addBindValue(caso.numero);
        ASSERT_TRUE(q.exec());
        ASSERT_TRUE(q.next()) << "the outcome is always recorded";
        EXPECT_EQ(q.value(0).toString(), caso.descricao);
        EXPECT_EQ(q.value(1).toString(), caso.erro);
        EXPECT_TRUE(q.value(2).toString().contains(caso.trechoMensagem)) << q.value(2).toString().toStdString();
        // At most 1000 characters, however long the engine's message is.
        EXPECT_LE(q.value(2).toString().size(), 1000);
    }
}

TEST_F(KbUpgradeTest, LogObserverWritesOneLinePerStep)
{
    QStringList linhas;
    // The log observer hands each line to this callback.
    ObservadorVersoesLog log([&](const QString& linha) { linhas << linha; });
    atualizar(log);
    ASSERT_EQ(linhas.size(), PassosVersao().size());
    EXPECT_TRUE(linhas.first().startsWith(QStringLiteral("Versão 1 - Inicio Versões - ")));
}

TEST_F(KbUpgradeTest, UpgradeMovesOnlyTheOldSeededDateFormats)
{
    ObservadorGravador primeira;
    atualizar(primeira);
    // A base of an earlier version: the step not yet run, the settings as it seeded them,
    // some of them changed by the user since.
    struct Caso {
        const char* nome;
        const char* guardado;
        const char* esperado;
    };
    // Only values still in an old seeded format change: " mm/dd/yyyy hh:mm:ss ", blanks and all,
    // becomes "yyyy-mm-dd hh:nn:ss", while values the user changed stay as they are.
    const Caso casos[] = {
        {"FORMATDATE_SQLITE", "mm/dd/yyyy", "yyyy-mm-dd"},
        {"FORMATDATETIME_SQLITE", " mm/dd/yyyy hh:mm:ss ", "yyyy-mm-dd hh:nn:ss"},
        {"FORMATTIME_SQLITE", "hh:mm:ss", "hh:mm:ss"},
        {"FORMATDATE_ODBC", "dd/mm/yyyy", "dd/mm/yyyy"},   // the user's own choice stays
        {"FORMATDATETIME_ODBC", "yyyy-mm-dd hh:nn:ss", "yyyy-mm-dd hh:nn:ss"},
        {"FORMATDATE_SQLSERVER", "mm/dd/yyyy", "yyyymmdd"},
        {"FORMATDATETIME_SQLSERVER", "mm/dd/yyyy hh:mm:ss", "yyyymmdd hh:nn:ss"},
        {"FORMATDATE_FIREBIRD", "mm/dd/yyyy", "mm/dd/yyyy"},   // Firebird reads it month first
        {"FORMATDATE_ACCESS", "MM/DD/YYYY", "MM/DD/YYYY"},
    };
    // Emptied so that only these settings exist when step 171 runs again.
    exec(QStringLiteral("DELETE FROM VESK_CONFIGURACAO"));
    for (const Caso& c : casos)
        exec(QStringLiteral("INSERT INTO VESK_CONFIGURACAO (VESK_CONFIGURACAO_NOME, VESK_CONFIGURACAO_VALOR) "
                            "VALUES ('%1', '%2')")
                 .arg(QLatin1String(c.nome), QLatin1String(c.guardado)));
    // Deleting step 171's record makes the next upgrade run it once more.
    exec(QStringLiteral("DELETE FROM VESK_VERSAO WHERE VESK_VERSAO_ID = 171"));

    ObservadorGravador observador;
    atualizar(observador);
    ASSERT_EQ(observador.linhas.size(), 1);
    EXPECT_EQ(observador.linhas.first().numero, 171);
    EXPECT_FALSE(observador.linhas.first().falhou) << observador.linhas.first().mensagem.toStdString();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QSqlQuery q(conexao_.database());
        q.prepare(QStringLiteral("SELECT VESK_CONFIGURACAO_VALOR FROM VESK_CONFIGURACAO WHERE VESK_CONFIGURACAO_NOME = ?"));
        q.addBindValue(QLatin1String(c.nome));
        ASSERT_TRUE(q.exec() && q.next());
        EXPECT_EQ(q.value(0).toString().trimmed(), QLatin1String(c.esperado));
    }
}

// Two programs that connect to one new knowledge base at the same moment upgrade it
// together: they take turns, so every step runs once and none is recorded as failed
// because the other program was in the middle of it.
TEST_F(KbUpgradeTest, TwoProgramsUpgradingAtTheSameMomentTakeTurns)
{
    // Closed so that only the two threads' connections are attached to the file.
    conexao_.close();
    std::atomic<int> prontos{0};
    // One slot per thread, each written by its own thread only and read after both joins.
    QList<LinhaHistoricoVersao> linhas[2];
    QString erros[2];
    auto programa = [&](int k) {
        // Caught inside the thread, since an exception escaping a std::thread function calls
        // std::terminate.
        try {
            RecordingUiHooks ui;
            ObservadorGravador observador;
            {
                // Each thread owns its connection under its own name and closes it before leaving
                // the scope.
                DbConnection conexao(Layer::DbExpress, QStringLiteral("Programa%1").arg(k));
                conexao.open(knowledgeBaseSettings(path_));
                // Both connected before either starts.
                ++prontos;
                while (prontos.load() < 2)
                    std::this_thread::yield();
                QStringList buffer;
                AtualizarBaseConhecimento(buffer, {conexao, ui, observador});
                conexao.close();
            }
            linhas[k] = observador.linhas;
        } catch (const std::exception& e) {
            erros[k] = QString::fromUtf8(e.what());
        }
    };
    std::thread um(programa, 0), outro(programa, 1);
    um.join();
    outro.join();
    EXPECT_EQ(erros[0], QString());
    EXPECT_EQ(erros[1], QString());
    conexao_.open(knowledgeBaseSettings(path_));

    const QList<RegistroVersao> gravados = registros();
    // One record per step, so no step was recorded twice.
    ASSERT_EQ(gravados.size(), PassosVersao().size());
    for (const RegistroVersao& r : gravados)
        EXPECT_EQ(r.erro, QStringLiteral("N")) << r.id << ": " << r.mensagem.toStdString();
    // Each step was applied by one of the two, and the other one only saw it done.
    EXPECT_EQ(linhas[0].size() + linhas[1].size(), PassosVersao().size());
    for (const QList<LinhaHistoricoVersao>& l : linhas)
        for (const LinhaHistoricoVersao& linha : l)
            EXPECT_FALSE(linha.falhou) << linha.numero << ": " << linha.mensagem.toStdString();
}

// A knowledge base made with the character set UTF8 (pages of 8192 bytes) by the real creation
// and upgrade: its character set keeps exactly steps 38, 109 and 136 out, at every upgrade, and
// says so; marked as done, they no longer hold the base back.
TEST(KbUpgradeUtf8, TheStepsTheCharacterSetKeepsOutFailAtEveryUpgradeAndAreToldApartUntilMarkedAsDone)
{
    QTemporaryDir pasta;
    const QString arquivo = copyOfUtf8KnowledgeBase(pasta.path());
    RecordingUiHooks ui;
    DbConnection kb(Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt"));
    kb.open(knowledgeBaseSettings(arquivo));

    const FormatoBase formato = LerFormatoBase(kb);
    EXPECT_EQ(formato.charSet, QStringLiteral("UTF8"));
    EXPECT_EQ(formato.tamanhoPagina, 8192);
    SituacaoVersaoBase situacao = LerSituacaoVersaoBase(kb);
    EXPECT_EQ(situacao.pendentes, QList<int>({38, 109, 136}));
    EXPECT_EQ(NumerosDasFalhas(situacao.falhas), QList<int>({38, 109, 136}));
    // FalhasDoCharSetUtf8 tells these failures apart as caused by the base's UTF8 character set.
    EXPECT_TRUE(FalhasDoCharSetUtf8(situacao.falhas, formato));
    const QString descrito = PassoPendenteDescrito(situacao);
    for (const int passo : {38, 109, 136})
        EXPECT_TRUE(descrito.contains(QStringLiteral("Versão %1 - ").arg(passo))) << descrito.toStdString();

    // Tried again, they fail again; nothing else runs.
    ObservadorGravador outra;
    QStringList buffer;
    AtualizarBaseConhecimento(buffer, {kb, ui, outra});
    QList<int> tentados;
    for (const LinhaHistoricoVersao& linha : outra.linhas) {
        tentados << linha.numero;
        EXPECT_TRUE(linha.falhou) << linha.numero;
    }
    EXPECT_EQ(tentados, QList<int>({38, 109, 136}));

    // Marked as done (as the version history does), the base has every step.
    QSqlQuery q(kb.database());
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE VESK_VERSAO SET VESK_MSG = 'Atualização Executada Com Sucesso.', "
                                      "VESK_ERRO = 'N' WHERE VESK_VERSAO_ID IN (38, 109, 136)")))
        << q.lastError().text().toStdString();
    // finish releases the update's statement before the reads that follow.
    q.finish();
    situacao = LerSituacaoVersaoBase(kb);
    EXPECT_TRUE(situacao.pendentes.isEmpty());
    EXPECT_TRUE(situacao.falhas.isEmpty());
    ObservadorGravador terceira;
    AtualizarBaseConhecimento(buffer, {kb, ui, terceira});
    // Once the three steps are marked done, nothing runs.
    EXPECT_TRUE(terceira.linhas.isEmpty());
}
