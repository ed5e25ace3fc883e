/*
 * Runs the value-mapping editor of one mapping with two grids. The left grid, cxGridFromTo over a
 * TabelaDepara, holds the source values and their bound targets. The right grid, cxGridFind, shows
 * the rows of the lookup query to choose from. When the window is shown by the program,
 * GetRefreshInfoForm reads the mapping's alias, link and saved-file path. AtualizarDepara reads
 * the whole configuration, builds its queries and loads the lookup grid, and when asked also
 * refills the mapping table through CarregarDepara. Typing in edtPesquisa moves or filters the
 * lookup grid, and each change of its current row copies that row's first column into
 * EdtResultado.
 */
#include "editors/mappings/tfrm_from_to_user.h"

#include "common/config/settings_store.h"
#include "common/repository/project_repository_value_mappings.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/text/general_routines.h"
#include "common/text/variables.h"
#include "common/ui/uihooks.h"
#include "dbaccess/catalog/catalog_grid_query.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/guarded_slot.h"
#include "editors/mappings/configuracao_depara.h"
#include "editors/mappings/depara_campos.h"
#include "editors/mappings/leitura_depara.h"
#include "editors/mappings/tabela_depara.h"
#include "editors/project/tfrm_cad_variaveis.h"
#include "ui_tfrm_from_to_user.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QShowEvent>

namespace {

// This text comes before the saved mapping-file path in lblCaminhoDepara, set by
// GetRefreshInfoForm.
const QString kPrefixoCaminho = QStringLiteral("De/para a ser migrado: ");
// Rows read to size a column; the rest would only cost time on large lists.
constexpr int kLinhasParaLargura = 200;

// The lookup list's grid as ConsultarDadosGrid drives it.
class GradePesquisa : public GradeConsulta {
public:
    // atual refers to the form's pesquisa_ pointer, so binding a set here also updates the form's
    // view of the loaded lookup data.
    GradePesquisa(GridView* grade, ConjuntoDadosGrade*& atual) : grade_(grade), atual_(atual) {}
    // Column hooks are left empty, because the grid takes its columns from the bound model itself.
    void removerColunas() override {}
    void ligarDados(ConjuntoDadosGrade& conjunto) override
    {
        atual_ = &conjunto;
        // A set is bound only when it differs from the one already shown.
        if (grade_->sourceModel() != &conjunto)
            grade_->setSourceModel(&conjunto);
    }
    void mostrarGrade(bool visivel) override { grade_->setVisible(visivel); }
    void criarColunas(const QStringList&) override {}

private:
    GridView* grade_;
    ConjuntoDadosGrade*& atual_;
};

// Widths from the caption and the first rows only.
void ajustarLarguras(GridView* grade)
{
    QAbstractItemModel* m = grade->model();
    if (!m)
        return;
    // Example: a list of 5000 rows reads only the first 200, and a list of 50 reads all 50. The
    // caption counts too, so a short column is never narrower than its header.
    const int linhas = std::min(m->rowCount(), kLinhasParaLargura);
    for (int c = 0; c < m->columnCount(); ++c) {
        if (grade->isColumnHidden(c))
            continue;
        int largura = grade->widthForText(m->headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < linhas; ++r)
            largura = std::max(largura, grade->widthForText(m->data(m->index(r, c)).toString()));
        // Each width is capped at the width of forty 'M' characters, so one long value cannot push
        // the other columns out of view.
        grade->setColumnWidth(c, std::min(largura, grade->widthForText(QString(40, QLatin1Char('M')))));
    }
}

// A LIKE pattern ("%" any text, "_" one character) as an anchored expression.
QRegularExpression expressaoLike(const QString& padrao)
{
    // Example: "AB%_" becomes "AB", ".*", "." and must match a whole cell, ignoring case. Every
    // other character is escaped alone, so "." or "(" match literally. DotMatchesEverything lets
    // "%" span line breaks.
    QString r;
    for (QChar c : padrao) {
        if (c == QLatin1Char('%'))
            r += QStringLiteral(".*");
        else if (c == QLatin1Char('_'))
            r += QLatin1Char('.');
        else
            r += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(r), QRegularExpression::CaseInsensitiveOption
                                                                           | QRegularExpression::DotMatchesEverythingOption);
}

}  // namespace

