// TfrmFrameGetSetSelTablesConv, tab "&4 - Gatilhos" (TbSheetGatilhos).
#include "desktop/wizard/step4/aba_gatilhos.h"

#include "ui_aba_gatilhos.h"

#include "common/runtime/dm_ostravelt.h"
#include "common/ui/silent_cancel.h"
#include "common/ui/uihooks.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/window_routines.h"
#include "desktop/wizard/step4/gatilhos_base.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/step4/listas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/code/completion_source.h"
#include "editors/code/sql_editor.h"

#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// On top-level items this role holds the hook kind (1 to kTiposGatilho); on child items it holds
// the hook's id. cabecalho, noGatilho and gatilhoSelecionado all read this role, so a kind and an
// id are told apart only by whether the item has a parent.
constexpr int kPapelId = Qt::UserRole;        // header: its kind; hook: its id
// Written by carregarGatilhos and NovoGatilho on every hook item; nothing in this file reads it
// back.
constexpr int kPapelAtivo = Qt::UserRole + 1;   // hook: the state image, 1 active, 2 inactive

// Shown by eventFilter when the left button is released over the tree while finalizada_ is set.
const QString kAvisoFinalizada = QStringLiteral(
    "Só é possivel Criar Gatilhos com Status de Não Finalizado. Caso queira criar um gatilho \r\n"
    "Desmarque o Campo Finalizado na Aba [Tabelas Destino].");

QString amarelo() { return QStringLiteral("#FFFFE0"); }

// Only the Base role changes. An empty colour puts back the application's Base colour, which is
// how definirSomenteLeitura undoes the yellow.
void pintarFundo(QWidget* w, const QString& cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor.isEmpty() ? QApplication::palette().color(QPalette::Base) : QColor(cor));
    w->setPalette(p);
}

}  // namespace

