/*
 * Builds the field-mapping tab of step 4 around a grid of one link's field rows, fed by a
 * ModeloMapeamentoCampos model over the module's cdsCampos dataset and seen through the grid's
 * proxy. CarregarMapeamentoCampos brings the rows in line with the current link (reopening the
 * dataset filtered by the current table id) and fills FListFieldSoutce, which the delegate's
 * source-field drop-down offers. Entering the tab shows or hides columns by execution type and
 * target base, and reloads only when the frame asks through RecarregarCampos, after the first tab,
 * or when the dataset is closed. The buttons and menus run auto-mapping, validation, bulk
 * selection, variable picking, the per-field code editor and a script preview. One event filter
 * drives the F1 dictionary tooltips, Delete on "Converte Registro?" and select-all in the preview.
 */
#include "desktop/wizard/step4/aba_mapeamento_campos.h"

#include "common/config/support_contacts.h"
#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "dbaccess/catalog/catalog_count.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/memo_viewer.h"
#include "desktop/wizard/step4/modelo_mapeamento_campos.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "editors/project/tfrm_cad_variaveis.h"
#include "ui_aba_mapeamento_campos.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Dataset field names matched against modelo_->fieldName to choose the delegate's editor and the
// Delete behaviour.
const QString kCampoOrigem = QStringLiteral("VESK_CONVERSAO_CAMPO_ORIGEM");
const QString kManter = QStringLiteral("VESK_CONVERSAO_CAMPOS_MANTER");
const QString kCondicaoUpdate = QStringLiteral("VESK_CONVERSAO_CAMPOS_CONDIUP");
const QString kDica = QStringLiteral("Pressione F1 para Retornar a Informações do Dicionário de Dados.");

// Column i of the grid shows dataset field kCampos[i] with header kTitulos[i], so the two lists,
// 14 entries each, must stay in the same order. ajustarColunas and entrar find columns with
// kCampos.indexOf, and indices 0, 1, 4, 5, 6 and 7 are made read-only in the constructor.
const QStringList kCampos{QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_POSI"),  QStringLiteral("VESK_CONVERSAO_CAMPO_PK"),
                          QStringLiteral("VESK_CONVERSAO_CAMPOS_MATCH"),     QStringLiteral("VESK_CONVERSAO_CONVERTE"),
                          QStringLiteral("VESK_CONVERSAO_CAMPO_DESTINO"),    QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_TPCP"),
                          QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_OBRI"),  QStringLiteral("VESK_CONVERSAO_CAMPOS_CODE_ATV"),
                          kCampoOrigem,                                      QStringLiteral("VESK_CONVERSAO_CAMPO_DEFAULT"),
                          QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_ATIN"),  QStringLiteral("VESK_DICIONARIO_ITEM_DESCRICAO"),
                          kManter,                                           kCondicaoUpdate};
const QStringList kTitulos{QStringLiteral("#"),
                           QStringLiteral("PK"),
                           QStringLiteral("Macth"),
                           QStringLiteral("Converte?"),
                           QStringLiteral("Campos de Destino"),
                           QStringLiteral("Tipo de Dados Destino"),
                           QStringLiteral("Requerido?"),
                           QStringLiteral("Code?"),
                           QStringLiteral("Campos de Origem"),
                           QStringLiteral("Valor Default/Increment."),
                           QStringLiteral("Auto Incremento?"),
                           QStringLiteral("Descrição"),
                           QStringLiteral("Converte Registro?"),
                           QStringLiteral("Condição Update")};

// The editors of the grid: the source-field drop-down fixed to the source's fields and the
// "Converte Registro?" look-up, both written at once; the update condition's memo; no
// editor for the check boxes.
class DelegadoCampos : public QStyledItemDelegate {
public:
    DelegadoCampos(AbaMapeamentoCampos& aba, QObject* parent) : QStyledItemDelegate(parent), aba_(aba) {}

