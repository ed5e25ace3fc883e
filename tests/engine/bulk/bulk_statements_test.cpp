// The texts of the bulk path that no server here can run (SQL Server) or that the real
// runs only use: work folders, load statements, the external table's script and names.
#include "common/config/program_paths.h"
#include "engine/bulk/bulk_csv_load.h"
#include "engine/bulk/bulk_settings.h"
#include "engine/bulk/firebird_external_file.h"
#include "engine/bulk/firebird_external_names.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

// Each row is a setting's folder, a base kind and a project number, and the expected work folder
// built from them. The rows show the setting's surrounding spaces trimmed and a trailing separator
// not doubled. They show the separator taken from the folder's own style: backslashes for a drive
// letter or a network share, slashes otherwise. Then come a folder per kind and "Cnv" with the
// project number, and each expected path ends with the separator.
TEST(BulkWorkFolder, KindFolderAndProjectFolderFollowTheSetting)
{
    struct Caso {
        const char* pasta;
        const char* tipo;
        int projeto;
        const char* esperado;
    };
    // The last two rows use Windows forms, which keep every backslash they add, even on a server
    // that uses slashes.
    const Caso casos[] = {
        {"/srv/carga", "SQLServer", 7, "/srv/carga/BULK_INSERT_SQLSVR/Cnv7/"},
        {"/srv/carga/", "PostgreSQL", 12, "/srv/carga/BULK_INSERT_POSTGRES/Cnv12/"},
        {" /srv/carga ", "Firebird", 3, "/srv/carga/BULK_INSERT_FB/Cnv3/"},
        {"D:\\Carga", "SQLServer", 7, "D:\\Carga\\BULK_INSERT_SQLSVR\\Cnv7\\"},
        {"\\\\servidor\\carga\\", "Firebird", 1, "\\\\servidor\\carga\\BULK_INSERT_FB\\Cnv1\\"},
    };
    for (const Caso& c : casos) {
        // Every row runs through one EXPECT_EQ, so the trace names the folder of the row that
        // failed.
        SCOPED_TRACE(c.pasta);
        EXPECT_EQ(PastaTrabalhoBulk(QString::fromUtf8(c.pasta), QLatin1String(c.tipo), c.projeto), QString::fromUtf8(c.esperado));
    }
}

// The expected texts are built from PastaPrograma() itself, so they hold wherever the program
// folder lies while TempHome is alive.
TEST(BulkWorkFolder, ProjectSevenOnSqlServerWithDefaultSettingsLoadsFromTheProgramFolder)
{
    TempHome home;
    // The added '/' makes the program folder look like a setting that ends in a separator; the
    // first test shows this is not doubled.
    const QString pasta = PastaTrabalhoBulk(PastaPrograma() + QLatin1Char('/'), QStringLiteral("SQLServer"), 7);
    EXPECT_EQ(pasta, PastaPrograma() + QStringLiteral("/BULK_INSERT_SQLSVR/Cnv7/"));
    // The work folder plus the file name goes into the statement unchanged, between single quotes;
    // the WITH options after it are fixed.
    EXPECT_EQ(ComandoBulkInsertSQLServer(QStringLiteral("CLIENTES"), pasta + QStringLiteral("CLIENTES.csv"), QStringLiteral(";")),
              QStringLiteral("BULK INSERT CLIENTES FROM '") + PastaPrograma()
                  + QStringLiteral("/BULK_INSERT_SQLSVR/Cnv7/CLIENTES.csv' WITH (KEEPIDENTITY, FIRSTROW = 1, "
                                   "FIELDTERMINATOR = ';', ROWTERMINATOR = '\\n', KEEPNULLS, FORMAT = 'CSV', "
                                   "FIELDQUOTE = '\"', CODEPAGE = '65001');"));
}

// Values are quoted as SQL literals: a single quote inside a value is doubled, and the field
// terminator is trimmed of its spaces.
TEST(BulkStatements, LoadStatementsQuoteTheirValues)
{
    // "D:\O'Neil" becomes 'D:\O''Neil' in the statement, and the terminator " | " arrives as '|'.
    EXPECT_EQ(ComandoBulkInsertSQLServer(QStringLiteral("dbo.PEDIDOS"), QStringLiteral("D:\\O'Neil\\PEDIDOS.csv"),
                                         QStringLiteral(" | ")),
              QStringLiteral("BULK INSERT dbo.PEDIDOS FROM 'D:\\O''Neil\\PEDIDOS.csv' WITH (KEEPIDENTITY, FIRSTROW = 1, "
                             "FIELDTERMINATOR = '|', ROWTERMINATOR = '\\n', KEEPNULLS, FORMAT = 'CSV', FIELDQUOTE = '\"', "
                             "CODEPAGE = '65001');"));
    // The client sends the file: the statement names no file of the server's.
    EXPECT_EQ(ComandoCopyPostgreSQL(QStringLiteral("public.pedidos"), QStringLiteral("id, nome"), QStringLiteral("'")),
              QStringLiteral("COPY public.pedidos (id, nome) FROM STDIN WITH (FORMAT CSV, DELIMITER '''', "
                             "QUOTE '\"', HEADER FALSE, ENCODING 'UTF8', NULL '');"));
}