TfrmFromToUser::TfrmFromToUser(TDMOstravelt& dm, int AFromToSettingId, int AConversaoId,
                               const QString& ATipoBaseDest, const QString& ATipoBaseOrig, QWidget* parent)
    : TfrmComum(dm, parent), FFromToSettingId(AFromToSettingId), FConversaoId(AConversaoId),
      FTipoBaseDest(ATipoBaseDest), FTipoBaseOrig(ATipoBaseOrig), ui_(std::make_unique<Ui::TfrmFromToUser>()),
      tabela_(new TabelaDepara(this))
{
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Column 0 is the proxy's filter column. edtFiltroGrid's text filters it case-insensitively.
    ui_->cxGridFromTo->setSourceModel(tabela_);
    ui_->cxGridFromTo->proxy().setFilterKeyColumn(0);
    ui_->cxGridFromTo->proxy().setFilterCaseSensitivity(Qt::CaseInsensitive);
    // Editing starts only from key presses. A double-click on this grid moves focus to the search
    // field instead.
    ui_->cxGridFromTo->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    ui_->cxGridFind->proxy().setFilterKeyColumn(0);
    ui_->splGrids->setStretchFactor(0, 3);
    ui_->splGrids->setStretchFactor(1, 2);
    // The grids start at about 690 and 400 pixels and share any resize in a 3:2 ratio.
    ui_->splGrids->setSizes({690, 400});
    // Widths are first set on the empty structure and set again after each load.
    ajustarColunasDepara();
    criarMenus();
    ligarComandos();
}

TfrmFromToUser::~TfrmFromToUser()
{
    // The lookup list's queries go before the connections they read from.
    conjuntos_.cdsBaseOrigem.fechar();
    conjuntos_.cdsBaseDestino.fechar();
    conjuntos_.cdsBaseAdoDest.fechar();
}

void TfrmFromToUser::showEvent(QShowEvent* event)
{
    // Inside a tab page the window is not centred like a window of its own.
    if (isWindow())
        TfrmComum::showEvent(event);
    else
        QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window.
    // The refresh runs only on shows made by the program.
    if (!event->spontaneous())
        runGuarded(ui(), [this] { GetRefreshInfoForm(); });
}

void TfrmFromToUser::reject()
{
    // Esc must not hide an editor that lives in a tab page.
    if (isWindow())
        TfrmComum::reject();
}

