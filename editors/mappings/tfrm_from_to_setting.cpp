/*
 * Edits the value-mapping settings of one source-to-target table link. It is a TfrmPadrao grid
 * over the shared cdsFromToSettings dataset, whose parameters are the project id and table-link
 * id, plus an edit page of combos, SQL editors and checkable field lists. Each list is filled with
 * field names that the source or target catalogue returns for a table name or a query. While a row
 * is being edited, the list's checked items are written back to one dataset column. Two Painel
 * objects tie each query editor to its side combo, result grid and error memo, which executarSQL
 * drives. FReconstroiTabSheet records changes that need the mapping's tab rebuilt, and
 * AbrirConfiguracaoDepara hands it to the caller when the window finishes.
 */
#include "editors/mappings/tfrm_from_to_setting.h"

#include "common/config/settings_store.h"
#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/text/general_routines.h"
#include "common/text/variables.h"
#include "common/ui/uihooks.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/catalog/catalog_grid_query.h"
#include "dbaccess/connection/access_layers.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/kb_dataset_model.h"
#include "editors/code/completion_source.h"
#include "editors/code/sql_editor.h"
#include "editors/mappings/depara_sql.h"
#include "editors/mappings/lista_campos_depara.h"
#include "editors/mappings/tfrm_from_to_user.h"
#include "ui_tfrm_from_to_setting.h"

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTimer>

namespace {

const QString kOrigem = QStringLiteral("Origem");
const QString kDestino = QStringLiteral("Destino");

// The connection a side's code names ("1": the source; any other: the target).
const QString& conexaoDoLado(const QString& lado) { return lado == QLatin1String("1") ? kOrigem : kDestino; }

// Leaves no item selected (index -1), so currentData() is invalid until the user picks one, and
// ladoDoCombo then returns an empty string. The optional empty first item carries no data, so
// choosing it also reads as no side.
void preencherCombo(QComboBox* combo, const QList<std::pair<QString, int>>& itens, bool comVazio)
{
    combo->clear();
    if (comVazio)
        combo->addItem(QString());
    for (const auto& [texto, valor] : itens)
        combo->addItem(texto, valor);
    combo->setCurrentIndex(-1);
}

// The line above an empty field list that says how to fill it; hidden once it holds fields.
void mostrarDicaEnquantoVazia(QListWidget* lista, QLabel* dica)
{
    // The label is the context object of these connections, so they end when the label is
    // destroyed. The direct call sets the label for the list's current contents.
    auto atualizar = [lista, dica] { dica->setVisible(lista->count() == 0); };
    const QAbstractItemModel* modelo = lista->model();
    QObject::connect(modelo, &QAbstractItemModel::rowsInserted, dica, atualizar);
    QObject::connect(modelo, &QAbstractItemModel::rowsRemoved, dica, atualizar);
    QObject::connect(modelo, &QAbstractItemModel::modelReset, dica, atualizar);
    atualizar();
}

}  // namespace

// A test query's panel: the hidden result grid and its error memo, as ConsultarDadosGrid
// drives them.
struct TfrmFromToSetting::Painel : GradeConsulta, MemoErroGrade {
    // The panel is shown by executarSQL and hidden again by "Limpar" and by a tab change in
    // pgDepara.
    QWidget* painel = nullptr;
    GridView* grade = nullptr;
    QPlainTextEdit* memo = nullptr;
    SqlEditor* editor = nullptr;
    QComboBox* lado = nullptr;
    QSpinBox* primeiros = nullptr;
    QListWidget* campos = nullptr;
    QString coluna;      // the checked fields of the list
    QString colunaSQL;   // the query's text
    // The datasets filled by a query run; fechar closes all three before each new run, on "Limpar"
    // and in the destructor.
    ConjuntosNavegacao conjuntos;

    void ligar(QWidget* p, GridView* g, QPlainTextEdit* m, SqlEditor* e, QComboBox* l, QSpinBox* s, QListWidget* c,
               const QString& col, const QString& colSQL)
    {
        painel = p;
        grade = g;
        memo = m;
        editor = e;
        lado = l;
        primeiros = s;
        campos = c;
        coluna = col;
        colunaSQL = colSQL;
    }
    void removerColunas() override {}
    void ligarDados(ConjuntoDadosGrade& conjunto) override
    {
        // The grid is rebound only when the dataset differs, so repeated runs over the same
        // ConjuntoDadosGrade keep the grid's existing model.
        if (grade->sourceModel() != &conjunto)
            grade->setSourceModel(&conjunto);
    }
    void mostrarGrade(bool visivel) override { grade->setVisible(visivel); }
    // The column names are ignored; the grid only fits its column widths to the new content.
    void criarColunas(const QStringList&) override { grade->bestFitAll(); }
    void mostrar(bool visivel) override { memo->setVisible(visivel); }
    void limpar() override { memo->clear(); }
    void adicionar(const QString& linha) override { memo->appendPlainText(linha); }
    void fechar()
    {
        conjuntos.cdsBaseOrigem.fechar();
        conjuntos.cdsBaseDestino.fechar();
        conjuntos.cdsBaseAdoDest.fechar();
    }
};

