#include "desktop/base/rich_text_editor.h"

#include "common/ui/uihooks.h"
#include "desktop/base/rich_text_find_bar.h"
#include "desktop/base/rich_text_format_bar.h"
#include "desktop/base/rich_text_printing.h"
#include "desktop/base/tfrm_edit_rich_text.h"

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
    format_ = new RichTextFormatBar(text_, this);
    find_ = new RichTextFindBar(text_, this);

    QAction* desfazer = addTool("acaoDesfazer", QStringLiteral("Desfazer"), QKeySequence::Undo, QStyle::SP_ArrowBack);
    QAction* refazer = addTool("acaoRefazer", QStringLiteral("Refazer"), QKeySequence::Redo, QStyle::SP_ArrowForward);
    connect(desfazer, &QAction::triggered, text_, &QTextEdit::undo);
    connect(refazer, &QAction::triggered, text_, &QTextEdit::redo);
    connect(text_, &QTextEdit::undoAvailable, desfazer, [this, desfazer](bool sim) { desfazer->setEnabled(sim && !isReadOnly()); });
    connect(text_, &QTextEdit::redoAvailable, refazer, [this, refazer](bool sim) { refazer->setEnabled(sim && !isReadOnly()); });
    tools_->addSeparator();
    connect(addTool("acaoRecortar", QStringLiteral("Recortar"), QKeySequence::Cut, QStyle::SP_DialogDiscardButton),
            &QAction::triggered, text_, &QTextEdit::cut);
    connect(addTool("acaoCopiar", QStringLiteral("Copiar"), QKeySequence::Copy, QStyle::SP_FileDialogDetailedView),
            &QAction::triggered, text_, &QTextEdit::copy);
    connect(addTool("acaoColar", QStringLiteral("Colar"), QKeySequence::Paste, QStyle::SP_DialogOkButton),
            &QAction::triggered, text_, &QTextEdit::paste);
    connect(addTool("acaoSelecionarTudo", QStringLiteral("Selecionar Tudo"), QKeySequence::SelectAll,
                    QStyle::SP_FileDialogListView),
            &QAction::triggered, text_, &QTextEdit::selectAll);
    tools_->addSeparator();
    connect(addTool("acaoLocalizar", QStringLiteral("Localizar"), QKeySequence(QStringLiteral("Ctrl+F")),
                    QStyle::SP_FileDialogContentsView),
            &QAction::triggered, find_, &RichTextFindBar::showFind);
    connect(addTool("acaoSubstituir", QStringLiteral("Substituir"), QKeySequence(QStringLiteral("Ctrl+R")),
                    QStyle::SP_BrowserReload),
            &QAction::triggered, find_, &RichTextFindBar::showReplace);
    tools_->addSeparator();
    connect(addTool("acaoImprimir", QStringLiteral("Imprimir"), QKeySequence::Print, QStyle::SP_DriveFDIcon),
            &QAction::triggered, this, &RichTextEditor::print);
    connect(addTool("acaoVisualizarImpressao", QStringLiteral("Visualizar Impressão"), QKeySequence(),
                    QStyle::SP_FileDialogInfoView),
            &QAction::triggered, this, &RichTextEditor::printPreview);
    connect(addTool("acaoConfigurarPagina", QStringLiteral("Configurar Página"), QKeySequence(),
                    QStyle::SP_FileDialogDetailedView),
            &QAction::triggered, this, &RichTextEditor::pageSetup);
    connect(addTool("acaoExportarPdf", QStringLiteral("Exportar para PDF"), QKeySequence(), QStyle::SP_DialogSaveButton),
            &QAction::triggered, this, &RichTextEditor::exportPdf);
    tools_->addSeparator();
    connect(addTool("acaoEditorAmpliado", QStringLiteral("Editor Ampliado"), QKeySequence(QStringLiteral("F12")),
                    QStyle::SP_TitleBarMaxButton),
            &QAction::triggered, this, &RichTextEditor::openLargeEditor);

    layout->addWidget(tools_);
    layout->addWidget(format_);
    layout->addWidget(text_, 1);
    layout->addWidget(find_);
    refreshActions();
}

