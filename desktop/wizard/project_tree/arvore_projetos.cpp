/*
 * Shows the conversion projects as a tree of folders, subfolders and projects, loaded in stages
 * from the repository connection. CarregarArvore fills the top level, and expanding any node loads
 * every subfolder and every project held in a folder, skipping nodes already present. A context
 * menu built from the ItensMenuArvore table drives the commands. AtualizarMenu enables its actions
 * from the current node and the connection whenever the selection, the model or the menu changes.
 * Selecting a project gives it the current-project figure, writes it into the shared execution
 * context and emits the new caption. FNodeAnt_ remembers that node so the mark can be cleared
 * later.
 */
#include "desktop/wizard/project_tree/arvore_projetos.h"

#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "dbaccess/repository/project_repository_tree.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/wizard/project_tree/menu_arvore_projetos.h"
#include "desktop/wizard/project_tree/modelo_arvore_projetos.h"
#include "desktop/wizard/project_tree/visao_arvore_projetos.h"
#include "ui_arvore_projetos.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace {

const QString kAguardeConsultando = QStringLiteral("Aguarde Consultando Projetos...");

// "Conversão Selecionada: " and its English twin; empty for any other language.
QString prefixoLegenda(const QString& idioma)
{
    if (idioma == QStringLiteral("Português(Brasil)"))
        return QStringLiteral("Conversão Selecionada: ");
    if (idioma == QStringLiteral("Inglês"))
        return QStringLiteral("Conversion Selected: ");
    return {};
}

}  // namespace

// The model and the menu are parented to this widget, and ui_ owns the generated form. montarMenu
// must run before ligarSinais, because ligarSinais finds the actions by name.
ArvoreProjetos::ArvoreProjetos(TDMOstravelt& dm, QWidget* parent)
    : QWidget(parent), dm_(dm), ui_(std::make_unique<Ui::ArvoreProjetos>()), modelo_(new ModeloArvoreProjetos(this)),
      pmTreeView_(new QMenu(this))
{
    ui_->setupUi(this);
    ui_->lstListaConverao->setModel(modelo_);
    ui_->lstListaConverao->setContextMenuPolicy(Qt::CustomContextMenu);
    montarMenu();
    ligarSinais();
    AtualizarMenu();
}

ArvoreProjetos::~ArvoreProjetos() = default;

VisaoArvoreProjetos* ArvoreProjetos::visao() const { return ui_->lstListaConverao; }

QAction* ArvoreProjetos::item(const QString& nome) const { return pmTreeView_->findChild<QAction*>(nome); }

void ArvoreProjetos::montarMenu()
{
    pmTreeView_->setObjectName(QStringLiteral("pmTreeView"));
    QHash<QString, QMenu*> submenus;
    for (const ItemMenuArvore& i : ItensMenuArvore()) {
        const QString nome = QLatin1String(i.nome);
        // A row with a group goes into that group's submenu, so the group's own row has to come
        // earlier in the table for submenus to hold it.
        QMenu* dono = *i.grupo ? submenus.value(QLatin1String(i.grupo)) : pmTreeView_;
        // Rows named "N1" become separators, and several rows may share that name.
        if (nome == QLatin1String("N1")) {
            dono->addSeparator()->setObjectName(nome);
            continue;
        }
        QAction* acao = nullptr;
        // An item is a submenu when any row names it as its group. Its menu action then carries
        // the item's name, and the submenu is named after the item with "Menu" added.
        const bool grupo = std::any_of(ItensMenuArvore().begin(), ItensMenuArvore().end(),
                                       [&](const ItemMenuArvore& filho) { return nome == QLatin1String(filho.grupo); });
        if (grupo) {
            QMenu* submenu = dono->addMenu(QString::fromUtf8(i.legenda));
            submenu->setObjectName(nome + QStringLiteral("Menu"));
            submenus.insert(nome, submenu);
            acao = submenu->menuAction();
        } else {
            acao = dono->addAction(QString::fromUtf8(i.legenda));
        }
        acao->setObjectName(nome);
        acao->setParent(pmTreeView_);   // found by name from the menu, submenus included
        if (*i.atalho) {
            acao->setShortcut(QKeySequence(QLatin1String(i.atalho)));
            acao->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // The shortcuts work while the tree has the focus, the menu closed.
            addAction(acao);
        }
    }
}

