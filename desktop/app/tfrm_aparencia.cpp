/*
 * Lists the visual styles in a combo box and preselects the stored one. On confirmation it writes
 * the choice to the Style key and asks the program to end. "Windows" in the file and "Default" in
 * the list stand for the same choice, and the name is mapped both ways.
 */
#include "desktop/app/tfrm_aparencia.h"

#include "common/config/config_file.h"
#include "common/runtime/dm_ostravelt.h"
#include "desktop/app/visual_styles.h"
#include "desktop/base/guarded_slot.h"
#include "ui_tfrm_aparencia.h"

TfrmAparencia::TfrmAparencia(TDMOstravelt& dm, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmAparencia>())
{
    ui_->setupUi(this);
    ui_->cbbTema->addItems(NomesEstilosVisuais());
    ui_->cbbTema->setCurrentIndex(0);
    QString estilo = dm.GetStyleIni().trimmed();
    if (!estilo.isEmpty()) {
        if (estilo == QLatin1String("Windows"))
            estilo = QStringLiteral("Default");
        // A stored name that is not in the list gives -1 and leaves nothing selected, which
        // btnGravarClick then stores as an empty string.
        ui_->cbbTema->setCurrentIndex(ui_->cbbTema->findText(estilo, Qt::MatchExactly));
    }
    connect(ui_->btnGravar, &QPushButton::clicked, this, guarded(ui(), [this] { btnGravarClick(); }));
    connect(ui_->btnResetaArq, &QPushButton::clicked, this, guarded(ui(), [this] { btnResetaArqClick(); }));
    connect(ui_->btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmAparencia::~TfrmAparencia() = default;

void TfrmAparencia::btnGravarClick()
{
    QString escolhido = ui_->cbbTema->currentIndex() < 0 ? QString() : ui_->cbbTema->currentText();
    if (escolhido == QLatin1String("Default"))
        escolhido = QStringLiteral("Windows");
    if (!ui().perguntar(
            QStringLiteral("Para a aplicação do tema selecionado o sistema precisa ser fechado. Deseja continuar?")))
        return;
    dm().config().gravarValor(secoes_cfg::kStyle, QStringLiteral("Style"), escolhido.trimmed());
    accept();
    emit encerramentoSolicitado();
}

void TfrmAparencia::btnResetaArqClick()
{
    // Index 0 is "Default", which is stored as "Windows"; if the question is declined, the combo
    // stays reset but nothing is stored.
    ui_->cbbTema->setCurrentIndex(0);
    btnGravarClick();
}
