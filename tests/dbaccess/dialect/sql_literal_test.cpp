/*
 * Checks LiteralTextoSQL, which wraps text in single quotes for a named target kind, and
 * TextoAceitoEmLiteral, which screens the text. Every kind doubles each single quote, and a null
 * QString gives ''. MySQL also doubles backslashes. PostgreSQL doubles them too and adds an E
 * prefix only when the text holds one. SQLServer adds N only for text beyond ASCII. An unknown
 * kind falls back to plain quote doubling.
 */
#include "dbaccess/dialect/sql_literal.h"

#include "tests/dbaccess/dialect_test_support.h"

#include <gtest/gtest.h>

TEST(LiteralTextoSQL, QuotesPerTargetKind)
{
    struct Caso {
        const char* tipo;
        QString texto;
        QString literal;
    };
    // Worked case for MySQL: the input backslash-quote becomes two backslashes then two quotes.
    // The literal opens, holds an escaped backslash and an escaped quote, and the rest of the text
    // stays inside it.
    const Caso casos[] = {
        {"Firebird", QStringLiteral("abc"), QStringLiteral("'abc'")},
        {"Firebird", QStringLiteral("O'Brien"), QStringLiteral("'O''Brien'")},
        {"Firebird", QStringLiteral("C:\\dir\\"), QStringLiteral("'C:\\dir\\'")},
        {"Firebird", QString(), QStringLiteral("''")},
        {"SQLite", QStringLiteral("''"), QStringLiteral("''''''")},
        {"Oracle", QStringLiteral("a\\'b"), QStringLiteral("'a\\''b'")},
        {"MySQL", QStringLiteral("O'Brien"), QStringLiteral("'O''Brien'")},
        {"MySQL", QStringLiteral("C:\\dir\\"), QStringLiteral("'C:\\\\dir\\\\'")},
        {"MySQL", QStringLiteral("\\'; DROP TABLE X; --"), QStringLiteral("'\\\\''; DROP TABLE X; --'")},
        {"PostgreSQL", QStringLiteral("$$ x $$"), QStringLiteral("'$$ x $$'")},
        {"PostgreSQL", QStringLiteral("C:\\dir\\"), QStringLiteral("E'C:\\\\dir\\\\'")},
        {"PostgreSQL", QStringLiteral("it's\\"), QStringLiteral("E'it''s\\\\'")},
        {"SQLServer", QStringLiteral("abc"), QStringLiteral("'abc'")},
        {"SQLServer", QStringLiteral("Grüße €"), QStringLiteral("N'Grüße €'")},
        {"SQLServer", QStringLiteral("a\\b"), QStringLiteral("'a\\b'")},
        {"ODBC", QStringLiteral("Ω'"), QStringLiteral("'Ω'''")},
        {"Inexistente", QStringLiteral("x'y"), QStringLiteral("'x''y'")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.texto.toStdString());
        EXPECT_EQ(LiteralTextoSQL(c.texto, QLatin1String(c.tipo)), c.literal);
    }
}

TEST(LiteralTextoSQL, CaseChangeOfALiteralKeepsItValid)
{
    // The run may upper- or lower-case a string literal after it was made.
    for (const char* tipo : {"MySQL", "PostgreSQL", "Firebird"}) {
        SCOPED_TRACE(tipo);
        const QString literal = LiteralTextoSQL(QStringLiteral("a\\'n"), QLatin1String(tipo));
        // Both checks hold only if changing the letter case leaves the quoting intact: the lowered
        // text is the same either way, and no quote is gained or lost.
        EXPECT_EQ(literal.toUpper().toLower(), literal.toLower());
        EXPECT_EQ(literal.count(QLatin1Char('\'')), literal.toUpper().count(QLatin1Char('\'')));
    }
}

TEST(LiteralTextoSQL, RefusesTheNulCharacterWithAClearMessage)
{
    // QChar(0) is appended as a real character in the middle of the string, not as a terminator.
    const QString comNulo = QStringLiteral("abc") + QChar(0) + QStringLiteral("def");
    EXPECT_FALSE(TextoAceitoEmLiteral(comNulo));
    EXPECT_TRUE(TextoAceitoEmLiteral(QStringLiteral("abc")));
    for (const QString& tipo : {QStringLiteral("Firebird"), QStringLiteral("MySQL"), QStringLiteral("PostgreSQL"),
                                QStringLiteral("SQLite"), QStringLiteral("SQLServer"), QStringLiteral("Oracle")}) {
        SCOPED_TRACE(tipo.toStdString());
        // ADD_FAILURE is reached only if no exception was thrown. An exception of another type
        // escapes the try block and fails the test.
        try {
            LiteralTextoSQL(comNulo, tipo);
            ADD_FAILURE() << "NUL accepted";
        } catch (const ErroLiteralSQL& e) {
            EXPECT_EQ(e.texto(), MensagemCaractereNulo());
            EXPECT_TRUE(e.texto().contains(QStringLiteral("caractere nulo")));
        }
    }
}
