/*
 * Checks the fixed reserved-word lists of each kind: their size, their first and last entries, and
 * that they are upper-case, trimmed and non-empty. It also checks the odd entries they keep.
 * PalavrasReservadasDoTipo picks a list for a kind and a use, and PalavrasReservadas::DoTipo plus
 * citar quote names found in that list. Each list getter returns a fresh QStringList, so callers
 * may change their copy.
 */
#include "dbaccess/dialect/reserved_words.h"

#include <QRegularExpression>
#include "tests/dbaccess/dialect_test_support.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// The expected shape of one kind's list.
struct ListaEsperada {
    const char* nome;
    std::function<QStringList()> rotina;
    // Exact number of entries, duplicates included.
    qsizetype entradas;
    const char* primeira;
    const char* ultima;
};

// Entries keep the lists' own order, which is not alphabetical. Oracle starts with "}" and
// PostgreSQL ends with "$$".
const ListaEsperada kListas[] = {
    {"SQLite", GetPalavrasReservadasSQLite, 124, "ABORT", "WITHOUT"},
    {"Firebird", GetPalavrasReservadasFirebird, 320, "ACTION", "YEARDAY"},
    {"SQLServer", GetPalavrasReservadasSQLServer, 185, "ADD", "PROC"},
    {"MySQL", GetPalavrasReservadasMySQL, 213, "ADD", "ZEROFILL"},
    {"Access", GetPalavrasReservadasAccess, 292, "ABSOLUTE", "ZONE"},
    {"PostgreSQL", GetPalavrasReservadasPostgreSQL, 614, "A", "$$"},
    {"Oracle", GetPalavrasReservadasOracle, 1828, "}", "NOLOGGING"},
};

}  // namespace

TEST(PalavrasReservadas, EachListHasItsEntriesInTheirOrderOnEveryCall)
{
    for (const ListaEsperada& l : kListas) {
        SCOPED_TRACE(l.nome);
        QStringList primeira = l.rotina();
        // ASSERT_EQ returns from the whole test, so a size mismatch also skips the kinds after it.
        ASSERT_EQ(primeira.size(), l.entradas);
        EXPECT_EQ(primeira.first(), QLatin1String(l.primeira));
        EXPECT_EQ(primeira.last(), QLatin1String(l.ultima));
        // The caller owns its list: changing it leaves the next call untouched.
        primeira.clear();
        // A second call must not see the clear() done on the first copy.
        EXPECT_EQ(l.rotina().size(), l.entradas);
    }
}

TEST(PalavrasReservadas, EntriesAreUpperCaseWithoutSurroundingBlanks)
{
    // Only ASCII lower-case letters count as a failure here.
    static const QRegularExpression minuscula(QStringLiteral("[a-z]"));
    for (const ListaEsperada& l : kListas) {
        SCOPED_TRACE(l.nome);
        for (const QString& entrada : l.rotina()) {
            EXPECT_FALSE(entrada.contains(minuscula)) << entrada.toStdString();
            EXPECT_EQ(entrada, entrada.trimmed());
            EXPECT_FALSE(entrada.isEmpty());
        }
    }
}

// "END" is the one repeated entry. The two copies are adjacent, and removeDuplicates reports
// exactly one removal.
TEST(PalavrasReservadas, PostgreSQLListHoldsEndTwiceOneAfterTheOther)
{
    QStringList lista = GetPalavrasReservadasPostgreSQL();
    EXPECT_EQ(lista.count(QStringLiteral("END")), 2);
    const qsizetype primeiro = lista.indexOf(QStringLiteral("END"));
    EXPECT_EQ(lista.at(primeiro + 1), QStringLiteral("END"));
    EXPECT_EQ(lista.removeDuplicates(), 1);
}

// Entries with a blank ("WITHIN GROUP"), a hyphen ("END-EXEC") and operator signs are kept as the
// list holds them.
TEST(PalavrasReservadas, OddEntriesAreKeptAsTheyAre)
{
    const QStringList sqlServer = GetPalavrasReservadasSQLServer();
    for (const char* palavra : {"TO", "OPTION", "PUBLIC", "AS", "IS", "WITHIN GROUP"})
        EXPECT_TRUE(sqlServer.contains(QLatin1String(palavra))) << palavra;
    EXPECT_TRUE(GetPalavrasReservadasAccess().contains(QStringLiteral("END-EXEC")));
    const QStringList oracle = GetPalavrasReservadasOracle();
    for (const char* sinal : {"}", "<<", ">=", "=>", "!=", ";", "+"})
        EXPECT_TRUE(oracle.contains(QLatin1String(sinal))) << sinal;
}