void TfrmFromToUser::criarMenus()
{
    // The helper creates, names and returns an action whose trigger runs the command through
    // guarded(ui(), ...). A shortcut has the WidgetWithChildrenShortcut context and is also added
    // to alvo. So the key works only while focus is inside that widget, not only while the menu is
    // open.
    auto acao = [this](QMenu* menu, const char* nome, const QString& texto, const QKeySequence& atalho, QWidget* alvo,
                       auto comando) {
        QAction* a = menu->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        if (!atalho.isEmpty()) {
            a->setShortcut(atalho);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            if (alvo)
                alvo->addAction(a);
        }
        connect(a, &QAction::triggered, this, guarded(ui(), comando));
        return a;
    };

    popGridFromTo_ = new QMenu(this);
    popGridFromTo_->setObjectName(QStringLiteral("PopMenuGridFromTo"));
    acao(popGridFromTo_, "LimparDadosMapeados1", QStringLiteral("&Limpar Dados Mapeado Registro(s) Selecionado(s)"),
         QKeySequence(Qt::Key_Delete), ui_->cxGridFromTo, [this] { LimparVinculos(); });
    // The trigger command is empty. The work is done by the toggled connection below, which
    // receives the new checked state.
    actMultiSelect_ = acao(popGridFromTo_, "HabilitarMultiSelectGrid1", QStringLiteral("&Habilitar MultiSelect Grid"),
                           {}, nullptr, [] {});
    actMultiSelect_->setCheckable(true);
    connect(actMultiSelect_, &QAction::toggled, this,
            [this](bool ligado) { runGuarded(ui(), [this, ligado] { AlternarMultiSelect(ligado); }); });
    // This checkable switch is read by CarregarDepara. While it is checked, each load copies the
    // three built queries to the clipboard.
    actCopiarSql_ = acao(popGridFromTo_, "CopiarSQLDeparaClipboard1", QStringLiteral("&Copiar SQL Depara Clipboard"),
                         {}, nullptr, [] {});
    actCopiarSql_->setCheckable(true);
    popGridFromTo_->addSeparator();
    // The menu is configured each time it opens. The mapping grid passes no SQL and "NONE", while
    // the lookup grid below passes its current query and side.
    connect(popGridFromTo_, &QMenu::aboutToShow, this, [this] {
        menus().SetConfigPopMenuGrid(popGridFromTo_, ui_->cxGridFromTo, QString(), QStringLiteral("NONE"));
    });

    popGridFind_ = new QMenu(this);
    popGridFind_->setObjectName(QStringLiteral("PopMenuGridFind"));
    QAction* atualizar = acao(popGridFind_, "AtualizardadosGrid1", QStringLiteral("Atualizar dados Grid"),
                              QKeySequence(Qt::Key_F5), ui_->cxGridFind, [this] { AtualizarDadosGrid(); });
    QAction* variaveis = acao(popGridFind_, "VariaveisdeEntrada1", QStringLiteral("Variáveis de Entrada"), {}, nullptr,
                              [this] { AbrirVariaveis(); });
    // The lookup list's menu is found only on a list that has rows: its commands show as buttons too.
    ui_->btnAtualizarDadosGrid->setDefaultAction(atualizar);
    ui_->btnVariaveisEntrada->setDefaultAction(variaveis);
    popGridFind_->addSeparator();
    connect(popGridFind_, &QMenu::aboutToShow, this, [this] {
        menus().SetConfigPopMenuGrid(popGridFind_, ui_->cxGridFind, sqlPesquisa_, ladoPesquisa_);
    });

    popPesquisa_ = new QMenu(this);
    popPesquisa_->setObjectName(QStringLiteral("PopMenuPesquisa"));
    // After binding, the search field is refilled from whichever mapping row is then current, or
    // cleared when there is none. It is then selected so the next typing replaces it.
    QAction* vincular = acao(popPesquisa_, "VincularValorDestino1", QStringLiteral("Vincular Valor Destino"),
                             QKeySequence(Qt::CTRL | Qt::Key_Return), ui_->edtPesquisa, [this] {
                                 VincularValor();
                                 const int linha = linhaAtualTabela();
                                 ui_->edtPesquisa->setText(
                                     linha >= 0 ? Aparar(tabela_->texto(linha, TabelaDepara::cSourceDisplay)) : QString());
                                 ui_->edtPesquisa->selectAll();
                                 ui_->edtPesquisa->setFocus();
                             });
    // The keypad's Enter too.
    vincular->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    // The bind and clear actions are added to edtSymbolConcat too, so their shortcuts also work
    // from that field.
    ui_->edtSymbolConcat->addAction(vincular);
    QAction* limpar = acao(popPesquisa_, "LimparPesquisa1", QStringLiteral("Limpar Pesquisa"),
                           QKeySequence(Qt::CTRL | Qt::Key_L), ui_->edtPesquisa, [this] { ui_->edtPesquisa->clear(); });
    ui_->edtSymbolConcat->addAction(limpar);
    // Both edits show popPesquisa_ instead of their standard context menu.
    for (QLineEdit* e : {ui_->edtPesquisa, ui_->edtSymbolConcat}) {
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(e, &QWidget::customContextMenuRequested, this,
                [this, e](const QPoint& p) { popPesquisa_->popup(e->mapToGlobal(p)); });
    }

    popCarregar_ = new QMenu(this);
    popCarregar_->setObjectName(QStringLiteral("PopMenuCarregarDepara"));
    // false loads the last saved mapping and true lets the user choose a saved one. Either way
    // focus returns to the search field.
    acao(popCarregar_, "CarregarUltimoDeparaSalvo1", QStringLiteral("&Carregar Último De/Para Salvo"), {}, nullptr,
         [this] {
             CarregarArquivoDeparaGrid(false);
             ui_->edtPesquisa->setFocus();
         });
    acao(popCarregar_, "SelecionarumDeparaSalvo1", QStringLiteral("&Selecionar um De/Para Salvo"), {}, nullptr, [this] {
        CarregarArquivoDeparaGrid(true);
        ui_->edtPesquisa->setFocus();
    });

    popCaminho_ = new QMenu(this);
    popCaminho_->setObjectName(QStringLiteral("PopMenuCaminhoDepara"));
    acao(popCaminho_, "LimparCaminhoDeparaSalvo1", QStringLiteral("&Limpar Caminho Depara Salvo"), {}, nullptr, [this] {
        if (ui().perguntar(QStringLiteral("Deseja realmente limpar o caminho do último de/para salvo?")))
            LimparCaminhoDepara();
    });

    for (GridView* g : {ui_->cxGridFromTo, ui_->cxGridFind})
        g->setContextMenuPolicy(Qt::CustomContextMenu);
    // Item views report menu positions in viewport coordinates, so the grids map from their
    // viewport.
    connect(ui_->cxGridFromTo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popGridFromTo_->popup(ui_->cxGridFromTo->viewport()->mapToGlobal(p)); });
    connect(ui_->cxGridFind, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popGridFind_->popup(ui_->cxGridFind->viewport()->mapToGlobal(p)); });
    connect(ui_->pnCaminhoDepara, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popCaminho_->popup(ui_->pnCaminhoDepara->mapToGlobal(p)); });
}

