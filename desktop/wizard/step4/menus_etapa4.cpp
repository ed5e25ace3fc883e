/*
 * Builds the three step-4 pop-up menus from static item tables. The small helpers below encode
 * each entry's role in which fields are null or empty. ItensMenuEtapa4 returns a table, and
 * MontarMenuEtapa4 walks it in order to build a QMenu. A sub-menu head must come before the items
 * that name it, because items are placed by looking up sub-menus already built. Actions are
 * re-parented to the owning widget and, when they carry a shortcut, registered on it too.
 */
#include "desktop/wizard/step4/menus_etapa4.h"

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QWidget>

namespace {

// A sub-menu head: its items follow with submenu set to its name.
ItemMenuEtapa4 sub(const char* nome, const char* texto) { return {"", nome, texto, {}}; }
// An entry with texto nullptr becomes a separator; its nome still becomes the separator action's
// object name, and it is empty when no name is given.
ItemMenuEtapa4 sep(const char* nome = "") { return {nullptr, nome, nullptr, {}}; }
// A top-level entry: submenu nullptr puts it straight on the root menu, and an empty atalho means
// the entry has no shortcut.
ItemMenuEtapa4 item(const char* nome, const char* texto, QKeySequence atalho = {}) { return {nullptr, nome, texto, atalho}; }
// An entry inside a sub-menu: submenu must equal the nome given to an earlier sub() head, e.g.
// em("Variaveis1", ...) after sub("Variaveis1", "Variáveis").
ItemMenuEtapa4 em(const char* submenu, const char* nome, const char* texto, QKeySequence atalho = {})
{
    return {submenu, nome, texto, atalho};
}

// Short aliases so the tables can write combinations such as CTRL | ALT | Qt::Key_I.
constexpr auto CTRL = Qt::CTRL;
constexpr auto ALT = Qt::ALT;
constexpr auto SHIFT = Qt::SHIFT;

}  // namespace

// Returns a reference to a function-local static, so each table is built once on the first call
// and stays valid for the rest of the program.
const QList<ItemMenuEtapa4>& ItensMenuEtapa4(MenuEtapa4 menu)
{
    static const QList<ItemMenuEtapa4> origem{
        item("VisualizarDadosTabelaOrigem1", "Visualizar Dados Tabela", CTRL | Qt::Key_V),
        item("SelecionarTodasTabelasOrigem1", "Selecionar Todas Tabelas", CTRL | Qt::Key_A),
        item("ConfigurarArquivoCSV1", "Configurar Arquivo CSV"),
        sep("N1"),
        item("MostrarCamposTabelaDestino1", "Configurar Campos Tabela Selecionada", CTRL | Qt::Key_G),
        item("SubstituirTiposdeCamposTabelasSelecionadas1", "Substituir Tipos de Campos Tabelas Selecionadas",
             CTRL | Qt::Key_R),
        item("LimparConfiguraesTabela1", "Limpar Configurações Tabela Selecionada", CTRL | Qt::Key_L),
        sep("c1"),
        item("CriarTabelaSelecionada1", "Criar Tabela(s) Selecionada(s)(Destino)"),
        item("CopiarDDL1", "Copiar (DDL Create Table) Tabela(s) Selecionada(s)(Destino)", CTRL | Qt::Key_C),
        item("CriarIndicesUniquesTabelasSelecionadas1", "Criar Indices/Uniques Tabela(s) Selecionada(s)(Destino)",
             CTRL | Qt::Key_I),
        item("CopiarDDLCreateIndexUnique1", "Copiar (DDL Create Index/Unique) Tabela(s) Selecionada(s)",
             CTRL | ALT | Qt::Key_I),
        item("CriarForeignKeyTabelasSelecionadas1", "Criar Foreign Key Tabela(s) Selecionada(s) (Destino)",
             CTRL | ALT | Qt::Key_F),
        item("CopiarDDLCreateForeignKey1", "Copiar (DDL Create Foreign Key) Tabela(s) Seleciona(s)",
             CTRL | ALT | Qt::Key_C),
    };
    static const QList<ItemMenuEtapa4> destino{
        item("VisualizarDadosTabelaDestino1", "Visualizar Dados Tabela", CTRL | Qt::Key_V),
        item("DicionariodeDadosDestino1", "Dicionário de Dados", CTRL | Qt::Key_H),
        item("ExportarDicionariodeDadosHTML1", "Exportar Dicionário de Dados para HTML Tabela(s) Selecinada(s)",
             CTRL | ALT | Qt::Key_H),
        item("CriarTabeladeSQL1", "Criar Tabela de SQL", CTRL | Qt::Key_Y),
        item("SelecionarTodasTabelasDestino1", "Selecionar Todas Tabelas", CTRL | Qt::Key_A),
        sep("N14"),
        item("RemoverTabela1", "Remover Tabela(s) Selecionada(s) (Drop Table)", CTRL | Qt::Key_E),
        item("RemoverForeignKeyTabelasSelecionadasDropConstraint1",
             "Remover Foreign Key Tabela(s) Selecionada(s) (Drop Constraint)", CTRL | Qt::Key_D),
        item("RemoverIndicesUniquesTabelasSelecionadasDropIndexUnique1",
             "Remover Indices/Uniques Tabela(s) Selecionadas (Drop Index/Unique)", CTRL | Qt::Key_J),
        item("LimparDadosTabelasSelecionadas1", "Excluir Dados Tabela(s) Selecionada(s) (Delete From)",
             CTRL | Qt::Key_L),
    };
    static const QList<ItemMenuEtapa4> grade{
        item("RemoverDados1", "Remover Tabela", CTRL | Qt::Key_Delete),
        item("RemoverTodasTabelas1", "Remover Todas Tabelas a Serem Migradas", CTRL | SHIFT | Qt::Key_Delete),
        sep("N2"),
        item("SelecionarTodas1", "Selecionar Todas"),
        item("SelecionarNenhum2", "Selecionar Nenhum"),
        sep("N3"),
        item("ChecarAnotacoes1", "Checar Anotações", CTRL | Qt::Key_A),
        item("VisualizarImprimirTodasAnotacoes1", "Visualizar/Imprimir Todas Anotações", CTRL | Qt::Key_P),
        item("VisualizarImprimirTodosTemposDecorridos1", "Visualizar/Imprimir Todos Tempos Decorridos Tabelas"),
        item("VerificarTempoDecorridoConverso1", "Retornar Tempo Decorrido Conversão Tabela Atual"),
        sep("N4"),
        item("CopiarTabelaparaConversao1", "Copiar Tabela para Conversão..."),
        item("DicionariodeDados1", "Dicionário de Dados", CTRL | Qt::Key_H),
        item("VisualizarDadosTabela1", "Visualizar Dados Tabela", CTRL | Qt::Key_V),
        sub("Variaveis1", "Variáveis"),
        em("Variaveis1", "VariaveisdeEntrada1", "&Variáveis de Entrada", CTRL | Qt::Key_G),
        em("Variaveis1", "ConfigurarVariaveisparaForm1", "&Configurar Váriaveis para Form", CTRL | ALT | Qt::Key_V),
        em("Variaveis1", "ManutencaoVariaveisConfiguracoesIniciais1", "&Manutenção Variáveis - Configurações Iniciais",
           CTRL | ALT | Qt::Key_F),
        item("VisualizarDiagrama1", "Visualizar Diagrama", CTRL | Qt::Key_D),
        sep("N15"),
        sub("Depara1", "Depara"),
        em("Depara1", "Manutencao1", "Manutenção", CTRL | ALT | Qt::Key_M),
        em("Depara1", "Configurao1", "Configuração", CTRL | ALT | Qt::Key_D),
        item("CriarValidacoesGeral1", "Criar Validações Geral", CTRL | Qt::Key_W),
        item("ExcluirDadosTabelasSelecionadas1", "Excluir Dados Tabela(s) Selecionada(s) (Delete From Table)",
             CTRL | Qt::Key_L),
    };
    // Only Origem and Destino return from inside the switch; Grade, and any value outside the
    // enum, reaches the grade table after it.
    switch (menu) {
    case MenuEtapa4::Origem:
        return origem;
    case MenuEtapa4::Destino:
        return destino;
    case MenuEtapa4::Grade:
        break;
    }
    return grade;
}

