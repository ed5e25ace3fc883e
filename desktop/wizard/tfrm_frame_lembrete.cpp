/*
 * Holds step 3's reminder editor for a project. GetLembrete loads a project's RTF and records that
 * project's id, and every later save goes to that recorded id, not to whichever project is
 * current. Saves run on focus loss, when the frame hides and when the large editor saves. The
 * document's modified flag decides whether anything is written: it is cleared after a load and
 * after a successful save only.
 */
#include "desktop/wizard/tfrm_frame_lembrete.h"

#include "common/repository/project_repository_reminder.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "common/errors/ostravelt_error.h"
#include "desktop/base/rich_text_editor.h"
#include "richtext/rich_text.h"

#include <QKeyEvent>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmFrameLembrete::TfrmFrameLembrete(TDMOstravelt& dm, QWidget* parent) : TfrmFramePrincipal(dm, parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pnlLembrete = new QFrame(this);
    pnlLembrete->setObjectName(QStringLiteral("pnlLembrete"));
    auto* layoutPainel = new QVBoxLayout(pnlLembrete);
    layoutPainel->setContentsMargins(0, 0, 0, 0);
    // The program's rich-text editor: format bar, find, print and the large editor.
    editorLembrete_ = new RichTextEditor(dm.ui(), pnlLembrete);
    DbRichEditLembrete = editorLembrete_->textEdit();
    DbRichEditLembrete->setObjectName(QStringLiteral("DbRichEditLembrete"));
    // The filter is what saves on focus loss and keeps F2 from the editor.
    DbRichEditLembrete->installEventFilter(this);
    layoutPainel->addWidget(editorLembrete_);
    layout->addWidget(pnlLembrete);
    // "Salvar e Sair" of the large editor saves the reminder at once.
    connect(editorLembrete_, &RichTextEditor::largeEditorSaved, this, [this] { SetLembrete(); });
}

void TfrmFrameLembrete::GetLembrete(int iVeskConversao_id)
{
    DbRichEditLembrete->clear();
    // The id is recorded before loading, so even a failed load leaves saves aimed at this project.
    conversaoCarregada_ = iVeskConversao_id;
    const QString rtf = LerLembreteConversao(iVeskConversao_id, dm().SQLConectionBaseOstravelt());
    const richtext::RtfLoadResult lido = richtext::loadRtf(*DbRichEditLembrete->document(), rtf);
    // Loading sets the document as modified; clearing the flag keeps an untouched reminder from
    // being written back.
    DbRichEditLembrete->document()->setModified(false);
    if (!lido.ok())
        dm().ui().mostrarErro(lido.error);
}

bool TfrmFrameLembrete::SetLembrete(int iVeskConversao_id)
{
    QTextDocument* documento = DbRichEditLembrete->document();
    // Id 0 is what conversaoCarregada_ holds before any GetLembrete, so an editor never loaded
    // writes nothing.
    if (!documento->isModified() || iVeskConversao_id == 0)
        return true;
    try {
        GravarLembreteConversao(iVeskConversao_id, richtext::toRtf(*documento), dm().SQLConectionBaseOstravelt());
    } catch (const std::exception& e) {
        // The text stays on the screen (still changed), so the next chance saves it.
        dm().ui().mostrarErro(QStringLiteral("Ocorreu o Seguinte erro ao Processar Scritp: ") + TextoErro(e));
        return false;
    }
    documento->setModified(false);
    return true;
}

bool TfrmFrameLembrete::SetLembrete()
{
    // The reminder on the screen is the one loaded, whatever project is current now.
    return SetLembrete(conversaoCarregada_);
}

bool TfrmFrameLembrete::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == DbRichEditLembrete) {
        if (evento->type() == QEvent::FocusOut) {
            SetLembrete();
        } else if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2) {
            // F2 is consumed here and never reaches the editor.
            return true;
        }
    }
    return TfrmFramePrincipal::eventFilter(objeto, evento);
}

void TfrmFrameLembrete::hideEvent(QHideEvent* event)
{
    SetLembrete();
    TfrmFramePrincipal::hideEvent(event);
}
