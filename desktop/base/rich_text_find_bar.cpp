/*
 * Builds a find-and-replace bar that works directly on one QTextEdit's document. The constructor
 * lays out the search and replacement fields, the match-case box and the buttons, and wires Return
 * and the clicks to findNext, replace and replaceAll. showFind and showReplace share showBar,
 * which hides the replace controls unless replacing is asked for on an editable editor, and which
 * seeds the search text from the selection. findNext searches from the caret and wraps once to the
 * top, and leaves the match selected. replace only rewrites text when that selection equals the
 * search text, so it relies on a previous findNext.
 */
#include "desktop/base/rich_text_find_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

RichTextFindBar::RichTextFindBar(QTextEdit* editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    setObjectName(QStringLiteral("barraLocalizar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);

    auto* label = new QLabel(QStringLiteral("Localizar:"), this);
    findText_ = new QLineEdit(this);
    findText_->setObjectName(QStringLiteral("edtLocalizar"));
    label->setBuddy(findText_);
    replaceLabel_ = new QLabel(QStringLiteral("Substituir por:"), this);
    replaceText_ = new QLineEdit(this);
    replaceText_->setObjectName(QStringLiteral("edtSubstituir"));
    replaceLabel_->setBuddy(replaceText_);
    matchCase_ = new QCheckBox(QStringLiteral("Diferenciar Maiúsculas"), this);
    matchCase_->setObjectName(QStringLiteral("chkDiferenciarMaiusculas"));
    auto* next = new QPushButton(QStringLiteral("Próximo"), this);
    next->setObjectName(QStringLiteral("btnLocalizarProximo"));
    replace_ = new QPushButton(QStringLiteral("Substituir"), this);
    replace_->setObjectName(QStringLiteral("btnSubstituir"));
    replaceAll_ = new QPushButton(QStringLiteral("Substituir Todos"), this);
    replaceAll_->setObjectName(QStringLiteral("btnSubstituirTodos"));
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("lblResultadoLocalizar"));
    auto* closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("btnFecharLocalizar"));
    closeButton->setText(QStringLiteral("×"));
    closeButton->setToolTip(QStringLiteral("Fechar (Esc)"));
    closeButton->setAutoRaise(true);

    layout->addWidget(label);
    layout->addWidget(findText_, 1);
    layout->addWidget(replaceLabel_);
    layout->addWidget(replaceText_, 1);
    layout->addWidget(matchCase_);
    layout->addWidget(next);
    layout->addWidget(replace_);
    layout->addWidget(replaceAll_);
    layout->addWidget(message_);
    layout->addWidget(closeButton);

    connect(findText_, &QLineEdit::returnPressed, this, [this] { findNext(); });
    connect(replaceText_, &QLineEdit::returnPressed, this, [this] { replace(); });
    connect(next, &QPushButton::clicked, this, [this] { findNext(); });
    connect(replace_, &QPushButton::clicked, this, [this] { replace(); });
    connect(replaceAll_, &QPushButton::clicked, this, [this] { replaceAll(); });
    connect(closeButton, &QToolButton::clicked, this, [this] {
        hide();
        editor_->setFocus();
    });
    // The bar starts hidden until showFind or showReplace shows it.
    hide();
}

void RichTextFindBar::showFind() { showBar(false); }

void RichTextFindBar::showReplace() { showBar(true); }

void RichTextFindBar::showBar(bool replacing)
{
    // The replace controls need both a replace request and an editable editor, so showReplace on a
    // read-only editor gives the plain find bar.
    const bool editable = replacing && !editor_->isReadOnly();
    replaceLabel_->setVisible(editable);
    replaceText_->setVisible(editable);
    replace_->setVisible(editable);
    replaceAll_->setVisible(editable);
    message_->clear();
    const QString selected = editor_->textCursor().selectedText();
    // selectedText puts QChar::ParagraphSeparator between paragraphs, which a one-line field can't
    // hold. So only a selection inside one paragraph seeds the search; otherwise the previous
    // search text stays.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        findText_->setText(selected);
    show();
    findText_->setFocus();
    // Selecting the whole field lets the user type over the seeded text at once.
    findText_->selectAll();
}

QString RichTextFindBar::message() const { return message_->text(); }

bool RichTextFindBar::findNext()
{
    message_->clear();
    const QString text = findText_->text();
    // An empty search returns false and leaves the message blank.
    if (text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags = matchCase_->isChecked() ? QTextDocument::FindCaseSensitively
                                                                   : QTextDocument::FindFlags();
    QTextDocument* document = editor_->document();
    // QTextDocument::find starts after the cursor's selection, so repeated calls step past the
    // match selected last time.
    QTextCursor found = document->find(text, editor_->textCursor(), flags);
    // Wrap once: a second search from position 0. With the caret after the last match this finds
    // the first one, and a single occurrence that is already selected is found again.
    if (found.isNull())
        found = document->find(text, 0, flags);
    if (found.isNull()) {
        message_->setText(QStringLiteral("Texto não encontrado."));
        return false;
    }
    // Setting the found cursor selects the match, which is what selectionMatches checks on the
    // next replace.
    editor_->setTextCursor(found);
    editor_->ensureCursorVisible();
    return true;
}

bool RichTextFindBar::selectionMatches() const
{
    const QString selected = editor_->textCursor().selectedText();
    // Only the case flag is shared with the search: with the box unchecked, a selected "Abc"
    // matches the search text "abc".
    return !selected.isEmpty()
           && selected.compare(findText_->text(), matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive)
                  == 0;
}

void RichTextFindBar::replace()
{
    if (editor_->isReadOnly())
        return;
    // A selection that isn't a match (for example a bare caret) is left alone, so the first click
    // only selects an occurrence and the second replaces it.
    if (selectionMatches())
        editor_->textCursor().insertText(replaceText_->text());
    findNext();
}

int RichTextFindBar::replaceAll()
{
    message_->clear();
    const QString text = findText_->text();
    // Read-only or an empty search returns 0 without any message.
    if (text.isEmpty() || editor_->isReadOnly())
        return 0;
    const QTextDocument::FindFlags flags = matchCase_->isChecked() ? QTextDocument::FindCaseSensitively
                                                                   : QTextDocument::FindFlags();
    QTextDocument* document = editor_->document();
    // A separate cursor opens an edit block around the whole loop, so the insertions made through
    // the found cursors undo as one step.
    QTextCursor edit(document);
    edit.beginEditBlock();
    int count = 0;
    // Each search starts after the text just put in, so a replacement that holds the
    // searched text is never replaced again.
    QTextCursor found = document->find(text, 0, flags);
    // Example: "a" replaced by "aa" in "a a". The first match is at 0, which gives "aa a" with the
    // cursor at 2. The next search from 2 finds the "a" at 3, and then nothing is left, so the
    // count is 2.
    while (!found.isNull()) {
        found.insertText(replaceText_->text());
        ++count;
        found = document->find(text, found, flags);
    }
    edit.endEditBlock();
    message_->setText(count == 0 ? QStringLiteral("Texto não encontrado.")
                                   : QStringLiteral("%1 ocorrência(s) substituída(s).").arg(count));
    return count;
}

// Esc does the same as the close button: it hides the bar and gives focus back to the editor. All
// other keys take the default handling.
void RichTextFindBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        editor_->setFocus();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
