/*
 * Keeps two paired lists of table lines, one for tables left out and one for tables to convert,
 * and moves selected items, or all of them, between the lists. The moves come from buttons, from
 * the lists' own signals and from a prefix search. The constructor pairs each list with the other
 * and routes button clicks through guarded slots. It also watches the "Converte" model, so that
 * every row insertion, removal or reset emits converteMudou with whether rows remain. entrarEtapa
 * loads the project's tables only when both lists are empty, so returning to the step keeps the
 * user's choice. btnAtualizar1Click forces a reload.
 */
#include "desktop/wizard/tfrm_frame_sel_tabelas_converte.h"

#include "common/repository/project_repository_tables.h"
#include "common/runtime/dm_ostravelt.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/wizard/lista_tabelas_converte.h"
#include "ui_tfrm_frame_sel_tabelas_converte.h"

#include <QAction>
#include <QFocusEvent>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

TfrmFrameSelTabelasConverte::TfrmFrameSelTabelasConverte(TDMOstravelt& dm, QWidget* parent)
    : TfrmFramePrincipal(dm, parent), ui_(std::make_unique<Ui::TfrmFrameSelTabelasConverte>())
{
    ui_->setupUi(this);
    ui_->btnSeleciona->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    ui_->btnRemoveConv->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    // Each list is paired with the other in both directions, so a move or drop signal from either
    // side reaches moverSelecionados with the source and target in the right order.
    ligarLista(ui_->lstBoxTablesNacConverte, ui_->lstBoxTablesConverte);
    ligarLista(ui_->lstBoxTablesConverte, ui_->lstBoxTablesNacConverte);

    UiHooks& hooks = dm.ui();
    connect(ui_->btnSeleciona, &QToolButton::clicked, this, guarded(hooks, [this] { btnSelecionaClick(); }));
    connect(ui_->btnRemoveConv, &QToolButton::clicked, this, guarded(hooks, [this] { btnRemoveConvClick(); }));
    connect(ui_->btnSelecAll, &QPushButton::clicked, this, guarded(hooks, [this] { btnSelecAllClick(); }));
    connect(ui_->btnRemoveAll, &QPushButton::clicked, this, guarded(hooks, [this] { btnRemoveAllClick(); }));
    connect(ui_->btnAtualizar1, &QPushButton::clicked, this, guarded(hooks, [this] { btnAtualizar1Click(); }));
    // textEdited, not textChanged: only typing starts a search, so setting the field's text in
    // code does not move the list's selection.
    connect(ui_->edtLocTableNaoConvert, &QLineEdit::textEdited, this,
            [this] { localizar(ui_->edtLocTableNaoConvert, ui_->lstBoxTablesNacConverte); });
    connect(ui_->edtLocTableConverte, &QLineEdit::textEdited, this,
            [this] { localizar(ui_->edtLocTableConverte, ui_->lstBoxTablesConverte); });
    // The filter puts the list into single selection while its search field has focus and restores
    // it when focus leaves; see eventFilter.
    ui_->edtLocTableNaoConvert->installEventFilter(this);
    ui_->edtLocTableConverte->installEventFilter(this);

    QAbstractItemModel* modelo = ui_->lstBoxTablesConverte->model();
    // This fires on each row change, not only on the empty/non-empty transition, so listeners get
    // repeated values: moving three tables in one command inserts three rows and emits true three
    // times.
    auto avisar = [this] { emit converteMudou(ui_->lstBoxTablesConverte->count() > 0); };
    connect(modelo, &QAbstractItemModel::rowsInserted, this, avisar);
    connect(modelo, &QAbstractItemModel::rowsRemoved, this, avisar);
    connect(modelo, &QAbstractItemModel::modelReset, this, avisar);
}

TfrmFrameSelTabelasConverte::~TfrmFrameSelTabelasConverte()
{
    // The lists outlive ui_ while the base class deletes them, and clearing their models
    // then would call back into this half-destroyed frame.
    disconnect(ui_->lstBoxTablesConverte->model(), nullptr, this, nullptr);
}

