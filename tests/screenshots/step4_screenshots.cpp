/*
 * Builds a project with default and extra tables, opens the main window at step 4 of the wizard,
 * and saves pictures of the step's windows and menus in a fixed order. Each capture relies on the
 * state the action before it left. The occurrence window comes from the linking button. The counts
 * are taken once the count button is enabled again. Each menu is opened at a point computed from a
 * list item or a grid cell. The project picker is opened by copying the first row. If the wizard
 * cannot reach step 4, nothing is captured.
 */
#include "tests/screenshots/step4_screenshots.h"

#include "desktop/app/main_window.h"
#include "desktop/base/grid_view.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "editors/project/tfrm_sel_conversao.h"
#include "tests/screenshots/screenshot_capture.h"
#include "tests/screenshots/wizard_at_step.h"
#include "tests/support/step4_project.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The point of a list's item, in the window's coordinates.
QPoint pontoDoItem(QWidget& janela, ListaTabelasEtapa4* lista, int linha)
{
    // The item's rectangle is in the viewport's coordinates, so it is mapped from the viewport
    // rather than from the list. The result is the point where the caller opens a pop-up menu.
    return lista->viewport()->mapTo(&janela, lista->visualItemRect(lista->item(linha)).center());
}

}  // namespace

void salvarJanelasEtapa4()
{
    ProjetoEtapa4 p;
    CriarTabelasPadrao(p.origem, p.destino);
    // writable_schema is switched back off in the same batch, once the catalogue row is written,
    // so later statements see a normal schema.
    p.origem.executar({QStringLiteral("CREATE TABLE CONTAS_RECEBER (ID INTEGER NOT NULL PRIMARY KEY, VALOR NUMERIC(12,2))"),
                       QStringLiteral("CREATE TABLE ESTADOS (UF CHAR(2) NOT NULL PRIMARY KEY, NOME VARCHAR(40))"),
                       QStringLiteral("INSERT INTO ESTADOS VALUES ('SP', 'São Paulo')"),
                       // A table of an extension this program does not load: listed, but its
                       // count fails, which the counted list shows.
                       QStringLiteral("PRAGMA writable_schema = ON"),
                       QStringLiteral("INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES ('table', "
                                      "'HISTORICO_FTS', 'HISTORICO_FTS', 0, "
                                      "'CREATE VIRTUAL TABLE HISTORICO_FTS USING modulo_ausente(texto)')"),
                       QStringLiteral("PRAGMA writable_schema = OFF")});
    // FORNECEDORES is not created here, so this row relies on the table that CriarTabelasPadrao
    // made in the target.
    p.destino.executar({QStringLiteral("CREATE TABLE ESTADOS (UF CHAR(2) NOT NULL PRIMARY KEY, NOME VARCHAR(40))"),
                        QStringLiteral("INSERT INTO FORNECEDORES (ID, NOME) VALUES (1, 'Alfa')")});
    p.gravarSecoes();
    // Two projects are added so that the picker later has a row 1 to check.
    p.kb.criarProjeto(QStringLiteral("Migração Financeiro"));
    p.kb.criarProjeto(QStringLiteral("Integração Filiais"));

    TfrmPrincipalOstravelt janela(p.dm());
    // mostrarAssistenteNaEtapa has already printed why the wizard stopped, so returning here skips
    // every capture.
    if (!mostrarAssistenteNaEtapa(janela, p, 4))
        return;
    // Lets pending events run so the step is painted before anything is grabbed.
    QTest::qWait(100);
    TfrmFrameGetSetSelTablesConv* etapa4 = janela.frmFrameGetSetSelTables;

    // " Re&lac. Tabelas": the occurrence window it leaves open.
    etapa4->botao(QStringLiteral("btnDataPump"))->click();
    // When no occurrence window was left open, this returns null and that capture is skipped.
    if (TfrmAuxOcorrencia* ocorrencias = etapa4->frmAuxOcorrencia()) {
        salvarJanela(*ocorrencias, QStringLiteral("step4_occurrence_window"));
        ocorrencias->close();
    }
    // The second row is selected again before each whole-window capture, so the links and the
    // counts show the same row.
    etapa4->selecionarLinha(1);
    QTest::qWait(50);
    salvarCaptura(janela.grab(), QStringLiteral("step4_links"));

    etapa4->botao(QStringLiteral("btnContar"))->click();
    (void)QTest::qWaitFor([&] { return etapa4->botao(QStringLiteral("btnContar"))->isEnabled(); }, 20000);
    etapa4->selecionarLinha(1);
    QTest::qWait(50);
    salvarCaptura(janela.grab(), QStringLiteral("step4_counts"));

    // Each list's menu is opened over that list's second item.
    salvarMenuFlutuante(janela, *etapa4->PopMenOpcoesTables(), pontoDoItem(janela, etapa4->lstBoxTablesOrigem(), 1),
                        QStringLiteral("step4_menu_source"));
    salvarMenuFlutuante(janela, *etapa4->PopMemOpcoesTablesDest(), pontoDoItem(janela, etapa4->lstBoxTablesDest(), 1),
                        QStringLiteral("step4_menu_target"));
    GridView* grade = etapa4->wwDBGrid1();
    // The centre of cell (0,0), mapped from the grid's viewport into the window, is where the grid
    // menu opens.
    const QPoint pontoGrade = grade->viewport()->mapTo(&janela, grade->visualRect(grade->model()->index(0, 0)).center());
    // The submenu named Variaveis1, found among the grid menu's children, is passed along with the
    // menu itself.
    salvarMenuFlutuante(janela, *etapa4->popMenGridDest(), pontoGrade, QStringLiteral("step4_menu_grid"),
                        etapa4->popMenGridDest()->findChild<QMenu*>(QStringLiteral("Variaveis1")));

    etapa4->selecionarLinha(0);
    // Copying the selected first row is what opens the project picker checked below.
    etapa4->CopiarTabelaparaConversao1Click();
    if (TfrmSelConversao* seletor = etapa4->frmSelConversao()) {
        // Everything is unchecked, then only row 1 is checked, so exactly one project shows as
        // chosen in the capture.
        seletor->MarcarTodasConversoes(false);
        QAbstractItemModel* m = seletor->grid()->model();
        m->setData(m->index(1, 0), Qt::Checked, Qt::CheckStateRole);
        salvarJanela(*seletor, QStringLiteral("project_picker"));
        // reject closes the picker without applying the choice.
        seletor->reject();
    }
    janela.hide();
}
