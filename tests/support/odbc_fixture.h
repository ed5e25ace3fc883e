#pragma once
// Private ODBC data-source files for a test: ODBCINI points unixODBC at a user DSN file
// and ODBCSYSINI at a folder with the machine's odbc.ini and a copy of /etc/odbcinst.ini,
// so no test reads or writes the real ones. unixODBC reads those two variables once per
// process, so the files live in one folder per process (removed at exit) and each fixture
// starts them empty and empties them again at its end.
#include "tests/support/test_environment.h"

#include <QList>
#include <QPair>
#include <QString>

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

    QString pasta() const;

private:
    void gravar(Escopo escopo) const;

    QList<QPair<QString, QStringList>> usuario_, sistema_;   // name -> lines
};
