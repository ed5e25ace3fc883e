#include "common/config/scrambler.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

TEST(Scrambler, RoundTripsEveryKindOfText)
{
    const QString casos[] = {
        QString(),
        QStringLiteral("SYSDBA"),
        QStringLiteral("masterkey"),
        QStringLiteral("p@ss w0rd;=[]{}\\\"'"),
        QStringLiteral("João Conceição ÀÉÍÓÚ"),
        QStringLiteral("€uro Ω 😀 ñ ü"),          // outside the table: escaped, never dropped
        QStringLiteral("Zz000041"),               // text that looks like an escape
    };
    for (const QString& texto : casos) {
        SCOPED_TRACE(texto.toStdString());
        const QString codificado = CodificarTexto(texto);
        EXPECT_EQ(DecodificarTexto(codificado), texto);
    }
}

TEST(Scrambler, CodesAreTwoCharactersAndHideTheText)
{
    const QString codificado = CodificarTexto(QStringLiteral("senha123"));
    EXPECT_EQ(codificado.size(), 16);
    EXPECT_FALSE(codificado.contains(QStringLiteral("senha")));
    for (QChar c : codificado)
        EXPECT_TRUE(c.isLetterOrNumber()) << "scrambled text must be safe in an INI value";
}

TEST(Scrambler, UnscramblingPlainTextGivesLessText)
{
    // A password typed by hand into the configuration file is no sequence of codes.
    EXPECT_NE(DecodificarTexto(QStringLiteral("masterkey")), QStringLiteral("masterkey"));
    EXPECT_EQ(DecodificarTexto(QStringLiteral("!")), QString());              // odd final character
    EXPECT_EQ(DecodificarTexto(CodificarTexto(QStringLiteral("ab")) + QStringLiteral("Z")), QStringLiteral("ab"));
    EXPECT_EQ(DecodificarTexto(QStringLiteral("Zz12")), QString());           // truncated escape
}
