/*
 * Shows a project's target tables as a flow in a QGraphicsScene drawn by a VisaoDiagrama, and
 * wires the tool bar, the mouse and the status bar to it. The constructor lays out the nodes once,
 * chaining start, tables and end with TLinkNode arrows. Later calls only change the mode,
 * selection, zoom and status texts, or print the scene. Status panels are addressed by index: 0 is
 * the zoom, 1 and 2 the moved box's position and size, 6 the mouse position.
 */
#include "editors/dictionary/tfrm_diagrama.h"

#include "common/kb/kb_dataset.h"
#include "desktop/base/guarded_slot.h"
#include "editors/dictionary/diagram_items.h"
#include "editors/dictionary/diagram_view.h"
#include "editors/project/tfrm_aux_consulta_dados.h"
#include "ui_tfrm_diagrama.h"

#include <QButtonGroup>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QStyle>

namespace {
constexpr int kPaineis = 7;
// Device units cut from each edge of the printable page.
constexpr int kMargemImpressao = 50;
}  // namespace

TfrmDiagrama::TfrmDiagrama(TDMOstravelt& dm, const KbDataset& tabelas, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmDiagrama>()), grafo_(new QGraphicsScene(this))
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->SimpleGraph->setScene(grafo_);
    // Panel 0 is 90 wide and the rest 110; only the last one stretches to take the remaining
    // width.
    for (int i = 0; i < kPaineis; ++i) {
        auto* painel = new QLabel(ui_->StatusBar1);
        painel->setObjectName(QStringLiteral("Panel%1").arg(i));
        painel->setMinimumWidth(i == 0 ? 90 : 110);
        ui_->StatusBar1->addWidget(painel, i == kPaineis - 1 ? 1 : 0);
        paineis_ << painel;
    }

    QStyle* s = style();
    ui_->ToolButton4->setIcon(s->standardIcon(QStyle::SP_ArrowUp));
    ui_->ToolButton3->setIcon(s->standardIcon(QStyle::SP_ArrowRight));
    ui_->ToolButton2->setIcon(s->standardIcon(QStyle::SP_DialogApplyButton));
    ui_->ToolButton1->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
    ui_->btnSaveAs->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    ui_->ToolButton19->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));
    auto* modos = new QButtonGroup(this);
    modos->addButton(ui_->ToolButton4);
    modos->addButton(ui_->ToolButton3);

    connect(ui_->ToolButton4, &QToolButton::clicked, this, guarded(ui(), [this] { modoEdicao(); }));
    connect(ui_->ToolButton3, &QToolButton::clicked, this, guarded(ui(), [this] { modoDeslocamento(); }));
    connect(ui_->ToolButton2, &QToolButton::clicked, this, guarded(ui(), [this] { selecionarTodos(); }));
    connect(ui_->btnZoomIn, &QToolButton::clicked, this, guarded(ui(), [this] { visao().mudarZoom(10); }));
    connect(ui_->btnZoomOut, &QToolButton::clicked, this, guarded(ui(), [this] { visao().mudarZoom(-10); }));
    connect(ui_->ToolButton1, &QToolButton::toggled, this, [this](bool ligada) { visao().setGradeVisivel(ligada); });
    connect(ui_->btnSaveAs, &QToolButton::clicked, this, guarded(ui(), [this] { btnSaveAsClick(); }));
    connect(ui_->ToolButton19, &QToolButton::clicked, this, &QDialog::close);
    connect(&visao(), &VisaoDiagrama::posicaoMouse, this,
            [this](QPoint p) { paineis_[6]->setText(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())); });
    connect(&visao(), &VisaoDiagrama::zoomAlterado, this,
            [this](int z) { paineis_[0]->setText(QStringLiteral("Zoom: %1%").arg(z)); });
    connect(&visao(), &VisaoDiagrama::itemDuploClique, this,
            [this](QGraphicsItem* item) { runGuarded(ui(), [this, item] { duploClique(item); }); });

    // The order matters: the nodes must exist before modoEdicao sets their editability, and
    // zoomAlterado is connected before the initial zoom is set.
    MontarDiagrama(tabelas);
    ui_->ToolButton1->setChecked(visao().gradeVisivel());
    modoEdicao();
    visao().setZoom(90);
}

// grafo_ is a child of the form and is destroyed after this body, taking the remaining nodes with
// it. items() returns a copy, so deleting inside the loop does not disturb the iteration.
TfrmDiagrama::~TfrmDiagrama()
{
    // The arrows reach into the nodes: they go first.
    for (QGraphicsItem* item : grafo_->items())
        if (item->type() == TLinkNode::Type)
            delete item;
}

VisaoDiagrama& TfrmDiagrama::visao() const
{
    return *ui_->SimpleGraph;
}

QString TfrmDiagrama::painelStatus(int indice) const
{
    return paineis_.value(indice) ? paineis_.value(indice)->text() : QString();
}

