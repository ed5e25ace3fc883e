/*
 * Builds step 4's frame: two table lists, a grid of the project's links over cdsConvTabelas, a
 * page control of tabs, command buttons and a gauge. The constructor fills the .ui form, then
 * wires the grid, the lists, the context menus and the commands, and only after that installs the
 * tabs and the external commands. Every link-dependent state reads the grid's current row through
 * linhaAtual and campoAtual. When that row or its data changes, each installed tab is notified and
 * then locked or unlocked according to the row's "Finalizado" flag. Two timers are created
 * stopped: one checks status, the other paints counts stored by the counting threads.
 */
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"

#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/silent_cancel.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/text_gauge.h"
#include "desktop/wizard/step4/abas_etapa4.h"
#include "desktop/wizard/step4/comandos_etapa4.h"
#include "desktop/wizard/step4/contagem_registros.h"
#include "desktop/wizard/step4/delegado_tipo_execucao.h"
#include "desktop/wizard/step4/desenho_item_lista.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/step4/menus_etapa4.h"
#include "desktop/wizard/step4/modelo_ligacoes.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "ui_tfrm_frame_get_set_sel_tables_conv.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <QVBoxLayout>

namespace {

// Hints of the buttons and of the grid.
const QString kHintContar = QStringLiteral(
    "Esta Opção irá contar os Registros das Tabelas.\r\nPara Finalizar a contagem de registro acesso o \r\n"
    "menu Ferramentas/Gerenciador de Threads.");
const QString kHintDataPump = QStringLiteral(
    "Essa Rotina tem por finalidade em relacionar \r\ntodas as tabelas de origem e destino que \r\n"
    "possuem o mesmos nomes de tabelas e campos, \r\npara ser feito a migração dos dados de uma base \r\n"
    "de dados para outra.");
const QString kHintCriar = QStringLiteral(
    "Esta rotina irá criar as tabelas selecionadas na Listagem [Tabelas Base de Origem] \r\ne irá criar na base "
    "de dados de destino.\r\nPara acessar as configurações da tabela, clique com o botão direito do \r\nmouse sobre "
    "a lista [Tabelas Base de Origem] e escolha a opção desejada.");
const QString kHintGrade = QStringLiteral(
    "Para registrar uma nova tabela você deverá dar um duplo clique em uma das tabelas \r\nlistada ao lado "
    "esquerdo. [Tabelas Base de Destino].");

// Texts with "\r" line breaks as a widget shows them.
QString comQuebras(QString texto)
{
    // "\r\n" must go first: replacing lone '\r' first would turn "a\r\nb" into "a\n\nb", a blank
    // line, instead of "a\nb".
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto;
}

// The pages of the .ui, by PaginaEtapa4 index.
constexpr const char* kPaginas[] = {"TbSheetDestino", "TbSheetSQLTabOrigem", "TbSheetMapCampos", "TbSheetGatilhos",
                                    "tbSheetCondicaoLimpar"};

// Accepts drags of list boxes over the grid and hands the drop to the frame.
class SoltarNaGrade : public QObject {
public:
    // soltar_ receives the widget the drag came from; it runs only for drops whose source is a
    // QWidget.
    SoltarNaGrade(QObject* parent, std::function<void(QWidget*)> soltar)
        : QObject(parent), soltar_(std::move(soltar))
    {
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so this one cast serves both event
            // types.
            auto* e = static_cast<QDragMoveEvent*>(evento);
            if (qobject_cast<QListWidget*>(e->source()))
                e->acceptProposedAction();
            else
                e->ignore();
            // Returning true keeps the viewport's own drag handling from running, so a drag from
            // anything but a list box is refused over the whole grid.
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(evento);
            QWidget* origem = qobject_cast<QWidget*>(e->source());
            // IgnoreAction is what the dragging list gets back, so a move drag does not take the
            // items out of it; the frame's handler does the work instead.
            e->setDropAction(Qt::IgnoreAction);
            e->accept();
            if (origem)
                soltar_(origem);
            return true;
        }
        default:
            return QObject::eventFilter(objeto, evento);
        }
    }

private:
    std::function<void(QWidget*)> soltar_;
};

