// The items and the button of the target-schema and table-settings commands.
#include "desktop/wizard/step4/ddl_destino.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"

// Maps each item name to one of the target-side DDL functions. btnCriar and
// CriarTabelaSelecionada1 make the same call. The "Copiar" items use ModoDDL::Exibir where their
// siblings use ModoDDL::Executar.
void ligarComandosDDL(TfrmFrameGetSetSelTablesConv& frame)
{
    // The lambdas hold a plain pointer to the frame, so every registered command depends on the
    // frame being alive when it runs.
    TfrmFrameGetSetSelTablesConv* f = &frame;
    const std::pair<const char*, std::function<void()>> comandos[] = {
        {"btnCriar", [f] { CriarTabelasDestino(*f, ModoDDL::Executar); }},
        {"CriarTabelaSelecionada1", [f] { CriarTabelasDestino(*f, ModoDDL::Executar); }},
        {"CopiarDDL1", [f] { CriarTabelasDestino(*f, ModoDDL::Exibir); }},
        {"CriarIndicesUniquesTabelasSelecionadas1", [f] { CriarIndicesDestino(*f, ModoDDL::Executar); }},
        {"CopiarDDLCreateIndexUnique1", [f] { CriarIndicesDestino(*f, ModoDDL::Exibir); }},
        {"CriarForeignKeyTabelasSelecionadas1", [f] { CriarForeignKeysDestino(*f, ModoDDL::Executar); }},
        {"CopiarDDLCreateForeignKey1", [f] { CriarForeignKeysDestino(*f, ModoDDL::Exibir); }},
        {"RemoverTabela1", [f] { RemoverTabelasDestino(*f); }},
        {"RemoverForeignKeyTabelasSelecionadasDropConstraint1", [f] { RemoverForeignKeysDestino(*f); }},
        {"RemoverIndicesUniquesTabelasSelecionadasDropIndexUnique1", [f] { RemoverIndicesDestino(*f); }},
        {"LimparDadosTabelasSelecionadas1", [f] { ExcluirDadosTabelasDestino(*f); }},
        {"ExcluirDadosTabelasSelecionadas1", [f] { ExcluirDadosTabelaGrade(*f); }},
        {"MostrarCamposTabelaDestino1", [f] { ConfigurarCamposTabela(*f); }},
        {"LimparConfiguraesTabela1", [f] { LimparConfiguracoesTabelas(*f); }},
        {"SubstituirTiposdeCamposTabelasSelecionadas1", [f] { SubstituirTiposCamposTabelas(*f); }},
        {"CriarTabeladeSQL1", [f] { AbrirTabelasDeSQL(*f); }},
    };
    // Each name is passed as a QLatin1String view of its literal, and the commands are registered
    // in the table's order.
    for (const auto& [nome, comando] : comandos)
        frame.disponibilizar(QLatin1String(nome), comando);
}