QAction* RichTextEditor::addTool(const char* name, const QString& text, const QKeySequence& key,
                                 QStyle::StandardPixmap icon)
{
    QAction* acao = tools_->addAction(style()->standardIcon(icon), text);
    acao->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) {
        acao->setShortcut(key);
        // The keys work in the text and on the bars, not in the rest of the window.
        acao->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        acao->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
        addAction(acao);
    }
    return acao;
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

void RichTextEditor::setLargeEditorEnabled(bool enabled)
{
    QAction* acao = findChild<QAction*>(QStringLiteral("acaoEditorAmpliado"));
    acao->setVisible(enabled);
    acao->setEnabled(enabled);
}

void RichTextEditor::refreshActions()
{
    const bool editavel = !isReadOnly();
    for (const char* nome : kEditingActions)
        if (QAction* acao = findChild<QAction*>(QLatin1String(nome)))
            acao->setEnabled(editavel);
    if (editavel) {
        findChild<QAction*>(QStringLiteral("acaoDesfazer"))->setEnabled(text_->document()->isUndoAvailable());
        findChild<QAction*>(QStringLiteral("acaoRefazer"))->setEnabled(text_->document()->isRedoAvailable());
    }
    format_->refreshEnabled();
}

void RichTextEditor::printTo(QPrinter& printer) const { printRichText(*text_->document(), printer); }

void RichTextEditor::print()
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(layout_);
    auto* dialogo = new QPrintDialog(printer.get(), this);
    dialogo->setObjectName(QStringLiteral("dlgImprimir"));
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->setWindowTitle(QStringLiteral("Imprimir"));
    // The printer lives as long as the dialog's answer needs it.
    connect(dialogo, &QDialog::accepted, this, [this, printer] { printTo(*printer); });
    connect(dialogo, &QObject::destroyed, this, [printer] {});
    dialogo->open();
}

void RichTextEditor::printPreview()
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(layout_);
    auto* dialogo = new QPrintPreviewDialog(printer.get(), this);
    dialogo->setObjectName(QStringLiteral("dlgVisualizarImpressao"));
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->setWindowTitle(QStringLiteral("Visualizar Impressão"));
    connect(dialogo, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { printTo(*p); });
    connect(dialogo, &QObject::destroyed, this, [printer] {});
    dialogo->resize(900, 700);
    dialogo->open();
}

void RichTextEditor::pageSetup()
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(layout_);
    auto* dialogo = new QPageSetupDialog(printer.get(), this);
    dialogo->setObjectName(QStringLiteral("dlgConfigurarPagina"));
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->setWindowTitle(QStringLiteral("Configurar Página"));
    connect(dialogo, &QDialog::accepted, this, [this, printer] { layout_ = printer->pageLayout(); });
    connect(dialogo, &QObject::destroyed, this, [printer] {});
    dialogo->open();
}

void RichTextEditor::exportPdf()
{
    const QString arquivo = ui_.escolherArquivoSalvar(QStringLiteral("Exportar para PDF"),
                                                      QStringLiteral("Arquivo PDF (*.pdf)"), QStringLiteral(".pdf"));
    if (arquivo.isEmpty())
        return;
    if (!exportRichTextPdf(*text_->document(), arquivo, layout_)) {
        ui_.mostrarErro(QStringLiteral("Não foi possível gravar o arquivo PDF: ") + arquivo);
        return;
    }
    ui_.abrirExterno(QUrl::fromLocalFile(arquivo));
}

void RichTextEditor::openLargeEditor()
{
    auto* janela = new TfrmEditRichText(ui_, *text_->document(), isReadOnly(), this);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    if (!largeTitle_.isEmpty())
        janela->setWindowTitle(largeTitle_);
    janela->editor()->setPageLayout(layout_);
    connect(janela, &QDialog::accepted, this, [this, janela] {
        // One undo step in this editor, which now holds changed text.
        QTextCursor cursor(text_->document());
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        cursor.insertFragment(QTextDocumentFragment(&janela->document()));
        cursor.endEditBlock();
        text_->document()->setModified(true);
        layout_ = janela->editor()->pageLayout();
        emit largeEditorSaved();
    });
    janela->open();
}
