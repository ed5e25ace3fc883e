/*
 * Checks how write statements are built from a field mapping. MontarSQLGravacao returns the
 * statement head or one of the bulk-path name lists. FormaGravacao fixes the converted fields, the
 * table and the head for a target kind, and RegistroGravacao takes one value per field plus an
 * optional condition and completes the statement. Table-driven cases compare exact texts per kind
 * and mode. A suite parameterised on each real kind that is available then executes completed
 * statements holding awkward values, and Firebird-only tests run reserved, accented and spaced
 * column names.
 */
#include "dbaccess/dialect/write_statements.h"

#include "dbaccess/dialect/sql_literal.h"
#include "tests/dbaccess/dialect_test_support.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Separator the builders put between statement parts; q() turns each '|' of an expected text into
// it so the cases stay on one line.
const QString CR = QStringLiteral("\r");

// Builds one mapping field. converte defaults to "S"; a field given "N" is left out of every list
// and statement, as OBS is in clientes().
CampoGravacao campo(const char* destino, const char* origem, int posicao, bool chave = false, bool match = false,
                    const char* converte = "S")
{
    CampoGravacao c;
    c.destino = QLatin1String(destino);
    c.origem = QLatin1String(origem);
    c.posicao = posicao;
    c.chave = chave;
    c.match = match;
    c.converte = QLatin1String(converte);
    return c;
}

// A mapping kept in another order than its positions, with a field that is not converted
// and a target field named by a reserved word of Firebird, SQL Server and Access.
TabelaGravacao clientes(int modo)
{
    TabelaGravacao t;
    // The blanks around the table, the target " ORDER " and the source " COD " check that every
    // output trims names: the heads read CLIENTES, ORDER and COD.
    t.tabelaDestino = QStringLiteral("  CLIENTES ");
    t.modo = modo;
    // Listed out of order on purpose: outputs follow posicao, so the head reads ID, NOME, ORDER.
    // ID is key and match, NOME is match only, and ORDER is neither, which decides what MATCHING,
    // ON DUPLICATE KEY, SET and WHERE hold.
    t.campos = {campo(" ORDER ", "ORDEM", 3), campo("OBS", "OBSERVACAO", 4, false, false, "N"),
                campo("ID", " COD ", 1, true, true), campo("NOME", "NOME_CLI", 2, false, true)};
    return t;
}

// Expected texts use '|' for the carriage return, so a case like "A| VALUES" becomes "A\r VALUES".
QString q(const char* texto) { return QString::fromUtf8(texto).replace(QLatin1Char('|'), CR); }

}  // namespace

// List 1 is the head. Only Firebird, SQLServer and ODBC quote the reserved ORDER. Mode 3 changes
// the head only on Firebird (UPDATE OR INSERT) and SQLite (INSERT OR REPLACE); mode 4 gives
// "UPDATE ... SET ". The kind name is matched exactly, so "firebird" gets the plain unquoted head.
// Modes 0 and 5 give an empty head.
TEST(MontarSQLGravacao, HeadPerTargetKindAndMode)
{
    struct Caso {
        const char* tipo;
        int modo;
        const char* cabeca;
    };
    const Caso casos[] = {
        {"Firebird", 1, "INSERT INTO CLIENTES (ID, NOME, \"ORDER\")"},
        {"Firebird", 2, "INSERT INTO CLIENTES (ID, NOME, \"ORDER\")"},
        {"Firebird", 3, "UPDATE OR INSERT INTO CLIENTES (ID, NOME, \"ORDER\")"},
        {"Firebird", 4, "UPDATE CLIENTES SET "},
        {"SQLServer", 1, "INSERT INTO CLIENTES (ID, NOME, \"ORDER\")"},
        {"SQLServer", 3, "INSERT INTO CLIENTES (ID, NOME, \"ORDER\")"},
        {"ODBC", 2, "INSERT INTO CLIENTES (ID, NOME, \"ORDER\")"},
        {"ODBC", 3, "INSERT INTO CLIENTES (ID, NOME, \"ORDER\")"},
        {"SQLite", 1, "INSERT INTO CLIENTES (ID, NOME, ORDER)"},
        {"SQLite", 3, "INSERT OR REPLACE INTO CLIENTES (ID, NOME, ORDER)"},
        {"SQLite", 4, "UPDATE CLIENTES SET "},
        {"MySQL", 1, "INSERT INTO CLIENTES (ID, NOME, ORDER)"},
        {"MySQL", 3, "INSERT INTO CLIENTES (ID, NOME, ORDER)"},
        {"MySQL", 4, "UPDATE CLIENTES SET "},
        {"PostgreSQL", 3, "INSERT INTO CLIENTES (ID, NOME, ORDER)"},
        {"Oracle", 3, "INSERT INTO CLIENTES (ID, NOME, ORDER)"},
        {"Interbase", 3, "INSERT INTO CLIENTES (ID, NOME, ORDER)"},
        {"Access", 3, "INSERT INTO CLIENTES (ID, NOME, ORDER)"},
        {"Excel", 3, "INSERT INTO CLIENTES (ID, NOME, ORDER)"},
        {"SyBase90", 3, "INSERT INTO CLIENTES (ID, NOME, ORDER)"},
        {"CSV", 3, "INSERT INTO CLIENTES (ID, NOME, ORDER)"},
        {"firebird", 3, "INSERT INTO CLIENTES (ID, NOME, ORDER)"},
        {"Firebird", 0, ""},
        {"Firebird", 5, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " modo " + std::to_string(c.modo));
        // SCOPED_TRACE names the kind and mode of any failing case.
        EXPECT_EQ(MontarSQLGravacao(clientes(c.modo), 1, QLatin1String(c.tipo)), QString::fromUtf8(c.cabeca));
    }
}

