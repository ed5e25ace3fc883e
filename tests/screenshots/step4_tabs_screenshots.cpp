/*
 * Builds a project with one unfinished CLIENTES to CLIENTES link and shows the step 4 frame alone
 * at 1366x700. It then captures tabs 2, 3 and 5 and the windows opened from them, and ends with
 * the CSV settings window of a file written to a temporary folder. The tabs are walked in order,
 * and each capture depends on the steps before it. Two SQL versions are saved so the history has
 * two rows to compare. The link is marked finished for one capture only and unmarked afterwards.
 * Before each action that asks a question, its answer is queued in ui.respostas.
 */
#include "tests/screenshots/step4_tabs_screenshots.h"

#include "common/runtime/dm_ostravelt.h"
#include "desktop/wizard/step4/aba_condicao_limpar.h"
#include "desktop/wizard/step4/aba_mapeamento_campos.h"
#include "desktop/wizard/step4/aba_sql_origem.h"
#include "desktop/wizard/step4/modelo_ligacoes.h"
#include "desktop/base/grid_view.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/code/sql_editor.h"
#include "editors/code/tfrm_compare_vesk.h"
#include "editors/mappings/tfrm_cfg_arq_csv.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/screenshots/screenshot_capture.h"
#include "tests/support/step4_project.h"

#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