void ArvoreProjetos::ligarSinais()
{
    UiHooks& hooks = dm_.ui();
    // Each named action's triggered signal runs its command wrapped by guarded with the data
    // module's UI hooks.
    const auto ligar = [&](const char* nome, auto comando) {
        connect(item(QLatin1String(nome)), &QAction::triggered, this, guarded(hooks, comando));
    };
    ligar("CriarPasta1", [this] { InserirPasta(); });
    ligar("CriarSubPasta1", [this] { InserirSubPasta(); });
    ligar("RenomearPasta1", [this] { RenomearPasta(); });
    ligar("RemoverPasta1", [this] { RemoverPasta(); });
    ligar("CriarUmaNovaConverso1", [this] { InserirProjeto(); });
    ligar("RemoverConversoPasta1", [this] { RetirarProjetoPasta(); });
    ligar("DeletarConverso1", [this] { DeletarProjeto(); });
    ligar("RenomearConverso1", [this] { RenomearProjeto(); });
    ligar("LocalizarConverso1", [this] { LocalizarProjeto(); });
    ligar("ClonarConverso1", [this] { ClonarProjeto(); });
    ligar("DesconectarConverso1", [this] { DesconectarProjeto(); });
    ligar("AtivarTodosGatilhos2", [this] { MarcarGatilhos(true); });
    ligar("InativarTodosGatilhos1", [this] { MarcarGatilhos(false); });
    ligar("ExportarProjeto1", [this] { ExportarProjeto(); });
    ligar("ImportarProjeto1", [this] { ImportarProjeto(); });
    // Reads the current node at trigger time and gives id 0 when that node is not a project. The
    // three commands below then emit nothing.
    const auto projetoSelecionadoAgora = [this] {
        const QModelIndex no = selecionado();
        return std::make_pair(modelo_->ehProjeto(no) ? modelo_->id(no) : 0, modelo_->nome(no).trimmed());
    };
    ligar("AgendarConverso1", [this, projetoSelecionadoAgora] {
        const auto [id, nome] = projetoSelecionadoAgora();
        if (id)
            emit agendarSolicitado(id, nome);
    });
    ligar("Documentao1", [this, projetoSelecionadoAgora] {
        const auto [id, nome] = projetoSelecionadoAgora();
        if (id)
            emit documentacaoSolicitada(id, nome);
    });
    ligar("VariveisdeEntrada1", [this, projetoSelecionadoAgora] {
        if (const int id = projetoSelecionadoAgora().first)
            emit variaveisSolicitadas(id);
    });

    VisaoArvoreProjetos* visao = ui_->lstListaConverao;
    connect(visao, &QTreeView::doubleClicked, this, guarded(hooks, [this] { SelecionarProjeto(); }));
    connect(visao, &VisaoArvoreProjetos::enterPressionado, this, guarded(hooks, [this] { SelecionarProjeto(); }));
    connect(visao, &QTreeView::clicked, this, guarded(hooks, [this] { lstListaConveraoClick(); }));
    // These signals pass an argument, so the command runs through runGuarded inside a lambda that
    // captures it.
    connect(visao, &QTreeView::expanded, this, [this, &hooks](const QModelIndex& no) {
        runGuarded(hooks, [&] { expandido(no); });
    });
    connect(visao, &QTreeView::collapsed, this, [this](const QModelIndex& no) { recolhido(no); });
    connect(visao, &QWidget::customContextMenuRequested, this, [this, &hooks](const QPoint& posicao) {
        runGuarded(hooks, [&] { abrirMenu(posicao); });
    });
    // Only a dragged project is recorded; a folder drag records nothing, so expanding stays
    // possible during it.
    connect(visao, &VisaoArvoreProjetos::arrasteIniciado, this, [this](const QModelIndex& no) {
        if (modelo_->ehProjeto(no))
            FNArrasta_ = no;
    });
    connect(visao, &VisaoArvoreProjetos::arrasteEncerrado, this, [this] { FNArrasta_ = QPersistentModelIndex(); });
    connect(visao, &VisaoArvoreProjetos::projetoSolto, this, [this, &hooks](int projeto, const QModelIndex& alvo) {
        runGuarded(hooks, [&] {
            // The recorded node is used when it is still that project. Otherwise the tree is
            // searched in order for the first project with the dropped id. If none is found, the
            // index stays invalid and SoltarProjeto does nothing.
            QModelIndex arrastado = FNArrasta_;
            if (!modelo_->ehProjeto(arrastado) || modelo_->id(arrastado) != projeto) {
                arrastado = QModelIndex();
                for (const QModelIndex& i : modelo_->todosEmOrdem())
                    if (modelo_->ehProjeto(i) && modelo_->id(i) == projeto) {
                        arrastado = i;
                        break;
                    }
            }
            SoltarProjeto(arrastado, alvo);
        });
    });
    connect(visao->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { AtualizarMenu(); });
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] { AtualizarMenu(); });
    connect(modelo_, &QAbstractItemModel::rowsInserted, this, [this] { AtualizarMenu(); });
    connect(modelo_, &QAbstractItemModel::rowsRemoved, this, [this] { AtualizarMenu(); });
    connect(pmTreeView_, &QMenu::aboutToShow, this, [this] { AtualizarMenu(); });
}

