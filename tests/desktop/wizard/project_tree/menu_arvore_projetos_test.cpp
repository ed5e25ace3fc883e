// The project tree's menu rule, as a table: for each kind of selection, exactly the items
// that are enabled. The items of the submenus' own entries are always enabled.
#include "desktop/wizard/project_tree/menu_arvore_projetos.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Turns the set the rule returns into a sorted list, so the comparison ignores order.
QStringList ordenados(const QSet<QString>& itens)
{
    QStringList lista(itens.begin(), itens.end());
    std::sort(lista.begin(), lista.end());
    return lista;
}

// Adds the three submenu entries to the expected list before sorting. The rule must always enable
// them, even in the disconnected cases whose lists are empty, so the table names only the other
// items.
QStringList ordenados(const QStringList& itens)
{
    QStringList lista = itens;
    lista << QStringLiteral("ExportarImportar1") << QStringLiteral("AtivarTodosGatilhos2")
          << QStringLiteral("InativarTodosGatilhos1");
    std::sort(lista.begin(), lista.end());
    return lista;
}

// The items enabled for any selected project. CriarSubPasta1 is absent on purpose: the table adds
// it only for a project one level down in a folder.
const QStringList kProjeto{QStringLiteral("CriarPasta1"),          QStringLiteral("CriarUmaNovaConverso1"),
                           QStringLiteral("LocalizarConverso1"),   QStringLiteral("DeletarConverso1"),
                           QStringLiteral("RemoverConversoPasta1"), QStringLiteral("RenomearConverso1"),
                           QStringLiteral("ClonarConverso1"),      QStringLiteral("DesconectarConverso1"),
                           QStringLiteral("AgendarConverso1"),     QStringLiteral("Documentao1"),
                           QStringLiteral("AtivarTodosGatilhos1"), QStringLiteral("ExportarProjeto1"),
                           QStringLiteral("VariveisdeEntrada1")};
// The items enabled for any selected folder. Both folder cases add CriarSubPasta1, at level 0 and
// at level 1.
const QStringList kPasta{QStringLiteral("CriarPasta1"),        QStringLiteral("CriarUmaNovaConverso1"),
                         QStringLiteral("LocalizarConverso1"), QStringLiteral("RemoverPasta1"),
                         QStringLiteral("RenomearPasta1"),     QStringLiteral("ImportarProjeto1")};

}  // namespace

TEST(MenuArvoreProjetos, EnabledItemsFollowTheSelection)
{
    // The five values fill SituacaoArvore in declaration order. Across the cases, the first is
    // false only when disconnected, and the fourth is -1 when nothing is selected and 0, 1 or 2 by
    // the node's depth.
    const struct {
        const char* caso;
        SituacaoArvore situacao;
        QStringList habilitados;
    } casos[] = {
        {"disconnected", {false, true, false, 0, false}, {}},
        {"disconnected, empty", {false, false, false, -1, true}, {}},
        {"empty knowledge base", {true, false, false, -1, true},
         {QStringLiteral("CriarPasta1"), QStringLiteral("CriarUmaNovaConverso1"), QStringLiteral("LocalizarConverso1"),
          QStringLiteral("CriarSubPasta1"), QStringLiteral("ImportarProjeto1")}},
        {"nothing selected", {true, false, false, -1, false},
         {QStringLiteral("CriarPasta1"), QStringLiteral("CriarUmaNovaConverso1"), QStringLiteral("LocalizarConverso1"),
          QStringLiteral("ImportarProjeto1")}},
        {"top-level folder", {true, true, true, 0, false}, kPasta + QStringList{QStringLiteral("CriarSubPasta1")}},
        {"subfolder", {true, true, true, 1, false}, kPasta + QStringList{QStringLiteral("CriarSubPasta1")}},
        {"top-level project", {true, true, false, 0, false}, kProjeto},
        {"project in a folder", {true, true, false, 1, false}, kProjeto + QStringList{QStringLiteral("CriarSubPasta1")}},
        {"project in a subfolder", {true, true, false, 2, false}, kProjeto},
    };
    for (const auto& c : casos) {
        // Names the failing case, since all cases share one loop.
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(ordenados(ItensHabilitadosArvore(c.situacao)), ordenados(c.habilitados));
    }
}

TEST(MenuArvoreProjetos, EveryItemHasItsCaptionAndShortcut)
{
    QStringList linhas;
    // Each item is written as name|caption|shortcut|group. An empty group is a top-level item;
    // otherwise the group names the submenu entry it sits under. N1, with every field empty, is a
    // separator.
    for (const ItemMenuArvore& i : ItensMenuArvore())
        linhas << QStringLiteral("%1|%2|%3|%4").arg(QLatin1String(i.nome), QString::fromUtf8(i.legenda),
                                                    QLatin1String(i.atalho), QLatin1String(i.grupo));
    // The whole list is compared at once, so the order of the items is checked along with their
    // texts.
    EXPECT_EQ(linhas, (QStringList{
                          QStringLiteral("CriarPasta1|&Criar Pasta|Ctrl+N|"),
                          QStringLiteral("CriarSubPasta1|Criar SubPasta|Ctrl+Shift+N|"),
                          QStringLiteral("RenomearPasta1|Re&nomear Pasta|Ctrl+O|"),
                          QStringLiteral("RemoverPasta1|Re&mover Pasta||"),
                          QStringLiteral("N1|||"),
                          QStringLiteral("CriarUmaNovaConverso1|&Registrar Projeto Conversão|Ins|"),
                          QStringLiteral("RemoverConversoPasta1|Extrair Projeto Conversão da &Pasta|Ctrl+E|"),
                          QStringLiteral("DeletarConverso1|&Deletar Projeto Conversão|Ctrl+D|"),
                          QStringLiteral("RenomearConverso1|Renomear Projeto Co&nversão|Ctrl+R|"),
                          QStringLiteral("LocalizarConverso1|&Localizar Projeto Conversão|Ctrl+F|"),
                          QStringLiteral("ClonarConverso1|C&lonar Projeto Conversão|Ctrl+C|"),
                          QStringLiteral("DesconectarConverso1|D&esconectar Projeto Conversão|Ctrl+Q|"),
                          QStringLiteral("AgendarConverso1|&Agendar Projeto Conversão|Ctrl+H|"),
                          QStringLiteral("Documentao1|Doc&umentação Projeto|Ctrl+P|"),
                          QStringLiteral("AtivarTodosGatilhos1|Marcar Gatilhos||"),
                          QStringLiteral("AtivarTodosGatilhos2|Ativar Todos Gatilhos||AtivarTodosGatilhos1"),
                          QStringLiteral("InativarTodosGatilhos1|Inativar Todos Gatilhos||AtivarTodosGatilhos1"),
                          QStringLiteral("VariveisdeEntrada1|Variáveis de Entrada|Ctrl+G|"),
                          QStringLiteral("ExportarImportar1|Exportar/Importar||"),
                          QStringLiteral("ExportarProjeto1|Exportar Projeto||ExportarImportar1"),
                          QStringLiteral("ImportarProjeto1|Importar Projeto||ExportarImportar1"),
                      }));
}