void TfrmFrameSelTabelasConverte::ligarLista(ListaTabelasConverte* lista, ListaTabelasConverte* parceira)
{
    lista->setParceira(parceira);
    UiHooks& hooks = dm().ui();
    // moverSelecionados from a list moves out of that list; recebidosDaParceira moves the
    // partner's selection into it, so both directions end in the same routine.
    connect(lista, &ListaTabelasConverte::moverSelecionados, this,
            guarded(hooks, [this, lista, parceira] { moverSelecionados(lista, parceira); }));
    connect(lista, &ListaTabelasConverte::recebidosDaParceira, this,
            guarded(hooks, [this, lista, parceira] { moverSelecionados(parceira, lista); }));

    // The action is owned by the list and dies with it. WidgetShortcut limits Ctrl+A to the list
    // that has focus, so the two lists' identical shortcuts do not clash. ActionsContextMenu shows
    // the action as the right-click menu.
    auto* todas = new QAction(QStringLiteral("Selecionar Todas"), lista);
    todas->setObjectName(QStringLiteral("SelecionarTodas_") + lista->objectName());
    todas->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    todas->setShortcutContext(Qt::WidgetShortcut);
    connect(todas, &QAction::triggered, lista, &QListWidget::selectAll);
    lista->addAction(todas);
    lista->setContextMenuPolicy(Qt::ActionsContextMenu);
}

ListaTabelasConverte* TfrmFrameSelTabelasConverte::lstBoxTablesConverte() const { return ui_->lstBoxTablesConverte; }

ListaTabelasConverte* TfrmFrameSelTabelasConverte::lstBoxTablesNacConverte() const
{
    return ui_->lstBoxTablesNacConverte;
}

QStringList TfrmFrameSelTabelasConverte::tabelasConverte() const { return ui_->lstBoxTablesConverte->linhas(); }

QStringList TfrmFrameSelTabelasConverte::tabelasNaoConverte() const { return ui_->lstBoxTablesNacConverte->linhas(); }

bool TfrmFrameSelTabelasConverte::listasVazias() const
{
    return ui_->lstBoxTablesConverte->count() == 0 && ui_->lstBoxTablesNacConverte->count() == 0;
}

void TfrmFrameSelTabelasConverte::esvaziarListas()
{
    ui_->lstBoxTablesNacConverte->clear();
    ui_->lstBoxTablesConverte->clear();
}

void TfrmFrameSelTabelasConverte::focarPesquisaConverte() { ui_->edtLocTableConverte->setFocus(Qt::OtherFocusReason); }

void TfrmFrameSelTabelasConverte::entrarEtapa()
{
    if (listasVazias())
        carregarFinalizadas();
    // This is emitted even when nothing was loaded, so Next matches the current contents on each
    // entry into the step.
    emit converteMudou(ui_->lstBoxTablesConverte->count() > 0);
}

bool TfrmFrameSelTabelasConverte::permiteAvancar() { return ui_->lstBoxTablesConverte->count() > 0; }

void TfrmFrameSelTabelasConverte::carregarFinalizadas()
{
    // The current conversion id from the context snapshot selects the project. The tables come
    // back as one string split on '\r', and empty pieces are dropped: "A(1)\rB(2)\r" becomes two
    // items. Items are only appended, never replaced.
    const int projeto = dm().contexto().snapshot().ConversaoAtualId;
    const QString lista = GetTabelasDestinoConversao(projeto, dm().SQLConectionBaseOstravelt());
    for (const QString& linha : lista.split(QLatin1Char('\r'), Qt::SkipEmptyParts))
        ui_->lstBoxTablesConverte->addItem(linha);
}