void TfrmFromToUser::ligarComandos()
{
    connect(ui_->btnAutomatico, &QPushButton::clicked, this, guarded(ui(), [this] { btnAutomaticoClick(); }));
    connect(ui_->btnSalvarDepara, &QPushButton::clicked, this, guarded(ui(), [this] {
                if (ui().perguntar(QStringLiteral("Deseja salvar o de/para realizado?")))
                    SalvarArquivoDepara();
            }));
    connect(ui_->btnCarregarDepara, &QPushButton::clicked, this,
            [this] { popCarregar_->popup(QCursor::pos()); });
    connect(ui_->btnVincular, &QPushButton::clicked, this, guarded(ui(), [this] {
                VincularValor();
                ui_->edtPesquisa->setFocus();
            }));
    connect(ui_->btnVincularTodos, &QPushButton::clicked, this, guarded(ui(), [this] {
                // The question quotes EdtResultado's trimmed text, which is the value about to be
                // bound to every unmapped row left by the grid's filter.
                const QString pergunta = QStringLiteral("Deseja realmente vincular o Retorno [\"")
                                       + Aparar(ui_->EdtResultado->text()) + QStringLiteral("\"] ")
                                       + QStringLiteral("para todos os registros não realizado o de/para. De acordo ")
                                       + QStringLiteral("com o filtro realizado na grid?");
                if (!ui().perguntar(pergunta))
                    return;
                VincularTodos();
                ui_->edtPesquisa->setFocus();
            }));
    connect(ui_->cxGridFind, &GridView::gridDoubleClicked, this, guarded(ui(), [this] { VincularValor(); }));
    // Every change of the lookup grid's current row refreshes EdtResultado.
    connect(ui_->cxGridFind, &GridView::currentSourceRowChanged, this, [this] { atualizarRetorno(); });
    connect(ui_->cxGridFromTo, &GridView::gridDoubleClicked, this, [this] { ui_->edtPesquisa->setFocus(); });
    // The row from the signal is range-checked against the table. A stale or negative row clears
    // edtOrigem.
    connect(ui_->cxGridFromTo, &GridView::currentSourceRowChanged, this, [this](int linha) {
        ui_->edtOrigem->setText(linha >= 0 && linha < tabela_->quantidade()
                                    ? tabela_->texto(linha, TabelaDepara::cSource)
                                    : QString());
    });
    // A click copies the row's display source into the search field, selected, ready to be
    // searched with Enter.
    connect(ui_->cxGridFromTo, &QAbstractItemView::clicked, this, [this] {
        const int linha = linhaAtualTabela();
        if (linha < 0)
            return;
        ui_->edtPesquisa->setText(Aparar(tabela_->texto(linha, TabelaDepara::cSourceDisplay)));
        ui_->edtPesquisa->selectAll();
    });
    connect(ui_->edtPesquisa, &QLineEdit::returnPressed, this, guarded(ui(), [this] { PesquisarLista(); }));
    connect(ui_->edtSymbolConcat, &QLineEdit::returnPressed, this, guarded(ui(), [this] { PesquisarLista(); }));
    // Every keystroke filters the mapping grid's column 0 by the plain text typed, not by a
    // pattern.
    connect(ui_->edtFiltroGrid, &QLineEdit::textChanged, this,
            [this](const QString& texto) { ui_->cxGridFromTo->proxy().setFilterFixedString(texto); });
}

