/*
 * Edits the rows of cdsVariaveisForm, building on TfrmPadrao's grid and edit fields: each row puts
 * one variable from cdsLookupVariaveis on a project's input form, with a label, order and flags. A
 * row may also name a side, 1 for origin or 2 for destination, and an SQL query whose result
 * column supplies the value. The chosen side picks the module connection used by the SQL editor,
 * its completion source and the result panel; ExecutarSQL runs the query and refills the
 * return-field list from its columns. btnGravarClick validates the fields and rejects a variable
 * another row already uses, then stores the SQL and saves. Both datasets take the project id as a
 * parameter, and the form sets it again at each showing.
 */
#include "editors/project/tfrm_variaveis_form.h"

#include "common/connection/db_connection.h"
#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "dbaccess/catalog/catalog_count.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/module_connections.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/kb_dataset_model.h"
#include "desktop/base/module_environment.h"
#include "editors/code/completion_source.h"
#include "editors/code/query_result_panel.h"
#include "editors/code/sql_editor.h"
#include "editors/project/linhas_form_variaveis.h"
#include "editors/project/tfrm_aux_form_var.h"
#include "editors/project/tfrm_cad_variaveis.h"
#include "ui_tfrm_variaveis_form.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableView>

namespace {
// Column holding the lookup SQL; an empty editor is stored in it as NULL.
const QString kSQL = QStringLiteral("VESK_VARIAVEIS_FORM_SQL_FIND");
// Drop-down column widths, counted in widths of the digit '0'.
constexpr int kLarguraVariavel = 50;
constexpr int kLarguraId = 10;
}  // namespace

