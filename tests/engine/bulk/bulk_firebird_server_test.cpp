// Bulk insert into a database of a Firebird server: the work files are written where the
// server reads them (its group and the setgid bit on the work folder, its configuration
// allowing external files there), read by the server's own account, and the rows arrive
// exactly. A folder the server cannot read, a wrong password and a server that is down end
// the run with their lines, and nothing is reported as loaded.
#include "tests/engine/bulk/bulk_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kFim = QStringLiteral("TÉRMINO PROCESSO BULK INSERT DATA/HORA(");

void criarPessoas(CargaDeTeste& t)
{
    t.origem().executar({QStringLiteral("CREATE TABLE PESSOAS (ID INTEGER PRIMARY KEY, NOME VARCHAR(40), NASC DATE, VALOR NUMERIC(12,2))"),
                         QStringLiteral("INSERT INTO PESSOAS VALUES (1, 'João D''Ávila', '1980-02-29', 1234.5), "
                                        "(2, NULL, NULL, NULL), (3, 'Zoë \\ \"aspas\"', '2001-12-31', -0.01)")});
    t.destino().executar({QStringLiteral("CREATE TABLE PESSOAS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), NASC DATE, "
                                         "VALOR NUMERIC(12,2))")});
    t.tabela(QStringLiteral("PESSOAS"), QStringLiteral("PESSOAS"), 1);
}

QList<QStringList> pessoas(CargaDeTeste& t)
{
    return LinhasDaConsulta(t.destino(), QStringLiteral("SELECT ID, NOME, NASC, VALOR FROM PESSOAS ORDER BY ID"));
}

}  // namespace

TEST(BulkFirebirdServer, WorkFilesAreWrittenWhereTheServerReadsThemAndTheRowsArriveExactly)
{
    REQUIRE_FIREBIRD_SERVER(fb);
    CargaDeTeste t(BaseReal::SQLite, BaseReal::FirebirdServer, QStringLiteral("UTF8"));
    EXIGIR_BASE(t.destino());
    criarPessoas(t);
    const group* grupo = ::getgrnam(firebirdServerGroup().toLocal8Bit().constData());
    ASSERT_NE(grupo, nullptr);

    // While the server creates its external table, the data file is there for the server's
    // account alone: its group, readable by the group, closed to others.
    QStringList arquivos;
    bool verificado = false;
    const ResultadoCarga r = t.executarBulkCom(QStringLiteral("Criando a Tabela Temporária TPESSOAS"), [&] {
        const QDir pasta(t.pastaProjeto());
        for (const QFileInfo& f : pasta.entryInfoList(QDir::Files)) {
            arquivos << f.fileName();
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(f.filePath()).constData(), &st), 0);
            EXPECT_EQ(st.st_gid, grupo->gr_gid) << f.fileName().toStdString();
            EXPECT_EQ(st.st_mode & 0777, 0640u) << f.fileName().toStdString();
        }
        verificado = true;
    });
    ASSERT_TRUE(verificado) << r.textoLog().toStdString();
    EXPECT_FALSE(arquivos.isEmpty());
    EXPECT_TRUE(r.arquivoTrabalho().startsWith(t.pastaBase() + QLatin1Char('/'))) << r.arquivoTrabalho().toStdString();
    EXPECT_EQ(pessoas(t), (QList<QStringList>{{"1", "João D'Ávila", "1980-02-29", "1234.5"},
                                             {"2", "NULL", "NULL", "NULL"},
                                             {"3", "Zoë \\ \"aspas\"", "2001-12-31", "-0.01"}}))
        << r.textoLog().toStdString();
    EXPECT_TRUE(r.log.last().startsWith(kFim)) << r.textoLog().toStdString();
    EXPECT_TRUE(QDir(t.pastaProjeto()).entryList(QDir::Files).isEmpty()) << "the work files are removed once loaded";
    ASSERT_EQ(r.tabelas.size(), 1u);
    EXPECT_EQ(r.tabelas[0].STATUS, kStatusTerminated);
}

TEST(BulkFirebirdServer, AFolderTheServerCannotReadEndsTheTableWithTheServersMessageAndLoadsNothing)
{
    REQUIRE_FIREBIRD_SERVER(fb);
    CargaDeTeste t(BaseReal::SQLite, BaseReal::FirebirdServer, QStringLiteral("UTF8"));
    EXIGIR_BASE(t.destino());
    criarPessoas(t);
    // The work folder without the server's group: what the README's set-up is there for.
    ASSERT_EQ(::chown(QFile::encodeName(t.pastaBase()).constData(), static_cast<uid_t>(-1), ::getgid()), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(t.pastaBase()).constData(), 0700), 0);
    const ResultadoCarga r = t.executarBulk();
    const QString log = r.textoLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Erro ao Processar a Tabela Temporária TPESSOAS:"))) << log.toStdString();
    EXPECT_EQ(pessoas(t), QList<QStringList>{}) << log.toStdString();
}

TEST(BulkFirebirdServer, AWrongPasswordOrAServerThatIsDownEndsTheRunBeforeAnythingIsWritten)
{
    REQUIRE_FIREBIRD_SERVER(fb);
    CargaDeTeste t(BaseReal::SQLite, BaseReal::FirebirdServer, QStringLiteral("UTF8"));
    EXIGIR_BASE(t.destino());
    criarPessoas(t);
    ServerCoordinates fora = fb;
    fora.port = closedLocalPort();
    const struct {
        const char* nome;
        QString senha;
        QString servidor;
    } casos[] = {
        {"a wrong password", QStringLiteral("Errada-77"), firebirdServerName(fb)},
        {"a server that is down", fb.password, firebirdServerName(fora)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        t.conectarDestinoComo(fb.user, c.senha, c.servidor);
        const ResultadoCarga r = t.executarBulk();
        const QString log = r.textoLog();
        EXPECT_TRUE(std::any_of(r.log.cbegin(), r.log.cend(), [](const QString& l) {
            return l.startsWith(QStringLiteral("Erro ao Conectar Base (Firebird). Erro: "));
        })) << log.toStdString();
        EXPECT_FALSE(log.contains(kFim)) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Extraindo o Arquivo "))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Errada-77"))) << "the password is never logged";
        EXPECT_EQ(pessoas(t), QList<QStringList>{});
    }
}
