/*
 * Turns the connection arguments into driver settings and opens one of three caller-supplied
 * connections with them. ConectarBase matches the connection-type text against the kind names and
 * picks the connection that serves the kind's layer. It then fills that connection's driver
 * configuration with ConfiguracaoDriverConexao and opens it with the settings from
 * ConfiguracaoConexao. The base path is written into the shared run context before anything else.
 * A failed open closes the connection, masks the password in the error text, shows the kind's
 * diagnostic through the UI hooks and returns false.
 */
#include "common/connection/connection_factory.h"

#include "common/errors/ostravelt_error.h"
#include "common/connection/db_connection.h"
#include "common/runtime/run_context.h"
#include "common/ui/uihooks.h"

namespace {

// The order in which the kind names are tried; the first match wins.
constexpr DatabaseKind kOrdemTipos[] = {
    DatabaseKind::Firebird, DatabaseKind::SQLServer, DatabaseKind::Interbase, DatabaseKind::Excel,
    DatabaseKind::Access,   DatabaseKind::ODBC,      DatabaseKind::SyBase90,  DatabaseKind::MySQL,
    DatabaseKind::PostgreSQL, DatabaseKind::CSV,     DatabaseKind::Paradox,   DatabaseKind::Oracle,
    DatabaseKind::SQLite};

// Builds the parameter lines shared by Firebird and Interbase; only the driver name and the
// isolation key differ. User and password are trimmed, but the character set and dialect are
// copied as given.
QStringList linhasFirebird(const ArgumentosConexao& a, bool interbase)
{
    const QString host = a._ANomeServ.trimmed();
    const QString caminho = a._ACaminhoNomeBase.trimmed();
    QStringList p;
    // With a server, the database is written as server:path. For example, server "srv" and path
    // "/dados/base.fdb" give "Database=srv:/dados/base.fdb". With an empty server, only the path
    // is written.
    p << (interbase ? QStringLiteral("DriverName=Interbase") : QStringLiteral("DriverName=Firebird"))
      << QStringLiteral("Database=") + (host.isEmpty() ? caminho : host + QLatin1Char(':') + caminho)
      << QStringLiteral("User_Name=") + a._AUsuario.trimmed() << QStringLiteral("Password=") + a._ASenha.trimmed()
      << QStringLiteral("ServerCharSet=") + a._ACharSet << QStringLiteral("SQLDialect=") + a._ADialeto
      << QStringLiteral("ErrorResourceFile=") << QStringLiteral("LocaleCode=0000") << QStringLiteral("BlobSize=-1")
      << QStringLiteral("CommitRetain=True") << QStringLiteral("WaitOnLocks=True")
      << (interbase ? QStringLiteral("Interbase TransIsolation=ReadCommited") : QStringLiteral("IsolationLevel=ReadCommited"))
      << QStringLiteral("Trim Char=False");
    return p;
}

}  // namespace