TfrmVariaveisForm::TfrmVariaveisForm(TDMOstravelt& dm, int _AVeskConversaoId, const QString& _AListTabelasDest,
                                     const QString& _AListTabelasOrg, const QString& _ATipoBaseDest,
                                     const QString& _ATipoBaseOrig, QWidget* parent)
    : TfrmPadrao(dm, dm.datasets().cdsVariaveisForm(), parent), ui_(std::make_unique<Ui::TfrmVariaveisForm>()),
      FVeskConversaoId(_AVeskConversaoId), FTipoBaseOrig(_ATipoBaseOrig), FTipoBaseDest(_ATipoBaseDest),
      FListTabelasOrg(_AListTabelasOrg), FListTabelasDest(_AListTabelasDest), popMenuGrid_(new QMenu(this))
{
    ui_->setupUi(camposEdicao());
    setWindowTitle(QStringLiteral("Configurações Form - Variáveis"));
    resize(960, 660);
    // Field names and captions are paired by position.
    model().setColumns({QStringLiteral("VESK_VARIAVEIS_VAR"), QStringLiteral("VESK_VARIAVEIS_FORM_LABEL"),
                        QStringLiteral("VESK_VARIAVEIS_FORM_TYPE_FIND"), QStringLiteral("VESK_VARIAVEIS_FORM_ORDEM"),
                        QStringLiteral("VESK_VARIAVEIS_FORM_REQUIRED"), QStringLiteral("VESK_VARIAVEIS_FORM_ATIVO")},
                       {QStringLiteral("Variável"), QStringLiteral("Label"), QStringLiteral("Tipo Conexão"),
                        QStringLiteral("Ordem"), QStringLiteral("Obrigatório"), QStringLiteral("Ativo")});
    // These two flag fields are shown as check boxes in the grid.
    model().setCheckFields({QStringLiteral("VESK_VARIAVEIS_FORM_REQUIRED"), QStringLiteral("VESK_VARIAVEIS_FORM_ATIVO")});
    // The side is stored as "1" or "2" and shown in the grid as its name.
    model().setDisplayTexts(QStringLiteral("VESK_VARIAVEIS_FORM_TYPE_FIND"),
                            {{QStringLiteral("1"), QStringLiteral("Origem")}, {QStringLiteral("2"), QStringLiteral("Destino")}});

    // The side: blank (no lookup), "Origem" 1, "Destino" 2.
    ui_->cmbTipoConexao->addItem(QString(), QVariant(QMetaType::fromType<int>()));
    // The blank item holds a null int, which ladoEscolhido reads as 0, meaning no side.
    ui_->cmbTipoConexao->addItem(QStringLiteral("Origem"), 1);
    ui_->cmbTipoConexao->addItem(QStringLiteral("Destino"), 2);
    // activated fires only on the user's own choice, so loading a row into the combo does not
    // rebind the editor.
    connect(ui_->cmbTipoConexao, &QComboBox::activated, this, guarded(ui(), [this] { AtualizarEditorSQL(); }));

    // The variable: a drop-down grid of "Variável" and "Id. Variável".
    auto* variaveis = new QStandardItemModel(this);
    // Filled by carregarVariaveis; item data in column 0 carries the variable id.
    ui_->cmbVariavel->setModel(variaveis);
    auto* gradeVariaveis = new QTableView(ui_->cmbVariavel);
    gradeVariaveis->setObjectName(QStringLiteral("gradeVariaveis"));
    gradeVariaveis->setSelectionBehavior(QAbstractItemView::SelectRows);
    gradeVariaveis->verticalHeader()->hide();
    ui_->cmbVariavel->setView(gradeVariaveis);

    ui_->edtCodigo->setStyleSheet(QStringLiteral("background-color: #FFFFE0; color: black;"));
    // Up to ten digits; the text is passed to the result panel's rxFirst field when the query
    // runs.
    ui_->edtPrimeiros->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), ui_->edtPrimeiros));
    // Listing tables needs no query, so the SQL tab is disabled while the box is checked.
    connect(ui_->chkListaTabelas, &QCheckBox::toggled, this,
            [this](bool marcado) { ui_->tbsSQLValorPesquisa->setEnabled(!marcado); });

    // The SQL editor, its "Executar SQL" (F9) first in its menu, and the result below it.
    SqlEditor* editor = ui_->memSQL;
    // The editor starts on the origin connection until a side is chosen.
    editor->ligar(dm, QStringLiteral("Origem"));
    auto* executar = new QAction(QStringLiteral("Executar SQL"), this);
    executar->setObjectName(QStringLiteral("ExecutarSQL1"));
    executar->setShortcut(Qt::Key_F9);
    executar->setShortcutContext(Qt::WindowShortcut);
    addAction(executar);
    // actions().value(0) is null for an empty menu, and insertAction then appends.
    editor->menu()->insertAction(editor->menu()->actions().value(0), executar);
    // The F9 shortcut does nothing outside edit mode, while the button below runs the query either
    // way.
    connect(executar, &QAction::triggered, this, guarded(ui(), [this] {
        if (editando())
            ExecutarSQL();
    }));
    connect(ui_->btnExecutarSQL, &QPushButton::clicked, this, guarded(ui(), [this] { ExecutarSQL(); }));
    connect(ui_->btnLimparSQL, &QPushButton::clicked, this, guarded(ui(), [this] { LimparSQL(); }));

    PainelResultadoConsulta* painel = ui_->pnlResultado;
    painel->ligar(dm, QStringLiteral("Origem"));
    painel->barraFerramentas()->hide();
    painel->grade()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    painel->grade()->setToolTip(QStringLiteral("Clique Aqui para Definir o Filtro"));
    painel->grade()->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menuResultado = new QMenu(this);
    menuResultado->setObjectName(QStringLiteral("PopMenuGridResultado"));
    // The menu is rebuilt from the current SQL and side on every request; it still pops up if that
    // setup failed under runGuarded. Any side other than 1, including none, is passed as
    // "Destino".
    connect(painel->grade(), &QWidget::customContextMenuRequested, this, [this, menuResultado](const QPoint& ponto) {
        runGuarded(ui(), [this, menuResultado] {
            menus().SetConfigPopMenuGrid(menuResultado, ui_->pnlResultado->grade(), ui_->memSQL->text(),
                                         ladoEscolhido() == 1 ? QStringLiteral("Origem") : QStringLiteral("Destino"));
        });
        menuResultado->popup(ui_->pnlResultado->grade()->viewport()->mapToGlobal(ponto));
    });
    // The result panel stays hidden until ExecutarSQL shows it.
    painel->hide();

    // The grid's menu.
    popMenuGrid_->setObjectName(QStringLiteral("popMenuGrid"));
    auto itemGrade = [this](const char* nome, const QString& texto, const QKeySequence& tecla,
                            void (TfrmVariaveisForm::*comando)(), bool aoEditar) {
        auto* a = new QAction(texto, this);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        popMenuGrid_->addAction(a);
        connect(a, &QAction::triggered, this, guarded(ui(), [this, comando, aoEditar] {
            if (aoEditar || !editando())
                (this->*comando)();
        }));
        // The grid's menu is found only by a right click: its commands show as buttons too.
        adicionarComando(a);
        return a;
    };
    // Kept so that DsPadraoStateChange can disable testing while a row is being edited.
    testarForm_ = itemGrade("TestarFormVariaveis1", QStringLiteral("Testar Form - Variáveis"),
                            QKeySequence(Qt::CTRL | Qt::Key_T), &TfrmVariaveisForm::TestarForm, false);
    // The variables window also while a row is edited: the variable it needs may not exist yet.
    itemGrade("VariaveisdeEntrada1", QStringLiteral("Variáveis de Entrada"), QKeySequence(Qt::CTRL | Qt::Key_G),
              &TfrmVariaveisForm::VariaveisDeEntrada, true);
    definirDicaListaVazia(QStringLiteral("Nenhuma variável no formulário: clique em \"Novo\" e escolha a variável "
                                         "(crie-a antes em \"Variáveis de Entrada\", Ctrl+G)."));
    // The form's option is off by default: a form designed here would otherwise never show.
    definirNotaJanela(QuandoAbreFormVariaveis())->setObjectName(QStringLiteral("lblFormEtapa4"));
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { popMenuGrid_->popup(grid()->viewport()->mapToGlobal(ponto)); });

    // The parameters are set before FormCreate and carregarVariaveis open the datasets.
    dataset().setParametro(QStringLiteral("VESK_CONVERSAO_ID"), FVeskConversaoId);
    dm.datasets().cdsLookupVariaveis().setParametro(QStringLiteral("VESK_CONVERSAO_ID"), FVeskConversaoId);
    FormCreate();
    carregarVariaveis();
}

