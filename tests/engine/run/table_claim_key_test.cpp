// The claim key of a target table: every spelling of one table of one database gives one
// key, and another database, schema, host or port another; then, on the real servers, a
// run is kept off a table that another program claimed under another spelling of it.
#include "conversion_fixture.h"

#include "common/runtime/kb_table_claims.h"
#include "engine/run/table_claim_key.h"

#include <gtest/gtest.h>

namespace {

// One target as a user could type it: kind, host, port, database and the table's spelling, each as
// raw text so that spacing, case, quotes and path separators reach the key untouched.
struct Destino {
    const char* tipo;
    const char* servidor;
    const char* porta;   // the dialect field: the port of the server kinds
    const char* base;
    const char* tabela;
};

// Fills only kind, server, dialect and database of a fresh ConnectionSettings, leaving every other
// field at its default. Two targets can therefore differ only through these five texts. The kind
// goes to ChaveReservaTabela twice, inside the settings and as its own argument.
QString chave(const Destino& d)
{
    ConnectionSettings c;
    c.kind = QString::fromUtf8(d.tipo);
    c.server = QString::fromUtf8(d.servidor);
    c.dialect = QString::fromUtf8(d.porta);
    c.database = QString::fromUtf8(d.base);
    return ChaveReservaTabela(c, c.kind, QString::fromUtf8(d.tabela));
}

// A labelled case of two targets: the first test expects their keys to be equal, the second
// expects them to differ.
struct Par {
    const char* caso;
    Destino a;
    Destino b;
};

}  // namespace

TEST(TableClaimKey, SpellingsOfOneTableGiveOneKey)
{
    // The MariaDB cases show that the key follows the database the table is in, not the
    // connection's. "`vendas`.`NUMEROS`" reached through database estoque equals "numeros" reached
    // through vendas, so the quoted prefix and the case are both folded.
    const Par pares[] = {
        {"PostgreSQL: a bare name is in public",
         {"PostgreSQL", "pg.example", "5432", "vendas", "public.clientes"},
         {"PostgreSQL", "pg.example", "5432", "vendas", "clientes"}},
        {"PostgreSQL: quoted and folded schema",
         {"PostgreSQL", "pg.example", "5432", "vendas", "\"public\".CLIENTES"},
         {"PostgreSQL", "pg.example", "5432", "vendas", "PUBLIC.clientes"}},
        {"PostgreSQL: localhost is 127.0.0.1",
         {"PostgreSQL", "localhost", "5432", "vendas", "clientes"},
         {"PostgreSQL", "127.0.0.1", "5432", "vendas", "clientes"}},
        {"PostgreSQL: ::1 is 127.0.0.1",
         {"PostgreSQL", "::1", "5433", "vendas", "clientes"},
         {"PostgreSQL", "127.0.0.1", "5433", "vendas", "clientes"}},
        {"PostgreSQL: no host is this machine's server",
         {"PostgreSQL", "", "5432", "vendas", "clientes"},
         {"PostgreSQL", "LocalHost", "5432", "vendas", "clientes"}},
        {"PostgreSQL: no port is 5432",
         {"PostgreSQL", "localhost", "", "vendas", "clientes"},
         {"PostgreSQL", "127.0.0.1", "5432", "vendas", "clientes"}},
        {"PostgreSQL: a port in digits",
         {"PostgreSQL", "pg.example", "05433", "vendas", "clientes"},
         {"PostgreSQL", "pg.example", " 5433", "vendas", "clientes"}},
        {"MariaDB: the connection's database",
         {"MySQL", "db.example", "3306", "vendas", "vendas.numeros"},
         {"MySQL", "db.example", "3306", "vendas", "numeros"}},
        {"MariaDB: a table of another database of that server",
         {"MySQL", "db.example", "3306", "estoque", "`vendas`.`NUMEROS`"},
         {"MySQL", "db.example", "3306", "vendas", "numeros"}},
        {"MariaDB: no port is 3306",
         {"MySQL", "127.0.0.1", "", "vendas", "numeros"},
         {"MySQL", "::1", "3306", "vendas", "numeros"}},
        {"MariaDB: no host is localhost, both the default socket whatever the port",
         {"MySQL", "", "3306", "vendas", "numeros"},
         {"MySQL", "localhost", "3307", "vendas", "numeros"}},
        {"Firebird server: localhost is 127.0.0.1",
         {"Firebird", "localhost/3050", "3", "/dados/vendas.fdb", "CLIENTES"},
         {"Firebird", "127.0.0.1/3050", "3", "/dados/vendas.fdb", "CLIENTES"}},
        {"Firebird server: no port is 3050",
         {"Firebird", "localhost", "3", "/dados/vendas.fdb", "CLIENTES"},
         {"Firebird", "127.0.0.1/3050", "3", "/dados/vendas.fdb", "CLIENTES"}},
        {"Firebird server: written in front of the file",
         {"Firebird", "", "3", "localhost/3051:/dados/vendas.fdb", "clientes"},
         {"Firebird", "127.0.0.1/3051", "3", "/dados/vendas.fdb", "CLIENTES"}},
        {"Firebird server: a \".\" folder",
         {"Firebird", "localhost", "3", "/d/./vendas.fdb", "CLIENTES"},
         {"Firebird", "localhost", "3", "/d/vendas.fdb", "CLIENTES"}},
        {"Firebird server: doubled separators",
         {"Firebird", "localhost", "3", "//d//vendas.fdb", "CLIENTES"},
         {"Firebird", "localhost", "3", "/d/vendas.fdb", "CLIENTES"}},
        {"Firebird server: written in front of a file with a \".\" folder",
         {"Firebird", "", "3", "localhost/3051:/d/./dados/.//vendas.fdb", "CLIENTES"},
         {"Firebird", "127.0.0.1/3051", "3", "/d/dados/vendas.fdb", "CLIENTES"}},
        {"Firebird server: a Windows path with \".\" and \"..\" folders and either separator",
         {"Firebird", "fb.example", "3", "C:\\dados\\.\\antigos\\..\\vendas.fdb", "CLIENTES"},
         {"Firebird", "fb.example", "3", "C:/dados/vendas.fdb", "CLIENTES"}},
        {"Firebird server: written in front of a Windows path",
         {"Firebird", "", "3", "fb.example:C:\\dados\\.\\vendas.fdb", "CLIENTES"},
         {"Firebird", "fb.example/3050", "3", "C:\\dados\\vendas.fdb", "CLIENTES"}},
        {"Firebird embedded: \".\" and \"..\" folders and doubled separators",
         {"Firebird", "", "3", "/d/./antigos/..//vendas.fdb", "CLIENTES"},
         {"Firebird", "", "3", "/d/vendas.fdb", "CLIENTES"}},
        {"Oracle: no port is 1521",
         {"Oracle", "localhost", "", "XE", "CLIENTES"},
         {"Oracle", "127.0.0.1", "1521", "XE", "CLIENTES"}},
    };
    // SCOPED_TRACE adds the label to any failure message. Because EXPECT_EQ does not stop the
    // loop, every failing pair is reported in one run.
    for (const Par& par : pares) {
        SCOPED_TRACE(par.caso);
        EXPECT_EQ(chave(par.a), chave(par.b));
    }
}