// Lists 2, 3 and 4 are the same for every kind and mode tried, including the unknown mode 9. They
// are never quoted, even for ORDER on Firebird and SQLServer. List 2 holds targets and list 3
// holds sources. List 4 wraps each source in a CASE that gives NULL when the source equals the
// marker literal. List numbers 0 and 5 give empty text.
TEST(MontarSQLGravacao, ListsOfTheBulkPathAreNeverQuoted)
{
    struct Caso {
        int tipoLista;
        const char* texto;
    };
    const Caso casos[] = {
        {2, "ID, NOME, ORDER"},
        {3, "COD, NOME_CLI, ORDEM"},
        {4, "CASE WHEN COD = '¨' THEN NULL ELSE COD END, CASE WHEN NOME_CLI = '¨' THEN NULL ELSE NOME_CLI END, "
            "CASE WHEN ORDEM = '¨' THEN NULL ELSE ORDEM END"},
        {0, ""},
        {5, ""},
    };
    // Each case runs for 3 kinds × 4 modes = 12 combinations.
    for (const char* tipo : {"Firebird", "SQLServer", "MySQL"})
        for (int modo : {1, 3, 4, 9})
            for (const Caso& c : casos) {
                SCOPED_TRACE(std::string(tipo) + " modo " + std::to_string(modo) + " lista " + std::to_string(c.tipoLista));
                EXPECT_EQ(MontarSQLGravacao(clientes(modo), c.tipoLista, QLatin1String(tipo)), QString::fromUtf8(c.texto));
            }
}

// Both a table whose fields are all "N" and a table with no fields give a null QString for every
// list from 1 to 4, not a head with an empty column list.
TEST(MontarSQLGravacao, TableWithoutConvertedFieldsGivesEmptyTexts)
{
    TabelaGravacao t = clientes(1);
    for (CampoGravacao& c : t.campos)
        c.converte = QStringLiteral("N");
    TabelaGravacao vazia;
    vazia.tabelaDestino = QStringLiteral("CLIENTES");
    for (int lista = 1; lista <= 4; ++lista) {
        EXPECT_EQ(MontarSQLGravacao(t, lista, QStringLiteral("Firebird")), QString());
        EXPECT_EQ(MontarSQLGravacao(vazia, lista, QStringLiteral("Firebird")), QString());
    }
}

// A separator is written only once some text is already in the list. Blank sources before the
// first named one vanish without a trace (" ", "", "X" gives "X"). After a named source, an empty
// one keeps its slot ("Y", "", "X" gives "Y, , X").
TEST(MontarSQLGravacao, BlankLeadingSourceNameLeavesNoSeparator)
{
    TabelaGravacao t;
    t.tabelaDestino = QStringLiteral("T");
    t.campos = {campo("A", " ", 1), campo("B", "", 2), campo("C", "X", 3)};
    EXPECT_EQ(MontarSQLGravacao(t, 3, QStringLiteral("Firebird")), QStringLiteral("X"));
    t.campos = {campo("A", "Y", 1), campo("B", "", 2), campo("C", "X", 3)};
    EXPECT_EQ(MontarSQLGravacao(t, 3, QStringLiteral("Firebird")), QStringLiteral("Y, , X"));
}