    // Cells that carry a check state get no editor (nullptr), so those flags are toggled through
    // the model. The source drop-down starts with an empty item whose data is an empty string,
    // meaning no source field. The "Converte Registro?" drop-down starts with an item whose data
    // is null, followed by codes 1 and 2 with the model's descriptions.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString campo = campoDe(index);
        if (index.data(Qt::CheckStateRole).isValid())
            return nullptr;
        if (campo == kCampoOrigem || campo == kManter) {
            auto* combo = new QComboBox(parent);
            if (campo == kCampoOrigem) {
                combo->setObjectName(QStringLiteral("cbCamposOrigem"));
                combo->addItem(QString(), QString());
                for (const QString& nome : aba_.FListFieldSoutce)
                    combo->addItem(nome, nome);
            } else {
                combo->setObjectName(QStringLiteral("cbConverteRegistro"));
                combo->addItem(QString(), QVariant());
                combo->addItem(ModeloMapeamentoCampos::descricaoManter(1), 1);
                combo->addItem(ModeloMapeamentoCampos::descricaoManter(2), 2);
            }
            // Posted at once: the choice closes the editor.
            connect(combo, qOverload<int>(&QComboBox::activated), combo, [this, combo] {
                auto* self = const_cast<DelegadoCampos*>(this);
                emit self->commitData(combo);
                emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
            });
            return combo;
        }
        if (campo == kCondicaoUpdate) {
            auto* memo = new QPlainTextEdit(parent);
            memo->setObjectName(QStringLiteral("memoCondicaoUpdate"));
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // WidgetShortcut makes Ctrl+L clear the memo only while the memo itself has focus.
            auto* limpar = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), memo, nullptr, nullptr, Qt::WidgetShortcut);
            connect(limpar, &QShortcut::activated, memo, &QPlainTextEdit::clear);
            return memo;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    // The value is looked up with the same type as the items' data: an int or null for "Converte
    // Registro?", a trimmed string for the source field. For example, a stored "CODIGO  " matches
    // the item "CODIGO". A miss gives -1, which qMax turns into 0, the empty item.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const QVariant valor = index.data(Qt::EditRole);
            const int i = combo->findData(campoDe(index) == kManter ? QVariant(valor.isNull() ? QVariant() : QVariant(valor.toInt()))
                                                                    : QVariant(valor.toString().trimmed()));
            combo->setCurrentIndex(qMax(0, i));
            return;
        }
        if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
            memo->setPlainText(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The empty item writes an empty string for the source field and a null QVariant for
            // "Converte Registro?".
            model->setData(index, combo->currentData());
            return;
        }
        if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
            model->setData(index, memo->toPlainText());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (qobject_cast<QPlainTextEdit*>(editor)) {
            // The memo grows downward by three row heights, so a 20-pixel row gets an 80-pixel
            // editor.
            editor->setGeometry(option.rect.adjusted(0, 0, 0, option.rect.height() * 3));
            return;
        }
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    }

private:
    // Indexes arrive in proxy coordinates, so they are mapped through the grid's proxy before the
    // column is turned into a field name.
    QString campoDe(const QModelIndex& index) const
    {
        return aba_.modelo()->fieldName(aba_.cxGridConfigCampos()->proxy().mapToSource(index).column());
    }
    AbaMapeamentoCampos& aba_;
};

}  // namespace

