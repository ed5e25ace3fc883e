/*
 * Checks that GetClasseConexao maps each known kind name to its access layer (DbExpress, Ado or
 * Zeos). Any other text gives no layer, including a change of letter case, surrounding blanks, a
 * shortened name or empty text.
 */
#include "dbaccess/connection/access_layers.h"

#include <gtest/gtest.h>

TEST(GetClasseConexao, GivesEachKindsLayerAndNoneForAnyOtherText)
{
    // A nullopt layer marks a name that must map to nothing.
    const struct {
        const char* nome;
        std::optional<Layer> layer;
    } casos[] = {
        {"Firebird", Layer::DbExpress}, {"Interbase", Layer::DbExpress}, {"SQLServer", Layer::DbExpress},
        {"MySQL", Layer::DbExpress},    {"Oracle", Layer::DbExpress},    {"Excel", Layer::Ado},
        {"Access", Layer::Ado},         {"ODBC", Layer::Ado},            {"SyBase90", Layer::Ado},
        {"CSV", Layer::Ado},            {"Paradox", Layer::Ado},         {"PostgreSQL", Layer::Zeos},
        {"SQLite", Layer::Zeos},
        // Exact: letter case and blanks count.
        {"firebird", std::nullopt},     {" Firebird", std::nullopt},     {"Firebird ", std::nullopt},
        {"SyBase", std::nullopt},       {"", std::nullopt},              {"Postgres", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(GetClasseConexao(QLatin1String(c.nome)), c.layer);
    }
}
