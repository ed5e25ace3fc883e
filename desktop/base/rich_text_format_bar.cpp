/*
 * Builds a format tool bar bound to one QTextEdit: font and size boxes, checkable character
 * toggles, a colour menu, an exclusive alignment group and two indent buttons. Character changes
 * go through mergeFormat into the editor's current character format, so they apply to the
 * selection or, without one, to the next typed text. Alignment and indent change the block formats
 * of the paragraphs under the cursor. In the other direction, the editor's
 * currentCharFormatChanged and cursorPositionChanged signals drive showFormat, showAlignment and
 * each toggle's check state, so the bar follows the caret. No signal here tracks the read-only
 * state, so the owner calls refreshEnabled after changing it.
 */
#include "desktop/base/rich_text_format_bar.h"

#include "desktop/base/rich_text_icons.h"
#include "richtext/rtf_units.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace {

// A 16 by 16 swatch with a 1-pixel gray frame on its outer pixels; both the menu items and the
// button's current colour use it.
QIcon colourIcon(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

}  // namespace

RichTextFormatBar::RichTextFormatBar(QTextEdit* editor, QWidget* parent) : QToolBar(parent), editor_(editor)
{
    setObjectName(QStringLiteral("barraFormato"));
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(16, 16));

    font_ = new QFontComboBox(this);
    font_->setObjectName(QStringLiteral("cmbFonte"));
    font_->setToolTip(QStringLiteral("Fonte"));
    font_->setMaximumWidth(220);
    addWidget(font_);
    // Only the family is set, so the merge keeps every other character property of the selection.
    connect(font_, &QFontComboBox::textActivated, this, [this](const QString& family) {
        QTextCharFormat f;
        f.setFontFamilies({family});
        mergeFormat(f);
    });

    size_ = new QComboBox(this);
    size_->setObjectName(QStringLiteral("cmbTamanho"));
    size_->setToolTip(QStringLiteral("Tamanho da Fonte"));
    size_->setEditable(true);
    for (int s : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72})
        size_->addItem(QString::number(s));
    size_->setMinimumContentsLength(3);
    addWidget(size_);
    connect(size_, &QComboBox::textActivated, this, [this](const QString& text) {
        bool ok = false;
        const double points = text.toDouble(&ok);
        // Text that isn't a number, is zero or below, or is above 1638 is ignored: "13.5" gives
        // 13.5 pt, while "abc" or "0" changes nothing.
        if (!ok || points <= 0 || points > 1638)
            return;
        QTextCharFormat f;
        f.setFontPointSize(points);
        mergeFormat(f);
    });
    addSeparator();

    // Each toggle gets two plain functions: apply writes its property into an empty format and
    // isOn reads it from the caret's format. Bold counts as on from QFont::Bold upward, so heavier
    // weights check the button too.
    addCharacterAction(
        "acaoNegrito", QStringLiteral("N"), QKeySequence::Bold,
        [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); },
        [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; });
    addCharacterAction(
        "acaoItalico", QStringLiteral("I"), QKeySequence::Italic,
        [](QTextCharFormat& f, bool on) { f.setFontItalic(on); }, [](const QTextCharFormat& f) { return f.fontItalic(); });
    addCharacterAction(
        "acaoSublinhado", QStringLiteral("S"), QKeySequence::Underline,
        [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); },
        [](const QTextCharFormat& f) { return f.fontUnderline(); });
    // Strike-out has no standard key, so it gets no shortcut, no key tooltip and is not added to
    // the editor, and its empty key gives its label the struck-out look.
    addCharacterAction(
        "acaoTachado", QStringLiteral("T"), QKeySequence(),
        [](QTextCharFormat& f, bool on) { f.setFontStrikeOut(on); },
        [](const QTextCharFormat& f) { return f.fontStrikeOut(); });
    addColourMenu();
    addSeparator();
    addAlignmentActions();
    addSeparator();
    addIndentActions();

    // The connections come first, then one direct call of each display method, so the bar shows
    // the caret's state before any signal arrives.
    connect(editor_, &QTextEdit::currentCharFormatChanged, this, &RichTextFormatBar::showFormat);
    connect(editor_, &QTextEdit::cursorPositionChanged, this, &RichTextFormatBar::showAlignment);
    showFormat(editor_->currentCharFormat());
    showAlignment();
}

