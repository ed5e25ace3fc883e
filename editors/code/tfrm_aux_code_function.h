#pragma once
// TfrmAuxCodeFunction ("Function Public" / "Function Private"): the editor of one user
// function, a Pascal function that field code may call. A public one (kind 1) belongs to
// no project, a private one (kind 2) to one. Before it is stored the function is compiled
// behind every other user function the project sees, alone in its text, and refused with
// the compiler's messages when it does not compile or breaks another. Opened from the
// field-code editor's function tree, in create or edit mode.
#include "desktop/base/tfrm_comum.h"

#include <QStringList>
#include <memory>

class MemoTexto;
class PascalEditor;
namespace Ui {
class TfrmAuxCodeFunction;
}

enum class TTypeActionFunc { taCreate = 0, taEdit = 1 };

class TfrmAuxCodeFunction : public TfrmComum {
    Q_OBJECT
public:
    // Create mode draws the new function's id at once (GEN_VESK_FUNCOES_ID).
    TfrmAuxCodeFunction(TDMOstravelt& dm, TTypeActionFunc modo, int functionId, int tipo, int convId,
                        QWidget* parent = nullptr);
    ~TfrmAuxCodeFunction() override;

    bool CompilarFuncao();
    bool GravarFuncao();

    PascalEditor* editor() const;
    int FunctionId() const { return FFunctionId; }
    TTypeActionFunc TypeActionFunc() const { return FTypeActionFunc; }
    const QString& FunctionName() const { return FFunctionName; }
    const QString& FunctionHeader() const { return FFunctionHeader; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmAuxCodeFunction> ui_;
    std::unique_ptr<MemoTexto> memo_;
    QStringList FStringList;
    int FFunctionId;
    TTypeActionFunc FTypeActionFunc;
    int FFuncPrivPub;
    int FVeskConvId;
    QString FFunctionName;
    QString FFunctionHeader;
    bool mostrado_ = false;
};
