/*
 * Lists ODBC data source names through one environment handle. AmbienteOdbc allocates the handle
 * for ODBC 3, and fontes walks one scope with SQLDataSources, starting from that scope's
 * first-fetch constant and continuing with SQL_FETCH_NEXT. GetFontesODBC merges the chosen scopes,
 * filters them by driver name and sorts the result.
 */
#include "dbaccess/connection/odbc_sources.h"

#include <algorithm>
#include <sql.h>
#include <sqlext.h>

namespace {

// An ODBC environment handle for one listing.
class AmbienteOdbc {
public:
    AmbienteOdbc()
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_))) {
            // On a failed allocation the handle stays null: fontes then returns an empty list and
            // the destructor frees nothing.
            env_ = SQL_NULL_HENV;
            return;
        }
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    ~AmbienteOdbc()
    {
        if (env_ != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, env_);
    }
    AmbienteOdbc(const AmbienteOdbc&) = delete;
    AmbienteOdbc& operator=(const AmbienteOdbc&) = delete;

    // Each source of one scope with its driver name.
    QList<QPair<QString, QString>> fontes(SQLUSMALLINT primeira) const
    {
        QList<QPair<QString, QString>> lista;
        if (env_ == SQL_NULL_HENV)
            return lista;
        SQLUSMALLINT direcao = primeira;
        // Room for SQL_MAX_DSN_LENGTH characters at up to four bytes each, plus the terminator,
        // since the name is read as UTF-8.
        SQLCHAR nome[SQL_MAX_DSN_LENGTH * 4 + 1];
        SQLCHAR driver[1024];
        SQLSMALLINT tamNome = 0, tamDriver = 0;
        // A scope holds finitely many sources; the driver manager ends with SQL_NO_DATA.
        while (SQL_SUCCEEDED(SQLDataSources(env_, direcao, nome, sizeof nome, &tamNome, driver, sizeof driver, &tamDriver))) {
            lista << qMakePair(QString::fromUtf8(reinterpret_cast<const char*>(nome)),
                               QString::fromUtf8(reinterpret_cast<const char*>(driver)));
            direcao = SQL_FETCH_NEXT;
        }
        return lista;
    }

private:
    SQLHENV env_ = SQL_NULL_HENV;
};

}  // namespace

QStringList GetFontesODBC(int AEscopo, const QString& ADriver)
{
    const AmbienteOdbc ambiente;
    QStringList nomes;
    // The user scope comes first, so its names precede the machine's before the sort.
    for (const auto& [bit, primeira] : {qMakePair(int(odbcUsuario), SQLUSMALLINT(SQL_FETCH_FIRST_USER)),
                                        qMakePair(int(odbcSistema), SQLUSMALLINT(SQL_FETCH_FIRST_SYSTEM))}) {
        // Example: AEscopo 3 lists both scopes, 2 only the machine's, and 0 lists none.
        if (!(AEscopo & bit))
            continue;
        for (const auto& [nome, driver] : ambiente.fontes(primeira))
            if (ADriver.isEmpty() || driver.contains(ADriver, Qt::CaseSensitive))
                nomes << nome;
    }
    // A stable sort keeps names that compare equal without case, including one listed in both
    // scopes, in their scope order.
    std::stable_sort(nomes.begin(), nomes.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return nomes;
}
