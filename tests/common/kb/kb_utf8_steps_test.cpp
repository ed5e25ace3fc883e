// When the character set UTF8 alone holds a knowledge base back, and how that is worded:
// every step named, in the singular for one, the cause, what avoids it and what the base
// goes without.
#include "common/kb/kb_upgrade.h"
#include "common/kb/kb_utf8_steps.h"

#include <gtest/gtest.h>

namespace {

// Builds one failure per step number, each with the same key-size message, so a case only has to
// list the steps that failed; an empty list yields an empty failure list.
QList<FalhaVersao> falhasDosPassos(const QList<int>& numeros)
{
    QList<FalhaVersao> falhas;
    for (const int n : numeros)
        falhas << FalhaVersao{n, QStringLiteral("key size exceeds implementation restriction")};
    return falhas;
}

}  // namespace

TEST(KbUtf8Steps, OnlyAUtf8BaseWhoseEveryFailedStepIsOneItCannotHoldIsHeldBackByItsCharacterSet)
{
    // Each case pairs a character set and its failed steps with the expected answer. "utf8  " in
    // lower case with trailing blanks still counts as UTF8. Adding step 168, or failing 168 alone,
    // gives false. The same three steps under ISO8859_1 give false. An empty failure list also
    // gives false, so a base where nothing failed is never reported as held back.
    const struct {
        const char* caso;
        QString charSet;
        QList<int> falhas;
        bool doCharSet;
    } casos[] = {
        {"the three steps", QStringLiteral("UTF8"), {38, 109, 136}, true},
        {"one left, the character set read with blanks", QStringLiteral("utf8  "), {136}, true},
        {"another step fails too", QStringLiteral("UTF8"), {38, 109, 136, 168}, false},
        {"another step alone", QStringLiteral("UTF8"), {168}, false},
        {"the same steps in another character set", QStringLiteral("ISO8859_1"), {38, 109, 136}, false},
        {"nothing failed", QStringLiteral("UTF8"), {}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The page size stays at 8192 in every case; only the character set and the failed steps
        // change.
        EXPECT_EQ(FalhasDoCharSetUtf8(falhasDosPassos(c.falhas), {c.charSet, 8192}), c.doCharSet);
    }
}

TEST(KbUtf8Steps, TheCauseNamesEveryStepThePageSizeAndTheProposedCharacterSetInTheRightNumber)
{
    const struct {
        QList<int> numeros;
        int pagina;
        QString inicio;
        QString marcar;
        // The expected line count from FaltasBaseUtf8 is one per step: 3 for 38, 109 and 136, and
        // 1 for 136 alone.
        int linhasFaltas;
    } casos[] = {
        {{38, 109, 136}, 8192,
         QStringLiteral("as versões 38, 109 e 136 não podem ser executadas numa base com o CharSet UTF8 e páginas de "
                        "8192 bytes (com até 4 bytes por caractere, o que elas criam ultrapassa os limites do Firebird)."),
         QStringLiteral("marque as versões 38, 109 e 136 como executadas"), 3},
        {{136}, 16384,
         QStringLiteral("a versão 136 não pode ser executada numa base com o CharSet UTF8 e páginas de 16384 bytes (com "
                        "até 4 bytes por caractere, o que ela cria ultrapassa os limites do Firebird)."),
         QStringLiteral("marque a versão 136 como executada"), 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numeros.size());
        // The expected starts show the number agreement: three steps are joined as "38, 109 e 136"
        // with plural verbs and pronoun, while one step uses "a versão", "pode" and "ela cria".
        // The page size given appears in the text.
        const QString causa = CausaFalhasUtf8(c.numeros, c.pagina);
        EXPECT_TRUE(causa.startsWith(c.inicio)) << causa.toStdString();
        // Whatever the count, the cause ends with the same sentence, set off by a carriage return.
        EXPECT_TRUE(causa.endsWith(QStringLiteral("\rO CharSet de uma base existente não pode ser alterado; com o CharSet "
                                                  "ISO8859_1 (o proposto ao criar a base) isso não acontece.")))
            << causa.toStdString();
        EXPECT_EQ(MarcarComoExecutadas(c.numeros), c.marcar);
        // Lines are separated by '\r'. Each line starts with "- " and ends with ';', except the
        // last, which ends with '.'.
        const QStringList faltas = FaltasBaseUtf8(c.numeros).split(QLatin1Char('\r'));
        ASSERT_EQ(faltas.size(), c.linhasFaltas);
        for (int i = 0; i < faltas.size(); ++i)
            EXPECT_TRUE(faltas[i].startsWith(QStringLiteral("- ")) && faltas[i].endsWith(i + 1 < faltas.size() ? u';' : u'.'))
                << faltas[i].toStdString();
    }
    EXPECT_TRUE(FaltasBaseUtf8({136}).contains(QStringLiteral("500 caracteres")));
}
