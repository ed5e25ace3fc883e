/*
 * Lists one project's documents from the shared dataset cdsConsDocumentos, whose query is set here
 * with the project id as its only parameter. CarregarLista reopens that query; it runs at start,
 * on Atualizar, after a delete and whenever an editor finishes. New and Edit both go through
 * abrirEditor: new passes id 0 and the typed title, while edit passes the row's id and title. Edit
 * and Delete take the row through linhaAtual, which warns and returns -1 when there is none. The
 * standard documents open through programWideWindow under the name frmCadDocPadrao.
 */
#include "editors/project/tfrm_cons_documentacao.h"

#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/text/general_routines.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/kb_dataset_model.h"
#include "desktop/base/program_wide_window.h"
#include "editors/project/tfrm_cad_doc_padrao.h"
#include "editors/project/tfrm_editor_documentos.h"
#include "ui_tfrm_cons_documentacao.h"

#include <QMenu>
#include <QStyle>

TfrmConsDocumentacao::TfrmConsDocumentacao(TDMOstravelt& dm, int iConversao_id, const QString& sNomeCnv,
                                           QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmConsDocumentacao>()), iConv_id_(iConversao_id)
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Consulta Documentação -> ") + Aparar(sNomeCnv));

    const std::pair<QToolButton*, QStyle::StandardPixmap> icones[] = {
        {ui_->btnNovoDoc, QStyle::SP_FileIcon},          {ui_->btnEditarDoc, QStyle::SP_FileDialogContentsView},
        {ui_->btnExcluirDoc, QStyle::SP_TrashIcon},      {ui_->btnDocPadrao, QStyle::SP_FileDialogDetailedView},
        {ui_->btnAtualizar, QStyle::SP_BrowserReload},   {ui_->btnFechar, QStyle::SP_DialogCloseButton}};
    for (const auto& [botao, icone] : icones)
        botao->setIcon(style()->standardIcon(icone));
    // Parented to the button so it is freed with it; this single action is the only route to the
    // standard documents.
    auto* menuPadrao = new QMenu(ui_->btnDocPadrao);
    QAction* padrao = menuPadrao->addAction(QStringLiteral("Documentação Padrão"));
    padrao->setObjectName(QStringLiteral("DocumentacaoPadrao1"));
    ui_->btnDocPadrao->setMenu(menuPadrao);

    KbDataset& lista = dm.datasets().cdsConsDocumentos();
    // The LEFT JOIN keeps a document even when its project row is missing, in which case
    // VESK_CONVERSAO is null. Ordering by id after date keeps documents with the same timestamp in
    // a fixed order.
    lista.setConsulta(QStringLiteral("SELECT FC.VESK_CONVERSAO, FD.VESK_TITULO, FD.VESK_DATA_DOCUMENTO, FD.VESK_DOCUMENTACAO_ID\n"
                                     "FROM VESK_DOCUMENTACAO FD\n"
                                     "LEFT JOIN VESK_CONVERSAO FC ON FC.VESK_CONVERSAO_ID = FD.VESK_CONVERSAO_ID\n"
                                     "WHERE FD.VESK_CONVERSAO_ID = :VESK_CONVERSAO_ID\n"
                                     "ORDER BY FD.VESK_DATA_DOCUMENTO, FD.VESK_DOCUMENTACAO_ID"),
                      {QStringLiteral("VESK_CONVERSAO_ID")});
    modelo_ = new KbDatasetModel(lista, this);
    // The id column is loaded but not shown; EditarDoc and ExcluirDoc read it with valor.
    modelo_->setColumns({QStringLiteral("VESK_TITULO"), QStringLiteral("VESK_CONVERSAO"), QStringLiteral("VESK_DATA_DOCUMENTO")},
                        {QStringLiteral("Nome Documento"), QStringLiteral("Conversão Selecionada"),
                         QStringLiteral("Data/Hora Documento")});
    ui_->cxGridDocumentos->setSourceModel(modelo_);
    ui_->cxGridDocumentos->setEmptyCaption(QStringLiteral("Não há registros de documentos lançados."));

    UiHooks& hooks = ui();
    connect(ui_->btnNovoDoc, &QToolButton::clicked, this, guarded(hooks, [this] { NovoDoc(); }));
    connect(ui_->btnEditarDoc, &QToolButton::clicked, this, guarded(hooks, [this] { EditarDoc(); }));
    connect(ui_->cxGridDocumentos, &GridView::gridDoubleClicked, this, guarded(hooks, [this] { EditarDoc(); }));
    connect(ui_->btnExcluirDoc, &QToolButton::clicked, this, guarded(hooks, [this] { ExcluirDoc(); }));
    connect(padrao, &QAction::triggered, this, guarded(hooks, [this] { DocumentacaoPadrao(); }));
    connect(ui_->btnAtualizar, &QToolButton::clicked, this, guarded(hooks, [this] { CarregarLista(); }));
    // With WA_DeleteOnClose, closing also frees the window.
    connect(ui_->btnFechar, &QToolButton::clicked, this, &QDialog::close);

    CarregarLista();
}

