#include "dbaccess/dialect/target_identifiers.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

TEST(NomeTabelaDestino, PrefixGoesInsideTheTargetsQuotes)
{
    const struct {
        const char* prefixo;
        const char* nome;
        const char* destino;
        const char* esperado;
    } casos[] = {
        {"", "CLIENTES", "Firebird", "CLIENTES"},
        {" TB_ ", "clientes", "PostgreSQL", "TB_clientes"},
        // A listing's quotes are the source's way of writing the name, not part of it.
        {"TB_", "\"Clientes\"", "Firebird", "TB_Clientes"},
        {"TB_", "`pedido item`", "PostgreSQL", "\"TB_pedido item\""},
        {"", "[Planilha 1]", "MySQL", "`Planilha 1`"},
        {"", "\"a\"\"b\"", "SQLite", "\"a\"\"b\""},
        // Reserved and accented names.
        {"", "user", "PostgreSQL", "\"user\""},
        {"", "USER", "Firebird", "\"USER\""},
        {"", "produção", "Firebird", "\"PRODUÇÃO\""},
        {"TB_", "produção", "MySQL", "TB_produção"},
        // A name that still holds a schema, an owner or an extension is written as it comes.
        {"TB_", "dba.clientes", "MySQL", "TB_dba.clientes"},
        {"", "clientes.csv", "Firebird", "clientes.csv"},
        // Kinds without rules take every name as it comes.
        {"TB_", "Nome Tabela", "Access", "TB_Nome Tabela"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nome) + " -> " + c.destino);
        EXPECT_EQ(NomeTabelaDestino(QString::fromUtf8(c.prefixo), QString::fromUtf8(c.nome), QLatin1String(c.destino)),
                  QString::fromUtf8(c.esperado));
    }
}

TEST(NomeObjetoDestino, LongNamesAreShortenedToWhatTheTargetHolds)
{
    const QString longo = QStringLiteral("itens_pedido_pedido_id_produto_id_fkey");
    const QString firebird = NomeObjetoDestino(longo, QStringLiteral("Firebird"));
    EXPECT_EQ(firebird.size(), 31);
    EXPECT_TRUE(firebird.startsWith(QStringLiteral("itens_pedido_pedido_id_")));
    EXPECT_EQ(firebird, NomeObjetoDestino(longo, QStringLiteral("Firebird")));
    // Two long names with one start stay apart.
    EXPECT_NE(firebird, NomeObjetoDestino(longo + QStringLiteral("2"), QStringLiteral("Firebird")));
    EXPECT_LE(NomeObjetoDestino(longo, QStringLiteral("Oracle")).size(), 30);
    EXPECT_EQ(NomeObjetoDestino(longo, QStringLiteral("PostgreSQL")), longo);
    EXPECT_EQ(NomeObjetoDestino(longo, QStringLiteral("Access")), longo);
    EXPECT_EQ(NomeObjetoDestino(QStringLiteral("PK_ITEM"), QStringLiteral("Firebird")), QStringLiteral("PK_ITEM"));

    // Firebird counts bytes: an accented name is cut sooner, and quoted in upper case.
    const QString acentuado = NomeObjetoDestino(QStringLiteral("índice_da_descrição_do_produto_único"), QStringLiteral("Firebird"));
    ASSERT_TRUE(acentuado.startsWith(QLatin1Char('"')));
    EXPECT_LE(acentuado.mid(1, acentuado.size() - 2).toUtf8().size(), 31);
    EXPECT_EQ(acentuado, acentuado.toUpper());
}

TEST(NomeExatoDestino, QuotesWhatTheCatalogueStoresUnlikeABareName)
{
    const struct {
        const char* nome;
        const char* tipo;
        const char* esperado;
    } casos[] = {
        {"IDX_NOME", "Firebird", "IDX_NOME"},
        {"idx_nome", "Firebird", "\"idx_nome\""},
        {"idx_nome", "PostgreSQL", "idx_nome"},
        {"Idx_Nome", "PostgreSQL", "\"Idx_Nome\""},
        {"Idx_Nome", "MySQL", "Idx_Nome"},
        {"ÍNDICE", "Firebird", "\"ÍNDICE\""},
        {"order", "PostgreSQL", "\"order\""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nome) + " -> " + c.tipo);
        EXPECT_EQ(NomeExatoDestino(QString::fromUtf8(c.nome), QLatin1String(c.tipo)), QString::fromUtf8(c.esperado));
    }
}

TEST(NomeNoCatalogo, BareNamesInTheCaseTheKindStoresThem)
{
    EXPECT_EQ(NomeNoCatalogo(QStringLiteral("clientes"), QStringLiteral("Firebird")), QStringLiteral("CLIENTES"));
    EXPECT_EQ(NomeNoCatalogo(QStringLiteral("\"clientes\""), QStringLiteral("Firebird")), QStringLiteral("clientes"));
    EXPECT_EQ(NomeNoCatalogo(QStringLiteral("Clientes"), QStringLiteral("PostgreSQL")), QStringLiteral("clientes"));
    EXPECT_EQ(NomeNoCatalogo(QStringLiteral("`Clientes`"), QStringLiteral("MySQL")), QStringLiteral("Clientes"));
    EXPECT_EQ(NomeNoCatalogo(QStringLiteral("Clientes"), QStringLiteral("MySQL")), QStringLiteral("Clientes"));
}

