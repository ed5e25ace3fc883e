// The settings store on an upgraded knowledge base: defaults stored on first read,
// seeding, updates, failures reported like the script runner, and racing readers.
#include "common/connection/db_connection.h"
#include "common/kb/kb_error.h"
#include "common/config/settings_store.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/test_environment.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <barrier>
#include <thread>

namespace {

// Each test gets a fresh copy of the upgraded knowledge base, so rows written by one test never
// reach another.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = copyOfKnowledgeBase(dir_.path());
        conexao_.open(knowledgeBaseSettings(path_));
    }

    // Rows come back in ID order, which is their insertion order, so tests can check the order in
    // which settings were stored.
    QList<QPair<QString, QString>> linhas()
    {
        QList<QPair<QString, QString>> lista;
        QSqlQuery q(conexao_.database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT VESK_CONFIGURACAO_NOME, VESK_CONFIGURACAO_VALOR "
                                          "FROM VESK_CONFIGURACAO ORDER BY VESK_CONFIGURACAO_ID")));
        while (q.next())
            lista << qMakePair(q.value(0).toString(), q.value(1).toString());
        return lista;
    }

    void exec(const QString& sql)
    {
        QSqlQuery q(conexao_.database());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }

    TempHome home_;
    QTemporaryDir dir_;
    QString path_;
    RecordingUiHooks ui_;
    // The connection uses the DbExpress layer and the same name as the data module's
    // knowledge-base connection.
    DbConnection conexao_{Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt")};
};

using Linhas = QList<QPair<QString, QString>>;

}  // namespace

// The first read of a missing setting returns the default exactly as given and stores it under the
// trimmed name. The stored value is trimmed, so " pre_ " is returned as " pre_ " but stored as
// "pre_". An empty default and an apostrophe are stored as well.
TEST_F(SettingsStoreTest, MissingSettingIsStoredOnceWithItsDefault)
{
    struct Caso {
        const char* nome;
        QString padrao;
        QString devolvido;   // what GetConfiguracao returns
        QString gravado;     // what is stored
    };
    const Caso casos[] = {
        {"FORMATDATE_FIREBIRD", QStringLiteral("mm/dd/yyyy"), QStringLiteral("mm/dd/yyyy"), QStringLiteral("mm/dd/yyyy")},
        {"  PREFIXO_TABELAS_DEST ", QStringLiteral(" pre_ "), QStringLiteral(" pre_ "), QStringLiteral("pre_")},
        {"OWNER_TABLE_SYBASE_OR", QString(), QString(), QString()},
        {"PASTA_COM_APOSTROFO", QStringLiteral("/dados/d'Ávila/"), QStringLiteral("/dados/d'Ávila/"),
         QStringLiteral("/dados/d'Ávila/")},
    };
    Linhas esperado;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString nome = QString::fromLatin1(caso.nome);
        EXPECT_EQ(GetConfiguracao(nome, caso.padrao, conexao_, ui_), caso.devolvido);
        // A second read with a different default still returns the stored value, which shows the
        // first read wrote it.
        EXPECT_EQ(GetConfiguracao(nome, QStringLiteral("outro"), conexao_, ui_), caso.gravado) << "stored, trimmed";
        esperado << qMakePair(nome.trimmed(), caso.gravado);
    }
    // A second read adds no row: four names give four rows.
    EXPECT_EQ(linhas(), esperado) << "each setting stored once";
    EXPECT_TRUE(ui_.erros.isEmpty());
}

TEST_F(SettingsStoreTest, StoredValuesAreReturnedTrimmed)
{
    exec(QStringLiteral("INSERT INTO VESK_CONFIGURACAO (VESK_CONFIGURACAO_NOME, VESK_CONFIGURACAO_VALOR) "
                        "VALUES ('ATIVAR_SERVICE', '  S  ')"));
    EXPECT_EQ(GetConfiguracao(QStringLiteral("ATIVAR_SERVICE"), QStringLiteral("N"), conexao_, ui_), QStringLiteral("S"));
    // The overload without a default reads the same stored row.
    EXPECT_EQ(GetConfiguracao(QStringLiteral("ATIVAR_SERVICE"), conexao_, ui_), QStringLiteral("S"));
}

