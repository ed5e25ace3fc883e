// The target-table diagram over a real project's links: the nodes in run order at the
// flow's positions, the arrows, the double click that opens a table's data, zoom, modes,
// the status bar, and printing into a PDF file.
#include "common/kb/kb_dataset.h"
#include "common/kb/kb_dataset_definitions.h"
#include "editors/dictionary/diagram_items.h"
#include "editors/dictionary/diagram_view.h"
#include "editors/dictionary/tfrm_diagrama.h"
#include "editors/project/tfrm_aux_consulta_dados.h"
#include "tests/editors/editors_fixture.h"
#include "tests/support/kb_project.h"
#include "tests/support/gui_wait.h"

#include <QFileInfo>
#include <QGraphicsScene>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// Each case gives a table count, the box positions it expects and where the end node goes. The
// cases show the rule. Boxes fill rows of four at x 150, 370, 570 and 770, and each row is 200
// lower, starting at y 90. The end node takes the slot after the last box, at y row+59, with x 200
// in the first column. Five tables, for example, put the fifth box at (150, 290) and the end at
// (370, 349).
TEST(LayoutDiagrama, FourTablesFillARowAndTheFifthStartsTheNextAtLeft150)
{
    struct Caso {
        int tabelas;
        QList<QPoint> posicoes;
        QPoint fim;
    };
    // The counts cover no tables, one table, exactly one full row, one box spilling into the next
    // row, and two full rows plus one.
    const QList<Caso> casos = {
        {0, {}, QPoint(200, 149)},
        {1, {QPoint(150, 90)}, QPoint(370, 149)},
        {4, {QPoint(150, 90), QPoint(370, 90), QPoint(570, 90), QPoint(770, 90)}, QPoint(200, 349)},
        {5, {QPoint(150, 90), QPoint(370, 90), QPoint(570, 90), QPoint(770, 90), QPoint(150, 290)}, QPoint(370, 349)},
        {9,
         {QPoint(150, 90), QPoint(370, 90), QPoint(570, 90), QPoint(770, 90), QPoint(150, 290), QPoint(370, 290),
          QPoint(570, 290), QPoint(770, 290), QPoint(150, 490)},
         QPoint(370, 549)},
    };
    for (const Caso& c : casos) {
        // Tags each failure with the table count of its case.
        SCOPED_TRACE(c.tabelas);
        const LayoutDiagrama l = CalcularLayoutDiagrama(c.tabelas);
        // The start node stays at (30, 150) whatever the count.
        EXPECT_EQ(l.inicio, QPoint(30, 150));
        EXPECT_EQ(l.tabelas, c.posicoes);
        EXPECT_EQ(l.fim, c.fim);
    }
}

// Builds a project with six linked tables, its links dataset opened on the knowledge base, and a
// SQLite target holding CLIENTES (3 rows) and an empty PEDIDOS.
class Diagrama : public EditorsTest {
protected:
    void SetUp() override
    {
        projeto_ = kb_.criarProjeto(QStringLiteral("Diagrama"));
        // Added out of order: the links come ordered by their run order.
        kb_.incluirTabela(projeto_, {QStringLiteral("PEDIDOS"), {}, QStringLiteral("N"), 2});
        // The trailing space in "CLIENTES " must not reach the node text or the table name. The
        // arrow pair and the data window title expect plain CLIENTES.
        kb_.incluirTabela(projeto_, {QStringLiteral("CLIENTES "), {}, QStringLiteral("S"), 1});
        // Four more tables, orders 3 to 6, make six in all: one full row and two boxes in the
        // second row.
        for (int i = 3; i <= 6; ++i)
            kb_.incluirTabela(projeto_, {QStringLiteral("TABELA_%1").arg(i), {}, QStringLiteral("N"), i});
        // Filters the links dataset to this project before opening it.
        links_.setParametro(QStringLiteral("VESK_CONVERSAO_ID"), projeto_);
        links_.abrir(kb_.conexao());
        // The target side (origem false) gets the real tables that a double click on a box opens.
        conectarSqlite(false, TabelaComLinhas(QStringLiteral("CLIENTES"), 3) + TabelaComLinhas(QStringLiteral("PEDIDOS"), 0));
    }