// Wires the tree menu, the editor menu, the buttons and the tree signals. It ends with the editor
// cleared and hidden, so the "select a hook" panel shows until a hook is picked.
PainelGatilhos::PainelGatilhos(TfrmFrameGetSetSelTablesConv& frame, QWidget* parent)
    : QWidget(parent), frame_(frame), ui_(std::make_unique<Ui::PainelGatilhos>())
{
    ui_->setupUi(this);
    ui_->chkInativaGatilhoPosExec->setToolTip(
        QStringLiteral("Após executar o gatilho o sistema irá desativa-lo automáticamente. Para que o \r\n"
                       "mesmo fique inativo e não seja executado em uma segunda execução."));
    ui_->btnEsconderCabGatilho->setIcon(style()->standardIcon(QStyle::SP_TitleBarShadeButton));
    ui_->btnCompilarGatilho->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui_->btnExecGatilho->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    // Only the editor side grows when the splitter is resized; 340 and 660 are just the starting
    // widths.
    ui_->SplitterGatilhos->setStretchFactor(1, 1);
    ui_->SplitterGatilhos->setSizes({340, 660});

    SqlEditor* editor = ui_->cxMemScript;
    // The editor starts bound to the source side; carregarPalavrasChave binds it again to the side
    // of whichever hook is loaded.
    editor->ligar(dm(), QStringLiteral("Origem"));
    editor->setTabWidth(4);

    auto* tree = ui_->TreeViewGatilhos;
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter lets left clicks on a finalized tree raise the warning. Clicks still select
    // items, because eventFilter never consumes them.
    tree->viewport()->installEventFilter(this);
    menuArvore_ = new QMenu(this);
    menuArvore_->setObjectName(QStringLiteral("PopMenuGatilhos"));
    connect(acao(menuArvore_, "NovoGatilho1", QStringLiteral("Novo Gatilho")), &QAction::triggered, this,
            guarded(ui(), [this] { NovoGatilho(); }));
    connect(acao(menuArvore_, "RemoverGatilho1", QStringLiteral("Remover Gatilho")), &QAction::triggered, this,
            guarded(ui(), [this] { RemoverGatilho(); }));
    menuArvore_->addSeparator();
    QMenu* marcar = menuArvore_->addMenu(QStringLiteral("Marcar Gatilho"));
    marcar->menuAction()->setObjectName(QStringLiteral("MarcarGatilho1"));
    connect(acao(marcar, "AtivarGatilho1", QStringLiteral("Ativar Gatilho")), &QAction::triggered, this,
            guarded(ui(), [this] { MarcarGatilho(true); }));
    connect(acao(marcar, "InativarGatilho1", QStringLiteral("Inativar Gatilho")), &QAction::triggered, this,
            guarded(ui(), [this] { MarcarGatilho(false); }));
    marcar->addSeparator();
    connect(acao(marcar, "AtivarTodosGatilhos1", QStringLiteral("Ativar Todos Gatilhos")), &QAction::triggered, this,
            guarded(ui(), [this] { MarcarTodosGatilhos(true); }));
    connect(acao(marcar, "InativarTodosGatilhos1", QStringLiteral("Inativar Todos Gatilhos")), &QAction::triggered,
            this, guarded(ui(), [this] { MarcarTodosGatilhos(false); }));
    connect(acao(menuArvore_, "DuplicarGatilho1", QStringLiteral("Duplicar Gatilho")), &QAction::triggered, this,
            guarded(ui(), [this] { DuplicarGatilho(); }));
    // Both start disabled because no item is current yet; atualizarMenu sets every item's state
    // for the current item before each popup.
    findChild<QAction*>(QStringLiteral("RemoverGatilho1"))->setEnabled(false);
    findChild<QAction*>(QStringLiteral("DuplicarGatilho1"))->setEnabled(false);
    // The finalized check stops the popup even if the policy were still CustomContextMenu.
    // Otherwise the items are enabled for the current item, and the viewport point is mapped to
    // global coordinates.
    connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint& p) {
        if (finalizada_)
            return;
        atualizarMenu();
        menuArvore_->popup(tree->viewport()->mapToGlobal(p));
    });

    // pmOpcoesGatilhos: the editor's menu with the run and save items first; the shortcuts
    // work anywhere in the editor panel.
    QMenu* menuEditor = editor->menu();
    menuEditor->setObjectName(QStringLiteral("pmOpcoesGatilhos"));
    // value(0) gives nullptr on an empty menu, and inserting before nullptr appends. The run and
    // save items therefore come first, or stand alone if the menu has no items.
    QAction* primeira = menuEditor->actions().value(0);
    auto* executar = new QAction(QStringLiteral("Executar Gatilho"), this);
    executar->setObjectName(QStringLiteral("ExecutarGatilho1"));
    executar->setShortcut(QKeySequence(Qt::Key_F9));
    auto* compilar = new QAction(QStringLiteral("Compilar Gatilho"), this);
    compilar->setObjectName(QStringLiteral("CompilarGatilho1"));
    compilar->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    menuEditor->insertActions(primeira, {executar, compilar});
    menuEditor->insertSeparator(primeira);
    // WidgetWithChildrenShortcut plus adding each action to Panel12 makes F9 and Ctrl+Alt+C fire
    // whenever focus is anywhere inside Panel12, not only while the menu is open.
    for (QAction* a : {executar, compilar}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        ui_->Panel12->addAction(a);
    }
    connect(executar, &QAction::triggered, this, guarded(ui(), [this] { ExecutarGatilho(); }));
    connect(compilar, &QAction::triggered, this, guarded(ui(), [this] { CompilarGatilho(); }));
    connect(ui_->btnExecGatilho, &QToolButton::clicked, this, guarded(ui(), [this] { ExecutarGatilho(); }));
    connect(ui_->btnCompilarGatilho, &QToolButton::clicked, this, guarded(ui(), [this] { CompilarGatilho(); }));
    connect(ui_->btnEsconderCabGatilho, &QToolButton::clicked, this,
            [this] { ui_->pnlCabecalhoGatilho->setVisible(!ui_->pnlCabecalhoGatilho->isVisible()); });

    // What the user changes in the header fields counts as an edit, like the script.
    auto editadoCabecalho = [this] {
        if (!carregando_)
            cabecalhoEditado_ = true;
    };
    connect(ui_->EditNomeGatilho, &QLineEdit::textEdited, this, editadoCabecalho);
    connect(ui_->rxSpindPosit, &QSpinBox::valueChanged, this, editadoCabecalho);
    connect(ui_->Ativo, &QCheckBox::toggled, this, editadoCabecalho);
    connect(ui_->chkInativaGatilhoPosExec, &QCheckBox::toggled, this, editadoCabecalho);

    // Only headers react. Expanding one records its kind and loads the table's hooks;
    // carregarGatilhos skips ids already in the tree, so expanding again adds no duplicates.
    // During recarregarArvore's rebuild, carregando_ stops this reload.
    connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (carregando_ || item->parent())
            return;
        NodeCabecalhoGatilho = item->data(0, kPapelId).toInt();
        runGuarded(ui(), [this] { carregarGatilhos(); });
    });
    // Collapsing only records the kind; the hooks stay in the tree.
    connect(tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!item->parent())
            NodeCabecalhoGatilho = item->data(0, kPapelId).toInt();
    });
    // Each change of the current item, including a change to none, goes through selecaoMudou
    // inside runGuarded.
    connect(tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* atual) { runGuarded(ui(), [this, atual] { selecaoMudou(atual); }); });

    limparEditor();
    mostrarEditor(false);
}