// The tabs of a finished link ignore typing and grey their buttons: the line above them says
// why and how to change the link again. The grid's own page shows the box itself, and the
// value-mapping page is not locked.
void mostrarAvisoFinalizada(const TfrmFrameGetSetSelTablesConv& frame)
{
    auto* aviso = frame.findChild<QLabel*>(QStringLiteral("lblLigacaoFinalizada"));
    const int pagina = frame.cxPgControl()->currentIndex();
    // The label shows only on the tabs from SQLOrigem through CondicaoLimpar, and only while the
    // current row is finalized; on any other page, or with no current row, it is hidden.
    const bool mostrar = frame.ligacaoFinalizada() && pagina >= static_cast<int>(PaginaEtapa4::SQLOrigem)
        && pagina <= static_cast<int>(PaginaEtapa4::CondicaoLimpar);
    if (mostrar)
        aviso->setText(QStringLiteral("Tabela %1 com o Status \"Finalizado\": somente leitura. Para alterá-la desmarque o "
                                      "Campo \"Finalizado?\" na Aba [1 - Tabelas Destino].")
                           .arg(frame.campoAtual(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString().trimmed()));
    aviso->setVisible(mostrar);
}

}  // namespace

TfrmFrameGetSetSelTablesConv::TfrmFrameGetSetSelTablesConv(TDMOstravelt& dm, QWidget* parent)
    : TfrmFramePrincipal(dm, parent), ui_(std::make_unique<Ui::TfrmFrameGetSetSelTablesConv>())
{
    ui_->setupUi(this);
    // Only the middle pane, the page control, takes extra width when the frame grows; the two
    // lists keep the sizes set below.
    ui_->splitterEtapa4->setStretchFactor(0, 0);
    ui_->splitterEtapa4->setStretchFactor(1, 1);
    ui_->splitterEtapa4->setStretchFactor(2, 0);
    // The lists keep a narrow width, so that the page control shows every tab on a 1366 screen.
    ui_->splitterEtapa4->setSizes({220, 900, 220});
    ui_->btnContar->setToolTip(comQuebras(kHintContar));
    ui_->btnDataPump->setToolTip(comQuebras(kHintDataPump));
    ui_->btnCriar->setToolTip(comQuebras(kHintCriar));
    ui_->Gauge1->setBackColor(palette().color(QPalette::Button));
    ui_->Gauge1->setFixedHeight(19);

    // Created stopped with a one-second period; nothing in the constructor starts it.
    tmChkStatus_ = new QTimer(this);
    tmChkStatus_->setObjectName(QStringLiteral("TmChkStatus"));
    tmChkStatus_->setInterval(1000);
    connect(tmChkStatus_, &QTimer::timeout, this, guarded(ui(), [this] { TmChkStatusTimer(); }));
    // The counts the threads stored reach the lists about ten times a second.
    tmContagens_ = new QTimer(this);
    // Also not started here. Each tick repaints the lists from what the counting threads stored,
    // so the threads never touch widgets.
    tmContagens_->setInterval(100);
    connect(tmContagens_, &QTimer::timeout, this, [this] { pintarContagens(); });

    // Order matters: the grid's model must exist before tabs are installed, because installed tabs
    // are notified through modelo_ signals and read the current row.
    montarGrade();
    ligarListas();
    montarMenus();
    ligarComandos();
    // Connected after montarGrade's own currentChanged connection, so on a page switch the
    // "finalized" label is updated before cxPgControlChange runs.
    connect(ui_->cxPgControl, &QTabWidget::currentChanged, this,
            [this](int nova) { runGuarded(ui(), [this, nova] { cxPgControlChange(nova); }); });

    instalarAbasEtapa4(*this);
    instalarComandosEtapa4(*this);
}

TfrmFrameGetSetSelTablesConv::~TfrmFrameGetSetSelTablesConv()
{
    // Timers stop first so no tick reaches pintarContagens or TmChkStatusTimer while the members
    // are being released.
    tmContagens_->stop();
    tmChkStatus_->stop();
    // A counting thread still running ends on its own; nothing of it refers to this frame.
    for (ContagemTabelas* t : {static_cast<ContagemTabelas*>(ThreadContagemOrigem.get()),
                               static_cast<ContagemTabelas*>(ThreadContagemDestino.get())})
        if (t)
            t->finalizar();
    // Cut before the tabs and pages go, so tab changes during teardown do not reach
    // cxPgControlChange on a half-destroyed frame.
    disconnect(ui_->cxPgControl, nullptr, this, nullptr);
    // The thread handles are public members declared before ui_, so left alone they would be
    // released after the form; resetting here releases them while the widgets still exist.
    ThreadContagemOrigem.reset();
    ThreadContagemDestino.reset();
    for (auto& a : abas_)
        a.reset();
}

