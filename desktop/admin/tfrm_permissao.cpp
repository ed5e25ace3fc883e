/*
 * Edits what one user group may open. Showing the window lists the main menu's items by caption
 * and by name and refills the group combo. Choosing a group rebuilds the check list, all
 * unchecked, and ticks what the group's stored rows grant. Saving turns every check-list row and
 * the six step boxes into rows for that group. Row i of the check list and StringListName.at(i)
 * describe the same menu item, and both loading and saving depend on that. The step boxes are
 * found by the object names NomePermissaoEtapa gives for 1 to 6.
 */
#include "desktop/admin/tfrm_permissao.h"

#include "common/config/settings_store.h"
#include "common/kb/kb_error.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "common/users/permissoes_usuario.h"
#include "desktop/admin/permissoes_menu.h"
#include "desktop/admin/tfrm_cad_usuarios.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/lookup_combo.h"
#include "ui_tfrm_permissao.h"

#include <QShowEvent>

TfrmPermissao::TfrmPermissao(TDMOstravelt& dm, QMenuBar* menu, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmPermissao>()), menu_(menu)
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint);
    ui_->chkListBMenu->addAction(ui_->PermitirTodos1);
    ui_->chkListBMenu->addAction(ui_->RetirarTodas1);
    // activated is emitted only for a user's choice, not for setCurrentIndex, so the resets in
    // FormShow do not load any permissions.
    connect(ui_->DBLookupComboBox1, &QComboBox::activated, this, guarded(ui(), [this] { DBLookupComboBox1Click(); }));
    connect(ui_->btnGravar, &QPushButton::clicked, this, guarded(ui(), [this] { btnGravarClick(); }));
    // Closing here stores nothing; only btnGravar writes.
    connect(ui_->btnFechar, &QPushButton::clicked, this, &QDialog::close);
    connect(ui_->PermitirTodos1, &QAction::triggered, this, [this] { PermitirTodos1Click(); });
    connect(ui_->RetirarTodas1, &QAction::triggered, this, [this] { RetirarTodas1Click(); });
}

TfrmPermissao::~TfrmPermissao() = default;

void TfrmPermissao::showEvent(QShowEvent* event)
{
    TfrmComum::showEvent(event);
    // Spontaneous show events come from the window system, for example a restore from minimized.
    // Only the program's own show reloads, so a restored window keeps the user's unsaved ticks.
    if (!event->spontaneous())
        runGuarded(ui(), [this] { FormShow(); });
}

void TfrmPermissao::FormShow()
{
    // Both lists come from the same menu with the same call, so the captions and the names keep
    // one order.
    StringListCaption = ListarItensMenu(menu_, 0);
    StringListName = ListarItensMenu(menu_, 1);
    ui_->chkListBMenu->clear();
    ui_->DBLookupComboBox1->setCurrentIndex(-1);
    ConfigurarLookupCombo(TfrmCadUsuarios::kSqlGrupos, ui_->DBLookupComboBox1, dm().SQLConectionBaseOstravelt());
    // Reset again after the combo is refilled, so no group is chosen until the user picks one.
    ui_->DBLookupComboBox1->setCurrentIndex(-1);
    for (int i = 1; i <= 6; ++i)
        findChild<QCheckBox*>(NomePermissaoEtapa(i))->setChecked(false);
}

void TfrmPermissao::DBLookupComboBox1Click()
{
    // Each choice starts from all unchecked, so a right the group has no row for stays off.
    for (int i = 1; i <= 6; ++i)
        findChild<QCheckBox*>(NomePermissaoEtapa(i))->setChecked(false);
    ui_->chkListBMenu->clear();
    for (const QString& legenda : StringListCaption) {
        auto* item = new QListWidgetItem(legenda, ui_->chkListBMenu);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // With no group chosen the list stays fully unchecked.
    if (ui_->DBLookupComboBox1->currentIndex() >= 0)
        CarregarPermissoes(ui_->DBLookupComboBox1->currentData().toInt());
}

void TfrmPermissao::CarregarPermissoes(int grupoId)
{
    for (const LinhaPermissao& l : PermissoesGrupo(grupoId, dm().SQLConectionBaseOstravelt())) {
        const Qt::CheckState estado = l.concedida ? Qt::Checked : Qt::Unchecked;
        if (l.tipo == tipo_permissao::kMenu) {
            // A stored name's position among the names is its row. Names missing from the current
            // menu (-1) or beyond the list are skipped.
            const int posicao = StringListName.indexOf(l.nome);
            if (posicao >= 0 && posicao < ui_->chkListBMenu->count())
                ui_->chkListBMenu->item(posicao)->setCheckState(estado);
        } else if (l.tipo == tipo_permissao::kEtapa) {
            // Only rows whose name is one of the six step names are applied. Rows of any other
            // kind are ignored.
            for (int i = 1; i <= 6; ++i)
                if (l.nome == NomePermissaoEtapa(i))
                    findChild<QCheckBox*>(l.nome)->setChecked(l.concedida);
        }
    }
}

void TfrmPermissao::btnGravarClick()
{
    if (ui_->DBLookupComboBox1->currentIndex() < 0) {
        ui().mostrarAviso(QStringLiteral("Atenção selecione um grupo antes de gravar as permissões"));
        ui_->DBLookupComboBox1->setFocus();
        return;
    }
    const int grupoId = ui_->DBLookupComboBox1->currentData().toInt();
    // A group whose data is 0, or is not a number (toInt gives 0), is left unsaved without a
    // message.
    if (grupoId == 0)
        return;
    QList<LinhaPermissao> linhas;
    // The check list holds the captions in the order of the names.
    for (int i = 0; i < ui_->chkListBMenu->count() && i < StringListName.size(); ++i) {
        const QListWidgetItem* item = ui_->chkListBMenu->item(i);
        linhas << LinhaPermissao{tipo_permissao::kMenu, StringListName.at(i), item->text(),
                                 item->checkState() == Qt::Checked};
    }
    // All six steps are always written, checked or not, so an unticked step is stored as not
    // granted.
    for (int i = 1; i <= 6; ++i) {
        const QCheckBox* etapa = findChild<QCheckBox*>(NomePermissaoEtapa(i));
        linhas << LinhaPermissao{tipo_permissao::kEtapa, NomePermissaoEtapa(i), etapa->text(), etapa->isChecked()};
    }
    try {
        GravarPermissoesGrupo(grupoId, linhas, dm().SQLConectionBaseOstravelt());
    } catch (const ErroBaseConhecimento& e) {
        // Nothing of this save was stored; the window stays with the user's choices.
        ui().mostrarErro(MensagemFalhaScript(e.texto()));
        return;
    }
    // The window closes only after a successful save.
    ui().mostrarInformacao(QStringLiteral("Permissões Gravadas com Sucesso."));
    close();
}

void TfrmPermissao::PermitirTodos1Click()
{
    // Acts on the menu rows only; the step boxes keep their state.
    for (int i = 0; i < ui_->chkListBMenu->count(); ++i)
        ui_->chkListBMenu->item(i)->setCheckState(Qt::Checked);
}

void TfrmPermissao::RetirarTodas1Click()
{
    for (int i = 0; i < ui_->chkListBMenu->count(); ++i)
        ui_->chkListBMenu->item(i)->setCheckState(Qt::Unchecked);
}
