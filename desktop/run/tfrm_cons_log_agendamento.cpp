/*
 * Shows a schedule's run log as plain text.
 */
#include "desktop/run/tfrm_cons_log_agendamento.h"

#include "ui_tfrm_cons_log_agendamento.h"

TfrmConsLogAgendamento::TfrmConsLogAgendamento(TDMOstravelt& dm, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmConsLogAgendamento>())
{
    ui_->setupUi(this);
}

TfrmConsLogAgendamento::~TfrmConsLogAgendamento() = default;

void TfrmConsLogAgendamento::setLog(const QString& log)
{
    QString texto = log;
    // CRLF is replaced before lone CRs. In the other order each CRLF would become two line breaks:
    // "a\r\nb\rc" gives three lines, not four.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ui_->RichEdit1->setPlainText(texto);
}

QString TfrmConsLogAgendamento::log() const { return ui_->RichEdit1->toPlainText(); }
