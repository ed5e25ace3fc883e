/*
 * Checks the whole-word search and replacement used for variables. A word counts only when the
 * start or end of the text, spaces, tabs, newlines, parentheses, commas, periods, '!' or '?' stand
 * around it. '=', ';', '+', '-' and accented letters do not separate words. Positions are 1-based
 * and inclusive, so @CODIGO after the 11 characters "WHERE ID = " is found at 12 to 18.
 * Replacement changes the first match or, with rfReplaceAll, every match, and never searches the
 * text it has just inserted.
 */
#include "common/text/whole_word.h"

#include <gtest/gtest.h>

namespace {

// The start and end positions are compared only when the word must be found.
struct CasoLocalizar {
    const char* texto;
    const char* palavra;
    int opcoes;
    bool achou;
    int inicio;
    int fim;
};

TEST(WholeWord, FindsOnlyOccurrencesBetweenDelimiters)
{
    const CasoLocalizar casos[] = {
        {"WHERE ID = @CODIGO", "@CODIGO", 0, true, 12, 18},
        {"WHERE ID=@CODIGO", "@CODIGO", 0, false, 0, 0},          // "=" is no delimiter
        {"@CODIGO", "@CODIGO", 0, true, 1, 7},                      // the whole text
        {"VALUES (@CODIGO)", "@CODIGO", 0, true, 9, 15},
        {"@CODIGOS @CODIGO", "@CODIGO", 0, true, 10, 16},           // the longer name is skipped
        {"@CODIGO;", "@CODIGO", 0, false, 0, 0},                    // ";" is no delimiter
        {"a+b a-b", "b", 0, false, 0, 0},                           // nor are "+" and "-"
        {"x\tA\ny", "A", 0, true, 3, 3},
        {"(A),A.A!A?", "A", 0, true, 2, 2},
        {"éAé A", "A", 0, true, 5, 5},                              // letters above 255 never delimit
        {"select Nome", "NOME", 0, false, 0, 0},
        {"select Nome", "NOME", rfIgnoreCase, true, 8, 11},
        {"ÁNOME nome", "nome", rfIgnoreCase, true, 7, 10},
        {"abc", "", rfIgnoreCase, false, 0, 0},                     // an empty word is never found
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " / " + c.palavra);
        // Both positions start at -1, so a value the search never set shows up in the failure.
        int inicio = -1, fim = -1;
        // The end position is passed before the start position.
        const bool achou = LocalizarPalavra(QString::fromUtf8(c.texto), QString::fromUtf8(c.palavra),
                                            TReplaceFlags::fromInt(c.opcoes), fim, inicio);
        EXPECT_EQ(achou, c.achou);
        if (c.achou) {
            EXPECT_EQ(inicio, c.inicio);
            EXPECT_EQ(fim, c.fim);
        }
    }
}

struct CasoSubstituir {
    const char* texto;
    const char* palavra;
    const char* novo;
    int opcoes;
    const char* esperado;
};

TEST(WholeWord, ReplacesFirstOrAllWholeWordsWithoutSearchingTheNewText)
{
    // With no flag only the first match changes. "AA" is not the word "A". "@X@X" stays because
    // '@' is no delimiter. An empty word changes nothing.
    const CasoSubstituir casos[] = {
        {"A A A", "A", "B", 0, "B A A"},
        {"A A A", "A", "B", rfReplaceAll, "B B B"},
        {"a A a", "A", "B", rfReplaceAll | rfIgnoreCase, "B B B"},
        {"AA A", "A", "B", rfReplaceAll, "AA B"},
        {"A A", "A", "A A", rfReplaceAll, "A A A A"},               // the inserted text is not searched
        {"@X@X", "@X", "1", rfReplaceAll, "@X@X"},
        // After a replacement the rest is searched as a text of its own: "A" right after
        // ")" counts as standing at the start.
        {"(A)A", "A", "B", rfReplaceAll, "(B)B"},
        {"nada aqui", "X", "Y", rfReplaceAll, "nada aqui"},
        {"x", "", "Y", rfReplaceAll, "x"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " / " + c.palavra);
        EXPECT_EQ(SubstituirPalavra(QString::fromUtf8(c.texto), QString::fromUtf8(c.palavra),
                                    QString::fromUtf8(c.novo), TReplaceFlags::fromInt(c.opcoes)),
                  QString::fromUtf8(c.esperado));
    }
}

TEST(WholeWord, LongTextIsReplacedInOnePass)
{
    QString texto;
    for (int i = 0; i < 20000; ++i)
        texto += QStringLiteral("@V ");
    // Each of the 20000 "@V " turns into "@V @V ". Since the inserted text is not searched again,
    // exactly 40000 names remain.
    const QString resultado = SubstituirPalavra(texto, QStringLiteral("@V"), QStringLiteral("@V @V"), rfReplaceAll);
    EXPECT_EQ(resultado.count(QStringLiteral("@V")), 40000);
}

}  // namespace
