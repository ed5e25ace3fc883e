#pragma once
// TfrmEditRichText ("Edit Rich Text"): the large editor of a rich-text editor, opened from
// its tool bar. It works on a copy of the text; "Salvar e Sair" closes it accepted and the
// editor that opened it takes the text back (RichTextEditor::openLargeEditor); Escape and
// the window's close leave the text as it was. It opens as tall as the program's main
// window less 10 pixels and as wide less 5, within the screen. The status bar shows the
// caret's line and column. GUI thread only.
#include <QDialog>
#include <memory>

class QTextDocument;
class RichTextEditor;
class UiHooks;
namespace Ui {
class TfrmEditRichText;
}

class TfrmEditRichText : public QDialog {
    Q_OBJECT
public:
    TfrmEditRichText(UiHooks& ui, const QTextDocument& source, bool readOnly, QWidget* parent = nullptr);
    ~TfrmEditRichText() override;

    RichTextEditor* editor() const { return editor_; }
    const QTextDocument& document() const;

private:
    void showCaret();
    void fitToMainWindow();

    std::unique_ptr<Ui::TfrmEditRichText> ui_;
    RichTextEditor* editor_;
};
