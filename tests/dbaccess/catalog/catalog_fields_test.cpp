// Field lists beyond the fixture schema: the row-limit probe of data sources, the
// project's variables in the text, the ADO brackets, unknown field types, and the
// target-side list on the data module's connections.
#include "dbaccess/catalog/catalog_fields.h"

#include "common/runtime/dm_ostravelt.h"
#include "tests/support/real_databases.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// Builds a settings reader over a fixed map. Any name not in the map gets the caller's default, so
// an empty map leaves every setting at its default.
LeitorConfiguracao leitor(const QMap<QString, QString>& valores = {})
{
    return [valores](const QString& nome, const QString& padrao) { return valores.value(nome, padrao); };
}

// The shared schema is one table with two columns and one row, run on each base before the lookup.
const QStringList kTabela{QStringLiteral("CREATE TABLE ITENS (ID INTEGER NOT NULL, NOME VARCHAR(20))"),
                          QStringLiteral("INSERT INTO ITENS VALUES (1, 'a')")};

}  // namespace

// The expected word is what MontarSQLPrimeiroRegistro returns for that connection. An empty word
// means the text is left without a limit.
TEST(MontarSQLPrimeiroRegistro, FindsTheRowLimitKeywordTheConnectionAccepts)
{
    const struct {
        BaseReal base;
        const char* sql;
        const char* palavra;
    } casos[] = {
        {BaseReal::Firebird, "SELECT ID, NOME FROM ITENS", "FIRST"},
        // Neither form is SQL there: the text runs without a limit.
        {BaseReal::ODBC, "SELECT ID, NOME FROM ITENS", ""},
        {BaseReal::MariaDB, "SELECT ID, NOME FROM ITENS", ""},
        // Only dbExpress and ADO connections are probed.
        {BaseReal::SQLite, "SELECT ID, NOME FROM ITENS", ""},
        // Nothing to probe: no SELECT, or a limit already.
        {BaseReal::Firebird, "ITENS", ""},
        {BaseReal::Firebird, "SELECT FIRST 1 ID, NOME FROM ITENS", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(NomeBaseReal(c.base) + ": " + c.sql);
        // Each case builds its own base, so the table is created anew every time.
        BaseDeTeste base(c.base);
        EXIGIR_BASE(base);
        base.executar(kTabela);
        EXPECT_EQ(MontarSQLPrimeiroRegistro(QString::fromLatin1(c.sql), &base.conexao()), QLatin1String(c.palavra));
    }
    // A null connection gives an empty string without any probe.
    EXPECT_EQ(MontarSQLPrimeiroRegistro(QStringLiteral("SELECT 1"), nullptr), QString());
}

TEST(GetListaCampos, ReplacesTheProjectsVariablesBeforeOpening)
{
    BaseDeTeste base(BaseReal::SQLite);
    base.executar(kTabela);
    RecordingUiHooks ui;
    AmbienteCatalogo ambiente(ui);
    ambiente.configuracao = leitor();
    // The substitution turns @TABELA into ITENS. The query can only open, and yield the single
    // field NOME, if the substitution ran before opening.
    ambiente.substituirVariaveis = [](const QString& texto) {
        return QString(texto).replace(QStringLiteral("@TABELA"), QStringLiteral("ITENS"));
    };
    // The connection goes in the fifth argument with the third null, the side SQLite is read on.
    EXPECT_EQ(GetListaCampos(QStringLiteral("SELECT NOME FROM @TABELA"), base.tipoBase(), nullptr, ListaNomes,
                             &base.conexao(), ambiente),
              QStringList{QStringLiteral("NOME")});
}

TEST(GetListaCampos, OdbcTableNamesGoInBracketsWhenTheSettingSaysSo)
{
    BaseDeTeste base(BaseReal::ODBC);
    base.executar({QStringLiteral("CREATE TABLE \"ITENS PEDIDO\" (ITEM INTEGER)")});
    RecordingUiHooks ui;
    // Each pair maps the bracket setting to its result. With "S" the name with a space is
    // bracketed and ITEM is read. With "N" it stays bare and the lookup gives nothing.
    for (const auto& [valor, esperado] : {std::pair{"S", QStringList{QStringLiteral("ITEM")}}, std::pair{"N", QStringList{}}}) {
        SCOPED_TRACE(valor);
        AmbienteCatalogo ambiente(ui);
        ambiente.configuracao = leitor({{QStringLiteral("DEFAULT_COLCHET_ODBC_ORG"), QLatin1String(valor)}});
        // For ODBC the connection goes in the third argument and the fifth is null, the reverse of
        // the SQLite calls.
        EXPECT_EQ(GetListaCampos(QStringLiteral("ITENS PEDIDO"), base.tipoBase(), &base.conexao(), ListaNomes, nullptr,
                                 ambiente),
                  esperado);
    }
}

TEST(GetListaCampos, AFieldTypeWithoutANameForTheKindIsReportedAndLeftEmpty)
{
    BaseDeTeste base(BaseReal::PostgreSQL);
    EXIGIR_BASE(base);
    base.executar({QStringLiteral("CREATE TABLE chaves (id integer, codigo uuid)")});
    RecordingUiHooks ui;
    AmbienteCatalogo ambiente(ui);
    ambiente.configuracao = leitor();
    // The uuid column has no type name for its kind. Its entry is an empty string that keeps its
    // position, so the list still has one entry per column.
    EXPECT_EQ(GetListaCampos(QStringLiteral("chaves"), base.tipoBase(), nullptr, ListaTipos, &base.conexao(), ambiente),
              (QStringList{QStringLiteral("INTEGER"), QString()}));
    // ASSERT stops the test before front() is called on an empty list.
    ASSERT_EQ(ui.erros.size(), 1);
    EXPECT_TRUE(ui.erros.front().startsWith(QStringLiteral("Tipo de campo [ftGuid] não encontrado.")))
        << ui.erros.front().toStdString();
}

TEST(GetListaCampos, AnUnknownKindOrListKindOrAMissingConnectionGivesNothing)
{
    BaseDeTeste base(BaseReal::SQLite);
    base.executar(kTabela);
    RecordingUiHooks ui;
    AmbienteCatalogo ambiente(ui);
    ambiente.configuracao = leitor();
    // The kind is given as the text "sqlite" instead of base.tipoBase(), and yields an empty list.
    EXPECT_TRUE(GetListaCampos(QStringLiteral("ITENS"), QStringLiteral("sqlite"), &base.conexao(), ListaNomes,
                               &base.conexao(), ambiente)
                    .isEmpty());
    // 4 is not one of the list kinds used elsewhere, so nothing is returned.
    EXPECT_TRUE(GetListaCampos(QStringLiteral("ITENS"), base.tipoBase(), nullptr, 4, &base.conexao(), ambiente).isEmpty());
    // SQLite is read on the ZeosLib connection only.
    EXPECT_TRUE(GetListaCampos(QStringLiteral("ITENS"), base.tipoBase(), &base.conexao(), ListaNomes, nullptr, ambiente)
                    .isEmpty());
    // A "Dbase" source gives nothing even with both connections supplied.
    EXPECT_TRUE(GetListaCamposOrigem(QStringLiteral("Dbase"), QStringLiteral("ITENS"), ListaNomes, &base.conexao(),
                                     &base.conexao(), ambiente)
                    .isEmpty());
    // With the base's own kind the required flags follow the DDL: ID is NOT NULL, giving "S", and
    // NOME is nullable, giving "N".
    EXPECT_EQ(GetListaCamposOrigem(base.tipoBase(), QStringLiteral("ITENS"), ListaObrigatorios, nullptr, &base.conexao(),
                                   ambiente),
              (QStringList{QStringLiteral("S"), QStringLiteral("N")}));
}

TEST(GetListaCamposDestino, ReadsOnTheDataModulesTargetConnectionOfTheKindsLayer)
{
    TempHome home;
    RecordingUiHooks ui;
    TDMOstravelt dm(Programa::Desktop, ui);
    const QString arquivo = createSqliteFile(home.path());
    execOnSqlite(arquivo, kTabela);
    // Connects the SQLite file into the data module's target slots. The joined error lines explain
    // any failure.
    ASSERT_TRUE(dm.ConectarBase(QStringLiteral("SQLite"), {}, arquivo, {}, {}, {}, {}, &dm.SQLConectionBaseDestino(),
                                false, false, {}, &dm.ZConnectionDestino(), &dm.ADOConectionDestino()))
        << ui.erros.join(QLatin1Char('\n')).toStdString();
    AmbienteCatalogo ambiente(ui);
    ambiente.configuracao = leitor();
    // Types come back in column order: INTEGER, then STRING(20) from VARCHAR(20).
    EXPECT_EQ(GetListaCamposDestino(QStringLiteral("SQLite"), QStringLiteral("ITENS"), ListaTipos, dm, ambiente),
              (QStringList{QStringLiteral("INTEGER"), QStringLiteral("STRING(20)")}));
    // A "Dbase" kind gives nothing even though the target is connected.
    EXPECT_TRUE(GetListaCamposDestino(QStringLiteral("Dbase"), QStringLiteral("ITENS"), ListaNomes, dm, ambiente).isEmpty());
}

// What a target table's columns hold, as the conversion run checks its values against it:
// text lengths, the digits of exact numbers and the decimals of a second of time columns.
TEST(CamposDaTabela, GivesLengthsDigitsAndFractionsOfASecondOfEveryRealKind)
{
    // Each case pairs a kind's DDL with the FractionalSeconds expected for HORA, MOMENTO and
    // MOMENTO3.
    const struct {
        BaseReal base;
        const char* ddl;
        int fracaoHora;       // -1: the catalogue does not tell
        int fracaoMomento;
        int fracaoMomento3;
    } casos[] = {
        {BaseReal::PostgreSQL,
         "CREATE TABLE ITENS (NOME VARCHAR(20), VALOR NUMERIC(18,4), HORA TIME, MOMENTO TIMESTAMP(0), "
         "MOMENTO3 TIMESTAMP(3))",
         6, 0, 3},
        {BaseReal::MariaDB,
         "CREATE TABLE ITENS (NOME VARCHAR(20), VALOR DECIMAL(18,4), HORA TIME, MOMENTO DATETIME, "
         "MOMENTO3 DATETIME(3))",
         0, 0, 3},
        {BaseReal::Firebird,
         "CREATE TABLE ITENS (NOME VARCHAR(20), VALOR NUMERIC(18,4), HORA TIME, MOMENTO TIMESTAMP, "
         "MOMENTO3 TIMESTAMP)",
         4, 4, 4},
        {BaseReal::SQLite,
         "CREATE TABLE ITENS (NOME VARCHAR(20), VALOR NUMERIC(18,4), HORA TIME, MOMENTO TIMESTAMP, "
         "MOMENTO3 TIMESTAMP)",
         -1, -1, -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(NomeBaseReal(c.base));
        BaseDeTeste base(c.base);
        EXIGIR_BASE(base);
        base.executar({QString::fromLatin1(c.ddl)});
        const TFields campos = CamposDaTabela(base.conexao(), QStringLiteral("ITENS"));
        // ASSERT stops the case before the five columns are indexed.
        ASSERT_EQ(campos.size(), 5);
        EXPECT_EQ(campos[0].Size, 20);
        // For NUMERIC(18,4), Precision holds the 18 digits and Size holds the 4 decimals.
        EXPECT_EQ(campos[1].Precision, 18);
        EXPECT_EQ(campos[1].Size, 4);
        EXPECT_EQ(campos[2].FractionalSeconds, c.fracaoHora);
        EXPECT_EQ(campos[3].FractionalSeconds, c.fracaoMomento);
        EXPECT_EQ(campos[4].FractionalSeconds, c.fracaoMomento3);
    }
    BaseDeTeste sqlite(BaseReal::SQLite);
    // A table that does not exist gives an empty field list.
    EXPECT_TRUE(CamposDaTabela(sqlite.conexao(), QStringLiteral("NAO_EXISTE")).isEmpty());
}

// An exact number declared without digits: PostgreSQL and SQLite keep it so (no digits,
// no decimals, which is what table creation widens), MariaDB gives it 10 digits and
// Firebird keeps it as an integer.
TEST(CamposDaTabela, ExactNumbersDeclaredWithoutDigitsAsEachKindKeepsThem)
{
    using enum TFieldType;
    // The expected type, digits and decimals of column A, the one declared without digits.
    struct Esperado {
        TFieldType tipo;
        int precisao;
        int escala;
    };
    const struct {
        BaseReal base;
        const char* ddl;
        Esperado semDigitos;
    } casos[] = {
        {BaseReal::PostgreSQL, "CREATE TABLE NUMEROS (A NUMERIC, B NUMERIC(12,2))", {ftFMTBcd, 0, 0}},
        {BaseReal::MariaDB, "CREATE TABLE NUMEROS (A DECIMAL, B DECIMAL(12,2))", {ftFMTBcd, 10, 0}},
        {BaseReal::Firebird, "CREATE TABLE NUMEROS (A NUMERIC, B NUMERIC(12,2))", {ftInteger, 0, 0}},
        {BaseReal::SQLite, "CREATE TABLE NUMEROS (A NUMERIC, B NUMERIC(12,2))", {ftFMTBcd, 0, 0}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(NomeBaseReal(c.base));
        BaseDeTeste base(c.base);
        EXIGIR_BASE(base);
        base.executar({QString::fromLatin1(c.ddl)});
        const TFields campos = CamposDaTabela(base.conexao(), QStringLiteral("NUMEROS"));
        ASSERT_EQ(campos.size(), 2);
        EXPECT_EQ(campos[0].DataType, c.semDigitos.tipo);
        EXPECT_EQ(campos[0].Precision, c.semDigitos.precisao);
        // Size carries the scale here, as in the previous test.
        EXPECT_EQ(campos[0].Size, c.semDigitos.escala);
        // Column B is declared with digits, and it reads the same on every kind: 12 digits, 2
        // decimals.
        EXPECT_EQ(campos[1].DataType, ftFMTBcd);
        EXPECT_EQ(campos[1].Precision, 12);
        EXPECT_EQ(campos[1].Size, 2);
    }
}

// Firebird tells each text column's character set: the database's default, or its own.
TEST(CamposDaTabela, GivesTheCharacterSetOfFirebirdTextColumns)
{
    // The third argument gives the database ISO8859_1 as its default character set.
    BaseDeTeste base(BaseReal::Firebird, 0, QStringLiteral("ISO8859_1"));
    base.executar({QStringLiteral("CREATE TABLE ITENS (NOME VARCHAR(20), NOTA BLOB SUB_TYPE TEXT, "
                                  "OUTRO VARCHAR(5) CHARACTER SET UTF8, N INTEGER)")});
    const TFields campos = CamposDaTabela(base.conexao(), QStringLiteral("ITENS"));
    ASSERT_EQ(campos.size(), 4);
    // VARCHAR and text BLOB columns without their own set report the database default. The integer
    // reports none.
    EXPECT_EQ(campos[0].CharacterSet, QStringLiteral("ISO8859_1"));
    EXPECT_EQ(campos[1].CharacterSet, QStringLiteral("ISO8859_1"));
    EXPECT_EQ(campos[2].CharacterSet, QStringLiteral("UTF8"));
    EXPECT_EQ(campos[3].CharacterSet, QString());
}
