#pragma once
// The rich-text editor of the program's windows (table notes, reminder, dictionary
// comments, documents, standard documents): a tool bar (undo, redo, cut, copy, paste,
// select all, find, replace, print, print preview, page setup, PDF export, the large
// editor), the format bar (rich_text_format_bar.h), the text, and the find bar under it.
// The text is a QTextEdit whose document the window loads and saves as RTF through
// richtext/; this widget neither reads nor writes the knowledge base.
//
// Printing, the preview and the PDF export share one path (printTo). Dialogs of the
// platform's print system open with open(), never exec(); questions and messages go
// through UiHooks. GUI thread only.
#include <QPageLayout>
#include <QWidget>
#include <memory>

class QDialog;
class QPrinter;
class QTextEdit;
class QToolBar;
class RichTextFindBar;
class RichTextFormatBar;
class UiHooks;

class RichTextEditor : public QWidget {
    Q_OBJECT
public:
    RichTextEditor(UiHooks& ui, QWidget* parent = nullptr);

    QTextEdit* textEdit() const { return text_; }
    QToolBar* toolBar() const { return tools_; }
    RichTextFormatBar* formatBar() const { return format_; }
    RichTextFindBar* findBar() const { return find_; }
    UiHooks& ui() const { return ui_; }

    // A read-only editor keeps find, print, preview and export; the format bar, cut,
    // paste, replace and undo are off.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    // Whether the tool bar offers the large editor (on by default).
    void setLargeEditorEnabled(bool enabled);
    // The large editor's caption and whether its "Salvar e Sair" writes back (see
    // TfrmEditRichText). Empty: "Edit Rich Text".
    void setLargeEditorTitle(const QString& title) { largeTitle_ = title; }

    const QPageLayout& pageLayout() const { return layout_; }
    void setPageLayout(const QPageLayout& layout) { layout_ = layout; }

    // The one print path: the document on the printer, with this editor's page layout
    // when the printer has none of its own (see rich_text_printing.h).
    void printTo(QPrinter& printer) const;

    // Commands of the tool bar (public for the windows that add them to menus).
    void print();
    void printPreview();
    void pageSetup();
    void exportPdf();
    void openLargeEditor();

signals:
    // The large editor wrote its text back into this editor.
    void largeEditorSaved();

private:
    QAction* addTool(const char* name, const QString& text, const QKeySequence& key, const char* icon);
    void refreshActions();
    // A printer with this editor's page layout, and a print-system dialog opened modal on it.
    std::shared_ptr<QPrinter> newPrinter() const;
    void openPrintDialog(QDialog* dialog, const char* name, const QString& title, std::shared_ptr<QPrinter> printer);

    UiHooks& ui_;
    QToolBar* tools_;
    RichTextFormatBar* format_;
    QTextEdit* text_;
    RichTextFindBar* find_;
    QPageLayout layout_;
    QString largeTitle_;
};