TfrmVariaveisForm::~TfrmVariaveisForm() = default;

SqlEditor* TfrmVariaveisForm::editorSQL() const { return ui_->memSQL; }

PainelResultadoConsulta* TfrmVariaveisForm::painelResultado() const { return ui_->pnlResultado; }

void TfrmVariaveisForm::showEvent(QShowEvent* event)
{
    // Another window may have pointed the shared datasets at another project meanwhile.
    if (!editando()) {
        // Reloading happens only outside edit mode, so a row being edited keeps what was typed.
        runGuarded(ui(), [this] {
            dataset().setParametro(QStringLiteral("VESK_CONVERSAO_ID"), FVeskConversaoId);
            FormCreate();
            carregarVariaveis();
        });
    }
    TfrmPadrao::showEvent(event);
}

void TfrmVariaveisForm::carregarVariaveis()
{
    KbDataset& lookup = dm().datasets().cdsLookupVariaveis();
    lookup.setParametro(QStringLiteral("VESK_CONVERSAO_ID"), FVeskConversaoId);
    // Closing first makes abrir read again, so variables created elsewhere show up.
    lookup.fechar();
    lookup.abrir(dm().SQLConectionBaseOstravelt());
    auto* modelo = qobject_cast<QStandardItemModel*>(ui_->cmbVariavel->model());
    // The current variable id is saved so it can be selected again after the refill; if it is
    // gone, findData gives -1 and the combo is left empty.
    const QVariant atual = ui_->cmbVariavel->currentData();
    modelo->clear();
    modelo->setHorizontalHeaderLabels({QStringLiteral("Variável"), QStringLiteral("Id. Variável")});
    for (int i = 0; i < lookup.quantidade(); ++i) {
        auto* nome = new QStandardItem(lookup.valor(i, QStringLiteral("VESK_VARIAVEIS_VAR")).toString().trimmed());
        // The id is stored on the name item because column 0 is the combo's model column, so
        // currentData returns the id.
        nome->setData(lookup.valor(i, QStringLiteral("VESK_VARIAVEIS_ID")), Qt::UserRole);
        auto* id = new QStandardItem(lookup.valor(i, QStringLiteral("VESK_VARIAVEIS_ID")).toString());
        modelo->appendRow({nome, id});
    }
    auto* grade = static_cast<QTableView*>(ui_->cmbVariavel->view());
    const int caractere = grade->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // For example, with a '0' 8 pixels wide, column 0 is 50*8/2 = 200, column 1 is 10*8 = 80, and
    // the minimum width is 200+80+24 = 304.
    grade->setColumnWidth(0, kLarguraVariavel * caractere / 2);
    grade->setColumnWidth(1, kLarguraId * caractere);
    grade->setMinimumWidth(grade->columnWidth(0) + grade->columnWidth(1) + 24);
    ui_->cmbVariavel->setCurrentIndex(atual.isValid() ? ui_->cmbVariavel->findData(atual) : -1);
    // Short enough for the combo's width; the hint carries the shortcut too.
    const QString semVariavel = lookup.quantidade() == 0
                                    ? QStringLiteral("Nenhuma variável: crie-a em \"Variáveis de Entrada\"")
                                    : QString();
    // The placeholder and tooltip are set only when the project has no variables, and cleared
    // otherwise.
    ui_->cmbVariavel->setPlaceholderText(semVariavel);
    ui_->cmbVariavel->setToolTip(semVariavel.isEmpty() ? QString() : semVariavel + QStringLiteral(" (Ctrl+G)."));
}

