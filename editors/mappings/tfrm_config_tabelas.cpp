/*
 * Edits the table-creation settings of one source table for one conversion. `GetFieldsTables` must
 * run before the dialog is used: it loads the stored flags and columns or, when there are none,
 * ticks both flags and takes the columns from the source structure. "Ok" saves the grid through
 * `GravarConfiguracaoTabela` and accepts. "Resetar" removes the stored settings and reloads. The
 * context menu and Ctrl+R tick or untick every row and open the type-replacement dialog, after
 * which the grid is reloaded from storage.
 */
#include "editors/mappings/tfrm_config_tabelas.h"

#include "common/errors/ostravelt_error.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/silent_cancel.h"
#include "dbaccess/ddl/create_table_settings.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/guarded_slot.h"
#include "editors/mappings/configuracao_tabelas.h"
#include "editors/mappings/modelo_campos_tabela.h"
#include "editors/mappings/tfrm_aux_subst_tipo_campo.h"
#include "ui_tfrm_config_tabelas.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>

namespace {

const QString kErroGravar = QStringLiteral("Ocorreu o Seguinte erro ao Gravar Configurações: ");

// A save or a reset: what the script runner did not show itself is shown with the form's text.
template <typename F>
void comErroDeGravacao(UiHooks& ui, F&& acao)
{
    // After showing the error it throws `CancelamentoSilencioso`. The rest of the caller, such as
    // the success message and `accept`, is skipped, and the error is not shown a second time with
    // another text.
    try {
        acao();
    } catch (const CancelamentoSilencioso&) {
        throw;
    } catch (const std::exception& e) {
        ui.mostrarErro(kErroGravar + TextoErro(e));
        throw CancelamentoSilencioso();
    }
}

}  // namespace