// conteudo_ holds the generated form inside the frame's page. The model's failed writes are shown
// as error messages through the frame's UI hooks.
AbaMapeamentoCampos::AbaMapeamentoCampos(TfrmFrameGetSetSelTablesConv& frame)
    : frame_(frame), ui_(std::make_unique<Ui::AbaMapeamentoCampos>())
{
    QWidget* pagina = frame.pagina(PaginaEtapa4::MapeamentoCampos);
    conteudo_ = new QWidget(pagina);
    ui_->setupUi(conteudo_);
    pagina->layout()->addWidget(conteudo_);

    UiHooks& ui = frame.ui();
    modelo_ = new ModeloMapeamentoCampos(frame.modulo().datasets().cdsCampos(), ui, conteudo_);
    modelo_->setColumns(kCampos, kTitulos);
    modelo_->setReadOnlyFields({kCampos[0], kCampos[1], kCampos[4], kCampos[5], kCampos[6], kCampos[7]});
    modelo_->setEditable(true);
    connect(modelo_, &KbDatasetModel::writeFailed, conteudo_, [&ui](const QString& m) { ui.mostrarErro(m); });
    GridView* grade = ui_->cxGridConfigCampos;
    grade->setSourceModel(modelo_);
    grade->setItemDelegate(new DelegadoCampos(*this, grade));
    // Typing does not start an edit: only a double-click, a click on the selected cell or the
    // platform edit key does.
    grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                           | QAbstractItemView::EditKeyPressed);
    // Rows start sorted by column 0, the "#" position.
    grade->sortByColumn(0, Qt::AscendingOrder);
    // Mouse tracking lets MouseMove reach the viewport filter without a button held, which the F1
    // tooltip mode needs.
    grade->setMouseTracking(true);
    grade->installEventFilter(this);
    grade->viewport()->installEventFilter(this);
    ui_->cxMPreviaScript->installEventFilter(this);
    ajustarColunas();

    montarMenus();
    // Each button's command runs wrapped by guarded with the frame's UI hooks.
    auto ligar = [this, &ui](QPushButton* b, auto comando) {
        connect(b, &QPushButton::clicked, this, guarded(ui, comando));
    };
    ligar(ui_->btnAutoMapearCampos, [this] { btnAutoMapearCamposClick(); });
    ligar(ui_->btnAtualizarCampos, [this] { CarregarMapeamentoCampos(); });
    ligar(ui_->btnValidarLig1, [this] { ValidarLigacoes(); });
    ligar(ui_->btnSelecaoCampos, [this] { pmpSelecao_->popup(QCursor::pos()); });
    ligar(ui_->btnPrevia, [this] { btnPreviaClick(); });
    ligar(ui_->btnLimparPrevia, [this] { btnLimparPreviaClick(); });
    // An emptied field is put back to "100". btnPreviaClick also falls back to 10 for text that is
    // not a positive number.
    connect(ui_->SpEditFisrtPrevia, &QLineEdit::editingFinished, this, [this] {
        if (ui_->SpEditFisrtPrevia->text().trimmed().isEmpty())
            ui_->SpEditFisrtPrevia->setText(QStringLiteral("100"));
    });
    connect(ui_->cxPgCSubMapCampos, &QTabWidget::currentChanged, this, [this](int pagina) {
        // Leaving the grid for the preview posts a row being edited.
        KbDataset& ds = modelo_->dataset();
        // Page 1 is the preview page.
        if (pagina == 1 && ds.estado() != KbDataset::Estado::Navegando)
            runGuarded(frame_.ui(), [&ds] { ds.postar(); });
    });
    // Only cells that are not editable open the memo viewer with the full value; editable cells
    // are left to the edit triggers.
    connect(grade, &QAbstractItemView::doubleClicked, this, [this, grade](const QModelIndex& i) {
        const QModelIndex fonte = grade->proxy().mapToSource(i);
        if (fonte.isValid() && !(modelo_->flags(fonte) & Qt::ItemIsEditable))
            MostrarMemoCampo(grade, modelo_->dataset(), fonte.row(), modelo_->fieldName(fonte.column()),
                             modelo_->headerData(fonte.column(), Qt::Horizontal).toString());
    });
    // A click ends the F1 tooltip mode and restores the hint that says how to start it.
    connect(grade, &QAbstractItemView::clicked, this, [this, grade] {
        FControlHelp = false;
        grade->setToolTip(kDica);
    });
}

// conteudo_ belongs to the frame's page. Deleting it here takes the grid, model, menus and
// delegate down with this object, so the delegate, which holds a reference to this object, does
// not outlive it.
AbaMapeamentoCampos::~AbaMapeamentoCampos()
{
    delete conteudo_;
}

