#pragma once
// Find and replace of the rich-text editors: a bar under the text (no dialog) with the
// text to find, the replacement, "Próximo", "Substituir" and "Substituir Todos". A
// search that reaches the end goes on from the top; what happened is said on the bar
// itself. Replacing keeps the format of the text replaced and is one undo step for
// "Substituir Todos". GUI thread only.
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class RichTextFindBar : public QWidget {
    Q_OBJECT
public:
    RichTextFindBar(QTextEdit* editor, QWidget* parent = nullptr);

    // Shows the bar for finding only, or for finding and replacing; the search text
    // starts as the editor's selection when it has one.
    void showFind();
    void showReplace();

    // Selects the next occurrence after the caret (wrapping once); false when there is none.
    bool findNext();
    // Replaces the selected occurrence (when the selection is one) and finds the next.
    void replace();
    // Replaces every occurrence; returns how many.
    int replaceAll();

    QString message() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showBar(bool replacing);
    bool selectionMatches() const;

    QTextEdit* editor_;
    QLineEdit* findText_;
    QLineEdit* replaceText_;
    QCheckBox* matchCase_;
    QPushButton* replace_;
    QPushButton* replaceAll_;
    QLabel* replaceLabel_;
    QLabel* message_;
};
