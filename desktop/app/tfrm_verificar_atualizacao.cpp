/*
 * Drives one version check. The button clears the bar and disables itself, and ConsultaVersaoSite
 * fetches the published text. Its concluida or falhou leads to versaoRecebida or falhaRecebida,
 * each of which re-enables the button and ends in verificacaoConcluida. The server comes from the
 * config file or the built-in default, and both addresses are built by appending a fixed path to
 * it.
 */
#include "desktop/app/tfrm_verificar_atualizacao.h"

#include "common/config/config_file.h"
#include "common/config/version.h"
#include "common/runtime/dm_ostravelt.h"
#include "desktop/app/help_links.h"
#include "desktop/app/published_version.h"
#include "desktop/base/guarded_slot.h"
#include "ui_tfrm_verificar_atualizacao.h"

namespace {
// The config-file section that may override the update server.
const QString kSecaoAtualizacao = QStringLiteral("AtualizacaoOstravelt");
}

TfrmVerificarAtualizacao::TfrmVerificarAtualizacao(TDMOstravelt& dm, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmVerificarAtualizacao>()),
      consulta_(new ConsultaVersaoSite(this))
{
    ui_->setupUi(this);
    ui_->ProgressBar->setRange(0, 100);
    ui_->lblVersaoAtual->setText(QStringLiteral("Versão Atual: ") + QLatin1String(kVersaoSistema));
    connect(ui_->btnVerificarAtualizacao, &QPushButton::clicked, this, guarded(ui(), [this] { VerificarAtualizacao(); }));
    connect(ui_->SpeedButton1, &QPushButton::clicked, this, &QDialog::close);
    connect(consulta_, &ConsultaVersaoSite::progresso, ui_->ProgressBar, &QProgressBar::setValue);
    // These answers arrive from the network, outside any guarded click, so each slot is wrapped in
    // runGuarded on its own.
    connect(consulta_, &ConsultaVersaoSite::concluida, this,
            [this](const QString& texto) { runGuarded(ui(), [&] { versaoRecebida(texto); }); });
    connect(consulta_, &ConsultaVersaoSite::falhou, this,
            [this](const QString& mensagem) { runGuarded(ui(), [&] { falhaRecebida(mensagem); }); });
}

TfrmVerificarAtualizacao::~TfrmVerificarAtualizacao() = default;

QUrl TfrmVerificarAtualizacao::servidor() const
{
    const QString configurado = dm().config().valor(kSecaoAtualizacao, QStringLiteral("Servidor")).trimmed();
    QString base = configurado.isEmpty() ? QLatin1String(kServidorAtualizacao) : configurado;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base);
}

QUrl TfrmVerificarAtualizacao::enderecoVersao() const
{
    // This is plain string concatenation, so a path in the configured server, like "/x", is kept
    // in front of the fixed path.
    return QUrl(servidor().toString() + QLatin1String(kCaminhoVersaoSite));
}

QUrl TfrmVerificarAtualizacao::enderecoDownload() const
{
    return QUrl(servidor().toString() + QLatin1String(kCaminhoPaginaDownload));
}

void TfrmVerificarAtualizacao::VerificarAtualizacao()
{
    ui_->ProgressBar->setValue(0);
    ui_->lblAguarde->setText(QStringLiteral("Aguarde efetuando download Ostravelt..."));
    ui_->lblAguarde->show();
    ui_->btnVerificarAtualizacao->setEnabled(false);
    consulta_->consultar(enderecoVersao());
}

void TfrmVerificarAtualizacao::versaoRecebida(const QString& texto)
{
    // The button is re-enabled first so that every way out, the invalid-text one too, lets the
    // user try again.
    ui_->btnVerificarAtualizacao->setEnabled(true);
    ui_->lblAguarde->hide();
    const QString publicada = ConsultaVersaoSite::versaoDoTexto(texto);
    if (publicada.isEmpty()) {
        // This path goes through falhaRecebida, which emits verificacaoConcluida, and the return
        // keeps it from being emitted a second time.
        falhaRecebida(QStringLiteral("O arquivo de versão do site não contém uma versão válida."));
        return;
    }
    // The comparison below is plain text, so "2.0.0" against an installed "2.0" counts as
    // different and is offered.
    const QString atual = QLatin1String(kVersaoSistema);
    ui_->lblVersaoAtual->setText(QStringLiteral("Versão Atual: ") + atual);
    ui_->lblVersaoSite->setText(QStringLiteral("Versão Site: ") + publicada);
    // Any published text other than ours is offered, an older one too: the maker decides.
    if (publicada != atual) {
        if (ui().perguntar(QStringLiteral("Atenção à uma nova versão Disponível. Deseja Baixar a Versão ") + publicada
                           + QStringLiteral("?")))
            ui().abrirExterno(enderecoDownload());
    } else {
        ui().mostrarInformacao(QStringLiteral("Você já esta com a última versão instalada."));
    }
    emit verificacaoConcluida();
}

void TfrmVerificarAtualizacao::falhaRecebida(const QString& mensagem)
{
    ui_->btnVerificarAtualizacao->setEnabled(true);
    ui_->lblAguarde->hide();
    ui().mostrarErro(QStringLiteral("Ocorreu o seguinte erro ao tentar realizar o download: ") + mensagem);
    emit verificacaoConcluida();
}
