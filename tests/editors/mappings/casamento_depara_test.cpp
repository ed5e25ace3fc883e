// Automatic matching and the condition filter of the value-mapping editor: each key goes to
// the first lookup row (in query order) that matches it, found through an index, and the
// condition keeps or drops keys as its rows say.
#include "editors/mappings/casamento_depara.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Turns UTF-8 literals into the lookup rows the matcher takes.
QVector<QString> textos(std::initializer_list<const char*> l)
{
    QVector<QString> r;
    for (const char* t : l)
        r << QString::fromUtf8(t);
    return r;
}

// What a scan of every lookup row would answer.
int referencia(const QVector<QString>& pesquisa, const QString& chave, TipoComparacaoDepara tipo)
{
    // A linear scan that skips empty rows. Igual needs exact equality, and Contem needs the key to
    // hold the row. The first hit wins; -1 means no hit.
    for (int i = 0; i < pesquisa.size(); ++i) {
        if (pesquisa[i].isEmpty())
            continue;
        if (tipo == TipoComparacaoDepara::Igual ? chave == pesquisa[i] : chave.contains(pesquisa[i]))
            return i;
    }
    return -1;
}

TEST(CasamentoDepara, EqualMatchesTheFirstOfEqualLookupRowsWithCaseAndAccents)
{
    // Rows 0 and 2 are equal, and the empty row 4 can never match.
    const CasamentoDepara c(textos({"São Paulo", "Rio", "São Paulo", "sao paulo", ""}), TipoComparacaoDepara::Igual);
    // Of the two equal rows, the first one, index 0, wins.
    EXPECT_EQ(c.procurar(QStringLiteral("São Paulo")), 0);
    EXPECT_EQ(c.procurar(QStringLiteral("sao paulo")), 3);
    // Differs only in case from rows 0 and 2, so nothing matches.
    EXPECT_EQ(c.procurar(QStringLiteral("São paulo")), -1);
    EXPECT_EQ(c.procurar(QStringLiteral("Rio ")), -1);
    // An empty key finds nothing, since empty rows are skipped.
    EXPECT_EQ(c.procurar(QString()), -1);
}

TEST(CasamentoDepara, ContainsTakesTheFirstLookupRowInQueryOrderNotTheLongest)
{
    // "10" holds "1", which comes first; "0" would match too but comes later.
    const CasamentoDepara c(textos({"1", "10", "0"}), TipoComparacaoDepara::Contem);
    EXPECT_EQ(c.procurar(QStringLiteral("10")), 0);
    // "20" holds only "0", at index 2.
    EXPECT_EQ(c.procurar(QStringLiteral("20")), 2);
    EXPECT_EQ(c.procurar(QStringLiteral("99")), -1);
    // Case matters, and an empty lookup value matches nothing.
    const CasamentoDepara d(textos({"", "Paulo", "PAULO"}), TipoComparacaoDepara::Contem);
    // "SÃO PAULO" holds "PAULO" (row 2) but not "Paulo" (row 1).
    EXPECT_EQ(d.procurar(QStringLiteral("SÃO PAULO")), 2);
    EXPECT_EQ(d.procurar(QStringLiteral("xyz")), -1);
}

TEST(CasamentoDepara, IndexAnswersAsAScanOfEveryLookupRowWould)
{
    // The fixed seed makes every run draw the same strings.
    QRandomGenerator gerador(34);
    // A small alphabet mixing case and accents makes equal rows, substrings and near misses
    // frequent.
    const QString alfabeto = QStringLiteral("abAçã");
    auto aleatorio = [&](int maximo) {
        QString s;
        // Lengths go from 0 to maximo inclusive, so empty rows and empty keys both occur.
        const int n = static_cast<int>(gerador.bounded(maximo + 1));
        for (int i = 0; i < n; ++i)
            s += alfabeto.at(static_cast<int>(gerador.bounded(alfabeto.size())));
        return s;
    };
    // 20 rounds of 60 rows of up to 4 characters, each tried with 200 keys of up to 8 characters
    // in both modes.
    for (int rodada = 0; rodada < 20; ++rodada) {
        QVector<QString> pesquisa;
        for (int i = 0; i < 60; ++i)
            pesquisa << aleatorio(4);
        for (TipoComparacaoDepara tipo : {TipoComparacaoDepara::Igual, TipoComparacaoDepara::Contem}) {
            const CasamentoDepara c(pesquisa, tipo);
            for (int k = 0; k < 200; ++k) {
                const QString chave = aleatorio(8);
                // Stops at the first disagreement and reports the key and the round.
                ASSERT_EQ(c.procurar(chave), referencia(pesquisa, chave, tipo))
                    << chave.toStdString() << " rodada " << rodada;
            }
        }
    }
}

TEST(FiltroCondicaoDepara, TheFirstEqualRowDecidesAndExistsDropsWhatNoRowHolds)
{
    // The codes the filter takes for the two row kinds.
    constexpr int NotExists = 1;
    constexpr int Exists = 2;
    const struct {
        const char* caso;
        std::vector<std::pair<int, QString>> linhas;
        const char* chave;
        bool mantem;
    } casos[] = {
        {"sem linhas", {}, "A", true},
        {"not exists igual", {{NotExists, "A"}}, "A", false},
        {"not exists diferente", {{NotExists, "B"}}, "A", true},
        {"exists igual", {{Exists, "A"}}, "A", true},
        {"exists diferente", {{Exists, "B"}}, "A", false},
        {"exists diferente antes do igual", {{Exists, "B"}, {Exists, "A"}}, "A", true},
        {"o primeiro igual decide", {{NotExists, "A"}, {Exists, "A"}}, "A", false},
        {"letra diferente", {{Exists, "a"}}, "A", false},
    };
    // Together the cases show the rule. No rows keeps the key. The first row equal to the key
    // decides: NotExists drops it and Exists keeps it. Without an equal row, any Exists row drops
    // the key. Equality is case-sensitive.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(FiltroCondicaoDepara(c.linhas).mantem(QString::fromUtf8(c.chave)), c.mantem);
    }
}

}  // namespace
