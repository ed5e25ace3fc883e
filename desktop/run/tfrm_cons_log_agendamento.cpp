#include "desktop/run/tfrm_cons_log_agendamento.h"

#include <QTextBrowser>
#include <QVBoxLayout>

TfrmConsLogAgendamento::TfrmConsLogAgendamento(TDMOstravelt& dm, QWidget* parent)
    : TfrmComum(dm, parent), RichEdit1(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmConsLogAgendamento"));
    setWindowTitle(QStringLiteral("Consulta Log Execução Conversão"));
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1);
    resize(640, 420);
}

void TfrmConsLogAgendamento::setLog(const QString& log)
{
    QString texto = log;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    RichEdit1->setPlainText(texto);
}

QString TfrmConsLogAgendamento::log() const { return RichEdit1->toPlainText(); }
