/*
 * Holds the rules' column-type table and its corrections as constant data, and answers lookups by
 * field type and target kind. A kind's name is first turned into a DestinoDDL by scanning
 * kDestinosDDL. That enum value then indexes the per-kind arrays directly, so each array's order
 * must follow the enum's order. ModeloTipoColuna searches the corrections first and falls back to
 * the table; ModeloExatoSemPrecisao and LimitesDoDestino give the per-kind values that the column
 * builder applies on top of a template. Everything here is only read after it is built.
 */
#include "dbaccess/ddl/column_type_table.h"

#include <array>

namespace {

using enum TFieldType;

// Count of target kinds. Every per-kind array below is sized by it, so a kind added to DestinoDDL
// needs an entry in each of them.
constexpr int kDestinos = 8;

// Pairs a kind with the exact name callers pass as the target type; DestinoDDLDoTipo compares with
// QString's case-sensitive equality.
struct DestinoNome {
    DestinoDDL destino;
    const char* tipo;
};
// Listed in enum order, though lookup in this array goes by name, so only the names matter here.
constexpr std::array<DestinoNome, kDestinos> kDestinosDDL{{
    {DestinoDDL::Firebird, "Firebird"},
    {DestinoDDL::SQLServer, "SQLServer"},
    {DestinoDDL::MySQL, "MySQL"},
    {DestinoDDL::Interbase, "Interbase"},
    {DestinoDDL::PostgreSQL, "PostgreSQL"},
    {DestinoDDL::Oracle, "Oracle"},
    {DestinoDDL::SQLite, "SQLite"},
    {DestinoDDL::ODBC, "ODBC"},
}};

// Shared by the Firebird and Interbase cells: sub type 0 is used for binary columns, sub type 1
// for text columns.
constexpr const char* B0 = "BLOB SUB_TYPE 0 SEGMENT SIZE 80";
constexpr const char* B1 = "BLOB SUB_TYPE 1 SEGMENT SIZE 80";

// The rules' table, cell for cell. Columns: Firebird, SQLServer, MySQL, Interbase,
// PostgreSQL, Oracle, SQLite, ODBC.
struct LinhaTipoColuna {
    // Up to three field types share a row. The ftUnknown padding is never matched, because
    // ModeloTipoColunaTabela returns early for ftUnknown.
    std::array<TFieldType, 3> tipos;   // ftUnknown fills unused places
    // Indexed by the DestinoDDL value cast to a size, so position i must be the kind with enum
    // value i; for example, index 5 is Oracle's cell.
    std::array<const char*, kDestinos> modelos;
};

// Searched front to back, and the first row listing a field type answers; as written, each field
// type appears in one row only. Cells may hold {n}, which the caller fills with a size or scale. A
// field type with no row gets no template.
constexpr LinhaTipoColuna kTabelaTipos[] = {
    {{ftString, ftWideString, ftUnknown},
     {"VARCHAR({n})", "VARCHAR({n})", "VARCHAR({n})", "VARCHAR({n})", "VARCHAR({n})", "VARCHAR2({n} BYTE)", "VARCHAR({n})",
      "VARCHAR({n})"}},
    {{ftSmallint, ftUnknown, ftUnknown},
     {"SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT"}},
    {{ftInteger, ftAutoInc, ftUnknown},
     {"INTEGER", "INT", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER"}},
    {{ftShortint, ftUnknown, ftUnknown},
     {"INTEGER", "INT", "TINYINT({n})", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER"}},
    {{ftWord, ftUnknown, ftUnknown}, {"WORD", "WORD", "WORD", "WORD", "WORD", "UROWID", "WORD", "WORD"}},
    {{ftBoolean, ftUnknown, ftUnknown},
     {"BOOLEAN", "BOOLEAN", "BOOLEAN", "BOOLEAN", "BOOLEAN", "BOOLEAN", "BOOLEAN", "BOOLEAN"}},
    {{ftFloat, ftSingle, ftUnknown}, {"FLOAT", "FLOAT", "FLOAT", "FLOAT", "FLOAT", "FLOAT", "REAL", "REAL"}},
    {{ftCurrency, ftUnknown, ftUnknown},
     {"NUMERIC(18,{n})", "NUMERIC(18,{n})", "NUMERIC(18,{n})", "NUMERIC(18,{n})", "NUMERIC(18,{n})", "NUMERIC(18,{n})",
      "NUMERIC(18, {n})", "NUMERIC(18, {n})"}},
    {{ftBCD, ftUnknown, ftUnknown},
     {"DECIMAL(18,{n})", "DECIMAL(18,{n})", "DECIMAL(18,{n})", "DECIMAL(18,{n})", "DECIMAL(18,{n})", "DECIMAL(18,{n})",
      "DECIMAL(18, {n})", "DECIMAL(18, {n})"}},
    {{ftFMTBcd, ftUnknown, ftUnknown},
     {"DECIMAL(18,{n})", "NUMERIC(18,{n})", "DECIMAL(18,{n})", "DECIMAL(18,{n})", "DECIMAL(18,{n})", "DECIMAL(18,{n})",
      "DECIMAL(18, {n})", "DECIMAL(18, {n})"}},
    {{ftDate, ftUnknown, ftUnknown}, {"DATE", "DATE", "DATE", "DATE", "DATE", "DATE", "DATE", "DATE"}},
    {{ftTime, ftUnknown, ftUnknown}, {"TIME", "TIME", "TIME", "TIME", "TIME", "TIME", "TIME", "TIME"}},
    {{ftDateTime, ftUnknown, ftUnknown},
     {"TIMESTAMP", "DATETIME", "DATETIME", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "DATETIME", "DATETIME"}},
    {{ftTimeStamp, ftUnknown, ftUnknown},
     {"TIMESTAMP", "DATETIME", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "DATETIME", "DATETIME"}},
    {{ftVarBytes, ftUnknown, ftUnknown},
     {"TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "DATETIME", "DATETIME"}},
    {{ftBytes, ftUnknown, ftUnknown}, {B0, "BIT", "BLOB", B0, "TEXT", "BLOB", "BLOB", "BLOB"}},
    {{ftBlob, ftUnknown, ftUnknown}, {B1, "VARCHAR(MAX)", "BLOB", B1, "TEXT", "BLOB", "TEXT", "TEXT"}},
    {{ftMemo, ftFmtMemo, ftWideMemo}, {B1, "VARCHAR(MAX)", "BLOB", B1, "TEXT", "CLOB", "TEXT", "TEXT"}},
    {{ftOraBlob, ftUnknown, ftUnknown}, {B1, "VARCHAR(MAX)", "BLOB", B1, "TEXT", "BLOB", "TEXT", "TEXT"}},
    {{ftOraClob, ftUnknown, ftUnknown}, {B1, "VARCHAR(MAX)", "BLOB", B1, "BYTEA", "CLOB", "BLOB", "BLOB"}},
    {{ftLargeint, ftUnknown, ftUnknown},
     {"BIGINT", "BIGINT", "BIGINT", "SMALLINT", "BIGINT", "NUMBER(*,0)", "BIGINT", "BIGINT"}},
};

using D = DestinoDDL;

// Reason texts shared by several corrections. ModeloTipoColuna reads only the modelo of an entry,
// so the reasons never reach the generated DDL.
constexpr const char* kSemTipo = "no such type in this database: the statement is refused";
constexpr const char* kBinario = "binary values in a text type are decoded or refused; a binary type keeps every byte";
constexpr const char* kTextoUnicode = "VARCHAR keeps only the server code page; texts beyond it would be changed";
constexpr const char* kPrecisao = "exact numbers keep the source's digits where the target holds more than 18";
constexpr const char* kFracoes = "without fractional digits the column rounds the source's fractions of a second";

// Each entry replaces one (field type, kind) cell of kTabelaTipos, and only the first match
// counts. For example, ftCurrency on SQLServer gives NUMERIC({p},{n}) instead of the table's
// NUMERIC(18,{n}), so the caller must fill {p}. The ftWord and ftVarBytes entries cover all eight
// kinds, so ModeloTipoColuna never returns their table cells. Being a QList, this is built at
// program start, not at compile time.
const QList<CorrecaoTipoColuna> kCorrecoes = {
    {ftString, D::SQLServer, "NVARCHAR({n})", kTextoUnicode},
    {ftWideString, D::SQLServer, "NVARCHAR({n})", kTextoUnicode},
    {ftString, D::Oracle, "VARCHAR2({n} CHAR)", "a length in bytes holds fewer accented characters than the source"},
    {ftWideString, D::Oracle, "VARCHAR2({n} CHAR)", "a length in bytes holds fewer accented characters than the source"},
    {ftShortint, D::MySQL, "TINYINT", "a shortint has no display width; TINYINT(1) would be read back as a Boolean"},
    {ftWord, D::Firebird, "INTEGER", kSemTipo},
    {ftWord, D::SQLServer, "INT", kSemTipo},
    {ftWord, D::MySQL, "INTEGER", kSemTipo},
    {ftWord, D::Interbase, "INTEGER", kSemTipo},
    {ftWord, D::PostgreSQL, "INTEGER", kSemTipo},
    {ftWord, D::Oracle, "INTEGER", "UROWID holds row addresses, not numbers"},
    {ftWord, D::SQLite, "INTEGER", "WORD would give the column no integer affinity"},
    {ftWord, D::ODBC, "INTEGER", kSemTipo},
    {ftBoolean, D::SQLServer, "BIT", kSemTipo},
    {ftBoolean, D::Oracle, "NUMBER(1)", kSemTipo},
    {ftFloat, D::Firebird, "DOUBLE PRECISION", "FLOAT is single precision there and would lose digits"},
    {ftFloat, D::Interbase, "DOUBLE PRECISION", "FLOAT is single precision there and would lose digits"},
    {ftFloat, D::MySQL, "DOUBLE", "FLOAT is single precision there and would lose digits"},
    {ftCurrency, D::SQLServer, "NUMERIC({p},{n})", kPrecisao},
    {ftCurrency, D::MySQL, "NUMERIC({p},{n})", kPrecisao},
    {ftCurrency, D::PostgreSQL, "NUMERIC({p},{n})", kPrecisao},
    {ftCurrency, D::Oracle, "NUMERIC({p},{n})", kPrecisao},
    {ftBCD, D::SQLServer, "DECIMAL({p},{n})", kPrecisao},
    {ftBCD, D::MySQL, "DECIMAL({p},{n})", kPrecisao},
    {ftBCD, D::PostgreSQL, "DECIMAL({p},{n})", kPrecisao},
    {ftBCD, D::Oracle, "DECIMAL({p},{n})", kPrecisao},
    {ftFMTBcd, D::SQLServer, "NUMERIC({p},{n})", kPrecisao},
    {ftFMTBcd, D::MySQL, "DECIMAL({p},{n})", kPrecisao},
    {ftFMTBcd, D::PostgreSQL, "DECIMAL({p},{n})", kPrecisao},
    {ftFMTBcd, D::Oracle, "DECIMAL({p},{n})", kPrecisao},
    {ftTime, D::MySQL, "TIME(6)", kFracoes},
    {ftTime, D::Oracle, "TIMESTAMP", kSemTipo},
    {ftDateTime, D::SQLServer, "DATETIME2", "DATETIME holds no date before 1753 and rounds milliseconds"},
    {ftDateTime, D::MySQL, "DATETIME(6)", kFracoes},
    {ftTimeStamp, D::SQLServer, "DATETIME2", "DATETIME holds no date before 1753 and rounds milliseconds"},
    {ftTimeStamp, D::MySQL, "DATETIME(6)", "TIMESTAMP holds no date before 1970 nor after 2038 and shifts time zones"},
    {ftVarBytes, D::Firebird, B0, kBinario},
    {ftVarBytes, D::SQLServer, "VARBINARY(MAX)", kBinario},
    {ftVarBytes, D::MySQL, "LONGBLOB", kBinario},
    {ftVarBytes, D::Interbase, B0, kBinario},
    {ftVarBytes, D::PostgreSQL, "BYTEA", kBinario},
    {ftVarBytes, D::Oracle, "BLOB", kBinario},
    {ftVarBytes, D::SQLite, "BLOB", kBinario},
    {ftVarBytes, D::ODBC, "BLOB", kBinario},
    {ftBytes, D::SQLServer, "VARBINARY(MAX)", kBinario},
    {ftBytes, D::MySQL, "LONGBLOB", "BLOB holds 64 KB at most"},
    {ftBytes, D::PostgreSQL, "BYTEA", kBinario},
    {ftBlob, D::Firebird, B0, kBinario},
    {ftBlob, D::SQLServer, "VARBINARY(MAX)", kBinario},
    {ftBlob, D::MySQL, "LONGBLOB", "BLOB holds 64 KB at most"},
    {ftBlob, D::Interbase, B0, kBinario},
    {ftBlob, D::PostgreSQL, "BYTEA", kBinario},
    {ftBlob, D::SQLite, "BLOB", kBinario},
    {ftBlob, D::ODBC, "BLOB", kBinario},
    {ftMemo, D::SQLServer, "NVARCHAR(MAX)", kTextoUnicode},
    {ftFmtMemo, D::SQLServer, "NVARCHAR(MAX)", kTextoUnicode},
    {ftWideMemo, D::SQLServer, "NVARCHAR(MAX)", kTextoUnicode},
    {ftMemo, D::MySQL, "LONGTEXT", "BLOB is binary and holds 64 KB at most: texts come back as bytes"},
    {ftFmtMemo, D::MySQL, "LONGTEXT", "BLOB is binary and holds 64 KB at most: texts come back as bytes"},
    {ftWideMemo, D::MySQL, "LONGTEXT", "BLOB is binary and holds 64 KB at most: texts come back as bytes"},
    {ftOraBlob, D::Firebird, B0, kBinario},
    {ftOraBlob, D::SQLServer, "VARBINARY(MAX)", kBinario},
    {ftOraBlob, D::MySQL, "LONGBLOB", "BLOB holds 64 KB at most"},
    {ftOraBlob, D::Interbase, B0, kBinario},
    {ftOraBlob, D::PostgreSQL, "BYTEA", kBinario},
    {ftOraBlob, D::SQLite, "BLOB", kBinario},
    {ftOraBlob, D::ODBC, "BLOB", kBinario},
    {ftOraClob, D::SQLServer, "NVARCHAR(MAX)", kTextoUnicode},
    {ftOraClob, D::MySQL, "LONGTEXT", "BLOB is binary and holds 64 KB at most: texts come back as bytes"},
    {ftOraClob, D::PostgreSQL, "TEXT", "BYTEA reads backslashes in text as escapes and gives bytes back"},
    {ftOraClob, D::SQLite, "TEXT", "a text column declared BLOB is read back as binary"},
    {ftOraClob, D::ODBC, "TEXT", "a text column declared BLOB is read back as binary"},
    {ftLargeint, D::Interbase, "NUMERIC(18,0)", "SMALLINT holds 16 bits of a 64-bit integer"},
};

// Shared by the kinds whose exact types stop at 18 digits: with NUMERIC(18,6), 18 − 6 leaves 12
// integer digits.
constexpr const char* kDezoitoDigitos = "18 digits at most: a scale of 6 leaves 12 before the point; values beyond are refused";

// Indexed by DestinoDDL in enum order, as the trailing comments mark. The entries are complete
// types with no {n} or {p}, and the column builder writes them unfilled.
constexpr std::array<ExatoSemPrecisao, kDestinos> kExatosSemPrecisao{{
    {"NUMERIC(18,6)", kDezoitoDigitos},                                         // Firebird
    {"DECIMAL(38,10)", "38 digits at most: 28 before the point and 10 after"}, // SQLServer
    {"DECIMAL(65,30)", "65 digits at most: 35 before the point and 30 after"}, // MySQL
    {"NUMERIC(18,6)", kDezoitoDigitos},                                         // Interbase
    {"NUMERIC", "a numeric without precision keeps every digit it is given"},  // PostgreSQL
    {"NUMBER", "a number without precision keeps 38 digits at any scale"},     // Oracle
    {"NUMERIC", "the column keeps any number, as its source declared it"},     // SQLite
    {"DECIMAL(18, 6)", kDezoitoDigitos},                                        // ODBC: unknown server
}};

// Indexed by DestinoDDL. The Firebird and MySQL VARCHAR limits are the byte limits in the comments
// divided by 4 bytes per character, rounded down: 32765 / 4 gives 8191 and 65535 / 4 gives 16383.
constexpr std::array<LimitesDestino, kDestinos> kLimites{{
    {8191, B1, 18},                      // Firebird: 32765 bytes, 4 per character in UTF8
    {4000, "NVARCHAR(MAX)", 38},         // SQLServer
    {16383, "LONGTEXT", 65},             // MySQL: 65535 bytes, 4 per character in utf8mb4
    {8191, B1, 18},                      // Interbase
    {10485760, "TEXT", 1000},            // PostgreSQL
    {4000, "CLOB", 38},                  // Oracle
    {0, "TEXT", 18},                     // SQLite: no limit; exact numbers kept as written
    {0, "TEXT", 18},                     // ODBC: unknown server
}};

}  // namespace

// Any other spelling of the name, including other letter case or surrounding spaces, gives
// nullopt, which TipoColunaCreateTable turns into empty type text.
std::optional<DestinoDDL> DestinoDDLDoTipo(const QString& tipo)
{
    for (const DestinoNome& d : kDestinosDDL)
        if (tipo == QLatin1String(d.tipo))
            return d.destino;
    return std::nullopt;
}

// Checks all three slots of every row. The cell is converted from Latin-1, so templates must stay
// within Latin-1.
std::optional<QString> ModeloTipoColunaTabela(TFieldType tipo, DestinoDDL destino)
{
    // ftUnknown also pads unused slots, so without this early return it would match the first
    // row's padding and get VARCHAR({n}).
    if (tipo == ftUnknown)
        return std::nullopt;
    for (const LinhaTipoColuna& linha : kTabelaTipos)
        for (TFieldType t : linha.tipos)
            if (t == tipo)
                return QString::fromLatin1(linha.modelos[static_cast<std::size_t>(destino)]);
    return std::nullopt;
}

// A reference to the static list, valid for the program's whole run.
const QList<CorrecaoTipoColuna>& CorrecoesTipoColuna() { return kCorrecoes; }

// Corrections take precedence: ftWord on SQLite gives INTEGER here, where the table says WORD.
// Only when no correction names the pair does the table answer, and it gives nullopt for an
// unmapped field type.
std::optional<QString> ModeloTipoColuna(TFieldType tipo, DestinoDDL destino)
{
    for (const CorrecaoTipoColuna& c : kCorrecoes)
        if (c.tipo == tipo && c.destino == destino)
            return QString::fromLatin1(c.modelo);
    return ModeloTipoColunaTabela(tipo, destino);
}

// There is no bounds check, so destino must be one of the eight enum values; DestinoDDLDoTipo only
// ever produces those.
const ExatoSemPrecisao& ModeloExatoSemPrecisao(DestinoDDL destino)
{
    return kExatosSemPrecisao[static_cast<std::size_t>(destino)];
}

const LimitesDestino& LimitesDoDestino(DestinoDDL destino) { return kLimites[static_cast<std::size_t>(destino)]; }