TfrmFromToSetting::TfrmFromToSetting(TDMOstravelt& dm, int AVeskConversaoId, const QString& AListTabelasDest,
                                     const QString& AListTabelasOrg, const QString& ATipoBaseDest,
                                     const QString& ATipoBaseOrig, const QString& ATabelaDestinoDepara,
                                     const QString& ASQLOrigemDepara, int AConvTabelaId, QWidget* parent)
    : TfrmPadrao(dm, dm.datasets().cdsFromToSettings(), parent), FVeskConversaoId(AVeskConversaoId),
      FListTabelasDest(AListTabelasDest), FListTabelasOrg(AListTabelasOrg), FTipoBaseDest(ATipoBaseDest),
      FTipoBaseOrig(ATipoBaseOrig), FTabelaDestinoDepara(ATabelaDestinoDepara), FSQLOrigemDepara(ASQLOrigemDepara),
      FConvTabelaId(AConvTabelaId), ui_(std::make_unique<Ui::TfrmFromToSetting>()),
      painelPesquisa_(std::make_unique<Painel>()), painelCondicao_(std::make_unique<Painel>())
{
    // Everything else touches ui_ widgets, so setupUi into camposEdicao() must come first.
    ui_->setupUi(camposEdicao());
    resize(960, 640);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    configurarCombos();
    // Sorting makes the receiving fields and compared fields appear alphabetically, whatever order
    // the catalogue returns.
    ui_->chkListCampoInsert->setSortingEnabled(true);
    ui_->chkListDeparaDest->setSortingEnabled(true);
    mostrarDicaEnquantoVazia(ui_->chkListFieldGet, ui_->lblDicaCamposDepara);
    mostrarDicaEnquantoVazia(ui_->chkListDeparaDest, ui_->lblDicaCamposDeparaDest);
    ui_->splSQL->setStretchFactor(0, 3);
    ui_->splSQL->setStretchFactor(1, 2);
    ui_->splSQLCond->setStretchFactor(0, 3);
    ui_->splSQLCond->setStretchFactor(1, 2);
    // Both editors complete from the side their combo names (the source until one is chosen).
    // They stand narrow beside their field lists: long lines wrap instead of hiding their end.
    for (SqlEditor* e : {ui_->memSQL, ui_->memSQLCond}) {
        e->ligar(dm, kOrigem);
        e->setWrapMode(QsciScintilla::WrapWord);
        e->SendScintilla(QsciScintilla::SCI_SETHSCROLLBAR, 0UL);
    }
    // Only the lookup editor is filtered: leaving it schedules a refill of the return fields. The
    // condition editor refills its fields only when its query runs.
    ui_->memSQL->installEventFilter(this);

    // The panels must be linked before criarMenus and ligarComandos, which read their editor,
    // grade, lado and campos pointers. The lookup panel keeps its checked fields in
    // VESK_FROMTO_SETTINGS_FIELD_S_DP and its SQL in VESK_FROMTO_SETTINGS_SQLFD_S. The condition
    // panel uses VESK_FROMTO_SETTINGS_FIELD_S_CC and VESK_FROMTO_SETTINGS_SQL_CND_S.
    painelPesquisa_->ligar(ui_->pnResultado, ui_->cxGridResultado, ui_->memErroSQL, ui_->memSQL, ui_->cbTipoConexao,
                           ui_->spPrimeiros, ui_->chkListFieldGet, QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_DP"),
                           QStringLiteral("VESK_FROMTO_SETTINGS_SQLFD_S"));
    painelCondicao_->ligar(ui_->pnResultadoCond, ui_->cxGridResultadoCond, ui_->memErroSQLCond, ui_->memSQLCond,
                           ui_->cbTipoConexaoCond, ui_->spPrimeirosCond, ui_->chkListFieldCond,
                           QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_CC"), QStringLiteral("VESK_FROMTO_SETTINGS_SQL_CND_S"));
    for (Painel* p : {painelPesquisa_.get(), painelCondicao_.get()}) {
        // Both result panels and error memos start hidden. executarSQL shows the panel, and
        // ConsultarDadosGrid sets the memo's visibility through mostrar.
        p->painel->hide();
        p->memo->hide();
    }

    model().setColumns({QStringLiteral("VESK_FROMTO_SETTINGS_ALIAS"), QStringLiteral("VESK_FROMTO_SETTINGS_TABLE_T"),
                        QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_GT"),
                        QStringLiteral("VESK_FROMTO_SETTINGS_TP_S_FIND"), QStringLiteral("VESK_FROMTO_SETTINGS_ACTIVE")},
                       {QStringLiteral("Nome Depara"), QStringLiteral("Tabela Destino Depara"),
                        QStringLiteral("Campo Destino Depara"), QStringLiteral("Tipo Conexão"), QStringLiteral("Ativo")});
    criarMenus();
    ligarComandos();
    // The parameters are set before FormCreate, so its first run uses this window's project and
    // table link. showEvent sets them again if they have changed.
    dataset().setParametro(QStringLiteral("VESK_CONVERSAO_ID"), FVeskConversaoId);
    dataset().setParametro(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), FConvTabelaId);
    FormCreate();
}