// Builds two menus: the selection menu for the "Converte?" flags, opened by a button, and the
// grid's context menu.
void AbaMapeamentoCampos::montarMenus()
{
    UiHooks& ui = frame_.ui();
    pmpSelecao_ = new QMenu(conteudo_);
    pmpSelecao_->setObjectName(QStringLiteral("pmpSelecao"));
    auto item = [&ui](QMenu* menu, const QString& nome, const QString& texto, auto comando) {
        QAction* a = menu->addAction(texto);
        a->setObjectName(nome);
        QObject::connect(a, &QAction::triggered, menu, guarded(ui, comando));
        return a;
    };
    item(pmpSelecao_, QStringLiteral("SelecionarTodos1"), QStringLiteral("Selecionar Todos"), [this] { MarcarCamposConverte(true); });
    item(pmpSelecao_, QStringLiteral("SelecionarNenhum1"), QStringLiteral("Selecionar Nenhum"), [this] { MarcarCamposConverte(false); });
    item(pmpSelecao_, QStringLiteral("SelecionarSomenteMapeados1"), QStringLiteral("Selecionar Mapeados"),
         [this] { SelecionarSomenteMapeados1Click(); });

    popMapCampos_ = new QMenu(conteudo_);
    popMapCampos_->setObjectName(QStringLiteral("popMapCampos"));
    QAction* variavel = popMapCampos_->addAction(QStringLiteral("Selecionar Variável para o Campo \"Valor Default\""));
    variavel->setObjectName(QStringLiteral("SelecionarVarivelValorDefault1"));
    // Ctrl+G and Ctrl+E work from the grid through the loop below as well as from the menu.
    variavel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(variavel, &QAction::triggered, this, guarded(ui, [this] { SelecionarVarivelValorDefault1Click(); }));
    codeImplementation_ = item(popMapCampos_, QStringLiteral("CodeImplementation1"), QStringLiteral("Code Implementation"),
                               [this] { CodeImplementation1Click(); });
    codeImplementation_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // Adding each context action to the grid with WidgetWithChildrenShortcut makes its shortcut
    // fire while the grid has focus, without the menu being open.
    for (QAction* a : popMapCampos_->actions()) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        ui_->cxGridConfigCampos->addAction(a);
    }
    ui_->cxGridConfigCampos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->cxGridConfigCampos, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        popMapCampos_->popup(ui_->cxGridConfigCampos->viewport()->mapToGlobal(p));
    });
}

// The description column is hidden; its text is reached through the F1 tooltip. After the best
// fit, the source, "Converte Registro?" and condition columns are only widened, to at least 180,
// 120 and 200 pixels: a fit of 90 becomes 180, and a fit of 250 stays.
void AbaMapeamentoCampos::ajustarColunas()
{
    GridView* grade = ui_->cxGridConfigCampos;
    grade->setColumnHidden(kCampos.indexOf(QStringLiteral("VESK_DICIONARIO_ITEM_DESCRICAO")), true);
    grade->bestFitAll();
    grade->setColumnWidth(kCampos.indexOf(kCampoOrigem), qMax(grade->columnWidth(kCampos.indexOf(kCampoOrigem)), 180));
    grade->setColumnWidth(kCampos.indexOf(kManter), qMax(grade->columnWidth(kCampos.indexOf(kManter)), 120));
    grade->setColumnWidth(kCampos.indexOf(kCondicaoUpdate), qMax(grade->columnWidth(kCampos.indexOf(kCondicaoUpdate)), 200));
}

GridView* AbaMapeamentoCampos::cxGridConfigCampos() const
{
    return ui_->cxGridConfigCampos;
}

QTabWidget* AbaMapeamentoCampos::cxPgCSubMapCampos() const
{
    return ui_->cxPgCSubMapCampos;
}

QPlainTextEdit* AbaMapeamentoCampos::cxMPreviaScript() const
{
    return ui_->cxMPreviaScript;
}