TEST_F(SettingsStoreTest, SeedingFillsAnEmptyTableWithTheSeededSettingsInOrder)
{
    // Folder settings default to the home folder followed by a slash.
    const QString pasta = home_.path() + QLatin1Char('/');
    const Linhas esperado = {
        {"FORMATDATE_FIREBIRD", "mm/dd/yyyy"},
        {"FORMATTIME_FIREBIRD", "hh:mm:ss"},
        {"FORMATTIMESTAMP_FIREBIRD", "mm/dd/yyyy hh:mm:ss"},
        {"FORMATDATE_INTERBASE", "mm/dd/yyyy"},
        {"FORMATTIME_INTERBASE", "hh:mm:ss"},
        {"FORMATTIMESTAMP_INTERBASE", "mm/dd/yyyy hh:mm:ss"},
        {"FORMATDATETIME_SQLSERVER", "yyyymmdd hh:nn:ss"},
        {"FORMATTIME_SQLSERVER", "hh:mm:ss"},
        {"FORMATDATE_SQLSERVER", "yyyymmdd"},
        {"DEFAULT_COLCHET_ODBC_ORG", "S"},
        {"BLKINS_CAMARQ_FISICO_FB", pasta},
        {"BLKINS_CAMARQ_MAPEADO_FB", pasta},
        {"DEFAULT_REGIST_VALID", "0"},
        {"DEFAULT_OWNER_SYBASE_OR", "S"},
        {"PREFIXO_TABELAS_DEST", ""},
        {"SCHEMA_CREATE_TABLE_SQLSERVER", "dbo"},
        {"CONVERT_STRING_LOWER_UPPER", "Normal"},
        {"BLKINS_CAMARQ_FISICO_SQLSVR", pasta},
        {"BLKINS_CAMARQ_MAPEADO_SQLSVR", pasta},
        {"BLKINS_REMOV_ARQCSV_SQLSVR", "S"},
        {"FORMATDATE_POSTGRESQL", "yyyy-mm-dd"},
        {"FORMATTIME_POSTGRESQL", "hh:mm:ss"},
        {"FORMATTIMESTAMP_POSTGRESQL", "yyyy-mm-dd hh:mm:ss"},
        {"SCHEMA_CREATE_TABLE_POSTGRESQL", "public"},
        {"BLKINS_CAMARQ_FISICO_POSTGRES", pasta},
        {"BLKINS_CAMARQ_MAPEADO_POSTGRES", pasta},
        {"BLKINS_DELIMINITADOR_POSTGRES", ";"},
        {"BLKINS_REMOV_ARQCSV_POSTGRES", "S"},
        {"EXPORT_VALUES_BLOB_STRING", "N"},
        {"FORMATDATE_ORACLE", "yyyy-mm-dd hh:mm:ss"},
        {"FORMATTIMESTAMP_ORACLE", "yyyy-mm-dd hh:mm:ss.zzz"},
        {"FORMATTODATE_ORACLE", "YYYY-MM-DD HH24:MI:SS"},
        {"FORMATTOTIMESTAMP_ORACLE", "YYYY-MM-DD HH24:MI:SS.FF"},
        {"SCHEMA_CREATE_TABLE_ORACLE", "system"},
        {"FORMATDATE_ACCESS", "mm/dd/yyyy"},
        {"FORMATTIME_ACCESS", "hh:mm:ss"},
        {"FORMATTIMESTAMP_ACCESS", "mm/dd/yyyy hh:mm:ss"},
        {"ATIVA_CONTROLE_USUARIO", "N"},
        {"ATIVAR_SERVICE", "N"},
        {"OWNER_TABLE_ORACLE", "N"},
        {"FORMATDATE_SQLITE", "yyyy-mm-dd"},
        {"FORMATTIME_SQLITE", "hh:mm:ss"},
        {"FORMATDATETIME_SQLITE", "yyyy-mm-dd hh:nn:ss"},
        {"ATIVAR_FORM_VARIAVEIS", "N"},
        {"FORMATDATE_CSV", "YYYY-MM-DD"},
        {"FORMATTIME_CSV", "HH:NN:SS"},
        {"FORMATDATETIME_CSV", "YYYY-MM-DD HH:NN:SS"},
        {"FORMATDATE_ODBC", "yyyy-mm-dd"},
        {"FORMATTIME_ODBC", "hh:mm:ss"},
        {"FORMATDATETIME_ODBC", "yyyy-mm-dd hh:nn:ss"},
    };
    // Seeding an empty table stores the fifty settings in this fixed order and reports no errors.
    CriarConfiguracoesPadrao(conexao_, ui_);
    EXPECT_EQ(linhas(), esperado);
    EXPECT_TRUE(ui_.erros.isEmpty());

    // The five settings that are not seeded come into being when first read.
    const Linhas naoSemeadas = {{"BLKINS_DELIMINITADOR_SQLSVR", ";"},
                                {"FORMATDATE_MYSQL", "yyyy-mm-dd"},
                                {"FORMATTIME_MYSQL", "hh:mm:ss"},
                                {"FORMATTIMESTAMP_MYSQL", "yyyy-mm-dd hh:mm:ss"},
                                {"OWNER_TABLE_SYBASE_OR", ""}};
    // The overload without a default still knows these five defaults and stores each one on first
    // read.
    for (const auto& [nome, padrao] : naoSemeadas)
        EXPECT_EQ(GetConfiguracao(nome, conexao_, ui_), padrao);
    EXPECT_EQ(linhas(), esperado + naoSemeadas);
    // The known settings are the 50 seeded plus these 5, which makes 55.
    EXPECT_EQ(ConfiguracoesBaseConhecimento().size(), 55);
}

