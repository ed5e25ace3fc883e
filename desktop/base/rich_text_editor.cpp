/*
 * Builds a rich-text editor: a QTextEdit with a tool bar, a format bar and a find bar, plus print,
 * preview, page setup, PDF export and an enlarged editor window. layout_ is the page layout shared
 * by printing, PDF and the enlarged editor, changed only by an accepted page setup or an accepted
 * enlarged editor. The read-only state decides which actions are enabled through refreshActions.
 * Dialogs open with open() and free themselves on close, and shared_ptr captures keep each printer
 * alive for its dialog.
 */
#include "desktop/base/rich_text_editor.h"

#include "common/ui/uihooks.h"
#include "desktop/base/rich_text_find_bar.h"
#include "desktop/base/rich_text_format_bar.h"
#include "desktop/base/rich_text_icons.h"
#include "desktop/base/rich_text_printing.h"
#include "desktop/base/tfrm_edit_rich_text.h"

#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Tool bar actions that change the text: off while the editor is read-only.
const char* const kEditingActions[] = {"acaoDesfazer", "acaoRefazer", "acaoRecortar", "acaoColar", "acaoSubstituir"};
}  // namespace

RichTextEditor::RichTextEditor(UiHooks& ui, QWidget* parent)
    : QWidget(parent), ui_(ui), layout_(defaultRichTextPageLayout())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    text_ = new QTextEdit(this);
    text_->setAcceptRichText(true);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tools_ = new QToolBar(this);
    tools_->setObjectName(QStringLiteral("barraFerramentas"));
    tools_->setIconSize(QSize(16, 16));
    tools_->setFocusPolicy(Qt::NoFocus);
    // Format and find bars act on the same text_ as the tool bar.
    format_ = new RichTextFormatBar(text_, this);
    find_ = new RichTextFindBar(text_, this);

    QAction* undo = addTool("acaoDesfazer", QStringLiteral("Desfazer"), QKeySequence::Undo, "undo");
    QAction* redo = addTool("acaoRefazer", QStringLiteral("Refazer"), QKeySequence::Redo, "redo");
    connect(undo, &QAction::triggered, text_, &QTextEdit::undo);
    connect(redo, &QAction::triggered, text_, &QTextEdit::redo);
    // Both undo availability and read-only gate the action; setReadOnly goes through
    // refreshActions, which reads availability again.
    connect(text_, &QTextEdit::undoAvailable, undo, [this, undo](bool available) { undo->setEnabled(available && !isReadOnly()); });
    connect(text_, &QTextEdit::redoAvailable, redo, [this, redo](bool available) { redo->setEnabled(available && !isReadOnly()); });
    tools_->addSeparator();
    connect(addTool("acaoRecortar", QStringLiteral("Recortar"), QKeySequence::Cut, "cut"),
            &QAction::triggered, text_, &QTextEdit::cut);
    connect(addTool("acaoCopiar", QStringLiteral("Copiar"), QKeySequence::Copy, "copy"),
            &QAction::triggered, text_, &QTextEdit::copy);
    connect(addTool("acaoColar", QStringLiteral("Colar"), QKeySequence::Paste, "paste"),
            &QAction::triggered, text_, &QTextEdit::paste);
    connect(addTool("acaoSelecionarTudo", QStringLiteral("Selecionar Tudo"), QKeySequence::SelectAll,
                    "selectAll"),
            &QAction::triggered, text_, &QTextEdit::selectAll);
    tools_->addSeparator();
    connect(addTool("acaoLocalizar", QStringLiteral("Localizar"), QKeySequence(QStringLiteral("Ctrl+F")),
                    "find"),
            &QAction::triggered, find_, &RichTextFindBar::showFind);
    connect(addTool("acaoSubstituir", QStringLiteral("Substituir"), QKeySequence(QStringLiteral("Ctrl+R")),
                    "replace"),
            &QAction::triggered, find_, &RichTextFindBar::showReplace);
    tools_->addSeparator();
    connect(addTool("acaoImprimir", QStringLiteral("Imprimir"), QKeySequence::Print, "print"),
            &QAction::triggered, this, &RichTextEditor::print);
    connect(addTool("acaoVisualizarImpressao", QStringLiteral("Visualizar Impressão"), QKeySequence(),
                    "preview"),
            &QAction::triggered, this, &RichTextEditor::printPreview);
    connect(addTool("acaoConfigurarPagina", QStringLiteral("Configurar Página"), QKeySequence(), "pageSetup"),
            &QAction::triggered, this, &RichTextEditor::pageSetup);
    connect(addTool("acaoExportarPdf", QStringLiteral("Exportar para PDF"), QKeySequence(), "pdf"),
            &QAction::triggered, this, &RichTextEditor::exportPdf);
    tools_->addSeparator();
    connect(addTool("acaoEditorAmpliado", QStringLiteral("Editor Ampliado"), QKeySequence(QStringLiteral("F12")),
                    "large"),
            &QAction::triggered, this, &RichTextEditor::openLargeEditor);

    // The text's own menu (cut, copy, paste ...) with find and replace added.
    text_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built afresh each time and deleted on close; find and replace are the tool bar
    // actions found by name, so they share their shortcuts and enabled state.
    connect(text_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu* menu = text_->createStandardContextMenu(pos);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        for (const char* name : {"acaoLocalizar", "acaoSubstituir"})
            menu->addAction(findChild<QAction*>(QLatin1String(name)));
        menu->popup(text_->viewport()->mapToGlobal(pos));
    });

    layout->addWidget(tools_);
    layout->addWidget(format_);
    layout->addWidget(text_, 1);
    layout->addWidget(find_);
    // Last, because it looks actions up by object name and uses format_; all must exist by then.
    refreshActions();
}

