#pragma once
// The format bar of every rich-text editor of the program (notes, reminder, dictionary
// comments, documents): font, size, bold, italic, underline, strike-out, colour,
// alignment and indents - what the stored RTF keeps (richtext/). It acts on the selection
// or, without one, on what is typed next, and follows the caret. The colours are a fixed
// palette in a drop-down menu, so no dialog ever opens. GUI thread only.
#include <QToolBar>

class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class QTextEdit;

class RichTextFormatBar : public QToolBar {
    Q_OBJECT
public:
    RichTextFormatBar(QTextEdit* editor, QWidget* parent = nullptr);

    // The indent step of the indent buttons, in document units (half an inch).
    static double indentStep();
    // The palette's colours with their names (the menu items' object names are
    // "acaoCor" + name).
    static const QList<QPair<QString, QColor>>& palette();

    // The bar's actions follow the editor's read-only state.
    void refreshEnabled();

private:
    void addCharacterAction(const char* name, const QString& text, const QKeySequence& key,
                            void (*apply)(QTextCharFormat&, bool), bool (*isOn)(const QTextCharFormat&));
    void addAlignmentActions();
    void addIndentActions();
    void addColourMenu();
    void mergeFormat(const QTextCharFormat& format);
    void showFormat(const QTextCharFormat& format);
    void showAlignment();
    void changeIndent(int steps);

    QTextEdit* editor_;
    QFontComboBox* font_;
    QComboBox* size_;
    QList<QAction*> alignments_;
};
