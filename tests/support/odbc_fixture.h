#pragma once
// Private ODBC data-source files for a test: ODBCINI points unixODBC at a user DSN file
// and ODBCSYSINI at a folder with the machine's odbc.ini and a copy of /etc/odbcinst.ini,
// so no test reads or writes the real ones. Both variables are restored at the end.
// Add every source before the first ODBC call of the test: the driver manager may keep
// what it has read.
#include "tests/support/test_environment.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

class OdbcFixture {
public:
    enum class Escopo { Usuario, Sistema };

    OdbcFixture();
    ~OdbcFixture();
    OdbcFixture(const OdbcFixture&) = delete;
    OdbcFixture& operator=(const OdbcFixture&) = delete;

    void adicionar(Escopo escopo, const QString& nome, const QString& driver,
                   const QList<QPair<QString, QString>>& atributos = {});

    // Sources through the drivers the tests use.
    void sqlite(Escopo escopo, const QString& nome, const QString& arquivo);                  // "SQLite3"
    void postgres(Escopo escopo, const QString& nome, const ServerCoordinates& c, const QString& base);   // "PostgreSQL Unicode"
    void mariadb(Escopo escopo, const QString& nome, const ServerCoordinates& c, const QString& base);    // "MariaDB Unicode"

    QString pasta() const { return dir_.path(); }

private:
    void gravar(Escopo escopo) const;

    QTemporaryDir dir_;
    QList<QPair<QString, QStringList>> usuario_, sistema_;   // name -> lines
    QByteArray odbcIniAnterior_, odbcSysIniAnterior_;
    bool tinhaOdbcIni_, tinhaOdbcSysIni_;
};
