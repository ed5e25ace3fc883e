/*
 * Tests IniFile reading and rewriting: names match without regard to case, values are trimmed on
 * read and split at the first "=", and a rewrite keeps comments, blank lines and untouched lines
 * as they were.
 */
#include "common/config/ini_file.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <gtest/gtest.h>


TEST(IniFile, NamesIgnoreCaseAndEverythingElseKeepsItsPlace)
{
    TempHome home;
    const QString caminho = home.file(QStringLiteral("x.cfg"));
    // The text mixes CR LF and bare LF endings, and has a comment, padded key and value, a blank
    // line and a value holding "=".
    writeFile(caminho, "; comentário\r\n[Primeira]\r\nChave = valor com espaço  \r\nOutra=1\r\n\r\n[Segunda]\nA=x=y\n");
    IniFile ini = IniFile::load(caminho);
    EXPECT_EQ(ini.value(QStringLiteral("PRIMEIRA"), QStringLiteral("chave")), QStringLiteral("valor com espaço"));
    EXPECT_EQ(ini.value(QStringLiteral("segunda"), QStringLiteral("a")), QStringLiteral("x=y"));
    EXPECT_EQ(ini.value(QStringLiteral("segunda"), QStringLiteral("b"), QStringLiteral("padrão")), QStringLiteral("padrão"));

    ini.setValue(QStringLiteral("primeira"), QStringLiteral("OUTRA"), QStringLiteral("2"));
    ini.setValue(QStringLiteral("Primeira"), QStringLiteral("Nova"), QStringLiteral("3"));
    ini.setValue(QStringLiteral("Terceira"), QStringLiteral("K"), QStringLiteral(" v "));
    ini.save(caminho);
    // Only the changed line is rewritten, and it keeps the stored key's case ("Outra"). The new
    // key goes after the section's last entry, before the blank line, and the new section goes at
    // the end. Every line ends in CR LF, and a written value keeps its spaces (" v ").
    EXPECT_EQ(IniFile::load(caminho).toText(),
              QStringLiteral("; comentário\r\n[Primeira]\r\nChave = valor com espaço  \r\nOutra=2\r\nNova=3\r\n\r\n"
                             "[Segunda]\r\nA=x=y\r\n[Terceira]\r\nK= v \r\n"));
}