// The link comes from the frame's current row: the table id plus the trimmed destination and
// source values.
LigacaoCampos AbaMapeamentoCampos::ligacaoAtual() const
{
    LigacaoCampos l;
    l.tabelaId = frame_.tabelaAtualId();
    l.destino = frame_.campoAtual(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString().trimmed();
    l.origem = frame_.campoAtual(QStringLiteral("VESK_CONVERSAO_TABELA_ORIGEM")).toString().trimmed();
    return l;
}

// The MATCH column shows only for execution type 3 when the target base is not SQLite. The
// update-condition column shows for types 3 and 4, except type 3 on Firebird or MySQL: type 4 on
// Firebird shows it, type 3 on Firebird hides it. RecarregarCampos is cleared after a load attempt
// even when the load reported an error, because CarregarMapeamentoCampos catches its own
// exceptions.
void AbaMapeamentoCampos::entrar()
{
    const ContextoExecucao c = frame_.modulo().contexto().snapshot();
    const int tipoExec = frame_.campoAtual(QStringLiteral("VESK_CONVERSAO_TP_EXEC")).toInt();
    const QString destino = c.TipoBaseDestino.trimmed();
    FVisibleMatch = tipoExec == 3 && destino != QLatin1String("SQLite");
    GridView* grade = ui_->cxGridConfigCampos;
    grade->setColumnHidden(kCampos.indexOf(QStringLiteral("VESK_CONVERSAO_CAMPOS_MATCH")), !FVisibleMatch);
    const bool condicao = (tipoExec == 3 || tipoExec == 4)
                          && !(tipoExec == 3 && (destino == QLatin1String("Firebird") || destino == QLatin1String("MySQL")));
    grade->setColumnHidden(kCampos.indexOf(kCondicaoUpdate), !condicao);

    if (frame_.UltimaAbaDeixada == 0)
        frame_.RecarregarCampos = true;
    if (frame_.RecarregarCampos || !modelo_->dataset().aberto()) {
        CarregarMapeamentoCampos();
        frame_.RecarregarCampos = false;
    }
    definirSomenteLeitura(frame_.ligacaoFinalizada());
}

// The Code Implementation item depends only on whether the frame has a callback; the finalized
// check happens when the item runs.
void AbaMapeamentoCampos::definirSomenteLeitura(bool somenteLeitura)
{
    somenteLeitura_ = somenteLeitura;
    modelo_->setEditable(!somenteLeitura);
    ui_->Panel6->setEnabled(!somenteLeitura);
    codeImplementation_->setEnabled(static_cast<bool>(frame_.AbrirCodigoCampo));
}

// Whatever page is shown next, both popups close.
void AbaMapeamentoCampos::paginaTrocada(int novaPagina)
{
    (void)novaPagina;
    popMapCampos_->hide();
    pmpSelecao_->hide();
}

// Closing the dataset means the next entrar reloads, because it finds the dataset closed.
void AbaMapeamentoCampos::projetoMudou()
{
    modelo_->dataset().fechar();
    FListFieldSoutce.clear();
    ui_->cxMPreviaScript->clear();
}

// The dataset is reopened with the current table id as its parameter on the knowledge-base
// connection; the grid follows because the model reads this dataset.
void AbaMapeamentoCampos::reabrirCampos()
{
    KbDataset& ds = modelo_->dataset();
    ds.fechar();
    ds.setParametro(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), frame_.tabelaAtualId());
    ds.abrir(frame_.modulo().SQLConectionBaseOstravelt());
}