    // Waits until the window is exposed so that view coordinates and mouse events are real. Each
    // test deletes the window itself.
    TfrmDiagrama* abrir(const KbDataset& links)
    {
        auto* j = new TfrmDiagrama(dm, links);
        j->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(j));
        return j;
    }
    // Finds a toolbar button by object name; null when no such button exists.
    static QToolButton* botao(TfrmDiagrama* j, const char* nome) { return j->findChild<QToolButton*>(QLatin1String(nome)); }
    // Double-clicks an item where the view shows it.
    static void duploClique(TfrmDiagrama* j, QGraphicsItem* item, QPointF noItem)
    {
        // Goes from the item's local point to the scene, then to viewport pixels.
        const QPoint p = j->visao().mapFromScene(item->mapToScene(noItem));
        // A plain click comes first so that, in edit mode, the box is selected before the double
        // click. The pan-mode case depends on this.
        QTest::mouseClick(j->visao().viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(j->visao().viewport(), Qt::LeftButton, {}, p);
    }
    // Collects the arrows by item type, in the scene's item order rather than the flow's order;
    // callers sort when order matters.
    QList<TLinkNode*> setas(TfrmDiagrama* j)
    {
        QList<TLinkNode*> s;
        for (QGraphicsItem* i : j->grafo().items())
            if (i->type() == TLinkNode::Type)
                s << static_cast<TLinkNode*>(i);
        return s;
    }

    BaseConhecimentoDeTeste kb_;
    int projeto_ = 0;
    // A copy of the cdsConvTabelas definition, given its project parameter and opened in SetUp.
    KbDataset links_{*DatasetBaseConhecimento(QStringLiteral("cdsConvTabelas"))};
};

TEST_F(Diagrama, DrawsStartTablesInRunOrderAndEndAtTheFlowsPositionsLinkedByArrows)
{
    QPointer<TfrmDiagrama> j = abrir(links_);
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Fluxo Conversão"));
    EXPECT_EQ(j->inicio().texto(), QStringLiteral("Inicio"));
    EXPECT_EQ(j->fim().texto(), QStringLiteral("Fim"));
    QStringList textos;
    QList<QPoint> posicoes;
    for (NoDiagrama* no : j->nosTabelas()) {
        textos << no->texto();
        posicoes << no->pos().toPoint();
        // Every table box is 170 by 170.
        EXPECT_EQ(no->tamanho(), QSizeF(170, 170));
    }
    // Each text is the name, the run order and the finished flag. PEDIDOS was added first but
    // still comes second, after CLIENTES.
    EXPECT_EQ(textos, (QStringList{QStringLiteral("CLIENTES\n1\nFinalizado(S)"), QStringLiteral("PEDIDOS\n2\nFinalizado(N)"),
                                   QStringLiteral("TABELA_3\n3\nFinalizado(N)"), QStringLiteral("TABELA_4\n4\nFinalizado(N)"),
                                   QStringLiteral("TABELA_5\n5\nFinalizado(N)"), QStringLiteral("TABELA_6\n6\nFinalizado(N)")}));
    const LayoutDiagrama esperado = CalcularLayoutDiagrama(6);
    EXPECT_EQ(posicoes, esperado.tabelas);
    EXPECT_EQ(j->inicio().pos().toPoint(), QPoint(30, 150));
    // Six tables fill slots 0 to 5, so the end takes slot 6: row 1, column 2, which is (570, 349).
    EXPECT_EQ(j->fim().pos().toPoint(), QPoint(570, 349));
    // The start and end nodes are 90 by 55.
    EXPECT_EQ(j->inicio().tamanho(), QSizeF(90, 55));

    // One arrow into each table and one into the end node, in the flow's order.
    QList<QPair<QString, QString>> pares;
    for (TLinkNode* s : setas(j)) {
        pares << qMakePair(s->origem().tabela(), s->destino().tabela());
        // Arrows can never be selected, so Select All picks nodes only.
        EXPECT_FALSE(s->flags() & QGraphicsItem::ItemIsSelectable);
    }
    // Both lists are sorted because setas returns scene order. The expected chain is Inicio to
    // CLIENTES, each table to the next, then TABELA_6 to Fim: seven pairs.
    std::sort(pares.begin(), pares.end());
    QList<QPair<QString, QString>> esperados{{QStringLiteral("Inicio"), QStringLiteral("CLIENTES")}};
    for (int i = 0; i + 1 < j->nosTabelas().size(); ++i)
        esperados << qMakePair(j->nosTabelas()[i]->tabela(), j->nosTabelas()[i + 1]->tabela());
    esperados << qMakePair(QStringLiteral("TABELA_6"), QStringLiteral("Fim"));
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(pares, esperados);
    // The window opens at 90% zoom in edit mode, with ToolButton4 checked.
    EXPECT_EQ(j->visao().zoom(), 90);
    EXPECT_TRUE(botao(j, "ToolButton4")->isChecked());
    delete j;
}