TEST(TableClaimKey, OtherDatabasesSchemasHostsAndPortsGiveOtherKeys)
{
    // An empty port equals 5432 in the first test, so "another port" here compares 5433 against
    // that default rather than against another explicit port.
    const Par pares[] = {
        {"PostgreSQL: another database",
         {"PostgreSQL", "localhost", "5432", "vendas", "clientes"},
         {"PostgreSQL", "localhost", "5432", "estoque", "clientes"}},
        {"PostgreSQL: another schema",
         {"PostgreSQL", "localhost", "5432", "vendas", "loja.clientes"},
         {"PostgreSQL", "localhost", "5432", "vendas", "clientes"}},
        {"PostgreSQL: another host",
         {"PostgreSQL", "pg.example", "5432", "vendas", "clientes"},
         {"PostgreSQL", "localhost", "5432", "vendas", "clientes"}},
        {"PostgreSQL: another loopback address is no loopback name",
         {"PostgreSQL", "127.0.0.2", "5432", "vendas", "clientes"},
         {"PostgreSQL", "127.0.0.1", "5432", "vendas", "clientes"}},
        {"PostgreSQL: another port",
         {"PostgreSQL", "localhost", "5433", "vendas", "clientes"},
         {"PostgreSQL", "localhost", "", "vendas", "clientes"}},
        {"PostgreSQL: a socket folder",
         {"PostgreSQL", "/srv/pg", "5432", "vendas", "clientes"},
         {"PostgreSQL", "", "5432", "vendas", "clientes"}},
        {"MariaDB: another database's table",
         {"MySQL", "db.example", "3306", "vendas", "estoque.numeros"},
         {"MySQL", "db.example", "3306", "vendas", "numeros"}},
        {"MariaDB: another host",
         {"MySQL", "db.example", "3306", "vendas", "numeros"},
         {"MySQL", "127.0.0.1", "3306", "vendas", "numeros"}},
        {"MariaDB: another port",
         {"MySQL", "127.0.0.1", "3307", "vendas", "numeros"},
         {"MySQL", "127.0.0.1", "3306", "vendas", "numeros"}},
        // localhost is the client's default socket, which need not be the server on port 3306.
        {"MariaDB: the default socket and TCP",
         {"MySQL", "localhost", "3306", "vendas", "numeros"},
         {"MySQL", "127.0.0.1", "3306", "vendas", "numeros"}},
        {"MariaDB: another socket",
         {"MySQL", "/srv/my/mysqld.sock", "3306", "vendas", "numeros"},
         {"MySQL", "localhost", "3306", "vendas", "numeros"}},
        {"Firebird server: another host",
         {"Firebird", "fb.example/3050", "3", "/dados/vendas.fdb", "CLIENTES"},
         {"Firebird", "localhost/3050", "3", "/dados/vendas.fdb", "CLIENTES"}},
        {"Firebird server: another port",
         {"Firebird", "localhost/3051", "3", "/dados/vendas.fdb", "CLIENTES"},
         {"Firebird", "localhost", "3", "/dados/vendas.fdb", "CLIENTES"}},
        {"Firebird server: another file",
         {"Firebird", "localhost", "3", "/dados/estoque.fdb", "CLIENTES"},
         {"Firebird", "localhost", "3", "/dados/vendas.fdb", "CLIENTES"}},
        // On a server that is not Windows the folder before ".." may be a link.
        {"Firebird server: a \"..\" folder",
         {"Firebird", "localhost", "3", "/d/antigos/../vendas.fdb", "CLIENTES"},
         {"Firebird", "localhost", "3", "/d/vendas.fdb", "CLIENTES"}},
        {"Firebird server: an alias is no path",
         {"Firebird", "localhost", "3", "vendas.fdb", "CLIENTES"},
         {"Firebird", "localhost", "3", "/vendas.fdb", "CLIENTES"}},
        {"Firebird: the embedded engine and a server",
         {"Firebird", "", "3", "/dados/vendas.fdb", "CLIENTES"},
         {"Firebird", "localhost", "3", "/dados/vendas.fdb", "CLIENTES"}},
        {"Another kind",
         {"MySQL", "localhost", "5432", "vendas", "clientes"},
         {"PostgreSQL", "localhost", "5432", "vendas", "clientes"}},
    };
    // EXPECT_NE only shows that the two keys differ. Nothing in it depends on what a key's text
    // holds.
    for (const Par& par : pares) {
        SCOPED_TRACE(par.caso);
        EXPECT_NE(chave(par.a), chave(par.b));
    }
}

