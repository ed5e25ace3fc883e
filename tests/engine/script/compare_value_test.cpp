// fGetCompareValue against real databases: an SQLite source and a PostgreSQL target, each
// reached through the connection of its kind's access layer.
#include "kb_fixture.h"

#include "engine/script/code_implement.h"
#include "engine/script/script_error.h"
#include "tests/support/test_environment.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks fGetCompareValue, called from compiled script text, against an SQLite source and a
// PostgreSQL target. Rodar wraps one call expression in fMain, compiles and runs it, and turns the
// result, a compile failure or a ScriptError into one string. Each Caso pairs a call with that
// string, or with null when only the SQL error prefix is checked. Both connections are opened
// first and handed to the script object by pointer through CodeConnection; the inner block ends
// that object before they close. All cases share one script object in turn, so later ones also
// show that an earlier error leaves it usable.
struct Caso {
    const char* chamada;
    const char* esperado;
};

// Clear comes before each Run so one object can compile a new fMain per call. A compile failure
// comes back as text with the messages joined by spaces, so the case fails showing them instead of
// stopping the loop.
std::string Rodar(TCodeImplement& c, const QString& chamada)
{
    c.Clear();
    const QString codigo =
        QStringLiteral("function fMain(Value: Variant): Variant;\nbegin\n  Result := %1;\nend;").arg(chamada);
    if (!c.Run(codigo, false, false))
        return "não compilou: " + c.LastCompileMessages().join(QLatin1Char(' ')).toStdString();
    try {
        // Value gets an empty QVariant, since no call expression reads it; a boolean result prints
        // as True or False.
        return c.VarToStr(c.GetValueMain(QVariant(), false)).toStdString();
    } catch (const script::ScriptError& e) {
        return "Erro: " + e.mensagem().toStdString();
    }
}

}   // namespace

