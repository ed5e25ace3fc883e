// The knowledge-base schema: a new knowledge base, created and upgraded, holds exactly
// what the schema reference describes; the step table and the reference agree.
#include "common/connection/db_connection.h"
#include "common/kb/kb_schema.h"
#include "common/kb/kb_upgrade.h"
#include "tests/common/kb/kb_catalogue.h"
#include "tests/support/knowledge_base.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Compares the catalogue of a base made by createKnowledgeBase with the reference; each difference
// is one line of text, printed when the test fails.
TEST(KbSchema, CreatedAndUpgradedKnowledgeBaseMatchesTheReferenceInTheCatalogue)
{
    QTemporaryDir dir;
    const QString path = createKnowledgeBase(dir.path());
    DbConnection conexao(Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt"));
    conexao.open(knowledgeBaseSettings(path));
    const QStringList diferencas = CompararEsquemas(EsquemaDeReferencia(), LerEsquemaDoCatalogo(conexao.database()));
    EXPECT_TRUE(diferencas.isEmpty()) << diferencas.join(QLatin1Char('\n')).toStdString();
}

TEST(KbSchema, EveryStepMakesExactlyWhatTheReferenceMarksWithItsNumber)
{
    QSet<int> numeros;
    for (const PassoVersao& passo : PassosVersao()) {
        SCOPED_TRACE(passo.numero);
        numeros.insert(passo.numero);
        // EXPECT_NE on two booleans acts as an exclusive or: exactly one of statement and routine
        // must be set.
        EXPECT_NE(passo.comando.trimmed().isEmpty(), passo.rotina == nullptr) << "a statement or a routine, not both";
        EXPECT_FALSE(passo.descricao.trimmed().isEmpty());
        EXPECT_LE(passo.descricao.size(), 200);
        // DdlDoPasso gives the statements the reference ties to this step; a step with a routine
        // can have none, hence the size check before comparing.
        const QStringList ddl = DdlDoPasso(passo.numero);
        EXPECT_LE(ddl.size(), 1) << "one statement per step";
        if (ddl.size() == 1) {
            EXPECT_EQ(passo.comando, ddl.first());
        }
    }
    // Every number from 1 to 172 must be a step except those listed in semPasso; numbers above 172
    // are not checked here.
    for (int n = 1; n <= 172; ++n) {
        SCOPED_TRACE(n);
        const bool semPasso = (n >= 76 && n <= 86) || n == 162 || n == 163;
        EXPECT_EQ(numeros.contains(n), !semPasso);
    }
    // Every object the reference gives a step number is made by that step.
    auto verificar = [&](const QString& objeto, int passo) {
        // Objects marked kPassoBase are skipped; any other number must be an existing step with
        // exactly one statement.
        if (passo != kPassoBase) {
            EXPECT_TRUE(numeros.contains(passo) && DdlDoPasso(passo).size() == 1) << objeto.toStdString();
        }
    };
    for (const TabelaKb& t : TabelasBaseConhecimento()) {
        verificar(t.nome, t.passo);
        for (const ColunaKb& c : t.colunas)
            if (c.passo != t.passo)
                verificar(t.nome + QLatin1Char('.') + c.nome, c.passo);
        for (const RestricaoKb& r : t.restricoes)
            verificar(r.nome, r.passo);
        for (const IndiceKb& i : t.indices)
            verificar(i.nome, i.passo);
    }
    for (const GeradorKb& g : GeradoresBaseConhecimento())
        verificar(g.nome, g.passo);
    for (const GatilhoKb& g : GatilhosBaseConhecimento())
        verificar(g.nome, g.passo);
}

TEST(KbSchema, NamesFollowTheSystemRules)
{
    // nome == nome.toUpper() fails on any lower-case letter, accented ones included.
    auto valido = [](const QString& nome) {
        return nome.size() <= 31 && nome == nome.toUpper() &&
               (nome.startsWith(QLatin1String("VESK_")) || nome.startsWith(QLatin1String("GEN_VESK_")) ||
                nome.startsWith(QLatin1String("PK_VESK_")) || nome.startsWith(QLatin1String("FK_VESK_")) ||
                nome.startsWith(QLatin1String("UNQ_VESK_")));
    };
    // Column names go through the same prefix rule as tables, constraints, indexes, generators and
    // triggers.
    QStringList nomes;
    for (const TabelaKb& t : TabelasBaseConhecimento()) {
        nomes << t.nome;
        for (const ColunaKb& c : t.colunas)
            nomes << c.nome;
        for (const RestricaoKb& r : t.restricoes)
            nomes << r.nome;
        for (const IndiceKb& i : t.indices)
            nomes << i.nome;
    }
    for (const GeradorKb& g : GeradoresBaseConhecimento())
        nomes << g.nome;
    for (const GatilhoKb& g : GatilhosBaseConhecimento())
        nomes << g.nome;
    for (const QString& nome : nomes)
        EXPECT_TRUE(valido(nome)) << nome.toStdString();
}