bool ArvoreProjetos::conectado() const { return dm_.SQLConectionBaseOstravelt().connected(); }

QModelIndex ArvoreProjetos::selecionado() const { return ui_->lstListaConverao->currentIndex(); }

void ArvoreProjetos::AtualizarMenu()
{
    // An action is enabled only if ItensHabilitadosArvore includes its name; table names with no
    // matching action are skipped.
    const QModelIndex no = selecionado();
    SituacaoArvore s;
    s.conectado = conectado();
    s.haNo = no.isValid();
    s.pasta = modelo_->ehPasta(no);
    s.nivel = modelo_->nivel(no);
    s.arvoreVazia = modelo_->rowCount() == 0;
    const QSet<QString> habilitados = ItensHabilitadosArvore(s);
    for (const ItemMenuArvore& i : ItensMenuArvore()) {
        const QString nome = QLatin1String(i.nome);
        if (QAction* acao = item(nome))
            acao->setEnabled(habilitados.contains(nome));
    }
}

void ArvoreProjetos::CarregarArvore()
{
    // The persistent indexes are reset together with the model so that no node from the previous
    // tree is kept.
    modelo_->limpar();
    FNodeAnt_ = QPersistentModelIndex();
    FNArrasta_ = QPersistentModelIndex();
    const int atual = dm_.contexto().snapshot().ConversaoAtualId;
    for (const LinhaNivelSuperior& linha : LerNivelSuperiorArvore(dm_.SQLConectionBaseOstravelt())) {
        if (linha.pasta) {
            // Top-level folders are marked as having content to load, so they show an expand
            // button before their children exist.
            modelo_->definirConteudoPendente(
                modelo_->adicionar({}, TipoNoArvore::Pasta, linha.id, linha.nome, FiguraNo::PastaFechada), true);
            continue;
        }
        // The current project stays marked when the tree is filled again (after an import).
        const bool eAtual = atual != 0 && linha.id == atual;
        const QModelIndex no = modelo_->adicionar({}, TipoNoArvore::Projeto, linha.id, linha.nome,
                                                  eAtual ? FiguraNo::ProjetoAtual : FiguraNo::Projeto);
        if (eAtual)
            FNodeAnt_ = no;
    }
    // The first top row becomes current, which is not necessarily the marked project.
    if (modelo_->rowCount() > 0)
        ui_->lstListaConverao->setCurrentIndex(modelo_->index(0, 0));
    AtualizarMenu();
}