// The window title is the mapping's alias, tag_ is the link id and the label shows the saved file
// path.
void TfrmFromToUser::GetRefreshInfoForm()
{
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    setWindowTitle(GetConfigDepara(FFromToSettingId, kDeparaApelido, kb));
    bool ok = false;
    // An empty or non-numeric link id makes toInt fail, so tag_ becomes 0.
    const int tabela = GetConfigDepara(FFromToSettingId, kDeparaTabelaId, kb).toInt(&ok);
    tag_ = ok ? tabela : 0;
    setProperty("Tag", tag_);
    ui_->lblCaminhoDepara->setText(kPrefixoCaminho + GetConfigDepara(FFromToSettingId, kDeparaArquivo, kb));
    // The symbol field and its label show only for ODBC and Excel sources.
    const bool comSimbolo = FTipoBaseOrig == QLatin1String("ODBC") || FTipoBaseOrig == QLatin1String("Excel");
    ui_->edtSymbolConcat->setVisible(comSimbolo);
    ui_->lblSymbolConcat->setVisible(comSimbolo);
}

QString TfrmFromToUser::simbolo() const { return ui_->edtSymbolConcat->text(); }

bool TfrmFromToUser::multiSelect() const { return actMultiSelect_->isChecked(); }

// This is false before any lookup set has been loaded and while the loaded set is empty.
bool TfrmFromToUser::pesquisaComDados() const { return pesquisa_ && pesquisa_->rowCount() > 0; }

// It returns -1 both when no row is current and when the current row lies outside the table.
int TfrmFromToUser::linhaAtualTabela() const
{
    const int linha = ui_->cxGridFromTo->currentSourceRow();
    return linha >= 0 && linha < tabela_->quantidade() ? linha : -1;
}

int TfrmFromToUser::linhaAtualPesquisa() const
{
    if (!pesquisa_)
        return -1;
    const int linha = ui_->cxGridFind->currentSourceRow();
    return linha >= 0 && linha < pesquisa_->rowCount() ? linha : -1;
}

void TfrmFromToUser::atualizarRetorno()
{
    const int linha = linhaAtualPesquisa();
    // EdtResultado takes the lookup row's first column, or becomes empty when there is no row or
    // no column.
    ui_->EdtResultado->setText(linha >= 0 && pesquisa_->columnCount() > 0
                                   ? pesquisa_->data(pesquisa_->index(linha, 0)).toString()
                                   : QString());
}

// Each visible width is sized for a number of '0' characters unless the header is wider.
void TfrmFromToUser::ajustarColunasDepara()
{
    GridView* g = ui_->cxGridFromTo;
    for (int c = 0; c < tabela_->columnCount(); ++c) {
        g->setColumnHidden(c, tabela_->colunaOculta(c));
        const int coluna = tabela_->colunaDoModelo(c);
        // The default is 10 characters. Display source, target description and change date get 16,
        // quantity and automatic get 4, and computed columns that are not target columns get 14.
        int caracteres = 10;
        if (coluna == TabelaDepara::cSourceDisplay || coluna == TabelaDepara::cTargetDescricao)
            caracteres = 16;
        else if (coluna == TabelaDepara::cQtde || coluna == TabelaDepara::cAutomatico)
            caracteres = 4;
        else if (coluna == TabelaDepara::cDataChanged)
            caracteres = 16;
        else if (tabela_->colunasCalculadas().contains(coluna) && !tabela_->colunasDestino().contains(coluna))
            caracteres = 14;
        g->setColumnWidth(c, std::max(g->widthForText(QString(caracteres, QLatin1Char('0'))),
                                      g->widthForText(tabela_->headerData(c, Qt::Horizontal).toString())));
    }
}

// This selects the first row in the grid's current sort and filter order, mapped back to its
// source row.
void TfrmFromToUser::irParaPrimeira()
{
    GridView* g = ui_->cxGridFromTo;
    if (g->proxy().rowCount() == 0)
        return;
    g->setCurrentSourceRow(g->proxy().mapToSource(g->proxy().index(0, 0)).row());
}

