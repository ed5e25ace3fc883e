/*
 * Shows a project's variables as a two-level tree: group nodes (public, private) built by
 * GetTipoVariavel, with variable nodes added by CarregarVariaveis whenever a group is expanded.
 * Each node stores an integer under kPapelInteiro and a group flag under kPapelGrupo, and every
 * command reads the current node through ehGrupo and inteiroDoNo. Create and alter open a
 * TfrmAuxCadVariaveis editor; a saved variable rebuilds the tree through GetTipoVariavel(0), so
 * groups must be expanded again to show their children. Delete and drag-and-drop change the
 * database first and touch the tree only when that call succeeds. FNodeSelAnt (last expanded or
 * collapsed group) and FNArrastaVar (node picked up by a drag) are the state the handlers share,
 * and both are reset whenever the tree is cleared.
 */
#include "editors/project/tfrm_cad_variaveis.h"

#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/base/guarded_slot.h"
#include "editors/code/completion_source.h"
#include "editors/project/cadastro_variaveis.h"
#include "editors/project/linhas_form_variaveis.h"
#include "editors/project/tfrm_aux_cad_variaveis.h"
#include "ui_tfrm_cad_variaveis.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>

namespace {
// Holds the group kind on group nodes and the variable's id on variable nodes.
constexpr int kPapelInteiro = Qt::UserRole;
// True on group nodes and false on variable nodes; ehGrupo reads it.
constexpr int kPapelGrupo = Qt::UserRole + 1;

// Enter on the tree: the window's command, not the dialog's default button.
class TeclaEnter : public QObject {
public:
    // Owned by its parent, so it is freed together with the window.
    TeclaEnter(QObject* pai, std::function<void()> acao) : QObject(pai), acao_(std::move(acao)) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                acao_();
                // Returning true consumes the press even when the action does nothing, so it never
                // reaches the dialog; any other key falls through unfiltered.
                return true;
            }
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    std::function<void()> acao_;
};
}  // namespace

