/*
 * Edits standard documents on the record-maintenance base. While a record is edited, the document
 * lives in the rich-text editor; it is copied into VESK_DOCUMENTO_PADRAO only on save. Each
 * overridden button runs the base step first and then syncs the editor: cleared on new and on
 * cancel, loaded from the record on alter, marked saved after a save that went through. An extra
 * toolbar action replaces the document with a file read from disk.
 */
#include "editors/project/tfrm_cad_doc_padrao.h"

#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/kb_dataset_model.h"
#include "desktop/base/rich_text_editor.h"
#include "desktop/base/rich_text_icons.h"
#include "editors/project/editor_documento.h"
#include "ui_tfrm_cad_doc_padrao.h"

#include <QFile>
#include <QTextEdit>
#include <QToolBar>

namespace {
const QString kDocumentoPadrao = QStringLiteral("VESK_DOCUMENTO_PADRAO");
// 16 × 1024 × 1024 = 16,777,216 bytes; a larger file is refused before any of it is read.
constexpr qint64 kTamanhoMaximoArquivo = 16 * 1024 * 1024;
}  // namespace

TfrmCadDocPadrao::TfrmCadDocPadrao(TDMOstravelt& dm, QWidget* parent)
    : TfrmPadrao(dm, dm.datasets().cdsCadDocPad(), parent), ui_(std::make_unique<Ui::TfrmCadDocPadrao>())
{
    ui_->setupUi(camposEdicao());
    setWindowTitle(QStringLiteral("Cadastro de Documento Padrão"));
    resize(900, 620);
    editor_ = new EditorDocumento(ui(), ui_->pnlDocumento);
    editor_->editor()->textEdit()->setObjectName(QStringLiteral("DBWPRichText1"));
    ui_->pnlDocumento->layout()->addWidget(editor_);
    QToolBar* barra = editor_->editor()->toolBar();
    QAction* abrir = new QAction(richTextIcon(QStringLiteral("open")), QStringLiteral("Abrir Arquivo"), barra);
    abrir->setObjectName(QStringLiteral("acaoAbrirArquivo"));
    // Placed before the toolbar's first action; on an empty toolbar value(0) is null and the
    // action is appended.
    barra->insertAction(barra->actions().value(0), abrir);
    connect(abrir, &QAction::triggered, this, guarded(ui(), [this] { AbrirArquivo(); }));

    model().setColumns({QStringLiteral("VESK_DOCUMENTACAO_PAD_ID"), QStringLiteral("VESK_DOCUMENTACAO_TITULO")},
                       {QStringLiteral("Cód. Doc. Padrão"), QStringLiteral("Titulo Documento Padrão")});
    FormCreate();
}

TfrmCadDocPadrao::~TfrmCadDocPadrao() = default;

void TfrmCadDocPadrao::btnNovoClick()
{
    TfrmPadrao::btnNovoClick();
    editor_->limpar();
    ui_->DBEdit2->setFocus();
}

void TfrmCadDocPadrao::btnAlterarClick()
{
    TfrmPadrao::btnAlterarClick();
    // If the base refused to enter edit mode, the editor keeps what it shows.
    if (!editando())
        return;
    editor_->carregar(dataset().atual(kDocumentoPadrao).toString());
    ui_->DBEdit2->setFocus();
}

void TfrmCadDocPadrao::btnGravarClick()
{
    // An old-format document that was not converted keeps what is stored.
    if (editando() && editor_->alterado())
        dataset().definir(kDocumentoPadrao, editor_->rtf());
    TfrmPadrao::btnGravarClick();
    // Only when the base left edit mode, meaning the save went through, is the editor marked
    // saved; otherwise its changes stay pending for another try.
    if (!editando())
        editor_->marcarSalvo();
}

void TfrmCadDocPadrao::btnCancelarClick()
{
    TfrmPadrao::btnCancelarClick();
    editor_->limpar();
}

void TfrmCadDocPadrao::AbrirArquivo()
{
    // Allowed only while editing, since the editor's content reaches the record only on save.
    if (!editando())
        return;
    const QString caminho = ui().escolherArquivoAbrir(QStringLiteral("Abrir Documento"),
                                                      QStringLiteral("Documentos (*.rtf *.txt);;Todos os Arquivos (*)"),
                                                      QString());
    if (caminho.isEmpty())
        return;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        ui().mostrarErro(QStringLiteral("Não foi possível abrir o arquivo: ") + arquivo.errorString());
        return;
    }
    // The size comes from the open file, so an oversized file is refused without reading it.
    if (arquivo.size() > kTamanhoMaximoArquivo) {
        ui().mostrarAviso(QStringLiteral("O arquivo é grande demais para um documento padrão (mais de 16 MB)."));
        return;
    }
    const QByteArray bytes = arquivo.readAll();
    // Leading whitespace is ignored when detecting RTF; any other content is taken as UTF-8 plain
    // text.
    if (bytes.trimmed().startsWith("{\\rtf"))
        editor_->substituir(QString::fromLatin1(bytes));   // RTF is 7-bit text; \'hh carries the rest
    else
        editor_->substituirTextoSimples(QString::fromUtf8(bytes));
}