// Each case fills only some fields. Firebird, Interbase, SQL Server, MySQL and Oracle get
// parameter lines. Excel, Access, ODBC, SyBase90, CSV and Paradox get a provider and a connection
// string. PostgreSQL and SQLite get only a protocol and properties, with no server, base or
// credentials written here. A kind outside the switch returns d as default-constructed.
DriverConfiguration ConfiguracaoDriverConexao(DatabaseKind kind, const ArgumentosConexao& a)
{
    DriverConfiguration d;
    const QString serv = a._ANomeServ.trimmed();
    const QString base = a._ACaminhoNomeBase.trimmed();
    const QString user = a._AUsuario.trimmed();
    const QString senha = a._ASenha.trimmed();
    const QString versao = a._ADriverVersao.trimmed();
    switch (kind) {
    case DatabaseKind::Firebird:
        d = {QStringLiteral("FBConnection"), QStringLiteral("Firebird"), QStringLiteral("getSQLDriverINTERBASE"),
             QStringLiteral("dbxfb.dll"), QStringLiteral("fbclient.dll"), linhasFirebird(a, false), {}, {}, {}, {}};
        break;
    case DatabaseKind::Interbase:
        d = {QStringLiteral("IBConnection"), QStringLiteral("Interbase"), QStringLiteral("getSQLDriverINTERBASE"),
             QStringLiteral("dbxint.dll"), QStringLiteral("gds32.dll"), linhasFirebird(a, true), {}, {}, {}, {}};
        break;
    case DatabaseKind::SQLServer:
        d.connectionName = QStringLiteral("MSSQLConnection");
        d.driverName = QStringLiteral("MSSQL");
        d.getDriverFunc = QStringLiteral("getSQLDriverMSSQL");
        d.libraryName = QStringLiteral("dbxmss.dll");
        // The client library follows the driver version: "2008" selects sqlncli10, and "2012" or
        // "2014" selects sqlncli11. Any other version leaves vendorLib as default-constructed.
        if (versao == QLatin1String("2008"))
            d.vendorLib = QStringLiteral("sqlncli10.dll");
        else if (versao == QLatin1String("2012") || versao == QLatin1String("2014"))
            d.vendorLib = QStringLiteral("sqlncli11.dll");
        d.params << QStringLiteral("SchemaOverride=sa.dbo") << QStringLiteral("DriverName=MSSQL")
                 << QStringLiteral("HostName=") + serv << QStringLiteral("Database=") + base
                 << QStringLiteral("User_Name=") + user << QStringLiteral("Password=") + senha
                 << QStringLiteral("BlobSize=-1") << QStringLiteral("ErrorResourceFile=")
                 << QStringLiteral("LocaleCode=0000") << QStringLiteral("MSSQL TransIsolation=ReadCommited")
                 << QStringLiteral("OS Authentication=") + (a._AWinAutentic ? QStringLiteral("True") : QStringLiteral("False"))
                 << QStringLiteral("Prepare SQL=False") << QStringLiteral("ConnectTimeout=60")
                 << QStringLiteral("Mars_Connection=True");
        break;
    case DatabaseKind::MySQL:
        d = {QStringLiteral("MySQLConnection"), QStringLiteral("MySQL"), QStringLiteral("getSQLDriverMYSQL"),
             QStringLiteral("dbxmys.dll"), QStringLiteral("libmysql.dll"), {}, {}, {}, {}, {}};
        // The port comes from the dialect argument, trimmed; Oracle below does the same.
        d.params << QStringLiteral("DriverName=MySQL") << QStringLiteral("HostName=") + serv
                 << QStringLiteral("Database=") + base << QStringLiteral("User_Name=") + user
                 << QStringLiteral("Password=") + senha << QStringLiteral("ServerCharSet=")
                 << QStringLiteral("BlobSize=-1") << QStringLiteral("ErrorResourceFile=")
                 << QStringLiteral("LocaleCode=0000") << QStringLiteral("Compressed=False")
                 << QStringLiteral("Encrypted=False") << QStringLiteral("ConnectTimeout=60")
                 << QStringLiteral("Port=") + a._ADialeto.trimmed();
        break;
    case DatabaseKind::Oracle:
        d = {QStringLiteral("OracleConnection"), QStringLiteral("Oracle"), QStringLiteral("getSQLDriverORACLE"),
             QStringLiteral("dbxora.dll"), QStringLiteral("oci.dll"), {}, {}, {}, {}, {}};
        d.params << QStringLiteral("DriverName=Oracle") << QStringLiteral("HostName=") + serv
                 << QStringLiteral("Database=") + base << QStringLiteral("User_Name=") + user
                 << QStringLiteral("Password=") + senha << QStringLiteral("Port=") + a._ADialeto.trimmed();
        break;
    case DatabaseKind::Excel:
        // A version other than XLS or XLSX leaves both the provider and the connection string
        // unset.
        if (versao == QLatin1String("XLS")) {
            d.provider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
            d.connectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + base
                + QStringLiteral(";Extended Properties=Excel 8.0;Persist Security Info=False");
        } else if (versao == QLatin1String("XLSX")) {
            d.provider = QStringLiteral("Microsoft.ACE.OLEDB.12.0");
            d.connectionString = QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=") + base
                + QStringLiteral(";;Extended Properties=Excel 12.0;Persist Security Info=False");
        }
        break;
    case DatabaseKind::Access:
        if (versao == QLatin1String("MDB")) {
            d.provider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
            d.connectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + base;
            // Without Windows authentication, a non-empty password becomes the database password.
            // With it, the untrimmed server field is written as the system database, and a user
            // and password are added only when a user was given.
            if (!a._AWinAutentic)
                d.connectionString += senha.isEmpty()
                    ? QStringLiteral(";Persist Security Info=False;")
                    : QStringLiteral(";Persist Security Info=False;Jet OLEDB:Database Password=") + senha;
            else if (!user.isEmpty())
                d.connectionString += QStringLiteral("; Jet OLEDB:System Database=") + a._ANomeServ
                    + QStringLiteral(";User ID=") + user + QStringLiteral(";Password=") + senha + QLatin1Char(';');
            else
                d.connectionString += QStringLiteral("; Jet OLEDB:System Database=") + a._ANomeServ + QLatin1Char(';');
        } else if (versao == QLatin1String("ACCDB")) {
            d.provider = QStringLiteral("Microsoft.ACE.OLEDB.12.0");
            d.connectionString = QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=") + base;
            // ACCDB adds text only without Windows authentication; with it, the string ends after
            // the data source.
            if (!a._AWinAutentic)
                d.connectionString += senha.isEmpty()
                    ? QStringLiteral(";Persist Security Info=False;")
                    : QStringLiteral(";Jet OLEDB:Database Password=") + senha + QLatin1Char(';');
        }
        break;
    case DatabaseKind::ODBC:
        d.provider = QStringLiteral("MSDASQL.1");
        // Credentials are written when a user or a password was given; the string leaves them out
        // only when both are empty.
        if (user.isEmpty() && senha.isEmpty())
            d.connectionString = QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;Data Source=") + base;
        else
            d.connectionString = QStringLiteral("Provider=MSDASQL.1;Password=") + senha
                + QStringLiteral(";Persist Security Info=True;User ID=") + user + QStringLiteral(";Data Source=") + base;
        break;
    case DatabaseKind::SyBase90:
        d.provider = QStringLiteral("ASAProv.90");
        // Here the Windows-authentication flag means no credentials are written. The server goes
        // in as Data Source and the base path as Location in both branches.
        if (a._AWinAutentic)
            d.connectionString = QStringLiteral("Provider=ASAProv.90;Persist Security Info=False;Data Source=") + serv
                + QStringLiteral(";Location=") + base;
        else
            d.connectionString = QStringLiteral("Provider=ASAProv.90;Password=") + senha
                + QStringLiteral(";Persist Security Info=True;User ID=") + user + QStringLiteral(";Data Source=") + serv
                + QStringLiteral(";Location=") + base;
        break;
    case DatabaseKind::CSV:
        d.provider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
        // The trimmed dialect argument supplies the delimiter inside FMT=Delimited(...); for
        // example, ";" gives FMT=Delimited(;).
        d.connectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"") + base
            + QStringLiteral("\"; Extended Properties=\"text;HDR=NO;FMT=Delimited(") + a._ADialeto.trimmed()
            + QStringLiteral(")\"");
        break;
    case DatabaseKind::Paradox:
        d.provider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
        // Extended Properties joins the untrimmed connection-type text and the trimmed driver
        // version with a single space.
        d.connectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + base
            + QStringLiteral(";Extended Properties=") + a._ATipoConexao + QLatin1Char(' ') + a._ADriverVersao.trimmed()
            + QStringLiteral(";Jet OLEDB:Database Locking Mode=1;");
        break;
    case DatabaseKind::PostgreSQL:
        d.protocol = QStringLiteral("postgresql");
        d.properties << QStringLiteral("controls_cp=CP_UTF16") << QStringLiteral("AutoEncodeStrings=ON");
        break;
    case DatabaseKind::SQLite:
        d.protocol = QStringLiteral("sqlite");
        d.properties << QStringLiteral("LockingMode=Normal");
        break;
    }
    return d;
}

