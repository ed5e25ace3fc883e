// One line of a table list: the name and the id, also when the name holds "(" itself.
#include "common/text/table_list_line.h"

#include <gtest/gtest.h>

TEST(TableListLine, ReadsNameAndIdAndKeepsTheIdOfANameHoldingParentheses)
{
    struct Caso {
        const char* linha;
        const char* nome;
        const char* id;
    };
    const Caso casos[] = {
        {"CLIENTES(12)", "CLIENTES", "12"},
        {"  CLIENTES ( 12 )  ", "CLIENTES", "12"},
        {"VENDAS(2020)(12)", "VENDAS(2020)", "12"},
        {"CLIENTES", "CLIENTES", ""},
        {"CLIENTES(12", "CLIENTES", ""},
        {"CLIENTES(12) antiga", "CLIENTES", "12"},
        {"", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        const LinhaListaTabelas l = LerLinhaListaTabelas(QString::fromUtf8(c.linha));
        EXPECT_EQ(l.nome, QString::fromUtf8(c.nome));
        EXPECT_EQ(l.id, QString::fromUtf8(c.id));
    }
}
