/*
 * Builds the priority dialog: seven radio buttons grouped with ids 0 to 6 in order, plus two
 * buttons and the Enter and Escape keys, every one of which ends in responder. responder stores
 * the answer and closes the dialog with it as the result, and showEvent resets the answer to 0 on
 * each opening, so a stale Ok never survives into the next use.
 */
#include "desktop/run/tfrm_prioridade.h"

#include "ui_tfrm_prioridade.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>

TfrmPrioridade::TfrmPrioridade(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::TfrmPrioridade>()), grupo_(new QButtonGroup(this))
{
    ui_->setupUi(this);
    QRadioButton* const itens[] = {ui_->rbIdle,   ui_->rbLowest,  ui_->rbLower,       ui_->rbNormal,
                                   ui_->rbHigher, ui_->rbHighest, ui_->rbTimeCritical};
    // The group id of each button is its priority index, which prioridade() and setPrioridade use
    // directly.
    for (int i = 0; i < 7; ++i)
        grupo_->addButton(itens[i], i);
    setWindowModality(Qt::WindowModal);
    connect(ui_->btnExecutar, &QPushButton::clicked, this, [this] { responder(1); });
    connect(ui_->btnCancel, &QPushButton::clicked, this, [this] { responder(0); });
    setFixedSize(sizeHint().expandedTo(QSize(330, 170)));
}

TfrmPrioridade::~TfrmPrioridade() = default;

// With no button checked, checkedId is -1 and the normal priority, 3, is returned.
int TfrmPrioridade::prioridade() const { return grupo_->checkedId() < 0 ? 3 : grupo_->checkedId(); }

void TfrmPrioridade::setPrioridade(int indice)
{
    // An index outside 0..6 has no button and is ignored, leaving the current choice.
    if (QAbstractButton* item = grupo_->button(indice))
        item->setChecked(true);
}

void TfrmPrioridade::showEvent(QShowEvent* event)
{
    tag_ = 0;
    QDialog::showEvent(event);
}

void TfrmPrioridade::keyPressEvent(QKeyEvent* event)
{
    // Key preview: Enter answers Ok wherever the focus is (a radio item included).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        responder(1);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        responder(0);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmPrioridade::responder(int tag)
{
    tag_ = tag;
    // Closing with the tag as result makes 1 equal to Accepted and 0 equal to Rejected for the
    // finished signal.
    done(tag);
}
