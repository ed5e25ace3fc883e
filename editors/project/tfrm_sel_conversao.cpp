/*
 * Lists the projects of cdsQryConsConv in a sortable grid with a check column, and copies one
 * table link into every checked project. ModeloSelConversao sits between the dataset and the grid:
 * it draws CHEC as a check box, shades the other columns and writes each toggle straight into the
 * dataset row. showEvent and the Atualizar button reopen the dataset, and the context menu checks
 * or clears every row. OK collects the checked ids in the order the grid shows them, then calls
 * CopiarTabelaConversao for each one with the table id given earlier to definirTabela, stopping at
 * the first failure.
 */
#include "editors/project/tfrm_sel_conversao.h"

#include "common/errors/ostravelt_error.h"
#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/silent_cancel.h"
#include "dbaccess/repository/project_copy.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/kb_dataset_model.h"
#include "ui_tfrm_sel_conversao.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMenu>
#include <QPushButton>

namespace {

// Name of the check column; its values are kSim when checked and kNao when not.
const QString kChec = QStringLiteral("CHEC");
const QString kSim = QStringLiteral("S");
const QString kNao = QStringLiteral("N");

// The picker's grid: CHEC as a check box (checked "S"), the id and the name read-only.
// A check is kept in the dataset only: nothing of it is ever written to the knowledge base.
class ModeloSelConversao : public QIdentityProxyModel {
public:
    ModeloSelConversao(KbDataset& dataset, QObject* parent) : QIdentityProxyModel(parent), dataset_(dataset)
    {
        // The dataset model is owned by this proxy, and column 0 is CHEC, which every column test
        // below relies on.
        auto* fonte = new KbDatasetModel(dataset, this);
        fonte->setColumns({kChec, QStringLiteral("VESK_CONVERSAO_ID"), QStringLiteral("VESK_CONVERSAO")},
                          {QStringLiteral(" "), QStringLiteral("Cód. Conversão"), QStringLiteral("Conversão")});
        setSourceModel(fonte);
    }

    // In column 0 only "S" counts as checked, so "N", null or any other value shows unchecked; the
    // raw text is hidden, and columns past 0 get the read-only colour.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.isValid() && index.column() == 0) {
            const bool marcado = dataset_.valor(index.row(), kChec).toString() == kSim;
            if (role == Qt::CheckStateRole)
                return marcado ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::DisplayRole)
                return QVariant();
        }
        if (index.isValid() && index.column() > 0 && role == Qt::BackgroundRole)
            return kReadOnlyColor;
        return QIdentityProxyModel::data(index, role);
    }

    // Only a check-state change in column 0 is accepted; Qt::Checked stores "S", and every other
    // state stores "N" through an edit-define-post on that row.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
            return false;
        dataset_.editar(index.row());
        dataset_.definir(kChec, value.toInt() == Qt::Checked ? kSim : kNao);
        dataset_.postar();
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // No cell opens an editor, and column 0 is toggled as a check box, which reaches setData
        // with Qt::CheckStateRole.
        Qt::ItemFlags f = QIdentityProxyModel::flags(index) & ~Qt::ItemIsEditable;
        if (index.isValid() && index.column() == 0)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

private:
    KbDataset& dataset_;
};

}  // namespace

