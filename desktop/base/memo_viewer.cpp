/*
 * Builds TAFrm, a tool dialog holding only a frameless, read-only memo on the read-only colour,
 * plus two helpers. One sizes, centres and opens a viewer; the other first checks that the dataset
 * row exists, then shows one of its fields.
 */
#include "desktop/base/memo_viewer.h"

#include "common/kb/kb_dataset.h"
#include "desktop/base/kb_dataset_model.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TAFrm::TAFrm(const QString& titulo, const QString& texto, QWidget* parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("AFrm"));
    // Each viewer the helpers create frees itself on close, so nobody has to delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titulo);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo"));
    memo_->setFrameShape(QFrame::NoFrame);
    memo_->setReadOnly(true);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette p = memo_->palette();
    p.setColor(QPalette::Base, kReadOnlyColor);
    p.setColor(QPalette::Text, Qt::black);
    memo_->setPalette(p);
    memo_->setPlainText(texto);
    // The filter sees key presses before the memo handles them.
    memo_->installEventFilter(this);
    layout->addWidget(memo_);
}

bool TAFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == memo_ && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Modifiers must equal Ctrl exactly; Ctrl+Shift+A is left to the memo.
        if (tecla->key() == Qt::Key_A && tecla->modifiers() == Qt::ControlModifier) {
            memo_->selectAll();
            return true;   // swallowed
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

TAFrm* MostrarTextoSomenteLeitura(QWidget* parent, const QString& titulo, const QString& texto, QSize tamanho)
{
    auto* janela = new TAFrm(titulo, texto, parent);
    janela->resize(tamanho);
    if (parent) {
        const QWidget* topo = parent->window();
        // Centred on the parent's top-level window, not on the parent widget itself.
        janela->move(topo->frameGeometry().center() - janela->rect().center());
    }
    // open() returns at once; the caller gets the viewer while it is still showing.
    janela->open();
    return janela;
}

bool MostrarMemoCampo(QWidget* parent, const KbDataset& dataset, int linha, const QString& campo,
                      const QString& titulo)
{
    // Any row outside 0 .. quantidade-1, or a closed dataset, returns false before a window is
    // made.
    if (!dataset.aberto() || dataset.quantidade() == 0 || linha < 0 || linha >= dataset.quantidade())
        return false;
    MostrarTextoSomenteLeitura(parent, titulo, dataset.valor(linha, campo).toString(), QSize(300, 120));
    return true;
}