TEST(NomeColunaGravacao, OnlyNamesTheTargetRefusesBareAreQuoted)
{
    const PalavrasReservadas firebird = PalavrasReservadas::DoTipo(QStringLiteral("Firebird"), UsoPalavrasReservadas::GravacaoRegistro);
    const PalavrasReservadas nenhuma;
    EXPECT_EQ(NomeColunaGravacao(QStringLiteral("Order"), QStringLiteral("Firebird"), firebird), QStringLiteral("\"Order\""));
    EXPECT_EQ(NomeColunaGravacao(QStringLiteral("NOME"), QStringLiteral("Firebird"), firebird), QStringLiteral("NOME"));
    EXPECT_EQ(NomeColunaGravacao(QStringLiteral("nome"), QStringLiteral("Firebird"), firebird), QStringLiteral("nome"));
    // Firebird refuses letters beyond ASCII bare; the catalogue's own case is kept.
    EXPECT_EQ(NomeColunaGravacao(QStringLiteral("DESCRIÇÃO"), QStringLiteral("Firebird"), firebird),
              QStringLiteral("\"DESCRIÇÃO\""));
    EXPECT_EQ(NomeColunaGravacao(QStringLiteral("descrição"), QStringLiteral("PostgreSQL"), nenhuma), QStringLiteral("descrição"));
    EXPECT_EQ(NomeColunaGravacao(QStringLiteral("Nome Cliente"), QStringLiteral("MySQL"), nenhuma),
              QStringLiteral("`Nome Cliente`"));
    EXPECT_EQ(NomeColunaGravacao(QStringLiteral("\"Nome Cliente\""), QStringLiteral("Firebird"), firebird),
              QStringLiteral("\"Nome Cliente\""));
    // Reserved words of kinds whose statements never quoted them stay as they were.
    EXPECT_EQ(NomeColunaGravacao(QStringLiteral("order"), QStringLiteral("PostgreSQL"), nenhuma), QStringLiteral("order"));
}

TEST(NomeColunaGravacaoCatalogo, AColumnReadFromTheCatalogueIsWrittenAsItHoldsIt)
{
    const struct {
        const char* tipo;
        const char* campo;
        const char* coluna;   // as the catalogue holds it; empty: not read there
        const char* esperado;
    } casos[] = {
        // Where the bare name would name another column, the catalogue's name in quotes.
        {"PostgreSQL", "Nome", "Nome", "\"Nome\""},
        {"PostgreSQL", "CODIGO", "CODIGO", "\"CODIGO\""},
        {"PostgreSQL", "nome", "nome", "nome"},
        {"Firebird", "Nome", "Nome", "\"Nome\""},
        {"Firebird", "sigla", "sigla", "\"sigla\""},
        {"Firebird", "NOME", "NOME", "NOME"},
        {"Oracle", "Nome", "Nome", "\"Nome\""},
        // The mapping's name in another case than the catalogue's: the catalogue's column.
        {"PostgreSQL", "NOME", "nome", "nome"},
        {"Firebird", "nome", "NOME", "NOME"},
        // Reserved words, blanks and letters beyond ASCII: quoted, exactly.
        {"PostgreSQL", "order", "order", "\"order\""},
        {"Firebird", "ORDER", "ORDER", "\"ORDER\""},
        {"Firebird", "order", "order", "\"order\""},
        {"PostgreSQL", "Nome Cliente", "Nome Cliente", "\"Nome Cliente\""},
        {"PostgreSQL", "descrição", "descrição", "descrição"},
        {"Firebird", "DESCRIÇÃO", "DESCRIÇÃO", "\"DESCRIÇÃO\""},
        {"Firebird", "Ação", "Ação", "\"Ação\""},
        // Kinds that find columns whatever their case keep what they always wrote.
        {"MySQL", "Nome", "Nome", "Nome"},
        {"SQLite", "Nome", "Nome", "Nome"},
        {"MySQL", "Nome Cliente", "Nome Cliente", "`Nome Cliente`"},
        // Not read from the catalogue: the mapping's name, as before.
        {"PostgreSQL", "Nome", "", "Nome"},
        {"Firebird", "Order", "", "\"Order\""},
        {"Firebird", "nome", "", "nome"},
    };
    for (const auto& c : casos) {
        const QString tipo = QString::fromUtf8(c.tipo);
        const PalavrasReservadas reservadas = PalavrasReservadas::DoTipo(tipo, UsoPalavrasReservadas::GravacaoRegistro);
        EXPECT_EQ(NomeColunaGravacaoCatalogo(QString::fromUtf8(c.campo), QString::fromUtf8(c.coluna), tipo, reservadas),
                  QString::fromUtf8(c.esperado))
            << c.tipo << " " << c.campo << " / " << c.coluna;
    }
}