void TfrmFromToUser::AtualizarDepara(int AFromToSettingId, bool carregar, const QString& simboloConcat,
                                     int tipoComparacao, bool automatico)
{
    // The wait message stays up until this method returns.
    const WaitGuard aguarde(ui(), QStringLiteral("Aguarde Analisando dados"));
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    const std::optional<ConfiguracaoDepara> c = LerConfiguracaoDepara(AFromToSettingId, kb);
    QString sqlPesquisa;
    int ladoPesquisa = 2;
    // Without a readable configuration the lookup grid is reloaded with an empty query on side 2,
    // and the other fields keep their text.
    if (c) {
        const LadosDepara lados{FTipoBaseOrig, FTipoBaseDest, FConversaoId};
        sqlPesquisa = MontarConsultasDepara(*c, simboloConcat, lados, kb).pesquisa;
        ladoPesquisa = c->ladoPesquisa;
        // FFieldGet keeps the configuration's return fields for the bind commands.
        FFieldGet = c->camposRetorno;
        ui_->edtCampoDestino->setText(c->camposDestino);
        ui_->memObservacao->setPlainText(c->observacao);
        if (carregar)
            CarregarDepara(*c, tipoComparacao, automatico, simboloConcat);
    }
    CarregarGridPesquisa(sqlPesquisa, NomeLadoDepara(ladoPesquisa));
    atualizarRetorno();
}

void TfrmFromToUser::CarregarDepara(const ConfiguracaoDepara& c, int tipoComparacao, bool automatico,
                                    const QString& simboloConcat)
{
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    // The table's columns are rebuilt from the target fields and computed names before any data is
    // read.
    tabela_->definirEstrutura(SepararCamposDepara(c.camposDestino), NomesCalculadosDepara(c.calculado));
    tabelaAberta_ = true;
    ajustarColunasDepara();

    const LadosDepara lados{FTipoBaseOrig, FTipoBaseDest, FConversaoId};
    const ConsultasDepara consultas = ComVariaveisDepara(MontarConsultasDepara(c, simboloConcat, lados, kb), FConversaoId, kb);
    if (actCopiarSql_->isChecked())
        QGuiApplication::clipboard()->setText(consultas.pesquisa + QLatin1Char('\r') + consultas.valores
                                              + QLatin1Char('\r') + consultas.condicao);
    DadosCargaDepara dados;
    // A load error shows its text and returns before PreencherTabelaDepara. The table keeps the
    // structure set above.
    try {
        dados = ExecutarConsultasDepara(c, consultas, lados, dm());
    } catch (const ErroCargaDepara& e) {
        ui().mostrarAviso(e.texto());
        return;
    }
    std::optional<TipoComparacaoDepara> casamento;
    // Only types 0 and 1 turn on automatic matching, and only when automatico is set. Any other
    // value leaves the table filled with no match.
    if (automatico && (tipoComparacao == 0 || tipoComparacao == 1))
        casamento = static_cast<TipoComparacaoDepara>(tipoComparacao);
    // sort(-1) drops any header sort, so the table shows rows in fill order before irParaPrimeira
    // selects the first.
    ui_->cxGridFromTo->proxy().sort(-1);
    PreencherTabelaDepara(*tabela_, dados, casamento, agora());
    ajustarColunasDepara();
    irParaPrimeira();
}

void TfrmFromToUser::CarregarGridPesquisa(const QString& sql, const QString& lado)
{
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    sqlPesquisa_ = sql;
    ladoPesquisa_ = lado;
    // Any earlier search filter is cleared, so the new rows are not hidden by a stale pattern.
    ui_->cxGridFind->proxy().setFilterRegularExpression(QRegularExpression());
    AmbienteGrade ambiente;
    ambiente.configuracao = LeitorConfiguracaoBase(kb, ui());
    const int conversao = FConversaoId;
    // Variables in the query are replaced for this conversion. Errors from the replacement are
    // written into a local string and are not reported.
    ambiente.substituirVariaveis = [conversao, &kb](const QString& texto) {
        QString erro;
        return SubstituirVariaveisDefault(texto, conversao, kb, nullptr, 0, false, erro);
    };
    // The adaptor writes the loaded set into pesquisa_ as ConsultarDadosGrid binds it.
    GradePesquisa grade(ui_->cxGridFind, pesquisa_);
    ConsultarDadosGrid(sql, -1, conjuntos_, nullptr, grade, lado, dm(), ambiente);
    ajustarLarguras(ui_->cxGridFind);
    // The first row is selected only when no row is current, so the lookup grid never starts with
    // nothing chosen.
    if (pesquisa_ && pesquisa_->rowCount() > 0 && ui_->cxGridFind->currentSourceRow() < 0)
        ui_->cxGridFind->setCurrentSourceRow(0);
    atualizarRetorno();
}

