/*
 * Wires the result panel to ConsultarDadosGrid through two small adapters. Grade attaches and
 * detaches the dataset on the grid and keeps the pointer to it in conjunto_. Memo routes lines to
 * the error memo, which shows in place of the grid. ligar must run before the buttons do anything,
 * and Executar also needs textoConsulta set. atualizar reopens the dataset that the last query
 * bound, with the "first" count read again. fechar detaches and closes it and restores the grid
 * view.
 */
#include "editors/code/query_result_panel.h"

#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/catalog/catalog_grid_query.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/module_environment.h"
#include "ui_query_result_panel.h"

#include <QRegularExpressionValidator>
#include <QStyle>

#include <limits>

// The grid as ConsultarDadosGrid drives it.
class PainelResultadoConsulta::Grade : public GradeConsulta {
public:
    explicit Grade(PainelResultadoConsulta& painel) : p_(painel) {}
    // Detaching the model clears the grid's columns; the dataset pointer is kept until ligarDados
    // replaces it or fechar clears it.
    void removerColunas() override { p_.grade()->setSourceModel(nullptr); }
    void ligarDados(ConjuntoDadosGrade& conjunto) override { p_.conjunto_ = &conjunto; }
    void mostrarGrade(bool visivel) override { p_.grade()->setVisible(visivel); }
    void criarColunas(const QStringList& campos) override
    {
        // The grid is only attached when a dataset has been bound and there are fields to show.
        if (!p_.conjunto_ || campos.isEmpty())
            return;
        p_.grade()->setSourceModel(p_.conjunto_);
        p_.grade()->bestFitAll();
    }

private:
    PainelResultadoConsulta& p_;
};

// The memo that holds a failing query's text in place of the grid.
class PainelResultadoConsulta::Memo : public MemoErroGrade {
public:
    // Passed to ConsultarDadosGrid only when usarMemo_ is set; otherwise it receives null.
    explicit Memo(QPlainTextEdit& memo) : m_(memo) {}
    void adicionar(const QString& linha) override { m_.appendPlainText(linha); }
    void mostrar(bool visivel) override { m_.setVisible(visivel); }
    void limpar() override { m_.clear(); }

private:
    QPlainTextEdit& m_;
};

PainelResultadoConsulta::PainelResultadoConsulta(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::PainelResultadoConsulta>()),
      conjuntos_(std::make_unique<ConjuntosNavegacao>())
{
    ui_->setupUi(this);
    // 1 to 4294967295, or blank.
    ui_->rxFirst->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), ui_->rxFirst));
    ui_->btnAtualizar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    ui_->btnAtualizar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ui_->MemErrosSQL->setVisible(false);
    connect(ui_->btnAtualizar, &QToolButton::clicked, this, [this] {
        // Before ligar the button does nothing; runGuarded runs the action through the module's
        // ui.
        if (dm_)
            runGuarded(dm_->ui(), [this] { atualizar(); });
    });
    connect(ui_->btnExecutar, &QPushButton::clicked, this, [this] {
        if (dm_ && textoConsulta)
            runGuarded(dm_->ui(), [this] { executar(textoConsulta()); });
    });
}

PainelResultadoConsulta::~PainelResultadoConsulta()
{
    // Detaches the dataset before the ui is destroyed, so the grid does not keep a model that is
    // owned elsewhere.
    ui_->grdResultado->setSourceModel(nullptr);
}

void PainelResultadoConsulta::ligar(TDMOstravelt& dm, const QString& lado)
{
    dm_ = &dm;
    lado_ = lado;
}

int PainelResultadoConsulta::primeiros() const
{
    bool ok = false;
    // Blank or unparsable text gives 10; "4294967295" gives 2147483647.
    const qulonglong n = ui_->rxFirst->text().trimmed().toULongLong(&ok);
    if (!ok)
        return 10;
    return static_cast<int>(std::min<qulonglong>(n, std::numeric_limits<int>::max()));
}

void PainelResultadoConsulta::executar(const QString& sql)
{
    if (!dm_)
        return;
    // Both adapters live only for this call, so ConsultarDadosGrid must not keep them; conjunto_
    // is what outlives it.
    Grade grade(*this);
    Memo memo(*ui_->MemErrosSQL);
    const AmbienteGrade ambiente = AmbienteGradeDoModulo(*dm_);
    ConsultarDadosGrid(sql, primeiros(), *conjuntos_, usarMemo_ ? &memo : nullptr, grade, lado_, *dm_, ambiente);
    emit consultaExecutada();
}

void PainelResultadoConsulta::atualizar()
{
    // Only a query that left an open dataset can be refreshed.
    if (!dm_ || !conjunto_ || !conjunto_->aberto())
        return;
    const WaitGuard aguarde(dm_->ui(), QStringLiteral("Aguarde Consultando Registros..."));
    // The current "first" count becomes the packet size before the reopen, so a changed value
    // applies on refresh.
    conjunto_->setTamanhoPacote(primeiros());
    conjunto_->reabrir();
}

void PainelResultadoConsulta::fechar()
{
    ui_->grdResultado->setSourceModel(nullptr);
    if (conjunto_)
        conjunto_->fechar();
    // Cleared after closing, so atualizar does nothing until the next executar binds a dataset.
    conjunto_ = nullptr;
    ui_->MemErrosSQL->setVisible(false);
    ui_->grdResultado->setVisible(true);
}

bool PainelResultadoConsulta::mostrandoErro() const
{
    // isHidden rather than isVisible, so the answer holds even while the panel itself is not on
    // screen.
    return !ui_->MemErrosSQL->isHidden();
}

QLabel* PainelResultadoConsulta::lblPrimeiros() const { return ui_->lblPrimeiros; }
QLineEdit* PainelResultadoConsulta::rxFirst() const { return ui_->rxFirst; }
QLabel* PainelResultadoConsulta::lblRegistros() const { return ui_->lblRegistros; }
QToolButton* PainelResultadoConsulta::btnAtualizar() const { return ui_->btnAtualizar; }
QPushButton* PainelResultadoConsulta::btnExecutar() const { return ui_->btnExecutar; }
GridView* PainelResultadoConsulta::grade() const { return ui_->grdResultado; }
QPlainTextEdit* PainelResultadoConsulta::memoErros() const { return ui_->MemErrosSQL; }
QWidget* PainelResultadoConsulta::barraFerramentas() const { return ui_->pnlFerramentas; }
