/*
 * Edits the source SQL of the current link, stored in the link's VESK_CONVERSAO_TABELA_ORIGEM
 * field through texto_, with the frame's other pages wired in around the editor. Each user
 * keystroke writes the whole editor text into texto_ as a pending change: Gravar posts it,
 * Cancelar drops it, and Limpar empties it. The carregando_ and modificado_ flags separate
 * programmatic loads from user edits, so entering the tab or changing links keeps an unposted
 * edit. A results panel runs the text as a query, and the history page loads the saved versions
 * for the current table and compares two of them. Tables dragged from the frame's source list are
 * written into the editor.
 */
#include "desktop/wizard/step4/aba_sql_origem.h"

#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/kb_dataset_model.h"
#include "desktop/base/window_routines.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/code/completion_source.h"
#include "editors/code/query_result_panel.h"
#include "editors/code/sql_editor.h"
#include "editors/code/tfrm_compare_vesk.h"
#include "editors/project/tfrm_aux_consulta_dados.h"
#include "editors/project/tfrm_aux_show_fields_target.h"
#include "ui_aba_sql_origem.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {
// The texto_ helper is built on this field of the frame, so the editor's text is read from it and
// written back to it.
const QString kCampoOrigem = QStringLiteral("VESK_CONVERSAO_TABELA_ORIGEM");
// Height in pixels the editor keeps in Splitter2 while the results panel is shown (see
// mostrarResultados).
constexpr int kAlturaEditor = 240;
}  // namespace