TfrmConsDocumentacao::~TfrmConsDocumentacao() = default;

void TfrmConsDocumentacao::CarregarLista()
{
    KbDataset& lista = dm().datasets().cdsConsDocumentos();
    // The row is taken before reopening so the selection can be restored. For example, row 5 with
    // 3 rows left becomes row 2, and -1 becomes 0.
    const int linha = ui_->cxGridDocumentos->currentSourceRow();
    lista.setParametro(QStringLiteral("VESK_CONVERSAO_ID"), iConv_id_);
    lista.abrir(dm().SQLConectionBaseOstravelt());
    ui_->cxGridDocumentos->bestFitAll();
    if (lista.quantidade() > 0)
        ui_->cxGridDocumentos->setCurrentSourceRow(qBound(0, linha, lista.quantidade() - 1));
}

void TfrmConsDocumentacao::NovoDoc()
{
    const std::optional<QString> titulo = ui().perguntarTexto(QStringLiteral("Informe o Nome do Novo Documento."),
                                                              QStringLiteral("Documento:"),
                                                              QStringLiteral("Novo Documento ") + QString::number(iConv_id_));
    // A cancelled or blank title opens nothing. For example, project 12 proposes "Novo Documento
    // 12".
    if (!titulo || Aparar(*titulo).isEmpty())
        return;
    // The title is passed as typed, not trimmed.
    abrirEditor(0, *titulo);
}

int TfrmConsDocumentacao::linhaAtual(const QString& avisoSemLinhas)
{
    const int linha = ui_->cxGridDocumentos->currentSourceRow();
    // Covers both an empty dataset and a grid with no current row.
    if (dm().datasets().cdsConsDocumentos().quantidade() == 0 || linha < 0) {
        ui().mostrarAviso(avisoSemLinhas);
        return -1;
    }
    return linha;
}

void TfrmConsDocumentacao::EditarDoc()
{
    const int linha = linhaAtual(QStringLiteral("Não há Documento para ser Editado."));
    if (linha < 0)
        return;
    KbDataset& lista = dm().datasets().cdsConsDocumentos();
    abrirEditor(lista.valor(linha, QStringLiteral("VESK_DOCUMENTACAO_ID")).toInt(),
                lista.valor(linha, QStringLiteral("VESK_TITULO")).toString());
}

void TfrmConsDocumentacao::abrirEditor(int documentoId, const QString& titulo)
{
    auto* editor = new TfrmEditorDocumentos(dm(), iConv_id_, documentoId, titulo, this);
    // The list reloads whenever the editor finishes, whether or not anything was saved.
    connect(editor, &QDialog::finished, this, [this] { runGuarded(ui(), [this] { CarregarLista(); }); });
    editor->abrir();
}

void TfrmConsDocumentacao::ExcluirDoc()
{
    const int linha = linhaAtual(QStringLiteral("Não há Documento para ser Excluido."));
    if (linha < 0)
        return;
    KbDataset& lista = dm().datasets().cdsConsDocumentos();
    // The row is checked before asking, so an empty list warns without asking the question.
    if (!ui().perguntar(QStringLiteral("Deseja Realmente Excluir o Documento Selecionado?")))
        return;
    const int id = lista.valor(linha, QStringLiteral("VESK_DOCUMENTACAO_ID")).toInt();
    // The id is bound as the single integer parameter.
    const bool excluido = ExecutarScriptSQL(AmbienteDoModulo(dm()),
                                            QStringLiteral("DELETE FROM VESK_DOCUMENTACAO FC WHERE FC.VESK_DOCUMENTACAO_ID = ?"),
                                            &dm().SQLConectionBaseOstravelt(), {QStringLiteral("ftInteger")}, {id}, false,
                                            false, nullptr, QString(), nullptr, false, true);
    // The list reloads even when the delete fails; the success message appears only when it
    // succeeds.
    CarregarLista();
    if (excluido)
        ui().mostrarInformacao(QStringLiteral("Documento Excluido com Sucesso."));
}

void TfrmConsDocumentacao::DocumentacaoPadrao()
{
    TfrmCadDocPadrao& janela = programWideWindow<TfrmCadDocPadrao>(
        this, QStringLiteral("frmCadDocPadrao"), [this](QWidget* dono) { return new TfrmCadDocPadrao(dm(), dono); });
    janela.open();
}