void TfrmFromToUser::btnAutomaticoClick()
{
    if (!ui().perguntar(QStringLiteral("Deseja realizar o de/para automático?")))
        return;
    ui_->cxGridFind->proxy().setFilterRegularExpression(QRegularExpression());
    // The symbol is required only when its field is visible, which means an ODBC or Excel source.
    if (ui_->edtSymbolConcat->isVisibleTo(this) && ui_->edtSymbolConcat->text().isEmpty()) {
        ui().mostrarAviso(QStringLiteral("Informe o Symbol Concat."));
        ui_->edtSymbolConcat->setFocus();
        return;
    }
    // A checked rbContem sends type 1, otherwise type 0. Both turn on automatic matching in
    // CarregarDepara.
    AtualizarDepara(FFromToSettingId, true, simbolo(), ui_->rbContem->isChecked() ? 1 : 0, true);
    ui_->edtPesquisa->setFocus();
}

void TfrmFromToUser::AtualizarDadosGrid()
{
    if (!pesquisaComDados())
        return;
    // Only the lookup grid is reloaded. carregar is false, so the mapping table and its bindings
    // stay as they are.
    AtualizarDepara(FFromToSettingId, false, simbolo(), 2, false);
}

void TfrmFromToUser::AbrirVariaveis()
{
    // The variables window is opened for this conversion, deleted when it closes, and window-modal
    // through open().
    auto* janela = new TfrmCadVariaveis(dm(), 0, FConversaoId, this);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->open();
}

void TfrmFromToUser::PesquisarLista()
{
    if (!pesquisaComDados())
        return;
    // FFieldFind takes the lookup set's first column caption.
    FFieldFind = pesquisa_->headerData(0, Qt::Horizontal).toString();
    const QString texto = ui_->edtPesquisa->text();
    if (Aparar(texto).isEmpty())
        return;
    GridView* g = ui_->cxGridFind;
    // Text with "%" filters the lookup grid by expressaoLike and selects the first remaining row.
    // Example: "%SILVA%" keeps the cells that contain SILVA. A lone "_" does not start this mode.
    if (texto.contains(QLatin1Char('%'))) {
        g->proxy().setFilterRegularExpression(expressaoLike(texto));
        if (g->proxy().rowCount() > 0)
            g->setCurrentSourceRow(g->proxy().mapToSource(g->proxy().index(0, 0)).row());
        atualizarRetorno();
        return;
    }
    // Without "%", the filter is cleared and the current row moves to the first row whose column 0
    // starts with the text, ignoring case. When nothing matches, the current row stays where it
    // was.
    g->proxy().setFilterRegularExpression(QRegularExpression());
    for (int r = 0; r < g->proxy().rowCount(); ++r) {
        const QModelIndex i = g->proxy().index(r, 0);
        if (g->proxy().data(i).toString().startsWith(texto, Qt::CaseInsensitive)) {
            g->setCurrentSourceRow(g->proxy().mapToSource(i).row());
            break;
        }
    }
    atualizarRetorno();
}

void TfrmFromToUser::AlternarMultiSelect(bool ligado)
{
    // ExtendedSelection lets one command act on several mapping rows. The keep-focus box is hidden
    // while it is on.
    ui_->cxGridFromTo->setSelectionMode(ligado ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
    ui_->chkManterFoco->setVisible(!ligado);
    if (ligado)
        ui().mostrarInformacao(
            QStringLiteral("Atenção ao Habilitar MultiSelect na Grid os filtros da grid não irão funcionar corretamente. "
                           "Caso deseje realizar filtro desabilite o MultiSelect."));
}
