/*
 * Maps each of the thirteen database kinds to its exact name and its access layer through one
 * fixed table, which every lookup scans in order. Name lookups are exact and case-sensitive, so
 * "firebird" or " Firebird" finds no kind; callers trim first where they need to.
 */
#include "common/connection/database_kind.h"

#include <array>
#include <utility>

namespace {
// The names carry their length: the kind tests, run for every value a conversion writes,
// compare without measuring them again.
struct Entrada {
    DatabaseKind kind;
    QLatin1StringView nome;
    Layer layer;
};
// The order of this table is the order NomesTiposBase returns, which differs from the enum's
// order.
constexpr std::array<Entrada, 13> kTipos{{
    {DatabaseKind::Firebird, QLatin1StringView("Firebird"), Layer::DbExpress},
    {DatabaseKind::Interbase, QLatin1StringView("Interbase"), Layer::DbExpress},
    {DatabaseKind::SQLServer, QLatin1StringView("SQLServer"), Layer::DbExpress},
    {DatabaseKind::MySQL, QLatin1StringView("MySQL"), Layer::DbExpress},
    {DatabaseKind::Oracle, QLatin1StringView("Oracle"), Layer::DbExpress},
    {DatabaseKind::Excel, QLatin1StringView("Excel"), Layer::Ado},
    {DatabaseKind::Access, QLatin1StringView("Access"), Layer::Ado},
    {DatabaseKind::ODBC, QLatin1StringView("ODBC"), Layer::Ado},
    {DatabaseKind::SyBase90, QLatin1StringView("SyBase90"), Layer::Ado},
    {DatabaseKind::CSV, QLatin1StringView("CSV"), Layer::Ado},
    {DatabaseKind::Paradox, QLatin1StringView("Paradox"), Layer::Ado},
    {DatabaseKind::PostgreSQL, QLatin1StringView("PostgreSQL"), Layer::Zeos},
    {DatabaseKind::SQLite, QLatin1StringView("SQLite"), Layer::Zeos},
}};
}  // namespace

std::optional<DatabaseKind> KindFromName(const QString& nome)
{
    // The first exact match wins; a name that differs in case or spacing gives nullopt.
    for (const Entrada& e : kTipos)
        if (nome == e.nome)
            return e.kind;
    return std::nullopt;
}

QString KindName(DatabaseKind kind)
{
    for (const Entrada& e : kTipos)
        if (e.kind == kind)
            return e.nome;
    // Empty only for a value that is not in the table.
    return {};
}

QStringList NomesTiposBase()
{
    QStringList nomes;
    for (const Entrada& e : kTipos)
        nomes << e.nome;
    return nomes;
}

Layer LayerOf(DatabaseKind kind)
{
    for (const Entrada& e : kTipos)
        if (e.kind == kind)
            return e.layer;
    // A value outside the table falls back to DbExpress instead of failing.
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
    // These four are the kinds that DbConnection::open sends to openStaged and its private SQLite
    // file.
    return kind == DatabaseKind::CSV || kind == DatabaseKind::Excel || kind == DatabaseKind::Paradox
        || kind == DatabaseKind::Access;
}

bool IsKind(const QString& nome, DatabaseKind kind)
{
    // Finds the kind's entry first and compares only with that name, so IsKind("Interbase",
    // DatabaseKind::Firebird) is false.
    for (const Entrada& e : kTipos)
        if (e.kind == kind)
            return nome == e.nome;
    return false;
}

bool IsFirebirdFamily(DatabaseKind kind) { return kind == DatabaseKind::Firebird || kind == DatabaseKind::Interbase; }

bool IsFirebirdFamily(const QString& nome)
{
    return IsKind(nome, DatabaseKind::Firebird) || IsKind(nome, DatabaseKind::Interbase);
}