// Kinds are matched case-sensitively ("firebird" and "" get nothing). Some kinds share a family
// list: Interbase uses Firebird's, and CSV, Excel, Access and ODBC use Access's. Only Firebird and
// SQLServer have a list for all three uses. ODBC has one for record writing but not for CREATE
// TABLE, and the rest have the editor list only.
TEST(PalavrasReservadas, EachKindGetsTheListOfItsFamilyForEachUse)
{
    using U = UsoPalavrasReservadas;
    // The empty list a kind gets for a use it has no words for.
    const QStringList nenhuma;
    struct Caso {
        const char* tipo;
        QStringList editor, gravacao, createTable;
    };
    // Each list is fetched once and compared by value against what each kind and use returns.
    const QStringList fb = GetPalavrasReservadasFirebird(), ss = GetPalavrasReservadasSQLServer(),
                      my = GetPalavrasReservadasMySQL(), pg = GetPalavrasReservadasPostgreSQL(),
                      ora = GetPalavrasReservadasOracle(), lite = GetPalavrasReservadasSQLite(),
                      acc = GetPalavrasReservadasAccess();
    const Caso casos[] = {
        {"Firebird", fb, fb, fb},         {"Interbase", fb, nenhuma, nenhuma}, {"SQLServer", ss, ss, ss},
        {"MySQL", my, nenhuma, nenhuma},  {"PostgreSQL", pg, nenhuma, nenhuma}, {"Oracle", ora, nenhuma, nenhuma},
        {"SQLite", lite, nenhuma, nenhuma}, {"CSV", acc, nenhuma, nenhuma},     {"Excel", acc, nenhuma, nenhuma},
        {"Access", acc, nenhuma, nenhuma}, {"ODBC", acc, acc, nenhuma},         {"SyBase90", nenhuma, nenhuma, nenhuma},
        {"Paradox", nenhuma, nenhuma, nenhuma}, {"firebird", nenhuma, nenhuma, nenhuma}, {"", nenhuma, nenhuma, nenhuma},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        const QString tipo = QLatin1String(c.tipo);
        EXPECT_EQ(PalavrasReservadasDoTipo(tipo, U::EditorSQL), c.editor);
        EXPECT_EQ(PalavrasReservadasDoTipo(tipo, U::GravacaoRegistro), c.gravacao);
        EXPECT_EQ(PalavrasReservadasDoTipo(tipo, U::CreateTable), c.createTable);
    }
}

// citar puts double quotes around a name only when the record-writing list of the kind holds it.
// The match ignores case ("order" is quoted as written). Kinds with an empty write list, such as
// MySQL or Access, leave every name unchanged.
TEST(PalavrasReservadas, WriteStatementsQuoteReservedNamesOnlyForTheirKinds)
{
    struct Caso {
        const char* tipo;
        const char* nome;
        const char* escrito;
    };
    const Caso casos[] = {
        {"Firebird", "ORDER", "\"ORDER\""},  {"Firebird", "order", "\"order\""}, {"Firebird", "NOME", "NOME"},
        {"Firebird", "RDB$DB_KEY", "\"RDB$DB_KEY\""}, {"SQLServer", "PERCENT", "\"PERCENT\""},
        {"SQLServer", "ORDEM", "ORDEM"},     {"ODBC", "MEMO", "\"MEMO\""},       {"ODBC", "END-EXEC", "\"END-EXEC\""},
        {"MySQL", "ORDER", "ORDER"},         {"PostgreSQL", "ORDER", "ORDER"},   {"Oracle", "ORDER", "ORDER"},
        {"Interbase", "ORDER", "ORDER"},     {"SQLite", "ORDER", "ORDER"},       {"Access", "MEMO", "MEMO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.nome);
        // The write-use list is the one that decides quoting for record statements.
        const PalavrasReservadas r = PalavrasReservadas::DoTipo(QLatin1String(c.tipo), UsoPalavrasReservadas::GravacaoRegistro);
        EXPECT_EQ(r.citar(QLatin1String(c.nome)), QLatin1String(c.escrito));
    }
}
