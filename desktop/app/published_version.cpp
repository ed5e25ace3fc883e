/*
 * Runs one in-memory GET per consultar, capped in size and time, and turns its end into a single
 * falhou or concluida, unless a newer consultar drops it first. resposta_ is the one request in
 * flight, and grandeDemais_ tells aoTerminar why an abort happened.
 */
#include "desktop/app/published_version.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

ConsultaVersaoSite::ConsultaVersaoSite(QObject* parent) : QObject(parent), rede_(new QNetworkAccessManager(this)) {}

ConsultaVersaoSite::~ConsultaVersaoSite()
{
    if (resposta_)
        resposta_->abort();
}

QString ConsultaVersaoSite::versaoDoTexto(const QString& texto)
{
    // Example: "  2.4.1\r\nnotes" gives "2.4.1", since the second trimmed removes the carriage
    // return; "<html>" fails the pattern and gives an empty string.
    const QString linha = texto.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    static const QRegularExpression valida(QStringLiteral("^[0-9A-Za-z._\\- ]{1,32}$"));
    return valida.match(linha).hasMatch() ? linha : QString();
}

void ConsultaVersaoSite::consultar(const QUrl& endereco)
{
    if (resposta_) {
        // Disconnecting before the abort keeps the dropped reply's finished from reaching
        // aoTerminar and reporting as if it were the new request.
        resposta_->disconnect(this);
        resposta_->abort();
        resposta_->deleteLater();
        resposta_ = nullptr;
    }
    const QString esquema = endereco.scheme().toLower();
    if (!endereco.isValid() || (esquema != QLatin1String("http") && esquema != QLatin1String("https"))) {
        emit falhou(QStringLiteral("Endereço de atualização inválido: %1").arg(endereco.toString()));
        return;
    }
    QNetworkRequest pedido(endereco);
    pedido.setTransferTimeout(kTempoLimiteMs);
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    pedido.setRawHeader("Accept", "text/plain");
    grandeDemais_ = false;
    resposta_ = rede_->get(pedido);
    connect(resposta_, &QNetworkReply::downloadProgress, this, [this](qint64 recebidos, qint64 total) {
        // The flag is set before the abort, so aoTerminar reports the size limit instead of the
        // abort's own error.
        if (recebidos > kTamanhoMaximo) {
            grandeDemais_ = true;
            resposta_->abort();
            return;
        }
        const bool emPartes = resposta_->rawHeader("Transfer-Encoding").toLower().contains("chunked");
        // Example: 1024 of 4096 bytes reports 25.
        if (total > 0 && !emPartes)
            emit progresso(static_cast<int>(recebidos * 100 / total));
    });
    connect(resposta_, &QNetworkReply::finished, this, &ConsultaVersaoSite::aoTerminar);
}

void ConsultaVersaoSite::aoTerminar()
{
    // resposta_ is cleared before any signal, so emAndamento is false in the slots, and a
    // consultar called from them does not abort this finished reply; deleteLater keeps it readable
    // until this method returns.
    QNetworkReply* resposta = resposta_;
    resposta_ = nullptr;
    if (!resposta)
        return;
    resposta->deleteLater();
    if (grandeDemais_) {
        emit falhou(QStringLiteral("O arquivo de versão tem mais de %1 bytes.").arg(kTamanhoMaximo));
        return;
    }
    if (resposta->error() != QNetworkReply::NoError) {
        emit falhou(resposta->errorString());
        return;
    }
    emit concluida(QString::fromUtf8(resposta->read(kTamanhoMaximo + 1)));
}
