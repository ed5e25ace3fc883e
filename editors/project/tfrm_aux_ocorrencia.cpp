/*
 * Implements the progress window's text memo. The constructor wires a context menu to the memo and
 * the close button to close(); adicionar normalizes line breaks, appends and scrolls; linhas reads
 * the memo back as lines; limpar empties it. Lines appear in the order adicionar is called, and
 * nothing is removed except by limpar.
 */
#include "editors/project/tfrm_aux_ocorrencia.h"

#include "ui_tfrm_aux_ocorrencia.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

TfrmAuxOcorrencia::TfrmAuxOcorrencia(TDMOstravelt& dm, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmAuxOcorrencia>())
{
    ui_->setupUi(this);
    setModal(false);
    setWindowTitle(kCaptionOcorrencias);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenuOcorrencia"));
    menus().SetConfigBasicasPopMenu(menu, nullptr, ui_->MemoOcorrencia);
    connect(ui_->MemoOcorrencia, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(ui_->MemoOcorrencia->mapToGlobal(p)); });
    connect(ui_->btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

TfrmAuxOcorrencia::~TfrmAuxOcorrencia() = default;

QPlainTextEdit* TfrmAuxOcorrencia::MemoOcorrencia() const { return ui_->MemoOcorrencia; }

void TfrmAuxOcorrencia::adicionar(const QString& linha)
{
    QString texto = linha;
    // Windows pairs are replaced first so "\r\n" becomes one break, not two; then any lone "\r"
    // becomes a break, so "a\rb" adds two lines.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ui_->MemoOcorrencia->appendPlainText(texto);
    QScrollBar* barra = ui_->MemoOcorrencia->verticalScrollBar();
    // Moving to the maximum after each append keeps the newest line in view.
    barra->setValue(barra->maximum());
}

void TfrmAuxOcorrencia::limpar() { ui_->MemoOcorrencia->clear(); }

QStringList TfrmAuxOcorrencia::linhas() const
{
    const QString texto = ui_->MemoOcorrencia->toPlainText();
    // An empty memo yields an empty list instead of split's single empty string; a memo holding
    // "a\nb" yields two lines.
    return texto.isEmpty() && ui_->MemoOcorrencia->document()->blockCount() <= 1 ? QStringList()
                                                                                 : texto.split(QLatin1Char('\n'));
}