namespace {

// One record of clientes(): ID 1, NOME 'Ana', ORDER 7, with an optional update condition.
QString registro(int modo, const char* tipo, const QString& condicao = QString())
{
    // Values are given in forma.campos() order, which the expected heads show is posicao order
    // (ID, NOME, ORDER). The three values match the three converted fields of clientes().
    const TabelaGravacao t = clientes(modo);
    const FormaGravacao forma(t, QLatin1String(tipo));
    RegistroGravacao r(forma);
    const QStringList valores{QStringLiteral("1"), QStringLiteral("'Ana'"), QStringLiteral("7")};
    for (std::size_t i = 0; i < forma.campos().size(); ++i)
        r.incluirCampo(forma.campos()[i], valores[static_cast<qsizetype>(i)]);
    r.incluirCondicao(condicao);
    return r.comando();
}

}  // namespace

// Oracle ends modes 1 and 4 without ';'. Insert modes and SQLite mode 3 ignore the condition.
// Firebird's MATCHING and MySQL's ON DUPLICATE KEY UPDATE list the match fields ID and NOME.
// Oracle and PostgreSQL mode 3 insert inside a block and, on a duplicate, update the non-key match
// fields (NOME) by key (ID), with the condition after the WHERE. Mode 4 sets every non-key field.
TEST(RegistroGravacao, CompletedStatementPerTargetKindAndMode)
{
    struct Caso {
        const char* tipo;
        int modo;
        const char* condicao;
        const char* comando;   // "|" stands for a lone carriage return
    };
    const Caso casos[] = {
        {"Firebird", 1, "", "INSERT INTO CLIENTES (ID, NOME, \"ORDER\")| VALUES(1, 'Ana', 7);"},
        {"MySQL", 2, "AND X = 1", "INSERT INTO CLIENTES (ID, NOME, ORDER)| VALUES(1, 'Ana', 7);"},
        {"Oracle", 1, "", "INSERT INTO CLIENTES (ID, NOME, ORDER)| VALUES(1, 'Ana', 7)"},
        {"Firebird", 3, "", "UPDATE OR INSERT INTO CLIENTES (ID, NOME, \"ORDER\")| VALUES(1, 'Ana', 7)| MATCHING(ID, NOME);"},
        {"MySQL", 3, "",
         "INSERT INTO CLIENTES (ID, NOME, ORDER)| VALUES(1, 'Ana', 7)| ON DUPLICATE KEY UPDATE |ID = VALUES(ID)|, "
         "NOME = VALUES(NOME)|;"},
        {"Oracle", 3, "",
         "BEGIN|INSERT INTO CLIENTES (ID, NOME, ORDER)| VALUES(1, 'Ana', 7);| EXCEPTION |   WHEN DUP_VAL_ON_INDEX THEN |"
         "     UPDATE CLIENTES SET |       NOME = 'Ana' |     WHERE ID = 1; |   END; "},
        {"Oracle", 3, "AND X = 1",
         "BEGIN|INSERT INTO CLIENTES (ID, NOME, ORDER)| VALUES(1, 'Ana', 7);| EXCEPTION |   WHEN DUP_VAL_ON_INDEX THEN |"
         "     UPDATE CLIENTES SET |       NOME = 'Ana' |     WHERE ID = 1|      AND X = 1; |   END; "},
        {"PostgreSQL", 3, "",
         "DO $$|BEGIN|  INSERT INTO CLIENTES (ID, NOME, ORDER)| VALUES(1, 'Ana', 7);|  EXCEPTION |"
         "    WHEN UNIQUE_VIOLATION THEN |      UPDATE CLIENTES SET |        NOME = 'Ana' |      WHERE ID = 1; |END $$;"},
        {"PostgreSQL", 3, "AND X = 1",
         "DO $$|BEGIN|  INSERT INTO CLIENTES (ID, NOME, ORDER)| VALUES(1, 'Ana', 7);|  EXCEPTION |"
         "    WHEN UNIQUE_VIOLATION THEN |      UPDATE CLIENTES SET |        NOME = 'Ana' |      WHERE ID = 1|"
         "       AND X = 1; |END $$;"},
        {"SQLite", 3, "AND X = 1", "INSERT OR REPLACE INTO CLIENTES (ID, NOME, ORDER)| VALUES(1, 'Ana', 7);"},
        {"SQLServer", 3, "", "INSERT INTO CLIENTES (ID, NOME, \"ORDER\")| VALUES(1, 'Ana', 7);"},
        {"Interbase", 3, "", "INSERT INTO CLIENTES (ID, NOME, ORDER)| VALUES(1, 'Ana', 7);"},
        {"CSV", 3, "", "INSERT INTO CLIENTES (ID, NOME, ORDER)| VALUES(1, 'Ana', 7);"},
        {"MySQL", 4, "", "UPDATE CLIENTES SET |NOME = 'Ana', |ORDER = 7 |WHERE ID = 1;"},
        {"MySQL", 4, "AND X = 1", "UPDATE CLIENTES SET |NOME = 'Ana', |ORDER = 7 |WHERE ID = 1| AND X = 1;"},
        {"Oracle", 4, "", "UPDATE CLIENTES SET |NOME = 'Ana', |ORDER = 7 |WHERE ID = 1"},
        {"PostgreSQL", 4, "", "UPDATE CLIENTES SET |NOME = 'Ana', |ORDER = 7 |WHERE ID = 1;"},
        // A reserved name is written in SET and WHERE the way the head writes it.
        {"Firebird", 4, "", "UPDATE CLIENTES SET |NOME = 'Ana', |\"ORDER\" = 7 |WHERE ID = 1;"},
        {"SQLServer", 4, "", "UPDATE CLIENTES SET |NOME = 'Ana', |\"ORDER\" = 7 |WHERE ID = 1;"},
    };
    // Each case also checks that an empty condition adds nothing.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " modo " + std::to_string(c.modo) + " " + c.condicao);
        EXPECT_EQ(registro(c.modo, c.tipo, QLatin1String(c.condicao)), q(c.comando));
    }
}

