/*
 * Builds a step-4 project with the standard tables, an AUDITORIA target table and one CLIENTES row
 * with four hooks. It opens the main window's wizard at that step and captures the hooks tab, its
 * context menu, and the saved-SQL-scripts window first with no scripts and then with two, after
 * one of them has run. Hook and script rows are written straight into the knowledge base, each
 * before the window that lists them is built.
 */
#include "tests/screenshots/hooks_screenshots.h"

#include "desktop/app/main_window.h"
#include "desktop/wizard/step4/aba_gatilhos.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/code/sql_editor.h"
#include "editors/code/tfrm_execute_script.h"
#include "tests/screenshots/screenshot_capture.h"
#include "tests/screenshots/wizard_at_step.h"
#include "tests/support/step4_project.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Inserts one hook row. EX_BAS is derived from the type: types 1 and 2 give 1, and 3 and 4 give 2.
// For example, type 3 gives 2. INPEX is always "N".
void gatilho(ProjetoEtapa4& p, int tabela, const QString& nome, int tipo, int ordem, const QString& ativo,
             const QString& script)
{
    p.kb.inserir(QStringLiteral("VESK_CONVERSAO_GATILHOS"),
                 {{"VESK_CONVERSAO_TABELAS_ID", tabela}, {"VESK_CONVERSAO_GATILHOS_NOME", nome},
                  {"VESK_CONVERSAO_GATILHOS_EX_BAS", tipo <= 2 ? 1 : 2}, {"VESK_CONVERSAO_GATILHOS_TIPO", tipo},
                  {"VESK_CONVERSAO_GATILHOS_ORDEM", ordem}, {"VESK_CONVERSAO_GATILHOS_ATIVO", ativo},
                  {"VESK_CONVERSAO_GATILHOS_INPEX", QStringLiteral("N")}, {"VESK_CONVERSAO_GATILHOS_SCRIPT", script}});
}

}  // namespace