// Without a source the user is sent to the source page. Otherwise the existing rows for the table
// are counted, and a count of 0 tells SincronizarMapeamento this is the first mapping. Then the
// dataset is reopened, the source field list is rebuilt and the first row's column 3 is selected.
// Any std::exception is shown with possible causes; FListFieldSoutce stays empty if the error
// comes before it is filled.
void AbaMapeamentoCampos::CarregarMapeamentoCampos()
{
    UiHooks& ui = frame_.ui();
    FListFieldSoutce.clear();
    const LigacaoCampos ligacao = ligacaoAtual();
    if (ligacao.origem.isEmpty()) {
        ui.mostrarAviso(
            QStringLiteral("Atenção Informe a Tabela/SQL Origem Antes de prosseguir com a Aba [Mapeamento de Campos]"));
        frame_.cxPgControl()->setCurrentIndex(static_cast<int>(PaginaEtapa4::SQLOrigem));
        return;
    }
    try {
        WaitGuard aguarde(ui, QStringLiteral("Aguarde Consultando Informações...."));
        ui_->cxPgCSubMapCampos->setCurrentIndex(0);
        // Lets the grid page, just made current, paint before the blocking queries run.
        QApplication::processEvents();
        TDMOstravelt& dm = frame_.modulo();
        const qint64 existentes =
            GetQtdRegistros(QStringLiteral("VESK_CONVERSAO_CAMPOS FCC"), QStringLiteral("Firebird"),
                            &dm.SQLConectionBaseOstravelt(), QStringLiteral("FCC.VESK_CONVERSAO_TABELAS_ID = ?"), false,
                            nullptr, {ligacao.tabelaId});
        SincronizarMapeamento(dm, ligacao, existentes == 0);
        reabrirCampos();
        aguarde.setText(QStringLiteral("Aguarde Atualizando Lista...."));
        FListFieldSoutce = CamposDaOrigem(dm, ligacao.origem, ListaNomes);
        ajustarColunas();
        if (modelo_->rowCount() > 0)
            ui_->cxGridConfigCampos->setCurrentIndex(ui_->cxGridConfigCampos->model()->index(0, 3));
    } catch (const std::exception& e) {
        ui.mostrarErro(QStringLiteral("Atenção Ocorreu o Seguinte erro ao Retornar Mapeamento de Campos: \r\n")
                       + QString::fromStdString(e.what()) + QStringLiteral("\r\nPossiveis Causa:\r\n")
                       + QStringLiteral("1 - Verifique o SQL Informado na Aba [SQL/Tabela Origem] pois o mesmo pode "
                                        "estar com erro na execução.\r\n")
                       + QStringLiteral("2 - Verifique o Usuário e Senha da Base de Dados de Origem/Destino.\r\n")
                       + QStringLiteral("Dúvidas Acesse ") + QLatin1String(kUrlPaginaSuporte));
    }
}

// After confirmation the mapping is rebuilt as if it were new, and then validated. The WaitGuard
// scope ends first, because validation shows its own wait notice.
void AbaMapeamentoCampos::btnAutoMapearCamposClick()
{
    UiHooks& ui = frame_.ui();
    if (!ui.perguntar(QStringLiteral("Deseja Realmente Reconfigurar os Campos?")))
        return;
    {
        WaitGuard aguarde(ui, QStringLiteral("Aguarde Consultando Informações...."));
        SincronizarMapeamento(frame_.modulo(), ligacaoAtual(), true);
        reabrirCampos();
    }
    ValidarLigacoes();
}

// The rows are checked against the source's field names and types. An error message and a findings
// window can both appear, and the window opens only when there are findings.
void AbaMapeamentoCampos::ValidarLigacoes()
{
    UiHooks& ui = frame_.ui();
    ResultadoValidacao r;
    {
        WaitGuard aguarde(ui, QStringLiteral("Aguarde Validando Ligações..."));
        const QString origem = ligacaoAtual().origem;
        TDMOstravelt& dm = frame_.modulo();
        r = ValidarCamposMapeados(modelo_->dataset(), CamposDaOrigem(dm, origem, ListaNomes),
                                  CamposDaOrigem(dm, origem, ListaTipos));
    }
    if (!r.erro.isEmpty())
        ui.mostrarErro(r.erro);
    if (r.achados.isEmpty())
        return;
    // Opened modal at once: a window shown, then at once hidden and shown again as a modal
    // one, can be left off the screen by the window manager while it blocks the main window.
    TfrmAuxOcorrencia* janela = frame_.novaOcorrencia(kCaptionOcorrencias, true);
    for (const QString& linha : TextoOcorrenciasValidacao(r.achados))
        janela->adicionar(linha);
}

