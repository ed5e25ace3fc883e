/*
 * Holds a RichTextEditor under a hidden warning bar. mostrarFormatoAntigo sets three things
 * together: the protection flag, the bar's visibility and read-only mode. Every loading path
 * starts from limpar(), which lifts the protection. carregar() puts it back for old-format
 * documents, and only converterFormatoAntigo or a substitution lifts it again. Loads end with the
 * document marked unmodified, and substitutions end marked modified.
 */
#include "editors/project/editor_documento.h"

#include "common/ui/uihooks.h"
#include "desktop/base/rich_text_editor.h"
#include "editors/project/documento_antigo.h"
#include "richtext/rich_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

EditorDocumento::EditorDocumento(UiHooks& ui, QWidget* parent) : QWidget(parent), ui_(ui)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    aviso_ = new QWidget(this);
    aviso_->setObjectName(QStringLiteral("pnlFormatoAntigo"));
    aviso_->setStyleSheet(QStringLiteral("#pnlFormatoAntigo { background-color: #FFF4CE; border-bottom: 1px solid #e0c36a; }"));
    // A plain QWidget paints a style sheet background only with this attribute.
    aviso_->setAttribute(Qt::WA_StyledBackground);
    auto* layoutAviso = new QHBoxLayout(aviso_);
    layoutAviso->setContentsMargins(8, 6, 8, 6);
    textoAviso_ = new QLabel(aviso_);
    textoAviso_->setObjectName(QStringLiteral("lblFormatoAntigo"));
    textoAviso_->setWordWrap(true);
    textoAviso_->setText(QStringLiteral(
        "Este documento foi gravado no formato do editor de textos anterior (WPTools), que esta versão não edita. "
        "O texto legível é mostrado abaixo somente para leitura; o documento gravado não é alterado."));
    converter_ = new QPushButton(QStringLiteral("Editar como RTF"), aviso_);
    converter_->setObjectName(QStringLiteral("btnEditarComoRtf"));
    layoutAviso->addWidget(textoAviso_, 1);
    layoutAviso->addWidget(converter_);
    aviso_->hide();

    editor_ = new RichTextEditor(ui, this);
    layout->addWidget(aviso_);
    layout->addWidget(editor_, 1);
    connect(converter_, &QPushButton::clicked, this, [this] { converterFormatoAntigo(); });
}

void EditorDocumento::mostrarFormatoAntigo(bool antigo)
{
    antigo_ = antigo;
    aviso_->setVisible(antigo);
    editor_->setReadOnly(antigo);
}

void EditorDocumento::limpar()
{
    mostrarFormatoAntigo(false);
    editor_->textEdit()->clear();
    editor_->textEdit()->document()->setModified(false);
}

void EditorDocumento::carregar(const QString& armazenado)
{
    limpar();
    QTextEdit* texto = editor_->textEdit();
    // An empty stored text is not old-format, so it takes the RTF path.
    if (DocumentoFormatoAntigo(armazenado)) {
        texto->setPlainText(TextoLegivelDocumentoAntigo(armazenado));
        mostrarFormatoAntigo(true);
    } else {
        const richtext::RtfLoadResult lido = richtext::loadRtf(*texto->document(), armazenado.trimmed());
        if (!lido.ok())
            ui_.mostrarErro(lido.error);
    }
    texto->moveCursor(QTextCursor::Start);
    // setPlainText and loadRtf mark the document as modified, so this is reset here.
    texto->document()->setModified(false);
}

void EditorDocumento::substituir(const QString& armazenado)
{
    carregar(armazenado);
    // The text stays as carregar() showed it, old-format readable text included. It becomes
    // editable and counts as a change, so saving writes it as RTF.
    mostrarFormatoAntigo(false);
    editor_->textEdit()->document()->setModified(true);
}

void EditorDocumento::substituirTextoSimples(const QString& texto)
{
    limpar();
    editor_->textEdit()->setPlainText(texto);
    editor_->textEdit()->moveCursor(QTextCursor::Start);
    editor_->textEdit()->document()->setModified(true);
}

// While protected, nothing counts as changed, whatever the document's flag says.
bool EditorDocumento::alterado() const { return !antigo_ && editor_->textEdit()->document()->isModified(); }

void EditorDocumento::marcarSalvo() { editor_->textEdit()->document()->setModified(false); }

bool EditorDocumento::vazio() const { return editor_->textEdit()->toPlainText().trimmed().isEmpty(); }

QString EditorDocumento::rtf() const { return richtext::toRtf(*editor_->textEdit()->document()); }

void EditorDocumento::converterFormatoAntigo()
{
    if (!antigo_)
        return;
    if (!ui_.perguntar(QStringLiteral("O documento gravado no formato anterior será substituído pelo texto mostrado, "
                                      "em RTF, quando for salvo.\r\nDeseja Continuar?")))
        return;
    // The document's modified flag is not set here, so alterado() turns true only after the user
    // edits the text.
    mostrarFormatoAntigo(false);
    editor_->textEdit()->setFocus();
}
