/*
 * Fills a non-modal contact dialog: the product text with the version, mailto and site links in
 * labels, and a clickable picture for the social-network address. Every link and the picture are
 * handed to ui().abrirExterno.
 */
#include "desktop/app/tfrm_contato.h"

#include "common/config/support_contacts.h"
#include "common/config/version.h"
#include "common/runtime/dm_ostravelt.h"
#include "desktop/app/help_links.h"
#include "desktop/app/pictures.h"
#include "desktop/base/click_filter.h"
#include "ui_tfrm_contato.h"

#include <QPushButton>
#include <QUrl>

namespace {
QString link(const QString& endereco, const QString& texto)
{
    // Both parts are HTML-escaped, so an address such as "a&b" becomes "a&amp;b" and cannot break
    // the anchor.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(endereco.toHtmlEscaped(), texto.toHtmlEscaped());
}
}  // namespace

TfrmContato::TfrmContato(TDMOstravelt& dm, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmContato>())
{
    ui_->setupUi(this);
    setModal(false);
    ui_->imgMarca->setPixmap(marcaOstravelt(56));
    ui_->lblProduto->setText(
        QStringLiteral("Ostravelt Data %1\nConversão e migração de dados entre bancos de dados relacionais e "
                       "arquivos texto delimitados.")
            .arg(QLatin1String(kVersaoSistema)));
    const QString suporte = QLatin1String(kEmailSuporte);
    const QString consultoria = QLatin1String(kEmailConsultoria);
    ui_->lblSuporte->setText(QStringLiteral("Suporte técnico: ") + link(QStringLiteral("mailto:") + suporte, suporte));
    ui_->lblConsultoria->setText(QStringLiteral("Consultoria: ")
                                 + link(QStringLiteral("mailto:") + consultoria, consultoria));
    ui_->lblSite->setText(QStringLiteral("Site: ") + link(QLatin1String(kUrlSite), QLatin1String(kUrlSite)));
    for (QLabel* rotulo : {ui_->lblSuporte, ui_->lblConsultoria, ui_->lblSite}) {
        // Without these flags the label ignores clicks on its links and linkActivated is never
        // emitted; the href, with its mailto: prefix, is what abrirExterno receives.
        rotulo->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        connect(rotulo, &QLabel::linkActivated, this, [this](const QString& e) { ui().abrirExterno(QUrl(e)); });
    }
    ui_->ImageFace->setPixmap(imagemRedeSocial(32));
    ui_->ImageFace->setToolTip(QLatin1String(kUrlRedeSocial));
    onClick(ui_->ImageFace, ui(), [this] { ImageFaceClick(); });
    ui_->btnsFechar->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Fechar"));
    // The Close button's role makes the box emit rejected, which is routed to close.
    connect(ui_->btnsFechar, &QDialogButtonBox::rejected, this, &QDialog::close);
}

TfrmContato::~TfrmContato() = default;

void TfrmContato::ImageFaceClick() { ui().abrirExterno(QUrl(QLatin1String(kUrlRedeSocial))); }
