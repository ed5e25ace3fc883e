/*
 * Edits the data-dictionary entry of one table on two tab pages. The table comment is loaded from
 * the knowledge base and saved back as RTF through the rich text editor. The column comments live
 * in a ModeloItensDicionario shown by the grid, which is filled only when page 1 is entered. Two
 * flags track column edits: FModifReg decides whether leaving page 1 asks to save, and
 * comentariosPendentes_ decides whether OK saves. OK saves the table comment if its document is
 * modified, then the pending column comments, and stays open only if the column save fails.
 */
#include "editors/dictionary/tfrm_dicionario_dados.h"

#include "common/errors/ostravelt_error.h"
#include "common/repository/project_repository_dictionary.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/text/general_routines.h"
#include "common/text/table_list_line.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/rich_text_editor.h"
#include "editors/dictionary/modelo_itens_dicionario.h"
#include "editors/dictionary/tfrm_teste_integracao.h"
#include "richtext/rich_text.h"
#include "ui_tfrm_dicionario_dados.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTextEdit>

namespace {
const QString kErroGravar = QStringLiteral("Ocorreu o Seguinte erro ao Atualizar Dicionário de Dados: ");
}  // namespace

TfrmDicionarioDados::TfrmDicionarioDados(TDMOstravelt& dm, const QString& _ATabela, const QString& _ATipoBaseOrgDest,
                                         QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmDicionarioDados>()),
      FTabela(LerLinhaListaTabelas(_ATabela).nome)
{
    Q_UNUSED(_ATipoBaseOrgDest)
    ui_->setupUi(this);
    editor_ = new RichTextEditor(ui(), ui_->pnlEditor);
    editor_->textEdit()->setObjectName(QStringLiteral("RichEditDicionario"));
    ui_->pnlEditor->layout()->addWidget(editor_);

    // The model is parented to the window, so Qt deletes it with the window, as it does
    // menuGrade_.
    itens_ = new ModeloItensDicionario(this);
    GridView* grade = ui_->cxGridDicionario;
    grade->setSourceModel(itens_);
    grade->setEmptyCaption(QStringLiteral("Sem Registro"));
    // The Excluido column stays in the model but is never shown, and rows start ordered by
    // Posicao.
    grade->setColumnHidden(ModeloItensDicionario::Excluido, true);
    grade->sortByColumn(ModeloItensDicionario::Posicao, Qt::AscendingOrder);
    grade->horizontalHeader()->setStretchLastSection(true);
    // The filter lets eventFilter see the grid's own key presses so that Enter can move between
    // cells.
    grade->installEventFilter(this);
    // Every comment change sets both flags, but each flag is cleared at a different moment, so one
    // edit can still be pending for OK after the page-leave question was answered.
    connect(itens_, &ModeloItensDicionario::comentarioAlterado, this, [this] {
        FModifReg = true;
        comentariosPendentes_ = true;
    });

    menuGrade_ = new QMenu(this);
    menuGrade_->setObjectName(QStringLiteral("pmGrid"));
    QAction* reaproveitar = menuGrade_->addAction(QStringLiteral("&Reaproveitar Comentários"));
    reaproveitar->setObjectName(QStringLiteral("ReaproveitarComentarios1"));
    connect(reaproveitar, &QAction::triggered, this, guarded(ui(), [this] { ReaproveitarComentarios(); }));
    QAction* teste = menuGrade_->addAction(QStringLiteral("Teste de Integração"));
    teste->setObjectName(QStringLiteral("TestedeIntegracao1"));
    // The integration tests are not offered yet: the item stays hidden.
    teste->setVisible(false);
    connect(teste, &QAction::triggered, this, guarded(ui(), [this] { abrirTesteIntegracao(); }));
    menuGrade_->addSeparator();
    // The menu is configured again for this grid and table on each request, then shown at the
    // clicked point mapped to screen coordinates.
    connect(grade, &QWidget::customContextMenuRequested, this, [this, grade](const QPoint& onde) {
        menus().SetConfigPopMenuGrid(menuGrade_, grade, FTabela, QStringLiteral("Destino"));
        menuGrade_->popup(grade->viewport()->mapToGlobal(onde));
    });

    connect(ui_->cxPageControl1, &QTabWidget::currentChanged, this,
            [this](int pagina) { runGuarded(ui(), [&] { paginaAlterada(pagina); }); });
    connect(ui_->btnOK, &QPushButton::clicked, this, guarded(ui(), [this] { btnOKClick(); }));
    connect(ui_->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    setWindowTitle(QStringLiteral("Dicionário de Dados Tabela ") + FTabela);
    ui_->lblBanda->setText(QStringLiteral("  Comentários Tabela ") + FTabela + QString(147, QLatin1Char(' ')));
    // Only the table comment is read at construction; the grid stays empty until page 1 is first
    // entered.
    CarregarComentarioTabela();
}

TfrmDicionarioDados::~TfrmDicionarioDados() = default;

void TfrmDicionarioDados::showEvent(QShowEvent* event)
{
    TfrmComum::showEvent(event);
    menus().SetConfigPopMenuGrid(menuGrade_, ui_->cxGridDicionario, FTabela, QStringLiteral("Destino"));
}

void TfrmDicionarioDados::CarregarComentarioTabela()
{
    QTextEdit* texto = editor_->textEdit();
    texto->clear();
    // The stored text is trimmed before it is parsed as RTF.
    const QString rtf = Aparar(LerComentarioTabela(FTabela, dm().SQLConectionBaseOstravelt()));
    const richtext::RtfLoadResult lido = richtext::loadRtf(*texto->document(), rtf);
    texto->moveCursor(QTextCursor::Start);
    // The document is marked unmodified after loading, so the load itself does not count as an
    // edit and OK does not save text that was only read.
    texto->document()->setModified(false);
    // On a parse failure the error is shown and whatever was loaded stays in the editor.
    if (!lido.ok())
        ui().mostrarErro(lido.error);
}

bool TfrmDicionarioDados::SalvarComentarioTabela()
{
    QTextDocument* documento = editor_->textEdit()->document();
    try {
        // The whole document is written as RTF. If this throws, the modified flag stays set, so a
        // later OK tries again.
        GravarComentarioTabela(FTabela, richtext::toRtf(*documento), dm().SQLConectionBaseOstravelt());
    } catch (const std::exception& e) {
        ui().mostrarErro(kErroGravar + TextoErro(e));
        return false;
    }
    documento->setModified(false);
    return true;
}

void TfrmDicionarioDados::AbrirComentariosCampos()
{
    const WaitGuard aguarde(ui(), QStringLiteral("Aguarde Consultando Dados..."));
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    int id = GetIdDicionario(FTabela, kb);
    // An id of 0 means the table has no entry yet. If the save below also fails, the second lookup
    // still gives 0 and the grid is emptied instead of synchronised.
    if (id == 0) {
        // The entry is created with the table comment as it stands.
        SalvarComentarioTabela();
        id = GetIdDicionario(FTabela, kb);
    }
    if (id != 0) {
        // The entry is synchronised with the target table's current columns before its items are
        // read, so the grid lists the live columns.
        SincronizarCamposDicionario(dm(), id, LerTabelaDestino(dm(), FTabela));
        itens_->setItens(LerItensDicionario(id, kb));
    } else {
        itens_->setItens({});
    }
    ui_->cxGridDicionario->bestFitAll();
    // The comment cell of the first row becomes current, so typing starts in the only column meant
    // for editing.
    if (itens_->rowCount() > 0)
        ui_->cxGridDicionario->setCurrentIndex(
            ui_->cxGridDicionario->model()->index(0, ModeloItensDicionario::Comentario));
    // Both flags are cleared because the grid now matches the base.
    FModifReg = false;
    comentariosPendentes_ = false;
}

bool TfrmDicionarioDados::SalvarComentariosCampos()
{
    try {
        // The entry id is looked up again at save time. comentariosPendentes_ is cleared only
        // after a successful write, so a failed save stays pending for OK.
        GravarComentariosCampos(GetIdDicionario(FTabela, dm().SQLConectionBaseOstravelt()), itens_->itens(),
                                dm().SQLConectionBaseOstravelt());
    } catch (const std::exception& e) {
        ui().mostrarErro(kErroGravar + TextoErro(e));
        return false;
    }
    comentariosPendentes_ = false;
    return true;
}

void TfrmDicionarioDados::paginaAlterada(int pagina)
{
    const int anterior = paginaAtual_;
    paginaAtual_ = pagina;
    // Page 1 holds the column comments. Each time it is entered the grid is reloaded from the
    // base. A move from page 1 to another page, traced as 1 → 0, runs deixarComentariosCampos.
    if (pagina == 1)
        AbrirComentariosCampos();
    else if (anterior == 1)
        deixarComentariosCampos();
}

void TfrmDicionarioDados::deixarComentariosCampos()
{
    // The open cell editor is committed first, so its text has reached the model and set FModifReg
    // before the flag is tested.
    confirmarEdicaoGrade();
    // Declining leaves comentariosPendentes_ set, so OK still saves those comments unless page 1
    // is entered again, which reloads the grid and clears the flag.
    if (itens_->rowCount() > 0 && FModifReg
        && ui().perguntar(QStringLiteral("Atenção houve alterações nos comentários dos campos.\r\n"
                                         "Deseja Salvar Alterações?")))
        SalvarComentariosCampos();
    FModifReg = false;
}

void TfrmDicionarioDados::confirmarEdicaoGrade()
{
    // A comment still being typed counts: leaving its cell hands it to the model.
    GridView* grade = ui_->cxGridDicionario;
    const QModelIndex atual = grade->currentIndex();
    // Moving the current index away and back makes the view close its cell editor, and the same
    // cell ends up current.
    grade->setCurrentIndex(QModelIndex());
    grade->setCurrentIndex(atual);
}

void TfrmDicionarioDados::ReaproveitarComentarios()
{
    if (!ui().perguntar(QStringLiteral("Atenção esta rotina irá pesquisar no dicionário de dados \r\n"
                                       "os campos sem comentários informados e irá retornar o \r\n"
                                       "último comentário informado. \r\nDeseja Continuar?")))
        return;
    GridView* grade = ui_->cxGridDicionario;
    // The current source row is remembered and restored after the comments are filled in.
    const int atual = grade->currentSourceRow();
    int preenchidos = 0;
    for (int linha = 0; linha < itens_->rowCount(); ++linha) {
        const ItemDicionario& item = itens_->itens().at(linha);
        // Only rows whose trimmed comment is empty are filled. Each one costs a query for the last
        // comment stored under the same field name, and empty results are skipped.
        if (!Aparar(item.comentario).isEmpty())
            continue;
        const QString ultimo = UltimoComentarioCampo(item.campo, dm().SQLConectionBaseOstravelt());
        if (Aparar(ultimo).isEmpty())
            continue;
        itens_->setComentario(linha, ultimo);
        ++preenchidos;
    }
    if (atual >= 0)
        grade->setCurrentSourceRow(atual);
    // The message depends only on whether at least one row was filled.
    if (preenchidos > 0)
        ui().mostrarInformacao(QStringLiteral("Comentários Importados com Sucesso."));
    else
        ui().mostrarInformacao(QStringLiteral("Não à comentários para os campos listados abaixo."));
}

void TfrmDicionarioDados::btnOKClick()
{
    confirmarEdicaoGrade();
    // The table comment is saved only if it was edited. A failure there is reported but does not
    // stop the column save or the close.
    if (editor_->textEdit()->document()->isModified())
        SalvarComentarioTabela();
    // Short-circuit order: the column save runs only when something is pending and rows exist, and
    // its failure returns before accept so the window stays open.
    if (comentariosPendentes_ && itens_->rowCount() > 0 && !SalvarComentariosCampos())
        return;
    accept();
}

void TfrmDicionarioDados::abrirTesteIntegracao()
{
    const int linha = ui_->cxGridDicionario->currentSourceRow();
    // A negative source row means no row is current.
    if (linha < 0)
        return;
    const ItemDicionario& item = itens_->itens().at(linha);
    auto* janela = new TfrmTesteIntegracao(dm(), FTabela, item.campo, item.tipo,
                                           dm().contexto().snapshot().ConversaoAtualId, this);
    // open() shows the dialog without blocking. The dialog deletes itself on close, so no delete
    // is needed here.
    janela->open();
}

bool TfrmDicionarioDados::eventFilter(QObject* objeto, QEvent* evento)
{
    GridView* grade = ui_->cxGridDicionario;
    // While a cell is edited its keys go to the cell's editor, not to the grid.
    if (objeto == grade && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            // Enter goes on to the next cell, as Tab does.
            const QModelIndex atual = grade->currentIndex();
            if (atual.isValid()) {
                const QAbstractItemModel* modelo = grade->model();
                // Enter moves to the next visible column. Past the last column it goes to column 0
                // of the next row, and on the last row it stays on that row. Example: four columns
                // with column 3 hidden and column 2 current in row 5, so coluna goes 3 → 4, which
                // is past the end, and the new cell is row 6, column 0.
                int coluna = atual.column() + 1;
                int linha = atual.row();
                while (coluna < modelo->columnCount() && grade->isColumnHidden(coluna))
                    ++coluna;
                if (coluna >= modelo->columnCount()) {
                    coluna = 0;
                    linha = qMin(linha + 1, modelo->rowCount() - 1);
                }
                grade->setCurrentIndex(modelo->index(linha, coluna));
            }
            // Enter is consumed even when no cell is current.
            return true;
        }
    }
    // All other events go to the base class.
    return TfrmComum::eventFilter(objeto, evento);
}
