// Passwords never reach an error text: the masking routine itself, and connections whose
// driver really echoes a value that is the password (a database file named like it, a
// user name equal to it), through DbConnection and through ConectarBase's diagnostic.
#include "common/connection/db_connection.h"
#include "common/runtime/dm_ostravelt.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

namespace {

struct CasoMascara {
    const char* nome;
    const char* texto;
    const char* senha;
    const char* esperado;
};

struct CasoConexao {
    const char* nome;
    ConnectionSettings settings;
};

}   // namespace

TEST(PasswordMasking, EveryOccurrenceOfThePasswordIsHidden)
{
    const CasoMascara casos[] = {
        {"once", "login failed for s3gr3do", "s3gr3do", "login failed for ****"},
        {"every time", "PWD=s3gr3do;x=s3gr3do", "s3gr3do", "PWD=****;x=****"},
        {"signs that mean something to a pattern", "password 'a.*b+(c)' rejected", "a.*b+(c)", "password '****' rejected"},
        {"inside a longer word", "users3gr3do1", "s3gr3do", "user****1"},
        {"accented", "senha Ção-é-ü não confere", "Ção-é-ü", "senha **** não confere"},
        {"absent", "connection refused", "s3gr3do", "connection refused"},
        {"another letter case is another text", "S3GR3DO", "s3gr3do", "S3GR3DO"},
        // Shorter ones would turn any text into stars; drivers do not echo them either.
        {"short", "abc", "abc", "abc"},
        {"empty", "texto", "", "texto"},
    };
    for (const CasoMascara& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(OcultarSenha(QString::fromUtf8(c.texto), QString::fromUtf8(c.senha)), QString::fromUtf8(c.esperado));
    }
}

TEST(PasswordMasking, ADriverThatEchoesThePasswordNeverShowsIt)
{
    TempHome home;
    const QString senha = QStringLiteral("Segredo-Eco-7731");
    std::vector<CasoConexao> casos;
    {
        // The embedded engine names the file it could not open.
        ConnectionSettings s;
        s.kind = QStringLiteral("Firebird");
        s.database = home.file(senha + QStringLiteral(".fdb"));
        s.user = QStringLiteral("SYSDBA");
        s.password = senha;
        casos.push_back({"Firebird file named like the password", s});
    }
    // The servers name the user they refused (a role they do not know, a login they deny).
    auto servidor = [&](const char* nome, const char* tipo, const std::optional<ServerCoordinates>& c, const char* base) {
        if (!c) {
            if (serversRequired())
                ADD_FAILURE() << nome << ": server coordinates missing";
            return;
        }
        ConnectionSettings s;
        s.kind = QString::fromUtf8(tipo);
        s.server = c->host;
        s.dialect = QString::number(c->port);
        s.database = QString::fromUtf8(base);
        s.user = senha;
        s.password = senha;
        casos.push_back({nome, s});
    };
    servidor("PostgreSQL user equal to the password", "PostgreSQL", postgresServer(), "postgres");
    servidor("MariaDB user equal to the password", "MySQL", mariadbServer(), "ostravelt");

    for (const CasoConexao& c : casos) {
        SCOPED_TRACE(c.nome);
        DbConnection conexao(Layer::DbExpress, QStringLiteral("eco"));
        try {
            conexao.open(c.settings);
            ADD_FAILURE() << "connected";
        } catch (const DbConnectionError& e) {
            const QString texto = QString::fromUtf8(e.what());
            EXPECT_FALSE(texto.contains(senha)) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("****"))) << "the driver's text echoed it: " << texto.toStdString();
        }

        RecordingUiHooks ui;
        TDMOstravelt dm(Programa::Servico, ui);
        EXPECT_FALSE(dm.ConectarBase(c.settings.kind, c.settings.server, c.settings.database, c.settings.user,
                                     c.settings.password, {}, c.settings.dialect, &dm.SQLConectionBaseOrigem(), false, false,
                                     {}, &dm.ZConnectionOrigem(), &dm.ADOConectionOrigem()));
        ASSERT_EQ(ui.erros.size(), 1);
        EXPECT_FALSE(ui.erros.first().contains(senha)) << ui.erros.first().toStdString();
        EXPECT_TRUE(ui.erros.first().contains(QStringLiteral("****")));
    }
}