TfrmConfigTabelas::TfrmConfigTabelas(TDMOstravelt& dm, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmConfigTabelas>())
{
    ui_->setupUi(this);
    setModal(true);
    // Owned by the dialog through its parent.
    modelo_ = new ModeloCamposTabela(this);
    GridView* grade = ui_->cxGrdCfgTabelas;
    PrepararGradeCamposTabela(*grade, *modelo_);

    UiHooks& hooks = ui();
    popMenuOpcoes_ = new QMenu(this);
    popMenuOpcoes_->setObjectName(QStringLiteral("popMenuOpcoes"));
    QAction* todos = popMenuOpcoes_->addAction(QStringLiteral("Selecionar Todos"));
    todos->setObjectName(QStringLiteral("SelecionarTodos1"));
    QAction* nenhum = popMenuOpcoes_->addAction(QStringLiteral("Selecionar Nenhum"));
    nenhum->setObjectName(QStringLiteral("SelecionarNenhum1"));
    popMenuOpcoes_->addSeparator();
    QAction* substituir = popMenuOpcoes_->addAction(QStringLiteral("Substituir Tipos de Campos"));
    substituir->setObjectName(QStringLiteral("SubstituirTiposdeCampos1"));
    substituir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // The action is also added to the dialog, so Ctrl+R works anywhere inside it, not only while
    // the menu is open.
    substituir->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(substituir);
    connect(todos, &QAction::triggered, this, [this] { modelo_->marcarTodos(true); });
    connect(nenhum, &QAction::triggered, this, [this] { modelo_->marcarTodos(false); });
    connect(substituir, &QAction::triggered, this, guarded(hooks, [this] { SubstituirTiposdeCampos1Click(); }));
    // `p` is in viewport coordinates, so it is mapped to global coordinates for the popup.
    connect(grade, &QWidget::customContextMenuRequested, this,
            [this, grade](const QPoint& p) { popMenuOpcoes_->popup(grade->viewport()->mapToGlobal(p)); });

    connect(ui_->btnOk, &QPushButton::clicked, this, guarded(hooks, [this] { btnOkClick(); }));
    connect(ui_->btnResetar, &QPushButton::clicked, this, guarded(hooks, [this] { btnResetarClick(); }));
    connect(ui_->btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmConfigTabelas::~TfrmConfigTabelas() = default;

GridView* TfrmConfigTabelas::cxGrdCfgTabelas() const { return ui_->cxGrdCfgTabelas; }

void TfrmConfigTabelas::GetFieldsTables(int iVeskConversao_id, const QString& sTabela)
{
    // The grid is emptied first, so a failed read leaves no rows from a previous table.
    // `conversaoId_` and the trimmed name are then reused by save, reset and replacement.
    modelo_->carregar({});
    conversaoId_ = iVeskConversao_id;
    ATabelaSel_ = sTabela.trimmed();
    mostrarTitulo();
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    if (TemConfiguracaoTabela(kb, conversaoId_, ATabelaSel_)) {
        // Option 1 sets the recreate flag and option 2 the primary-key flag; only "S" ticks a box.
        ui_->chkRecriarTabela->setChecked(GetConfigTabela(conversaoId_, 1, ATabelaSel_, kb) == QLatin1String("S"));
        ui_->chkCriarPK->setChecked(GetConfigTabela(conversaoId_, 2, ATabelaSel_, kb) == QLatin1String("S"));
        modelo_->carregar(LerCamposConfigTabela(kb, conversaoId_, ATabelaSel_));
    } else {
        ui_->chkRecriarTabela->setChecked(true);
        ui_->chkCriarPK->setChecked(true);
        // No row is read: only the columns are wanted.
        modelo_->carregar(CamposDaEstruturaOrigem(dm(), ATabelaSel_, QStringLiteral("0 = 1")));
    }
}

void TfrmConfigTabelas::mostrarTitulo()
{
    ui_->Label1->setText(QStringLiteral("  Configurações Tabela: ") + ATabelaSel_ + QStringLiteral("   "));
}

void TfrmConfigTabelas::btnOkClick()
{
    // An edit still open in the grid belongs to what is stored.
    if (QWidget* foco = focusWidget(); foco && ui_->cxGrdCfgTabelas->isAncestorOf(foco))
        ui_->cxGrdCfgTabelas->setFocus();
    // Saves the current flags and the model's rows. On failure the success message and `accept`
    // are skipped.
    comErroDeGravacao(ui(), [this] {
        GravarConfiguracaoTabela(AmbienteDoModulo(dm()), dm().SQLConectionBaseOstravelt(), conversaoId_, ATabelaSel_,
                                 ui_->chkRecriarTabela->isChecked(), ui_->chkCriarPK->isChecked(), modelo_->campos());
    });
    ui().mostrarInformacao(QStringLiteral("Configurações Gravadas com Sucesso."));
    accept();
}

void TfrmConfigTabelas::btnResetarClick()
{
    // Removing and reloading share one error block. The reload uses the conversion current in the
    // context, not `conversaoId_`.
    comErroDeGravacao(ui(), [this] {
        RemoverConfiguracaoTabela(AmbienteDoModulo(dm()), dm().SQLConectionBaseOstravelt(), conversaoId_, ATabelaSel_);
        modelo_->carregar({});
        ui_->chkRecriarTabela->setChecked(true);
        ui_->chkCriarPK->setChecked(true);
        GetFieldsTables(dm().contexto().snapshot().ConversaoAtualId, ATabelaSel_);
    });
}

void TfrmConfigTabelas::SubstituirTiposdeCampos1Click()
{
    // Receives only this table's name. `open()` shows it window-modal, and it is deleted when
    // closed.
    auto* dialogo = new TfrmAuxSubstTipoCampo(dm(), {ATabelaSel_}, this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    // Whatever the dialog did, the grid shows the stored settings again (unsaved edits go).
    connect(dialogo, &QDialog::finished, this,
            guarded(ui(), [this] { GetFieldsTables(conversaoId_, ATabelaSel_); }));
    dialogo->open();
}
