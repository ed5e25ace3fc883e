/*
 * Checks how field types map to type names, short codes and enumerator names, and how stored names
 * and SQLite declared types map back. Unmapped inputs must give an empty string, or ftUnknown, and
 * exactly one message per call through RecordingUiHooks, whose erros list is compared in full. The
 * live tests create a TIPOS table on each real database from a per-kind column list. They read it
 * back with CamposDaConsulta and check each field's type, size, precision, required flag and both
 * mappings, by position. A further test reads Firebird through a second connection that keeps
 * every NUMERIC digit.
 */
#include "common/config/support_contacts.h"
#include "dbaccess/dialect/field_type_mappers.h"
#include "dbaccess/dialect/field_types.h"
#include "tests/support/real_databases.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <map>

namespace {

using enum TFieldType;

// rotina is appended straight after the closing bracket, so callers pass it with its leading space
// and brackets, as in " [F_GetFieldType]". It is empty for GetFieldTypeDataBase messages.
QString mensagemCampo(const char* nome, const char* rotina = "")
{
    return QStringLiteral("Tipo de campo [%1] não encontrado%2. Entre em contato no seguinte e-mail (%3) e relate o "
                          "problema.")
        .arg(QLatin1String(nome), QLatin1String(rotina), QLatin1String(kEmailSuporte));
}

// Here the routine name goes inside the parentheses after the type name, as in "(CLOB
// [GetFieldTypeRes])".
QString mensagemNome(const char* nome, const char* rotina)
{
    return QStringLiteral("Tipo de campo (%1 [%2]) não encontrado. Entre em contato no seguinte e-mail (%3) e relate "
                          "o problema.")
        .arg(QLatin1String(nome), QLatin1String(rotina), QLatin1String(kEmailSuporte));
}

// A one-field list named "C", so index 0 always refers to it. tamanho shows only in sized names
// such as STRING(60).
TFields umCampo(TFieldType tipo, int tamanho = 0) { return {TFieldDef{QStringLiteral("C"), tipo, tamanho, 0, false}}; }

TEST(FieldTypes, TypeNamePerKind)
{
    // A null esperado means an empty name plus exactly one message.
    const struct {
        TFieldType tipo;
        int tamanho;
        const char* tipoBase;
        const char* esperado;   // nullptr: the message and an empty name
    } casos[] = {
        {ftString, 60, "Firebird", "STRING(60)"},
        {ftWideString, 30, "Firebird", nullptr},
        {ftWideString, 30, "Interbase", nullptr},
        {ftWideString, 30, "PostgreSQL", "STRING(30)"},
        {ftWideString, 30, "ODBC", "STRING(30)"},
        {ftTimeStamp, 0, "SQLServer", "DATETIME"},
        {ftTimeStamp, 0, "SyBase90", "DATETIME"},
        {ftTimeStamp, 0, "MySQL", "TIMESTAMP"},
        {ftDateTime, 0, "Oracle", "TIMESTAMP"},
        {ftDateTime, 0, "SQLite", "DATETIME"},
        {ftBytes, 0, "SQLServer", "TIME"},
        {ftBytes, 0, "ODBC", "TIME"},
        {ftBytes, 0, "SyBase90", "TIME"},
        {ftBytes, 0, "Excel", "TIME"},
        {ftBytes, 0, "CSV", "TIME"},
        {ftBytes, 0, "Access", "TIME"},
        {ftBytes, 0, "Firebird", "BLOB"},
        {ftBytes, 0, "MySQL", "BLOB"},
        {ftBytes, 0, "Oracle", "BLOB"},
        {ftFMTBcd, 2, "Oracle", "NUMBER"},
        {ftFMTBcd, 2, "PostgreSQL", "CURRENCY"},
        {ftBCD, 2, "Firebird", "DECIMAL"},
        {ftBCD, 2, "Interbase", "BCD"},
        {ftSingle, 0, "SQLServer", nullptr},
        {ftSingle, 0, "MySQL", "FLOAT"},
        {ftMemo, 0, "Oracle", "CLOB"},
        {ftWideMemo, 0, "Access", "BLOB"},
        {ftWideMemo, 0, "MySQL", nullptr},
        {ftOraClob, 0, "Oracle", "CLOB"},
        {ftOraBlob, 0, "Firebird", nullptr},
        {ftShortint, 0, "MySQL", "TINYINT"},
        {ftShortint, 0, "SQLite", nullptr},
        {ftAutoInc, 0, "CSV", "INTEGER"},
        {ftLargeint, 0, "Access", "BIGINT"},
        {ftVarBytes, 0, "PostgreSQL", "TIMESTAMP"},
        {ftGuid, 0, "PostgreSQL", nullptr},
    };
    // A fresh recorder per case leaves erros holding only this call's message. That message
    // carries no routine suffix.
    for (const auto& c : casos) {
        SCOPED_TRACE(NomeFieldType(c.tipo).toStdString() + " " + c.tipoBase);
        RecordingUiHooks ui;
        EXPECT_EQ(GetFieldTypeDataBase(umCampo(c.tipo, c.tamanho), 0, QString::fromLatin1(c.tipoBase), ui),
                  c.esperado ? QString::fromLatin1(c.esperado) : QString());
        EXPECT_EQ(ui.erros, c.esperado ? QStringList()
                                       : QStringList{mensagemCampo(NomeFieldType(c.tipo).toLatin1().constData())});
    }
}

TEST(FieldTypes, KindsOutsideTheTableGiveNoNameAndNoMessage)
{
    // Kinds are matched exactly: "firebird", " Firebird" and "" fall outside. ftGuid, which gives
    // a message on "PostgreSQL", stays silent here.
    for (const char* tipoBase : {"Paradox", "firebird", " Firebird", ""}) {
        RecordingUiHooks ui;
        EXPECT_EQ(GetFieldTypeDataBase(umCampo(ftInteger), 0, QString::fromLatin1(tipoBase), ui), QString()) << tipoBase;
        EXPECT_EQ(GetFieldTypeDataBase(umCampo(ftGuid), 0, QString::fromLatin1(tipoBase), ui), QString()) << tipoBase;
        EXPECT_TRUE(ui.erros.isEmpty()) << tipoBase;
    }
}

TEST(FieldTypes, TypeCodeOfEveryFieldType)
{
    // first is the F_GetFieldType code and second the F_GetFieldTypeSimple code. They differ only
    // for the blob and memo types, where the code is S against BL.
    const std::map<TFieldType, std::pair<const char*, const char*>> codigos = {
        {ftString, {"S", "S"}},      {ftWideString, {"S", "S"}}, {ftBytes, {"S", "S"}},     {ftBlob, {"S", "BL"}},
        {ftMemo, {"S", "BL"}},       {ftFmtMemo, {"S", "BL"}},   {ftWideMemo, {"S", "BL"}}, {ftSmallint, {"I", "I"}},
        {ftInteger, {"I", "I"}},     {ftAutoInc, {"I", "I"}},    {ftLargeint, {"I", "I"}},  {ftWord, {"N", "N"}},
        {ftFloat, {"N", "N"}},       {ftCurrency, {"N", "N"}},   {ftBCD, {"N", "N"}},       {ftFMTBcd, {"N", "N"}},
        {ftBoolean, {"B", "B"}},     {ftDate, {"D", "D"}},       {ftTime, {"T", "T"}},      {ftDateTime, {"DT", "DT"}},
        {ftVarBytes, {"TS", "TS"}},  {ftTimeStamp, {"TS", "TS"}},
    };
    // Every enumerator is tried. Those missing from the map must give two empty results and both
    // messages, in call order.
    for (TFieldType tipo : TodosFieldTypes()) {
        const QByteArray nome = NomeFieldType(tipo).toLatin1();
        SCOPED_TRACE(nome.constData());
        RecordingUiHooks ui;
        const auto it = codigos.find(tipo);
        const QString codigo = F_GetFieldType(tipo, ui);
        const QString simples = F_GetFieldTypeSimple(umCampo(tipo), 0, ui);
        if (it != codigos.end()) {
            EXPECT_EQ(codigo, QString::fromLatin1(it->second.first));
            EXPECT_EQ(simples, QString::fromLatin1(it->second.second));
            EXPECT_TRUE(ui.erros.isEmpty());
        } else {
            EXPECT_TRUE(codigo.isEmpty());
            EXPECT_TRUE(simples.isEmpty());
            EXPECT_EQ(ui.erros, QStringList({mensagemCampo(nome.constData(), " [F_GetFieldType]"),
                                             mensagemCampo(nome.constData(), " [F_GetFieldTypeSimple]")}));
        }
    }
}

TEST(FieldTypes, StoredTypeNames)
{
    // A nullptr code or nullopt type means that routine reports a message. Matching is
    // case-sensitive, so "integer" and "String(10)" fail. "STRINGX" still maps to string. CLOB and
    // NUMBER have a code but no enumerator.
    const struct {
        const char* nome;
        const char* codigo;                 // nullptr: message
        std::optional<TFieldType> tipo;     // nullopt: message
    } casos[] = {
        {"STRING(60)", "S", ftString}, {"STRING", "S", ftString},      {"STRINGX", "S", ftString},
        {"BLOB", "BL", ftBlob},        {"CLOB", "BL", std::nullopt},   {"SMALLINT", "I", ftSmallint},
        {"INTEGER", "I", ftInteger},   {"BIGINT", "I", ftLargeint},    {"TINYINT", "I", ftShortint},
        {"FLOAT", "N", ftFloat},       {"CURRENCY", "N", ftCurrency},  {"BCD", "N", ftBCD},
        {"WORD", "N", ftWord},         {"DECIMAL", "N", ftCurrency},   {"NUMBER", "N", std::nullopt},
        {"BOOLEAN", "B", ftBoolean},   {"DATETIME", "DT", ftDateTime}, {"DATE", "D", ftDate},
        {"TIME", "T", ftTime},         {"TIMESTAMP", "TS", ftTimeStamp},
        {"integer", nullptr, std::nullopt}, {"String(10)", nullptr, std::nullopt}, {"", nullptr, std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        RecordingUiHooks ui;
        const QString nome = QString::fromLatin1(c.nome);
        EXPECT_EQ(GetFieldTypeRes(nome, ui), c.codigo ? QString::fromLatin1(c.codigo) : QString());
        EXPECT_EQ(GetFieldDataType(nome, ui), c.tipo.value_or(ftUnknown));
        QStringList mensagens;
        if (!c.codigo)
            mensagens << mensagemNome(c.nome, "GetFieldTypeRes");
        if (!c.tipo)
            mensagens << mensagemNome(c.nome, "GetFieldDataType");
        EXPECT_EQ(ui.erros, mensagens);
    }
}

// Every enumerator's name must map back to it. FieldTypeDoNome is case-sensitive, so "ftstring"
// yields nothing.
TEST(FieldTypes, EnumerationNamesRoundTrip)
{
    for (TFieldType tipo : TodosFieldTypes())
        EXPECT_EQ(FieldTypeDoNome(NomeFieldType(tipo)), tipo);
    EXPECT_EQ(NomeFieldType(ftVariant), QStringLiteral("ftVariant"));
    EXPECT_EQ(NomeFieldType(ftSingle), QStringLiteral("ftSingle"));
    EXPECT_FALSE(FieldTypeDoNome(QStringLiteral("ftstring")));
}

// A length turns VARCHAR or CHAR into ftString with that size, while bare VARCHAR, TEXT and
// unknown words give ftMemo. NUMERIC(12,2) gives Size 2, the scale, and Precision 12. An empty
// declaration gives ftBlob. Case and inner spaces are ignored.
TEST(FieldTypes, SQLiteDeclaredTypes)
{
    const struct {
        const char* declarado;
        TFieldType tipo;
        int tamanho;
        int precisao;
    } casos[] = {
        {"INTEGER", ftInteger, 0, 0},          {"int", ftInteger, 0, 0},           {"BIGINT", ftLargeint, 0, 0},
        {"SMALLINT", ftSmallint, 0, 0},        {"TINYINT", ftShortint, 0, 0},      {"VARCHAR(60)", ftString, 60, 0},
        {"nvarchar( 10 )", ftString, 10, 0},   {"CHAR(3)", ftString, 3, 0},        {"VARCHAR", ftMemo, 0, 0},
        {"TEXT", ftMemo, 0, 0},                {"CLOB", ftMemo, 0, 0},             {"NUMERIC(12,2)", ftFMTBcd, 2, 12},
        {"DECIMAL(15, 4)", ftFMTBcd, 4, 15},   {"REAL", ftFloat, 0, 0},            {"DOUBLE PRECISION", ftFloat, 0, 0},
        {"FLOAT", ftFloat, 0, 0},              {"BOOLEAN", ftBoolean, 0, 0},       {"DATETIME", ftDateTime, 0, 0},
        {"TIMESTAMP", ftTimeStamp, 0, 0},      {"DATE", ftDate, 0, 0},             {"TIME", ftTime, 0, 0},
        {"BLOB", ftBlob, 0, 0},                {"", ftBlob, 0, 0},                 {"POINT", ftMemo, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.declarado);
        const TFieldDef d = CampoDoTipoDeclaradoSQLite(QString::fromLatin1(c.declarado));
        EXPECT_EQ(d.DataType, c.tipo);
        EXPECT_EQ(d.Size, c.tamanho);
        EXPECT_EQ(d.Precision, c.precisao);
    }
}

// One column of the table every real database is given.
struct Coluna {
    const char* definicao;   // name and type in the kind's DDL
    TFieldType tipo;
    // Expected Size: the length of a string type, or the scale of a NUMERIC. Otherwise 0.
    int tamanho;
    // Expected Precision: the total digits of a NUMERIC. Otherwise 0.
    int precisao;
    // Expected Required: true for NOT NULL columns and for the serial column.
    bool obrigatorio;
    const char* codigo;      // F_GetFieldTypeSimple
    const char* nomeTipo;    // GetFieldTypeDataBase for the kind
};

// Fields are compared by position, so each list's order must match the CREATE TABLE order.
std::vector<Coluna> colunasDe(BaseReal base)
{
    switch (base) {
    // NUMERIC and DECIMAL map to ftFMTBcd, named CURRENCY. TIMESTAMP here gives ftTimeStamp.
    case BaseReal::Firebird:
        return {
            {"ID INTEGER NOT NULL", ftInteger, 0, 0, true, "I", "INTEGER"},
            {"PEQ SMALLINT", ftSmallint, 0, 0, false, "I", "SMALLINT"},
            {"GRANDE BIGINT", ftLargeint, 0, 0, false, "I", "BIGINT"},
            {"NOME VARCHAR(60)", ftString, 60, 0, false, "S", "STRING(60)"},
            {"SIGLA CHAR(3) NOT NULL", ftString, 3, 0, true, "S", "STRING(3)"},
            {"VALOR NUMERIC(12,2)", ftFMTBcd, 2, 12, false, "N", "CURRENCY"},
            {"TAXA DECIMAL(15,4)", ftFMTBcd, 4, 15, false, "N", "CURRENCY"},
            {"PERC NUMERIC(4,1)", ftFMTBcd, 1, 4, false, "N", "CURRENCY"},
            {"DUPLO DOUBLE PRECISION", ftFloat, 0, 0, false, "N", "FLOAT"},
            {"SIMPLES FLOAT", ftFloat, 0, 0, false, "N", "FLOAT"},
            {"DIA DATE", ftDate, 0, 0, false, "D", "DATE"},
            {"HORA TIME", ftTime, 0, 0, false, "T", "TIME"},
            {"MOMENTO TIMESTAMP", ftTimeStamp, 0, 0, false, "TS", "TIMESTAMP"},
            {"ATIVO BOOLEAN", ftBoolean, 0, 0, false, "B", "BOOLEAN"},
            {"NOTA BLOB SUB_TYPE TEXT", ftMemo, 0, 0, false, "BL", "BLOB"},
            {"DADOS BLOB SUB_TYPE 0", ftBlob, 0, 0, false, "BL", "BLOB"},
        };
    // timestamp and timestamptz both give ftDateTime, and serial comes back required.
    case BaseReal::PostgreSQL:
        return {
            {"id integer not null", ftInteger, 0, 0, true, "I", "INTEGER"},
            {"peq smallint", ftSmallint, 0, 0, false, "I", "SMALLINT"},
            {"grande bigint", ftLargeint, 0, 0, false, "I", "BIGINT"},
            {"nome varchar(60)", ftString, 60, 0, false, "S", "STRING(60)"},
            {"sigla char(3) not null", ftString, 3, 0, true, "S", "STRING(3)"},
            {"texto text", ftMemo, 0, 0, false, "BL", "BLOB"},
            {"valor numeric(12,2)", ftFMTBcd, 2, 12, false, "N", "CURRENCY"},
            {"duplo double precision", ftFloat, 0, 0, false, "N", "FLOAT"},
            {"simples real", ftFloat, 0, 0, false, "N", "FLOAT"},
            {"dia date", ftDate, 0, 0, false, "D", "DATE"},
            {"hora time", ftTime, 0, 0, false, "T", "TIME"},
            {"momento timestamp", ftDateTime, 0, 0, false, "DT", "DATETIME"},
            {"momento_tz timestamptz", ftDateTime, 0, 0, false, "DT", "DATETIME"},
            {"ativo boolean", ftBoolean, 0, 0, false, "B", "BOOLEAN"},
            {"dados bytea", ftBlob, 0, 0, false, "BL", "BLOB"},
            {"serie serial", ftInteger, 0, 0, true, "I", "INTEGER"},
        };
    // TINYINT has no simple code, matching its absence from the code map. INT UNSIGNED widens to
    // ftLargeint. The binary types give ftBytes with code S but the BLOB name.
    case BaseReal::MariaDB:
        return {
            {"ID INT NOT NULL", ftInteger, 0, 0, true, "I", "INTEGER"},
            {"PEQ SMALLINT", ftSmallint, 0, 0, false, "I", "SMALLINT"},
            {"MINI TINYINT", ftShortint, 0, 0, false, "", "TINYINT"},
            {"ATIVO BOOLEAN", ftBoolean, 0, 0, false, "B", "BOOLEAN"},
            {"GRANDE BIGINT", ftLargeint, 0, 0, false, "I", "BIGINT"},
            {"SEM_SINAL INT UNSIGNED", ftLargeint, 0, 0, false, "I", "BIGINT"},
            {"NOME VARCHAR(60)", ftString, 60, 0, false, "S", "STRING(60)"},
            {"SIGLA CHAR(3) NOT NULL", ftString, 3, 0, true, "S", "STRING(3)"},
            {"VALOR DECIMAL(12,2)", ftFMTBcd, 2, 12, false, "N", "CURRENCY"},
            {"DUPLO DOUBLE", ftFloat, 0, 0, false, "N", "FLOAT"},
            {"DIA DATE", ftDate, 0, 0, false, "D", "DATE"},
            {"HORA TIME", ftTime, 0, 0, false, "T", "TIME"},
            {"MOMENTO DATETIME", ftDateTime, 0, 0, false, "DT", "DATETIME"},
            {"CARIMBO TIMESTAMP NULL", ftTimeStamp, 0, 0, false, "TS", "TIMESTAMP"},
            {"TEXTO TEXT", ftMemo, 0, 0, false, "BL", "BLOB"},
            {"DADOS BLOB", ftBlob, 0, 0, false, "BL", "BLOB"},
            {"BINARIO VARBINARY(10)", ftBytes, 10, 0, false, "S", "BLOB"},
            // Texts of a binary collation are text, though QMYSQL hands them over as bytes.
            {"CHAVE VARCHAR(20) COLLATE utf8mb4_bin", ftString, 20, 0, false, "S", "STRING(20)"},
            {"NOTA_BIN LONGTEXT COLLATE utf8mb4_bin", ftMemo, 0, 0, false, "BL", "BLOB"},
            {"FIXO BINARY(4)", ftBytes, 4, 0, false, "S", "BLOB"},
        };
    case BaseReal::SQLite:
        return {
            {"ID INTEGER NOT NULL", ftInteger, 0, 0, true, "I", "INTEGER"},
            {"PEQ SMALLINT", ftSmallint, 0, 0, false, "I", "SMALLINT"},
            {"GRANDE BIGINT", ftLargeint, 0, 0, false, "I", "BIGINT"},
            {"NOME VARCHAR(60)", ftString, 60, 0, false, "S", "STRING(60)"},
            {"SIGLA CHAR(3) NOT NULL", ftString, 3, 0, true, "S", "STRING(3)"},
            {"TEXTO TEXT", ftMemo, 0, 0, false, "BL", "BLOB"},
            {"VALOR NUMERIC(12,2)", ftFMTBcd, 2, 12, false, "N", "CURRENCY"},
            {"DUPLO DOUBLE PRECISION", ftFloat, 0, 0, false, "N", "FLOAT"},
            {"SIMPLES REAL", ftFloat, 0, 0, false, "N", "FLOAT"},
            {"DIA DATE", ftDate, 0, 0, false, "D", "DATE"},
            {"HORA TIME", ftTime, 0, 0, false, "T", "TIME"},
            {"MOMENTO DATETIME", ftDateTime, 0, 0, false, "DT", "DATETIME"},
            {"CARIMBO TIMESTAMP", ftTimeStamp, 0, 0, false, "TS", "TIMESTAMP"},
            {"ATIVO BOOLEAN", ftBoolean, 0, 0, false, "B", "BOOLEAN"},
            {"DADOS BLOB", ftBlob, 0, 0, false, "BL", "BLOB"},
        };
    case BaseReal::ODBC:
        return {
            {"ID INTEGER NOT NULL", ftInteger, 0, 0, true, "I", "INTEGER"},
            {"PEQ SMALLINT", ftSmallint, 0, 0, false, "I", "SMALLINT"},
            {"GRANDE BIGINT", ftLargeint, 0, 0, false, "I", "BIGINT"},
            {"NOME VARCHAR(60)", ftString, 60, 0, false, "S", "STRING(60)"},
            {"TEXTO TEXT", ftMemo, 0, 0, false, "BL", "BLOB"},
            {"DUPLO DOUBLE", ftFloat, 0, 0, false, "N", "FLOAT"},
            {"DIA DATE", ftDate, 0, 0, false, "D", "DATE"},
            {"HORA TIME", ftTime, 0, 0, false, "T", "TIME"},
            {"MOMENTO TIMESTAMP", ftDateTime, 0, 0, false, "DT", "DATETIME"},
            {"ATIVO BOOLEAN", ftBoolean, 0, 0, false, "B", "BOOLEAN"},
        };
    // OdbcMariaDB falls through to the empty list.
    case BaseReal::OdbcMariaDB:
        break;
    }
    return {};
}

class FieldTypesOfRealDrivers : public ::testing::TestWithParam<BaseReal> {};

TEST_P(FieldTypesOfRealDrivers, EveryCommonColumnTypeMapsToItsFieldTypeAndCode)
{
    BaseDeTeste base(GetParam());
    EXIGIR_BASE(base);
    const std::vector<Coluna> colunas = colunasDe(GetParam());
    QStringList definicoes;
    for (const Coluna& c : colunas)
        definicoes << QString::fromLatin1(c.definicao);
    // All definitions go into one CREATE TABLE, joined with ", ".
    base.executar({QStringLiteral("CREATE TABLE TIPOS (%1)").arg(definicoes.join(QStringLiteral(", ")))});

    TFields campos;
    {
        // The query lives only in this block. campos keeps the definitions after the block ends.
        QSqlQuery q(base.conexao().database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM TIPOS")));
        campos = CamposDaConsulta(q, base.conexao().database());
    }
    // One field per column, in creation order.
    ASSERT_EQ(campos.size(), static_cast<qsizetype>(colunas.size()));
    for (int i = 0; i < campos.size(); ++i) {
        const Coluna& c = colunas[i];
        const TFieldDef& f = campos[i];
        SCOPED_TRACE(c.definicao);
        // The expected name is the definition's first word, compared upper-cased because kinds
        // report case differently.
        EXPECT_EQ(f.FieldName.toUpper(), QString::fromLatin1(c.definicao).section(QLatin1Char(' '), 0, 0).toUpper());
        // Names are compared instead of enumerators so that failures print readable text.
        EXPECT_EQ(NomeFieldType(f.DataType), NomeFieldType(c.tipo));
        EXPECT_EQ(f.Size, c.tamanho);
        EXPECT_EQ(f.Precision, c.precisao);
        EXPECT_EQ(f.Required, c.obrigatorio);
        RecordingUiHooks ui;
        EXPECT_EQ(F_GetFieldTypeSimple(campos, i, ui), QString::fromLatin1(c.codigo));
        EXPECT_EQ(GetFieldTypeDataBase(campos, i, base.tipoBase(), ui), QString::fromLatin1(c.nomeTipo));
    }
}

// Firebird sources are read through the knowledge base's driver, which keeps every digit
// of a NUMERIC: the same field types and sizes as through QIBASE, and the exact values.
TEST(FieldTypes, FirebirdReadExactlyGivesTheSameFieldTypesAndEveryDigit)
{
    // A UTF8 connection, so the Greek text and the emoji inserted below can round-trip.
    BaseDeTeste base(BaseReal::Firebird, 0, QStringLiteral("UTF8"));
    EXIGIR_BASE(base);
    const std::vector<Coluna> colunas = colunasDe(BaseReal::Firebird);
    QStringList definicoes;
    for (const Coluna& c : colunas)
        definicoes << QString::fromLatin1(c.definicao);
    // EXATO is appended last, so its field index equals colunas.size(). Each value carries 18
    // digits: 14 before the point and 4 after.
    base.executar({QStringLiteral("CREATE TABLE TIPOS (%1, EXATO NUMERIC(18,4))").arg(definicoes.join(QStringLiteral(", "))),
                   QStringLiteral("INSERT INTO TIPOS (ID, SIGLA, EXATO, NOME, NOTA) VALUES "
                                  "(1, 'ABC', 99999999999999.9999, 'Ωμέγα 😀', 'Ação')"),
                   QStringLiteral("INSERT INTO TIPOS (ID, SIGLA, EXATO) VALUES (2, 'DEF', -12345678901234.5678)")});

    // A copy of the test connection's settings with exactFirebirdReads on, opened as a second
    // connection on Layer::DbExpress.
    ConnectionSettings s = base.conexao().settings();
    s.exactFirebirdReads = true;
    DbConnection exata(Layer::DbExpress, QStringLiteral("ConexaoExata"));
    exata.open(s);
    QSqlQuery q(exata.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM TIPOS ORDER BY ID")));
    const TFields campos = CamposDaConsulta(q, exata.database());
    // The extra field is EXATO.
    ASSERT_EQ(campos.size(), static_cast<qsizetype>(colunas.size() + 1));
    for (size_t i = 0; i < colunas.size(); ++i) {
        SCOPED_TRACE(colunas[i].definicao);
        EXPECT_EQ(NomeFieldType(campos[int(i)].DataType), NomeFieldType(colunas[i].tipo));
        // The digits of a NUMERIC come from the catalogue (CamposComCatalogo): the driver
        // tells only its scale.
        EXPECT_EQ(campos[int(i)].Size, colunas[i].tamanho);
    }
    const int exato = int(colunas.size());
    ASSERT_TRUE(q.next());
    // Compared as text so every digit must survive, with no rounding through double.
    EXPECT_EQ(q.value(exato).toString(), QStringLiteral("99999999999999.9999"));
    EXPECT_EQ(q.value(QStringLiteral("NOME")).toString(), QString::fromUtf8("Ωμέγα 😀"));
    EXPECT_EQ(q.value(QStringLiteral("NOTA")).toString(), QString::fromUtf8("Ação"));
    ASSERT_TRUE(q.next());
    // The second row checks a negative value with the same 18 digits.
    EXPECT_EQ(q.value(exato).toString(), QStringLiteral("-12345678901234.5678"));
}

// One instance per real database, named by NomeBaseReal.
INSTANTIATE_TEST_SUITE_P(Bases, FieldTypesOfRealDrivers, ::testing::ValuesIn(TodasBasesReais()),
                         [](const auto& info) { return NomeBaseReal(info.param); });

}  // namespace
