/*
 * Table-driven tests of GetConfigConexaoIni reading a saved connection section back. Each case
 * writes section 7 through the data module's SetIni on one side and a different MySQL section on
 * the other. It then reads into a ConfigConexaoIni pre-filled by preenchido, so every output the
 * reader leaves alone still shows antes. mostrar flattens the outputs into one pipe-joined string
 * that is compared whole with the expected one. The test also checks the kind the reader records
 * in the data module's context.
 */
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/connection/saved_connection.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

namespace {

// What the caller had in the outputs before the call.
ConfigConexaoIni preenchido()
{
    const QString x = QStringLiteral("antes");
    // Every text output starts as antes and the flag as true. Every expected result shows the flag
    // as true or false, so the reader always writes it, and only a saved True can leave it true.
    return {x, x, x, x, x, x, x, x, true, x};
}

std::string mostrar(const ConfigConexaoIni& c)
{
    // The order here is the order of the expected strings in kCasos; the flag is shown as
    // lower-case true or false.
    return QStringList{c.AHost, c.ADataBase, c.AUser, c.ASenha, c.ACharSet, c.ADialeto, c.ADriverVersao, c.APort,
                       c.AWinAutentic ? QStringLiteral("true") : QStringLiteral("false"), c.ADriver}
        .join(QLatin1Char('|'))
        .toStdString();
}

// The nine saved values of a section: kind, host, database, user, password, charset,
// dialect, Windows authentication, driver version.
using Salvo = std::array<const char*, 9>;

struct Caso {
    const char* nome;
    TTypeConnection lado;
    Salvo salvo;
    // host, database, user, password, charset, dialect, driver version, port, flag ("true"/"false"), kind;
    // "antes" where the output keeps what the caller put in it.
    const char* esperado;
};

// The cases show per-kind rules. MySQL, PostgreSQL and Oracle take the port from the saved dialect
// slot. The flag becomes true only from a saved True, and not for every kind: a CSV origin or an
// Excel target stays false, while a CSV target also accepts " True ". Access without a system base
// reads the password but not the user. SQLite clears host and user and sets the port to 0. An
// Excel target reads only the kind. ODBC passes the saved charset through and gives an empty
// dialect. tcAll reads nothing, not even the kind.
const Caso kCasos[] = {
    {"Firebird origem", TTypeConnection::tcOrigem, {"Firebird", "srv", "/db/a.fdb", "SYSDBA", "chave", "ISO8859_1", "3", "", ""},
     "srv|/db/a.fdb|SYSDBA|chave|ISO8859_1|3|antes|antes|false|Firebird"},
    {"SQLServer origem com True", TTypeConnection::tcOrigem, {"SQLServer", "srv\\inst", "vendas", "sa", "x", "", "", "True", "2014"},
     "srv\\inst|vendas|sa|x|antes|antes|2014|antes|true|SQLServer"},
    {"SQLServer origem true minusculo", TTypeConnection::tcOrigem, {"SQLServer", "srv", "vendas", "sa", "x", "", "", "true", "2012"},
     "srv|vendas|sa|x|antes|antes|2012|antes|false|SQLServer"},
    {"Excel origem", TTypeConnection::tcOrigem, {"Excel", "", "/p/a.xlsx", "", "", "", "", "", "XLSX"},
     "antes|/p/a.xlsx|antes|antes|antes|antes|XLSX|antes|false|Excel"},
    {"Access origem com base de sistema", TTypeConnection::tcOrigem, {"Access", "/p/sys.mdw", "/p/a.mdb", "adm", "s", "", "", "", "MDB"},
     "/p/sys.mdw|/p/a.mdb|adm|s|antes|antes|MDB|antes|false|Access"},
    {"Access origem so com senha", TTypeConnection::tcOrigem, {"Access", "", "/p/a.mdb", "adm", "s", "", "", "", "ACCDB"},
     "antes|/p/a.mdb|antes|s|antes|antes|ACCDB|antes|false|Access"},
    {"ODBC origem", TTypeConnection::tcOrigem, {"ODBC", "", "MeuDSN", "u", "p", "False", "9", "True", ""},
     "antes|MeuDSN|u|p|False||antes|antes|true|ODBC"},
    {"SyBase pelos seis primeiros caracteres", TTypeConnection::tcOrigem, {"SyBase90", "asa", "/p/x.db", "dba", "sql", "", "", "True", ""},
     "asa|/p/x.db|dba|sql|antes|antes|antes|antes|true|SyBase90"},
    {"MySQL origem", TTypeConnection::tcOrigem, {"MySQL", "h", "b", "u", "p", "", "3306", "", ""}, "h|b|u|p|antes|antes|antes|3306|false|MySQL"},
    {"PostgreSQL origem", TTypeConnection::tcOrigem, {"PostgreSQL", "h", "b", "u", "p", "", "5432", "", ""},
     "h|b|u|p|antes|antes|antes|5432|false|PostgreSQL"},
    {"CSV origem so a pasta", TTypeConnection::tcOrigem, {"CSV", "", "/csv", "", "", "", ";", "True", ""},
     "antes|/csv|antes|antes|antes|antes|antes|antes|false|CSV"},
    {"Paradox origem", TTypeConnection::tcOrigem, {"Paradox", "", "/px", "u", "p", "", "", "True", "5.x"},
     "antes|/px|u|p|antes|antes|5.x|antes|true|Paradox"},
    {"Oracle origem", TTypeConnection::tcOrigem, {"Oracle", "h", "XE", "u", "p", "", "1521", "", ""}, "h|XE|u|p|antes|antes|antes|1521|false|Oracle"},
    {"SQLite origem", TTypeConnection::tcOrigem, {"SQLite", "lixo", "/a.sqlite", "u", "p", "", "", "", ""}, "|/a.sqlite||p|antes|antes|antes|0|false|SQLite"},
    {"Firebird destino", TTypeConnection::tcDestino, {"Firebird", "", "/d.fdb", "SYSDBA", "k", "UTF8", "3", "", ""},
     "|/d.fdb|SYSDBA|k|UTF8|3|antes|antes|false|Firebird"},
    {"Access destino", TTypeConnection::tcDestino, {"Access", "", "/d.mdb", "", "", "x", "y", "", "MDB"},
     "antes|/d.mdb|antes|antes|||MDB|antes|false|Access"},
    {"CSV destino", TTypeConnection::tcDestino, {"CSV", "", "/saida", "", "", "", ";", " True ", ""},
     "antes|/saida|antes|antes|antes|;|antes|antes|true|CSV"},
    {"SQLite destino", TTypeConnection::tcDestino, {"SQLite", "", "/d.sqlite", "", "p", "", "", "", ""}, "|/d.sqlite||p|antes|antes|antes|0|false|SQLite"},
    {"Excel destino so o tipo", TTypeConnection::tcDestino, {"Excel", "", "/d.xls", "", "", "", "", "True", "XLS"},
     "antes|antes|antes|antes|antes|antes|antes|antes|false|Excel"},
    {"TTypeConnection::tcAll nao le nada", TTypeConnection::tcAll, {"Firebird", "h", "b", "u", "p", "c", "d", "", ""},
     "antes|antes|antes|antes|antes|antes|antes|antes|false|antes"},
};

// Each instance runs one entry of kCasos.
class ConfigSalva : public ::testing::TestWithParam<Caso> {};

}  // namespace