void ArvoreProjetos::LimparArvore()
{
    modelo_->limpar();
    FNodeAnt_ = QPersistentModelIndex();
    FNArrasta_ = QPersistentModelIndex();
    AtualizarMenu();
}

void ArvoreProjetos::expandido(const QModelIndex& no)
{
    // The folder figure changes even when the loading below is skipped.
    if (modelo_->ehPasta(no))
        modelo_->definirFigura(no, FiguraNo::PastaAberta);
    // Nothing loads while a project is being dragged over the tree.
    if (FNArrasta_.isValid() || !conectado())
        return;
    {
        WaitGuard aguarde(dm_.ui(), kAguardeConsultando);
        carregarSubPastas();
    }
    WaitGuard aguarde(dm_.ui(), kAguardeConsultando);
    carregarProjetosPastas();
}

void ArvoreProjetos::recolhido(const QModelIndex& no)
{
    if (modelo_->ehPasta(no))
        modelo_->definirFigura(no, FiguraNo::PastaFechada);
}

void ArvoreProjetos::carregarSubPastas()
{
    for (const LinhaSubPasta& linha : LerSubPastas(dm_.SQLConectionBaseOstravelt())) {
        // Looking for the id at level 1 skips a subfolder that an earlier expand already added.
        const QModelIndex pai = modelo_->localizar(TipoNoArvore::Pasta, linha.pai, 0);
        // A folder deeper than two levels has no top-level parent here: it is not shown.
        if (!pai.isValid() || modelo_->localizar(TipoNoArvore::Pasta, linha.id, 1).isValid())
            continue;
        modelo_->adicionar(pai, TipoNoArvore::Pasta, linha.id, linha.nome, FiguraNo::PastaFechada);
    }
}

void ArvoreProjetos::carregarProjetosPastas()
{
    const int atual = dm_.contexto().snapshot().ConversaoAtualId;
    for (const LinhaProjetoEmPasta& linha : LerProjetosEmPastas(dm_.SQLConectionBaseOstravelt())) {
        QModelIndex pai;
        // A project in a subfolder is matched to the subfolder at level 1 and de-duplicated within
        // it. A project held directly in a folder is skipped when any level-1 project already has
        // that id.
        if (linha.subPasta) {
            pai = modelo_->localizar(TipoNoArvore::Pasta, linha.pasta, 1);
            if (!pai.isValid() || modelo_->contemFilho(pai, TipoNoArvore::Projeto, linha.id))
                continue;
        } else {
            pai = modelo_->localizar(TipoNoArvore::Pasta, linha.pasta, 0);
            if (!pai.isValid() || modelo_->localizar(TipoNoArvore::Projeto, linha.id, 1).isValid())
                continue;
        }
        // The current-project figure goes only to the first occurrence, and only when no node was
        // already marked from the top level.
        const bool eAtual = atual != 0 && linha.id == atual && !FNodeAnt_.isValid();
        const QModelIndex no = modelo_->adicionar(pai, TipoNoArvore::Projeto, linha.id, linha.nome,
                                                  eAtual ? FiguraNo::ProjetoAtual : FiguraNo::Projeto);
        if (eAtual)
            FNodeAnt_ = no;
    }
    // Every folder's content is there now: an empty folder loses its expand button.
    for (int i = 0; i < modelo_->rowCount(); ++i)
        modelo_->definirConteudoPendente(modelo_->index(i, 0), false);
}

void ArvoreProjetos::lstListaConveraoClick()
{
    const QModelIndex no = selecionado();
    // Only clicks on top-level nodes set FCodPastaClique_; any other click leaves the last value
    // in place.
    if (!no.isValid() || modelo_->nivel(no) != 0)
        return;
    FCodPastaClique_ = modelo_->id(no);
    AtualizarMenu();
}

void ArvoreProjetos::abrirMenu(const QPoint& posicao)
{
    // Refreshes FCodPastaClique_ and the action states before the popup opens. The point arrives
    // in viewport coordinates, so it is mapped from the viewport.
    lstListaConveraoClick();
    AtualizarMenu();
    pmTreeView_->popup(ui_->lstListaConverao->viewport()->mapToGlobal(posicao));
}

