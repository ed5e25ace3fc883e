// Fields of the delimited files the program writes for others: quoted only when they
// must be, with their double quotes doubled.
#include "common/text/delimited_text.h"

#include <gtest/gtest.h>

// A field is quoted when it holds the delimiter, a double quote, CR or LF, and its double quotes
// are doubled. The delimiter is matched as a whole string: a single | stays bare under ||, while a
// space or a tab counts only when it is the delimiter.
TEST(DelimitedText, QuotesOnlyWhatAReaderWouldOtherwiseSplit)
{
    struct Caso {
        const char* valor;
        const char* delimitador;
        const char* esperado;
    };
    const Caso casos[] = {
        {"simples", ";", "simples"},
        {"com espaço ", ";", "com espaço "},
        {"a;b", ";", "\"a;b\""},
        {"a,b", ";", "a,b"},
        {"a,b", ",", "\"a,b\""},
        {"ele disse \"oi\"", ";", "\"ele disse \"\"oi\"\"\""},
        {"aspas 'simples'", ";", "aspas 'simples'"},
        {"linha1\r\nlinha2", ";", "\"linha1\r\nlinha2\""},
        {"só\rCR", ";", "\"só\rCR\""},
        {"só\nLF", ";", "\"só\nLF\""},
        {"barra \\ invertida", ";", "barra \\ invertida"},
        {"a||b", "||", "\"a||b\""},
        {"a|b", "||", "a|b"},
        {"Ação 😀", ";", "Ação 😀"},
        {"a\tb", "\t", "\"a\tb\""},
        {"a b", " ", "\"a b\""},
        {"a;b", "\t", "a;b"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(DelimitedField(QString::fromUtf8(c.valor), QString::fromUtf8(c.delimitador)), QString::fromUtf8(c.esperado));
    }
}

// Null or empty text stays empty unless EmptyText::Quoted asks for a pair of quotes.
// AppendDelimitedField adds only the field and no delimiter of its own.
TEST(DelimitedText, EmptyTextIsQuotedOnlyWhenAsked)
{
    EXPECT_EQ(DelimitedField(QString(), QStringLiteral(";")), QString());
    EXPECT_EQ(DelimitedField(QStringLiteral(""), QStringLiteral(";"), EmptyText::Quoted), QStringLiteral("\"\""));
    QString linha = QStringLiteral("1;");
    AppendDelimitedField(linha, QStringLiteral("x;y"), QStringLiteral(";"));
    EXPECT_EQ(linha, QStringLiteral("1;\"x;y\""));
}
