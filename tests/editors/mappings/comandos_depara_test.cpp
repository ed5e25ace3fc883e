// The step-4 "Depara" commands: their refusals, the window each opens, and the rebuild
// flag the settings hand back when they close.
#include "editors/mappings/comandos_depara.h"
#include "editors/mappings/tfrm_from_to_all.h"
#include "tests/support/value_mapping_project.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

class ComandosDepara : public ::testing::Test {
protected:
    // Each test needs the scenario's source database.
    void SetUp() override { EXIGIR_BASE(c.origem()); }
    // Settings for the scenario's project, with CLIENTES as both table lists; the target, the
    // source SQL and the link id vary per test.
    ParametrosConfiguracaoDepara parametros(const QString& destino, const QString& origem, int tabela)
    {
        ParametrosConfiguracaoDepara p;
        p.conversaoId = c.projeto;
        p.tabelasDestino = QStringLiteral("CLIENTES");
        p.tabelasOrigem = QStringLiteral("CLIENTES");
        p.tipoBaseDestino = c.tipoDestino();
        p.tipoBaseOrigem = c.tipoOrigem();
        p.tabelaDestino = destino;
        p.sqlOrigem = origem;
        p.tabelaId = tabela;
        return p;
    }
    // Both the source and the target are SQLite.
    CenarioDepara c{BaseReal::SQLite, BaseReal::SQLite};
    // The parent the commands open their windows under.
    QWidget pai;
};

TEST_F(ComandosDepara, MaintenanceNeedsMappingsAndOpensTheWindowOfAllOfThem)
{
    // Before any mapping exists, the command returns null and shows a single warning.
    EXPECT_EQ(ComandoManutencaoDepara(c.dm(), &pai), nullptr);
    EXPECT_EQ(c.ui().avisos,
              QStringList({QStringLiteral("Atenção não existem configurações de depara para ser realizado a manutenção.")}));
    const int id = c.incluirDepara();
    TfrmFromToAll* janela = ComandoManutencaoDepara(c.dm(), &pai);
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->isModal());
    // The first tab's name carries the id of the mapping just added.
    EXPECT_EQ(janela->pgControlFromToAll()->widget(0)->objectName(), QStringLiteral("TabSheet_frmFromToUser_Out_%1").arg(id));
    janela->close();
}

TEST_F(ComandosDepara, SettingsNeedATargetASourceAndMappedFields)
{
    // The refusals come in this order: a blank target name, then an empty source, then a target
    // with no mapped fields.
    const struct {
        const char* destino;
        const char* origem;
        bool outraTabela;
        const char* aviso;
    } casos[] = {
        {" ", "CLIENTES", false, "Selecione uma tabela de Destino para realizar o Depara."},
        {"CLIENTES", "", false, "Atenção não \"2 - SQL/Tabela Origem\" informado para a Tabela [CLIENTES] selecionada."},
        {"ESTADOS", "CLIENTES", true,
         "Atenção não à campos mapeados na aba \"3 - Mapeamento de Campos\" para Tabela [ESTADOS] . Acesse a opção e "
         "mapeie ao menos um campo."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.aviso);
        int tabela = c.tabela;
        // The third case needs a link with no field mappings, so it adds an ESTADOS link.
        if (caso.outraTabela) {
            TabelaDeTeste t;
            t.destino = QString::fromUtf8(caso.destino);
            t.origem = QString::fromUtf8(caso.origem);
            tabela = c.kb.incluirTabela(c.projeto, t);
        }
        // Clears earlier warnings so each case checks exactly its own single message.
        c.ui().avisos.clear();
        EXPECT_EQ(ComandoConfiguracaoDepara(c.dm(), &pai,
                                            parametros(QString::fromUtf8(caso.destino), QString::fromUtf8(caso.origem), tabela),
                                            {}),
                  nullptr);
        EXPECT_EQ(c.ui().avisos, QStringList({QString::fromUtf8(caso.aviso)}));
    }
}

TEST_F(ComandosDepara, ClosingTheSettingsHandsBackTheRebuildFlag)
{
    // Stays empty unless the callback runs.
    std::optional<bool> reconstroi;
    TfrmFromToSetting* janela = ComandoConfiguracaoDepara(c.dm(), &pai,
                                                          parametros(QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), c.tabela),
                                                          [&reconstroi](bool r) { reconstroi = r; });
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->isModal());
    // The flag is set directly; closing the window must pass it to the callback.
    janela->FReconstroiTabSheet = true;
    janela->close();
    EXPECT_EQ(reconstroi, std::optional<bool>(true));
}

}  // namespace
