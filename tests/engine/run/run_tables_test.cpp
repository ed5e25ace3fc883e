// The tables of a run put into the project's run order: the two IN lists beyond 1301
// tables, lines without an id, and the registry's "Waiting" rows.
#include "engine/run/run_tables.h"

#include "common/runtime/thread_registry.h"
#include "tests/support/kb_project.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

TEST(RunTables, MoreThan1301TablesAreOrderedThroughTwoLists)
{
    BaseConhecimentoDeTeste kb;
    const int projeto = kb.criarProjeto(QStringLiteral("Muitas tabelas"));
    // 1302 tables whose run order is the reverse of their ids.
    // Run as it is (not prepared): the block's own ":I" are no placeholders.
    QSqlQuery bloco(kb.conexao().database());
    ASSERT_TRUE(bloco.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                                          "WHILE (I <= 1302) DO BEGIN "
                                          "INSERT INTO VESK_CONVERSAO_TABELAS (VESK_CONVERSAO_ID, VESK_CONVERSAO_TABELA_DESTINO, "
                                          "VESK_CONVERSAO_VERIFICADO, VESK_CONVERSAO_ORDEM, VESK_CONVERSAO_TP_EXEC) "
                                          "VALUES (%1, 'T' || :I, 'S', 2000 - :I, 2); I = I + 1; END END")
                               .arg(projeto)))
        << bloco.lastError().text().toStdString();
    bloco.clear();
    const QList<QVariantList> ids = kb.linhas(QStringLiteral("SELECT VESK_CONVERSAO_TABELAS_ID, TRIM(VESK_CONVERSAO_TABELA_DESTINO) "
                                                             "FROM VESK_CONVERSAO_TABELAS WHERE VESK_CONVERSAO_ID = ? "
                                                             "ORDER BY VESK_CONVERSAO_ORDEM"),
                                              {projeto});
    ASSERT_EQ(ids.size(), 1302);
    QStringList linhas, esperadas;
    for (const QVariantList& l : ids) {
        const QString linha = l[1].toString() + QStringLiteral("(%1)").arg(l[0].toInt());
        linhas.prepend(linha);   // handed over in another order
        esperadas << linha;
    }
    RegistroThreads registro;
    const std::optional<QStringList> ordenadas = OrdenarTabelasExecucao(linhas, kb.conexao(), &registro, 11);
    ASSERT_TRUE(ordenadas);
    EXPECT_EQ(*ordenadas, esperadas);
    const auto tabelas = registro.tabelas();
    ASSERT_EQ(tabelas.size(), 1302u);
    EXPECT_TRUE(std::all_of(tabelas.begin(), tabelas.end(), [](const LinhaTabelaThread& t) { return t.STATUS == kStatusWaiting; }));
}

TEST(RunTables, ALineWithoutAnIdGivesNoList)
{
    BaseConhecimentoDeTeste kb;
    EXPECT_FALSE(OrdenarTabelasExecucao({QStringLiteral("CLIENTES")}, kb.conexao(), nullptr, 11));
    EXPECT_FALSE(OrdenarTabelasExecucao({}, kb.conexao(), nullptr, 11));
    EXPECT_EQ(LinhasTabelas(QStringLiteral("A(1)\r\n\r  B(2) \nC(3)")),
              (QStringList{QStringLiteral("A(1)"), QStringLiteral("B(2)"), QStringLiteral("C(3)")}));
    EXPECT_EQ(NomeDaLinhaTabela(QStringLiteral(" dbo.CLIENTES (12)")), QStringLiteral("dbo.CLIENTES"));
    EXPECT_EQ(IdDaLinhaTabela(QStringLiteral("CLIENTES( 12 )")), 12);
    // A name holding "(" keeps its id.
    EXPECT_EQ(NomeDaLinhaTabela(QStringLiteral("VENDAS(2020)(12)")), QStringLiteral("VENDAS(2020)"));
    EXPECT_EQ(IdDaLinhaTabela(QStringLiteral("VENDAS(2020)(12)")), 12);
}