// The table name is written as given, the file between single quotes and each column as CHAR of
// its width in ISO8859_1. The lines end in CR LF, every column but the last ends with a comma and
// the closing parenthesis stands on its own line. A name already quoted, such as "POSITION",
// passes through untouched.
TEST(FirebirdExternalTable, ScriptDeclaresFixedWidthLatin1Columns)
{
    EXPECT_EQ(ScriptTabelaExterna(QStringLiteral("OSTRAVELT$0123456789ABCDEF0123"),
                                  QStringLiteral("/srv/BULK_INSERT_FB/Cnv1/CLIENTES.h-1-2.txt"),
                                  {{QStringLiteral("ID"), 11}, {QStringLiteral("\"POSITION\""), 40}}),
              QStringLiteral("CREATE TABLE OSTRAVELT$0123456789ABCDEF0123 "
                             "EXTERNAL FILE '/srv/BULK_INSERT_FB/Cnv1/CLIENTES.h-1-2.txt' (\r\n"
                             "  ID CHAR(11) CHARACTER SET ISO8859_1,\r\n"
                             "  \"POSITION\" CHAR(40) CHARACTER SET ISO8859_1\r\n)"));
}

// For Firebird a reserved word is quoted in any letter case and keeps its case ("Sort" becomes
// "\"Sort\""), while "NOME" stays bare. For SQLite and Interbase even reserved words come back
// unchanged.
TEST(FirebirdExternalTable, ReservedWordsOfTheRuleAreQuotedForFirebirdOnly)
{
    struct Caso {
        const char* nome;
        const char* tipo;
        const char* esperado;
    };
    const Caso casos[] = {
        {"position", "Firebird", "\"position\""}, {"VALUE", "Firebird", "\"VALUE\""}, {"Sort", "Firebird", "\"Sort\""},
        {"NOME", "Firebird", "NOME"},             {"POSITION", "SQLite", "POSITION"}, {"TIMESTAMP", "Interbase", "TIMESTAMP"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TratarPalavraReservadaFB(QLatin1String(c.nome), QLatin1String(c.tipo)), QLatin1String(c.esperado));
    }
}

// Names are trimmed and upper-cased, so " id " gives "ID". A name longer than 31 characters is cut
// to its first 30 and numbered per prefix. longo1 and longo2 share the prefix
// DESCRICAO_DO_PRODUTO_NO_CATALO once upper-cased, so they take 1 and 2. outro has a new prefix
// and starts again at 1. A name of exactly 31 characters is kept whole.
TEST(FirebirdExternalTable, LongNamesAreCutAndNumberedPerPrefix)
{
    const QString longo1 = QStringLiteral("descricao_do_produto_no_catalogo_a");
    const QString longo2 = QStringLiteral("DESCRICAO_DO_PRODUTO_NO_CATALOGO_B");
    const QString outro = QStringLiteral("observacoes_internas_do_pedido_de_venda");
    EXPECT_EQ(NomesColunasExternas({QStringLiteral(" id "), longo1, longo2, outro,
                                    QStringLiteral("NOME_COM_TRINTA_E_UM_CARACTERES")}),
              (QStringList{QStringLiteral("ID"), QStringLiteral("DESCRICAO_DO_PRODUTO_NO_CATALO1"),
                           QStringLiteral("DESCRICAO_DO_PRODUTO_NO_CATALO2"), QStringLiteral("OBSERVACOES_INTERNAS_DO_PEDIDO1"),
                           QStringLiteral("NOME_COM_TRINTA_E_UM_CARACTERES")}));
}

// A name stays bare only when it is upper-case ASCII letters, digits, '_' or '$', starts with a
// letter and is not a reserved word. Anything else is wrapped in double quotes, with an inner
// double quote doubled: A"B gives "A""B".
TEST(FirebirdExternalTable, NamesFirebirdWouldNotTakeBareAreQuoted)
{
    struct Caso {
        const char* nome;
        const char* esperado;
    };
    const Caso casos[] = {
        {"NOME", "NOME"}, {"VALOR_2$", "VALOR_2$"}, {"POSITION", "\"POSITION\""}, {"DATE", "\"DATE\""},
        {"DESCRIÇÃO", "\"DESCRIÇÃO\""}, {"DATA NASC", "\"DATA NASC\""}, {"2VIA", "\"2VIA\""}, {"A\"B", "\"A\"\"B\""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // fromUtf8 on both sides keeps the accented letters of DESCRIÇÃO intact; Latin-1 reading
        // of these UTF-8 literals would change them.
        EXPECT_EQ(NomeColunaFirebird(QString::fromUtf8(c.nome)), QString::fromUtf8(c.esperado));
    }
}