PainelGatilhos::~PainelGatilhos() = default;

TDMOstravelt& PainelGatilhos::dm() const { return frame_.modulo(); }
UiHooks& PainelGatilhos::ui() const { return frame_.ui(); }
SqlEditor* PainelGatilhos::cxMemScript() const { return ui_->cxMemScript; }

// The object name is how the constructor and atualizarMenu later find the action with findChild,
// which searches this panel's children recursively, submenus included.
QAction* PainelGatilhos::acao(QMenu* menu, const char* nome, const QString& texto)
{
    QAction* a = menu->addAction(texto);
    a->setObjectName(QLatin1String(nome));
    return a;
}

// Linear scan of the top-level items by kind. It gives nullptr when no header has that kind, for
// example a hook whose tipo lies outside 1 to kTiposGatilho, which carregarGatilhos then skips.
QTreeWidgetItem* PainelGatilhos::cabecalho(int tipo) const
{
    auto* tree = ui_->TreeViewGatilhos;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->data(0, kPapelId).toInt() == tipo)
            return tree->topLevelItem(i);
    return nullptr;
}

// Searches one level below each header and returns the first match; carregarGatilhos uses it to
// avoid adding a hook twice.
QTreeWidgetItem* PainelGatilhos::noGatilho(int id) const
{
    auto* tree = ui_->TreeViewGatilhos;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* cab = tree->topLevelItem(i);
        for (int j = 0; j < cab->childCount(); ++j)
            if (cab->child(j)->data(0, kPapelId).toInt() == id)
                return cab->child(j);
    }
    return nullptr;
}

// Headers and an empty selection both give 0, so callers read 0 as "no hook"; this assumes hook
// ids are never 0.
int PainelGatilhos::gatilhoSelecionado() const
{
    QTreeWidgetItem* item = ui_->TreeViewGatilhos->currentItem();
    return item && item->parent() ? item->data(0, kPapelId).toInt() : 0;
}

// The code and table-name fields get the yellow background. The tree is rebuilt from the base for
// the current table, and then the frame's finalized flag sets the read-only state.
void PainelGatilhos::entrar()
{
    pintarFundo(ui_->EditCodGatilho, amarelo());
    pintarFundo(ui_->EditNomeTabela, amarelo());
    recarregarArvore();
    definirSomenteLeitura(frame_.ligacaoFinalizada());
}

// Saves only when something is edited. gravar may stop (no id, empty name, the user declines, a
// failed write), yet marcarGravado clears the flags in every case, so the same edit is not offered
// again on the next exit.
void PainelGatilhos::sair()
{
    if (!editado())
        return;
    gravar(false);
    marcarGravado();
}

void PainelGatilhos::esconderEditor() { mostrarEditor(false); }

// Besides the colours, this sets finalizada_, which eventFilter and the context-menu lambda read.
void PainelGatilhos::definirSomenteLeitura(bool finalizada)
{
    finalizada_ = finalizada;
    const QString fundo = finalizada ? amarelo() : QString();
    pintarFundo(ui_->TreeViewGatilhos, fundo);
    pintarFundo(ui_->cxMemScript, fundo);
    // The editor's paper is set apart from its palette. Both change, so the read-only yellow shows
    // in the script area as well as in the widget's Base colour.
    ui_->cxMemScript->setPaper(finalizada ? QColor(amarelo()) : QApplication::palette().color(QPalette::Base));
    ui_->cxMemScript->setReadOnly(finalizada);
    ui_->TreeViewGatilhos->setContextMenuPolicy(finalizada ? Qt::NoContextMenu : Qt::CustomContextMenu);
}

