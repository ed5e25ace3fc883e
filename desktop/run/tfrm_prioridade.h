#pragma once
// TfrmPrioridade: the small dialog in which the user picks the thread priority of a run
// (step 6) or of the schedules being created. Tag carries the answer: 0 when it shows,
// 1 after "&Ok" or Enter, 0 after "&Cancel" or Escape; each of them closes it. The
// caller opens it with open() and reads Tag and the chosen priority when it finishes.
// GUI thread only; starts nothing itself.
#include <QDialog>

#include <memory>

class QButtonGroup;
namespace Ui {
class TfrmPrioridade;
}

class TfrmPrioridade : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrioridade(QWidget* parent = nullptr);
    ~TfrmPrioridade() override;

    int Tag() const { return tag_; }
    // The RdGrpPriority index: tpIdle (0) .. tpTimeCritical (6); tpNormal (3) at first.
    int prioridade() const;
    void setPrioridade(int indice);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void responder(int tag);

    std::unique_ptr<Ui::TfrmPrioridade> ui_;
    QButtonGroup* grupo_;
    int tag_ = 0;
};
