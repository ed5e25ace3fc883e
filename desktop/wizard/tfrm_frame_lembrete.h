#pragma once
// TfrmFrameLembrete (frmLembrete): step 3, the current project's reminder, a rich text
// kept as RTF in VESK_CONVERSAO_LEMBRETE. Entering the step loads it; it is saved when the
// editor loses the focus, when the frame is hidden and when the program closes on this
// step, but only when it was changed, so an untouched reminder is never rewritten. A save
// that fails is reported and the text stays in the editor, still marked as changed.
// GUI thread only; reads and writes go through the data module's knowledge-base connection.
#include "desktop/base/tfrm_frame_principal.h"

class QTextEdit;
class RichTextEditor;

class TfrmFrameLembrete : public TfrmFramePrincipal {
    Q_OBJECT
public:
    explicit TfrmFrameLembrete(TDMOstravelt& dm, QWidget* parent = nullptr);

    // Empties the editor and loads the project's reminder (a null one leaves it empty).
    void GetLembrete(int iVeskConversao_id);
    // Saves the editor's text into the project's row when it changed; true when nothing
    // was left unsaved.
    bool SetLembrete(int iVeskConversao_id);
    // The same for the current project (closing the program on this step).
    bool SetLembrete();

    QTextEdit* editor() const { return DbRichEditLembrete; }
    // The editor with its bars; its large editor ("Edit Rich Text") writes back here and
    // the reminder is saved at once.
    RichTextEditor* editorRico() const { return editorLembrete_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void hideEvent(QHideEvent* event) override;

private:
    RichTextEditor* editorLembrete_;
    QTextEdit* DbRichEditLembrete;
    int conversaoCarregada_ = 0;
};