TEST_P(ConfigSalva, HandsBackTheSettingsTheKindUses)
{
    const Caso& c = GetParam();
    TempHome home;
    RecordingUiHooks ui;
    TDMOstravelt dm(Programa::Desktop, ui);
    const Salvo& s = c.salvo;
    auto q = [](const char* t) { return QString::fromUtf8(t); };
    // Both sides are saved, so that reading the wrong one would show.
    dm.SetIni(c.lado == TTypeConnection::tcDestino ? SecaoDestino(7) : SecaoOrigem(7), q(s[0]), q(s[1]), q(s[2]), q(s[3]), q(s[4]),
              q(s[5]), q(s[6]), q(s[7]), q(s[8]));
    dm.SetIni(c.lado == TTypeConnection::tcDestino ? SecaoOrigem(7) : SecaoDestino(7), QStringLiteral("MySQL"), QStringLiteral("outro"),
              QStringLiteral("outra"), {}, {}, {}, {}, {}, {});
    ConfigConexaoIni saida = preenchido();
    GetConfigConexaoIni(dm, 7, saida, c.lado);
    EXPECT_EQ(mostrar(saida), c.esperado);
    const ContextoExecucao ctx = dm.contexto().snapshot();
    // The kind is recorded in the context for the side that was read; for tcAll the target kind is
    // checked and must stay a null string.
    EXPECT_EQ(c.lado == TTypeConnection::tcOrigem ? ctx.TipoBaseOrigem : ctx.TipoBaseDestino, c.lado == TTypeConnection::tcAll ? QString() : q(s[0]));
}