TEST_F(Diagrama, AProjectWithoutTablesShowsOnlyTheTwoEndNodesUnlinked)
{
    KbDataset vazio(*DatasetBaseConhecimento(QStringLiteral("cdsConvTabelas")));
    vazio.setParametro(QStringLiteral("VESK_CONVERSAO_ID"), kb_.criarProjeto(QStringLiteral("Vazio")));
    vazio.abrir(kb_.conexao());
    QPointer<TfrmDiagrama> j = abrir(vazio);
    EXPECT_TRUE(j->nosTabelas().isEmpty());
    EXPECT_TRUE(setas(j).isEmpty());
    // With no tables the end node takes the first slot, matching the zero-table layout case.
    EXPECT_EQ(j->fim().pos().toPoint(), QPoint(200, 149));
    delete j;
}

TEST_F(Diagrama, ADoubleClickOnATableBoxOpensItsTargetDataAndOnAnythingElseNothing)
{
    QPointer<TfrmDiagrama> j = abrir(links_);
    // Fixes the zoom and the scroll so the scene points below map to visible viewport pixels.
    j->visao().setZoom(100);
    j->visao().centerOn(0, 0);

    // (45, 27) is the middle of a 90 by 55 end node.
    duploClique(j, &j->inicio(), QPointF(45, 27));
    duploClique(j, &j->fim(), QPointF(45, 27));
    TLinkNode* seta = setas(j).front();
    QTest::mouseDClick(j->visao().viewport(), Qt::LeftButton, {}, j->visao().mapFromScene(seta->boundingRect().center()));
    // Neither end node nor the arrow opened a data window.
    EXPECT_EQ(j->findChild<TfrmAuxConsultaDados*>(), nullptr);

    // (85, 85) is the middle of the first box, CLIENTES.
    duploClique(j, j->nosTabelas().front(), QPointF(85, 85));
    TfrmAuxConsultaDados* navegador = nullptr;
    // Polls because the data window may appear only after the event has been handled; it is looked
    // up as a child of the diagram.
    WAIT_UNTIL((navegador = j->findChild<TfrmAuxConsultaDados*>()) != nullptr);
    EXPECT_EQ(navegador->windowTitle(), QStringLiteral("Consulta Dados Tabela CLIENTES"));
    // The data is read from the target side.
    EXPECT_EQ(navegador->FTpOrigemDestinoAux(), QStringLiteral("Destino"));
    EXPECT_TRUE(navegador->isModal());
    navegador->close();

    // In pan mode boxes are not selected, so nothing opens.
    QTest::mouseClick(botao(j, "ToolButton3"), Qt::LeftButton);
    // The closed window may still be found until it is deleted, so the test waits for it to go
    // before checking again.
    WAIT_UNTIL(j->findChild<TfrmAuxConsultaDados*>() == nullptr);
    duploClique(j, j->nosTabelas().front(), QPointF(85, 85));
    EXPECT_EQ(j->findChild<TfrmAuxConsultaDados*>(), nullptr);
    // No error messages were recorded through the UI hooks.
    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join('\n').toStdString();
    delete j;
}