UiHooks& TfrmFrameGetSetSelTablesConv::ui() const { return dm().ui(); }

ListaTabelasEtapa4* TfrmFrameGetSetSelTablesConv::lstBoxTablesOrigem() const { return ui_->lstBoxTablesOrigem; }
ListaTabelasEtapa4* TfrmFrameGetSetSelTablesConv::lstBoxTablesDest() const { return ui_->lstBoxTablesDest; }
GridView* TfrmFrameGetSetSelTablesConv::wwDBGrid1() const { return ui_->wwDBGrid1; }
QTabWidget* TfrmFrameGetSetSelTablesConv::cxPgControl() const { return ui_->cxPgControl; }
TextGauge* TfrmFrameGetSetSelTablesConv::Gauge1() const { return ui_->Gauge1; }

QWidget* TfrmFrameGetSetSelTablesConv::pagina(PaginaEtapa4 p) const
{
    const int i = static_cast<int>(p);
    // The value-mapping page has no entry in kPaginas, which lists five pages; it is created at
    // run time and kept in paginaDepara_, so it must be checked before indexing.
    if (p == PaginaEtapa4::Depara)
        return paginaDepara_;
    return findChild<QWidget*>(QLatin1String(kPaginas[i]));
}

QAction* TfrmFrameGetSetSelTablesConv::acao(const QString& nome) const { return findChild<QAction*>(nome); }
QPushButton* TfrmFrameGetSetSelTablesConv::botao(const QString& nome) const { return findChild<QPushButton*>(nome); }

void TfrmFrameGetSetSelTablesConv::disponibilizar(const QString& nome, std::function<void()> comando)
{
    UiHooks& hooks = ui();
    // An action of that name wins over a button; when neither exists nothing is connected and no
    // error is raised.
    if (QAction* a = acao(nome))
        connect(a, &QAction::triggered, this, guarded(hooks, std::move(comando)));
    else if (QPushButton* b = botao(nome))
        connect(b, &QPushButton::clicked, this, guarded(hooks, std::move(comando)));
}

void TfrmFrameGetSetSelTablesConv::montarGrade()
{
    modelo_ = new ModeloLigacoes(dm().datasets().cdsConvTabelas(), this);
    GridView* grade = ui_->wwDBGrid1;
    grade->setSourceModel(modelo_);
    grade->setToolTip(comQuebras(kHintGrade));
    grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                           | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // The delegate asks the model for its execution-type items every time it edits, so a later
    // SetAtualizaTipoExec is seen without rebuilding it.
    grade->setItemDelegateForColumn(ModeloLigacoes::ColTipoExec,
                                    new DelegadoTipoExecucao([this] { return modelo_->itensTipoExecucao(); }, grade));
    // The widths in characters, never narrower than the caption.
    const int largura[] = {33, 10, 40, 1};
    // Each column gets the wider of two widths: a run of '0' characters of the listed length, or
    // its header text. For example, column 1 gets the larger of ten zeros' width and its caption's
    // width.
    for (int c = 0; c < ModeloLigacoes::ColCount; ++c)
        grade->setColumnWidth(c, std::max(grade->widthForText(QString(largura[c], QLatin1Char('0'))),
                                          grade->widthForText(modelo_->headerData(c, Qt::Horizontal).toString())));
    grade->horizontalHeader()->setStretchLastSection(false);
    grade->setAcceptDrops(true);
    grade->viewport()->setAcceptDrops(true);
    // The filter sits on the viewport because that widget, not the grid, receives the drag events.
    grade->viewport()->installEventFilter(
        new SoltarNaGrade(this, [this](QWidget* origem) { runGuarded(ui(), [&] { wwDBGrid1DragDrop(origem); }); }));
    connect(grade, &GridView::currentSourceRowChanged, this, [this] { runGuarded(ui(), [this] { ligacaoAtualMudou(); }); });
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] { runGuarded(ui(), [this] { ligacaoAtualMudou(); }); });
    connect(modelo_, &QAbstractItemModel::dataChanged, this, [this] { atualizarBloqueioAbas(); });
    connect(ui_->cxPgControl, &QTabWidget::currentChanged, this, [this] { mostrarAvisoFinalizada(*this); });
    // A write the dataset refuses is reported here, except the silent-cancel text, which means the
    // user was already told.
    connect(&modelo_->modeloDataset(), &KbDatasetModel::writeFailed, this, [this](const QString& erro) {
        // A refusal the data module already showed ends silently.
        if (erro != CancelamentoSilencioso().texto())
            ui().mostrarErro(erro);
    });
    // dsTabelasOrigemDestUpdateData: what the grid handed to a link makes step 5 load its
    // lists again and the field mapping reload.
    connect(modelo_, &ModeloLigacoes::linhaEditada, this, [this] {
        RecarregarCampos = true;
        emit ligacoesEditadas();
    });
}