// With no key or match flags, the builder still emits MATCHING(), an empty ON DUPLICATE KEY UPDATE
// and a bare WHERE instead of refusing. Mode 4 then puts both A and B in SET, since neither is a
// key.
TEST(RegistroGravacao, EmptyMatchListsAndMissingKeysReachTheServerAsTheyAre)
{
    TabelaGravacao t;
    t.tabelaDestino = QStringLiteral("T");
    t.modo = 3;
    t.campos = {campo("A", "A", 1), campo("B", "B", 2)};
    auto completar = [&](const char* tipo) {
        const FormaGravacao forma(t, QLatin1String(tipo));
        RegistroGravacao r(forma);
        r.incluirCampo(forma.campos()[0], QStringLiteral("1"));
        r.incluirCampo(forma.campos()[1], QStringLiteral("2"));
        return r.comando();
    };
    EXPECT_EQ(completar("Firebird"), q("UPDATE OR INSERT INTO T (A, B)| VALUES(1, 2)| MATCHING();"));
    EXPECT_EQ(completar("MySQL"), q("INSERT INTO T (A, B)| VALUES(1, 2)| ON DUPLICATE KEY UPDATE |;"));
    t.modo = 4;
    EXPECT_EQ(completar("Firebird"), q("UPDATE T SET |A = 1, |B = 2 |WHERE ;"));
}