// 720 twips is half an inch (1440 twips per inch), converted by richtext into the document's
// units.
double RichTextFormatBar::indentStep() { return richtext::unitsFromTwips(720); }

const QList<QPair<QString, QColor>>& RichTextFormatBar::palette()
{
    // A static local, built on the first call; this order is the menu order, and each name also
    // becomes part of an object name, e.g. "acaoCorVermelho".
    static const QList<QPair<QString, QColor>> colours{
        {QStringLiteral("Preto"), QColor(0, 0, 0)},         {QStringLiteral("Cinza"), QColor(128, 128, 128)},
        {QStringLiteral("Vermelho"), QColor(192, 0, 0)},    {QStringLiteral("Laranja"), QColor(230, 120, 0)},
        {QStringLiteral("Verde"), QColor(0, 128, 0)},       {QStringLiteral("Azul"), QColor(0, 0, 192)},
        {QStringLiteral("AzulClaro"), QColor(0, 128, 192)}, {QStringLiteral("Roxo"), QColor(128, 0, 128)},
        {QStringLiteral("Marrom"), QColor(128, 64, 0)},
    };
    return colours;
}

void RichTextFormatBar::addCharacterAction(const char* name, const QString& text, const QKeySequence& key,
                                           void (*apply)(QTextCharFormat&, bool), bool (*isOn)(const QTextCharFormat&))
{
    QAction* action = addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(true);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // With WidgetWithChildrenShortcut the key works where the focus is inside a widget that
        // holds the action; adding the action to the editor as well makes it work while typing.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
        // The keys work while typing in the editor, not only on the bar.
        editor_->addAction(action);
    }
    // The label shows its own effect: it is bold for the Bold key, italic for Italic, underlined
    // for Underline, and struck out for the action without a key.
    QFont font = action->font();
    font.setBold(key == QKeySequence::Bold);
    font.setItalic(key == QKeySequence::Italic);
    font.setUnderline(key == QKeySequence::Underline);
    font.setStrikeOut(key.isEmpty());
    action->setFont(font);
    // triggered passes the new check state, so unchecking Bold merges Normal weight and removes
    // bold from the selection.
    connect(action, &QAction::triggered, this, [this, apply](bool on) {
        QTextCharFormat f;
        apply(f, on);
        mergeFormat(f);
    });
    // setChecked emits toggled, not triggered, so following the caret never merges a format back.
    // Using the action as the context ends the connection together with the action.
    connect(editor_, &QTextEdit::currentCharFormatChanged, action,
            [action, isOn](const QTextCharFormat& f) { action->setChecked(isOn(f)); });
}

void RichTextFormatBar::addColourMenu()
{
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("btnCorFonte"));
    button->setToolTip(QStringLiteral("Cor da Fonte"));
    // A click anywhere on the button opens the menu. The icon starts black and then shows the last
    // colour chosen, not the colour at the caret.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setIcon(colourIcon(Qt::black));
    auto* menu = new QMenu(button);
    for (const auto& [name, colour] : palette()) {
        QAction* action = menu->addAction(colourIcon(colour), name);
        action->setObjectName(QStringLiteral("acaoCor") + name);
        // The colour is captured through an init-capture because C++17 lambdas can't capture
        // structured bindings directly.
        connect(action, &QAction::triggered, this, [this, button, colour = colour] {
            QTextCharFormat f;
            f.setForeground(colour);
            mergeFormat(f);
            button->setIcon(colourIcon(colour));
        });
    }
    button->setMenu(menu);
    addWidget(button);
}