void TfrmFrameGetSetSelTablesConv::ligarListas()
{
    // The source list gets an empty callback, so none of its items are marked as linked; only the
    // target list asks tabelaVinculada.
    auto* desenhoOrigem = new DesenharItemLista({}, ui_->lstBoxTablesOrigem);
    ui_->lstBoxTablesOrigem->setItemDelegate(desenhoOrigem);
    auto* desenhoDestino = new DesenharItemLista(
        [this](const QString& nome) { return tabelaVinculada(nome); }, ui_->lstBoxTablesDest);
    ui_->lstBoxTablesDest->setItemDelegate(desenhoDestino);
    for (ListaTabelasEtapa4* lista : {ui_->lstBoxTablesOrigem, ui_->lstBoxTablesDest}) {
        lista->setMinimumWidth(180);
        lista->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    // textEdited fires only for typing, not for setText, so filling the box from code does not
    // move the list.
    connect(ui_->edtLocTableOrigem, &QLineEdit::textEdited, ui_->lstBoxTablesOrigem, &ListaTabelasEtapa4::localizar);
    connect(ui_->edtLocTableDest, &QLineEdit::textEdited, ui_->lstBoxTablesDest, &ListaTabelasEtapa4::localizar);
    UiHooks& hooks = ui();
    connect(ui_->lstBoxTablesDest, &ListaTabelasEtapa4::itemDuploClique, this,
            guarded(hooks, [this] { lstBoxTablesDestDblClick(); }));
    connect(ui_->lstBoxTablesDest, &ListaTabelasEtapa4::enterPressionado, this,
            guarded(hooks, [this] { lstBoxTablesDestKeyPress(); }));
    connect(ui_->lstBoxTablesOrigem, &ListaTabelasEtapa4::itemDuploClique, this,
            guarded(hooks, [this] { lstBoxTablesOrigemDblClick(); }));
    connect(ui_->lstBoxTablesDest, &ListaTabelasEtapa4::itensSoltos, this,
            [this](QWidget* origem) { runGuarded(ui(), [&] { lstBoxTablesDestDragDrop(origem); }); });
}

void TfrmFrameGetSetSelTablesConv::montarMenus()
{
    menuOrigem_ = MontarMenuEtapa4(MenuEtapa4::Origem, ui_->lstBoxTablesOrigem);
    menuDestino_ = MontarMenuEtapa4(MenuEtapa4::Destino, ui_->lstBoxTablesDest);
    menuGrade_ = MontarMenuEtapa4(MenuEtapa4::Grade, ui_->wwDBGrid1);
    ui_->wwDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area, the requested position is in viewport coordinates, which is why the menu
    // maps through area->viewport().
    const std::pair<QWidget*, QMenu*> pares[] = {
        {ui_->lstBoxTablesOrigem, menuOrigem_}, {ui_->lstBoxTablesDest, menuDestino_}, {ui_->wwDBGrid1, menuGrade_}};
    for (const auto& [dono, menu] : pares) {
        QAbstractScrollArea* area = qobject_cast<QAbstractScrollArea*>(dono);
        // menu is copied into m because C++17 lambdas cannot capture structured bindings.
        QMenu* m = menu;
        connect(dono, &QWidget::customContextMenuRequested, this,
                [area, m](const QPoint& p) { m->popup(area->viewport()->mapToGlobal(p)); });
    }
    // Hidden from the start; TravarBtn changes this button only while it is visible, so it stays
    // untouched.
    ui_->btnManutVar->setVisible(false);
}

void TfrmFrameGetSetSelTablesConv::ligarComandos()
{
    UiHooks& hooks = ui();
    connect(ui_->btnAtualizar, &QPushButton::clicked, this, guarded(hooks, [this] { btnAtualizar1Click(); }));
    connect(ui_->btnContar, &QPushButton::clicked, this, guarded(hooks, [this] { btnContarClick(); }));
    connect(ui_->btnDataPump, &QPushButton::clicked, this, guarded(hooks, [this] { btnDataPumpClick(); }));
    disponibilizar(QStringLiteral("RemoverDados1"), [this] { RemoverDados1Click(); });
    disponibilizar(QStringLiteral("RemoverTodasTabelas1"), [this] { RemoverTodasTabelas1Click(); });
    // These items set or clear the finalized mark on every link rather than selecting rows.
    disponibilizar(QStringLiteral("SelecionarTodas1"), [this] { MarcarTabelasFinalizadas(true); });
    disponibilizar(QStringLiteral("SelecionarNenhum2"), [this] { MarcarTabelasFinalizadas(false); });
    disponibilizar(QStringLiteral("VerificarTempoDecorridoConverso1"), [this] { VerificarTempoDecorridoConverso1Click(); });
    disponibilizar(QStringLiteral("CopiarTabelaparaConversao1"), [this] { CopiarTabelaparaConversao1Click(); });
    disponibilizar(QStringLiteral("SelecionarTodasTabelasOrigem1"), [this] { ui_->lstBoxTablesOrigem->selecionarTodas(); });
    disponibilizar(QStringLiteral("SelecionarTodasTabelasDestino1"), [this] { ui_->lstBoxTablesDest->selecionarTodas(); });
}

// --- Tabs.

void TfrmFrameGetSetSelTablesConv::instalarAba(PaginaEtapa4 p, std::unique_ptr<AbaEtapa4> nova)
{
    // abas_ keeps its TabelasDestino slot empty, so loops over abas_ skip the grid's page.
    if (p == PaginaEtapa4::TabelasDestino)
        return;   // the frame's own page
    if (p == PaginaEtapa4::Depara) {
        instalarAbaDepara(std::move(nova));
        return;
    }
    abas_[static_cast<size_t>(p)] = std::move(nova);
}

AbaEtapa4* TfrmFrameGetSetSelTablesConv::aba(PaginaEtapa4 p) const { return abas_[static_cast<size_t>(p)].get(); }

QWidget* TfrmFrameGetSetSelTablesConv::criarPaginaDepara()
{
    if (!paginaDepara_) {
        auto* pag = new QWidget(ui_->cxPgControl);
        pag->setObjectName(QStringLiteral("TabSheet_frmFromToAllTab"));
        new QVBoxLayout(pag);
        // trocandoPagina_ is true only while addTab runs, which covers any currentChanged that the
        // addition emits.
        trocandoPagina_ = true;
        ui_->cxPgControl->addTab(pag, QStringLiteral("&6 - Depara"));
        trocandoPagina_ = false;
        paginaDepara_ = pag;
    }
    return paginaDepara_;
}

void TfrmFrameGetSetSelTablesConv::instalarAbaDepara(std::unique_ptr<AbaEtapa4> nova)
{
    criarPaginaDepara();
    abas_[static_cast<size_t>(PaginaEtapa4::Depara)] = std::move(nova);
}

void TfrmFrameGetSetSelTablesConv::removerPaginaDepara()
{
    abas_[static_cast<size_t>(PaginaEtapa4::Depara)].reset();
    // The tab object is released before the page, so it no longer refers to widgets that are about
    // to be deleted.
    if (paginaDepara_) {
        trocandoPagina_ = true;
        // Switching to page 0 first keeps the control from landing on a neighbouring tab when the
        // current page is removed.
        if (ui_->cxPgControl->currentWidget() == paginaDepara_)
            ui_->cxPgControl->setCurrentIndex(0);
        ui_->cxPgControl->removeTab(ui_->cxPgControl->indexOf(paginaDepara_));
        // Records the page the control ended on, so the next page change starts from the right
        // one.
        paginaAnterior_ = ui_->cxPgControl->currentIndex();
        trocandoPagina_ = false;
        // removeTab does not delete the widget, so it is deleted here; the QPointer then becomes
        // null and criarPaginaDepara can rebuild it.
        delete paginaDepara_.data();
    }
}

// --- The current link.

KbDataset& TfrmFrameGetSetSelTablesConv::cdsConvTabelas() const { return dm().datasets().cdsConvTabelas(); }

int TfrmFrameGetSetSelTablesConv::linhaAtual() const
{
    const int linha = ui_->wwDBGrid1->currentSourceRow();
    const KbDataset& ds = cdsConvTabelas();
    // A closed dataset, no current row, or a row beyond the data gives -1. For example, grid row 5
    // over three rows gives -1.
    return ds.aberto() && linha >= 0 && linha < ds.quantidade() ? linha : -1;
}

QVariant TfrmFrameGetSetSelTablesConv::campoAtual(const QString& campo) const
{
    const int linha = linhaAtual();
    // With no current row the result is a null QVariant, so tabelaAtualId gives 0 and
    // ligacaoFinalizada gives false.
    return linha < 0 ? QVariant() : cdsConvTabelas().valor(linha, campo);
}

int TfrmFrameGetSetSelTablesConv::tabelaAtualId() const
{
    return campoAtual(QStringLiteral("VESK_CONVERSAO_TABELAS_ID")).toInt();
}

bool TfrmFrameGetSetSelTablesConv::ligacaoFinalizada() const
{
    // Only an exact "S" counts as finalized; any other value, or an empty one, leaves the tabs
    // editable.
    return campoAtual(QStringLiteral("VESK_CONVERSAO_VERIFICADO")).toString() == QLatin1String("S");
}

void TfrmFrameGetSetSelTablesConv::selecionarLinha(int linha) { ui_->wwDBGrid1->setCurrentSourceRow(linha); }

void TfrmFrameGetSetSelTablesConv::ligacaoAtualMudou()
{
    // dsTabelasOrigemDestDataChange: only while the grid's page is the shown one.
    if (ui_->cxPgControl->currentIndex() == 0) {
        emit trabalhandoTabela(campoAtual(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString().trimmed());
        RecarregarCampos = true;
    }
    // Every installed tab hears of the new row before the lock is set, so each reloads before
    // being made read-only.
    for (auto& a : abas_)
        if (a)
            a->ligacaoAtualMudou();
    atualizarBloqueioAbas();
}

void TfrmFrameGetSetSelTablesConv::atualizarBloqueioAbas()
{
    // Also reached through the model's dataChanged, so ticking "Finalizado?" in the grid locks the
    // tabs at once.
    const bool finalizada = ligacaoFinalizada();
    for (auto& a : abas_)
        if (a)
            a->definirSomenteLeitura(finalizada);
    mostrarAvisoFinalizada(*this);
}

// --- Entering the step.

void TfrmFrameGetSetSelTablesConv::entrarEtapa()
{
    const ContextoExecucao c = dm().contexto().snapshot();
    // The second value is always true here: entering through this path always reopens the links.
    entrarEtapa4({c.ConversaoAtualId != c.ConversaoAnteriorId, true});
}

void TfrmFrameGetSetSelTablesConv::alternarPaineis()
{
    // Each widget flips its own visibility, so one hidden by other code stays opposite to the
    // rest.
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->pnlOpcoes, ui_->grpTabelasOrigem, ui_->grpTabelasDest})
        w->setVisible(!w->isVisible());
}

