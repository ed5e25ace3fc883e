/*
 * Gives tests private unixODBC configuration files. pastaDoProcesso builds one temporary folder
 * per process on first use and copies the system driver registry into it with CommLog turned off.
 * It also points ODBCINI and ODBCSYSINI at that folder. An OdbcFixture keeps the user and system
 * data sources in usuario_ and sistema_, and gravar rewrites the matching whole file after each
 * change. The constructor writes both files empty and the destructor clears and rewrites them, so
 * sources from one test do not reach the next.
 */
#include "tests/support/odbc_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

// The process's ODBC folder, prepared and announced to unixODBC on first use.
const QTemporaryDir& pastaDoProcesso()
{
    // Static so the folder outlives every fixture and is removed only when the process ends; the
    // environment variables set below keep pointing at it.
    static QTemporaryDir dir;
    // The lambda runs once under static-initialization rules; if it throws, preparada stays
    // uninitialized and the next call tries again.
    static const bool preparada = [] {
        QDir(dir.path()).mkpath(QStringLiteral("sistema"));
        QFile origem(QStringLiteral("/etc/odbcinst.ini"));
        QFile copia(dir.filePath(QStringLiteral("sistema/odbcinst.ini")));
        if (!origem.open(QIODevice::ReadOnly) || !copia.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot copy /etc/odbcinst.ini (are the ODBC driver packages installed?)");
        // psqlODBC is registered with CommLog=1 and, with it, still writes a log file into
        // /tmp at disconnection even when the data source says CommLog=0.
        QByteArray drivers = origem.readAll();
        // A plain byte replacement over the whole file, so every driver section holding CommLog=1
        // is changed, not only psqlODBC's.
        drivers.replace("CommLog=1", "CommLog=0");
        copia.write(drivers);
        // The user file need not exist yet, because gravar creates it; both variables are set
        // here, before any fixture writes its files.
        qputenv("ODBCINI", QFile::encodeName(dir.filePath(QStringLiteral("usuario-odbc.ini"))));
        qputenv("ODBCSYSINI", QFile::encodeName(dir.filePath(QStringLiteral("sistema"))));
        return true;
    }();
    Q_UNUSED(preparada);
    return dir;
}

}  // namespace

OdbcFixture::OdbcFixture()
{
    // Called first so the folder and the environment exist before gravar writes into them.
    pastaDoProcesso();
    // Truncates both files, dropping any source an earlier fixture left behind.
    gravar(Escopo::Usuario);
    gravar(Escopo::Sistema);
}

OdbcFixture::~OdbcFixture()
{
    // Emptied first, so the rewrite below leaves both files with no sections.
    usuario_.clear();
    sistema_.clear();
    // Exceptions are swallowed because a destructor must not throw.
    try {
        gravar(Escopo::Usuario);
        gravar(Escopo::Sistema);
    } catch (...) {
        // the folder goes with the process anyway
    }
}

QString OdbcFixture::pasta() const { return pastaDoProcesso().path(); }

void OdbcFixture::adicionar(Escopo escopo, const QString& nome, const QString& driver,
                            const QList<QPair<QString, QString>>& atributos)
{
    // The Driver line comes first; each attribute follows as key=value in the given order, e.g.
    // Database=/tmp/x.db.
    QStringList linhas{QStringLiteral("Driver=") + driver};
    for (const auto& [chave, valor] : atributos)
        linhas << chave + QLatin1Char('=') + valor;
    (escopo == Escopo::Usuario ? usuario_ : sistema_) << qMakePair(nome, linhas);
    // The whole file for this scope is rewritten, so the new source appears after earlier ones; a
    // repeated name adds a second section with the same header.
    gravar(escopo);
}

void OdbcFixture::gravar(Escopo escopo) const
{
    const QDir dir(pasta());
    const QString arquivo = escopo == Escopo::Usuario ? dir.filePath(QStringLiteral("usuario-odbc.ini"))
                                                      : dir.filePath(QStringLiteral("sistema/odbc.ini"));
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + arquivo).toStdString());
    QByteArray texto;
    for (const auto& [nome, linhas] : (escopo == Escopo::Usuario ? usuario_ : sistema_))
        texto += '[' + nome.toUtf8() + "]\n" + linhas.join(QLatin1Char('\n')).toUtf8() + "\n\n";
    f.write(texto);
}

void OdbcFixture::sqlite(Escopo escopo, const QString& nome, const QString& arquivo)
{
    // The driver name has to match a section of the copied odbcinst.ini.
    adicionar(escopo, nome, QStringLiteral("SQLite3"), {{QStringLiteral("Database"), arquivo}});
}

void OdbcFixture::postgres(Escopo escopo, const QString& nome, const ServerCoordinates& c, const QString& base)
{
    // Debian registers psqlODBC with CommLog=1, which writes a log file per process into /tmp.
    adicionar(escopo, nome, QStringLiteral("PostgreSQL Unicode"),
              {{QStringLiteral("Servername"), c.host},
               {QStringLiteral("Port"), QString::number(c.port)},
               {QStringLiteral("Database"), base},
               {QStringLiteral("CommLog"), QStringLiteral("0")},
               {QStringLiteral("Debug"), QStringLiteral("0")}});
}

void OdbcFixture::mariadb(Escopo escopo, const QString& nome, const ServerCoordinates& c, const QString& base)
{
    // Unlike postgres, no logging attributes are passed.
    adicionar(escopo, nome, QStringLiteral("MariaDB Unicode"),
              {{QStringLiteral("Server"), c.host},
               {QStringLiteral("Port"), QString::number(c.port)},
               {QStringLiteral("Database"), base}});
}