TEST_F(SettingsStoreTest, SeedingKeepsStoredValuesAndAddsOnlyTheMissing)
{
    exec(QStringLiteral("INSERT INTO VESK_CONFIGURACAO (VESK_CONFIGURACAO_NOME, VESK_CONFIGURACAO_VALOR) "
                        "VALUES ('ATIVAR_SERVICE', 'S')"));
    exec(QStringLiteral("INSERT INTO VESK_CONFIGURACAO (VESK_CONFIGURACAO_NOME, VESK_CONFIGURACAO_VALOR) "
                        "VALUES ('FORMATDATE_FIREBIRD', 'dd.mm.yyyy')"));
    // Seeding twice must neither duplicate rows nor overwrite stored values.
    CriarConfiguracoesPadrao(conexao_, ui_);
    CriarConfiguracoesPadrao(conexao_, ui_);
    const Linhas gravadas = linhas();
    // There are 50 rows: the two inserted first keep their values and their place, and the 48
    // missing ones are added after them.
    EXPECT_EQ(gravadas.size(), 50);
    EXPECT_EQ(gravadas[0], qMakePair(QStringLiteral("ATIVAR_SERVICE"), QStringLiteral("S")));
    EXPECT_EQ(gravadas[1], qMakePair(QStringLiteral("FORMATDATE_FIREBIRD"), QStringLiteral("dd.mm.yyyy")));
    EXPECT_EQ(gravadas[2].first, QStringLiteral("FORMATTIME_FIREBIRD"));
}

TEST_F(SettingsStoreTest, SetConfiguracaoChangesOnlyExistingSettings)
{
    // The row has to exist first, because SetConfiguracao only changes existing rows.
    GetConfiguracao(QStringLiteral("SCHEMA_CREATE_TABLE_SQLSERVER"), conexao_, ui_);
    // The name and the value are both trimmed, and the apostrophe is stored as it is.
    SetConfiguracao(QStringLiteral(" SCHEMA_CREATE_TABLE_SQLSERVER "), QStringLiteral(" o'dono "), conexao_, ui_);
    // A name that is not stored creates no row.
    SetConfiguracao(QStringLiteral("NAO_EXISTE"), QStringLiteral("x"), conexao_, ui_);
    EXPECT_EQ(linhas(), (Linhas{{"SCHEMA_CREATE_TABLE_SQLSERVER", "o'dono"}}));
    EXPECT_TRUE(ui_.erros.isEmpty());
}