AbaSQLOrigem::AbaSQLOrigem(TfrmFrameGetSetSelTablesConv& frame)
    : frame_(frame), ui_(std::make_unique<Ui::AbaSQLOrigem>()), texto_(frame, kCampoOrigem)
{
    QWidget* pagina = frame.pagina(PaginaEtapa4::SQLOrigem);
    conteudo_ = new QWidget(pagina);
    ui_->setupUi(conteudo_);
    pagina->layout()->addWidget(conteudo_);
    TDMOstravelt& dm = frame.modulo();
    UiHooks& ui = frame.ui();

    SqlEditor* editor = ui_->cxDBMemEditorSQL;
    editor->ligar(dm, QStringLiteral("Origem"));
    editor->setTabWidth(4);
    // The frame's callbacks are optional members, so each call checks that the callback is set
    // first.
    editor->aoPrecisarPalavrasChave = [this] {
        if (frame_.AtualizarPalavrasChaveEditor)
            frame_.AtualizarPalavrasChaveEditor();
    };
    // Text-conversion options are refused once the link is finalized: the user is warned and false
    // is returned.
    editor->permitirConversao = [this] {
        if (!frame_.ligacaoFinalizada())
            return true;
        frame_.ui().mostrarAviso(
            QStringLiteral("Só é possivel utilizar as opções de conversão de texto com o Status Não Finalizado. Caso "
                           "queira utilizar essa opção Desmarque o Campo Finalizado na Aba [Tabelas Destino]."));
        return false;
    };
    // mostrarTexto sets carregando_ around its setText, so loads are not taken as edits. Each real
    // edit marks the tab modified and pushes the full text into texto_ at once, so the stored
    // value is pending before Gravar.
    connect(editor, &QsciScintilla::textChanged, this, [this, &ui] {
        if (carregando_)
            return;
        modificado_ = true;
        runGuarded(ui, [this] { texto_.definir(ui_->cxDBMemEditorSQL->text()); });
    });
    // A clicked word opens a data window only when it names a table of the source list (see
    // cxDBMemEditorSQLClick).
    connect(editor, &CodeEditor::nomeClicado, this,
            [this, &ui](const QString& nome) { runGuarded(ui, [this, nome] { cxDBMemEditorSQLClick(nome); }); });
    editor->installEventFilter(this);

    // The editor's own items, before the common ones.
    QMenu* menu = editor->menu();
    // New items are inserted before the menu's first action, so they come above the editor's own
    // items. On an empty menu, value(0) is null and insertAction appends them instead.
    QAction* primeiro = menu->actions().value(0);
    // WidgetShortcut plus addAction on the editor make each shortcut fire only while the editor
    // has focus, besides appearing in the menu.
    auto item = [&](const QString& nome, const QString& texto, const QKeySequence& atalho) {
        auto* a = new QAction(texto, menu);
        a->setObjectName(nome);
        a->setShortcut(atalho);
        a->setShortcutContext(Qt::WidgetShortcut);
        menu->insertAction(primeiro, a);
        editor->addAction(a);
        return a;
    };
    QAction* executar = item(QStringLiteral("ConfigurarCampos1"), QStringLiteral("Executar Script"), QKeySequence(Qt::Key_F9));
    connect(executar, &QAction::triggered, this, guarded(ui, [this] { btnExecutarClick(); }));
    // Kept as a member because definirSomenteLeitura removes its Ctrl+Alt+C shortcut while the
    // link is finalized.
    gravarSQL_ = item(QStringLiteral("GravarSQL"), QStringLiteral("Gravar SQL"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    connect(gravarSQL_, &QAction::triggered, this, guarded(ui, [this] { btnConfirmarClick(); }));
    // The frame's "Variáveis de Entrada": the variables tree, then the editor's keywords again.
    QAction* variaveis = item(QStringLiteral("VariveisdeEntrada1"), QStringLiteral("Variáveis de Entrada"),
                              QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(variaveis, &QAction::triggered, this, guarded(ui, [this] {
                // Only forwards when the frame has that action and it is enabled, so a disabled
                // frame command stays unavailable from here too.
                if (QAction* doFrame = frame_.acao(QStringLiteral("VariaveisdeEntrada1")); doFrame && doFrame->isEnabled())
                    doFrame->trigger();
            }));
    QAction* campos = item(QStringLiteral("MostrarCamposTabelaDestino1"), QStringLiteral("Mostrar Campos Tabela Destino"),
                           QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(campos, &QAction::triggered, this, guarded(ui, [this] { MostrarCamposTabelaDestino1Click(); }));
    // Drags and drops reach the viewport, not the editor, so the viewport is filtered for them.
    // The editor itself is filtered for Escape.
    editor->viewport()->installEventFilter(this);
    // The separator parts the tab's items from the editor's own items.
    menu->insertSeparator(primeiro);

    // The results panel: its tool row stands above the editor.
    PainelResultadoConsulta* painel = ui_->Panel3;
    painel->ligar(dm, QStringLiteral("Origem"));
    // "Executar SQL" is the tab's own (it shows the panel first): the panel's runs nothing.
    painel->textoConsulta = nullptr;
    // The default number of first rows; editingFinished below restores it whenever the field is
    // left blank.
    painel->rxFirst()->setText(QStringLiteral("100"));
    painel->btnExecutar()->setToolTip(QStringLiteral("Executar SQL (F9)"));
    painel->btnAtualizar()->setObjectName(QStringLiteral("BtnAtualizarSQL"));
    painel->btnAtualizar()->setToolTip(QStringLiteral("Atualizar"));
    auto* linha = qobject_cast<QHBoxLayout*>(ui_->Panel4->layout());
    // The panel's tools go into Panel4's row, at the front. Panel4 is disabled in read-only mode,
    // so they are disabled along with the buttons.
    linha->insertWidget(0, painel->barraFerramentas());
    linha->addStretch(1);
    connect(painel->rxFirst(), &QLineEdit::editingFinished, this, [painel] {
        if (painel->rxFirst()->text().trimmed().isEmpty())
            painel->rxFirst()->setText(QStringLiteral("100"));
    });
    connect(painel->btnExecutar(), &QPushButton::clicked, this, guarded(ui, [this] { btnExecutarClick(); }));

    connect(ui_->btnConfirmar, &QPushButton::clicked, this, guarded(ui, [this] { btnConfirmarClick(); }));
    connect(ui_->btnCancelar, &QPushButton::clicked, this, guarded(ui, [this] { btnCancelarClick(); }));
    connect(ui_->btnLimparSQL, &QPushButton::clicked, this, guarded(ui, [this] { btnLimparSQLClick(); }));

    // History: newest first, several rows selectable, the selected version in the memo.
    KbDataset& historico = dm.datasets().cdsQueryHistorico();
    // The model shows three dataset columns under the given headers; the grid's column widths
    // follow the same order.
    historico_ = new KbDatasetModel(historico, conteudo_);
    historico_->setColumns({QStringLiteral("VESK_CONVERSAO_TAB_ORIG_SQL"), QStringLiteral("VESK_ESTACAO_ALTERACAO"),
                            QStringLiteral("VESK_CONVERSAO_DATA_HORA_LOG")},
                           {QStringLiteral("Histórico SQL"), QStringLiteral("Alterado por (Estação/IP)"),
                            QStringLiteral("Data/Hora Histórico")});
    GridView* grade = ui_->cxGridHistorico;
    grade->setSourceModel(historico_);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Extended selection is needed because Compare SQL requires exactly two selected rows.
    grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setColumnWidth(0, 420);
    grade->setColumnWidth(1, 200);
    grade->setColumnWidth(2, 150);
    // The signal gives a dataset row, and -1 clears the memo, so the memo always shows the
    // selected version's SQL.
    connect(grade, &GridView::currentSourceRowChanged, this, [this, &historico](int linhaHistorico) {
        ui_->cxDBMemoHistorico->setPlainText(
            linhaHistorico >= 0 ? historico.valor(linhaHistorico, QStringLiteral("VESK_CONVERSAO_TAB_ORIG_SQL")).toString()
                                : QString());
    });
    auto* comparar = new QAction(QStringLiteral("Compare SQL"), grade);
    comparar->setObjectName(QStringLiteral("CompareSQL1"));
    comparar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // Ctrl+P works while focus is anywhere inside the grid, and the action is also the grid's only
    // context-menu item.
    comparar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grade->addAction(comparar);
    grade->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(comparar, &QAction::triggered, this, guarded(ui, [this] { CompareSQL1Click(); }));
    // The history is reloaded each time its page (index 1) is shown, so it follows the current
    // table.
    connect(ui_->cxPageControlSQLOrigem, &QTabWidget::currentChanged, this, [this, &ui](int p) {
        if (p == 1)
            runGuarded(ui, [this] { abrirHistorico(); });
    });
    mostrarResultados(false);
}

AbaSQLOrigem::~AbaSQLOrigem()
{
    // The panel is closed before the content widget that holds it is deleted.
    ui_->Panel3->fechar();
    delete conteudo_;
}

SqlEditor* AbaSQLOrigem::cxDBMemEditorSQL() const { return ui_->cxDBMemEditorSQL; }
PainelResultadoConsulta* AbaSQLOrigem::Panel3() const { return ui_->Panel3; }
GridView* AbaSQLOrigem::cxGridHistorico() const { return ui_->cxGridHistorico; }
QTabWidget* AbaSQLOrigem::cxPageControlSQLOrigem() const { return ui_->cxPageControlSQLOrigem; }
bool AbaSQLOrigem::painelResultadosVisivel() const { return !ui_->Panel3->isHidden(); }

// The flags make the load invisible to the textChanged handler. Clearing modificado_ afterwards
// means the editor now matches the stored value.
void AbaSQLOrigem::mostrarTexto()
{
    carregando_ = true;
    ui_->cxDBMemEditorSQL->setText(texto_.valor());
    carregando_ = false;
    modificado_ = false;
}

void AbaSQLOrigem::mostrarResultados(bool mostrar)
{
    ui_->Panel3->setVisible(mostrar);
    if (mostrar)
        ui_->Splitter2->setSizes({kAlturaEditor, qMax(100, ui_->Splitter2->height() - kAlturaEditor)});
}

// Always opens on the editor page and reloads the text unless an unposted user edit exists.
// Read-only follows the link's finalized state, and the completion lists are refreshed.
void AbaSQLOrigem::entrar()
{
    WaitGuard aguarde(frame_.ui(), QStringLiteral("Aguarde Atualizando..."));
    ui_->cxPageControlSQLOrigem->setCurrentIndex(0);
    if (!edicaoPendente())
        mostrarTexto();
    definirSomenteLeitura(frame_.ligacaoFinalizada());
    if (frame_.LimparListaCompletarSQL)
        frame_.LimparListaCompletarSQL();
    if (frame_.AtualizarPalavrasChaveEditor)
        frame_.AtualizarPalavrasChaveEditor();
}

void AbaSQLOrigem::paginaTrocada(int novaPagina)
{
    // Any page change closes the target-fields window; leaving this page also hides the results.
    if (camposDestino_)
        camposDestino_->close();
    if (novaPagina != static_cast<int>(PaginaEtapa4::SQLOrigem))
        mostrarResultados(false);
}

// A different link reloads the editor unless the user's edit is still pending, and hides the old
// results.
void AbaSQLOrigem::ligacaoAtualMudou()
{
    if (!edicaoPendente())
        mostrarTexto();
    mostrarResultados(false);
}

// Unlike entrar and ligacaoAtualMudou, a project change reloads the text without checking for a
// pending edit.
void AbaSQLOrigem::projetoMudou()
{
    ui_->Panel3->fechar();
    mostrarResultados(false);
    mostrarTexto();
}

void AbaSQLOrigem::definirSomenteLeitura(bool somenteLeitura)
{
    SqlEditor* editor = ui_->cxDBMemEditorSQL;
    editor->setReadOnly(somenteLeitura);
    // Read-only mode shows a tinted background instead of white.
    editor->setPaper(somenteLeitura ? HexToColor(QStringLiteral("FFFFE0")) : QColor(Qt::white));
    // Without the shortcut, Ctrl+Alt+C cannot post while read-only; the Panel4 buttons are
    // disabled by the next line.
    gravarSQL_->setShortcut(somenteLeitura ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    ui_->Panel4->setEnabled(!somenteLeitura);
}

// Both conditions are needed. After Gravar, modificado_ is false, so a reload is allowed. After a
// load, texto_ may still be pending, but the user did not type.
bool AbaSQLOrigem::edicaoPendente() const
{
    return modificado_ && texto_.pendente();
}

void AbaSQLOrigem::descartarEdicao()
{
    mostrarTexto();
}

void AbaSQLOrigem::btnExecutarClick()
{
    // The panel is shown first so the results of this run are visible.
    mostrarResultados(true);
    // A first-rows field that is not a number counts as 10 (the panel's rule).
    ui_->Panel3->executar(ui_->cxDBMemEditorSQL->text().trimmed());
}

void AbaSQLOrigem::btnConfirmarClick()
{
    // With no target table on the current link, nothing is posted and no question is asked.
    if (frame_.campoAtual(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString().trimmed().isEmpty())
        return;
    UiHooks& ui = frame_.ui();
    if (!ui.perguntar(QStringLiteral("Confirma Gravar o SQL/Tabela Abaixo?")))
        return;
    // SQLOrigemAlterado holds the edit flag only while texto_ posts, then returns to false, so
    // code run by the post can tell whether the user changed the SQL.
    const bool alterado = modificado_;
    frame_.modulo().contexto().alterar([alterado](ContextoExecucao& c) { c.SQLOrigemAlterado = alterado; });
    texto_.postar();
    frame_.modulo().contexto().alterar([](ContextoExecucao& c) { c.SQLOrigemAlterado = false; });
    modificado_ = false;
    frame_.RecarregarCampos = true;
    // The source-side completion forgets the aliases it learned from the old text.
    FonteCompletarSQL::doLado(frame_.modulo(), QStringLiteral("Origem")).esquecerAliases();
}

void AbaSQLOrigem::btnCancelarClick()
{
    // The user is asked only when something is pending; otherwise Cancelar just hides the results
    // and sets the reload flag.
    if (texto_.pendente()) {
        if (!frame_.ui().perguntar(QStringLiteral("Confirma Cancelar o SQL Abaixo?")))
            return;
        texto_.cancelar();
        mostrarTexto();
        if (frame_.LimparListaCompletarSQL)
            frame_.LimparListaCompletarSQL();
    }
    mostrarResultados(false);
    frame_.RecarregarCampos = true;
    FonteCompletarSQL::doLado(frame_.modulo(), QStringLiteral("Origem")).esquecerAliases();
}

void AbaSQLOrigem::btnLimparSQLClick()
{
    texto_.definir(QString());
    mostrarTexto();
    // This must come after mostrarTexto, which clears modificado_; otherwise edicaoPendente would
    // treat the empty text as not the user's.
    modificado_ = true;
    if (frame_.LimparListaCompletarSQL)
        frame_.LimparListaCompletarSQL();
    FonteCompletarSQL::doLado(frame_.modulo(), QStringLiteral("Origem")).esquecerAliases();
}

// The history dataset is reopened with TABELAS_ID set to the current table. The memo is cleared
// because no row is current yet.
void AbaSQLOrigem::abrirHistorico()
{
    mostrarResultados(false);
    KbDataset& ds = historico_->dataset();
    ds.fechar();
    ds.setParametro(QStringLiteral("TABELAS_ID"), frame_.tabelaAtualId());
    ds.abrir(frame_.modulo().SQLConectionBaseOstravelt());
    ui_->cxDBMemoHistorico->clear();
}

TfrmCompareVesk* AbaSQLOrigem::CompareSQL1Click()
{
    GridView* grade = ui_->cxGridHistorico;
    const QModelIndexList linhas = grade->selectionModel()->selectedRows();
    // With any count other than two, the user is warned and null is returned instead of a window.
    if (linhas.size() != 2) {
        frame_.ui().mostrarAviso(QStringLiteral("Selecione somente 2 Registros para fazer o Compare"));
        return nullptr;
    }
    const KbDataset& ds = historico_->dataset();
    auto textoDe = [&](const QModelIndex& i) {
        // The grid sorts through a proxy, so each selected index is mapped to its dataset row
        // before the SQL is read.
        return ds.valor(grade->proxy().mapToSource(i).row(), QStringLiteral("VESK_CONVERSAO_TAB_ORIG_SQL")).toString();
    };
    auto* janela = new TfrmCompareVesk(frame_.modulo(), conteudo_);
    janela->_sourceName1 = QStringLiteral("SQL 1");
    janela->_sourceName2 = QStringLiteral("SQL 2");
    janela->_sourceCode1 = textoDe(linhas[0]);
    janela->_sourceCode2 = textoDe(linhas[1]);
    janela->open();
    return janela;
}

// Only an exact match with a source-list item opens a data window, which deletes itself when
// closed; any other word does nothing.
void AbaSQLOrigem::cxDBMemEditorSQLClick(const QString& palavra)
{
    const QString nome = palavra.trimmed();
    ListaTabelasEtapa4* origem = frame_.lstBoxTablesOrigem();
    for (int i = 0; i < origem->count(); ++i)
        if (ListaTabelasEtapa4::nomeDoItem(origem->item(i)) == nome) {
            auto* janela = new TfrmAuxConsultaDados(frame_.modulo(), nome, QStringLiteral("Origem"), conteudo_);
            janela->setAttribute(Qt::WA_DeleteOnClose);
            janela->open();
            return;
        }
}

TfrmAuxShowFieldsTarget* AbaSQLOrigem::MostrarCamposTabelaDestino1Click()
{
    // Only one target-fields window exists at a time, built from the current target table and the
    // editor's text.
    if (camposDestino_)
        camposDestino_->close();
    camposDestino_ = new TfrmAuxShowFieldsTarget(
        frame_.modulo(), frame_.campoAtual(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString().trimmed(),
        ui_->cxDBMemEditorSQL->text(), conteudo_);
    camposDestino_->show();
    return camposDestino_;
}

void AbaSQLOrigem::soltarTabelaOrigem(const QString& textoItem, const QPoint& ponto)
{
    soltarNomeTabelaOrigem(ListaTabelasEtapa4::nomeTabela(textoItem), ponto);
}

void AbaSQLOrigem::soltarNomeTabelaOrigem(const QString& nomeTabela, const QPoint& ponto)
{
    if (frame_.ligacaoFinalizada())
        return;
    const QString nome = nomeTabela.trimmed();
    // If nothing was pending before the drop, the drop's change is posted right away. A drop onto
    // an already pending edit stays pending with it.
    const bool estavaNavegando = !texto_.pendente();
    SqlEditor* editor = ui_->cxDBMemEditorSQL;
    // The drop point is in viewport coordinates, which SCI_POSITIONFROMPOINT turns into a text
    // position, and the cursor is moved there.
    const long posicao = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(ponto.x()),
                                               static_cast<long>(ponto.y()));
    int linha = 0;
    int indice = 0;
    editor->lineIndexFromPosition(static_cast<int>(posicao), &linha, &indice);
    editor->setCursorPosition(linha, indice);
    if (!editor->text().isEmpty()) {
        editor->replaceSelectedText(nome);
    } else if (!nome.isEmpty()) {
        const QString quebra = editor->eolMode() == QsciScintilla::EolWindows ? QStringLiteral("\r\n")
                               : editor->eolMode() == QsciScintilla::EolMac   ? QStringLiteral("\r")
                                                                               : QStringLiteral("\n");
        // The insert marks the text modified (textChanged).
        editor->replaceSelectedText(QStringLiteral("SELECT * ") + quebra + QStringLiteral("FROM ") + nome);
        editor->setFocus();
        frame_.RecarregarCampos = true;
    }
    if (estavaNavegando && texto_.pendente())
        texto_.postar();
}

bool AbaSQLOrigem::eventFilter(QObject* objeto, QEvent* evento)
{
    // Tables dragged from the source list: the editor takes them while the link is open.
    if (objeto == ui_->cxDBMemEditorSQL->viewport()
        && (evento->type() == QEvent::DragEnter || evento->type() == QEvent::DragMove || evento->type() == QEvent::Drop)) {
        auto* arraste = static_cast<QDropEvent*>(evento);
        ListaTabelasEtapa4* origem = frame_.lstBoxTablesOrigem();
        // Only drags from the frame's source list are handled here; other drags reach the editor
        // normally.
        if (origem && arraste->source() == origem) {
            if (frame_.ligacaoFinalizada()) {
                arraste->ignore();
                // On a finalized link the drag is refused and consumed, so the editor cannot take
                // it either.
                return true;
            }
            // Always a copy: a move would take the items out of the source list.
            arraste->setDropAction(Qt::CopyAction);
            arraste->accept();
            // The name comes from the list's current item, and returning true keeps the editor
            // from inserting the dragged text itself.
            if (evento->type() == QEvent::Drop && origem->currentItem())
                runGuarded(frame_.ui(), [this, nome = ListaTabelasEtapa4::nomeDoItem(origem->currentItem()),
                                         ponto = arraste->position().toPoint()] {
                    soltarNomeTabelaOrigem(nome, ponto);
                });
            return true;
        }
    }
    // A name dropped from the target-field list is struck out there (the editor inserts it).
    if (objeto == ui_->cxDBMemEditorSQL->viewport() && evento->type() == QEvent::Drop && camposDestino_
        && !frame_.ligacaoFinalizada()) {
        auto* soltar = static_cast<QDropEvent*>(evento);
        if (soltar->source() == camposDestino_->lstCamposDest())
            camposDestino_->marcarUsado(soltar->mimeData()->text());
    }
    // Escape over an open completion list closes only the list.
    if (objeto == ui_->cxDBMemEditorSQL && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape && !ui_->cxDBMemEditorSQL->isListActive())
        mostrarResultados(false);
    return QObject::eventFilter(objeto, evento);
}