void ArvoreProjetos::limparProjetoAtual()
{
    if (!FNodeAnt_.isValid())
        return;
    // The mark is cleared for a second-level node or for any node showing the current figure.
    // Folder figures are left as they are, and the context's current id moves to
    // ConversaoAnteriorId and becomes 0.
    if (modelo_->nivel(FNodeAnt_) == 1 || modelo_->figura(FNodeAnt_) == FiguraNo::ProjetoAtual) {
        if (modelo_->ehProjeto(FNodeAnt_))
            modelo_->definirFigura(FNodeAnt_, FiguraNo::Projeto);
        dm_.contexto().alterar([](ContextoExecucao& c) {
            c.ConversaoAnteriorId = c.ConversaoAtualId;
            c.ConversaoAtualId = 0;
        });
    }
}

void ArvoreProjetos::atualizarLegenda(const QString& legenda)
{
    dm_.contexto().alterar([&](ContextoExecucao& c) { c.CaptionConversaoSelecionada = legenda; });
    emit legendaProjetoAlterada(legenda);
}

void ArvoreProjetos::SelecionarProjeto()
{
    limparProjetoAtual();
    // An unknown language gives an empty prefix, so the caption is just "<id> - <name>", such as
    // "12 - X".
    const QString prefixo = prefixoLegenda(dm_.contexto().snapshot().IdiomaSistema);
    const QModelIndex no = selecionado();
    if (modelo_->ehProjeto(no)) {
        const QString nome = modelo_->nome(no).trimmed();
        const int id = modelo_->id(no);
        modelo_->definirFigura(no, FiguraNo::ProjetoAtual);
        dm_.contexto().alterar([&](ContextoExecucao& c) {
            c.NomeConversaoAtual = nome;
            c.ConversaoAtualId = id;
        });
        atualizarLegenda(prefixo + QString::number(id) + QStringLiteral(" - ") + nome);
    }
    // FNodeAnt_ is set for any valid node except a level-1 folder, so a later selection or
    // disconnect can clear the mark from it.
    if (no.isValid() && !(modelo_->ehPasta(no) && modelo_->nivel(no) == 1))
        FNodeAnt_ = no;
    ui_->lstListaConverao->viewport()->update();
    emit projetoSelecionado();
    AtualizarMenu();
}

void ArvoreProjetos::DesconectarProjeto()
{
    if (!FNodeAnt_.isValid())
        return;
    limparProjetoAtual();
    const QString idioma = dm_.contexto().snapshot().IdiomaSistema;
    dm_.contexto().alterar([](ContextoExecucao& c) { c.NomeConversaoAtual.clear(); });
    atualizarLegenda(idioma == QStringLiteral("Inglês") ? QStringLiteral("Conversion Selected: ???")
                                                        : QStringLiteral("Conversão Selecionada: ???"));
    emit projetoDesconectado();
}

void ArvoreProjetos::SoltarProjeto(const QModelIndex& arrastado, const QModelIndex& alvo)
{
    if (!modelo_->ehProjeto(arrastado))
        return;
    // A project at the second level stands for the folder that holds it.
    QModelIndex destino = alvo;
    // A drop on a level-1 project targets its folder. A drop on a top-level project or on empty
    // space finds no folder and does nothing.
    if (destino.isValid() && !modelo_->ehPasta(destino) && modelo_->nivel(destino) == 1)
        destino = destino.parent();
    if (!modelo_->ehPasta(destino))
        return;
    const QPersistentModelIndex origem(arrastado);
    const QPersistentModelIndex pasta(destino);
    // The new folder is written to the repository first, and then the model moves the node using
    // persistent indexes, which follow the rows as they move.
    GravarPastaDoProjeto(dm_.SQLConectionBaseOstravelt(), modelo_->id(origem), modelo_->id(pasta));
    modelo_->mover(origem, pasta);
}
