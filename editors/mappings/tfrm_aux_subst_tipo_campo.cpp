/*
 * Dialog that lists type texts and replaces one with another across several tables. On first show
 * it fills both boxes with the type texts returned for the given tables' source structures.
 * "Substituir" checks both trimmed texts, asks once, and then calls `SubstituirTipoCamposTabela`
 * for each table in list order, updating the wait text after each one. A silent cancellation
 * passes through unchanged. Any other error is shown and the dialog stays open, while success
 * shows a message and accepts.
 */
#include "editors/mappings/tfrm_aux_subst_tipo_campo.h"

#include "common/errors/ostravelt_error.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/silent_cancel.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/base/guarded_slot.h"
#include "editors/mappings/configuracao_tabelas.h"
#include "ui_tfrm_aux_subst_tipo_campo.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {

// Pending events run, but not user input, so the wait text repaints while the user cannot act on
// the window mid-work.
void processarEventos() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// The wait text changes at the 22nd table and then at every 21st after it.
bool mostrarProgresso(int posicao) { return posicao >= 22 && (posicao - 1) % 21 == 0; }

// For example, (3, 10) gives "3 de 10".
QString posicaoDe(int posicao, qsizetype total)
{
    return QString::number(posicao) + QStringLiteral(" de ") + QString::number(total);
}

}  // namespace

TfrmAuxSubstTipoCampo::TfrmAuxSubstTipoCampo(TDMOstravelt& dm, const QStringList& AListTabelas, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmAuxSubstTipoCampo>()), tabelas_(AListTabelas)
{
    ui_->setupUi(this);
    setModal(true);
    UiHooks& hooks = ui();
    connect(ui_->btnSubstituir, &QPushButton::clicked, this, guarded(hooks, [this] { btnSubstituirClick(); }));
    connect(ui_->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmAuxSubstTipoCampo::~TfrmAuxSubstTipoCampo() = default;

QComboBox* TfrmAuxSubstTipoCampo::cbbTipoCampoFind() const { return ui_->cbbTipoCampoFind; }
QComboBox* TfrmAuxSubstTipoCampo::cbbTipoCampoSubst() const { return ui_->cbbTipoCampoSubst; }
QCheckBox* TfrmAuxSubstTipoCampo::chkCaseSensitive() const { return ui_->chkCaseSensitive; }

// `consultado_` makes the query run on the first show only, not each time the dialog is shown
// again.
void TfrmAuxSubstTipoCampo::showEvent(QShowEvent* event)
{
    TfrmComum::showEvent(event);
    if (!consultado_) {
        consultado_ = true;
        runGuarded(ui(), [this] { ConsultarTiposCampos(); });
    }
}

void TfrmAuxSubstTipoCampo::ConsultarTiposCampos()
{
    WaitGuard aguarde(ui(), QStringLiteral("Aguarde Consultando Tipos de Campo..."));
    // Both boxes are cleared first, so a second call does not duplicate items.
    ui_->cbbTipoCampoFind->clear();
    ui_->cbbTipoCampoSubst->clear();
    const qsizetype total = tabelas_.size();
    // The callback updates the text at positions 22, 43, 64 and so on, because those give
    // `(posicao - 1) % 21 == 0`.
    const QStringList tipos = TiposDeCamposOrigem(dm(), tabelas_, [&](int posicao) {
        if (mostrarProgresso(posicao)) {
            processarEventos();
            aguarde.setText(QStringLiteral("Aguarde Consultando Tipos... ") + posicaoDe(posicao, total));
        }
    });
    ui_->cbbTipoCampoFind->addItems(tipos);
    ui_->cbbTipoCampoSubst->addItems(tipos);
}

void TfrmAuxSubstTipoCampo::btnSubstituirClick()
{
    const QString procurado = ui_->cbbTipoCampoFind->currentText().trimmed();
    const QString substituto = ui_->cbbTipoCampoSubst->currentText().trimmed();
    // With an empty text nothing changes; the user gets a warning and focus moves to the box.
    if (procurado.isEmpty()) {
        ui().mostrarAviso(QStringLiteral("Atenção Informe o Tipo de Campo à Procurar."));
        ui_->cbbTipoCampoFind->setFocus();
        return;
    }
    if (substituto.isEmpty()) {
        ui().mostrarAviso(QStringLiteral("Atenção Informe o Tipo de Campo à Substituir."));
        ui_->cbbTipoCampoSubst->setFocus();
        return;
    }
    const QChar aspas = QLatin1Char('"');
    if (!ui().perguntar(QStringLiteral("Deseja Substituir todos os tipos de campos de ") + aspas + procurado + aspas
                        + QStringLiteral(" para ") + aspas + substituto + aspas
                        + QStringLiteral(" . \r\nConfirma a alteração para todas as tabelas selecionadas?")))
        return;
    // The loop stops at the first failing table, and later tables are not processed.
    try {
        WaitGuard aguarde(ui(), QStringLiteral("Arguarde Executando Alterações..."));
        const AmbienteScriptSQL ambiente = AmbienteDoModulo(dm());
        // The conversion id is read once and used for every table.
        const int conversao = dm().contexto().snapshot().ConversaoAtualId;
        const bool diferenciarCaixa = ui_->chkCaseSensitive->isChecked();
        for (int i = 0; i < tabelas_.size(); ++i) {
            SubstituirTipoCamposTabela(dm(), ambiente, conversao, tabelas_[i], procurado, substituto, diferenciarCaixa);
            // For example, after the second of five tables the text reads "2 de 5".
            aguarde.setText(QStringLiteral("Aguarde Executando Alterações... ") + posicaoDe(i + 1, tabelas_.size()));
            processarEventos();
        }
    } catch (const CancelamentoSilencioso&) {
        throw;
    } catch (const std::exception& e) {
        ui().mostrarErro(QStringLiteral("Ocorreu o seguinte erro ao trocar tipos de campos: ") + TextoErro(e));
        return;
    }
    ui().mostrarInformacao(QStringLiteral("Tipos de Campos Substituídos Com Sucesso."));
    accept();
}