// Never consumes the event: it only adds the warning and always passes the event on to QWidget.
bool PainelGatilhos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ui_->TreeViewGatilhos->viewport() && evento->type() == QEvent::MouseButtonRelease && finalizada_
        && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton)
        ui().mostrarAviso(kAvisoFinalizada);
    return QWidget::eventFilter(objeto, evento);
}

// The editor panel and the "select a hook" panel are shown exclusively: exactly one of them is
// visible.
void PainelGatilhos::mostrarEditor(bool mostrar)
{
    ui_->Panel12->setVisible(mostrar);
    ui_->pnlSelecioneGatilho->setVisible(!mostrar);
}

// The fields are reset with carregando_ raised, so editadoCabecalho ignores them. marcarGravado
// then makes sure an empty editor never counts as edited.
void PainelGatilhos::limparEditor()
{
    carregando_ = true;
    ui_->EditCodGatilho->clear();
    ui_->EditNomeGatilho->clear();
    ui_->EditNomeTabela->clear();
    ui_->rxSpindPosit->setValue(999);
    ui_->Ativo->setChecked(false);
    ui_->chkInativaGatilhoPosExec->setChecked(false);
    ui_->lblTituloGatilho->setText(QStringLiteral("[Nome Gatilho]"));
    ui_->cxMemScript->clear();
    carregando_ = false;
    marcarGravado();
}

// A hook is unsaved when either the script text or any of the four header fields changed since the
// last load or save.
bool PainelGatilhos::editado() const { return ui_->cxMemScript->isModified() || cabecalhoEditado_; }

// Clears both halves of the test that editado uses.
void PainelGatilhos::marcarGravado()
{
    ui_->cxMemScript->setModified(false);
    cabecalhoEditado_ = false;
}

