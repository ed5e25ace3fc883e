/*
 * A test record window over cdsExcecaoIgnorar limited to one project: the constructor lays out the
 * edit panel, names the two grid columns, binds the project parameter and then calls FormCreate,
 * and each new record is stamped with the project id.
 */
#include "tests/support/sample_record_window.h"

#include "common/runtime/dm_ostravelt.h"
#include "desktop/base/kb_dataset_model.h"
#include "ui_sample_record_window.h"

SampleRecordWindow::SampleRecordWindow(TDMOstravelt& dm, int projeto, QWidget* parent)
    : TfrmPadrao(dm, dm.datasets().cdsExcecaoIgnorar(), parent), ui_(std::make_unique<Ui::SampleRecordWindow>()),
      projeto_(projeto)
{
    ui_->setupUi(camposEdicao());
    setWindowTitle(QStringLiteral("Exceções a Ignorar"));
    model().setColumns({QStringLiteral("VESK_EXCEPTION_IGNORE_MESSAGE"), QStringLiteral("VESK_EXCEPTION_IGNORE_ACTIVE")},
                       {QStringLiteral("Mensagem"), QStringLiteral("Ativa")});
    // Set before FormCreate, so the parameter is already in place when FormCreate runs.
    dataset().setParametro(QStringLiteral("VESK_CONVERSAO_ID"), projeto_);
    FormCreate();
}

SampleRecordWindow::~SampleRecordWindow() = default;

void SampleRecordWindow::btnNovoClick()
{
    TfrmPadrao::btnNovoClick();
    // Runs after the base has created the new record, so the project id lands on that record.
    dataset().definir(QStringLiteral("VESK_CONVERSAO_ID"), projeto_);
}
