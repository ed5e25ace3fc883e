/*
 * Hosts a RichTextEditor on a clone of the caller's document. When the text may be edited, the
 * constructor puts a "Salvar e Sair" action, which accepts the dialog, at the front of the tool
 * bar. The caret's line and column follow cursorPositionChanged into the status bar. The dialog
 * takes its size from the outermost main window.
 */
#include "desktop/base/tfrm_edit_rich_text.h"

#include "desktop/base/rich_text_editor.h"
#include "desktop/base/rich_text_icons.h"
#include "ui_tfrm_edit_rich_text.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

TfrmEditRichText::TfrmEditRichText(UiHooks& ui, const QTextDocument& source, bool readOnly, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfrmEditRichText>())
{
    ui_->setupUi(this);
    editor_ = new RichTextEditor(ui, ui_->pnlEditor);
    editor_->setObjectName(QStringLiteral("RichEditAmpliado"));
    // This dialog is itself the large editor, so its editor gets no large-editor command.
    editor_->setLargeEditorEnabled(false);
    ui_->pnlEditor->layout()->addWidget(editor_);

    QTextEdit* texto = editor_->textEdit();
    // The clone is parented to the text edit, which then owns it; the source document stays
    // untouched.
    texto->setDocument(source.clone(texto));
    // The copy starts unmodified, so only the user's own changes mark it as changed.
    texto->document()->setModified(false);
    editor_->setReadOnly(readOnly);

    if (!readOnly) {
        QToolBar* barra = editor_->toolBar();
        auto* salvar = new QAction(richTextIcon(QStringLiteral("save")), QStringLiteral("Salvar e Sair"), barra);
        salvar->setObjectName(QStringLiteral("acaoSalvarSair"));
        // On an empty bar, value(0) gives nullptr and the action is appended. The separator then
        // goes before the action at index 1, that is, right after the new one.
        barra->insertAction(barra->actions().value(0), salvar);
        barra->insertSeparator(barra->actions().value(1));
        // The dialog's main command says what it does.
        if (auto* botao = qobject_cast<QToolButton*>(barra->widgetForAction(salvar)))
            botao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        connect(salvar, &QAction::triggered, this, &QDialog::accept);
    }
    connect(texto, &QTextEdit::cursorPositionChanged, this, &TfrmEditRichText::showCaret);
    // The status bar is filled once here, because no cursor move has happened yet.
    showCaret();
    fitToMainWindow();
}

TfrmEditRichText::~TfrmEditRichText() = default;

const QTextDocument& TfrmEditRichText::document() const { return *editor_->textEdit()->document(); }

void TfrmEditRichText::showCaret()
{
    const QTextCursor cursor = editor_->textEdit()->textCursor();
    ui_->barraStatus->showMessage(
        QStringLiteral("Linha: %1   Coluna: %2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1));
}

void TfrmEditRichText::fitToMainWindow()
{
    QWidget* principal = parentWidget() ? parentWidget()->window() : nullptr;
    // Climbs window parents to the top level, so a dialog opened from another dialog still takes
    // the main window's size.
    while (principal && principal->parentWidget())
        principal = principal->parentWidget()->window();
    if (!principal)
        return;
    QSize tamanho(principal->width() - 5, principal->height() - 10);
    if (const QScreen* tela = principal->screen())
        tamanho = tamanho.boundedTo(tela->availableGeometry().size());
    // When the main window is very small, the size from the .ui is kept.
    if (tamanho.width() > 200 && tamanho.height() > 150)
        resize(tamanho);
}