TfrmSelConversao::TfrmSelConversao(TDMOstravelt& dm, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmSelConversao>())
{
    ui_->setupUi(this);
    setModal(true);
    modelo_ = new ModeloSelConversao(dm.datasets().cdsQryConsConv(), this);
    // The grid sorts through its own proxy on top of this model, which is why conversoesMarcadas
    // maps rows back.
    ui_->wwDBGrid1->setSourceModel(modelo_);
    ui_->wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    ui_->wwDBGrid1->setSortingEnabled(true);
    ui_->wwDBGrid1->sortByColumn(1, Qt::AscendingOrder);
    // "WWW" gives the check column just enough width for the box.
    ui_->wwDBGrid1->setColumnWidth(0, ui_->wwDBGrid1->widthForText(QStringLiteral("WWW")));
    ui_->wwDBGrid1->setColumnWidth(1, ui_->wwDBGrid1->widthForText(QStringLiteral("Cód. Conversão")));
    ui_->wwDBGrid1->horizontalHeader()->setStretchLastSection(true);

    popMenu_ = new QMenu(this);
    popMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    UiHooks& hooks = ui();
    QAction* marcar = popMenu_->addAction(QStringLiteral("Marcar Todos"));
    marcar->setObjectName(QStringLiteral("MarcarTodos1"));
    QAction* desmarcar = popMenu_->addAction(QStringLiteral("Desmarcar Todos"));
    desmarcar->setObjectName(QStringLiteral("DesmarcarTodos1"));
    connect(marcar, &QAction::triggered, this, guarded(hooks, [this] { MarcarTodasConversoes(true); }));
    connect(desmarcar, &QAction::triggered, this, guarded(hooks, [this] { MarcarTodasConversoes(false); }));
    connect(ui_->wwDBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popMenu_->popup(ui_->wwDBGrid1->viewport()->mapToGlobal(p)); });

    connect(ui_->btnAtualizar, &QPushButton::clicked, this, guarded(hooks, [this] { btnAtualizarClick(); }));
    connect(ui_->btnOK, &QPushButton::clicked, this, guarded(hooks, [this] { btnOKClick(); }));
    // Cancel closes straight away, with no guard and no dataset change.
    connect(ui_->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmSelConversao::~TfrmSelConversao() = default;

GridView* TfrmSelConversao::grid() const { return ui_->wwDBGrid1; }
QAbstractItemModel* TfrmSelConversao::modelo() const { return modelo_; }

// Must be called before OK: the id goes to the copy and the name appears only in the confirmation
// question; until then the id stays 0.
void TfrmSelConversao::definirTabela(int tabelaId, const QString& tabelaDestino)
{
    tabelaId_ = tabelaId;
    tabelaDestino_ = tabelaDestino;
}

void TfrmSelConversao::showEvent(QShowEvent* event)
{
    TfrmComum::showEvent(event);
    // Every showing reloads the list, so checks from an earlier showing are gone.
    runGuarded(ui(), [this] { btnAtualizarClick(); });
}

void TfrmSelConversao::btnAtualizarClick()
{
    KbDataset& ds = dm().datasets().cdsQryConsConv();
    // Closing first makes abrir read the rows again; the checks lived only in those dataset rows.
    ds.fechar();
    ds.abrir(dm().SQLConectionBaseOstravelt());
}

void TfrmSelConversao::MarcarTodasConversoes(bool marcar)
{
    KbDataset& ds = dm().datasets().cdsQryConsConv();
    // Each row gets its own edit-define-post, as a single toggle does in setData.
    for (int i = 0; i < ds.quantidade(); ++i) {
        ds.editar(i);
        ds.definir(kChec, marcar ? kSim : kNao);
        ds.postar();
    }
}

QList<int> TfrmSelConversao::conversoesMarcadas() const
{
    // In the grid's order, as the user sees the list.
    const KbDataset& ds = dm().datasets().cdsQryConsConv();
    QList<int> ids;
    const QAbstractItemModel& visao = ui_->wwDBGrid1->proxy();
    for (int r = 0; r < visao.rowCount(); ++r) {
        // A view row is mapped to its dataset row: for example, with the ids sorted in descending
        // order, view row 0 may be dataset row 5.
        const int linha = ui_->wwDBGrid1->proxy().mapToSource(visao.index(r, 0)).row();
        if (ds.valor(linha, kChec).toString() == kSim)
            ids << ds.valor(linha, QStringLiteral("VESK_CONVERSAO_ID")).toInt();
    }
    return ids;
}

void TfrmSelConversao::btnOKClick()
{
    const QList<int> conversoes = conversoesMarcadas();
    // With nothing checked, nothing is copied and focus returns to the grid.
    if (conversoes.isEmpty()) {
        ui().mostrarAviso(QStringLiteral("Atenção Selecione pelo menos uma conversão para copiar a Tabela Selecionada."));
        ui_->wwDBGrid1->setFocus();
        return;
    }
    if (!ui().perguntar(QStringLiteral("Deseja Realmente Copiar os Dados da Tabela ") + tabelaDestino_.trimmed()
                        + QStringLiteral("\r\npara as conversões selecionadas?")))
        return;
    // One script environment is built and reused for every project copied.
    const AmbienteScriptSQL ambiente = AmbienteDoModulo(dm());
    for (int conversao : conversoes) {
        try {
            // A failing statement is shown by the runner itself; the copies made stay.
            if (!CopiarTabelaConversao(ambiente, dm().SQLConectionBaseOstravelt(), conversao, tabelaId_))
                return;
        } catch (const CancelamentoSilencioso&) {
            return;
        } catch (const std::exception& e) {
            // Any other error is shown once, and the projects after the failing one are not
            // copied.
            ui().mostrarErro(QStringLiteral("Ocorreu o seguinte erro ao Copiar Tabela Erro: ") + TextoErro(e));
            return;
        }
    }
    ui().mostrarInformacao(QStringLiteral("Processo Efetuado com Sucesso."));
    // The dialog is accepted only after every checked project was copied.
    accept();
}