TEST(CompareValue, ReadsTheFirstRowOfTheSourceOrTheTarget)
{
    // pg supplies the host, port, user and password used for the scratch database and for the
    // target connection.
    REQUIRE_POSTGRES(pg);
    QTemporaryDir pasta;
    const QString arquivoKb = CriarBaseFuncoes(pasta.path());
    auto kb = ConectarBase(arquivoKb);

    const QString sqlite = createSqliteFile(pasta.path(), QStringLiteral("origem.sqlite"));
    execOnSqlite(sqlite, {QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER, NOME TEXT, SALDO REAL)"),
                          QStringLiteral("INSERT INTO CLIENTES VALUES (1, 'Ana', 10.5)"),
                          QStringLiteral("INSERT INTO CLIENTES VALUES (2, 'Bia', NULL)")});
    ScratchDatabase banco(ScratchDatabase::Server::PostgreSQL, pg);
    execOnPostgres(pg, banco.name(),
                   {QStringLiteral("CREATE TABLE produtos (codigo integer, descricao varchar(40), preco numeric(10,2))"),
                    QStringLiteral("INSERT INTO produtos VALUES (10, 'Caneta', 2.50), (20, 'Lápis', 1.00)")});

    DbConnection origem(Layer::Zeos, QStringLiteral("ZConnectionOrigem"));
    ConnectionSettings so;
    so.kind = QStringLiteral("SQLite");
    so.database = sqlite;
    origem.open(so);
    DbConnection destino(Layer::Zeos, QStringLiteral("ZConnectionDestino"));
    ConnectionSettings sd;
    sd.kind = QStringLiteral("PostgreSQL");
    sd.server = pg.host;
    sd.dialect = QString::number(pg.port);
    sd.user = pg.user;
    sd.password = pg.password;
    sd.database = banco.name();
    destino.open(sd);

    {
        // kb.get() hands over a raw pointer, so kb has to outlive c, which this inner block
        // ensures.
        TCodeImplement c(DonoScript::Aplicacao, nullptr, 5, 0, kb.get(), 31, true);
        c.ClearConnections();
        c.CodeConnection().TypeConnectionOr = QStringLiteral("SQLite");
        c.CodeConnection().TypeConnectionDs = QStringLiteral("PostgreSQL");
        c.CodeConnection().ZConnectonOr = &origem;
        c.CodeConnection().ZConnectonDs = &destino;
        const char* prefixo = "Erro: Ocorreu o seguinte erro ao executar sentenção SQL.: ";
        // Field names match regardless of case ('PRECO' finds preco), so the False for 'nome'
        // comes from 'ana' differing from 'Ana'. With several rows only the first is read: ORDER
        // BY ID gives 1, which matches '1'. A NULL column equals Null but not 0.
        const Caso casos[] = {
            {"fGetCompareValue('SELECT NOME FROM CLIENTES WHERE ID = 1', 'NOME', 'Ana', tcOrigem, GetIdCurrentConnection)", "True"},
            {"fGetCompareValue('SELECT NOME FROM CLIENTES WHERE ID = 1', 'nome', 'ana', tcOrigem, GetIdCurrentConnection)", "False"},
            {"fGetCompareValue('SELECT ID FROM CLIENTES ORDER BY ID', 'ID', '1', tcOrigem, GetIdCurrentConnection)", "True"},
            {"fGetCompareValue('SELECT SALDO FROM CLIENTES WHERE ID = 1', 'SALDO', 10.5, tcOrigem, GetIdCurrentConnection)", "True"},
            {"fGetCompareValue('SELECT SALDO FROM CLIENTES WHERE ID = 2', 'SALDO', Null, tcOrigem, GetIdCurrentConnection)", "True"},
            {"fGetCompareValue('SELECT SALDO FROM CLIENTES WHERE ID = 2', 'SALDO', 0, tcOrigem, GetIdCurrentConnection)", "False"},
            // A query without rows gives Null, which equals only Null.
            {"fGetCompareValue('SELECT ID FROM CLIENTES WHERE ID = 99', 'ID', Null, tcOrigem, GetIdCurrentConnection)", "True"},
            {"fGetCompareValue('SELECT ID FROM CLIENTES WHERE ID = 99', 'ID', 0, tcOrigem, GetIdCurrentConnection)", "False"},
            {"fGetCompareValue('select descricao from produtos where codigo = 20', 'descricao', 'Lápis', tcDestino, GetIdCurrentConnection)",
             "True"},
            {"fGetCompareValue('select preco from produtos where codigo = 10', 'PRECO', 2.5, tcDestino, GetIdCurrentConnection)",
             "True"},
            {"fGetCompareValue('select count(*) as n from produtos', 'n', 2, tcDestino, GetIdCurrentConnection)", "True"},
            // The same table name does not exist on the other side.
            {"fGetCompareValue('SELECT NOME FROM CLIENTES', 'NOME', 'Ana', tcDestino, GetIdCurrentConnection)", nullptr},
            {"fGetCompareValue('SELECT NOME FROM CLIENTES', 'IDADE', 'Ana', tcOrigem, GetIdCurrentConnection)", nullptr},
        };
        for (const Caso& caso : casos) {
            SCOPED_TRACE(caso.chamada);
            const std::string obtido = Rodar(c, QString::fromUtf8(caso.chamada));
            if (caso.esperado)
                EXPECT_EQ(obtido, caso.esperado);
            else
                EXPECT_EQ(obtido.rfind(prefixo, 0), 0u) << obtido;
        }
        EXPECT_EQ(Rodar(c, QStringLiteral("fGetCompareValue('SELECT NOME FROM CLIENTES', 'IDADE', 'Ana', tcOrigem, GetIdCurrentConnection)")),
                  std::string(prefixo) + "Campo 'IDADE' não encontrado.");
        // Reused query after an error still works.
        EXPECT_EQ(Rodar(c, QStringLiteral("fGetCompareValue('SELECT NOME FROM CLIENTES WHERE ID = 2', 'NOME', 'Bia', tcOrigem, "
                                          "GetIdCurrentConnection)")),
                  "True");
        // Without a connection for the side's access layer.
        c.ClearConnections();
        // With every connection cleared, the source side reports that none was given to the
        // script.
        EXPECT_EQ(Rodar(c, QStringLiteral("fGetCompareValue('SELECT 1 AS X', 'X', 1, tcOrigem, GetIdCurrentConnection)")),
                  std::string(prefixo) + "Nenhuma conexão de origem foi informada ao script.");
    }
    origem.close();
    destino.close();
}