void TfrmFrameGetSetSelTablesConv::TravarBtn(bool _ATravar)
{
    // The argument is the enabled state: true enables the buttons and false disables them,
    // whatever the name says.
    for (QPushButton* b : {ui_->btnContar, ui_->btnAtualizar, ui_->btnDataPump, ui_->btnCriar, ui_->btnExecutarScript})
        b->setEnabled(_ATravar);
    if (ui_->btnManutVar->isVisible())
        ui_->btnManutVar->setEnabled(_ATravar);
}

// --- Occurrence windows.

TfrmAuxOcorrencia* TfrmFrameGetSetSelTablesConv::novaOcorrencia(const QString& titulo, bool modal)
{
    auto* janela = new TfrmAuxOcorrencia(dm(), this);
    // The window deletes itself on close and frmAuxOcorrencia_ is a QPointer, so after a close the
    // getter returns nullptr.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowTitle(titulo);
    janela->limpar();
    if (modal)
        janela->open();
    else
        janela->show();
    // Each call builds a new window; an earlier one stays open but is no longer referred to here.
    frmAuxOcorrencia_ = janela;
    return janela;
}

TfrmAuxOcorrencia* TfrmFrameGetSetSelTablesConv::frmAuxOcorrencia() const { return frmAuxOcorrencia_.data(); }
