#include "common/connection/odbc_server.h"

#include <QSqlDriver>
#include <QVariant>
#include <sql.h>
#include <sqlext.h>

#include <iterator>
#include <type_traits>

namespace {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC with 2-byte wide characters");

// Names as drivers report them, matched without regard to case anywhere in the name
// ("MariaDB", "MySQL", "PostgreSQL", "Microsoft SQL Server", "Oracle", "SQLite 3", ...).
struct ServidorConhecido {
    const char* nome;
    DatabaseKind tipo;
};
constexpr ServidorConhecido kServidores[] = {
    {"MariaDB", DatabaseKind::MySQL},
    {"MySQL", DatabaseKind::MySQL},
    {"PostgreSQL", DatabaseKind::PostgreSQL},
    {"SQL Server", DatabaseKind::SQLServer},
    {"Oracle", DatabaseKind::Oracle},
    {"Firebird", DatabaseKind::Firebird},
    {"InterBase", DatabaseKind::Interbase},
    {"SQLite", DatabaseKind::SQLite},
    {"Anywhere", DatabaseKind::SyBase90},
};

}  // namespace

void* HandleOdbc(const QVariant& h)
{
    // QODBC hands its handles out as SQLHANDLE, which unixODBC declares as void*.
    static_assert(std::is_same_v<SQLHANDLE, void*>, "unixODBC declares its handles as void*");
    if (!h.isValid() || (qstrcmp(h.typeName(), "SQLHANDLE") != 0 && qstrcmp(h.typeName(), "void*") != 0))
        return SQL_NULL_HANDLE;
    return *static_cast<const SQLHANDLE*>(h.constData());
}

void* HandleConexaoOdbc(const QSqlDatabase& banco)
{
    if (!banco.isOpen() || banco.driverName() != QLatin1String("QODBC") || !banco.driver())
        return SQL_NULL_HANDLE;
    return HandleOdbc(banco.driver()->handle());
}

QString NomeServidorOdbc(const QSqlDatabase& banco)
{
    const SQLHDBC hdbc = HandleConexaoOdbc(banco);
    SQLWCHAR nome[256] = {};
    SQLSMALLINT tamanho = 0;
    if (hdbc == SQL_NULL_HANDLE || !SQL_SUCCEEDED(SQLGetInfoW(hdbc, SQL_DBMS_NAME, nome, sizeof nome, &tamanho)))
        return {};
    // The length comes in bytes, and may exceed the buffer when the name was cut.
    const qsizetype caracteres = qMin<qsizetype>(tamanho / qsizetype(sizeof(SQLWCHAR)), qsizetype(std::size(nome)) - 1);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(nome), caracteres).trimmed();
}

std::optional<DatabaseKind> TipoDoServidorOdbc(const QString& nomeServidor)
{
    for (const ServidorConhecido& s : kServidores)
        if (nomeServidor.contains(QLatin1String(s.nome), Qt::CaseInsensitive))
            return s.tipo;
    return std::nullopt;
}
