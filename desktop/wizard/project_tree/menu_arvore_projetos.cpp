/*
 * Holds the pop-up menu's items as a static table and the rule for which of them are enabled. The
 * rule builds a set of object names from the connection state, from whether a node is selected,
 * and from that node's kind and level. The widget turns this set into enabled states.
 */
#include "desktop/wizard/project_tree/menu_arvore_projetos.h"

const std::vector<ItemMenuArvore>& ItensMenuArvore()
{
    // The table is built once, on first use. An item with a group name goes into the submenu whose
    // object name it gives, and "N1" is the separator.
    static const std::vector<ItemMenuArvore> itens{
        {"CriarPasta1", "&Criar Pasta", "Ctrl+N", ""},
        {"CriarSubPasta1", "Criar SubPasta", "Ctrl+Shift+N", ""},
        {"RenomearPasta1", "Re&nomear Pasta", "Ctrl+O", ""},
        {"RemoverPasta1", "Re&mover Pasta", "", ""},
        {"N1", "", "", ""},
        {"CriarUmaNovaConverso1", "&Registrar Projeto Conversão", "Ins", ""},
        {"RemoverConversoPasta1", "Extrair Projeto Conversão da &Pasta", "Ctrl+E", ""},
        {"DeletarConverso1", "&Deletar Projeto Conversão", "Ctrl+D", ""},
        {"RenomearConverso1", "Renomear Projeto Co&nversão", "Ctrl+R", ""},
        {"LocalizarConverso1", "&Localizar Projeto Conversão", "Ctrl+F", ""},
        {"ClonarConverso1", "C&lonar Projeto Conversão", "Ctrl+C", ""},
        {"DesconectarConverso1", "D&esconectar Projeto Conversão", "Ctrl+Q", ""},
        {"AgendarConverso1", "&Agendar Projeto Conversão", "Ctrl+H", ""},
        {"Documentao1", "Doc&umentação Projeto", "Ctrl+P", ""},
        {"AtivarTodosGatilhos1", "Marcar Gatilhos", "", ""},
        {"AtivarTodosGatilhos2", "Ativar Todos Gatilhos", "", "AtivarTodosGatilhos1"},
        {"InativarTodosGatilhos1", "Inativar Todos Gatilhos", "", "AtivarTodosGatilhos1"},
        {"VariveisdeEntrada1", "Variáveis de Entrada", "Ctrl+G", ""},
        {"ExportarImportar1", "Exportar/Importar", "", ""},
        {"ExportarProjeto1", "Exportar Projeto", "", "ExportarImportar1"},
        {"ImportarProjeto1", "Importar Projeto", "", "ExportarImportar1"},
    };
    return itens;
}

QSet<QString> ItensHabilitadosArvore(const SituacaoArvore& s)
{
    // These three are in the set in every case, even while disconnected.
    QSet<QString> itens{QStringLiteral("ExportarImportar1"), QStringLiteral("AtivarTodosGatilhos2"),
                        QStringLiteral("InativarTodosGatilhos1")};
    // While disconnected, only the three submenu entries above are enabled.
    if (!s.conectado)
        return itens;
    itens << QStringLiteral("CriarPasta1") << QStringLiteral("CriarUmaNovaConverso1") << QStringLiteral("LocalizarConverso1");
    if (!s.haNo) {
        // Nothing selected: a project may still be imported at the top level, and an empty
        // knowledge base also offers its first subfolder's command.
        itens << QStringLiteral("ImportarProjeto1");
        if (s.arvoreVazia)
            itens << QStringLiteral("CriarSubPasta1");
        return itens;
    }
    // A top-level node takes a subfolder only when it is a folder; a second-level node
    // takes one beside itself.
    if ((s.nivel == 0 && s.pasta) || s.nivel == 1)
        itens << QStringLiteral("CriarSubPasta1");
    if (s.pasta) {
        itens << QStringLiteral("RemoverPasta1") << QStringLiteral("RenomearPasta1") << QStringLiteral("ImportarProjeto1");
    } else {
        // Every project command is enabled for any selected project, whatever its level.
        for (const char* nome : {"DeletarConverso1", "RemoverConversoPasta1", "RenomearConverso1", "ClonarConverso1",
                                 "DesconectarConverso1", "AgendarConverso1", "Documentao1", "AtivarTodosGatilhos1",
                                 "ExportarProjeto1", "VariveisdeEntrada1"})
            itens << QLatin1String(nome);
    }
    return itens;
}