void RichTextFormatBar::addAlignmentActions()
{
    // A QActionGroup is exclusive by default, so checking one alignment unchecks the others.
    auto* group = new QActionGroup(this);
    const struct {
        const char* name;
        const char* text;
        Qt::Alignment alignment;
        const char* icon;
    } items[] = {{"acaoAlinharEsquerda", "Alinhar à Esquerda", Qt::AlignLeft, "alignLeft"},
                 {"acaoCentralizar", "Centralizar", Qt::AlignHCenter, "alignCenter"},
                 {"acaoAlinharDireita", "Alinhar à Direita", Qt::AlignRight, "alignRight"},
                 {"acaoJustificar", "Justificar", Qt::AlignJustify, "justify"}};
    for (const auto& item : items) {
        QAction* action = addAction(richTextIcon(QLatin1String(item.icon)), QString::fromUtf8(item.text));
        action->setObjectName(QLatin1String(item.name));
        action->setCheckable(true);
        // The alignment is kept as an int in the action's data so showAlignment can compare it
        // with the paragraph's alignment.
        action->setData(int(item.alignment));
        group->addAction(action);
        alignments_ << action;
        connect(action, &QAction::triggered, this, [this, alignment = item.alignment] {
            QTextBlockFormat f;
            f.setAlignment(alignment);
            // mergeBlockFormat sets the alignment on every paragraph the selection touches and
            // keeps their other block properties.
            editor_->textCursor().mergeBlockFormat(f);
            editor_->setFocus();
        });
    }
}

void RichTextFormatBar::addIndentActions()
{
    QAction* less = addAction(richTextIcon(QStringLiteral("indentLess")), QStringLiteral("Diminuir Recuo"));
    less->setObjectName(QStringLiteral("acaoDiminuirRecuo"));
    connect(less, &QAction::triggered, this, [this] { changeIndent(-1); });
    QAction* more = addAction(richTextIcon(QStringLiteral("indentMore")), QStringLiteral("Aumentar Recuo"));
    more->setObjectName(QStringLiteral("acaoAumentarRecuo"));
    connect(more, &QAction::triggered, this, [this] { changeIndent(1); });
}

void RichTextFormatBar::changeIndent(int steps)
{
    QTextCursor cursor = editor_->textCursor();
    const QTextDocument* document = editor_->document();
    // Example with step s: paragraphs with margins 0, s and 3s, decreased once, become 0, 0 and
    // 2s.
    QTextBlock block = document->findBlock(cursor.selectionStart());
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    // One edit block, so indenting several paragraphs is one undo step.
    cursor.beginEditBlock();
    // Every paragraph of the selection moves by one step; none goes left of the margin.
    while (block.isValid()) {
        QTextCursor blockCursor(block);
        QTextBlockFormat f = block.blockFormat();
        f.setLeftMargin(qMax(0.0, f.leftMargin() + steps * indentStep()));
        // setBlockFormat replaces the whole format, but f was read from the block, so only the
        // left margin changes.
        blockCursor.setBlockFormat(f);
        // Stopping at the end's block includes the paragraph where the selection ends, even when
        // only its start is selected.
        if (block == last)
            break;
        block = block.next();
    }
    cursor.endEditBlock();
    editor_->setFocus();
}

void RichTextFormatBar::mergeFormat(const QTextCharFormat& format)
{
    // The merge goes to the selection or to the format for the next typing, and focus goes back so
    // typing goes on after a click on the bar.
    editor_->mergeCurrentCharFormat(format);
    editor_->setFocus();
}

void RichTextFormatBar::showFormat(const QTextCharFormat& format)
{
    const QFont font = format.font();
    // Signals are blocked while the boxes follow the caret, so nothing reacts to the update as if
    // the user had chosen it.
    font_->blockSignals(true);
    font_->setCurrentFont(font);
    font_->blockSignals(false);
    // An explicit point size wins. Otherwise the font's pointSizeF is used, which is -1 for a
    // pixel-sized font, and the check below then leaves the box empty.
    const double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : font.pointSizeF();
    size_->blockSignals(true);
    size_->setEditText(points > 0 ? QString::number(points) : QString());
    size_->blockSignals(false);
}

void RichTextFormatBar::showAlignment()
{
    // The mask drops the vertical flags. AlignLeading also checks the left button, since both mean
    // left in a left-to-right text.
    const Qt::Alignment current = editor_->alignment() & Qt::AlignHorizontal_Mask;
    for (QAction* action : alignments_) {
        const auto alignment = Qt::Alignment(action->data().toInt());
        action->setChecked(alignment == current || (alignment == Qt::AlignLeft && current == Qt::AlignLeading));
    }
}

void RichTextFormatBar::refreshEnabled()
{
    // Read-only turns every action on the bar off at once, and editable turns them all back on.
    const bool editable = !editor_->isReadOnly();
    // The widgets on the bar (font, size, colour) follow their actions.
    for (QAction* action : actions())
        action->setEnabled(editable);
}