void TfrmVariaveisForm::DsPadraoStateChange()
{
    TfrmPadrao::DsPadraoStateChange();
    // Matches the aoEditar guard on the test action: testing is off while a row is being edited.
    if (testarForm_)
        testarForm_->setEnabled(!editando());
}

// Returns 0 for the blank item, 1 for Origem and 2 for Destino.
int TfrmVariaveisForm::ladoEscolhido() const { return ui_->cmbTipoConexao->currentData().toInt(); }

QString TfrmVariaveisForm::nomeLado() const
{
    // Every value other than 1 gives "Destino", so callers test for 0 first.
    return ladoEscolhido() == 1 ? QStringLiteral("Origem") : QStringLiteral("Destino");
}

void TfrmVariaveisForm::esconderResultado()
{
    ui_->pnlResultado->fechar();
    ui_->pnlResultado->hide();
}

void TfrmVariaveisForm::aposCarregarRegistro()
{
    // A row without a side shows the blank item, which keeps the side NULL.
    if (ui_->cmbTipoConexao->currentIndex() < 0)
        ui_->cmbTipoConexao->setCurrentIndex(0);
    // A NULL SQL is shown as an empty editor.
    const QVariant sql = dataset().atual(kSQL);
    ui_->memSQL->setText(sql.isNull() ? QString() : sql.toString());
    // toggled fires only on a change, so the tab is brought into line with the check box here.
    ui_->tbsSQLValorPesquisa->setEnabled(!ui_->chkListaTabelas->isChecked());
    esconderResultado();
}

