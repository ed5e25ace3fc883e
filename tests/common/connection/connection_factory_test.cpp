/*
 * These tests drive ConectarBase, which chooses a driver from an exact kind string, opens one of
 * three connection layers, records the database path, and on failure reports one diagnostic
 * through the UI hooks. The Fixture sends every call to either the Origem or the Destino trio of
 * connections. Diagnostics are lines separated by a lone CR: a header, the driver's error,
 * "Possiveis Causa.", numbered hints, and a closing line that ends with kEmailSuporte.
 * MontarDiagnosticoConexao builds that text, and ConfiguracaoDriverConexao and ConfiguracaoConexao
 * build driver settings, all callable without connecting. Some tests need live PostgreSQL and
 * MariaDB servers.
 */
#include "common/connection/connection_factory.h"
#include "common/connection/db_connection.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/config/support_contacts.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// This is the line separator of every diagnostic; the tests split and compare on it.
const QString CR = QStringLiteral("\r");

// ui is declared before dm because dm's default initializer takes ui, and members are built in
// declaration order.
struct Fixture {
    TempHome home;
    RecordingUiHooks ui;
    TDMOstravelt dm{Programa::Desktop, ui};

    // The arguments keep ConectarBase's order; the origem flag picks the whole Origem or the whole
    // Destino trio, so the three layers never mix.
    bool conectar(const QString& tipo, const QString& servidor, const QString& base, const QString& usuario,
                  const QString& senha, const QString& charset, const QString& dialeto, bool testar,
                  const QString& versao = {}, bool winAut = false, bool origem = true)
    {
        return dm.ConectarBase(tipo, servidor, base, usuario, senha, charset, dialeto,
                               origem ? &dm.SQLConectionBaseOrigem() : &dm.SQLConectionBaseDestino(), testar, winAut,
                               versao, origem ? &dm.ZConnectionOrigem() : &dm.ZConnectionDestino(),
                               origem ? &dm.ADOConectionOrigem() : &dm.ADOConectionDestino());
    }
};

// The first line of a diagnostic, the error text between header and hints.
QString cabecalho(const QString& diag) { return diag.section(CR, 0, 0); }

}  // namespace

TEST(ConectarBase, OpensTestsAndKeepsEachRealKind)
{
    Fixture f;
    const QString fdb = createFirebirdFile(f.home.path());
    const QString sqlite = createSqliteFile(f.home.path());

    // Firebird embedded (blank host), as the knowledge base connects.
    EXPECT_TRUE(f.dm.ConectarBase(QStringLiteral(" Firebird "), QString(), fdb, QStringLiteral("SYSDBA"),
                                  QStringLiteral("masterkey"), QStringLiteral("ISO8859_1"), QStringLiteral("3"),
                                  &f.dm.SQLConectionBaseOstravelt(), false, false, QString(), nullptr, nullptr));
    // A blank host and a kind padded with spaces still open the embedded file, so surrounding
    // whitespace in the kind is ignored.
    EXPECT_TRUE(f.dm.SQLConectionBaseOstravelt().connected());
    // oQryTMPOstravelt() gives a query bound to that connection; clear() below releases it before
    // more calls.
    QSqlQuery q = f.dm.oQryTMPOstravelt();
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT 1 FROM RDB$DATABASE")));
    q.clear();
    // The path given is recorded in the context snapshot.
    EXPECT_EQ(f.dm.contexto().snapshot().CaminhoNomeBase, fdb);

    // Already open: false, untouched, no message.
    EXPECT_FALSE(f.dm.ConectarBase(QStringLiteral("Firebird"), QString(), QStringLiteral("/elsewhere.fdb"),
                                   QStringLiteral("SYSDBA"), QString(), QString(), QStringLiteral("3"),
                                   &f.dm.SQLConectionBaseOstravelt(), false, false, QString(), nullptr, nullptr));
    // A second call on an open connection returns false and reports nothing; the settings still
    // name the first file, not "/elsewhere.fdb".
    EXPECT_TRUE(f.dm.SQLConectionBaseOstravelt().connected());
    EXPECT_EQ(f.dm.SQLConectionBaseOstravelt().settings().database, fdb);

    // Test mode opens and closes again.
    EXPECT_TRUE(f.conectar(QStringLiteral("SQLite"), {}, sqlite, {}, {}, {}, {}, true));
    EXPECT_FALSE(f.dm.ZConnectionOrigem().connected());
    EXPECT_TRUE(f.conectar(QStringLiteral("SQLite"), {}, sqlite, {}, {}, {}, {}, false));
    EXPECT_TRUE(f.dm.ZConnectionOrigem().connected());
    EXPECT_TRUE(f.ui.erros.isEmpty()) << f.ui.erros.join(QStringLiteral("\n")).toStdString();
}

