#pragma once
// The read-only pop-up viewer of a long text (TAFrm holding the memo TAMem "Memo"): a
// small tool window on the read-only colour, Escape closes it, Ctrl+A selects the whole
// text. Shown window-modal with open() (never a nested event loop) and freed when closed.
#include <QDialog>

class KbDataset;
class QPlainTextEdit;

class TAFrm : public QDialog {
    Q_OBJECT
public:
    TAFrm(const QString& titulo, const QString& texto, QWidget* parent);
    QPlainTextEdit* memo() const { return memo_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPlainTextEdit* memo_;
};

// Shows a text read-only in a new viewer of the given size; returns the viewer.
TAFrm* MostrarTextoSomenteLeitura(QWidget* parent, const QString& titulo, const QString& texto, QSize tamanho);

// MostrarMemoCampo: shows the field of the dataset's row in a 300 x 120 viewer. False,
// and nothing shown, when the dataset has no such row.
bool MostrarMemoCampo(QWidget* parent, const KbDataset& dataset, int linha, const QString& campo,
                      const QString& titulo);
