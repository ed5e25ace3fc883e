#include "desktop/wizard/tfrm_frame_source_database.h"

#include "common/config/config_file.h"
#include "common/runtime/dm_ostravelt.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/pending_feature.h"
#include "ui_tfrm_frame_source_database.h"

TfrmFrameSourceDatabase::TfrmFrameSourceDatabase(TDMOstravelt& dm, QWidget* parent)
    : TfrmFramePrincipal(dm, parent), ui_(std::make_unique<Ui::TfrmFrameSourceDatabase>())
{
    ui_->setupUi(this);
    marcarAindaNaoDisponivel(ui_->btnCriar);
    marcarAindaNaoDisponivel(ui_->btnTestar);
    marcarAindaNaoDisponivel(ui_->btnSelBase);
    marcarAindaNaoDisponivel(ui_->btnDuvidas);
    connect(ui_->btnConectar, &QPushButton::clicked, this, guarded(dm.ui(), [this] { btnConectarClick(); }));
}

TfrmFrameSourceDatabase::~TfrmFrameSourceDatabase() = default;

TfrmFrameSourceDatabase::CamposConexao TfrmFrameSourceDatabase::camposConexao() const
{
    return {ui_->edtHost->text(),     ui_->edtDataBase->text(),  ui_->edtUsuario->text(),
            ui_->edtSenha->text(),    ui_->cbbCharSet->currentText(), ui_->cbbDialeto->currentText()};
}

void TfrmFrameSourceDatabase::preencherConexao(const CamposConexao& c)
{
    ui_->edtHost->setText(c.host);
    ui_->edtDataBase->setText(c.database);
    ui_->edtUsuario->setText(c.usuario);
    ui_->edtSenha->setText(c.senha);
    ui_->cbbCharSet->setCurrentIndex(ui_->cbbCharSet->findText(c.charSet, Qt::MatchExactly));
    ui_->cbbDialeto->setCurrentIndex(ui_->cbbDialeto->findText(c.dialeto, Qt::MatchExactly));
}

bool TfrmFrameSourceDatabase::painelConfiguracaoVisivel() const { return !ui_->AdvPanel3->isHidden(); }

void TfrmFrameSourceDatabase::setPainelConfiguracaoVisivel(bool visivel) { ui_->AdvPanel3->setVisible(visivel); }

void TfrmFrameSourceDatabase::ocultarBotaoDuvidas() { ui_->btnDuvidas->hide(); }

QString TfrmFrameSourceDatabase::GetConfigIni() const
{
    return dm().config().valor(secoes_cfg::kConfig, QStringLiteral("MostraConfig")) + QStringLiteral("\r\n");
}

void TfrmFrameSourceDatabase::SetConfig(const QString& _AMostraConfig) const
{
    dm().config().gravarValor(secoes_cfg::kConfig, QStringLiteral("MostraConfig"), _AMostraConfig.trimmed());
}

void TfrmFrameSourceDatabase::btnConectarClick()
{
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    if (kb.connected()) {
        kb.close();
        ui_->btnConectar->setText(QStringLiteral("&Conectar"));
        return;
    }
    const CamposConexao c = camposConexao();
    if (dm().ConectarBase(QStringLiteral("Firebird"), c.host.trimmed(), c.database.trimmed(), c.usuario.trimmed(),
                          c.senha.trimmed(), c.charSet.trimmed(), c.dialeto.trimmed(), &kb, false, false, QString(),
                          nullptr, nullptr))
        ui_->btnConectar->setText(QStringLiteral("&Desconectar"));
}

void TfrmFrameSourceDatabase::btnCriarClick()
{
    // Creating a knowledge base from this panel comes with the rest of step 1.
}