TfrmFromToSetting::~TfrmFromToSetting()
{
    // The result datasets of both panels are closed while the Painel objects still exist; the
    // unique_ptrs destroy the panels afterwards.
    painelPesquisa_->fechar();
    painelCondicao_->fechar();
}

void TfrmFromToSetting::configurarCombos()
{
    // Data 1 means the source and 2 the target. Only the condition side combo and the condition
    // type combo get an empty item, so those two can be left unset.
    const QList<std::pair<QString, int>> lados{{kOrigem, 1}, {kDestino, 2}};
    preencherCombo(ui_->cbTipoConexao, lados, false);
    preencherCombo(ui_->cbTipoConexaoCond, lados, true);
    // cbTipoDepara uses the same 1/2 codes. recarregarComparados and btnAlterarClick pass the code
    // as the side and read FSQLOrigemDepara for "1", otherwise the target table name.
    preencherCombo(ui_->cbTipoDepara, {{QStringLiteral("SQL Origem"), 1}, {QStringLiteral("Tabela Destino"), 2}}, false);
    preencherCombo(ui_->cbTipoCondicional, {{QStringLiteral("Not Exists"), 1}, {QStringLiteral("Exists"), 2}}, true);
}

void TfrmFromToSetting::criarMenus()
{
    popGrid_ = new QMenu(this);
    popGrid_->setObjectName(QStringLiteral("PopMenuGridDepara"));
    QAction* testar = popGrid_->addAction(QStringLiteral("Testar Depara"));
    testar->setObjectName(QStringLiteral("TestarDepara1"));
    // Adding the action to the grid with WidgetWithChildrenShortcut makes Ctrl+T work only while
    // the focus is in the grid or one of its children.
    testar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    testar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grid()->addAction(testar);
    connect(testar, &QAction::triggered, this, guarded(ui(), [this] { TestarDepara(); }));
    // The grid's menu is found only by a right click: its command shows as a button too.
    adicionarComando(testar);
    definirDicaListaVazia(QStringLiteral("Nenhum De/Para nesta tabela: clique em \"Novo\" para criar o primeiro."));
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popGrid_->popup(grid()->viewport()->mapToGlobal(p)); });

    // Each editor runs its query with F9 and from the first item of its menu (the editor
    // adds the common edit items each time it opens); the result grids' menus are built
    // again each time they open.
    for (Painel* p : {painelPesquisa_.get(), painelCondicao_.get()}) {
        // This flag picks the action's object name and whether the lookup or the condition run is
        // called.
        const bool pesquisa = p == painelPesquisa_.get();
        auto* executar = new QAction(QStringLiteral("Executar SQL"), p->editor);
        executar->setObjectName(pesquisa ? QStringLiteral("ExecutarSQL1") : QStringLiteral("ExecutarSQLCond1"));
        executar->setShortcut(Qt::Key_F9);
        executar->setShortcutContext(Qt::WidgetShortcut);
        p->editor->addAction(executar);
        // QList::value(0) gives nullptr on an empty menu, and insertAction with a null "before"
        // appends, so the action becomes the first item either way.
        p->editor->menu()->insertAction(p->editor->menu()->actions().value(0), executar);
        connect(executar, &QAction::triggered, this, guarded(ui(), [this, pesquisa] {
                    if (pesquisa)
                        ExecutarSQLPesquisa();
                    else
                        ExecutarSQLCondicao();
                }));
        auto* menuGrade = new QMenu(this);
        // The menu is rebuilt on each request from the editor's current text and the combo's side.
        // With no side chosen, ladoDoCombo gives "" and conexaoDoLado maps that to Destino.
        connect(p->grade, &QWidget::customContextMenuRequested, this, [this, p, menuGrade](const QPoint& pos) {
            menus().SetConfigPopMenuGrid(menuGrade, p->grade, p->editor->text(),
                                         conexaoDoLado(ladoDoCombo(*p->lado)));
            menuGrade->popup(p->grade->viewport()->mapToGlobal(pos));
        });
    }
}