void TfrmVariaveisForm::btnNovoClick()
{
    // The variable list is reread first so a variable created since the last load can be chosen.
    carregarVariaveis();
    TfrmPadrao::btnNovoClick();
    // The next order number is read from the knowledge base for this project; the defaults are
    // then written to the dataset and to their widgets alike.
    const int ordem = GetProximaOrdem(dm().SQLConectionBaseOstravelt(), FVeskConversaoId);
    dataset().definir(QStringLiteral("VESK_VARIAVEIS_FORM_ORDEM"), ordem);
    dataset().definir(QStringLiteral("VESK_VARIAVEIS_FORM_MULT_SELECT"), QStringLiteral("N"));
    dataset().definir(QStringLiteral("VESK_VARIAVEIS_FORM_ATIVO"), QStringLiteral("S"));
    dataset().definir(QStringLiteral("VESK_VARIAVEIS_FORM_REQUIRED"), QStringLiteral("N"));
    dataset().definir(QStringLiteral("VESK_VARIAVEIS_FORM_LIST_TABLES"), QStringLiteral("N"));
    ui_->spnOrdem->setValue(ordem);
    ui_->chkMultiSelecao->setChecked(false);
    ui_->chkAtivo->setChecked(true);
    ui_->chkObrigatorio->setChecked(false);
    ui_->chkListaTabelas->setChecked(false);
    ui_->cmbCampoRetorno->clear();
    // Called last to put the side back to blank, load an empty SQL and hide any earlier result.
    aposCarregarRegistro();
    ui_->cmbVariavel->setFocus();
}

void TfrmVariaveisForm::btnAlterarClick()
{
    TfrmPadrao::btnAlterarClick();
    // The base may refuse to start editing; in that case nothing else runs.
    if (!editando())
        return;
    aposCarregarRegistro();
    ui_->cmbVariavel->setFocus();
    // A return-field list or keywords that cannot be read leave the record in edit.
    runGuarded(ui(), [this] { CarregarCamposRetorno(); });
    // Wrapped apart from the line above so that a failure there does not skip the editor rebind.
    runGuarded(ui(), [this] { AtualizarEditorSQL(); });
}

void TfrmVariaveisForm::btnCancelarClick()
{
    esconderResultado();
    TfrmPadrao::btnCancelarClick();
}

bool TfrmVariaveisForm::ValidarCampos()
{
    // With table listing on, only a side is required; otherwise a chosen side requires both SQL
    // and a return field, and no side requires neither.
    const bool semSQL = ui_->memSQL->text().trimmed().isEmpty();
    if (ui_->chkListaTabelas->isChecked()) {
        if (ladoEscolhido() == 0) {
            ui().mostrarAviso(QStringLiteral("Campo Tipo Conexão Obrigatório o preenchimento."));
            ui_->cmbTipoConexao->setFocus();
            return false;
        }
        return true;
    }
    if (ladoEscolhido() != 0 && semSQL) {
        ui().mostrarAviso(QStringLiteral("Campo SQL Obrigatório o preenchimento."));
        ui_->memSQL->setFocus();
        return false;
    }
    if (ladoEscolhido() != 0 && ui_->cmbCampoRetorno->currentText().trimmed().isEmpty()) {
        ui().mostrarAviso(QStringLiteral("Favor informe o Campo de retorno para a variável."));
        ui_->cmbCampoRetorno->setFocus();
        return false;
    }
    return true;
}

void TfrmVariaveisForm::btnGravarClick()
{
    if (!editando() || !ValidarCampos())
        return;
    const QVariant variavel = ui_->cmbVariavel->currentData();
    // The variable is checked only when one is selected; a row without one skips the check.
    if (variavel.isValid() && !variavel.isNull()) {
        const QVariant id = dataset().atual(QStringLiteral("VESK_VARIAVEIS_FORM_ID"));
        // Counts other rows that use this variable; a new row has a null id, sent as 0. For
        // example, saving row 12 with variable 7 ignores row 12 itself and warns only if another
        // row holds 7.
        const qint64 usadas =
            GetQtdRegistros(QStringLiteral("VESK_VARIAVEIS_FORM"), QStringLiteral("Firebird"), &dm().SQLConectionBaseOstravelt(),
                            QStringLiteral("VESK_VARIAVEIS_ID = ? AND VESK_VARIAVEIS_FORM_ID <> ?"), false, nullptr,
                            {variavel.toInt(), id.isNull() ? 0 : id.toInt()});
        if (usadas > 0) {
            ui().mostrarAviso(QStringLiteral("Atenção a variável informa já esta sendo utilizada."));
            ui_->cmbVariavel->setFocus();
            return;
        }
    }
    const QString sql = ui_->memSQL->text();
    dataset().definir(kSQL, sql.trimmed().isEmpty() ? QVariant() : QVariant(sql));
    TfrmPadrao::btnGravarClick();
    // Still editing here means the base did not save, so the result stays visible.
    if (!editando())
        esconderResultado();
}

