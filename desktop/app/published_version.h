#pragma once
// Reads the version the maker publishes (VersionInfo.txt on the update server) without
// saving or running anything: one GET into memory, at most kTamanhoMaximo bytes, over
// http or https only, with a time-out. Progress is reported only when the server says the
// size and does not send in chunks. GUI thread; never blocks it.
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;

class ConsultaVersaoSite : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kTamanhoMaximo = 4096;
    static constexpr int kTempoLimiteMs = 20000;

    explicit ConsultaVersaoSite(QObject* parent = nullptr);
    ~ConsultaVersaoSite() override;

    // Starts the request; any request still running is dropped.
    void consultar(const QUrl& endereco);
    bool emAndamento() const { return resposta_ != nullptr; }

    // The version in a published text: its first line trimmed; empty when that is not a
    // plain version (digits, letters, ".", "-", "_" and blanks, up to 32 characters).
    static QString versaoDoTexto(const QString& texto);

signals:
    void progresso(int percentual);
    void concluida(const QString& texto);
    void falhou(const QString& mensagem);

private:
    void aoTerminar();

    QNetworkAccessManager* rede_;
    QPointer<QNetworkReply> resposta_;
    bool grandeDemais_ = false;
};