void TfrmFromToSetting::ligarComandos()
{
    connect(ui_->btnExecutarSQL, &QPushButton::clicked, this, guarded(ui(), [this] { ExecutarSQLPesquisa(); }));
    connect(ui_->btnExecutarSQLCond, &QPushButton::clicked, this, guarded(ui(), [this] { ExecutarSQLCondicao(); }));
    for (Painel* p : {painelPesquisa_.get(), painelCondicao_.get()}) {
        QPushButton* limpar = p == painelPesquisa_.get() ? ui_->btnLimparSQL : ui_->btnLimparSQLCond;
        // "Limpar" clears the editor, hides the panel and closes the datasets. The field list and
        // the stored columns keep their values.
        connect(limpar, &QPushButton::clicked, this, [p] {
            p->editor->clear();
            p->painel->hide();
            p->fechar();
        });
    }
    connect(ui_->pgDepara, &QTabWidget::currentChanged, this, [this] {
        ui_->pnResultado->hide();
        ui_->pnResultadoCond->hide();
    });
    // QComboBox::activated fires only on a user choice, so setCurrentIndex calls made while
    // loading a row do not trigger a reload.
    connect(ui_->cbTipoDepara, &QComboBox::activated, this, guarded(ui(), [this] { recarregarComparados(); }));
    for (Painel* p : {painelPesquisa_.get(), painelCondicao_.get()})
        connect(p->lado, &QComboBox::activated, this, guarded(ui(), [this, p] { ligarEditorAoLado(*p, true); }));
    // This list writes its column directly, so, unlike the lists that go through listaClicada, it
    // never sets FReconstroiTabSheet.
    connect(ui_->chkListFieldGet, &QListWidget::itemChanged, this, guarded(ui(), [this] {
                if (editando())
                    dataset().definir(QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_DP"),
                                      GetCamposMarcados(*ui_->chkListFieldGet));
            }));
    connect(ui_->chkListDeparaDest, &QListWidget::itemChanged, this, guarded(ui(), [this] {
                listaClicada(*ui_->chkListDeparaDest, QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_DP"), true);
            }));
    connect(ui_->chkListCampoRetornoDepara, &QListWidget::itemChanged, this, guarded(ui(), [this] {
                listaClicada(*ui_->chkListCampoRetornoDepara, QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_GT"), true);
            }));
    connect(ui_->chkListFieldCond, &QListWidget::itemChanged, this, guarded(ui(), [this] {
                listaClicada(*ui_->chkListFieldCond, QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_CC"), true);
            }));
    // The receiving fields change the columns of the mapping's file: the tab is rebuilt too.
    connect(ui_->chkListCampoInsert, &QListWidget::itemChanged, this, guarded(ui(), [this] {
                listaClicada(*ui_->chkListCampoInsert, QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_GT"), true);
            }));
    // Any user click on these boxes flags a rebuild, even one that restores the earlier value.
    for (QCheckBox* c : {ui_->chkAtivo, ui_->chkLimparCaminho})
        connect(c, &QCheckBox::clicked, this, [this] { FReconstroiTabSheet = true; });
}

void TfrmFromToSetting::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. Only a show issued by the application resets the parameters, the tabs, the title and
    // the rebuild flag.
    if (!event->spontaneous()) {
        // Another window may have pointed the shared dataset at another link meanwhile.
        if (dataset().parametro(QStringLiteral("VESK_CONVERSAO_ID")).toInt() != FVeskConversaoId
            || dataset().parametro(QStringLiteral("VESK_CONVERSAO_TABELAS_ID")).toInt() != FConvTabelaId) {
            dataset().setParametro(QStringLiteral("VESK_CONVERSAO_ID"), FVeskConversaoId);
            dataset().setParametro(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), FConvTabelaId);
            FormCreate();
        }
        mostrarPrimeirasAbas();
        setWindowTitle(QStringLiteral("Configuração De/para Tabela ") + FTabelaDestinoDepara);
        // The flag is cleared on each show, so the value handed to aoFechar reflects only changes
        // made since the window was opened.
        FReconstroiTabSheet = false;
    }
    TfrmPadrao::showEvent(event);
}

bool TfrmFromToSetting::eventFilter(QObject* objeto, QEvent* evento)
{
    // The completion list taking the keys is no leaving of the editor.
    if (evento->type() == QEvent::FocusOut && objeto == ui_->memSQL && editando()
        && static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason)
        agendarRecarregarRetorno();
    // The event is never consumed here: after scheduling, it still goes on to the base filter.
    return TfrmPadrao::eventFilter(objeto, evento);
}

// Leaving the lookup editor refills the return fields, but not while the focus moves: the
// focus leaves on the press of a click (on "Executar SQL", say) and the catalogue read lets
// pending input through, so the click's release would be handled before its press reached
// the button, and the click would be lost. The refill waits until that press is delivered.
void TfrmFromToSetting::agendarRecarregarRetorno()
{
    // Several FocusOut events before the timer fires lead to one refill only.
    if (retornoPendente_)
        return;
    retornoPendente_ = true;
    QTimer::singleShot(0, this, guarded(ui(), [this] {
                           // The refill is dropped if a lookup run cleared the flag meanwhile
                           // (ExecutarSQLPesquisa refills by itself) or if editing ended before
                           // the timer fired.
                           if (!retornoPendente_ || !editando())
                               return;
                           retornoPendente_ = false;
                           RecarregarCamposLista(ui_->memSQL->text(), ladoDoCombo(*ui_->cbTipoConexao),
                                                 *ui_->chkListCampoRetornoDepara,
                                                 QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_GT"));
                       }));
}

void TfrmFromToSetting::ligarEditorAoLado(Painel& p, bool carregarPalavras)
{
    const QString lado = ladoDoCombo(*p.lado);
    // With no side chosen, the editor keeps whatever connection it had.
    if (lado.isEmpty())
        return;
    const QString& nome = conexaoDoLado(lado);
    p.editor->ligar(dm(), nome);
    // CarregarPalavrasChaveSQL of the side: its words, the project's variables and the step's tables.
    if (carregarPalavras)
        FonteCompletarSQL::doLado(dm(), nome)
            .carregar(QString(), lado == QLatin1String("1") ? FListTabelasOrg : FListTabelasDest, true);
}

void TfrmFromToSetting::mostrarSQLs()
{
    for (Painel* p : {painelPesquisa_.get(), painelCondicao_.get()}) {
        // A null column gives an empty editor, so a new row starts with blank queries.
        p->editor->setText(valorAtual(p->colunaSQL));
        // No completion words are loaded here; btnAlterarClick loads them afterwards for the
        // lookup editor only.
        ligarEditorAoLado(*p, false);
    }
}

void TfrmFromToSetting::mostrarPrimeirasAbas()
{
    for (QTabWidget* abas : {ui_->pgDepara, ui_->pgOrigem, ui_->pgDeparaInterno})
        abas->setCurrentIndex(0);
}

void TfrmFromToSetting::preencherComboTabelas()
{
    QStringList tabelas;
    // A list item may carry a row count in parentheses: the table name is the text before it.
    for (const QString& linha : FListTabelasDest.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        if (const QString nome = Aparar(linha.section(QLatin1Char('('), 0, 0)); !nome.isEmpty() && !tabelas.contains(nome))
            tabelas << nome;
    // The link's own target table is added when the list lacks it, so findText in btnNovoClick and
    // btnAlterarClick can select it.
    if (!FTabelaDestinoDepara.isEmpty() && !tabelas.contains(FTabelaDestinoDepara))
        tabelas << FTabelaDestinoDepara;
    ui_->cbTabelaInsert->clear();
    ui_->cbTabelaInsert->addItems(tabelas);
    ui_->cbTabelaInsert->setCurrentIndex(-1);
}

QString TfrmFromToSetting::valorAtual(const QString& campo) const
{
    const QVariant v = dataset().atual(campo);
    return v.isNull() ? QString() : v.toString();
}

QString TfrmFromToSetting::ladoDoCombo(const QComboBox& combo) const
{
    const QVariant v = combo.currentData();
    // Example: an item with data 2 gives "2". No selection, or the empty item without data, gives
    // "".
    return v.isValid() ? QString::number(v.toInt()) : QString();
}

QStringList TfrmFromToSetting::camposDoLado(const QString& lado, const QString& tabelaOuSql)
{
    // The wait indicator stays up for the whole catalogue read, which ends when the guard goes out
    // of scope.
    const WaitGuard aguarde(ui(), QStringLiteral("Aguarde Consultando Registros..."));
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    AmbienteCatalogo ambiente(ui());
    ambiente.configuracao = LeitorConfiguracaoBase(kb, ui());
    const int conversao = FVeskConversaoId;
    // The catalogue reader uses this to replace project variables in the table name or query, with
    // this window's project id.
    ambiente.substituirVariaveis = [conversao, &kb](const QString& texto) {
        return SubstituirVariaveis(texto, conversao, kb);
    };
    if (lado == QLatin1String("1")) {
        // The source side picks its connection from the layer of FTipoBaseOrig. DbExpress and Ado
        // fill conexao, Zeos fills zeos, and any other or no layer leaves both null.
        const std::optional<Layer> camada = GetClasseConexao(FTipoBaseOrig);
        DbConnection* conexao = nullptr;
        DbConnection* zeos = nullptr;
        if (camada == Layer::DbExpress)
            conexao = &dm().SQLConectionBaseOrigem();
        else if (camada == Layer::Ado)
            conexao = &dm().ADOConectionOrigem();
        else if (camada == Layer::Zeos)
            zeos = &dm().ZConnectionOrigem();
        return GetListaCamposOrigem(FTipoBaseOrig, tabelaOuSql, ListaNomes, conexao, zeos, ambiente);
    }
    if (lado == QLatin1String("2"))
        return GetListaCamposDestino(FTipoBaseDest, tabelaOuSql, ListaNomes, dm(), ambiente);
    // Any other side code, including "", yields no fields.
    return {};
}

void TfrmFromToSetting::CarregarCamposLista(QListWidget& lista, const QString& lado, const QString& coluna,
                                            const QString& tabelaOuSql)
{
    // The list is emptied first, so a blank table or query leaves it empty. RecarregarCamposLista
    // instead keeps the old items in that case.
    PreencherListaDepara(lista, {});
    if (Aparar(tabelaOuSql).isEmpty())
        return;
    PreencherListaDepara(lista, camposDoLado(lado, tabelaOuSql));
    // Items named in the column's current value (the edit buffer while editing) are checked again.
    MarcarCamposLista(valorAtual(coluna), lista);
}

void TfrmFromToSetting::RecarregarCamposLista(const QString& sql, const QString& lado, QListWidget& lista,
                                              const QString& coluna)
{
    // A blank query or an empty read leaves the list and its checks untouched.
    if (Aparar(sql).isEmpty())
        return;
    const QStringList campos = camposDoLado(lado, sql);
    if (campos.isEmpty())
        return;
    PreencherListaDepara(lista, campos);
    MarcarCamposLista(valorAtual(coluna), lista);
}

void TfrmFromToSetting::AtualizarCamposLista(const QString& sql, const QString& lado, QListWidget& lista)
{
    if (Aparar(sql).isEmpty())
        return;
    const QStringList campos = camposDoLado(lado, sql);
    // Unlike RecarregarCamposLista, no items are checked here; executarSQL checks them right
    // after.
    if (!campos.isEmpty())
        PreencherListaDepara(lista, campos);
}

void TfrmFromToSetting::recarregarComparados()
{
    const QString tipo = ladoDoCombo(*ui_->cbTipoDepara);
    ui_->chkListDeparaDest->setEnabled(false);
    // The type code doubles as the side: "1" reads the fields of FSQLOrigemDepara from the source,
    // and "2" reads the table chosen in cbTabelaInsert from the target.
    CarregarCamposLista(*ui_->chkListDeparaDest, tipo, QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_DP"),
                        tipo == QLatin1String("1") ? FSQLOrigemDepara : Aparar(ui_->cbTabelaInsert->currentText()));
    ui_->chkListDeparaDest->setEnabled(true);
}

void TfrmFromToSetting::listaClicada(QListWidget& lista, const QString& coluna, bool marcaReconstrucao)
{
    // Outside editing, item changes, including those caused by refilling a list, are not written
    // to the dataset.
    if (!editando())
        return;
    const QString marcados = GetCamposMarcados(lista);
    // A rebuild is flagged only when the checked fields differ from the stored value.
    if (marcaReconstrucao && marcados != valorAtual(coluna))
        FReconstroiTabSheet = true;
    dataset().definir(coluna, marcados);
}

void TfrmFromToSetting::btnNovoClick()
{
    // The combo is filled before the base insert, so findText below can select the link's table.
    preencherComboTabelas();
    for (QListWidget* l : {ui_->chkListFieldGet, ui_->chkListDeparaDest, ui_->chkListFieldCond,
                           ui_->chkListCampoRetornoDepara, ui_->chkListCampoInsert})
        PreencherListaDepara(*l, {});
    ui_->pnResultado->hide();
    // The lists are emptied before the base insert, and the defaults are written into the new row
    // after it.
    TfrmPadrao::btnNovoClick();
    mostrarSQLs();
    dataset().definir(QStringLiteral("VESK_CONVERSAO_ID"), FVeskConversaoId);
    dataset().definir(QStringLiteral("VESK_FROMTO_SETTINGS_TABLE_T"), FTabelaDestinoDepara);
    dataset().definir(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), FConvTabelaId);
    dataset().definir(QStringLiteral("VESK_FROMTO_SETTINGS_ACTIVE"), QStringLiteral("S"));
    dataset().definir(QStringLiteral("VESK_FROMTO_SETTINGS_CL_PATH"), QStringLiteral("N"));
    // If FTabelaDestinoDepara is empty or not listed, findText gives -1, nothing is selected, and
    // the field read below is skipped.
    ui_->cbTabelaInsert->setCurrentIndex(ui_->cbTabelaInsert->findText(FTabelaDestinoDepara));
    ui_->chkAtivo->setChecked(true);
    ui_->chkLimparCaminho->setChecked(false);
    mostrarPrimeirasAbas();
    if (!Aparar(ui_->cbTabelaInsert->currentText()).isEmpty())
        PreencherListaDepara(*ui_->chkListCampoInsert, camposDoLado(QStringLiteral("2"), ui_->cbTabelaInsert->currentText()));
    ui_->edtAlias->setFocus();
}

void TfrmFromToSetting::btnAlterarClick()
{
    // The row is taken from the grid's current source row; with no row, or a row out of range,
    // nothing happens.
    const int linha = grid()->currentSourceRow();
    if (linha < 0 || linha >= dataset().quantidade())
        return;
    // Values come from the selected row as stored, and are read before the row goes into edit.
    auto coluna = [this, linha](const char* nome) {
        const QVariant v = dataset().valor(linha, QLatin1String(nome));
        return v.isNull() ? QString() : v.toString();
    };
    mostrarPrimeirasAbas();
    preencherComboTabelas();
    const QString tabela = Aparar(coluna("VESK_FROMTO_SETTINGS_TABLE_T"));
    ui_->cbTabelaInsert->setCurrentIndex(ui_->cbTabelaInsert->findText(tabela));
    // The lists read their stored columns from the edit buffer: the row goes into edit first.
    TfrmPadrao::btnAlterarClick();
    // If the base edit did not start, the lists are left unfilled.
    if (!editando())
        return;
    mostrarSQLs();
    PreencherListaDepara(*ui_->chkListCampoInsert,
                         tabela.isEmpty() ? QStringList() : camposDoLado(QStringLiteral("2"), tabela));
    // Example: a stored type "1" reads the compared fields from FSQLOrigemDepara on the source;
    // type "2" reads the link's target table from the target.
    const QString tipo = coluna("VESK_FROMTO_SETTINGS_TP_T_ST");
    CarregarCamposLista(*ui_->chkListDeparaDest, tipo, QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_DP"),
                        tipo == QLatin1String("1") ? FSQLOrigemDepara : tabela);
    const QString sqlPesquisa = coluna("VESK_FROMTO_SETTINGS_SQLFD_S");
    const QString ladoPesquisa = coluna("VESK_FROMTO_SETTINGS_TP_S_FIND");
    // The list is emptied here because RecarregarCamposLista keeps the old items when the stored
    // query is blank.
    PreencherListaDepara(*ui_->chkListCampoRetornoDepara, {});
    RecarregarCamposLista(sqlPesquisa, ladoPesquisa, *ui_->chkListCampoRetornoDepara,
                          QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_GT"));
    PreencherListaDepara(*ui_->chkListFieldCond, {});
    RecarregarCamposLista(coluna("VESK_FROMTO_SETTINGS_SQL_CND_S"), coluna("VESK_FROMTO_SETTINGS_TP_S_CCD"),
                          *ui_->chkListFieldCond, QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_CC"));
    // The receiving fields are checked only after the row is in edit, so valorAtual reads the edit
    // buffer.
    MarcarCamposLista(valorAtual(QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_GT")), *ui_->chkListCampoInsert);
    // The lookup field list uses the same query and side as the return fields. Going through
    // CarregarCamposLista, it is emptied when the query is blank.
    CarregarCamposLista(*ui_->chkListFieldGet, ladoPesquisa, QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_DP"),
                        sqlPesquisa);
    ui_->edtAlias->setFocus();
    // Only the lookup editor gets its completion words here; mostrarSQLs bound both editors
    // without words.
    ligarEditorAoLado(*painelPesquisa_, true);
}

void TfrmFromToSetting::executarSQL(Painel& p)
{
    // Old results are closed before the side check, so a refused run still leaves no stale data
    // behind.
    p.fechar();
    // The check uses the combo's text. The condition combo's empty item has no text and counts as
    // no side.
    if (Aparar(p.lado->currentText()).isEmpty()) {
        ui().mostrarAviso(QStringLiteral("Informe o Tipo de Conexão antes de executar o SQL abaixo."));
        p.lado->setFocus();
        return;
    }
    const QString lado = ladoDoCombo(*p.lado);
    const QString sql = p.editor->text();
    p.painel->show();
    AtualizarCamposLista(sql, lado, *p.campos);
    MarcarCamposLista(valorAtual(p.coluna), *p.campos);
    bool ok = false;
    // Example: "25" in the box gives 25 rows; text that does not convert gives the default of 10.
    int linhas = p.primeiros->cleanText().toInt(&ok);
    if (!ok)
        linhas = 10;
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    AmbienteGrade ambiente;
    ambiente.configuracao = LeitorConfiguracaoBase(kb, ui());
    const int conversao = FVeskConversaoId;
    ambiente.substituirVariaveis = [conversao, &kb](const QString& texto) {
        return SubstituirVariaveis(texto, conversao, kb);
    };
    // The panel serves both as the grid target and as the error memo of the run.
    ConsultarDadosGrid(Aparar(sql), linhas, p.conjuntos, &p, p, conexaoDoLado(lado), dm(),
                       ambiente);
}

void TfrmFromToSetting::ExecutarSQLPesquisa()
{
    // The run refills the return fields itself.
    retornoPendente_ = false;
    executarSQL(*painelPesquisa_);
    // This runs after the panel's own field list has been refreshed, and re-checks the return
    // fields from the stored column.
    RecarregarCamposLista(ui_->memSQL->text(), ladoDoCombo(*ui_->cbTipoConexao), *ui_->chkListCampoRetornoDepara,
                          QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_GT"));
}

void TfrmFromToSetting::ExecutarSQLCondicao()
{
    executarSQL(*painelCondicao_);
    RecarregarCamposLista(ui_->memSQLCond->text(), ladoDoCombo(*ui_->cbTipoConexaoCond), *ui_->chkListFieldCond,
                          QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_CC"));
}

void TfrmFromToSetting::TestarDepara()
{
    const int linha = grid()->currentSourceRow();
    // Testing is refused while a row is being edited, and when no valid row is selected.
    if (editando() || linha < 0 || linha >= dataset().quantidade())
        return;
    const ContextoExecucao contexto = dm().contexto().snapshot();
    // The test editor is a child of this window and is deleted when closed. open() returns at once
    // and shows it window-modal.
    auto* editor = new TfrmFromToUser(dm(), dataset().valor(linha, QStringLiteral("VESK_FROMTO_SETTINGS_ID")).toInt(),
                                      dataset().valor(linha, QStringLiteral("VESK_CONVERSAO_ID")).toInt(),
                                      contexto.TipoBaseDestino, contexto.TipoBaseOrigem, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->open();
}

// Creates the settings window, which deletes itself on close, and returns it. The pointer is valid
// only until the window closes.
TfrmFromToSetting* AbrirConfiguracaoDepara(TDMOstravelt& dm, QWidget* pai, const ParametrosConfiguracaoDepara& p,
                                           std::function<void(bool reconstroi)> aoFechar)
{
    auto* janela = new TfrmFromToSetting(dm, p.conversaoId, p.tabelasDestino, p.tabelasOrigem, p.tipoBaseDestino,
                                         p.tipoBaseOrigem, p.tabelaDestino, p.sqlOrigem, p.tabelaId, pai);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // finished is emitted before the deletion that WA_DeleteOnClose schedules, so the window can
    // still be read when aoFechar receives the rebuild flag.
    QObject::connect(janela, &QDialog::finished, janela, [janela, aoFechar = std::move(aoFechar)] {
        if (aoFechar)
            aoFechar(janela->FReconstroiTabSheet);
    });
    // open() shows the window window-modal and returns without waiting; the result reaches the
    // caller only through aoFechar.
    janela->open();
    return janela;
}