void salvarAbasEtapa4()
{
    ProjetoEtapa4 p;
    CriarTabelasPadrao(p.origem, p.destino);
    p.conectar();
    TabelaDeTeste t;
    t.destino = QStringLiteral("CLIENTES");
    t.origem = QStringLiteral("CLIENTES");
    // Verificado "N" makes the link start unfinished, so its tabs can be edited until it is
    // checked below.
    t.verificado = QStringLiteral("N");
    t.ordem = 1;
    p.kb.incluirTabela(p.projeto, t);

    TfrmFrameGetSetSelTablesConv frame(p.dm());
    frame.resize(1366, 700);
    frame.show();
    frame.entrarEtapa();
    // Selecting row 0, the only link, makes the tabs show that link.
    frame.selecionarLinha(0);
    QTabWidget* paginas = frame.cxPgControl();
    // Answers in ui.respostas are given to the confirmations the next action asks for. Each such
    // action gets {true} set just before it.
    RecordingUiHooks& ui = p.t.ui;

    // Tab 2: two saved versions, the results of the last one.
    paginas->setCurrentIndex(static_cast<int>(PaginaEtapa4::SQLOrigem));
    auto* sql = dynamic_cast<AbaSQLOrigem*>(frame.aba(PaginaEtapa4::SQLOrigem));
    // Each text is set and confirmed, saving two versions. The second version stays in the editor
    // and is the one executed afterwards.
    for (const char* texto : {"SELECT ID, NOME\nFROM CLIENTES", "SELECT C.ID,\n       C.NOME\nFROM CLIENTES C\nORDER BY C.NOME"}) {
        sql->cxDBMemEditorSQL()->setText(QString::fromLatin1(texto));
        ui.respostas = {true};
        sql->btnConfirmarClick();
    }
    sql->btnExecutarClick();
    QTest::qWait(100);
    salvarCaptura(frame.grab(), QStringLiteral("step4_tab2_source_sql"));

    // The field list is a window of its own, so frame.grab() does not include it. It is moved to a
    // point over the frame, and its own grab is drawn onto the frame's grab at that point. The
    // QPointer is null if no window came back.
    if (QPointer<TfrmAuxShowFieldsTarget> campos = sql->MostrarCamposTabelaDestino1Click()) {
        campos->move(frame.mapToGlobal(QPoint(700, 120)));
        QTest::qWait(50);
        QPixmap fundo = frame.grab();
        QPainter pintor(&fundo);
        pintor.drawPixmap(frame.mapFromGlobal(campos->pos()), campos->grab());
        pintor.end();
        salvarCaptura(fundo, QStringLiteral("step4_target_field_list"));
        campos->close();
    }

    // The completion list a point opens, drawn over the page (it is a window of its own).
    SqlEditor* editor = sql->cxDBMemEditorSQL();
    editor->setFocus();
    // The cursor goes to the end of the document, so ", C." is typed after the last line of the
    // saved SQL.
    editor->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    QTest::keyClicks(editor, QStringLiteral(", C."));
    // The capture is taken only when the completion list exists and is active. The Escape below
    // runs either way.
    if (auto* lista = editor->findChild<QListWidget*>(); lista && editor->isListActive()) {
        QTest::qWait(50);
        QPixmap fundo = frame.grab();
        QPainter pintor(&fundo);
        pintor.drawPixmap(frame.mapFromGlobal(lista->mapToGlobal(QPoint(0, 0))), lista->grab());
        pintor.end();
        salvarCaptura(fundo, QStringLiteral("step4_source_sql_completion"));
    }
    QTest::keyClick(editor, Qt::Key_Escape);
    ui.respostas = {true};
    // Cancelling with a yes answer discards the typed ", C." before the history page is used.
    sql->btnCancelarClick();

    // Page 1 holds the history. Selecting all rows gives the two saved versions to the comparison.
    sql->cxPageControlSQLOrigem()->setCurrentIndex(1);
    sql->cxGridHistorico()->selectAll();
    if (QPointer<TfrmCompareVesk> comparar = sql->CompareSQL1Click()) {
        QTest::qWait(50);
        salvarJanela(*comparar, QStringLiteral("sql_comparison"));
        comparar->close();
    }
    sql->cxPageControlSQLOrigem()->setCurrentIndex(0);

    // Tab 3: mapped by name, then the preview of the first records.
    paginas->setCurrentIndex(static_cast<int>(PaginaEtapa4::MapeamentoCampos));
    auto* mapa = dynamic_cast<AbaMapeamentoCampos*>(frame.aba(PaginaEtapa4::MapeamentoCampos));
    ui.respostas = {true};
    // The automatic mapping asks one confirmation. Any occurrence window it opens is closed before
    // the capture.
    mapa->btnAutoMapearCamposClick();
    if (TfrmAuxOcorrencia* o = frame.frmAuxOcorrencia())
        o->close();
    QTest::qWait(50);
    salvarCaptura(frame.grab(), QStringLiteral("step4_tab3_field_mapping"));
    // Sub-page 1 holds the preview that btnPreviaClick fills.
    mapa->cxPgCSubMapCampos()->setCurrentIndex(1);
    mapa->btnPreviaClick();
    QTest::qWait(50);
    salvarCaptura(frame.grab(), QStringLiteral("step4_tab3_preview"));

    // The link finished: its tabs are read-only, and the line above them says why.
    paginas->setCurrentIndex(0);
    QAbstractItemModel* grade = frame.wwDBGrid1()->model();
    grade->setData(grade->index(0, ModeloLigacoes::ColVerificado), Qt::Checked, Qt::CheckStateRole);
    paginas->setCurrentIndex(static_cast<int>(PaginaEtapa4::SQLOrigem));
    QTest::qWait(50);
    salvarCaptura(frame.grab(), QStringLiteral("step4_finished_link"));
    paginas->setCurrentIndex(0);
    grade->setData(grade->index(0, ModeloLigacoes::ColVerificado), Qt::Unchecked, Qt::CheckStateRole);

    // Tab 5.
    paginas->setCurrentIndex(static_cast<int>(PaginaEtapa4::CondicaoLimpar));
    auto* cond = dynamic_cast<AbaCondicaoLimpar*>(frame.aba(PaginaEtapa4::CondicaoLimpar));
    cond->cxDBMemoCondDel()->setPlainText(QStringLiteral("T.ID > 100\nAND T.NOME IS NOT NULL"));
    QTest::qWait(50);
    salvarCaptura(frame.grab(), QStringLiteral("step4_tab5_clearing_condition"));
    // The condition is confirmed after its capture, so the picture shows the typed text before it
    // is saved.
    cond->btnConfirmarClick();
    frame.hide();

    // The CSV file settings of one file of a folder.
    QTemporaryDir pasta;
    QFile csv(pasta.filePath(QStringLiteral("clientes.csv")));
    // The semicolon-separated, CRLF-ended content is written only if the file opened.
    if (csv.open(QIODevice::WriteOnly))
        csv.write("ID;NOME\r\n1;Ana\r\n");
    csv.close();
    auto* configuracao = new TfrmCfgArqCSV(p.dm(), pasta.path(), QStringLiteral("clientes.csv"));
    // The window gets a title of its own, naming the file, before it is captured.
    configuracao->setWindowTitle(QStringLiteral("Configuração Arquivo clientes.csv"));
    salvarJanela(*configuracao, QStringLiteral("csv_file_settings"));
    configuracao->close();
}