TEST(ConectarBase, OpensPostgresAndMariaDbServers)
{
    REQUIRE_POSTGRES(pg);
    REQUIRE_MARIADB(my);
    Fixture f;
    // For PostgreSQL the port travels in the dialect slot as text.
    EXPECT_TRUE(f.conectar(QStringLiteral("PostgreSQL"), pg.host, QStringLiteral("postgres"), pg.user, pg.password, {},
                           QString::number(pg.port), false));
    QSqlQuery q(f.dm.ZConnectionOrigem().database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT current_database()")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("postgres"));
    q.clear();
    // This call uses the Destino trio in test mode; the Destino connection must read closed
    // afterwards.
    EXPECT_TRUE(f.conectar(QStringLiteral("MySQL"), my.host, QStringLiteral("ostravelt"), my.user, my.password, {},
                           QString::number(my.port), true, {}, false, false));
    EXPECT_FALSE(f.dm.SQLConectionBaseDestino().connected());
    EXPECT_TRUE(f.ui.erros.isEmpty()) << f.ui.erros.join(QStringLiteral("\n")).toStdString();
}

// A MySQL session reads backslashes as escapes and is strict on every table, even where
// the server was set up otherwise: a value a column cannot hold is an error, never cut.
TEST(ConectarBase, MySqlSessionsAreStrictAndReadBackslashEscapes)
{
    REQUIRE_MARIADB(my);
    ScratchDatabase banco(ScratchDatabase::Server::MariaDB, my);
    // The MyISAM engine covers a non-transactional table, which the comment above says must also
    // be strict.
    execOnMariadb(my, banco.name(), {QStringLiteral("CREATE TABLE CURTA (TXT VARCHAR(3)) ENGINE=MyISAM")});
    // Settings are filled directly, bypassing ConectarBase, with the port again in the dialect
    // field.
    ConnectionSettings s;
    s.kind = QStringLiteral("MySQL");
    s.server = my.host;
    s.dialect = QString::number(my.port);
    s.database = banco.name();
    s.user = my.user;
    s.password = my.password;
    DbConnection c(Layer::DbExpress, QStringLiteral("ConexaoEstrita"));
    // open()'s result is not asserted; if it failed, the query assertions below fail instead.
    c.open(s);
    QSqlQuery q(c.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT @@SESSION.sql_mode")) && q.next());
    EXPECT_TRUE(q.value(0).toString().contains(QStringLiteral("STRICT_ALL_TABLES")));
    EXPECT_FALSE(q.value(0).toString().contains(QStringLiteral("NO_BACKSLASH_ESCAPES")));
    // "abcd" has four characters for a VARCHAR(3), so the insert must fail; a count of 0 then
    // shows nothing was stored cut short.
    EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO CURTA VALUES ('abcd')")));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM CURTA")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}

TEST(ConectarBase, UnknownKindOrOtherLetterCaseDoesNothing)
{
    Fixture f;
    // Matching is case-sensitive: "firebird" and "POSTGRESQL" fail though their proper spellings
    // work, as do empty and unsupported kinds.
    for (const char* tipo : {"firebird", "POSTGRESQL", "", "Sybase", "Excel2007"}) {
        SCOPED_TRACE(tipo);
        EXPECT_FALSE(f.conectar(QString::fromUtf8(tipo), {}, QStringLiteral("/x"), {}, {}, {}, {}, false));
    }
    EXPECT_TRUE(f.ui.erros.isEmpty());
    // The path is stored before the kind is checked, so after the loop the snapshot holds "/x"
    // even though no kind matched.
    EXPECT_EQ(f.dm.contexto().snapshot().CaminhoNomeBase, QStringLiteral("/x")) << "stored before anything else";
}

// Every kind that cannot be reached gives its own diagnostic and leaves the connection closed.
TEST(ConectarBase, FailuresGiveTheKindsDiagnostic)
{
    REQUIRE_POSTGRES(pg);
    REQUIRE_MARIADB(my);
    Fixture f;
    // A path in the temporary home that is never created, so every file-based kind fails to find
    // it.
    const QString ausente = f.home.file(QStringLiteral("ausente"));
    // A local port from closedLocalPort(), used where a case must fail to reach a server.
    const QString porta = QString::number(closedLocalPort());
    struct Caso {
        QString tipo, servidor, base, usuario, senha, charset, dialeto, versao;
        QString cabecalho;     // first line of the diagnostic
        QString primeiraDica;  // first hint line
        QString fechamento;    // closing line before the address
    };
    // The headers differ only in "Erro" versus "exceção"; each kind uses one of them, and Oracle
    // and CSV have their own wording.
    const QString H1 = QStringLiteral("Atenção Ocorreu o Seguinte Erro ao Conectar Base de Dados ");
    const QString H2 = QStringLiteral("Atenção Ocorreu o Seguinte exceção ao Conectar Base de Dados ");
    const QString C1 = QStringLiteral("Dúvidas entre em contato no seguinte e-mail ");
    // Servers are given in each kind's form: Interbase as host/port, SQL Server as host,port, the
    // others with the port in the dialect slot; "54x" is a non-numeric port.
    const QList<Caso> casos = {
        {QStringLiteral("Firebird"), {}, ausente + QStringLiteral(".fdb"), QStringLiteral("SYSDBA"), QStringLiteral("segredo-fb"), {}, QStringLiteral("3"), {},
         H1, QStringLiteral("1 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos."), C1},
        {QStringLiteral("Interbase"), QStringLiteral("127.0.0.1/") + porta, ausente, QStringLiteral("SYSDBA"), QStringLiteral("segredo-ib"), {}, QStringLiteral("3"), {},
         H1, QStringLiteral("1 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos."), C1},
        {QStringLiteral("PostgreSQL"), pg.host, QStringLiteral("postgres"), pg.user, QStringLiteral("senha-errada"), {}, QString::number(pg.port), {},
         H2, QStringLiteral("1 - Verifique o Nome do Servidor."), C1},
        {QStringLiteral("PostgreSQL"), pg.host, QStringLiteral("postgres"), pg.user, pg.password, {}, QStringLiteral("54x"), {},
         H2, QStringLiteral("1 - Verifique o Nome do Servidor."), C1},
        {QStringLiteral("MySQL"), my.host, QStringLiteral("ostravelt"), my.user, QStringLiteral("senha-errada"), {}, QString::number(my.port), {},
         H2, QStringLiteral("1 - Verifique se o Servidor Esta Iniciado."), C1},
        {QStringLiteral("MySQL"), QStringLiteral("127.0.0.1"), QStringLiteral("x"), QStringLiteral("u"), QStringLiteral("segredo-my"), {}, porta, {},
         H2, QStringLiteral("1 - Verifique se o Servidor Esta Iniciado."), C1},
        {QStringLiteral("SQLite"), {}, ausente + QStringLiteral(".sqlite"), {}, {}, {}, {}, {},
         H2, QStringLiteral("1 - Verifique o Caminho do Banco de dados se estão corretos."),
         QStringLiteral("Dúvidas entre em contato no seguinte e-mail: ")},
        {QStringLiteral("SQLServer"), QStringLiteral("127.0.0.1,") + porta, QStringLiteral("master"), QStringLiteral("sa"), QStringLiteral("segredo-ms"), {}, {}, QStringLiteral("2014"),
         H1, QStringLiteral("1 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos."), C1},
        {QStringLiteral("Oracle"), QStringLiteral("127.0.0.1"), QStringLiteral("XE"), QStringLiteral("system"), QStringLiteral("segredo-ora"), {}, porta, {},
         QStringLiteral("Atenção Ocorreu o Seguinte exceção ao Conectar Serviço "), QStringLiteral("1 - Verifique o Nome do Serviço."),
         QStringLiteral("Ainda com problema entre em contato no seguinte e-mail: ")},
        {QStringLiteral("SyBase90"), QStringLiteral("asa9"), ausente + QStringLiteral(".db"), QStringLiteral("dba"), QStringLiteral("segredo-asa"), {}, {}, {},
         H2, QStringLiteral("1 - Verifique se o Servidor Adaptive Server Anywhere Network Server Esta Iniciado."), C1},
        {QStringLiteral("Access"), {}, ausente + QStringLiteral(".mdb"), {}, {}, {}, {}, QStringLiteral("MDB"),
         H2, QStringLiteral("1 - Verifique o Caminho do Banco de dados."), C1},
        {QStringLiteral("Excel"), {}, ausente + QStringLiteral(".xls"), {}, {}, {}, {}, QStringLiteral("XLS"),
         H1, QStringLiteral("1 - Verifique o Caminho do Arquivo Selecionado."), C1},
        {QStringLiteral("Excel"), {}, ausente + QStringLiteral(".xlsx"), {}, {}, {}, {}, QStringLiteral("XLSX"),
         H1, QStringLiteral("1 - Verifique o Caminho do Arquivo Selecionado."), C1},
        {QStringLiteral("CSV"), {}, ausente, {}, {}, {}, QStringLiteral(";"), {},
         QStringLiteral("Atenção Ocorreu o Seguinte Erro ao Conectar caminho "), QStringLiteral("1 - Verifique o Caminho Selecionado."), C1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.tipo + QLatin1Char(' ') + c.dialeto).toStdString());
        // One Fixture serves every case, so the recorded messages are cleared first.
        f.ui.erros.clear();
        EXPECT_FALSE(f.conectar(c.tipo, c.servidor, c.base, c.usuario, c.senha, c.charset, c.dialeto, false, c.versao));
        ASSERT_EQ(f.ui.erros.size(), 1);
        const QString diag = f.ui.erros.first();
        EXPECT_EQ(cabecalho(diag), c.cabecalho);
        const QStringList linhas = diag.split(CR);
        const int causa = linhas.indexOf(QStringLiteral("Possiveis Causa."));
        // The hint marker must be at index 2 or later, leaving room for the header and at least
        // one error line before it.
        ASSERT_GE(causa, 2);
        EXPECT_FALSE(linhas[1].trimmed().isEmpty()) << "the error text follows the header";
        EXPECT_EQ(linhas[causa + 1], c.primeiraDica);
        // The last line is the kind's closing text plus the address; SQLite and Oracle close with
        // a colon, the others without.
        EXPECT_EQ(linhas.last(), c.fechamento + QLatin1String(kEmailSuporte));
        EXPECT_FALSE(diag.contains(QLatin1Char('\n'))) << "lines end with a lone carriage return";
        // Cases without a password skip the check, as does the real PostgreSQL password.
        if (c.senha.size() >= 4 && c.senha != pg.password) {
            EXPECT_FALSE(diag.contains(c.senha)) << "password leaked into the diagnostic";
        }
        // A failure must leave all three layers of the Origem trio closed.
        EXPECT_FALSE(f.dm.SQLConectionBaseOrigem().connected());
        EXPECT_FALSE(f.dm.ZConnectionOrigem().connected());
        EXPECT_FALSE(f.dm.ADOConectionOrigem().connected());
    }
}