// Each row's "Converte?" flag is set or cleared through the model.
void AbaMapeamentoCampos::MarcarCamposConverte(bool AMarcar)
{
    for (int linha = 0; linha < modelo_->rowCount(); ++linha)
        modelo_->marcarConverte(linha, AMarcar);
}

// A row counts as mapped when its trimmed source field or its default value is non-empty. An empty
// source with default "0" is mapped; both empty is not.
void AbaMapeamentoCampos::SelecionarSomenteMapeados1Click()
{
    const KbDataset& ds = modelo_->dataset();
    for (int linha = 0; linha < modelo_->rowCount(); ++linha) {
        const bool mapeado = !ds.valor(linha, kCampoOrigem).toString().trimmed().isEmpty()
                             || !ds.valor(linha, QStringLiteral("VESK_CONVERSAO_CAMPO_DEFAULT")).toString().trimmed().isEmpty();
        modelo_->marcarConverte(linha, mapeado);
    }
}

// The dialog is opened, not executed, and the chosen name is applied when it finishes. The row is
// found again by its captured field id because the dataset may have been reopened meanwhile. An
// empty name or a vanished row changes nothing, and setData sends the value through the model's
// write path.
TfrmCadVariaveis* AbaMapeamentoCampos::SelecionarVarivelValorDefault1Click()
{
    if (frame_.ligacaoFinalizada()) {
        frame_.ui().mostrarAviso(
            QStringLiteral("Só é possivel selecionar uma variável com Status de Não Finalizado. Caso queira selecionar "
                           "uma variável \r\nDesmarque o Campo Finalizado na Aba [Tabelas Destino]."));
        return nullptr;
    }
    const int linha = ui_->cxGridConfigCampos->currentSourceRow();
    if (linha < 0)
        return nullptr;
    TDMOstravelt& dm = frame_.modulo();
    auto* janela = new TfrmCadVariaveis(dm, 0, dm.contexto().snapshot().ConversaoAtualId, conteudo_);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->mostrarSelecao();
    const int campoId = modelo_->dataset().valor(linha, QStringLiteral("VESK_CONVERSAO_CAMPOS_ID")).toInt();
    connect(janela, &QDialog::finished, this, [this, janela, campoId] {
        const QString nome = janela->NameVariavel();
        const int l = modelo_->dataset().localizar(QStringLiteral("VESK_CONVERSAO_CAMPOS_ID"), campoId);
        if (!nome.isEmpty() && l >= 0)
            modelo_->setData(modelo_->index(l, modelo_->columnOf(QStringLiteral("VESK_CONVERSAO_CAMPO_DEFAULT"))), nome);
    });
    janela->open();
    return janela;
}

// A pending edit is posted first, even when the command then stops. The request gathers the table,
// field, conversion, the source field list and SQL, and the row's trimmed source field; a null
// dialog from the callback ends here.
void AbaMapeamentoCampos::CodeImplementation1Click()
{
    KbDataset& ds = modelo_->dataset();
    if (ds.estado() != KbDataset::Estado::Navegando)
        ds.postar();
    const int linha = ui_->cxGridConfigCampos->currentSourceRow();
    if (linha < 0 || !frame_.AbrirCodigoCampo)
        return;
    if (frame_.ligacaoFinalizada()) {
        frame_.ui().mostrarAviso(
            QStringLiteral("Só é possivel acessar o Code Implementation com Status de Não Finalizado. Caso realizar "
                           "modificações em seu código \r\nDesmarque o Campo Finalizado na Aba [Tabelas Destino]."));
        return;
    }
    PedidoCodigoCampo pedido;
    pedido.tabelaId = frame_.tabelaAtualId();
    pedido.campoId = ds.valor(linha, QStringLiteral("VESK_CONVERSAO_CAMPOS_ID")).toInt();
    pedido.conversaoId = frame_.modulo().contexto().snapshot().ConversaoAtualId;
    pedido.camposOrigem = FListFieldSoutce;
    pedido.sqlOrigem = ligacaoAtual().origem;
    pedido.campoOrigem = ds.valor(linha, kCampoOrigem).toString().trimmed();
    QDialog* janela = frame_.AbrirCodigoCampo(pedido);
    if (!janela)
        return;
    // The editor stays open beside the wizard: the grid shows what it saved once it closes.
    connect(janela, &QDialog::finished, this, [this, linha] {
        reabrirCampos();
        // The previous row is kept but clamped to the last one: row 12 with 10 rows selects row 9,
        // and an empty grid gives -1.
        ui_->cxGridConfigCampos->setCurrentSourceRow(qMin(linha, modelo_->rowCount() - 1));
    });
}

