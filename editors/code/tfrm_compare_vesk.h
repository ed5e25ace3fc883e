#pragma once
// TfrmCompareVesk (frmCompareVesk, "Compare"): two texts side by side, line against line,
// after a line-based difference of the two (line_diff.h): added, deleted and modified lines
// coloured and counted in the status bar, "Próxima" and "Anterior" step from one difference
// to the next, F9 compares again, "Fechar" and Esc close. The caller creates it (owner: the
// calling window), sets the four public fields and open()s it; it compares when it first
// shows and frees itself when closed. Used for two saved versions of a table's source SQL
// (step 4) and of a field's code.
#include "desktop/base/tfrm_comum.h"
#include "editors/code/line_diff.h"

#include <QStringList>
#include <memory>

class ModeloComparacao;
class QLabel;
class QTableView;
namespace Ui {
class TfrmCompareVesk;
}

class TfrmCompareVesk : public TfrmComum {
    Q_OBJECT
public:
    explicit TfrmCompareVesk(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmCompareVesk() override;

    // Set by the caller before showing.
    QString _sourceName1;
    QString _sourceName2;
    QString _sourceCode1;
    QString _sourceCode2;

    // FormShow: both texts into the grid, then the comparison (run once, when first shown).
    void FormShow();
    // "&Comparar" (F9): the comparison of the texts shown; nothing unless both have a line.
    void Comparar();
    // "Próxima" / "Anterior": the next or previous difference from the selected row.
    void ProximaClick();
    void AnteriorClick();

    ModeloComparacao& modelo() const { return *modelo_; }
    const LineDiff& diff() const { return diff_; }
    QTableView* ResultGrid() const;
    // The status bar panel (0 "-", 1 "+", 2 "~", 3 to 6 the counts).
    QLabel* painel(int indice) const;
    int linhaSelecionada() const;
    void selecionarLinha(int linha);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Desenho;
    void carregarTexto(int texto, const QString& nome, const QString& codigo);
    void limparContagens();
    void ajustarColunas();
    int linhasVisiveis() const;

    std::unique_ptr<Ui::TfrmCompareVesk> ui_;
    ModeloComparacao* modelo_;
    QStringList source1;
    QStringList source2;
    LineDiff diff_;
    QList<QLabel*> paineis_;
    bool mostrado_ = false;
};
