#include "common/connection/database_kind.h"

#include <array>
#include <utility>

namespace {
struct Entrada {
    DatabaseKind kind;
    const char* nome;
    Layer layer;
};
constexpr std::array<Entrada, 13> kTipos{{
    {DatabaseKind::Firebird, "Firebird", Layer::DbExpress},
    {DatabaseKind::Interbase, "Interbase", Layer::DbExpress},
    {DatabaseKind::SQLServer, "SQLServer", Layer::DbExpress},
    {DatabaseKind::MySQL, "MySQL", Layer::DbExpress},
    {DatabaseKind::Oracle, "Oracle", Layer::DbExpress},
    {DatabaseKind::Excel, "Excel", Layer::Ado},
    {DatabaseKind::Access, "Access", Layer::Ado},
    {DatabaseKind::ODBC, "ODBC", Layer::Ado},
    {DatabaseKind::SyBase90, "SyBase90", Layer::Ado},
    {DatabaseKind::CSV, "CSV", Layer::Ado},
    {DatabaseKind::Paradox, "Paradox", Layer::Ado},
    {DatabaseKind::PostgreSQL, "PostgreSQL", Layer::Zeos},
    {DatabaseKind::SQLite, "SQLite", Layer::Zeos},
}};
}  // namespace

std::optional<DatabaseKind> KindFromName(const QString& nome)
{
    for (const Entrada& e : kTipos)
        if (nome == QLatin1String(e.nome))
            return e.kind;
    return std::nullopt;
}

QString KindName(DatabaseKind kind)
{
    for (const Entrada& e : kTipos)
        if (e.kind == kind)
            return QLatin1String(e.nome);
    return {};
}

QStringList NomesTiposBase()
{
    QStringList nomes;
    for (const Entrada& e : kTipos)
        nomes << QLatin1String(e.nome);
    return nomes;
}

Layer LayerOf(DatabaseKind kind)
{
    for (const Entrada& e : kTipos)
        if (e.kind == kind)
            return e.layer;
    return Layer::DbExpress;
}

std::optional<Layer> LayerOfName(const QString& nome)
{
    if (const auto kind = KindFromName(nome))
        return LayerOf(*kind);
    return std::nullopt;
}

bool IsStagedKind(DatabaseKind kind)
{
    return kind == DatabaseKind::CSV || kind == DatabaseKind::Excel || kind == DatabaseKind::Paradox
        || kind == DatabaseKind::Access;
}

bool IsKind(const QString& nome, DatabaseKind kind)
{
    for (const Entrada& e : kTipos)
        if (e.kind == kind)
            return nome == QLatin1String(e.nome);
    return false;
}

bool IsFirebirdFamily(DatabaseKind kind) { return kind == DatabaseKind::Firebird || kind == DatabaseKind::Interbase; }

bool IsFirebirdFamily(const QString& nome)
{
    return IsKind(nome, DatabaseKind::Firebird) || IsKind(nome, DatabaseKind::Interbase);
}
