/*
 * Converts between field types, stored type names and short type codes through three constant
 * tables that are searched linearly, with the first matching row winning. kNomesPorTipo gives a
 * name per field type and group of database kinds. kCodigosPorTipo gives each field type's two
 * codes. kNomesArmazenados reads a stored name back into a code or a field type. A lookup that
 * finds no row, or finds an X entry, shows a message through UiHooks and returns an empty text or
 * ftUnknown.
 */
#include "dbaccess/dialect/field_types.h"

#include "common/connection/database_kind.h"
#include "common/config/support_contacts.h"
#include "common/ui/uihooks.h"

#include <array>
#include <optional>

namespace {

using enum TFieldType;

// Columns of the type-name table, one per group of kinds.
enum Coluna { cFirebird, cInterbase, cSQLServerODBCSybase, cExcelCSV, cAccess, cMySQL, cPostgreSQLSQLite, cOracle };
// This must equal the number of Coluna values, because each row's name array is indexed by Coluna;
// a new group of kinds needs one more entry in every row of kNomesPorTipo.
constexpr int kColunas = 8;

// The tests run in order and the first that matches wins. Sybase is matched by prefix, so
// "SyBase90" gives cSQLServerODBCSybase. Any kind not tested here gives nullopt, which
// GetFieldTypeDataBase answers with an empty text and no message.
std::optional<Coluna> colunaDoTipoBase(const QString& tipo)
{
    if (IsKind(tipo, DatabaseKind::Firebird))
        return cFirebird;
    if (IsKind(tipo, DatabaseKind::Interbase))
        return cInterbase;
    if (IsKind(tipo, DatabaseKind::SQLServer) || IsKind(tipo, DatabaseKind::ODBC) || tipo.startsWith(QLatin1String("SyBase")))
        return cSQLServerODBCSybase;
    if (IsKind(tipo, DatabaseKind::Excel) || IsKind(tipo, DatabaseKind::CSV))
        return cExcelCSV;
    if (IsKind(tipo, DatabaseKind::Access))
        return cAccess;
    if (IsKind(tipo, DatabaseKind::MySQL))
        return cMySQL;
    if (IsKind(tipo, DatabaseKind::PostgreSQL) || IsKind(tipo, DatabaseKind::SQLite))
        return cPostgreSQLSQLite;
    if (IsKind(tipo, DatabaseKind::Oracle))
        return cOracle;
    return std::nullopt;
}

// "STRING" stands for "STRING(" + size + ")"; nullptr for no name (the message).
struct LinhaNome {
    TFieldType tipo;
    std::array<const char*, kColunas> nomes;   // Firebird, Interbase, SQLServer/ODBC/Sybase, Excel/CSV, Access, MySQL, PostgreSQL/SQLite, Oracle
};

// The sentinel is recognised by its text, through qstrcmp and not by pointer, so any entry spelled
// "STRING" also gets "(size)" appended.
constexpr const char* S = "STRING";
constexpr const char* X = nullptr;

// For example, an ftString of Size 60 gives "STRING(60)" for every kind, while ftShortint has a
// name only in the MySQL column ("TINYINT"). A field type with no row here, or with X in the
// kind's column, ends in the message.
constexpr LinhaNome kNomesPorTipo[] = {
    {ftString,     {S, S, S, S, S, S, S, S}},
    {ftWideString, {X, X, S, S, S, S, S, S}},
    {ftSmallint,   {"SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT"}},
    {ftInteger,    {"INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER"}},
    {ftAutoInc,    {"INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER"}},
    {ftWord,       {"WORD", "WORD", "WORD", "WORD", "WORD", "WORD", "WORD", "WORD"}},
    {ftBoolean,    {"BOOLEAN", "BOOLEAN", "BOOLEAN", "BOOLEAN", "BOOLEAN", "BOOLEAN", "BOOLEAN", "BOOLEAN"}},
    {ftFloat,      {"FLOAT", "FLOAT", "FLOAT", "FLOAT", "FLOAT", "FLOAT", "FLOAT", "FLOAT"}},
    {ftSingle,     {"FLOAT", "FLOAT", X, X, X, "FLOAT", "FLOAT", "FLOAT"}},
    {ftCurrency,   {"CURRENCY", "CURRENCY", "CURRENCY", "CURRENCY", "CURRENCY", "CURRENCY", "CURRENCY", "CURRENCY"}},
    {ftFMTBcd,     {"CURRENCY", "CURRENCY", "CURRENCY", "CURRENCY", "CURRENCY", "CURRENCY", "CURRENCY", "NUMBER"}},
    {ftBCD,        {"DECIMAL", "BCD", "BCD", "BCD", "BCD", "DECIMAL", "DECIMAL", "DECIMAL"}},
    {ftDate,       {"DATE", "DATE", "DATE", "DATE", "DATE", "DATE", "DATE", "DATE"}},
    {ftTime,       {"TIME", "TIME", "TIME", "TIME", "TIME", "TIME", "TIME", "TIME"}},
    {ftDateTime,   {"DATETIME", "DATETIME", "DATETIME", "DATETIME", "DATETIME", "DATETIME", "DATETIME", "TIMESTAMP"}},
    {ftBytes,      {"BLOB", "BLOB", "TIME", "TIME", "TIME", "BLOB", "BLOB", "BLOB"}},
    {ftVarBytes,   {"TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP"}},
    {ftTimeStamp,  {"TIMESTAMP", "TIMESTAMP", "DATETIME", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP"}},
    {ftBlob,       {"BLOB", "BLOB", "BLOB", "BLOB", "BLOB", "BLOB", "BLOB", "BLOB"}},
    {ftMemo,       {"BLOB", "BLOB", "BLOB", "BLOB", "BLOB", "BLOB", "BLOB", "CLOB"}},
    {ftFmtMemo,    {"BLOB", "BLOB", "BLOB", "BLOB", "BLOB", "BLOB", "BLOB", "CLOB"}},
    {ftWideMemo,   {X, X, X, X, "BLOB", X, "BLOB", "CLOB"}},
    {ftOraBlob,    {X, X, X, X, X, X, X, "BLOB"}},
    {ftOraClob,    {X, X, X, X, X, X, X, "CLOB"}},
    {ftLargeint,   {"BIGINT", "BIGINT", "BIGINT", "BIGINT", "BIGINT", "BIGINT", "BIGINT", "BIGINT"}},
    {ftShortint,   {X, X, X, X, X, "TINYINT", X, X}},
};

// The two codes differ only for large objects: BLOB and memo types give "S" for codigo and "BL"
// for codigoSimples.
struct LinhaCodigo {
    TFieldType tipo;
    const char* codigo;         // F_GetFieldType
    const char* codigoSimples;  // F_GetFieldTypeSimple
};

// Types with no row here, such as ftShortint, ftSingle, ftOraBlob and ftOraClob, make both code
// routines show their message and return an empty text.
constexpr LinhaCodigo kCodigosPorTipo[] = {
    {ftString, "S", "S"},      {ftWideString, "S", "S"}, {ftBytes, "S", "S"},
    {ftBlob, "S", "BL"},       {ftMemo, "S", "BL"},      {ftFmtMemo, "S", "BL"},   {ftWideMemo, "S", "BL"},
    {ftSmallint, "I", "I"},    {ftInteger, "I", "I"},    {ftAutoInc, "I", "I"},    {ftLargeint, "I", "I"},
    {ftWord, "N", "N"},        {ftFloat, "N", "N"},      {ftCurrency, "N", "N"},   {ftBCD, "N", "N"},
    {ftFMTBcd, "N", "N"},      {ftBoolean, "B", "B"},    {ftDate, "D", "D"},       {ftTime, "T", "T"},
    {ftDateTime, "DT", "DT"},  {ftVarBytes, "TS", "TS"}, {ftTimeStamp, "TS", "TS"},
};

struct LinhaNomeArmazenado {
    const char* nome;
    const char* codigo;               // GetFieldTypeRes
    // CLOB and NUMBER have a code but no field type, so GetFieldTypeRes accepts them and
    // GetFieldDataType answers with its message.
    std::optional<TFieldType> tipo;   // GetFieldDataType; none: the message
};

const LinhaNomeArmazenado kNomesArmazenados[] = {
    {"STRING", "S", ftString},      {"BLOB", "BL", ftBlob},          {"CLOB", "BL", std::nullopt},
    {"SMALLINT", "I", ftSmallint},  {"INTEGER", "I", ftInteger},     {"BIGINT", "I", ftLargeint},
    {"TINYINT", "I", ftShortint},   {"FLOAT", "N", ftFloat},         {"CURRENCY", "N", ftCurrency},
    {"BCD", "N", ftBCD},            {"WORD", "N", ftWord},           {"DECIMAL", "N", ftCurrency},
    {"NUMBER", "N", std::nullopt},  {"BOOLEAN", "B", ftBoolean},     {"DATETIME", "DT", ftDateTime},
    {"DATE", "D", ftDate},          {"TIME", "T", ftTime},           {"TIMESTAMP", "TS", ftTimeStamp},
};

QString contato() { return QString::fromLatin1(kEmailSuporte); }

// rotina is appended straight after "não encontrado", so callers pass it with its own leading
// space and brackets; GetFieldTypeDataBase passes an empty text.
QString mensagemCampo(TFieldType tipo, const QString& rotina)
{
    return QStringLiteral("Tipo de campo [") + NomeFieldType(tipo) + QStringLiteral("] não encontrado") + rotina
        + QStringLiteral(". Entre em contato no seguinte e-mail (") + contato() + QStringLiteral(") e relate o problema.");
}

// Here rotina is placed inside the brackets after the name, so callers pass the bare routine name.
QString mensagemNome(const QString& nome, const QString& rotina)
{
    return QStringLiteral("Tipo de campo (") + nome + QStringLiteral(" [") + rotina
        + QStringLiteral("]) não encontrado. Entre em contato no seguinte e-mail (") + contato()
        + QStringLiteral(") e relate o problema.");
}

const LinhaCodigo* linhaCodigo(TFieldType tipo)
{
    for (const LinhaCodigo& l : kCodigosPorTipo)
        if (l.tipo == tipo)
            return &l;
    return nullptr;
}

const LinhaNomeArmazenado* linhaNomeArmazenado(const QString& nome)
{
    // Only the first six characters are tested, so "STRING(60)" and any other name that begins
    // with "STRING" look up "STRING". Every other name must match exactly and case-sensitively:
    // "integer" or "INTEGER " is not found.
    const QString chave = nome.left(6) == QLatin1String("STRING") ? QStringLiteral("STRING") : nome;
    for (const LinhaNomeArmazenado& l : kNomesArmazenados)
        if (chave == QLatin1String(l.nome))
            return &l;
    return nullptr;
}

// Guards every at() below, so the list is only read with an index in range.
bool indiceValido(const TFields& campos, int indice) { return indice >= 0 && indice < campos.size(); }

}  // namespace

// For example, ftString with Size 40 on a PostgreSQL kind gives "STRING(40)". ftWideString on
// Firebird finds its row, meets X and breaks out, so it reaches the same message as a type with no
// row at all.
QString GetFieldTypeDataBase(const TFields& ACampos, int AIndice, const QString& ATipoBase, UiHooks& ui)
{
    const auto coluna = colunaDoTipoBase(ATipoBase);
    if (!coluna || !indiceValido(ACampos, AIndice))
        return QString();
    const TFieldDef& campo = ACampos.at(AIndice);
    for (const LinhaNome& linha : kNomesPorTipo) {
        if (linha.tipo != campo.DataType)
            continue;
        // The Coluna value is used directly as the array index.
        const char* nome = linha.nomes[*coluna];
        if (!nome)
            break;
        if (qstrcmp(nome, S) == 0)
            return QStringLiteral("STRING(%1)").arg(campo.Size);
        return QString::fromLatin1(nome);
    }
    ui.mostrarErro(mensagemCampo(campo.DataType, QString()));
    return QString();
}

QString F_GetFieldType(TFieldType ATipo, UiHooks& ui)
{
    if (const LinhaCodigo* l = linhaCodigo(ATipo))
        return QString::fromLatin1(l->codigo);
    ui.mostrarErro(mensagemCampo(ATipo, QStringLiteral(" [F_GetFieldType]")));
    return QString();
}

QString F_GetFieldTypeSimple(const TFields& ACampos, int AIndice, UiHooks& ui)
{
    if (!indiceValido(ACampos, AIndice))
        return QString();
    // Unlike F_GetFieldType, this reads the type from the field list and returns codigoSimples, so
    // large objects come out as "BL".
    const TFieldType tipo = ACampos.at(AIndice).DataType;
    if (const LinhaCodigo* l = linhaCodigo(tipo))
        return QString::fromLatin1(l->codigoSimples);
    ui.mostrarErro(mensagemCampo(tipo, QStringLiteral(" [F_GetFieldTypeSimple]")));
    return QString();
}

QString GetFieldTypeRes(const QString& ANomeTipo, UiHooks& ui)
{
    if (const LinhaNomeArmazenado* l = linhaNomeArmazenado(ANomeTipo))
        return QString::fromLatin1(l->codigo);
    ui.mostrarErro(mensagemNome(ANomeTipo, QStringLiteral("GetFieldTypeRes")));
    return QString();
}

TFieldType GetFieldDataType(const QString& ANomeTipo, UiHooks& ui)
{
    // The message and ftUnknown cover two cases: a name that is not found, and a name that is
    // found but has no field type (CLOB, NUMBER).
    const LinhaNomeArmazenado* l = linhaNomeArmazenado(ANomeTipo);
    if (l && l->tipo)
        return *l->tipo;
    ui.mostrarErro(mensagemNome(ANomeTipo, QStringLiteral("GetFieldDataType")));
    return TFieldType::ftUnknown;
}
