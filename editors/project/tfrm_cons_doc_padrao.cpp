/*
 * Picks one row of the shared dataset cdsCadDocPad. The constructor opens the dataset, fits the
 * columns and selects the first row when there is one. Ok, a double click and Enter all go through
 * escolher, which stores the row's id (or 0) and accepts, while Fechar stores 0 and rejects.
 */
#include "editors/project/tfrm_cons_doc_padrao.h"

#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/kb_dataset_model.h"
#include "ui_tfrm_cons_doc_padrao.h"

#include <QKeyEvent>

TfrmConsDocPadrao::TfrmConsDocPadrao(TDMOstravelt& dm, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmConsDocPadrao>())
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    KbDataset& padroes = dm.datasets().cdsCadDocPad();
    modelo_ = new KbDatasetModel(padroes, this);
    modelo_->setColumns({QStringLiteral("VESK_DOCUMENTACAO_PAD_ID"), QStringLiteral("VESK_DOCUMENTACAO_TITULO")},
                        {QStringLiteral("Cód. Doc. Padrão"), QStringLiteral("Titulo Documento Padrão")});
    ui_->cxGridDocPadrao->setSourceModel(modelo_);
    // Lets eventFilter catch Enter on the grid.
    ui_->cxGridDocPadrao->installEventFilter(this);
    runGuarded(ui(), [&] {
        padroes.abrir(dm.SQLConectionBaseOstravelt());
        ui_->cxGridDocPadrao->bestFitAll();
        if (padroes.quantidade() > 0)
            ui_->cxGridDocPadrao->setCurrentSourceRow(0);
    });
    connect(ui_->btnOk, &QPushButton::clicked, this, [this] { escolher(); });
    connect(ui_->cxGridDocPadrao, &GridView::gridDoubleClicked, this, [this] { escolher(); });
    connect(ui_->btnFechar, &QPushButton::clicked, this, [this] {
        selecionado_ = 0;
        reject();
    });
}

TfrmConsDocPadrao::~TfrmConsDocPadrao() = default;

void TfrmConsDocPadrao::escolher()
{
    KbDataset& padroes = dm().datasets().cdsCadDocPad();
    const int linha = ui_->cxGridDocPadrao->currentSourceRow();
    // Without a valid row (for example -1 with no current row) it stores 0 but still accepts, so
    // an accepted result does not guarantee a chosen id.
    selecionado_ = linha >= 0 && linha < padroes.quantidade()
                       ? padroes.valor(linha, QStringLiteral("VESK_DOCUMENTACAO_PAD_ID")).toInt()
                       : 0;
    accept();
}

bool TfrmConsDocPadrao::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ui_->cxGridDocPadrao && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            escolher();
            return true;
        }
    }
    // Every other event goes to the base class.
    return TfrmComum::eventFilter(objeto, evento);
}