void TfrmVariaveisForm::AtualizarEditorSQL()
{
    if (ladoEscolhido() == 0)
        return;
    const QString lado = nomeLado();
    ui_->memSQL->ligar(dm(), lado);
    // Completion takes the table list of the chosen side.
    FonteCompletarSQL::doLado(dm(), lado)
        .carregar(QString(), lado == QLatin1String("Origem") ? FListTabelasOrg : FListTabelasDest, true);
}

void TfrmVariaveisForm::CarregarCamposRetorno()
{
    const QString sql = ui_->memSQL->text().trimmed();
    // Without SQL or a side, the return-field list is left as it is.
    if (sql.isEmpty() || ladoEscolhido() == 0)
        return;
    const bool origem = ladoEscolhido() == 1;
    const QString tipo = origem ? FTipoBaseOrig : FTipoBaseDest;
    const std::optional<Layer> camada = GetClasseConexao(tipo);
    // A connection type with no known layer leaves the list unchanged.
    if (!camada)
        return;
    DbConnection& conexao = ConexaoDoModulo(dm(), *camada, origem);
    // A Zeos connection goes in the last connection argument, and any other layer goes in the
    // third.
    const bool zeos = *camada == Layer::Zeos;
    AmbienteCatalogo ambiente = AmbienteCatalogoDoModulo(dm());
    ambiente.substituirVariaveis = {};   // the SQL is read as it stands
    const QStringList campos =
        GetListaCampos(sql, tipo, zeos ? nullptr : &conexao, ListaNomes, zeos ? &conexao : nullptr, ambiente);
    // The typed return field is restored after the refill, so a name that is not among the columns
    // survives.
    const QString atual = ui_->cmbCampoRetorno->currentText();
    ui_->cmbCampoRetorno->clear();
    ui_->cmbCampoRetorno->addItems(campos);
    ui_->cmbCampoRetorno->setEditText(atual);
}

void TfrmVariaveisForm::ExecutarSQL()
{
    PainelResultadoConsulta* painel = ui_->pnlResultado;
    // The previous result is closed even when the warning below stops the run.
    painel->fechar();
    if (ladoEscolhido() == 0) {
        ui().mostrarAviso(QStringLiteral("Informe o Tipo de Conexão antes de executar o SQL abaixo."));
        ui_->cmbTipoConexao->setFocus();
        return;
    }
    painel->show();
    // The panel is bound again on every run to the side chosen at that moment.
    painel->ligar(dm(), nomeLado());
    painel->rxFirst()->setText(ui_->edtPrimeiros->text());
    painel->executar(ui_->memSQL->text().trimmed());
    // After the query runs, the return-field list is refilled from the same SQL.
    CarregarCamposRetorno();
}

void TfrmVariaveisForm::LimparSQL()
{
    ui_->memSQL->clear();
    esconderResultado();
}

void TfrmVariaveisForm::TestarForm()
{
    // The destination type is passed before the origin type, the reverse of the constructor's own
    // order of these two arguments.
    AbrirFormVariaveis(dm(), FVeskConversaoId, FTipoBaseDest, FTipoBaseOrig, this);
}

void TfrmVariaveisForm::VariaveisDeEntrada()
{
    // The window is a child of this form, frees itself on close and opens without blocking.
    auto* janela = new TfrmCadVariaveis(dm(), 0, FVeskConversaoId, this);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // Names and variables may have changed: the grid and the variable list read them again
    // (while a row is edited, the list only: the row keeps what was typed).
    connect(janela, &QDialog::finished, this, [this] {
        runGuarded(ui(), [this] {
            if (!editando())
                FormCreate();
            carregarVariaveis();
        });
    });
    janela->open();
}