QMenu* MontarMenuEtapa4(MenuEtapa4 menu, QWidget* dono)
{
    // Indexed by the enum's underlying value (Origem 0, Destino 1, Grade 2), so this order must
    // follow the enum's declaration order.
    static const char* const nomes[] = {"PopMenOpcoesTables", "PopMemOpcoesTablesDest", "popMenGridDest"};
    auto* raiz = new QMenu(dono);
    raiz->setObjectName(QLatin1String(nomes[static_cast<int>(menu)]));
    raiz->setToolTipsVisible(true);
    QMap<QString, QMenu*> submenus;
    for (const ItemMenuEtapa4& i : ItensMenuEtapa4(menu)) {
        const QString nome = QLatin1String(i.nome);
        // A non-empty submenu is looked up among the heads built so far; if no head with that name
        // has been built yet, the entry falls back to the root menu.
        QMenu* alvo = i.submenu && *i.submenu ? submenus.value(QLatin1String(i.submenu), raiz) : raiz;
        // An empty, non-null submenu marks a sub-menu head. The head is always added to the root
        // menu, and both the QMenu and its menuAction get the name, so later em() entries can find
        // it.
        if (i.submenu && !*i.submenu) {
            QMenu* s = raiz->addMenu(QString::fromUtf8(i.texto));
            s->setObjectName(nome);
            s->menuAction()->setObjectName(nome);
            s->setToolTipsVisible(true);
            submenus.insert(nome, s);
            continue;
        }
        // Checked after the head test because a sub-menu head also has a caption. Separators go
        // into alvo, so they can also sit inside a sub-menu.
        if (!i.texto) {
            QAction* separador = alvo->addSeparator();
            separador->setObjectName(nome);
            continue;
        }
        QAction* a = alvo->addAction(QString::fromUtf8(i.texto));
        // The action is owned by the widget, not by the menu, and is reached through the widget by
        // its object name.
        a->setParent(dono);
        a->setObjectName(nome);
        // Only actions with a shortcut are added to the widget. With WidgetShortcut the key fires
        // only while that widget has the focus, so the same Ctrl+V can serve both the source and
        // the target lists without clashing.
        if (!i.atalho.isEmpty()) {
            a->setShortcut(i.atalho);
            a->setShortcutContext(Qt::WidgetShortcut);
            a->setShortcutVisibleInContextMenu(true);
            dono->addAction(a);
        }
    }
    return raiz;
}