TfrmCadVariaveis::TfrmCadVariaveis(TDMOstravelt& dm, int _ATipoVar, int _AVeskConvId, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmCadVariaveis>()), FTipoVar(_ATipoVar),
      FVeskConvId(_AVeskConvId)
{
    ui_->setupUi(this);
    ui_->btnSeleciona->hide();
    // The form's option is off by default: variables put on the form would otherwise never be asked.
    ui_->lblFormEtapa4->setText(QuandoAbreFormVariaveis());

    // Builds one window-wide action per command; the member pointer lets a single helper serve all
    // three commands.
    auto acao = [this](const char* nome, const QString& texto, const QKeySequence& tecla, QStyle::StandardPixmap icone,
                       void (TfrmCadVariaveis::*comando)()) {
        auto* a = new QAction(style()->standardIcon(icone), texto, this);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the window makes its shortcut work without the menu being shown.
        // The popup and the three buttons share the same object, so enabling it in atualizarMenu
        // affects all of them.
        addAction(a);
        connect(a, &QAction::triggered, this, guarded(ui(), [this, comando] { (this->*comando)(); }));
        return a;
    };
    criar_ = acao("CriarNovaVariavel1", QStringLiteral("Criar Nova Variável"), QKeySequence(Qt::Key_Insert),
                  QStyle::SP_FileIcon, &TfrmCadVariaveis::CriarVariavel);
    alterar_ = acao("AlterarVariavel1", QStringLiteral("Alterar Variável"), QKeySequence(Qt::CTRL | Qt::Key_A),
                    QStyle::SP_FileDialogContentsView, &TfrmCadVariaveis::AlterarVariavel);
    excluir_ = acao("ExcluirVariavel1", QStringLiteral("Excluir Variável"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                    QStyle::SP_TrashIcon, &TfrmCadVariaveis::ExcluirVariavel);
    popMenu_ = new QMenu(this);
    popMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    popMenu_->addActions({criar_, alterar_, excluir_});
    ui_->btnNovaVariavel->setDefaultAction(criar_);
    ui_->btnAlterarVariavel->setDefaultAction(alterar_);
    ui_->btnExcluirVariavel->setDefaultAction(excluir_);

    ArvoreVariaveis* arvore = ui_->TreeVariaveis;
    // The drag-over answer also records the dragged node, which the drop handler then consumes.
    arvore->aoArrastar = [this] { return TreeVariaveisDragOver(); };
    arvore->aoSoltar = [this](QTreeWidgetItem* alvo) { runGuarded(ui(), [&] { TreeVariaveisDragDrop(alvo); }); };
    // Enter on a variable opens its editor; on a group it is still consumed but does nothing.
    arvore->installEventFilter(new TeclaEnter(this, [this] {
        const QTreeWidgetItem* no = this->arvore()->currentItem();
        if (no && !ehGrupo(no))
            runGuarded(ui(), [this] { AlterarVariavel(); });
    }));
    // Loads every variable of the project, not only this group's, and records the group as the one
    // CriarVariavel and AlterarVariavel fall back to.
    connect(arvore, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* no) {
        FNodeSelAnt = no;
        runGuarded(ui(), [this] { CarregarVariaveis(); });
    });
    connect(arvore, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* no) { FNodeSelAnt = no; });
    connect(arvore, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* no) {
        if (no && !ehGrupo(no))
            runGuarded(ui(), [this] { AlterarVariavel(); });
    });
    connect(arvore, &QTreeWidget::currentItemChanged, this, [this] { atualizarMenu(); });
    // Runs again before the popup because a right click need not change the current item.
    connect(arvore, &QWidget::customContextMenuRequested, this, [this, arvore](const QPoint& posicao) {
        atualizarMenu();
        popMenu_->popup(arvore->viewport()->mapToGlobal(posicao));
    });
    connect(ui_->btnSeleciona, &QPushButton::clicked, this, guarded(ui(), [this] { btnSelecionaClick(); }));
    connect(ui_->btnFechar, &QPushButton::clicked, this, [this] { reject(); });

    // Fills the tree with the groups allowed by _ATipoVar.
    runGuarded(ui(), [this] { GetTipoVariavel(FTipoVar); });
}

TfrmCadVariaveis::~TfrmCadVariaveis() = default;

QTreeWidget* TfrmCadVariaveis::arvore() const { return ui_->TreeVariaveis; }

TfrmAuxCadVariaveis* TfrmCadVariaveis::editor() const { return editor_; }

void TfrmCadVariaveis::mostrarSelecao() { ui_->btnSeleciona->show(); }

bool TfrmCadVariaveis::ehGrupo(const QTreeWidgetItem* no) { return no && no->data(0, kPapelGrupo).toBool(); }

// A null node gives 0.
int TfrmCadVariaveis::inteiroDoNo(const QTreeWidgetItem* no) { return no ? no->data(0, kPapelInteiro).toInt() : 0; }

void TfrmCadVariaveis::atualizarMenu()
{
    const QTreeWidgetItem* no = arvore()->currentItem();
    // Create stays enabled even with no current node; CriarVariavel then simply returns.
    const bool variavel = no && !ehGrupo(no);
    alterar_->setEnabled(variavel);
    excluir_->setEnabled(variavel);
}

