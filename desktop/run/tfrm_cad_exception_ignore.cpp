/*
 * A record window for the exception messages one project ignores, built on the shared
 * cdsExcecaoIgnorar dataset. The project id is held as the dataset's parameter and applied again
 * on show whenever it differs. A new record starts active ("S") and carries the project id. Saving
 * an insert first counts the project's rows with the same message, ignoring letter case, and
 * refuses the save if any exist.
 */
#include "desktop/run/tfrm_cad_exception_ignore.h"

#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "dbaccess/catalog/catalog_count.h"
#include "desktop/base/kb_dataset_model.h"
#include "ui_tfrm_cad_exception_ignore.h"

TfrmCadExceptionIgnore::TfrmCadExceptionIgnore(TDMOstravelt& dm, int _AVeskConversaoId, QWidget* parent)
    : TfrmPadrao(dm, dm.datasets().cdsExcecaoIgnorar(), parent), ui_(std::make_unique<Ui::TfrmCadExceptionIgnore>()),
      FVeskConversaoId(_AVeskConversaoId)
{
    // The editing fields are built inside the base window's editing area.
    ui_->setupUi(camposEdicao());
    setWindowTitle(QStringLiteral("Ignorar Exceções"));
    model().setColumns({QStringLiteral("VESK_EXCEPTION_IGNORE_MESSAGE"), QStringLiteral("VESK_EXCEPTION_IGNORE_ACTIVE")},
                       {QStringLiteral("Mensagem de Exceção para Ignorar"), QStringLiteral("Ativo?")});
    // The parameter is set before FormCreate, so the first load already holds only this project's
    // rows.
    dataset().setParametro(QStringLiteral("VESK_CONVERSAO_ID"), FVeskConversaoId);
    FormCreate();
}

TfrmCadExceptionIgnore::~TfrmCadExceptionIgnore() = default;

void TfrmCadExceptionIgnore::showEvent(QShowEvent* event)
{
    // Another window may have pointed the shared dataset at another project meanwhile.
    if (dataset().parametro(QStringLiteral("VESK_CONVERSAO_ID")).toInt() != FVeskConversaoId) {
        dataset().setParametro(QStringLiteral("VESK_CONVERSAO_ID"), FVeskConversaoId);
        FormCreate();
    }
    TfrmPadrao::showEvent(event);
}

void TfrmCadExceptionIgnore::btnNovoClick()
{
    TfrmPadrao::btnNovoClick();
    // The defaults are set after the base has started the insert. The checkbox is then ticked to
    // match the stored "S".
    dataset().definir(QStringLiteral("VESK_EXCEPTION_IGNORE_ACTIVE"), QStringLiteral("S"));
    dataset().definir(QStringLiteral("VESK_CONVERSAO_ID"), FVeskConversaoId);
    ui_->DBCheckBox1->setChecked(true);
    ui_->DBEdit2->setFocus();
}

void TfrmCadExceptionIgnore::btnAlterarClick()
{
    TfrmPadrao::btnAlterarClick();
    ui_->DBEdit2->setFocus();
}

void TfrmCadExceptionIgnore::btnGravarClick()
{
    const QString mensagem = ui_->DBEdit2->text();
    // Only inserts with a non-blank message are checked. Edits of existing rows are saved without
    // the duplicate count.
    if (dataset().estado() == KbDataset::Estado::Inserindo && !mensagem.trimmed().isEmpty()) {
        const qint64 existentes = GetQtdRegistros(
            QStringLiteral("VESK_EXCEPTION_IGNORE"), QStringLiteral("Firebird"), &conexao(),
            QStringLiteral("UPPER(VESK_EXCEPTION_IGNORE_MESSAGE) = UPPER(CAST(? AS VARCHAR(500))) AND "
                           "VESK_CONVERSAO_ID = ?"),
            false, nullptr, {mensagem, FVeskConversaoId});
        // A duplicate shows the warning and returns before the base save, so the record stays in
        // insert mode for the user to change.
        if (existentes > 0) {
            ui().mostrarAviso(kAvisoExcecaoDuplicada);
            return;
        }
    }
    TfrmPadrao::btnGravarClick();
}
