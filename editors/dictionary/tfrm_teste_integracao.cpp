/*
 * Shows the integration tests of one target column: a tree of test groups and a tree of the
 * table's columns as parameters, and adds a new test name under a group. The constructor builds
 * the widgets and the test menu. The first showEvent centres the window, checks the knowledge base
 * for the test objects, and then fills the parameter tree and the group tree. verificarObjetos
 * keeps the missing object names in objetosAusentes_, which both disables the create action and
 * makes CriarNovoTeste refuse. NodeSelAnt remembers the group last expanded or collapsed, and
 * CriarNovoTeste falls back to it when the current item is not a group.
 */
#include "editors/dictionary/tfrm_teste_integracao.h"

#include "common/errors/ostravelt_error.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/text/general_routines.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/kb_dataset_model.h"
#include "editors/dictionary/dicionario_dados_base.h"
#include "editors/dictionary/teste_integracao_base.h"
#include "ui_tfrm_teste_integracao.h"

#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>

namespace {
// What a tree node carries: a group its kind, a test its id, a parameter its index.
constexpr int kPapelValor = Qt::UserRole;
// Only group nodes set this role to true, and test and parameter nodes read it as false.
constexpr int kPapelGrupo = Qt::UserRole + 1;
}  // namespace

TfrmTesteIntegracao::TfrmTesteIntegracao(TDMOstravelt& dm, const QString& _ATabela, const QString& _ACampo,
                                         const QString& _ATipoCampo, int _AIVeskConversao_id, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmTesteIntegracao>()), AlTabela_(Aparar(_ATabela))
{
    Q_UNUSED(_ATipoCampo)
    Q_UNUSED(_AIVeskConversao_id)
    ui_->setupUi(this);
    // The window deletes itself when closed, so whoever created it with new must not delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Teste Integração [") + AlTabela_ + QStringLiteral(" -> ") + Aparar(_ACampo)
                   + QLatin1Char(']'));
    ui_->cmbValidacao->setCurrentIndex(0);
    // This version registers names only: the input area and its buttons are not active yet.
    for (QWidget* w : {static_cast<QWidget*>(ui_->btnExecutarTeste), static_cast<QWidget*>(ui_->btnSalvarTeste),
                       static_cast<QWidget*>(ui_->edtNomeTeste), static_cast<QWidget*>(ui_->spnPosicao),
                       static_cast<QWidget*>(ui_->chkAtivo), static_cast<QWidget*>(ui_->edtMensagemRetorno),
                       static_cast<QWidget*>(ui_->cmbValidacao), static_cast<QWidget*>(ui_->SQLMemoTeste)})
        w->setEnabled(false);
    // Initial widths of the three splitter panes, from left to right.
    ui_->splDivisao->setSizes({260, 460, 240});

    menuTestes_ = new QMenu(this);
    menuTestes_->setObjectName(QStringLiteral("pmTestes"));
    QAction* criar = menuTestes_->addAction(QStringLiteral("Criar Novo Teste de Integração"));
    criar->setObjectName(QStringLiteral("CriarNovoTeste1"));
    connect(criar, &QAction::triggered, this, guarded(ui(), [this] { CriarNovoTeste(); }));
    QAction* remover = menuTestes_->addAction(QStringLiteral("Remover Teste de Integração"));
    remover->setObjectName(QStringLiteral("RemoverTeste1"));
    remover->setEnabled(false);   // not offered by this version
    // The test menu appears at the clicked point of the test tree, mapped to screen coordinates.
    connect(ui_->ListTest, &QWidget::customContextMenuRequested, this, [this](const QPoint& onde) {
        menuTestes_->popup(ui_->ListTest->viewport()->mapToGlobal(onde));
    });
    // Only nodes with the group role are remembered, so expanding a test node leaves NodeSelAnt
    // unchanged.
    const auto lembrarGrupo = [this](QTreeWidgetItem* no) {
        if (no && no->data(0, kPapelGrupo).toBool())
            NodeSelAnt = no;
    };
    connect(ui_->ListTest, &QTreeWidget::itemExpanded, this, lembrarGrupo);
    connect(ui_->ListTest, &QTreeWidget::itemCollapsed, this, lembrarGrupo);
    connect(ui_->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmTesteIntegracao::~TfrmTesteIntegracao() = default;

void TfrmTesteIntegracao::showEvent(QShowEvent* event)
{
    TfrmComum::showEvent(event);
    // mostrada_ limits centring and loading to the first show, so later shows keep the trees as
    // they are.
    if (mostrada_)
        return;
    mostrada_ = true;
    // Centred on the screen, not on the window that opened it.
    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    // The loading steps run inside runGuarded, so an exception from a query is handled there and
    // does not escape showEvent.
    runGuarded(ui(), [this] {
        for (QLineEdit* somenteLeitura : {ui_->edtTabela, ui_->edtCampo}) {
            QPalette cores = somenteLeitura->palette();
            cores.setColor(QPalette::Base, kReadOnlyColor);
            somenteLeitura->setPalette(cores);
        }
        // The check runs first so that the label and the create action are set before the trees
        // appear. The trees are filled either way, since the label offers them for reference.
        verificarObjetos();
        CarregarParametros();
        CarregarCamposParametros();
        CarregarGruposTeste(0);
    });
}

bool TfrmTesteIntegracao::verificarObjetos()
{
    // The names of the test objects missing from the knowledge base. An empty list means all are
    // present.
    objetosAusentes_ = ObjetosTesteIntegracaoAusentes(dm().SQLConectionBaseOstravelt());
    const bool completos = objetosAusentes_.isEmpty();
    ui_->lblObjetosAusentes->setVisible(!completos);
    if (!completos)
        ui_->lblObjetosAusentes->setText(
            QStringLiteral("Esta base de conhecimento não tem os objetos dos testes de integração (%1): "
                           "nenhum teste pode ser registrado. Os grupos e os parâmetros são mostrados só para consulta.")
                .arg(objetosAusentes_.join(QStringLiteral(", "))));
    // The action is found by the object name given in the constructor, so the two names must stay
    // equal.
    menuTestes_->findChild<QAction*>(QStringLiteral("CriarNovoTeste1"))->setEnabled(completos);
    return completos;
}

void TfrmTesteIntegracao::CarregarParametros()
{
    QTreeWidget* arvore = ui_->lstParmetros;
    arvore->clear();
    // The single top-level node "Parâmetros" carries value 1 and always shows an expand indicator,
    // even before it has children.
    auto* no = new QTreeWidgetItem(arvore, {QStringLiteral("Parâmetros")});
    no->setData(0, kPapelValor, 1);
    no->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    no->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    arvore->setCurrentItem(no);
}

void TfrmTesteIntegracao::CarregarCamposParametros()
{
    // This depends on CarregarParametros having run first. Without its top-level node, nothing is
    // added.
    QTreeWidgetItem* parametros = ui_->lstParmetros->topLevelItem(0);
    if (!parametros)
        return;
    const TabelaViva tabela = LerTabelaDestino(dm(), AlTabela_);
    for (qsizetype i = 0; i < tabela.campos.size(); ++i) {
        // Each column becomes a child named ":" plus the column name, carrying its index in the
        // target table. For example, the third column NOME becomes ":NOME" with value 2.
        auto* campo = new QTreeWidgetItem(parametros, {QLatin1Char(':') + tabela.campos[i].nome});
        campo->setData(0, kPapelValor, int(i));
    }
    parametros->setExpanded(true);
}

// tipo 0 adds both groups, 1 adds only the public one, and 2 adds only the private one; any other
// value leaves the tree empty. The groups carry values 1 and 2.
void TfrmTesteIntegracao::CarregarGruposTeste(int tipo)
{
    QTreeWidget* arvore = ui_->ListTest;
    arvore->clear();
    // clear() deletes every item, so the remembered group is reset to avoid pointing at a deleted
    // node.
    NodeSelAnt = nullptr;
    const auto grupo = [&](int valor, const QString& texto, QStyle::StandardPixmap icone) {
        auto* no = new QTreeWidgetItem(arvore, {texto});
        no->setData(0, kPapelValor, valor);
        no->setData(0, kPapelGrupo, true);
        no->setIcon(0, style()->standardIcon(icone));
        no->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    };
    if (tipo == 0 || tipo == 1)
        grupo(1, QStringLiteral("Métodos Públicos"), QStyle::SP_DirOpenIcon);
    if (tipo == 0 || tipo == 2)
        grupo(2, QStringLiteral("Métodos Privados"), QStyle::SP_DirClosedIcon);
    // The first group, when there is one, becomes current, so CriarNovoTeste has a target.
    if (arvore->topLevelItemCount() > 0)
        arvore->setCurrentItem(arvore->topLevelItem(0));
}

void TfrmTesteIntegracao::CriarNovoTeste()
{
    // The same explanation shown at the top of the window is repeated as a warning.
    if (!objetosAusentes_.isEmpty()) {
        ui().mostrarAviso(ui_->lblObjetosAusentes->text());
        return;
    }
    QString proposto = QStringLiteral("NomeTesteIntegracao");
    QString nome;
    // The prompt repeats until a valid name is given. A rejected name is offered again as the
    // default, so "Meu Teste" is warned about and then proposed for correction. Cancelling or
    // entering a blank name ends without adding anything.
    for (;;) {
        const std::optional<QString> resposta = ui().perguntarTexto(
            QStringLiteral("Informe o Nome do Novo Teste de Integração."), QStringLiteral("Teste Integração:"), proposto);
        if (!resposta || Aparar(*resposta).isEmpty())
            return;
        nome = Aparar(*resposta);
        if (nome.contains(QLatin1Char(' ')))
            ui().mostrarAviso(QStringLiteral("Atenção Nome do Método Inválido. Não pode conter espaços."));
        else if (ContemCaracteresEspeciais(nome))
            ui().mostrarAviso(
                QStringLiteral("Atenção Nome do Método Inválido. Não é Permitido Acentuação ou Caracter Especial."));
        else
            break;
        proposto = nome;
    }
    // The id registered in the knowledge base for this name becomes the node's value.
    const int id = GetIdTesteIntegracao(nome, dm().SQLConectionBaseOstravelt());

    QTreeWidgetItem* selecionado = ui_->ListTest->currentItem();
    QTreeWidgetItem* grupo = nullptr;
    // A current group receives the test. A current test sends it to the remembered group, or else
    // to that test's parent. With nothing current it goes to the first group.
    if (selecionado && selecionado->data(0, kPapelGrupo).toBool())
        grupo = selecionado;
    else if (selecionado)
        grupo = NodeSelAnt ? NodeSelAnt : selecionado->parent();
    if (!grupo)
        grupo = ui_->ListTest->topLevelItem(0);
    // The new node has no group role, so it is never chosen as a group later.
    auto* teste = new QTreeWidgetItem(grupo, {nome});
    teste->setData(0, kPapelValor, id);
    teste->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    grupo->setExpanded(true);
    teste->setExpanded(true);
}