void salvarJanelasGatilhos()
{
    ProjetoEtapa4 p;
    CriarTabelasPadrao(p.origem, p.destino);
    // The hook and script texts insert into AUDITORIA, so it has to exist in the target.
    p.destino.executar({QStringLiteral("CREATE TABLE AUDITORIA (TEXTO VARCHAR(60))")});
    p.gravarSecoes();
    TabelaDeTeste t;
    t.destino = QStringLiteral("CLIENTES");
    t.origem = QStringLiteral("CLIENTES");
    t.verificado = QStringLiteral("N");
    t.ordem = 1;
    // The returned table id is the parent of every hook below.
    const int tabela = p.kb.incluirTabela(p.projeto, t);
    gatilho(p, tabela, QStringLiteral("Desativar triggers de auditoria"), 3, 1, QStringLiteral("S"),
            QStringLiteral("UPDATE RDB$TRIGGERS SET RDB$TRIGGER_INACTIVE = 1\nWHERE RDB$TRIGGER_NAME LIKE 'AUD_%';"));
    // A second hook of the same type, with order 2 and inactive, so the tree shows order and state
    // side by side.
    gatilho(p, tabela, QStringLiteral("Limpar clientes de teste"), 3, 2, QStringLiteral("N"),
            QStringLiteral("DELETE FROM CLIENTES WHERE ID < 0;"));
    gatilho(p, tabela, QStringLiteral("Reiniciar sequência"), 4, 1, QStringLiteral("S"),
            QStringLiteral("INSERT INTO AUDITORIA (TEXTO)\nSELECT 'clientes: ' || COUNT(*) FROM CLIENTES;"));
    gatilho(p, tabela, QStringLiteral("Marcar origem migrada"), 2, 1, QStringLiteral("S"),
            QStringLiteral("UPDATE CLIENTES SET NOME = TRIM(NOME);"));

    TfrmPrincipalOstravelt janela(p.dm());
    // If the wizard cannot be brought to step 4, nothing is captured.
    if (!mostrarAssistenteNaEtapa(janela, p, 4))
        return;
    TfrmFrameGetSetSelTablesConv* etapa4 = janela.frmFrameGetSetSelTables;
    // The first table row is selected so the hooks tab lists that table's hooks.
    etapa4->selecionarLinha(0);
    etapa4->cxPgControl()->setCurrentIndex(static_cast<int>(PaginaEtapa4::Gatilhos));
    auto* arvore = etapa4->findChild<QTreeWidget*>(QStringLiteral("TreeViewGatilhos"));
    for (int i = 0; i < arvore->topLevelItemCount(); ++i)
        arvore->topLevelItem(i)->setExpanded(true);
    // Every top-level group is expanded first, so the chosen child of the third group is visible
    // when it is selected.
    arvore->setCurrentItem(arvore->topLevelItem(2)->child(0));
    QTest::qWait(100);
    salvarCaptura(janela.grab(), QStringLiteral("step4_hooks_tab"));

    auto* painel = etapa4->findChild<PainelGatilhos*>();
    arvore->setCurrentItem(arvore->topLevelItem(2));
    // The menu opens at the centre of the third group's row, mapped into the main window's
    // coordinates.
    const QPoint ponto = arvore->viewport()->mapTo(&janela, arvore->visualItemRect(arvore->topLevelItem(2)).center());
    salvarMenuFlutuante(janela, *painel->PopMenuGatilhos(), ponto, QStringLiteral("step4_hooks_menu"),
                        painel->PopMenuGatilhos()->findChild<QMenu*>());

    // Two scripts with different TYPE_CONECT values, 2 and 1, belong to the project.
    p.kb.inserir(QStringLiteral("VESK_EXEC_SCRIPT"),
                 {{"VESK_CONVERSAO_ID", p.projeto}, {"VESK_EXEC_SCRIPT_NAME", QStringLiteral("Conferir totais")},
                  {"VESK_EXEC_SCRIPT_TYPE_CONECT", 2},
                  {"VESK_EXEC_SCRIPT_SQL", QStringLiteral("INSERT INTO AUDITORIA (TEXTO)\nSELECT 'total: ' || COUNT(*) "
                                                          "FROM CLIENTES;\nINSERT INTO AUDITORIA (TEXTO) VALUES ('ok');")}});
    p.kb.inserir(QStringLiteral("VESK_EXEC_SCRIPT"),
                 {{"VESK_CONVERSAO_ID", p.projeto}, {"VESK_EXEC_SCRIPT_NAME", QStringLiteral("Ajustar nomes")},
                  {"VESK_EXEC_SCRIPT_TYPE_CONECT", 1}, {"VESK_EXEC_SCRIPT_SQL", QStringLiteral("UPDATE CLIENTES SET NOME = UPPER(NOME);")}});
    {
        // A project without scripts: the first step is said in the window.
        TfrmExecuteScript vazia(p.dm(), p.projeto + 1000, p.origem.tipoBase(), p.destino.tipoBase(), QString(), QString(),
                                &janela);
        vazia.show();
        QTest::qWait(50);
        salvarJanela(vazia, QStringLiteral("saved_sql_scripts_empty"));
        vazia.hide();
    }
    // The script window gets step 4's source and target table list texts.
    TfrmExecuteScript scripts(p.dm(), p.projeto, p.origem.tipoBase(), p.destino.tipoBase(),
                              etapa4->lstBoxTablesOrigem()->texto(), etapa4->lstBoxTablesDest()->texto(), &janela);
    scripts.show();
    auto* lista = scripts.findChild<QTreeWidget*>(QStringLiteral("twListScript"));
    // The second script in the list is selected before the run.
    lista->setCurrentItem(lista->topLevelItem(1));
    QTest::qWait(50);
    p.t.ui.resposta = true;
    scripts.ExecutarScript();
    salvarJanela(scripts, QStringLiteral("saved_sql_scripts"));
    scripts.hide();
    janela.hide();
}
