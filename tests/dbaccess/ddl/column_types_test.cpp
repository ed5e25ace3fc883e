/*
 * Checks the column text MontarColunasCreateTable builds from a field list for each field type and
 * each of eight target kinds, then the narrower rules on top of it: quoting of names, widening of
 * lengths and precisions, unmapped types, kinds outside the eight, exact numbers without digits,
 * and SQLite's 64-bit integers through CamposComLarguraDaOrigem. The kLinhas table is compared
 * cell by cell in the types-only mode, and ColumnTypeTable checks that each correction replaces a
 * raw cell of the rules' table with something different. Most cases take a fresh RecordingUiHooks
 * so that errors from one case can't be counted in another.
 */
#include "dbaccess/ddl/column_type_table.h"
#include "dbaccess/ddl/column_types.h"

#include "common/config/support_contacts.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_environment.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using enum TFieldType;

// The order must match both the columns of LinhaEsperada::tipos and the enumerator order of
// DestinoDDL, because later tests index this array with static_cast<std::size_t>(destino) and cast
// an index back with static_cast<DestinoDDL>(d).
const std::array<const char*, 8> kDestinos{"Firebird", "SQLServer", "MySQL", "Interbase",
                                           "PostgreSQL", "Oracle", "SQLite", "ODBC"};

// The binary form that Firebird and Interbase get for the byte and blob types; B1 below is the
// text form for the memo and clob types.
constexpr const char* B0 = "BLOB SUB_TYPE 0 SEGMENT SIZE 80";
constexpr const char* B1 = "BLOB SUB_TYPE 1 SEGMENT SIZE 80";

// Size carries the decimals and Precision the digits for exact numbers: campo("C", ftCurrency, 4,
// 10) is 4 decimals in 10 digits, and campo("C", ftFMTBcd, 4, 30) comes out as DECIMAL(30,4) on
// PostgreSQL.
TFieldDef campo(const char* nome, TFieldType tipo, int tamanho = 0, int precisao = 0, bool obrigatorio = false)
{
    return TFieldDef{QString::fromUtf8(nome), tipo, tamanho, precisao, obrigatorio};
}

// The exact text expected once for each field whose type has no mapping, with the type's
// enumerator name (such as ftGuid) in the brackets and the support address constant after it.
QString mensagem(const char* tipo)
{
    return QStringLiteral("Tipo de campo [%1] não encontrado. Entre em contato no seguinte e-mail (%2) e relate o "
                          "problema.")
        .arg(QLatin1String(tipo), QLatin1String(kEmailSuporte));
}

// Every row of the type table, with a string of 60 characters and an exact number of 4
// decimals in 10 digits; the cells the rules' table would get wrong carry the sound type.
struct LinhaEsperada {
    // Each row's field is named "C". Exact types give 10 digits, yet the cells expect 18, so
    // precisions below 18 are widened and not copied.
    TFieldDef campo;
    std::array<const char*, 8> tipos;   // Firebird, SQLServer, MySQL, Interbase, PostgreSQL, Oracle, SQLite, ODBC
};