TEST_F(Diagrama, ZoomsByTensFromTheToolBarAndByFiveOnEachWheelNotch)
{
    QPointer<TfrmDiagrama> j = abrir(links_);
    // Status panel 0 shows the zoom as a percentage.
    EXPECT_EQ(j->painelStatus(0), QStringLiteral("Zoom: 90%"));
    QTest::mouseClick(botao(j, "btnZoomIn"), Qt::LeftButton);
    EXPECT_EQ(j->visao().zoom(), 100);
    // At 100% the view's scale factor is exactly 1.
    EXPECT_DOUBLE_EQ(j->visao().transform().m11(), 1.0);
    QTest::mouseClick(botao(j, "btnZoomOut"), Qt::LeftButton);
    QTest::mouseClick(botao(j, "btnZoomOut"), Qt::LeftButton);
    // Two steps of 10 from 100 give 80.
    EXPECT_EQ(j->visao().zoom(), 80);

    const QPointF centro = j->visao().viewport()->rect().center();
    // A delta of 120 is one wheel notch, worth 5: 80 + 5 + 5 - 5 = 85.
    for (int notch : {120, 120, -120}) {
        QWheelEvent roda(centro, j->visao().viewport()->mapToGlobal(centro), QPoint(), QPoint(0, notch), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(j->visao().viewport(), &roda);
        EXPECT_TRUE(roda.isAccepted());
    }
    EXPECT_EQ(j->visao().zoom(), 85);
    // Values under the floor are raised to 10.
    j->visao().setZoom(1);
    EXPECT_EQ(j->visao().zoom(), 10);
    delete j;
}

TEST_F(Diagrama, EditModeMovesBoxesAndReportsTheOnlySelectedOnesPlacePanModeLocksThem)
{
    QPointer<TfrmDiagrama> j = abrir(links_);
    NoDiagrama* clientes = j->nosTabelas().front();
    clientes->setSelected(true);
    clientes->setPos(160, 100);
    // With a single box selected, panel 1 shows its position and panel 2 its size.
    EXPECT_EQ(j->painelStatus(1), QStringLiteral("(160, 100)"));
    EXPECT_EQ(j->painelStatus(2), QStringLiteral("170 x 170"));
    // The arrow into the moved box follows it.
    for (TLinkNode* s : setas(j)) {
        // Only the arrow ending at CLIENTES is checked: its bounds must still cross the moved box.
        if (&s->destino() == clientes)
            EXPECT_TRUE(s->boundingRect().intersects(QRectF(clientes->pos(), clientes->tamanho())));
    }

    // ToolButton2 selects everything selectable: 6 tables plus the start and end nodes is 8.
    QTest::mouseClick(botao(j, "ToolButton2"), Qt::LeftButton);
    EXPECT_EQ(j->grafo().selectedItems().size(), 8);   // every node, no arrow
    j->nosTabelas()[1]->setPos(400, 100);
    // The panel keeps the earlier position, since a move with several boxes selected is not
    // written.
    EXPECT_EQ(j->painelStatus(1), QStringLiteral("(160, 100)"));   // several selected: not reported

    // Pan mode clears the selection, stops boxes from moving and drags the canvas with the hand.
    QTest::mouseClick(botao(j, "ToolButton3"), Qt::LeftButton);
    EXPECT_TRUE(j->grafo().selectedItems().isEmpty());
    EXPECT_FALSE(clientes->flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_EQ(j->visao().dragMode(), QGraphicsView::ScrollHandDrag);
    // Edit mode gives back movable boxes and rubber-band selection.
    QTest::mouseClick(botao(j, "ToolButton4"), Qt::LeftButton);
    EXPECT_TRUE(clientes->flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_EQ(j->visao().dragMode(), QGraphicsView::RubberBandDrag);

    // The mouse over the canvas writes where it is in the graph.
    j->visao().setZoom(100);
    const QPoint p = j->visao().mapFromScene(QPointF(300, 200));
    QTest::mouseMove(j->visao().viewport(), p);
    // Panel 6 follows the mouse in scene coordinates; WAIT_EQ polls until it updates.
    WAIT_EQ(j->painelStatus(6), QStringLiteral("(300, 200)"));

    QTest::mouseClick(botao(j, "ToolButton1"), Qt::LeftButton);
    // After ToolButton1 the grid is hidden.
    EXPECT_FALSE(j->visao().gradeVisivel());
    delete j;
}

TEST_F(Diagrama, PrintsTheWholeGraphIntoTheChosenPrinterOrNothingWhenCancelled)
{
    QPointer<TfrmDiagrama> j = abrir(links_);
    // With no print file set in the hooks, the press reaches the printer hook once and nothing is
    // written.
    QTest::mouseClick(botao(j, "btnSaveAs"), Qt::LeftButton);
    EXPECT_EQ(ui.impressoras, 1);

    ui.arquivoImpressao = f.home.file(QStringLiteral("diagrama.pdf"));
    // A box is selected first; the check below expects printing to leave that selection in place.
    j->nosTabelas().front()->setSelected(true);
    QTest::mouseClick(botao(j, "btnSaveAs"), Qt::LeftButton);
    EXPECT_EQ(ui.impressoras, 2);
    ASSERT_TRUE(QFileInfo::exists(ui.arquivoImpressao));
    // More than 1000 bytes rules out an empty PDF.
    EXPECT_GT(QFileInfo(ui.arquivoImpressao).size(), 1000);
    EXPECT_TRUE(j->nosTabelas().front()->isSelected());
    EXPECT_TRUE(ui.erros.isEmpty()) << ui.erros.join('\n').toStdString();

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The test fails, rather than skips, when pdftotext is missing.
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
    QProcess p;
    // "-layout" keeps the page positions, and "-" sends the text to standard output.
    p.start(pdftotext, {QStringLiteral("-layout"), ui.arquivoImpressao, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // Every node's text must be on the page, including the finished flag of CLIENTES.
    for (const char* esperado : {"Inicio", "Fim", "CLIENTES", "PEDIDOS", "TABELA_6", "Finalizado(S)"})
        EXPECT_TRUE(texto.contains(QLatin1String(esperado))) << esperado << " in " << texto.toStdString();
    delete j;
}

}  // namespace