void TfrmDiagrama::MontarDiagrama(const KbDataset& tabelas)
{
    const int quantidade = tabelas.quantidade();
    // layout.tabelas is indexed by row below, so it must hold quantidade positions.
    const LayoutDiagrama layout = CalcularLayoutDiagrama(quantidade);
    auto novoNo = [this](NoDiagrama::Tipo tipo, const QString& texto, QPoint posicao) {
        auto* no = new NoDiagrama(tipo, texto);
        no->setPos(posicao);
        no->aoMover = [this](NoDiagrama& n) { noMovido(n); };
        grafo_->addItem(no);
        return no;
    };
    inicio_ = novoNo(NoDiagrama::Tipo::Inicio, QStringLiteral("Inicio"), layout.inicio);
    NoDiagrama* anterior = inicio_;
    for (int i = 0; i < quantidade; ++i) {
        // The box text for a row with destination CLIENTES, order 3 and verified S is
        // "CLIENTES\n3\nFinalizado(S)".
        const QString texto = tabelas.valor(i, QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString().trimmed() +
                              QLatin1Char('\n') + tabelas.valor(i, QStringLiteral("VESK_CONVERSAO_ORDEM")).toString() +
                              QLatin1Char('\n') + QStringLiteral("Finalizado(") +
                              tabelas.valor(i, QStringLiteral("VESK_CONVERSAO_VERIFICADO")).toString() +
                              QLatin1Char(')');
        NoDiagrama* no = novoNo(NoDiagrama::Tipo::Tabela, texto, layout.tabelas[i]);
        // Each arrow joins the previous node to this one, so the first arrow starts at the start
        // node.
        grafo_->addItem(new TLinkNode(*anterior, *no));
        tabelas_ << no;
        anterior = no;
    }
    fim_ = novoNo(NoDiagrama::Tipo::Fim, QStringLiteral("Fim"), layout.fim);
    // Without tables the two end nodes stand alone.
    if (!tabelas_.isEmpty())
        grafo_->addItem(new TLinkNode(*anterior, *fim_));
    // The bounds grow by 30 on the left and top and by 60 on the right and bottom, so
    // (0,0)-(200,100) becomes (-30,-30)-(260,160).
    grafo_->setSceneRect(grafo_->itemsBoundingRect().adjusted(-30, -30, 60, 60));
}

void TfrmDiagrama::modoEdicao()
{
    mudarModo(true);
}

void TfrmDiagrama::modoDeslocamento()
{
    mudarModo(false);
}

void TfrmDiagrama::mudarModo(bool edicao)
{
    (edicao ? ui_->ToolButton4 : ui_->ToolButton3)->setChecked(true);
    // Edit mode uses rubber-band selection and pan mode uses hand scrolling; only NoDiagrama items
    // receive the editable flag.
    visao().setDragMode(edicao ? QGraphicsView::RubberBandDrag : QGraphicsView::ScrollHandDrag);
    for (QGraphicsItem* item : grafo_->items())
        if (item->type() == NoDiagrama::Type)
            static_cast<NoDiagrama*>(item)->setEditavel(edicao);
}

void TfrmDiagrama::selecionarTodos()
{
    for (QGraphicsItem* item : grafo_->items())
        if (item->flags() & QGraphicsItem::ItemIsSelectable)
            item->setSelected(true);
}

void TfrmDiagrama::noMovido(NoDiagrama& no)
{
    const QList<QGraphicsItem*> selecionados = grafo_->selectedItems();
    // The panels update only while the moved box is the single selection, so moving a group leaves
    // them as they were.
    if (selecionados.size() != 1 || selecionados.front() != &no)
        return;
    // Position and size are rounded, so a box at (12.6, 40.2) shows "(13, 40)".
    paineis_[1]->setText(QStringLiteral("(%1, %2)").arg(qRound(no.pos().x())).arg(qRound(no.pos().y())));
    paineis_[2]->setText(
        QStringLiteral("%1 x %2").arg(qRound(no.tamanho().width())).arg(qRound(no.tamanho().height())));
}

void TfrmDiagrama::duploClique(QGraphicsItem* item)
{
    const QList<QGraphicsItem*> selecionados = grafo_->selectedItems();
    // The item must be a selected node, and no arrow may be part of the selection; start and end
    // nodes are turned away below.
    if (!item || selecionados.isEmpty() || !selecionados.contains(item) || item->type() != NoDiagrama::Type)
        return;
    for (QGraphicsItem* s : selecionados)
        if (s->type() == TLinkNode::Type)
            return;
    auto* no = static_cast<NoDiagrama*>(item);
    if (no->tipo() != NoDiagrama::Tipo::Tabela)
        return;
    auto* navegador = new TfrmAuxConsultaDados(dm(), no->tabela(), QStringLiteral("Destino"), this);
    navegador->open();
}

void TfrmDiagrama::btnSaveAsClick()
{
    QPrinter impressora;
    if (!ui().configurarImpressora(impressora))
        return;
    impressora.setDocName(QGuiApplication::applicationDisplayName());
    const QList<QGraphicsItem*> selecionados = grafo_->selectedItems();
    // The selection is cleared for printing and restored afterwards, so selection marks do not
    // reach the page.
    grafo_->clearSelection();
    QPainter pintor;
    if (!pintor.begin(&impressora))
        throw std::runtime_error("Não foi possível iniciar a impressão do diagrama.");
    // The printable area is reduced by 50 on every side, so a 4960 x 7016 page gives a 4860 x 6916
    // rectangle at (50, 50).
    const QRect pagina = QRect(0, 0, impressora.width(), impressora.height())
                             .adjusted(kMargemImpressao, kMargemImpressao, -kMargemImpressao, -kMargemImpressao);
    // Only the items' bounds are rendered, not the padded scene rect, and they are scaled to fit
    // the page with their proportions kept.
    grafo_->render(&pintor, pagina, grafo_->itemsBoundingRect(), Qt::KeepAspectRatio);
    pintor.end();
    for (QGraphicsItem* item : selecionados)
        item->setSelected(true);
}