TEST(ConectarBase, ParadoxFailureShowsOnlyHeaderAndError)
{
    Fixture f;
    // Paradox takes its version in the version slot; the folder is never created.
    EXPECT_FALSE(f.conectar(QStringLiteral("Paradox"), {}, f.home.file(QStringLiteral("sem-pasta")), {}, {}, {}, {}, false,
                            QStringLiteral("5.x")));
    ASSERT_EQ(f.ui.erros.size(), 1);
    // Paradox gives only the header and the error, with no hints and no closing line.
    EXPECT_EQ(f.ui.erros.first(), QStringLiteral("Atenção Ocorreu o Seguinte Erro ao Conectar Base de Dados \r")
                                      + QStringLiteral("A pasta '%1' não existe.").arg(f.home.file(QStringLiteral("sem-pasta"))));
}

TEST(ConectarBase, FirebirdDiagnosticIsExact)
{
    Fixture f;
    const QString caminho = f.home.file(QStringLiteral("nao-existe.fdb"));
    EXPECT_FALSE(f.dm.ConectarBase(QStringLiteral("Firebird"), {}, caminho, QStringLiteral("SYSDBA"), QStringLiteral("x"),
                                   {}, QStringLiteral("3"), &f.dm.SQLConectionBaseOstravelt(), false, false, {}, nullptr,
                                   nullptr));
    ASSERT_EQ(f.ui.erros.size(), 1);
    const QString erro = f.ui.erros.first().section(CR, 1, 1);
    EXPECT_TRUE(erro.contains(QStringLiteral("nao-existe.fdb"))) << erro.toStdString();
    // The full expected text has six hints; hint 6's continuation line is indented and each line
    // ends with a CR.
    const QString esperado = QStringLiteral("Atenção Ocorreu o Seguinte Erro ao Conectar Base de Dados \r") + erro
        + QStringLiteral("\rPossiveis Causa.\r"
                         "1 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos.\r"
                         "2 - Verifique o Caminho da Base de Dados.\r"
                         "3 - Verifique se a biblioteca cliente (libfbclient.so.2) é compativel com a Versão Instalada do Firebird.\r"
                         "4 - Verifique se os pacotes libfbclient2 e libqt6sql6-ibase estão instalados (e firebird3.0-server-core para uma Base local).\r"
                         "5 - Verifique no firewall (nftables/ufw) do servidor e desta estação se a porta do Firebird (3050 por padrão) está liberada.\r"
                         "6 - Caso retorne o seguinte erro: Error while trying to open file. \r"
                         "      Verifique se o usuário que executa o Ostravelt tem permissão de leitura e escrita no arquivo da Base de Dados e na sua pasta. \r"
                         "Dúvidas entre em contato no seguinte e-mail ")
        + QLatin1String(kEmailSuporte);
    EXPECT_EQ(f.ui.erros.first(), esperado);
}