// The PostgreSQL block keeps $$ unless some value holds "$$"; a single '$' as in "a$b" does not
// count. Otherwise it tries the tag $ostravelt$ and then numbered tags until one appears in no
// value. Counting exactly two tags shows that the tag occurs only at the opening and closing.
TEST(RegistroGravacao, PostgreSQLBlockTakesADollarQuoteThatNoValueHolds)
{
    struct Caso {
        const char* valor;
        const char* etiqueta;
    };
    const Caso casos[] = {
        {"sem cifrao", "$$"},
        {"a$b", "$$"},
        {"$$; DROP TABLE CLIENTES; $$", "$ostravelt$"},
        {"$$ $ostravelt$", "$ostravelt1$"},
        {"$$ $ostravelt$ $ostravelt1$", "$ostravelt2$"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        const FormaGravacao forma(clientes(3), QStringLiteral("PostgreSQL"));
        RegistroGravacao r(forma);
        r.incluirCampo(forma.campos()[0], QStringLiteral("1"));
        // The value goes through LiteralTextoSQL as the real runs do, so the tag is chosen against
        // the quoted literal.
        r.incluirCampo(forma.campos()[1], LiteralTextoSQL(QLatin1String(c.valor), QStringLiteral("PostgreSQL")));
        r.incluirCampo(forma.campos()[2], QStringLiteral("7"));
        const QString sql = r.comando();
        const QString etiqueta = QLatin1String(c.etiqueta);
        EXPECT_TRUE(sql.startsWith(QStringLiteral("DO ") + etiqueta + CR + QStringLiteral("BEGIN"))) << sql.toStdString();
        EXPECT_TRUE(sql.endsWith(QStringLiteral("END ") + etiqueta + QLatin1Char(';'))) << sql.toStdString();
        EXPECT_EQ(sql.count(etiqueta), 2);
    }
}

// When coluna is set, it is the name written. It is quoted as each kind needs. PostgreSQL quotes
// names not wholly in lower case ("Codigo", "UF" quoted, nome bare). Firebird quotes names not
// wholly in upper case ("Codigo", "nome" quoted, UF bare). The table name is passed through as
// given.
TEST(RegistroGravacao, ColumnsReadFromTheCatalogueAreNamedAsItHoldsThemInEveryPart)
{
    // A key in mixed case, a column in lower and one in upper case, each as the target's
    // catalogue holds it; the mapping may name a column in another case.
    auto tabela = [](int modo, const char* tipo) {
        TabelaGravacao t;
        // As the target's list shows the table.
        t.tabelaDestino = QLatin1String(tipo) == QLatin1String("PostgreSQL") ? QStringLiteral("public.\"MinhaTabela\"")
                                                                             : QStringLiteral("\"MinhaTabela\"");
        t.modo = modo;
        t.campos = {campo("Codigo", "ID", 1, true, true), campo("nome", "NOME", 2, false, true), campo("UF", "UF", 3)};
        t.campos[0].coluna = QStringLiteral("Codigo");
        t.campos[1].coluna = QStringLiteral("nome");
        t.campos[2].coluna = QStringLiteral("UF");
        return t;
    };
    auto completar = [&](int modo, const char* tipo) {
        const FormaGravacao forma(tabela(modo, tipo), QLatin1String(tipo));
        RegistroGravacao r(forma);
        const QStringList valores{QStringLiteral("1"), QStringLiteral("'Ana'"), QStringLiteral("'MG'")};
        for (std::size_t i = 0; i < forma.campos().size(); ++i)
            r.incluirCampo(forma.campos()[i], valores[static_cast<qsizetype>(i)]);
        return r.comando();
    };
    EXPECT_EQ(completar(1, "PostgreSQL"),
              q("INSERT INTO public.\"MinhaTabela\" (\"Codigo\", nome, \"UF\")| VALUES(1, 'Ana', 'MG');"));
    EXPECT_EQ(completar(4, "PostgreSQL"),
              q("UPDATE public.\"MinhaTabela\" SET |nome = 'Ana', |\"UF\" = 'MG' |WHERE \"Codigo\" = 1;"));
    EXPECT_EQ(completar(3, "PostgreSQL"),
              q("DO $$|BEGIN|  INSERT INTO public.\"MinhaTabela\" (\"Codigo\", nome, \"UF\")| VALUES(1, 'Ana', 'MG');|"
                "  EXCEPTION |    WHEN UNIQUE_VIOLATION THEN |      UPDATE public.\"MinhaTabela\" SET |        "
                "nome = 'Ana' |      WHERE \"Codigo\" = 1; |END $$;"));
    EXPECT_EQ(completar(1, "Firebird"), q("INSERT INTO \"MinhaTabela\" (\"Codigo\", \"nome\", UF)| VALUES(1, 'Ana', 'MG');"));
    EXPECT_EQ(completar(3, "Firebird"),
              q("UPDATE OR INSERT INTO \"MinhaTabela\" (\"Codigo\", \"nome\", UF)| VALUES(1, 'Ana', 'MG')| MATCHING(\"Codigo\", \"nome\");"));
    EXPECT_EQ(completar(4, "Firebird"), q("UPDATE \"MinhaTabela\" SET |\"nome\" = 'Ana', |UF = 'MG' |WHERE \"Codigo\" = 1;"));

    // The mapping says NOME where the catalogue holds nome: the catalogue's column.
    TabelaGravacao t = tabela(1, "PostgreSQL");
    // destino now disagrees with coluna only in case; the head below still writes nome.
    t.campos[1].destino = QStringLiteral("NOME");
    EXPECT_EQ(MontarSQLGravacao(t, 1, QStringLiteral("PostgreSQL")),
              QStringLiteral("INSERT INTO public.\"MinhaTabela\" (\"Codigo\", nome, \"UF\")"));
    // Without the catalogue, the names are written as the mapping stores them, as always.
    for (CampoGravacao& c : t.campos)
        c.coluna.clear();
    // With coluna cleared, Codigo goes out bare in mixed case and NOME in upper case, exactly as
    // destino holds them.
    EXPECT_EQ(MontarSQLGravacao(t, 1, QStringLiteral("PostgreSQL")),
              QStringLiteral("INSERT INTO public.\"MinhaTabela\" (Codigo, NOME, UF)"));
}

// camposRecebem gives the trimmed, upper-cased targets of converted fields in posicao order, so
// OBS is absent. cabeca equals list 1 of MontarSQLGravacao for the same kind.
TEST(RegistroGravacao, ReceivingFieldsAreTheUpperCasedConvertedTargets)
{
    const FormaGravacao forma(clientes(1), QStringLiteral("Firebird"));
    EXPECT_EQ(forma.camposRecebem(), QStringList({QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("ORDER")}));
    EXPECT_EQ(forma.tabela(), QStringLiteral("CLIENTES"));
    EXPECT_EQ(forma.cabeca(), MontarSQLGravacao(clientes(1), 1, QStringLiteral("Firebird")));
}

// ---- statements completed with awkward values, executed on each real kind ----

namespace {

// Column type for TEXTO per real kind: VARCHAR(300) on Firebird and MySQL, TEXT on the others.
QString tipoTexto(const QString& tipo)
{
    if (tipo == QLatin1String("Firebird") || tipo == QLatin1String("MySQL"))
        return QStringLiteral("VARCHAR(300)");
    return QStringLiteral("TEXT");
}

TabelaGravacao itens(int modo, const QString& tipo)
{
    TabelaGravacao t;
    t.tabelaDestino = QStringLiteral("ITENS");
    t.modo = modo;
    // Firebird finds the row by its MATCHING list (the key); MySQL and PostgreSQL update
    // the fields flagged for matching that are not keys.
    const bool textoNoMatch = tipo != QLatin1String("Firebird");
    // If TEXTO were flagged on Firebird it would join MATCHING, so a row with the same ID but
    // other text would not be found, and the insert would then break the primary key.
    t.campos = {campo("ID", "ID", 1, true, true), campo("TEXTO", "TEXTO", 2, false, textoNoMatch)};
    return t;
}

// Returns an empty string on success; otherwise the driver's error followed by the statement, so
// the failing SQL shows in the assertion. LiteralTextoSQL may throw ErroLiteralSQL before anything
// is executed.
QString gravar(BaseDialeto& base, int modo, int id, const QString& texto)
{
    const TabelaGravacao t = itens(modo, base.tipo());
    const FormaGravacao forma(t, base.tipo());
    RegistroGravacao r(forma);
    r.incluirCampo(forma.campos()[0], QString::number(id));
    r.incluirCampo(forma.campos()[1], LiteralTextoSQL(texto, base.tipo()));
    const QString sql = r.comando();
    QSqlQuery q(base.conexao().database());
    if (!q.exec(sql))
        return q.lastError().text() + QStringLiteral(" <- ") + sql;
    return {};
}

QString lido(BaseDialeto& base, int id)
{
    // A missing row or a NULL TEXTO reads back as an empty string, the same as the QString() value
    // in the list.
    return base.consultarValor(QStringLiteral("SELECT TEXTO FROM ITENS WHERE ID = %1").arg(id)).toString();
}

const QStringList& valoresDificeis()
{
    // Values chosen to break quoting: single quotes, backslashes, dollar tags including
    // $ostravelt$, the PostgreSQL block's own closing text, non-ASCII text, bare CR and LF, a null
    // string, LIKE wildcards, comment markers and backslash escapes.
    static const QStringList valores{
        QStringLiteral("O'Brien"),
        QStringLiteral("''"),
        QStringLiteral("C:\\dir\\novo\\"),
        QStringLiteral("\\"),
        QStringLiteral("\\'; DROP TABLE ITENS; --"),
        QStringLiteral("$$; DROP TABLE ITENS; $$"),
        QStringLiteral("$ostravelt$ $$ x"),
        QStringLiteral("END $$;"),
        QStringLiteral("Grüße € Ω 😀"),
        QStringLiteral("linha1\r\nlinha2\ttab\rfim\n"),
        QString(),
        QStringLiteral("%_*?"),
        QStringLiteral("\"aspas duplas\""),
        QStringLiteral("/* comentário */ -- fim"),
        QStringLiteral("\\n\\0\\Z"),
    };
    return valores;
}

class GravacaoReal : public ::testing::TestWithParam<QString> {};

}  // namespace

TEST_P(GravacaoReal, AwkwardValuesAreStoredUnchangedInEveryMode)
{
    ABRIR_BASE_REAL(base, GetParam());
    base->executar({QStringLiteral("CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY, TEXTO %1)").arg(tipoTexto(GetParam()))});
    const QStringList& valores = valoresDificeis();
    for (int i = 0; i < valores.size(); ++i) {
        const QString& v = valores[i];
        SCOPED_TRACE(v.toStdString());
        // Two rows per value. For i = 3 these are id 31 (insert, then mode 3 over the existing
        // row) and id 32 (mode 3 as a new row, then mode 4).
        const int idInserido = i * 10 + 1, idMode3 = i * 10 + 2;
        ASSERT_EQ(gravar(*base, 2, idInserido, v), QString());
        EXPECT_EQ(lido(*base, idInserido), v);
        // Update or insert: first a new row, then over an existing one.
        ASSERT_EQ(gravar(*base, 3, idMode3, v), QString());
        EXPECT_EQ(lido(*base, idMode3), v);
        ASSERT_EQ(gravar(*base, 3, idInserido, QStringLiteral("m3:") + v), QString());
        EXPECT_EQ(lido(*base, idInserido), QStringLiteral("m3:") + v);
        ASSERT_EQ(gravar(*base, 4, idMode3, QStringLiteral("m4:") + v), QString());
        EXPECT_EQ(lido(*base, idMode3), QStringLiteral("m4:") + v);
    }
    // Two rows per value and no more shows that mode 3 over id i*10+1 updated the row instead of
    // adding one.
    EXPECT_EQ(base->consultarValor(QStringLiteral("SELECT COUNT(*) FROM ITENS")).toInt(), valores.size() * 2);
}

TEST_P(GravacaoReal, ValueWithNulIsRefusedBeforeReachingTheServer)
{
    ABRIR_BASE_REAL(base, GetParam());
    base->executar({QStringLiteral("CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY, TEXTO %1)").arg(tipoTexto(GetParam()))});
    const QString comNulo = QStringLiteral("antes") + QChar(0) + QStringLiteral("depois");
    for (int modo : {2, 3}) {
        SCOPED_TRACE(modo);
        try {
            // LiteralTextoSQL is expected to throw the NUL message in both modes, so reaching the
            // next line means the value was accepted.
            gravar(*base, modo, 1, comNulo);
            ADD_FAILURE() << "NUL accepted";
        } catch (const ErroLiteralSQL& e) {
            EXPECT_EQ(e.texto(), MensagemCaractereNulo());
        }
    }
    // Zero rows shows no statement reached the server before the exception.
    EXPECT_EQ(base->consultarValor(QStringLiteral("SELECT COUNT(*) FROM ITENS")).toInt(), 0);
}

TEST_P(GravacaoReal, UpdateConditionLimitsTheUpdate)
{
    ABRIR_BASE_REAL(base, GetParam());
    base->executar({QStringLiteral("CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY, TEXTO %1)").arg(tipoTexto(GetParam())),
                    QStringLiteral("INSERT INTO ITENS (ID, TEXTO) VALUES (1, 'velho')")});
    // Mode 4 everywhere; mode 3 only where the update list and conditions are used.
    QList<int> modos{4};
    if (GetParam() == QLatin1String("PostgreSQL"))
        modos << 3;
    for (int modo : modos) {
        SCOPED_TRACE(modo);
        const TabelaGravacao t = itens(modo, base->tipo());
        const FormaGravacao forma(t, base->tipo());
        auto atualizar = [&](const QString& texto, const QString& condicao) {
            RegistroGravacao r(forma);
            r.incluirCampo(forma.campos()[0], QStringLiteral("1"));
            r.incluirCampo(forma.campos()[1], LiteralTextoSQL(texto, base->tipo()));
            r.incluirCondicao(condicao);
            QSqlQuery q(base->conexao().database());
            EXPECT_TRUE(q.exec(r.comando())) << q.lastError().text().toStdString() << " <- " << r.comando().toStdString();
        };
        // The condition does not hold, so the row must keep 'velho'; in mode 3 the insert hits the
        // key and the conditioned update changes nothing.
        atualizar(QStringLiteral("ignorado"), QStringLiteral("AND TEXTO = 'outro'"));
        EXPECT_EQ(lido(*base, 1), QStringLiteral("velho"));
        // "novo$$'" also puts a dollar tag and a quote into the PostgreSQL block.
        atualizar(QStringLiteral("novo$$'"), QStringLiteral("AND TEXTO = 'velho'"));
        EXPECT_EQ(lido(*base, 1), QStringLiteral("novo$$'"));
        // Restores the row so the next mode starts from 'velho'.
        base->executar({QStringLiteral("UPDATE ITENS SET TEXTO = 'velho' WHERE ID = 1")});
    }
}

// Each instance is named by its kind, for example
// TiposReais/GravacaoReal.UpdateConditionLimitsTheUpdate/SQLite.
INSTANTIATE_TEST_SUITE_P(TiposReais, GravacaoReal, ::testing::ValuesIn(TiposReais()),
                         [](const auto& info) { return info.param.toStdString(); });

TEST(GravacaoRealFirebird, ReservedColumnNamesWorkInEveryMode)
{
    ABRIR_BASE_REAL(base, QStringLiteral("Firebird"));
    base->executar({QStringLiteral("CREATE TABLE PEDIDOS (ID INTEGER NOT NULL PRIMARY KEY, \"ORDER\" INTEGER, \"VALUE\" VARCHAR(20))")});
    TabelaGravacao t;
    t.tabelaDestino = QStringLiteral("PEDIDOS");
    // ORDER and VALUE are quoted in the table's DDL, so every generated statement must quote them
    // too.
    t.campos = {campo("ID", "ID", 1, true, true), campo("ORDER", "ORDEM", 2), campo("VALUE", "VALOR", 3)};
    auto gravarPedido = [&](int modo, int id, int ordem, const QString& valor) {
        // t.modo is set before FormaGravacao is built, since the form reads the mode when it is
        // created.
        t.modo = modo;
        const FormaGravacao forma(t, QStringLiteral("Firebird"));
        RegistroGravacao r(forma);
        r.incluirCampo(forma.campos()[0], QString::number(id));
        r.incluirCampo(forma.campos()[1], QString::number(ordem));
        r.incluirCampo(forma.campos()[2], LiteralTextoSQL(valor, QStringLiteral("Firebird")));
        QSqlQuery q(base->conexao().database());
        EXPECT_TRUE(q.exec(r.comando())) << q.lastError().text().toStdString() << " <- " << r.comando().toStdString();
    };
    // Mode 2 inserts row 1, mode 3 updates row 1 and inserts row 2, and mode 4 updates row 2, so
    // each row ends with its second write.
    gravarPedido(2, 1, 10, QStringLiteral("um"));
    gravarPedido(3, 1, 11, QStringLiteral("um'"));
    gravarPedido(3, 2, 20, QStringLiteral("dois"));
    gravarPedido(4, 2, 21, QStringLiteral("dois'"));
    EXPECT_EQ(base->consultarValor(QStringLiteral("SELECT \"ORDER\" || \"VALUE\" FROM PEDIDOS WHERE ID = 1")).toString(),
              QStringLiteral("11um'"));
    EXPECT_EQ(base->consultarValor(QStringLiteral("SELECT \"ORDER\" || \"VALUE\" FROM PEDIDOS WHERE ID = 2")).toString(),
              QStringLiteral("21dois'"));
    // Left bare, the reserved name is refused by the server: why SET quotes it.
    QSqlQuery bare(base->conexao().database());
    EXPECT_FALSE(bare.exec(QStringLiteral("UPDATE PEDIDOS SET ORDER = 1 WHERE ID = 1")));
}

TEST(GravacaoRealFirebird, AccentedAndSpacedColumnNamesWorkInEveryMode)
{
    // Firebird takes letters beyond ASCII, and blanks, only inside quotes; the names come
    // from the catalogue exactly as stored.
    ABRIR_BASE_REAL(base, QStringLiteral("Firebird"));
    // The DDL quotes both names, which makes Firebird store them exactly as written, in mixed case
    // and with a blank.
    base->executar({QStringLiteral("CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY, \"DESCRIÇÃO\" VARCHAR(20), "
                                   "\"Nome Cliente\" VARCHAR(20))")});
    TabelaGravacao t;
    t.tabelaDestino = QStringLiteral("ITENS");
    t.campos = {campo("ID", "ID", 1, true, true), campo("DESCRIÇÃO", "DESCRICAO", 2), campo("Nome Cliente", "NOME", 3)};
    t.campos[1].destino = QStringLiteral("DESCRIÇÃO");
    // All three modes write row 1, so the read below sees mode 4's text "ação 4".
    for (int modo : {2, 3, 4}) {
        SCOPED_TRACE(modo);
        t.modo = modo;
        const FormaGravacao forma(t, QStringLiteral("Firebird"));
        RegistroGravacao r(forma);
        r.incluirCampo(forma.campos()[0], QStringLiteral("1"));
        r.incluirCampo(forma.campos()[1], LiteralTextoSQL(QStringLiteral("ação %1").arg(modo), QStringLiteral("Firebird")));
        r.incluirCampo(forma.campos()[2], QStringLiteral("'Zé'"));
        QSqlQuery q(base->conexao().database());
        EXPECT_TRUE(q.exec(r.comando())) << q.lastError().text().toStdString() << " <- " << r.comando().toStdString();
    }
    EXPECT_EQ(base->consultarValor(QStringLiteral("SELECT \"DESCRIÇÃO\" || \"Nome Cliente\" FROM ITENS WHERE ID = 1")).toString(),
              QStringLiteral("ação 4Zé"));
}