QAction* RichTextEditor::addTool(const char* name, const QString& text, const QKeySequence& key, const char* icon)
{
    // Actions without a key live only on the tool bar. With a key they are also added to this
    // widget so the shortcut fires, and the tooltip shows it, e.g. "Localizar (Ctrl+F)" on Windows
    // or Linux.
    QAction* action = tools_->addAction(richTextIcon(QLatin1String(icon)), text);
    action->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // The keys work in the text and on the bars, not in the rest of the window.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
        addAction(action);
    }
    return action;
}

void RichTextEditor::setReadOnly(bool readOnly)
{
    text_->setReadOnly(readOnly);
    // Links and selection stay usable in a report.
    text_->setTextInteractionFlags(readOnly ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                            : Qt::TextEditorInteraction);
    refreshActions();
}

bool RichTextEditor::isReadOnly() const { return text_->isReadOnly(); }

// Hidden and disabled, so F12 no longer opens the enlarged editor either.
void RichTextEditor::setLargeEditorEnabled(bool enabled)
{
    QAction* action = findChild<QAction*>(QStringLiteral("acaoEditorAmpliado"));
    action->setVisible(enabled);
    action->setEnabled(enabled);
}

void RichTextEditor::refreshActions()
{
    const bool editable = !isReadOnly();
    // All editing actions are set first, then undo and redo are read from the document, so
    // entering edit mode does not enable undo with nothing to undo.
    for (const char* name : kEditingActions)
        if (QAction* action = findChild<QAction*>(QLatin1String(name)))
            action->setEnabled(editable);
    if (editable) {
        findChild<QAction*>(QStringLiteral("acaoDesfazer"))->setEnabled(text_->document()->isUndoAvailable());
        findChild<QAction*>(QStringLiteral("acaoRefazer"))->setEnabled(text_->document()->isRedoAvailable());
    }
    format_->refreshEnabled();
    // A report has nothing to format: the bar goes while the text is read-only.
    format_->setVisible(editable);
}

void RichTextEditor::printTo(QPrinter& printer) const { printRichText(*text_->document(), printer); }

std::shared_ptr<QPrinter> RichTextEditor::newPrinter() const
{
    // Each dialog gets a fresh printer carrying the current layout_, so a cancelled page setup
    // leaves layout_ untouched.
    auto printer = std::make_shared<QPrinter>(QPrinter::ScreenResolution);
    printer->setPageLayout(layout_);
    return printer;
}

void RichTextEditor::openPrintDialog(QDialog* dialog, const char* name, const QString& title,
                                     std::shared_ptr<QPrinter> printer)
{
    dialog->setObjectName(QLatin1String(name));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    // The printer lives as long as the dialog that uses it.
    connect(dialog, &QObject::destroyed, this, [printer] {});
    dialog->open();
}

void RichTextEditor::print()
{
    const auto printer = newPrinter();
    auto* dialog = new QPrintDialog(printer.get(), this);
    // The printer is captured again so printing after acceptance uses the choices made in the
    // dialog.
    connect(dialog, &QDialog::accepted, this, [this, printer] { printTo(*printer); });
    openPrintDialog(dialog, "dlgImprimir", QStringLiteral("Imprimir"), printer);
}

void RichTextEditor::printPreview()
{
    const auto printer = newPrinter();
    auto* dialog = new QPrintPreviewDialog(printer.get(), this);
    connect(dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { printTo(*p); });
    dialog->resize(900, 700);
    openPrintDialog(dialog, "dlgVisualizarImpressao", QStringLiteral("Visualizar Impressão"), printer);
}

void RichTextEditor::pageSetup()
{
    const auto printer = newPrinter();
    auto* dialog = new QPageSetupDialog(printer.get(), this);
    // Only an accepted page setup copies its layout back.
    connect(dialog, &QDialog::accepted, this, [this, printer] { layout_ = printer->pageLayout(); });
    openPrintDialog(dialog, "dlgConfigurarPagina", QStringLiteral("Configurar Página"), printer);
}

void RichTextEditor::exportPdf()
{
    const QString file = ui_.escolherArquivoSalvar(QStringLiteral("Exportar para PDF"),
                                                      QStringLiteral("Arquivo PDF (*.pdf)"), QStringLiteral(".pdf"));
    // An empty name means the save dialog was cancelled; on success the file opens externally.
    if (file.isEmpty())
        return;
    if (!exportRichTextPdf(*text_->document(), file, layout_)) {
        ui_.mostrarErro(QStringLiteral("Não foi possível gravar o arquivo PDF: ") + file);
        return;
    }
    ui_.abrirExterno(QUrl::fromLocalFile(file));
}

void RichTextEditor::openLargeEditor()
{
    auto* window = new TfrmEditRichText(ui_, *text_->document(), isReadOnly(), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // An empty largeTitle_ keeps the window's own title.
    if (!largeTitle_.isEmpty())
        window->setWindowTitle(largeTitle_);
    window->editor()->setPageLayout(layout_);
    connect(window, &QDialog::accepted, this, [this, window] {
        // One undo step in this editor, which now holds changed text.
        QTextCursor cursor(text_->document());
        // The whole text is replaced inside one edit block, so a single undo here restores the
        // previous text; the layout chosen in the enlarged editor is taken back too.
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        cursor.insertFragment(QTextDocumentFragment(&window->document()));
        cursor.endEditBlock();
        text_->document()->setModified(true);
        layout_ = window->editor()->pageLayout();
        emit largeEditorSaved();
    });
    window->open();
}