TEST_F(SettingsStoreTest, WritesThatDoNotFitAreReportedAndTheDefaultStillReturned)
{
    const QString nomeLongo(51, QLatin1Char('N'));
    // A 51-character name cannot be stored. The read reports the failure and still returns the
    // default.
    EXPECT_EQ(GetConfiguracao(nomeLongo, QStringLiteral("padrão"), conexao_, ui_), QStringLiteral("padrão"));
    GetConfiguracao(QStringLiteral("PREFIXO_TABELAS_DEST"), conexao_, ui_);
    // A 251-character value fails to store, and the previous value stays.
    SetConfiguracao(QStringLiteral("PREFIXO_TABELAS_DEST"), QString(251, QLatin1Char('v')), conexao_, ui_);
    ASSERT_EQ(ui_.erros.size(), 2);
    for (const QString& erro : ui_.erros) {
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Ocorreu o Seguinte erro ao Processar Script: ")));
        // Errors are reported with the script runner's wording through the UI hooks, not thrown.
        EXPECT_TRUE(erro.endsWith(QStringLiteral("\rOperação Cancelada.")));
        EXPECT_TRUE(erro.contains(QStringLiteral("truncation"))) << erro.toStdString();
    }
    EXPECT_EQ(linhas(), (Linhas{{"PREFIXO_TABELAS_DEST", ""}}));
}

TEST_F(SettingsStoreTest, FailedReadReachesTheCaller)
{
    exec(QStringLiteral("DROP TABLE VESK_CONFIGURACAO"));
    // A failed read is not reported through the hooks like a failed write; it is raised as
    // ErroBaseConhecimento to the caller.
    EXPECT_THROW(GetConfiguracao(QStringLiteral("ATIVAR_SERVICE"), conexao_, ui_), ErroBaseConhecimento);
}

TEST_F(SettingsStoreTest, ReaderForGeneratorsReadsThroughTheGivenConnection)
{
    // The reader handed to generators goes to the base on every call, so it sees a value changed
    // after it was made.
    const LeitorConfiguracao ler = LeitorConfiguracaoBase(conexao_, ui_);
    EXPECT_EQ(ler(QStringLiteral("SCHEMA_CREATE_TABLE_POSTGRESQL"), QStringLiteral("public")), QStringLiteral("public"));
    SetConfiguracao(QStringLiteral("SCHEMA_CREATE_TABLE_POSTGRESQL"), QStringLiteral("dados"), conexao_, ui_);
    EXPECT_EQ(ler(QStringLiteral("SCHEMA_CREATE_TABLE_POSTGRESQL"), QStringLiteral("public")), QStringLiteral("dados"));
}

// Eight threads with their own connections read each missing name at the same moment. Every thread
// must get the default with no error, and each name must end up with exactly one row.
TEST_F(SettingsStoreTest, ThreadsRacingOnAMissingSettingAllGetTheDefaultAndOneRowStays)
{
    constexpr int kThreads = 8;
    constexpr int kNomes = 25;
    std::barrier largada(kThreads);
    std::vector<QStringList> resultados(kThreads);
    std::vector<QStringList> erros(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            RecordingUiHooks ui;
            // Each thread opens its own connection with a distinct name on the same base file.
            DbConnection conexao(Layer::DbExpress, QStringLiteral("clone%1").arg(t));
            conexao.open(knowledgeBaseSettings(path_));
            for (int n = 0; n < kNomes; ++n) {
                largada.arrive_and_wait();   // every thread reads the same missing name at once
                resultados[t] << GetConfiguracao(QStringLiteral("CORRIDA_%1").arg(n), QStringLiteral("v%1").arg(n),
                                                 conexao, ui);
            }
            erros[t] = ui.erros;
        });
    for (std::thread& t : threads)
        t.join();
    QStringList esperado;
    for (int n = 0; n < kNomes; ++n)
        esperado << QStringLiteral("v%1").arg(n);
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(resultados[t], esperado);
        EXPECT_TRUE(erros[t].isEmpty()) << erros[t].join(QLatin1Char('\n')).toStdString();
    }
    const Linhas gravadas = linhas();
    // 25 names must give 25 rows, with no duplicate from the race.
    EXPECT_EQ(gravadas.size(), kNomes);
}