// Collects the values passed to open(). Server, base, user, password and driver version are
// trimmed; the character set and dialect are copied as given.
ConnectionSettings ConfiguracaoConexao(DatabaseKind kind, const ArgumentosConexao& a)
{
    ConnectionSettings s;
    s.kind = KindName(kind);
    s.server = a._ANomeServ.trimmed();
    s.database = a._ACaminhoNomeBase.trimmed();
    s.user = a._AUsuario.trimmed();
    s.password = a._ASenha.trimmed();
    s.charSet = a._ACharSet;
    s.dialect = a._ADialeto;
    s.driverVersion = a._ADriverVersao.trimmed();
    s.windowsAuthentication = a._AWinAutentic;
    // The tag is 1 only for ODBC when the character-set field is exactly "False", untrimmed; in
    // every other case it is 0.
    s.tag = (kind == DatabaseKind::ODBC && a._ACharSet == QLatin1String("False")) ? 1 : 0;
    return s;
}

bool ConectarBase(const AmbienteConexao& ambiente, const ArgumentosConexao& a, DbConnection* _ASQLConect,
                  DbConnection* _AZConnection, DbConnection* _AADOConnection)
{
    // The base path is stored before the type is checked, so it changes even when this call
    // returns false for an unknown type.
    ambiente.contexto.alterar([&](ContextoExecucao& c) { c.CaminhoNomeBase = a._ACaminhoNomeBase; });

    const QString nomeTipo = a._ATipoConexao.trimmed();
    std::optional<DatabaseKind> kind;
    // The trimmed type text is compared with each kind's name in kOrdemTipos order. A text that
    // matches none returns false without any message.
    for (DatabaseKind k : kOrdemTipos)
        if (nomeTipo == KindName(k)) {
            kind = k;
            break;
        }
    if (!kind)
        return false;

    const Layer layer = LayerOf(*kind);
    // Each layer has its own connection argument. A null one for the chosen layer reaches the
    // throw inside the try.
    DbConnection* conexao = layer == Layer::DbExpress ? _ASQLConect : layer == Layer::Zeos ? _AZConnection : _AADOConnection;
    // Only for the DbExpress layer, a connection that is already connected makes the call return
    // false without closing or reconfiguring it.
    if (layer == Layer::DbExpress && conexao && conexao->connected())
        return false;

    try {
        if (!conexao)
            throw DbConnectionError("Componente de conexão não informado.");
        // Closing first means the driver configuration is replaced only on a closed connection
        // before the new open.
        conexao->close();
        conexao->driverConfiguration() = ConfiguracaoDriverConexao(*kind, a);
        conexao->open(ConfiguracaoConexao(*kind, a));
        // A test closes the connection right after a successful open and still returns true.
        if (a._ATestar)
            conexao->close();
        return true;
    } catch (const std::exception& e) {
        if (conexao)
            conexao->close();
        // The password is masked in its trimmed form, the same form written into the parameters
        // and the settings, before the text is shown or logged.
        const QString mensagem = OcultarSenha(TextoErro(e), a._ASenha.trimmed());
        // The untrimmed driver version is passed on; the diagnostic trims it for its Excel check.
        ambiente.ui.mostrarErro(MontarDiagnosticoConexao(
            {*kind, mensagem, ambiente.programa, a._AWinAutentic, a._ADriverVersao}));
        return false;
    }
}