const LinhaEsperada kLinhas[] = {
    {campo("C", ftString, 60),
     {"VARCHAR(60)", "NVARCHAR(60)", "VARCHAR(60)", "VARCHAR(60)", "VARCHAR(60)", "VARCHAR2(60 CHAR)", "VARCHAR(60)",
      "VARCHAR(60)"}},
    {campo("C", ftWideString, 60),
     {"VARCHAR(60)", "NVARCHAR(60)", "VARCHAR(60)", "VARCHAR(60)", "VARCHAR(60)", "VARCHAR2(60 CHAR)", "VARCHAR(60)",
      "VARCHAR(60)"}},
    {campo("C", ftSmallint), {"SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT"}},
    {campo("C", ftInteger), {"INTEGER", "INT", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER"}},
    {campo("C", ftAutoInc), {"INTEGER", "INT", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER"}},
    {campo("C", ftShortint, 3), {"INTEGER", "INT", "TINYINT", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER"}},
    {campo("C", ftWord), {"INTEGER", "INT", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER"}},
    {campo("C", ftBoolean), {"BOOLEAN", "BIT", "BOOLEAN", "BOOLEAN", "BOOLEAN", "NUMBER(1)", "BOOLEAN", "BOOLEAN"}},
    {campo("C", ftFloat),
     {"DOUBLE PRECISION", "FLOAT", "DOUBLE", "DOUBLE PRECISION", "FLOAT", "FLOAT", "REAL", "REAL"}},
    {campo("C", ftSingle), {"FLOAT", "FLOAT", "FLOAT", "FLOAT", "FLOAT", "FLOAT", "REAL", "REAL"}},
    {campo("C", ftCurrency, 4, 10),
     {"NUMERIC(18,4)", "NUMERIC(18,4)", "NUMERIC(18,4)", "NUMERIC(18,4)", "NUMERIC(18,4)", "NUMERIC(18,4)",
      "NUMERIC(18, 4)", "NUMERIC(18, 4)"}},
    {campo("C", ftBCD, 4, 10),
     {"DECIMAL(18,4)", "DECIMAL(18,4)", "DECIMAL(18,4)", "DECIMAL(18,4)", "DECIMAL(18,4)", "DECIMAL(18,4)",
      "DECIMAL(18, 4)", "DECIMAL(18, 4)"}},
    {campo("C", ftFMTBcd, 4, 10),
     {"DECIMAL(18,4)", "NUMERIC(18,4)", "DECIMAL(18,4)", "DECIMAL(18,4)", "DECIMAL(18,4)", "DECIMAL(18,4)",
      "DECIMAL(18, 4)", "DECIMAL(18, 4)"}},
    {campo("C", ftDate), {"DATE", "DATE", "DATE", "DATE", "DATE", "DATE", "DATE", "DATE"}},
    {campo("C", ftTime), {"TIME", "TIME", "TIME(6)", "TIME", "TIME", "TIMESTAMP", "TIME", "TIME"}},
    {campo("C", ftDateTime),
     {"TIMESTAMP", "DATETIME2", "DATETIME(6)", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "DATETIME", "DATETIME"}},
    {campo("C", ftTimeStamp),
     {"TIMESTAMP", "DATETIME2", "DATETIME(6)", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "DATETIME", "DATETIME"}},
    {campo("C", ftVarBytes), {B0, "VARBINARY(MAX)", "LONGBLOB", B0, "BYTEA", "BLOB", "BLOB", "BLOB"}},
    {campo("C", ftBytes), {B0, "VARBINARY(MAX)", "LONGBLOB", B0, "BYTEA", "BLOB", "BLOB", "BLOB"}},
    {campo("C", ftBlob), {B0, "VARBINARY(MAX)", "LONGBLOB", B0, "BYTEA", "BLOB", "BLOB", "BLOB"}},
    {campo("C", ftMemo), {B1, "NVARCHAR(MAX)", "LONGTEXT", B1, "TEXT", "CLOB", "TEXT", "TEXT"}},
    {campo("C", ftFmtMemo), {B1, "NVARCHAR(MAX)", "LONGTEXT", B1, "TEXT", "CLOB", "TEXT", "TEXT"}},
    {campo("C", ftWideMemo), {B1, "NVARCHAR(MAX)", "LONGTEXT", B1, "TEXT", "CLOB", "TEXT", "TEXT"}},
    {campo("C", ftOraBlob), {B0, "VARBINARY(MAX)", "LONGBLOB", B0, "BYTEA", "BLOB", "BLOB", "BLOB"}},
    {campo("C", ftOraClob), {B1, "NVARCHAR(MAX)", "LONGTEXT", B1, "TEXT", "CLOB", "TEXT", "TEXT"}},
    {campo("C", ftLargeint),
     {"BIGINT", "BIGINT", "BIGINT", "NUMERIC(18,0)", "BIGINT", "NUMBER(*,0)", "BIGINT", "BIGINT"}},
};

}  // namespace

// In ColunasTipos mode a single field yields only its type text, with no separator, so each cell
// can be compared whole. Every mapped cell must also raise no UI error; the trace names the type
// and target of a failing cell.
TEST(MontarColunasCreateTable, EveryTypeRowForEveryTargetKind)
{
    for (const LinhaEsperada& linha : kLinhas) {
        for (std::size_t d = 0; d < kDestinos.size(); ++d) {
            SCOPED_TRACE(NomeFieldType(linha.campo.DataType).toStdString() + " -> " + kDestinos[d]);
            RecordingUiHooks ui;
            EXPECT_EQ(MontarColunasCreateTable({linha.campo}, ColunasTipos, QLatin1String(kDestinos[d]), ui),
                      QLatin1String(linha.tipos[d]));
            EXPECT_TRUE(ui.erros.isEmpty());
        }
    }
}

// The raw cells read here are the ones the corrections replace. ftWord on Oracle reads UROWID in
// the rules' table, while kLinhas expects INTEGER for it.
TEST(ColumnTypeTable, CorrectionsOnlyReplaceCellsTheRulesGetWrong)
{
    // The rules' own cells stay readable against the rules; each correction changes one.
    EXPECT_EQ(ModeloTipoColunaTabela(ftWord, DestinoDDL::Oracle), QStringLiteral("UROWID"));
    // SQLite's raw cell for ftVarBytes is DATETIME, while kLinhas expects BLOB, so this cell needs
    // a correction.
    EXPECT_EQ(ModeloTipoColunaTabela(ftVarBytes, DestinoDDL::SQLite), QStringLiteral("DATETIME"));
    // The raw Interbase cell for a 64-bit integer is SMALLINT, while kLinhas expects
    // NUMERIC(18,0).
    EXPECT_EQ(ModeloTipoColunaTabela(ftLargeint, DestinoDDL::Interbase), QStringLiteral("SMALLINT"));
    // Raw cells are templates where {n} takes the length. Here the raw BYTE form differs from the
    // expected "VARCHAR2(60 CHAR)".
    EXPECT_EQ(ModeloTipoColunaTabela(ftString, DestinoDDL::Oracle), QStringLiteral("VARCHAR2({n} BYTE)"));
    // Each correction must name a cell the table has, must change it to a different model, and
    // must carry a reason that is not empty.
    for (const CorrecaoTipoColuna& c : CorrecoesTipoColuna()) {
        SCOPED_TRACE(NomeFieldType(c.tipo).toStdString() + " -> " + kDestinos[static_cast<std::size_t>(c.destino)]);
        const std::optional<QString> original = ModeloTipoColunaTabela(c.tipo, c.destino);
        ASSERT_TRUE(original.has_value());
        EXPECT_NE(*original, QLatin1String(c.modelo));
        EXPECT_GT(qstrlen(c.motivo), 0u);
    }
}

// ColunasDefinicao gives "name type" lines joined by ",\r". ColunasNomes gives only names joined
// by "\r". ColunasTipos gives only types, keeping NOT NULL, joined by "\r" without commas. Mode 4
// and an empty field list both give an empty string.
TEST(MontarColunasCreateTable, RequiredFieldsInModeOne)
{
    RecordingUiHooks ui;
    const TFields campos{campo("ID", ftInteger, 0, 0, true), campo("NOME", ftString, 60)};
    EXPECT_EQ(MontarColunasCreateTable(campos, ColunasDefinicao, QStringLiteral("Firebird"), ui),
              QStringLiteral("ID INTEGER NOT NULL,\rNOME VARCHAR(60)"));
    EXPECT_EQ(MontarColunasCreateTable(campos, ColunasDefinicao, QStringLiteral("SQLServer"), ui),
              QStringLiteral("ID INT NOT NULL,\rNOME NVARCHAR(60)"));
    EXPECT_EQ(MontarColunasCreateTable(campos, ColunasNomes, QStringLiteral("MySQL"), ui), QStringLiteral("ID\rNOME"));
    EXPECT_EQ(MontarColunasCreateTable(campos, ColunasTipos, QStringLiteral("PostgreSQL"), ui),
              QStringLiteral("INTEGER NOT NULL\rVARCHAR(60)"));
    // The SQLite cell writes a blank after the comma. Four decimals with no digits given still
    // count as "digits or decimals named", so the field gets the table's 18 digits and not the
    // widest exact type.
    EXPECT_EQ(MontarColunasCreateTable({campo("X", ftBCD, 4)}, ColunasDefinicao, QStringLiteral("SQLite"), ui),
              QStringLiteral("X DECIMAL(18, 4)"));
    EXPECT_EQ(MontarColunasCreateTable(campos, 4, QStringLiteral("Firebird"), ui), QString());
    EXPECT_EQ(MontarColunasCreateTable({}, ColunasDefinicao, QStringLiteral("Firebird"), ui), QString());
}

TEST(MontarColunasCreateTable, NamesAreWrittenTheWayEachTargetAcceptsThem)
{
    // The expectations show more than the group comments say. Surrounding blanks are trimmed ("
    // NOME  " becomes NOME). PostgreSQL folds a name to lower case, quoted or bare ("DESCRIÇÃO"
    // becomes descrição), but leaves a plain mixed-case "Nome" bare as it is. Firebird folds an
    // accented name to upper case and quotes it. ODBC leaves even a reserved word bare.
    const struct {
        const char* nome;
        const char* destino;
        const char* esperado;
    } casos[] = {
        // A reserved word: quoted with its case kept where the rules quote it...
        {"Order", "Firebird", "\"Order\""},
        {"Order", "Interbase", "\"Order\""},
        {"Order", "SQLServer", "\"Order\""},
        // ...and in the other kinds' quotes, in the case their bare names are stored in.
        {"Order", "MySQL", "`Order`"},
        {"Order", "PostgreSQL", "\"order\""},
        {"Order", "Oracle", "\"ORDER\""},
        {"Order", "SQLite", "\"Order\""},
        {"Order", "ODBC", "Order"},
        // Accented names stand bare where the kind takes them.
        {"descrição", "Firebird", "\"DESCRIÇÃO\""},
        {"descrição", "PostgreSQL", "descrição"},
        {"DESCRIÇÃO", "PostgreSQL", "descrição"},
        {"descrição", "Oracle", "DESCRIÇÃO"},
        {"descrição", "MySQL", "descrição"},
        {"descrição", "SQLite", "descrição"},
        {"descrição", "SQLServer", "descrição"},
        // Names that are no plain word are quoted as they are, quotes inside doubled.
        {"Nome Cliente", "Firebird", "\"Nome Cliente\""},
        {"Nome Cliente", "PostgreSQL", "\"Nome Cliente\""},
        {"Nome Cliente", "MySQL", "`Nome Cliente`"},
        {"a\"b", "SQLite", "\"a\"\"b\""},
        {"a`b", "MySQL", "`a``b`"},
        {"1coluna", "PostgreSQL", "\"1coluna\""},
        // Plain names stay exactly as they are.
        {"  NOME  ", "Firebird", "NOME"},
        {"nome_2$", "PostgreSQL", "nome_2$"},
        {"Nome", "PostgreSQL", "Nome"},
    };
    // Every name goes through ColunasNomes on an integer field, so only the name rules can change
    // the output.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nome) + " -> " + c.destino);
        RecordingUiHooks ui;
        EXPECT_EQ(MontarColunasCreateTable({campo(c.nome, ftInteger)}, ColunasNomes, QString::fromUtf8(c.destino), ui),
                  QString::fromUtf8(c.esperado));
    }
}

// The digits are the source's when above 18, raised to 18 when below, and capped at the kind's
// maximum. For 30 digits, PostgreSQL writes DECIMAL(30,4) but Firebird writes DECIMAL(18,4). For
// 70 digits, MySQL writes 65 and SQL Server writes 38. The scale is cut to the written precision:
// 20 decimals in 30 digits become DECIMAL(18,18) on Firebird.
TEST(MontarColunasCreateTable, LengthsAndPrecisionsTheTargetCannotTakeAreWidened)
{
    const struct {
        TFieldDef campo;
        const char* destino;
        const char* esperado;
    } casos[] = {
        // A string of unknown length, or longer than the kind's VARCHAR, becomes its long text.
        {campo("C", ftString, 0), "Firebird", B1},
        {campo("C", ftString, 0), "PostgreSQL", "TEXT"},
        {campo("C", ftString, 0), "SQLite", "TEXT"},
        {campo("C", ftString, 9000), "Firebird", B1},
        {campo("C", ftString, 8191), "Firebird", "VARCHAR(8191)"},
        {campo("C", ftString, 9000), "SQLServer", "NVARCHAR(MAX)"},
        {campo("C", ftString, 9000), "MySQL", "VARCHAR(9000)"},
        {campo("C", ftString, 20000), "MySQL", "LONGTEXT"},
        {campo("C", ftString, 9000), "PostgreSQL", "VARCHAR(9000)"},
        {campo("C", ftString, 5000), "Oracle", "CLOB"},
        {campo("C", ftString, 9000), "SQLite", "VARCHAR(9000)"},
        // The source's digits where the target holds more than 18; never more than it holds.
        {campo("C", ftFMTBcd, 4, 30), "PostgreSQL", "DECIMAL(30,4)"},
        {campo("C", ftFMTBcd, 4, 30), "MySQL", "DECIMAL(30,4)"},
        {campo("C", ftFMTBcd, 4, 30), "SQLServer", "NUMERIC(30,4)"},
        {campo("C", ftFMTBcd, 4, 30), "Oracle", "DECIMAL(30,4)"},
        {campo("C", ftFMTBcd, 4, 30), "Firebird", "DECIMAL(18,4)"},
        {campo("C", ftFMTBcd, 4, 30), "SQLite", "DECIMAL(18, 4)"},
        {campo("C", ftFMTBcd, 10, 70), "MySQL", "DECIMAL(65,10)"},
        {campo("C", ftFMTBcd, 10, 70), "SQLServer", "NUMERIC(38,10)"},
        {campo("C", ftCurrency, 2, 19), "PostgreSQL", "NUMERIC(19,2)"},
        // A scale beyond the precision written would be refused.
        {campo("C", ftFMTBcd, 20, 30), "Firebird", "DECIMAL(18,18)"},
        {campo("C", ftBCD, 40, 50), "SQLServer", "DECIMAL(38,38)"},
    };
    // The trace shows Size, which holds the length for strings and the decimals for exact numbers.
    for (const auto& c : casos) {
        SCOPED_TRACE(NomeFieldType(c.campo.DataType).toStdString() + "(" + std::to_string(c.campo.Size) + ") -> "
                     + c.destino);
        RecordingUiHooks ui;
        EXPECT_EQ(MontarColunasCreateTable({c.campo}, ColunasTipos, QLatin1String(c.destino), ui), QLatin1String(c.esperado));
    }
}

// A field without a mapping keeps its name and the blank before the type, with nothing after it.
// The mapped field between the two is written normally, and the messages come in field order, one
// for each unmapped field.
TEST(MontarColunasCreateTable, UnmappedTypeShowsOneMessageAndLeavesTheColumnWithoutType)
{
    RecordingUiHooks ui;
    const TFields campos{campo("ID", ftGuid), campo("NOME", ftString, 10), campo("X", ftVariant)};
    EXPECT_EQ(MontarColunasCreateTable(campos, ColunasDefinicao, QStringLiteral("PostgreSQL"), ui),
              QStringLiteral("ID ,\rNOME VARCHAR(10),\rX "));
    EXPECT_EQ(ui.erros, QStringList({mensagem("ftGuid"), mensagem("ftVariant")}));
}

// For a kind outside the eight, no type is looked up. Even ftGuid raises no message here, which
// the check on ui.erros after the first two calls shows.
TEST(MontarColunasCreateTable, KindsOutsideTheEightGetNamesAndEmptyTypes)
{
    RecordingUiHooks ui;
    const TFields campos{campo("ID", ftInteger), campo("Order", ftGuid)};
    EXPECT_EQ(MontarColunasCreateTable(campos, ColunasNomes, QStringLiteral("Access"), ui), QStringLiteral("ID\rOrder"));
    // One (empty) line per field, so that the lines still match the fields.
    EXPECT_EQ(MontarColunasCreateTable(campos, ColunasTipos, QStringLiteral("Access"), ui), QStringLiteral("\r"));
    EXPECT_TRUE(ui.erros.isEmpty());
    // In ColunasDefinicao mode the name keeps its trailing blank before the empty type, as for an
    // unmapped type.
    EXPECT_EQ(MontarColunasCreateTable({campo("ID", ftInteger)}, ColunasDefinicao, QStringLiteral("Paradox"), ui),
              QStringLiteral("ID "));
}

// A field with neither decimals nor digits gets the kind's widest exact type. On MySQL, V as
// ftFMTBcd becomes DECIMAL(65,30), and with the required flag in ColunasDefinicao mode it becomes
// "V DECIMAL(65,30) NOT NULL". The three exact types give the same results.
TEST(MontarColunasCreateTable, ExactNumberWithoutDigitsTakesTheWidestExactTypeOfTheKind)
{
    // PostgreSQL's numeric without precision and SQLite's bare NUMERIC name neither digits
    // nor decimals: 18 digits without decimals would round every fraction away.
    const std::array<const char*, 8> esperados{"NUMERIC(18,6)", "DECIMAL(38,10)", "DECIMAL(65,30)", "NUMERIC(18,6)",
                                               "NUMERIC",       "NUMBER",         "NUMERIC",        "DECIMAL(18, 6)"};
    for (const TFieldType tipo : {ftFMTBcd, ftBCD, ftCurrency}) {
        for (std::size_t d = 0; d < kDestinos.size(); ++d) {
            SCOPED_TRACE(NomeFieldType(tipo).toStdString() + " -> " + kDestinos[d]);
            RecordingUiHooks ui;
            const QString destino = QLatin1String(kDestinos[d]);
            EXPECT_EQ(MontarColunasCreateTable({campo("V", tipo)}, ColunasTipos, destino, ui), QLatin1String(esperados[d]));
            EXPECT_EQ(MontarColunasCreateTable({campo("V", tipo, 0, 0, true)}, ColunasDefinicao, destino, ui),
                      QStringLiteral("V ") + QLatin1String(esperados[d]) + QStringLiteral(" NOT NULL"));
            EXPECT_TRUE(ui.erros.isEmpty());
            // The index is cast back to DestinoDDL, which is only right while kDestinos follows
            // the enum's order. Each kind's widest type must carry a reason.
            EXPECT_GT(qstrlen(ModeloExatoSemPrecisao(static_cast<DestinoDDL>(d)).motivo), 0u);
        }
    }
    // Digits or decimals named by the source keep the table's types.
    RecordingUiHooks ui;
    // Ten digits with no decimals are named digits, so the table's type applies with the usual
    // widening to 18: DECIMAL(18,0) and not PostgreSQL's bare NUMERIC.
    EXPECT_EQ(MontarColunasCreateTable({campo("V", ftFMTBcd, 0, 10)}, ColunasTipos, QStringLiteral("PostgreSQL"), ui),
              QStringLiteral("DECIMAL(18,0)"));
    EXPECT_EQ(MontarColunasCreateTable({campo("V", ftBCD, 2)}, ColunasTipos, QStringLiteral("Firebird"), ui),
              QStringLiteral("DECIMAL(18,2)"));
}

// Only a SQLite source widens ftInteger to the target's 64-bit integer. A SQLite target keeps
// INTEGER, ftSmallint and ftLargeint keep their own mapping, and other sources, CSV included, are
// left as they are.
TEST(CamposComLarguraDaOrigem, SQLiteIntegersBecomeTheTargetsSixtyFourBitInteger)
{
    const struct {
        const char* origem;
        const char* destino;
        TFieldType tipo;
        const char* esperado;
    } casos[] = {
        // SQLite keeps every integer in 64 bits.
        {"SQLite", "Firebird", ftInteger, "BIGINT"},
        {"SQLite", "SQLServer", ftInteger, "BIGINT"},
        {"SQLite", "MySQL", ftInteger, "BIGINT"},
        {"SQLite", "Interbase", ftInteger, "NUMERIC(18,0)"},
        {"SQLite", "PostgreSQL", ftInteger, "BIGINT"},
        {"SQLite", "Oracle", ftInteger, "NUMBER(*,0)"},
        {"SQLite", "ODBC", ftInteger, "BIGINT"},
        {"SQLite", "SQLite", ftInteger, "INTEGER"},
        {"SQLite", "Firebird", ftLargeint, "BIGINT"},
        // Narrower declared integers and other kinds' integers stay as their kind reports them.
        {"SQLite", "Firebird", ftSmallint, "SMALLINT"},
        {"PostgreSQL", "Firebird", ftInteger, "INTEGER"},
        {"MySQL", "PostgreSQL", ftInteger, "INTEGER"},
        {"Firebird", "MySQL", ftInteger, "INTEGER"},
        {"CSV", "PostgreSQL", ftInteger, "INTEGER"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.origem) + " " + NomeFieldType(c.tipo).toStdString() + " -> " + c.destino);
        RecordingUiHooks ui;
        // The required flag and the second ftDate field must pass through unchanged, so each
        // expectation is the widened type followed by " NOT NULL\rDATE".
        const TFields campos = CamposComLarguraDaOrigem({campo("N", c.tipo, 0, 0, true), campo("D", ftDate)},
                                                        QLatin1String(c.origem), QLatin1String(c.destino));
        EXPECT_EQ(MontarColunasCreateTable(campos, ColunasTipos, QLatin1String(c.destino), ui),
                  QLatin1String(c.esperado) + QStringLiteral(" NOT NULL\rDATE"));
    }
}