// Saves NodeCabecalhoGatilho first, because carregarGatilhos overwrites it. The blocker keeps
// clear() from emitting currentItemChanged, which would run selecaoMudou and a save in the middle
// of the rebuild. Headers get ShowIndicator so that even an empty one can be expanded. Example:
// lembrado 3 ends with the kind-3 header expanded. That expansion fires itemExpanded with
// carregando_ already false, which reloads, but noGatilho leaves the tree unchanged.
void PainelGatilhos::recarregarArvore()
{
    const int lembrado = NodeCabecalhoGatilho;
    auto* tree = ui_->TreeViewGatilhos;
    carregando_ = true;
    {
        const QSignalBlocker bloqueio(tree);
        tree->clear();
        for (int tipo = 1; tipo <= kTiposGatilho; ++tipo) {
            auto* cab = new QTreeWidgetItem(tree, {CabecalhoTipoGatilho(tipo)});
            cab->setData(0, kPapelId, tipo);
            cab->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
            cab->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
    }
    carregando_ = false;
    limparEditor();
    mostrarEditor(false);
    carregarGatilhos();
    if (lembrado) {
        NodeCabecalhoGatilho = lembrado;
        cabecalho(lembrado)->setExpanded(true);
    }
    atualizarMenu();
}

// With no current table (id 0) the tree keeps only empty headers. Each hook goes under the header
// of its kind. Trimmed "S" means active and shows in black; anything else shows in light grey.
// NodeCabecalhoGatilho ends as the kind of the last hook added.
void PainelGatilhos::carregarGatilhos()
{
    const int tabela = frame_.tabelaAtualId();
    if (!tabela)
        return;
    for (const LinhaGatilho& g : LerGatilhosTabela(dm(), tabela)) {
        QTreeWidgetItem* cab = cabecalho(g.tipo);
        if (!cab || noGatilho(g.id))
            continue;
        auto* no = new QTreeWidgetItem(cab, {g.nome.trimmed()});
        const bool ativo = g.ativo.trimmed() == QLatin1String("S");
        no->setData(0, kPapelId, g.id);
        no->setData(0, kPapelAtivo, ativo ? 1 : 2);
        no->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        no->setForeground(0, ativo ? QColor(Qt::black) : QColor(0xC0, 0xC0, 0xC0));
        NodeCabecalhoGatilho = g.tipo;
    }
}

// A hook gives its parent's kind and a header gives its own. With nothing current, FCabGatilho
// keeps its previous value, which starts at 1.
void PainelGatilhos::atualizarCabecalhoSelecao()
{
    QTreeWidgetItem* item = ui_->TreeViewGatilhos->currentItem();
    if (!item)
        return;
    FCabGatilho = (item->parent() ? item->parent() : item)->data(0, kPapelId).toInt();
}

// A selected hook enables the single-hook items and disables the kind-wide ones; a selected header
// does the reverse. With nothing current, every item keeps its state.
void PainelGatilhos::atualizarMenu()
{
    QTreeWidgetItem* item = ui_->TreeViewGatilhos->currentItem();
    if (!item)
        return;
    const bool gatilho = item->parent() != nullptr;
    for (const char* nome : {"RemoverGatilho1", "AtivarGatilho1", "InativarGatilho1", "DuplicarGatilho1"})
        findChild<QAction*>(QLatin1String(nome))->setEnabled(gatilho);
    for (const char* nome : {"AtivarTodosGatilhos1", "InativarTodosGatilhos1"})
        findChild<QAction*>(QLatin1String(nome))->setEnabled(!gatilho);
}

// Ignored while the tree is being filled. A declined confirmation in gravar still clears the
// edited flags, so the previous hook's changes are dropped when the new one loads.
void PainelGatilhos::selecaoMudou(QTreeWidgetItem* atual)
{
    if (carregando_)
        return;
    // The hook that was in the editor is saved first (its confirmation may discard it).
    if (editado()) {
        gravar(false);
        marcarGravado();
    }
    atualizarMenu();
    if (!atual)
        return;
    atualizarCabecalhoSelecao();
    if (atual->parent())
        selecionarGatilho(atual->data(0, kPapelId).toInt());
    else
        mostrarEditor(false);
}

// The editor is shown before the read. The read sits inside the WaitGuard scope, so the wait
// notice ends before the fields are filled. The fields are filled with carregando_ raised and then
// marked saved, so a freshly loaded hook is never counted as edited.
void PainelGatilhos::selecionarGatilho(int id)
{
    mostrarEditor(true);
    LinhaGatilho g;
    {
        WaitGuard aguarde(ui(), QStringLiteral("Aguarde Carregando Dados Gatilho..."));
        g = LerGatilho(dm(), id);
    }
    carregando_ = true;
    // Id 0 leaves the code field empty, and then gravar and ExecutarGatilho both do nothing.
    ui_->EditCodGatilho->setText(g.id ? QString::number(g.id) : QString());
    ui_->EditNomeGatilho->setText(g.nome.trimmed());
    ui_->EditNomeGatilho->setCursorPosition(0);   // a long name shows from its start
    ui_->EditNomeTabela->setText(g.tabelaDestino.trimmed());
    // QString::toInt gives 0 for text that is not a number, so " 12 " becomes 12 and "abc" becomes
    // 0.
    ui_->rxSpindPosit->setValue(g.posicao.trimmed().toInt());
    ui_->Ativo->setChecked(g.ativo.trimmed() == QLatin1String("S"));
    ui_->lblTituloGatilho->setText(QLatin1Char('[') + g.nome.trimmed() + QLatin1Char(']'));
    ui_->chkInativaGatilhoPosExec->setChecked(g.inativarAposExecutar.trimmed() == QLatin1String("S"));
    ui_->cxMemScript->clear();
    ui_->cxMemScript->setText(g.script.trimmed());
    carregando_ = false;
    marcarGravado();
    carregarPalavrasChave(g.lado);
}

// lado 1 picks the source table list and the "Origem" name; any other value picks the target side.
// The names are joined with newlines, so {"A","B"} becomes "A\nB" for the completion source.
void PainelGatilhos::carregarPalavrasChave(int lado)
{
    // The side's reserved words, the project's variables and the side's table list.
    ListaTabelasEtapa4* lista = lado == 1 ? frame_.lstBoxTablesOrigem() : frame_.lstBoxTablesDest();
    const QStringList nomes = lista->nomes();
    const QString nomeLado = lado == 1 ? QStringLiteral("Origem") : QStringLiteral("Destino");
    ui_->cxMemScript->ligar(dm(), nomeLado);
    FonteCompletarSQL::doLado(dm(), nomeLado).carregar(QString(), nomes.join(QLatin1Char('\n')), true);
}

// Stops silently when no hook is loaded, with a warning when the name is empty, and silently when
// the user declines. The name is trimmed but the script is saved exactly as typed. The flags are
// cleared, and the tree is optionally rebuilt, only after a successful write.
void PainelGatilhos::gravar(bool recarregar)
{
    const QString id = ui_->EditCodGatilho->text().trimmed();
    if (id.isEmpty())
        return;
    const QString nome = ui_->EditNomeGatilho->text().trimmed();
    if (nome.isEmpty()) {
        ui().mostrarAviso(QStringLiteral("Atenção Informe o Nome do Gatilho."));
        return;
    }
    if (!ui().perguntar(QStringLiteral("Comitar Gatilho [") + nome + QStringLiteral("] ?")))
        return;
    EdicaoGatilho e;
    e.id = id.toInt();
    e.nome = nome;
    e.posicao = ui_->rxSpindPosit->value();
    e.script = ui_->cxMemScript->text();
    e.ativo = ui_->Ativo->isChecked();
    e.inativarAposExecutar = ui_->chkInativaGatilhoPosExec->isChecked();
    // A write that failed (the runner said why) keeps the editor as it is, so that what was
    // typed is not lost by the reload.
    if (!GravarGatilho(dm(), e))
        return;
    marcarGravado();
    if (recarregar)
        recarregarArvore();
}

// Compiling is saving with the tree rebuilt afterwards.
void PainelGatilhos::CompilarGatilho() { gravar(true); }

// With no table the first wizard page is brought forward. A cancelled name dialog yields nullopt,
// which becomes empty and stops here. The kind comes from the current header, or from the hook's
// parent header, and falls back to FCabGatilho's last value. The node is added locally with the
// returned id and marked active, without rebuilding the tree.
void PainelGatilhos::NovoGatilho()
{
    const int tabela = frame_.tabelaAtualId();
    if (!tabela) {
        ui().mostrarAviso(QStringLiteral("Atenção Selecione uma Tabela para Inserir um novo Gatilho."));
        frame_.cxPgControl()->setCurrentIndex(0);
        return;
    }
    const QString nome = ui().perguntarTexto(QStringLiteral("Informe o Nome do Novo Gatilho."), QStringLiteral("Gatilho:"),
                                             QStringLiteral("Novo Gatilho"))
                             .value_or(QString());
    if (nome.trimmed().isEmpty())
        return;
    atualizarCabecalhoSelecao();
    const int tipo = FCabGatilho;
    const int id = InserirGatilho(dm(), tabela, tipo, nome);
    QTreeWidgetItem* cab = cabecalho(tipo);
    auto* no = new QTreeWidgetItem(cab, {nome});
    no->setData(0, kPapelId, id);
    no->setData(0, kPapelAtivo, 1);
    no->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    no->setForeground(0, QColor(Qt::black));
    cab->setExpanded(true);
}

// The leading :: reaches the free function that this member's name hides. The whole tree is
// rebuilt so the copy appears.
void PainelGatilhos::DuplicarGatilho()
{
    const int id = gatilhoSelecionado();
    if (!id)
        return;
    ::DuplicarGatilho(dm(), id);
    recarregarArvore();
}

// The confirmation also appears for a header, but only a hook is deleted. NodeCabecalhoGatilho is
// reset so the rebuilt tree starts collapsed. limparEditor runs whether or not the user confirmed,
// so the editor is emptied and its edited flags are cleared either way.
void PainelGatilhos::RemoverGatilho()
{
    QTreeWidgetItem* item = ui_->TreeViewGatilhos->currentItem();
    if (!item)
        return;
    if (ui().perguntar(QStringLiteral("Deseja Realmente Excluir o Gatilho (") + item->text(0).trimmed()
                       + QStringLiteral(") Selecionado?"))) {
        if (item->parent())
            ExcluirGatilho(dm(), item->data(0, kPapelId).toInt());
        NodeCabecalhoGatilho = 0;
        recarregarArvore();
    }
    limparEditor();
}

// Flips the editor's Ativo box and saves through gravar(true), which asks for confirmation. It
// relies on the editor holding the selected hook, which selecaoMudou ensures; if the user
// declines, the box keeps the new state.
void PainelGatilhos::MarcarGatilho(bool ativo)
{
    if (!gatilhoSelecionado())
        return;
    ui_->Ativo->setChecked(ativo);
    gravar(true);
}

// Only from a header. Every hook of that kind for the current table is set to "S" or "N" in one
// call, and then the tree is rebuilt.
void PainelGatilhos::MarcarTodosGatilhos(bool ativo)
{
    QTreeWidgetItem* item = ui_->TreeViewGatilhos->currentItem();
    if (!item || item->parent())
        return;
    const int tipo = item->data(0, kPapelId).toInt();
    AtivarGatilhosTipo(dm(), frame_.tabelaAtualId(), tipo, ativo ? QStringLiteral("S") : QStringLiteral("N"));
    recarregarArvore();
    ui().mostrarInformacao(ativo ? QStringLiteral("Gatilhos Ativados com sucesso.")
                                 : QStringLiteral("Gatilhos Inativados com sucesso."));
}

// Checks run in order: a hook is loaded, it is active, the user confirms, and the script is not
// blank. Kinds 1 and 2 run on the source connection and the others on the target, so FCabGatilho 3
// gives tcDestino. The text that runs is the editor's current text, saved or not. A blank script
// ends with a warning followed by a CancelamentoSilencioso throw instead of a return.
void PainelGatilhos::ExecutarGatilho()
{
    if (ui_->EditCodGatilho->text().trimmed().isEmpty())
        return;   // no hook in the editor
    if (!ui_->Ativo->isChecked()) {
        ui().mostrarAviso(QStringLiteral("Atenção Gatilho Inativo. Não é possivel executa-lo."));
        return;
    }
    atualizarCabecalhoSelecao();
    const TTypeConnection lado = FCabGatilho <= 2 ? TTypeConnection::tcOrigem : TTypeConnection::tcDestino;
    DbConnection* conexao = ConexaoDoLado(dm(), lado);
    if (!ui().perguntar(QStringLiteral("Confirma a Execução do Gatilho?")))
        return;
    const QString script = ui_->cxMemScript->text();
    if (script.trimmed().isEmpty()) {
        ui().mostrarAviso(QStringLiteral("Não à Script para ser Executado."));
        throw CancelamentoSilencioso();
    }
    // A Zeos connection goes in the last connection argument and any other in the third; a null
    // conexao is passed as nullptr in both.
    const bool zeos = conexao && conexao->layer() == Layer::Zeos;
    ExecutarScriptSQLLog(AmbienteDoModulo(dm()), script, zeos ? nullptr : conexao, {}, {}, true, true, nullptr,
                         ui_->EditNomeGatilho->text().trimmed(), zeos ? conexao : nullptr, true);
}

// The panel is parented to the frame's page and placed in its layout. painel_ is a QPointer, so it
// turns null if the page deletes the panel, which is why every forwarder below tests it.
AbaGatilhos::AbaGatilhos(TfrmFrameGetSetSelTablesConv& frame)
{
    QWidget* pagina = frame.pagina(PaginaEtapa4::Gatilhos);
    painel_ = new PainelGatilhos(frame, pagina);
    pagina->layout()->addWidget(painel_);
}

void AbaGatilhos::entrar()
{
    if (painel_)
        painel_->entrar();
}

// Leaving the tab is never refused: the panel saves an edited hook if the user confirms, and the
// tab returns true.
bool AbaGatilhos::sair()
{
    if (painel_)
        painel_->sair();
    return true;
}

void AbaGatilhos::definirSomenteLeitura(bool somenteLeitura)
{
    if (painel_)
        painel_->definirSomenteLeitura(somenteLeitura);
}

// A new entry into the step starts with the editor hidden, until a hook is selected again.
void AbaGatilhos::etapaEntrada()
{
    if (painel_)
        painel_->esconderEditor();
}