// Builds each test's name from the case name. gtest takes only letters, digits and underscores, so
// "Firebird origem", for example, becomes Firebird_origem.
INSTANTIATE_TEST_SUITE_P(PorTipoELado, ConfigSalva, ::testing::ValuesIn(kCasos), [](const auto& info) {
    std::string n = info.param.nome;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

TEST(GetConfigConexaoIni, AMissingSectionGivesAnEmptyKindAndLeavesTheRest)
{
    TempHome home;
    RecordingUiHooks ui;
    TDMOstravelt dm(Programa::Desktop, ui);
    ConfigConexaoIni saida = preenchido();
    // Section 42 was never saved, so the kind comes back empty, the flag false, and the rest as
    // the caller left it.
    GetConfigConexaoIni(dm, 42, saida, TTypeConnection::tcOrigem);
    EXPECT_EQ(mostrar(saida), "antes|antes|antes|antes|antes|antes|antes|antes|false|");
}

TEST(GetConfigConexaoIni, ACsvTargetSetsTheRunsCsvValuesOnlyInTheService)
{
    // The same setup runs for both programs, each with its own home and data module.
    for (Programa programa : {Programa::Desktop, Programa::Servico}) {
        SCOPED_TRACE(programa == Programa::Desktop ? "desktop" : "service");
        TempHome home;
        RecordingUiHooks ui;
        TDMOstravelt dm(programa, ui);
        dm.SetIni(SecaoDestino(3), QStringLiteral("CSV"), {}, QStringLiteral("/saida"), {}, {}, {}, QStringLiteral("|"),
                  QStringLiteral("True"), {});
        dm.SetIni(SecaoOrigem(3), QStringLiteral("CSV"), {}, QStringLiteral("/entrada"), {}, {}, {}, QStringLiteral(";"),
                  QStringLiteral("True"), {});
        ConfigConexaoIni origem, destino;
        GetConfigConexaoIni(dm, 3, origem, TTypeConnection::tcOrigem);
        // Reading the CSV origin must leave the target CSV values untouched.
        const ContextoExecucao depoisDaOrigem = dm.contexto().snapshot();
        EXPECT_TRUE(depoisDaOrigem.DiretorioCSVDestino.isEmpty());
        GetConfigConexaoIni(dm, 3, destino, TTypeConnection::tcDestino);
        const ContextoExecucao ctx = dm.contexto().snapshot();
        const bool servico = programa == Programa::Servico;
        // Only the service records the target folder, delimiter and export flag; the desktop
        // leaves them empty and false.
        EXPECT_EQ(ctx.DiretorioCSVDestino, servico ? QStringLiteral("/saida") : QString());
        EXPECT_EQ(ctx.DelimitadorCSVDestino, servico ? QStringLiteral("|") : QString());
        EXPECT_EQ(ctx.ExportarCamposSQLArquivo, servico);
    }
}