void TfrmCadVariaveis::GetTipoVariavel(int _ATipoVar)
{
    QTreeWidget* a = arvore();
    // clear() deletes every item, so both stored node pointers are reset first so they do not
    // point at freed nodes.
    FNodeSelAnt = nullptr;
    FNArrastaVar = nullptr;
    a->clear();
    const std::pair<int, QString> grupos[] = {{kGrupoPublicas, QStringLiteral("Variáveis Públicas")},
                                              {kGrupoPrivadas, QStringLiteral("Variávies Privadas")}};
    for (const auto& [grupo, nome] : grupos) {
        // With 0 both groups are created; any other value keeps only the group whose kind equals
        // it.
        if (_ATipoVar != 0 && _ATipoVar != grupo)
            continue;
        auto* no = new QTreeWidgetItem(a, {nome.trimmed()});
        no->setData(0, kPapelInteiro, grupo);
        no->setData(0, kPapelGrupo, true);
        no->setIcon(0, style()->standardIcon(grupo == kGrupoPublicas ? QStyle::SP_DriveNetIcon : QStyle::SP_DirIcon));
        // Shows the expand arrow on a node that has no children yet, so the user can expand it and
        // trigger loading.
        no->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    if (a->topLevelItemCount() > 0)
        a->setCurrentItem(a->topLevelItem(0));
    atualizarMenu();
    // The groups show their variables only when opened: an empty list says how to begin.
    ui_->lblSemVariaveis->setVisible(LerVariaveisArvore(dm().SQLConectionBaseOstravelt(), FVeskConvId).isEmpty());
}

QTreeWidgetItem* TfrmCadVariaveis::noDoGrupo(int grupo) const
{
    // Returns null when the group is not shown, for example in a tree restricted to one kind;
    // CarregarVariaveis then skips that variable.
    for (int i = 0; i < arvore()->topLevelItemCount(); ++i)
        if (inteiroDoNo(arvore()->topLevelItem(i)) == grupo)
            return arvore()->topLevelItem(i);
    return nullptr;
}

bool TfrmCadVariaveis::existeVariavelArvore(int id) const
{
    // Only the children are checked, so a group kind that happens to equal a variable id is not
    // taken as a shown variable.
    for (int i = 0; i < arvore()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* grupo = arvore()->topLevelItem(i);
        for (int j = 0; j < grupo->childCount(); ++j)
            if (inteiroDoNo(grupo->child(j)) == id)
                return true;
    }
    return false;
}

void TfrmCadVariaveis::CarregarVariaveis()
{
    // Because either group's expansion loads both, the first expansion fills the whole tree, and
    // later calls add only ids that are new.
    for (const LinhaArvoreVariavel& v : LerVariaveisArvore(dm().SQLConectionBaseOstravelt(), FVeskConvId)) {
        if (existeVariavelArvore(v.id))
            continue;
        QTreeWidgetItem* grupo = noDoGrupo(v.grupo);
        if (!grupo)
            continue;
        auto* no = new QTreeWidgetItem(grupo, {v.nome});
        no->setData(0, kPapelInteiro, v.id);
        no->setData(0, kPapelGrupo, false);
        no->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    }
}

void TfrmCadVariaveis::abrirEditor(int tipoVar, int varId)
{
    // A child of this window opened with open(), so the call returns at once. editor_ is a
    // QPointer and becomes null when the editor is destroyed.
    auto* editor = new TfrmAuxCadVariaveis(dm(), tipoVar, FVeskConvId, varId, this);
    editor_ = editor;
    // Rebuilding calls GetTipoVariavel(0), which clears all nodes and creates both groups
    // collapsed.
    connect(editor, &TfrmAuxCadVariaveis::variavelGravada, this, [this] { runGuarded(ui(), [this] { GetTipoVariavel(0); }); });
    // The SQL editors' completion lists hold the variables' names: they load again.
    connect(editor, &QDialog::finished, this, [this] {
        FonteCompletarSQL::doLado(dm(), QStringLiteral("Origem")).esvaziar();
        FonteCompletarSQL::doLado(dm(), QStringLiteral("Destino")).esvaziar();
    });
    editor->open();
}

void TfrmCadVariaveis::CriarVariavel()
{
    QTreeWidgetItem* no = arvore()->currentItem();
    if (!no)
        return;
    // A variable node: the group last expanded or collapsed (or, before any, its own).
    const QTreeWidgetItem* grupo = ehGrupo(no) ? no : (FNodeSelAnt ? FNodeSelAnt : no->parent());
    // Id 0 with the group's kind.
    abrirEditor(inteiroDoNo(grupo), 0);
}

void TfrmCadVariaveis::AlterarVariavel()
{
    QTreeWidgetItem* no = arvore()->currentItem();
    if (!no)
        return;
    // On a group, altering behaves as creating a variable in that group.
    if (ehGrupo(no)) {
        abrirEditor(inteiroDoNo(no), 0);
        return;
    }
    // Uses the same fallback as CriarVariavel: the last expanded or collapsed group, otherwise the
    // node's own parent.
    const QTreeWidgetItem* grupo = FNodeSelAnt ? FNodeSelAnt : no->parent();
    abrirEditor(inteiroDoNo(grupo), inteiroDoNo(no));
}

void TfrmCadVariaveis::ExcluirVariavel()
{
    QTreeWidgetItem* no = arvore()->currentItem();
    if (!no)
        return;
    if (!ui().perguntar(QStringLiteral("Deseja Realmente Excluir a Variavel (") + no->text(0).trimmed()
                        + QStringLiteral(") Selecionada?")))
        return;
    // The question is asked for a group too, but nothing is deleted for it.
    if (ehGrupo(no))
        return;
    // The node goes only with its row: a refused delete leaves both.
    if (!::ExcluirVariavel(AmbienteDoModulo(dm()), dm().SQLConectionBaseOstravelt(), inteiroDoNo(no)))
        return;
    // Cleared before the delete so a later drop cannot reach the freed node.
    if (FNArrastaVar == no)
        FNArrastaVar = nullptr;
    // Deleting a QTreeWidgetItem also removes it from its parent.
    delete no;
    atualizarMenu();
    ui_->lblSemVariaveis->setVisible(LerVariaveisArvore(dm().SQLConectionBaseOstravelt(), FVeskConvId).isEmpty());
}

void TfrmCadVariaveis::btnSelecionaClick()
{
    // Cleared first so any path that does not accept leaves it empty. For example, a node with the
    // text " TOTAL " gives "@TOTAL".
    FNameVariavel.clear();
    const QTreeWidgetItem* no = arvore()->currentItem();
    if (no && !ehGrupo(no)) {
        FNameVariavel = QLatin1Char('@') + no->text(0).trimmed();
        accept();
        return;
    }
    ui().mostrarAviso(QStringLiteral("Selecione uma variável."));
}

bool TfrmCadVariaveis::TreeVariaveisDragOver()
{
    // The dragged node is the current item, not necessarily the one under the cursor.
    QTreeWidgetItem* no = arvore()->currentItem();
    if (!no || ehGrupo(no))
        return false;
    FNArrastaVar = no;
    return true;
}

void TfrmCadVariaveis::TreeVariaveisDragDrop(QTreeWidgetItem* alvo)
{
    QTreeWidgetItem* variavel = FNArrastaVar;
    if (!variavel || !alvo)
        return;
    // Dropping on a variable targets that variable's group.
    QTreeWidgetItem* grupo = ehGrupo(alvo) ? alvo : alvo->parent();
    if (!grupo)
        return;
    // Cleared before the database call, so a refused move also ends the drag.
    FNArrastaVar = nullptr;
    // The window's own project: the tree shows its variables (the current one when it has none).
    const int projetoAtual = FVeskConvId ? FVeskConvId : dm().contexto().snapshot().ConversaoAtualId;
    if (!MoverVariavel(AmbienteDoModulo(dm()), dm().SQLConectionBaseOstravelt(), inteiroDoNo(variavel),
                       inteiroDoNo(grupo), projetoAtual))
        return;
    // The same item object is moved, keeping its id and group flag, and selection follows it.
    if (QTreeWidgetItem* antigo = variavel->parent())
        antigo->removeChild(variavel);
    grupo->addChild(variavel);
    arvore()->setCurrentItem(variavel);
    arvore()->viewport()->update();
}