// No kind's hints send a user of this platform to Windows: libraries are Debian packages,
// the firewall is the server's, files and folders need the user's permissions. The
// numbered hints keep their numbers.
TEST(ConectarBase, DiagnosticHintsSpeakOfThisPlatform)
{
    // These terms are matched case-insensitively anywhere in each diagnostic.
    const QStringList doWindows = {QStringLiteral("Windows"), QStringLiteral("System32"), QStringLiteral("SysWOW64"),
                                   QStringLiteral(".dll"), QStringLiteral(".exe"), QStringLiteral("administrador"),
                                   QStringLiteral("C:\\"), QStringLiteral("32 Bits"), QStringLiteral("Microsoft.ACE")};
    struct Caso {
        DatabaseKind kind;
        QString versao;
        QStringList numeros;   // the hints' numbers, in order
    };
    // Numbering gaps are part of the expected output: SyBase90 skips 2, and Oracle writes "5°" and
    // "6°".
    const QList<Caso> casos = {
        {DatabaseKind::Firebird, {}, {"1", "2", "3", "4", "5", "6"}},
        {DatabaseKind::SQLServer, {}, {"1", "2", "3", "4", "5", "6"}},
        {DatabaseKind::Interbase, {}, {"1", "2", "3"}},
        {DatabaseKind::Excel, QStringLiteral("XLS"), {"1"}},
        {DatabaseKind::Excel, QStringLiteral("XLSX"), {"1", "2", "3"}},
        {DatabaseKind::Access, QStringLiteral("MDB"), {"1", "2", "3"}},
        {DatabaseKind::ODBC, {}, {"1", "2", "3"}},
        {DatabaseKind::SyBase90, {}, {"1", "3", "4", "5", "6"}},
        {DatabaseKind::MySQL, {}, {"1", "2", "3", "4", "5", "6"}},
        {DatabaseKind::PostgreSQL, {}, {"1", "2", "3", "4", "5", "6"}},
        {DatabaseKind::Oracle, {}, {"1", "2", "3", "4", "5°", "6°"}},
        {DatabaseKind::SQLite, {}, {"1", "2", "3"}},
        {DatabaseKind::CSV, {}, {"1"}},
    };
    for (const Caso& c : casos) {
        for (const Programa programa : {Programa::Desktop, Programa::Servico}) {
            SCOPED_TRACE(KindName(c.kind).toStdString() + " " + c.versao.toStdString());
            // The diagnostic is built directly from kind, error text "falhou", program,
            // OS-authentication flag and version, with no connection made.
            const QString texto = MontarDiagnosticoConexao({c.kind, QStringLiteral("falhou"), programa, false, c.versao});
            for (const QString& termo : doWindows)
                EXPECT_FALSE(texto.contains(termo, Qt::CaseInsensitive)) << termo.toStdString() << "\n" << texto.toStdString();
            QStringList numeros;
            const QStringList linhas = texto.split(CR);
            // Only the lines after "Possiveis Causa." are scanned.
            for (const QString& linha : linhas.mid(linhas.indexOf(QStringLiteral("Possiveis Causa.")) + 1)) {
                const QString numero = linha.section(QStringLiteral(" - "), 0, 0);
                // A numbered hint is unindented, contains " - " and has at most two characters
                // before it; "5° - ..." gives "5°", while indented continuation lines and the
                // closing line are skipped.
                if (!linha.startsWith(QLatin1Char(' ')) && linha.contains(QStringLiteral(" - ")) && numero.size() <= 2)
                    numeros << numero;
            }
            // For ODBC the service adds a hint 4, so its list is the desktop list plus "4".
            if (programa == Programa::Servico && c.kind == DatabaseKind::ODBC)
                EXPECT_EQ(numeros, c.numeros + QStringList{QStringLiteral("4")});
            else
                EXPECT_EQ(numeros, c.numeros);
        }
    }
}