// The row count is the field's value when it parses as a positive number, else 10: "25" gives 25,
// while "0" and "abc" give 10.
void AbaMapeamentoCampos::btnPreviaClick()
{
    ui_->cxMPreviaScript->clear();
    bool numero = false;
    const int primeiros = ui_->SpEditFisrtPrevia->text().trimmed().toInt(&numero);
    WaitGuard aguarde(frame_.ui(), QStringLiteral("Aguarde Gerando Prévia..."));
    const QStringList linhas = GerarPreviaLigacao(frame_.modulo(), ligacaoAtual(), numero && primeiros > 0 ? primeiros : 10);
    ui_->cxMPreviaScript->setPlainText(linhas.join(QLatin1Char('\n')));
}

void AbaMapeamentoCampos::btnLimparPreviaClick()
{
    ui_->cxMPreviaScript->clear();
}

// Builds the F1 tooltip text from the row's dictionary description and trimmed destination field
// name; a blank description gives a fixed message instead.
QString AbaMapeamentoCampos::dicaDicionario(int linha) const
{
    const KbDataset& ds = modelo_->dataset();
    const QString descricao = ds.valor(linha, QStringLiteral("VESK_DICIONARIO_ITEM_DESCRICAO")).toString();
    if (descricao.trimmed().isEmpty())
        return QStringLiteral("Não há informações Disponíveis no Dicionário de Dados.");
    return QStringLiteral("Dicionário Campo: (%1): \r%2")
        .arg(ds.valor(linha, QStringLiteral("VESK_CONVERSAO_CAMPO_DESTINO")).toString().trimmed(), descricao);
}

// F1 turns on the hover-tooltip mode and is consumed; any other key on the grid turns it off.
// Delete on an editable "Converte Registro?" cell writes null and is consumed. While the mode is
// on, moving the mouse shows the hovered row's dictionary tooltip at once. Select-all in the
// preview is handled here and consumed; every other event passes on.
bool AbaMapeamentoCampos::eventFilter(QObject* objeto, QEvent* evento)
{
    GridView* grade = ui_->cxGridConfigCampos;
    if (objeto == grade && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_F1) {
            FControlHelp = true;
            return true;
        }
        FControlHelp = false;
        grade->setToolTip(kDica);
        const QModelIndex atual = grade->proxy().mapToSource(grade->currentIndex());
        if (tecla->key() == Qt::Key_Delete && atual.isValid() && modelo_->fieldName(atual.column()) == kManter
            && (modelo_->flags(atual) & Qt::ItemIsEditable)) {
            modelo_->setData(atual, QVariant());
            return true;
        }
    }
    if (objeto == grade->viewport() && evento->type() == QEvent::MouseMove && FControlHelp) {
        auto* mouse = static_cast<QMouseEvent*>(evento);
        const QModelIndex i = grade->proxy().mapToSource(grade->indexAt(mouse->position().toPoint()));
        if (i.isValid()) {
            grade->setToolTip(dicaDicionario(i.row()));
            QToolTip::showText(mouse->globalPosition().toPoint(), grade->toolTip(), grade);
        }
    }
    if (objeto == ui_->cxMPreviaScript && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->matches(QKeySequence::SelectAll)) {
        ui_->cxMPreviaScript->selectAll();
        return true;
    }
    return QObject::eventFilter(objeto, evento);
}