// Another program holds NUMEROS of the run's target database under another spelling of that
// database and table (its claim on an attachment of its own): the run keeps off it.
class ClaimUnderAnotherSpelling : public ::testing::TestWithParam<BaseReal> {};

// Runs against each real server in the parameter list. The program's own claim and the other
// program's claim must meet on one key although they are spelled differently.
TEST_P(ClaimUnderAnotherSpelling, KeepsTheRunOffTheTable)
{
    // The source is SQLite. EXIGIR_BASE is applied only to the target, the server under test.
    ConversaoDeTeste t(BaseReal::SQLite, GetParam());
    EXIGIR_BASE(t.destino());
    // Two source rows, so a run that wrongly took the table would leave a count of 2 in the
    // target, where the test expects 0.
    t.origem().executar({QStringLiteral("CREATE TABLE NUMEROS (ID INTEGER PRIMARY KEY, VALOR INTEGER)"),
                         QStringLiteral("INSERT INTO NUMEROS VALUES (1, 10), (2, 20)")});
    t.destino().executar({QStringLiteral("CREATE TABLE NUMEROS (ID INTEGER PRIMARY KEY, VALOR INTEGER)")});
    t.tabela(QStringLiteral("NUMEROS"), QStringLiteral("NUMEROS"), 1);

    // The other program's spelling starts as a copy of the run's own settings, so only what the
    // switch changes can tell the two apart.
    const ConnectionSettings destino = t.destino().conexao().settings();
    ConnectionSettings outro = destino;
    QString tabela = QStringLiteral("NUMEROS");
    switch (GetParam()) {
    case BaseReal::PostgreSQL:   // 127.0.0.1 and numeros
        outro.server = QStringLiteral("localhost");
        tabela = QStringLiteral("public.numeros");
        break;
    // For MariaDB the host stays as it is, since localhost would mean a socket and give another
    // key. Only the table gains the database name in front.
    case BaseReal::MariaDB:
        tabela = destino.database + QStringLiteral(".numeros");
        break;
    case BaseReal::FirebirdServer:   // 127.0.0.1/port
        outro.server.replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
        break;
    // A server with no respelling case fails the test rather than claiming under the run's own
    // spelling, which would prove nothing.
    default:
        FAIL();
    }
    // The claim goes through a second claims holder on the same knowledge-base connection. It is
    // made of the key and the table's spelling, and the test goes on only when reservar returns an
    // empty list.
    ReservaTabelasBase outroPrograma;
    ASSERT_TRUE(outroPrograma.reservar(t.kb().conexao(), QList<ReservaTabela>{{ChaveReservaTabela(outro, outro.kind, tabela), tabela}})
                    .isEmpty());
    // The run must still finish. The table is reported in the log as Running in another program,
    // and the target keeps no rows.
    const ResultadoExecucao r = t.executar({});
    ASSERT_TRUE(r.terminou);
    EXPECT_TRUE(r.log.contains(QStringLiteral("Tabela: NUMEROS Status: Running (em outro programa conectado a esta base de "
                                              "conhecimento)")))
        << r.textoLog().toStdString();
    EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT COUNT(*) FROM NUMEROS")).toInt(), 0);
}

// The instance names come from NomeBaseReal. The values are exactly the three cases handled by the
// switch.
INSTANTIATE_TEST_SUITE_P(TableClaimKey, ClaimUnderAnotherSpelling,
                         ::testing::Values(BaseReal::PostgreSQL, BaseReal::MariaDB, BaseReal::FirebirdServer),
                         [](const ::testing::TestParamInfo<BaseReal>& info) { return NomeBaseReal(info.param); });
