/*
 * Edits one project document kept as RTF text in the data module's cdsDocumento dataset. The
 * constructor builds the rich-text editor, adds save, standard-document and close actions to its
 * toolbar, and loads the row with the given id. SalvarDocumento edits the loaded row, or inserts a
 * new one with the project id and title when none was loaded, and then posts it. FecharDocumento
 * runs that save under runGuarded and closes only when it returns true; reject sends the window's
 * own close through it. CarregarDocumentoPadrao opens a picker, and when the picker closes,
 * AplicarDocumentoPadrao reads the chosen standard text into the editor.
 */
#include "editors/project/tfrm_editor_documentos.h"

#include "common/kb/kb_dataset.h"
#include "common/repository/project_repository_query.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/text/general_routines.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/rich_text_editor.h"
#include "desktop/base/rich_text_icons.h"
#include "editors/project/editor_documento.h"
#include "editors/project/tfrm_cons_doc_padrao.h"
#include "ui_tfrm_editor_documentos.h"

#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace {
// Column holding the RTF text; it is read on load and written by both save paths.
const QString kVeskDocumento = QStringLiteral("VESK_DOCUMENTO");
}  // namespace

TfrmEditorDocumentos::TfrmEditorDocumentos(TDMOstravelt& dm, int iConversao_id, int iDocumentacao_id,
                                           const QString& sTituto_Documento, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmEditorDocumentos>()), iConversao_id(iConversao_id),
      sTitulo_doc(Aparar(sTituto_Documento))
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Editando Documento: ") + sTitulo_doc);
    editor_ = new EditorDocumento(ui(), ui_->pnlEditor);
    editor_->editor()->textEdit()->setObjectName(QStringLiteral("WPRichText1"));
    // The document window is already as large as the screen.
    editor_->editor()->setLargeEditorEnabled(false);
    // Set after the window title so the large editor shows the same "Editando Documento: " text.
    editor_->editor()->setLargeEditorTitle(windowTitle());
    ui_->pnlEditor->layout()->addWidget(editor_);

    QToolBar* barra = editor_->editor()->toolBar();
    barra->addSeparator();
    // The document's own commands, with their texts beside the icons.
    const auto acao = [&](const char* nome, const QString& dica, const char* icone, auto comando) {
        QAction* a = barra->addAction(richTextIcon(QLatin1String(icone)), dica);
        a->setObjectName(QLatin1String(nome));
        a->setToolTip(dica);
        // The cast is null when the bar has no button for the action, and then the style is left
        // as it is.
        if (auto* botao = qobject_cast<QToolButton*>(barra->widgetForAction(a)))
            botao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Every toolbar command runs through guarded with the window's ui hooks, the same wrapper
        // FecharDocumento uses through runGuarded.
        connect(a, &QAction::triggered, this, guarded(ui(), comando));
    };
    acao("acaoSalvarDocumento", QStringLiteral("Salvar Documento"), "save", [this] { SalvarDocumento(); });
    acao("acaoCarregarDocPadrao", QStringLiteral("Carregar Documento Padrão."), "template",
         [this] { CarregarDocumentoPadrao(); });
    acao("acaoFecharDocumento", QStringLiteral("Fechar Documento."), "close", [this] { FecharDocumento(); });

    // For id 0 the query finds no row, so the editor starts empty and the first save inserts.
    CarregarDocumento(iDocumentacao_id);
}

TfrmEditorDocumentos::~TfrmEditorDocumentos() = default;

void TfrmEditorDocumentos::abrir()
{
    // open() made to show maximised: modal to the window that opened it.
    setWindowModality(Qt::WindowModal);
    showMaximized();
}