TEST(ConectarBase, ServiceDiagnosticsCarryTheServiceLines)
{
    struct Caso {
        DatabaseKind kind;
        bool winAut;
        // The service text must equal the desktop text with this inserted just before the closing
        // line.
        QString esperadoAposDicas;   // what stands between the kind's last common hint and the closing line
    };
    const QList<Caso> casos = {
        {DatabaseKind::SQLServer, true,
         QStringLiteral("7 - Recomenda-se utilizar a forma de autenticação por [SQL Server Autentication] para que o ServiceOstravelt conecte corretamente.\r")},
        {DatabaseKind::SQLServer, false, QStringLiteral("\r")},
        {DatabaseKind::ODBC, false,
         QStringLiteral("4 - Verifique se sua fonte de dados esta registrada como [DSN de Sistema] no arquivo /etc/odbc.ini.\r"
                        "    O [OstraveltService] irá validar conexões de ODBC registras na opção de [DSN de Sistema]. \r")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(KindName(c.kind).toStdString());
        const QString desktop = MontarDiagnosticoConexao({c.kind, QStringLiteral("falhou"), Programa::Desktop, c.winAut, {}});
        const QString servico = MontarDiagnosticoConexao({c.kind, QStringLiteral("falhou"), Programa::Servico, c.winAut, {}});
        const QString fechamento = QStringLiteral("Dúvidas entre em contato no seguinte e-mail ") + QLatin1String(kEmailSuporte);
        ASSERT_TRUE(desktop.endsWith(fechamento));
        // For SQL Server without OS authentication the service adds only an empty line: the
        // desktop text minus the closing, then "\r", then the closing.
        EXPECT_EQ(servico, desktop.chopped(fechamento.size()) + c.esperadoAposDicas + fechamento);
    }
}

TEST(ConectarBase, DriverSettingsFollowEachKindsRules)
{
    // The lambda fills only the fields these checks read; the rest keep their defaults.
    auto args = [](QString tipo, QString serv, QString base, QString versao = {}, bool winAut = false,
                   QString user = {}, QString senha = {}, QString charset = {}, QString dialeto = {}) {
        ArgumentosConexao a;
        a._ATipoConexao = tipo;
        a._ANomeServ = serv;
        a._ACaminhoNomeBase = base;
        a._ADriverVersao = versao;
        a._AWinAutentic = winAut;
        a._AUsuario = user;
        a._ASenha = senha;
        a._ACharSet = charset;
        a._ADialeto = dialeto;
        return a;
    };
    // Firebird database line: path alone without host, host:path with one.
    EXPECT_EQ(ConfiguracaoDriverConexao(DatabaseKind::Firebird, args("Firebird", "  ", "C:\\db\\x.fdb")).params.value(1),
              QStringLiteral("Database=C:\\db\\x.fdb"));
    EXPECT_EQ(ConfiguracaoDriverConexao(DatabaseKind::Firebird, args("Firebird", "srv", "C:\\db\\x.fdb")).params.value(1),
              QStringLiteral("Database=srv:C:\\db\\x.fdb"));
    // SQL Server: OS authentication line; 2014 loads the same client as 2012.
    const DriverConfiguration ms = ConfiguracaoDriverConexao(DatabaseKind::SQLServer, args("SQLServer", "h", "d", "2014", true));
    EXPECT_TRUE(ms.params.contains(QStringLiteral("OS Authentication=True")));
    EXPECT_EQ(ms.vendorLib, QStringLiteral("sqlncli11.dll"));
    // 2008 selects sqlncli10.dll, while 2014 selects sqlncli11.dll.
    EXPECT_EQ(ConfiguracaoDriverConexao(DatabaseKind::SQLServer, args("SQLServer", "h", "d", "2008")).vendorLib,
              QStringLiteral("sqlncli10.dll"));
    // ODBC: the no-transaction flag only for exactly "False".
    for (const auto& [charset, tag] : {std::pair{"False", 1}, {"True", 0}, {"false", 0}, {"", 0}}) {
        SCOPED_TRACE(charset);
        // The transaction flag is passed in the charset slot and read back as the tag from
        // ConfiguracaoConexao.
        EXPECT_EQ(ConfiguracaoConexao(DatabaseKind::ODBC, args("ODBC", {}, "dsn", {}, false, {}, {}, charset)).tag, tag);
    }
    EXPECT_EQ(ConfiguracaoDriverConexao(DatabaseKind::ODBC, args("ODBC", {}, "Vendas")).connectionString,
              QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;Data Source=Vendas"));
    // The dialect ";" becomes the delimiter inside FMT=Delimited(;), and the folder path is
    // quoted.
    EXPECT_EQ(ConfiguracaoDriverConexao(DatabaseKind::CSV, args("CSV", {}, "/dados/csv", {}, false, {}, {}, {}, ";")).connectionString,
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/dados/csv\"; Extended Properties=\"text;HDR=NO;FMT=Delimited(;)\""));
    // For Access the server slot holds the system database path, and the user and password are
    // written into the connection string.
    EXPECT_EQ(ConfiguracaoDriverConexao(DatabaseKind::Access, args("Access", "/sys.mdw", "/a.mdb", "MDB", true, "adm", "pw")).connectionString,
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/a.mdb; Jet OLEDB:System Database=/sys.mdw;User ID=adm;Password=pw;"));
}