void TfrmFrameSelTabelasConverte::moverSelecionados(ListaTabelasConverte* origem, ListaTabelasConverte* destino)
{
    // The first selected row is remembered so that, after the move, the selection can stay at
    // about the same place in the source.
    int primeira = -1;
    for (int i = 0; i < origem->count() && primeira < 0; ++i)
        if (origem->item(i)->isSelected())
            primeira = i;
    if (primeira < 0)
        return;
    // From the last item to the first: several items arrive in reverse order.
    for (int i = origem->count() - 1; i >= 0; --i)
        if (origem->item(i)->isSelected())
            destino->addItem(origem->takeItem(i));
    destino->clearSelection();
    // Focus goes back to the source so the user can keep moving items from there with the
    // keyboard.
    origem->setFocus(Qt::OtherFocusReason);
    origem->clearSelection();
    if (origem->count() == 0)
        return;
    // With 5 items and rows 3 and 4 selected, primeira is 3. After the move 3 items remain, so row
    // qMin(3, 2) = 2, the new last row, is selected.
    origem->setCurrentRow(qMin(primeira, origem->count() - 1), QItemSelectionModel::ClearAndSelect);
}

void TfrmFrameSelTabelasConverte::moverTodos(ListaTabelasConverte* origem, ListaTabelasConverte* destino)
{
    // Items are taken from the front, so they keep their order at the end of the destination. Row
    // 0 of the destination is then selected, which may be an item that was already there rather
    // than one of the moved items.
    destino->clearSelection();
    while (origem->count() > 0)
        destino->addItem(origem->takeItem(0));
    destino->setFocus(Qt::OtherFocusReason);
    if (destino->count() > 0)
        destino->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

void TfrmFrameSelTabelasConverte::btnSelecionaClick()
{
    moverSelecionados(ui_->lstBoxTablesNacConverte, ui_->lstBoxTablesConverte);
}

void TfrmFrameSelTabelasConverte::btnRemoveConvClick()
{
    moverSelecionados(ui_->lstBoxTablesConverte, ui_->lstBoxTablesNacConverte);
}

void TfrmFrameSelTabelasConverte::btnSelecAllClick()
{
    moverTodos(ui_->lstBoxTablesNacConverte, ui_->lstBoxTablesConverte);
}

void TfrmFrameSelTabelasConverte::btnRemoveAllClick()
{
    moverTodos(ui_->lstBoxTablesConverte, ui_->lstBoxTablesNacConverte);
}

void TfrmFrameSelTabelasConverte::btnAtualizar1Click()
{
    // The lists must be emptied first: carregarFinalizadas only appends, so without this step
    // every table would appear twice.
    esvaziarListas();
    carregarFinalizadas();
}

void TfrmFrameSelTabelasConverte::localizar(QLineEdit* pesquisa, ListaTabelasConverte* lista)
{
    const QString texto = pesquisa->text();
    // An empty search text leaves the selection as it is.
    if (texto.isEmpty())
        return;
    // The first row whose text starts with the typed text, ignoring case, is selected and scrolled
    // into view; typing "cli" matches "CLIENTE(3)". With no match, the selection stays unchanged.
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->text().startsWith(texto, Qt::CaseInsensitive)) {
            lista->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
            lista->scrollToItem(lista->item(i));
            return;
        }
}

void TfrmFrameSelTabelasConverte::sairDaPesquisa(ListaTabelasConverte* lista)
{
    // Extended selection comes back so Shift and Ctrl clicks can again select several tables for a
    // move.
    lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The item the search found stays selected, ready to be moved; without one, the first.
    if (lista->selectedItems().isEmpty() && lista->count() > 0)
        lista->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    lista->viewport()->update();
}

bool TfrmFrameSelTabelasConverte::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only the two search fields are handled. Any other watched object passes straight to the base
    // filter, and the event is never consumed here, so the fields still receive focus normally.
    ListaTabelasConverte* lista = objeto == ui_->edtLocTableConverte      ? ui_->lstBoxTablesConverte
                                  : objeto == ui_->edtLocTableNaoConvert ? ui_->lstBoxTablesNacConverte
                                                                           : nullptr;
    if (lista && evento->type() == QEvent::FocusIn)
        lista->setSelectionMode(QAbstractItemView::SingleSelection);
    else if (lista && evento->type() == QEvent::FocusOut)
        sairDaPesquisa(lista);
    return TfrmFramePrincipal::eventFilter(objeto, evento);
}
