/*
 * Shows the first rows of one source or target table in the shared query result panel and adds a
 * row counter. The constructor strips any "(" suffix from the name and reshapes the panel: it
 * hides Execute, adds the count button, takes over the refresh button, and wires the grid's
 * context menu and double click. It then runs the query on the table name at once.
 * SetConfigPopMenuGrid rebuilds the context menu before every popup. The count does not read the
 * grid; GetQtdRegistros counts on the module's connection for the chosen side.
 */
#include "editors/project/tfrm_aux_consulta_dados.h"

#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/catalog/catalog_count.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/module_connections.h"
#include "dbaccess/dialect/target_identifiers.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/memo_viewer.h"
#include "desktop/base/module_environment.h"
#include "editors/code/query_result_panel.h"
#include "ui_tfrm_aux_consulta_dados.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

// "CLIENTES(12)" becomes "CLIENTES"; a name with no "(" is kept whole.
TfrmAuxConsultaDados::TfrmAuxConsultaDados(TDMOstravelt& dm, const QString& ATabela, const QString& ATipoBaseOrgDest,
                                           QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmAuxConsultaDados>()),
      FTableName_(ATabela.section(QLatin1Char('('), 0, 0)), FTpOrigemDestinoAux_(ATipoBaseOrgDest),
      PopMenuGrid_(new QMenu(this))
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Consulta Dados Tabela ") + FTableName_.trimmed());

    PainelResultadoConsulta& p = painel();
    p.ligar(dm, FTpOrigemDestinoAux_);
    p.setMemoErros(false);
    p.lblRegistros()->setText(QStringLiteral("Registros"));
    p.btnAtualizar()->setObjectName(QStringLiteral("btnAtualizarConsult"));
    // Execute is hidden because the window only runs its own table, through executar at the end of
    // the constructor.
    p.btnExecutar()->hide();
    auto* contar = new QPushButton(QStringLiteral("&Contar Registros"), p.barraFerramentas());
    // brnGetRecord1Click finds this button again by its object name, since no member keeps it.
    contar->setObjectName(QStringLiteral("brnGetRecord"));
    contar->setAutoDefault(false);
    // Adding at the end puts the count button after the row's spacer. The spacer, now second to
    // last, is taken out and added again so that it ends the row. Example: [A, B, spacer] becomes
    // [A, B, spacer, count]; takeAt(2) removes the spacer, and the row ends as [A, B, count,
    // spacer].
    p.barraFerramentas()->layout()->addWidget(contar);
    // Keep the row's spacer last, so the buttons stay together at the left.
    if (QLayoutItem* espaco = p.barraFerramentas()->layout()->takeAt(p.barraFerramentas()->layout()->count() - 2))
        p.barraFerramentas()->layout()->addItem(espaco);

    GridView* grade = p.grade();
    grade->setObjectName(QStringLiteral("cxGridConsultaDados"));
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setToolTip(QStringLiteral("Clique com o Botão Direito para verificar as opções disponíveis."));
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    PopMenuGrid_->setObjectName(QStringLiteral("PopMenuGrid"));
    // The menu is configured again on each right click, before it pops up, so its items match the
    // grid as it is at that moment.
    connect(grade, &QWidget::customContextMenuRequested, this, [this, grade](const QPoint& ponto) {
        runGuarded(ui(), [this] { PopMenuGridPopup(); });
        PopMenuGrid_->popup(grade->viewport()->mapToGlobal(ponto));
    });
    connect(grade, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { runGuarded(ui(), [this, i] { cxGridConsultaDadosDBTableView1DblClick(i); }); });
    // The panel's own handler on the refresh button is removed, so a click refreshes once, through
    // this window's guarded slot.
    disconnect(p.btnAtualizar(), nullptr, &p, nullptr);
    connect(p.btnAtualizar(), &QToolButton::clicked, this, guarded(ui(), [this] { btnAtualizarConsultClick(); }));
    connect(contar, &QPushButton::clicked, this, guarded(ui(), [this] { brnGetRecord1Click(); }));
    connect(ui_->btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });

    // The first rows are read while the window is built, before it is shown; the menu is
    // configured afterwards, once the grid holds them.
    runGuarded(ui(), [this] {
        painel().executar(FTableName_.trimmed());
        PopMenuGridPopup();
    });
}

TfrmAuxConsultaDados::~TfrmAuxConsultaDados() = default;

PainelResultadoConsulta& TfrmAuxConsultaDados::painel() const
{
    return *ui_->pnlConsultaDados;
}

void TfrmAuxConsultaDados::PopMenuGridPopup()
{
    menus().SetConfigPopMenuGrid(PopMenuGrid_, painel().grade(), FTableName_, FTpOrigemDestinoAux_);
}

void TfrmAuxConsultaDados::btnAtualizarConsultClick()
{
    painel().atualizar();
}

void TfrmAuxConsultaDados::brnGetRecord1Click()
{
    auto* botao = findChild<QPushButton*>(QStringLiteral("brnGetRecord"));
    botao->setText(QStringLiteral("Contando..."));
    qint64 quantidade = 0;
    {
        // The wait indicator lasts only for the count, so the result text is set after it is gone.
        const WaitGuard aguarde(ui(), QStringLiteral("Aguarde Contando Registros..."));
        // Only the exact text "Origem" selects the source; any other text counts on the target.
        const bool origem = FTpOrigemDestinoAux_ == QLatin1String("Origem");
        const ContextoExecucao contexto = dm().contexto().snapshot();
        const QString tipo = origem ? contexto.TipoBaseOrigem : contexto.TipoBaseDestino;
        const std::optional<Layer> camada = GetClasseConexao(tipo);
        DbConnection* conexao = nullptr;
        DbConnection* zeos = nullptr;
        bool colchetes = false;
        // With no access layer for the kind, both connection pointers stay null and
        // GetQtdRegistros gets neither.
        if (camada) {
            DbConnection& c = ConexaoDoModulo(dm(), *camada, origem);
            (*camada == Layer::Zeos ? zeos : conexao) = &c;
            // Only an ADO count puts the name in brackets; the others read it by the kind's rule.
            if (origem && *camada == Layer::Ado) {
                // Brackets default to on ("S") when no reader is configured, and the default is
                // also passed to the reader.
                const LeitorConfiguracao configuracao = AmbienteGradeDoModulo(dm()).configuracao;
                const QString padrao = QStringLiteral("S");
                colchetes = (configuracao ? configuracao(QStringLiteral("DEFAULT_COLCHET_ODBC_ORG"), padrao) : padrao) ==
                            QLatin1String("S");
            }
        }
        // The listed table, written exactly as its catalogue holds it (the ADO brackets
        // go around the name as it came).
        quantidade = GetQtdRegistros(colchetes ? FTableName_.trimmed() : NomeListadoExato(FTableName_, tipo), tipo,
                                     conexao, QString(), colchetes, zeos);
    }
    // Example: 1520 rows put "1520 Registros" on the button, which keeps that text until the next
    // count.
    botao->setText(QString::number(quantidade) + QStringLiteral(" Registros"));
}

void TfrmAuxConsultaDados::cxGridConsultaDadosDBTableView1DblClick(const QModelIndex& indice)
{
    // A double click outside any cell gives an invalid index and does nothing.
    if (!indice.isValid())
        return;
    const QString titulo = indice.model()->headerData(indice.column(), Qt::Horizontal).toString();
    // The column header becomes the viewer's title, so the whole value is shown under its field
    // name.
    MostrarTextoSomenteLeitura(this, titulo, indice.data().toString(), QSize(300, 120));
}