void TfrmEditorDocumentos::showEvent(QShowEvent* event)
{
    TfrmComum::showEvent(event);
    // The base centres a window the first time it shows, which would undo the maximising.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmEditorDocumentos::CarregarDocumento(int iDocumentacao_id)
{
    KbDataset& documento = dm().datasets().cdsDocumento();
    documento.setConsulta(QStringLiteral("SELECT FD.VESK_DOCUMENTACAO_ID, FD.VESK_CONVERSAO_ID, FD.VESK_TITULO, "
                                         "FD.VESK_DOCUMENTO\n"
                                         "FROM VESK_DOCUMENTACAO FD\n"
                                         "WHERE FD.VESK_DOCUMENTACAO_ID = :VESK_DOCUMENTACAO_ID"),
                          {QStringLiteral("VESK_DOCUMENTACAO_ID")});
    documento.setParametro(QStringLiteral("VESK_DOCUMENTACAO_ID"), iDocumentacao_id);
    documento.abrir(dm().SQLConectionBaseOstravelt());
    // With no row the editor is loaded with an empty string; that same row count later makes
    // SalvarDocumento choose insert over edit.
    editor_->carregar(documento.quantidade() > 0 ? documento.valor(0, kVeskDocumento).toString() : QString());
}

void TfrmEditorDocumentos::SalvarDocumento()
{
    KbDataset& documento = dm().datasets().cdsDocumento();
    // A write refused before left its row in edit: this save starts afresh.
    if (documento.estado() != KbDataset::Estado::Navegando)
        documento.cancelar();
    // An existing row is written only when the editor changed and the user agrees; a new document
    // is inserted without a question, even with unchanged text.
    if (documento.quantidade() > 0) {
        if (!editor_->alterado()
            || !ui().perguntar(QStringLiteral("Deseja Salvar as Modificações Efetuadas no Documento?")))
            return;
        // Row 0 is the single row that CarregarDocumento loaded by id.
        documento.editar(0);
        documento.definir(kVeskDocumento, editor_->rtf());
    } else {
        documento.inserir();
        documento.definir(QStringLiteral("VESK_CONVERSAO_ID"), iConversao_id);
        documento.definir(QStringLiteral("VESK_TITULO"), sTitulo_doc);
        documento.definir(kVeskDocumento, editor_->rtf());
    }
    // The data module writes the post to the knowledge base; a refusal is shown there and
    // ends this command, the editor keeping its text.
    documento.postar();
    // This runs only after postar returns, so a refused post leaves the editor still marked as
    // changed and a later save or close asks again.
    editor_->marcarSalvo();
    ui().mostrarInformacao(QStringLiteral("Documento Salvo Com Sucesso."));
}

void TfrmEditorDocumentos::CarregarDocumentoPadrao()
{
    if (!editor_->vazio()
        && !ui().perguntar(QStringLiteral("Atenção ao Carregar Documento Padrão o Documento Abaixo será perdido.\r\n"
                                          "Deseja Continuar?")))
        return;
    // The picker is a child of this window and opens without blocking; its choice arrives through
    // finished.
    auto* seletor = new TfrmConsDocPadrao(dm(), this);
    connect(seletor, &QDialog::finished, this, [this, seletor] {
        // The id is read for any result of the dialog; 0 (nothing chosen) is ignored by
        // AplicarDocumentoPadrao.
        const int escolhido = seletor->DocPadraoSelecionadoId();
        // The handler runs from a signal, so the load is wrapped in runGuarded like the toolbar
        // commands.
        runGuarded(ui(), [this, escolhido] { AplicarDocumentoPadrao(escolhido); });
    });
    seletor->open();
}

void TfrmEditorDocumentos::AplicarDocumentoPadrao(int docPadraoId)
{
    if (docPadraoId == 0)
        return;
    QSqlQuery q = ExecutarNaBase(dm().SQLConectionBaseOstravelt(),
                                 QStringLiteral("SELECT FP.VESK_DOCUMENTO_PADRAO FROM VESK_DOCUMENTACAO_PAD FP\n"
                                                "WHERE FP.VESK_DOCUMENTACAO_PAD_ID = ?"),
                                 {docPadraoId});
    // When no standard row has this id, the editor keeps its current text.
    if (ProximoRegistro(q))
        editor_->substituir(q.value(0).toString());
}

bool TfrmEditorDocumentos::FecharDocumento()
{
    if (!runGuarded(ui(), [this] { SalvarDocumento(); }))
        return false;
    // The base reject is called by name, because this class's reject would call FecharDocumento
    // again.
    TfrmComum::reject();
    return true;
}

// Escape and the window's close both arrive here; the result is dropped, so a failed save simply
// leaves the window open.
void TfrmEditorDocumentos::reject() { FecharDocumento(); }
