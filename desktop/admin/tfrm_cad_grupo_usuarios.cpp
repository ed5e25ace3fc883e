/*
 * Group maintenance built on TfrmPadrao over the cdsGrupoUsuarios dataset. The base class does
 * new, edit, delete and save. This form adds the grid columns and puts focus on the name after new
 * and edit. It also refuses a delete while VESK_USUARIO or VESK_PERMISSAO rows carry the group's
 * id.
 */
#include "desktop/admin/tfrm_cad_grupo_usuarios.h"

#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "dbaccess/catalog/catalog_count.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/kb_dataset_model.h"
#include "ui_tfrm_cad_grupo_usuarios.h"

TfrmCadGrupoUsuarios::TfrmCadGrupoUsuarios(TDMOstravelt& dm, QWidget* parent)
    : TfrmPadrao(dm, dm.datasets().cdsGrupoUsuarios(), parent), ui_(std::make_unique<Ui::TfrmCadGrupoUsuarios>())
{
    ui_->setupUi(camposEdicao());
    setWindowTitle(QStringLiteral("Cadastro Grupo Usuários"));
    model().setColumns({QStringLiteral("VESK_GRUPO_ID"), QStringLiteral("VESK_GRUPO_NOME")},
                       {QStringLiteral("Código"), QStringLiteral("Nome Grupo")});
    resize(520, 380);
    FormCreate();
}

TfrmCadGrupoUsuarios::~TfrmCadGrupoUsuarios() = default;

void TfrmCadGrupoUsuarios::btnNovoClick()
{
    TfrmPadrao::btnNovoClick();
    ui_->edtNome->setFocus();
}

void TfrmCadGrupoUsuarios::btnAlterarClick()
{
    TfrmPadrao::btnAlterarClick();
    ui_->edtNome->setFocus();
}

void TfrmCadGrupoUsuarios::btnExcluirClick()
{
    const int linha = grid()->currentSourceRow();
    // With no open dataset or no valid current row, nothing is deleted and nothing is said.
    if (!dataset().aberto() || linha < 0 || linha >= dataset().quantidade())
        return;
    const int id = dataset().valor(linha, QStringLiteral("VESK_GRUPO_ID")).toInt();
    // An id of 0 skips both checks and goes straight to the base delete.
    if (id != 0) {
        DbConnection& kb = conexao();
        const QString firebird = QStringLiteral("Firebird");
        const QString condicao = QStringLiteral("VESK_GRUPO_ID = ?");
        // The id is bound to the condition's parameter. Users are checked before permissions, so a
        // group with both gets the users warning.
        if (GetQtdRegistros(QStringLiteral("VESK_USUARIO"), firebird, &kb, condicao, false, nullptr, {id}) > 0) {
            ui().mostrarAviso(QStringLiteral("Grupo não pode ser excluído pois à usuários vinculados ao mesmo."));
            return;
        }
        if (GetQtdRegistros(QStringLiteral("VESK_PERMISSAO"), firebird, &kb, condicao, false, nullptr, {id}) > 0) {
            ui().mostrarAviso(
                QStringLiteral("Grupo não pode ser excluído pois já existem permissões vinculados ao mesmo."));
            return;
        }
    }
    TfrmPadrao::btnExcluirClick();
}
