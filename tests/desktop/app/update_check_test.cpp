// The update check against an HTTP server of the test's own on loopback: a newer
// version offers the download page, the same version says so, an unreachable server and
// a file that holds no version are errors; nothing is ever downloaded or run.
#include "common/config/config_file.h"
#include "desktop/app/published_version.h"
#include "desktop/app/tfrm_verificar_atualizacao.h"
#include "tests/support/desktop_fixture.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Answers every GET with one fixed body; counts the requests and remembers their paths.
class ServidorVersao : public QObject {
public:
    // Listens on loopback without naming a port, so the system picks a free one, which endereco()
    // reads back; EXPECT_TRUE records a failed listen and lets the test go on.
    explicit ServidorVersao(QByteArray corpo, bool emPartes = false) : corpo_(std::move(corpo)), emPartes_(emPartes)
    {
        EXPECT_TRUE(servidor_.listen(QHostAddress::LocalHost));
        connect(&servidor_, &QTcpServer::newConnection, this, [this] {
            // Drains every queued connection in one signal, because several may be pending when
            // newConnection fires.
            while (QTcpSocket* s = servidor_.nextPendingConnection()) {
                // A request can arrive in several reads, so the bytes pile up in pedido_ until the
                // blank line that ends the headers appears.
                connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    pedido_ += s->readAll();
                    if (!pedido_.contains("\r\n\r\n"))
                        return;
                    // The request line looks like "GET /DownloadOstravelt/VersionInfo.txt
                    // HTTP/1.1"; splitting on spaces puts the path at index 1, and value(1) gives
                    // an empty string if it is missing.
                    caminhos << QString::fromLatin1(pedido_.split(' ').value(1));
                    // One buffer serves every socket, so the test relies on requests arriving one
                    // at a time, and it is emptied before the next one.
                    pedido_.clear();
                    QByteArray resposta = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n";
                    // Chunked mode sends the whole body as one chunk whose size is in hex, then
                    // the zero-size chunk, e.g. "  5.9.2\r\n" is 9 bytes and goes out as "9\r\n
                    // 5.9.2\r\n\r\n0\r\n\r\n".
                    if (emPartes_)
                        resposta += "Transfer-Encoding: chunked\r\n\r\n" + QByteArray::number(corpo_.size(), 16)
                                    + "\r\n" + corpo_ + "\r\n0\r\n\r\n";
                    else
                        resposta += "Content-Length: " + QByteArray::number(corpo_.size()) + "\r\n\r\n" + corpo_;
                    s->write(resposta);
                    // Connection: close plus this disconnect ends each exchange, so the client
                    // never reuses the socket.
                    s->disconnectFromHost();
                });
                // Each socket deletes itself once the peer side is closed.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    // No trailing slash here; tests add one or not to check that both forms of the base address
    // work.
    QString endereco() const { return QStringLiteral("http://127.0.0.1:%1").arg(servidor_.serverPort()); }
    // Public so a test can compare the exact list of paths that were requested.
    QStringList caminhos;

private:
    QTcpServer servidor_;
    QByteArray corpo_;
    bool emPartes_;
    QByteArray pedido_;
};

// The spy exists before the click so a signal emitted during the click is still counted; only if
// none came yet does it wait up to 15 s, and ASSERT_TRUE ends just this helper, not the caller.
void verificar(TfrmVerificarAtualizacao& janela)
{
    QSignalSpy fim(&janela, &TfrmVerificarAtualizacao::verificacaoConcluida);
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnVerificarAtualizacao")), Qt::LeftButton);
    ASSERT_TRUE(fim.count() > 0 || fim.wait(15000));
}

// Finds the label by object name and returns its text.
QString rotulo(const QWidget& janela, const char* nome) { return janela.findChild<QLabel*>(QLatin1String(nome))->text(); }

class UpdateCheckTest : public ::testing::Test {
protected:
    // Stores the base address under the key the window reads when it is built, so it must be
    // called before constructing the window.
    void usarServidor(const QString& endereco)
    {
        t.config().gravarValor(QStringLiteral("AtualizacaoOstravelt"), QStringLiteral("Servidor"), endereco);
    }
    // Lists only plain files in the fixture's home folder, used to prove nothing was downloaded
    // beside the program.
    QStringList arquivosDaPasta() const { return QDir(t.home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); }
    DesktopFixture t;
};

}  // namespace

TEST_F(UpdateCheckTest, NewerVersionOffersTheDownloadPage)
{
    ServidorVersao servidor("5.10.0\r\n");
    usarServidor(servidor.endereco() + QStringLiteral("/"));
    TfrmVerificarAtualizacao janela(t.dm);
    // The version file's address is the configured base plus "DownloadOstravelt/VersionInfo.txt",
    // with the trailing slash of the base not doubled.
    EXPECT_EQ(janela.enderecoVersao().toString(), servidor.endereco() + QStringLiteral("/DownloadOstravelt/VersionInfo.txt"));
    janela.show();
    verificar(janela);
    EXPECT_EQ(servidor.caminhos, QStringList{QStringLiteral("/DownloadOstravelt/VersionInfo.txt")});
    // 5.10.0 must count as newer than 5.9.2, so the check has to compare 10 against 9 as numbers;
    // compared as text, "5.1" would sort before "5.9".
    EXPECT_EQ(t.ui.perguntas,
              QStringList{QStringLiteral("Atenção à uma nova versão Disponível. Deseja Baixar a Versão 5.10.0?")});
    // The offered page is the folder that holds the version file.
    EXPECT_EQ(t.ui.enderecosAbertos, QList<QUrl>{QUrl(servidor.endereco() + QStringLiteral("/DownloadOstravelt/"))});
    EXPECT_EQ(rotulo(janela, "lblVersaoAtual"), QStringLiteral("Versão Atual: 5.9.2"));
    EXPECT_EQ(rotulo(janela, "lblVersaoSite"), QStringLiteral("Versão Site: 5.10.0"));
    // With a Content-Length known, the bar reaches 100 at the end.
    EXPECT_EQ(janela.findChild<QProgressBar*>(QStringLiteral("ProgressBar"))->value(), 100);
    // Nothing was saved beside the program, nothing was requested but the version file.
    EXPECT_EQ(arquivosDaPasta(), QStringList{QStringLiteral("Ostravelt.cfg")});

    // Declined: the page is not opened.
    t.ui.resposta = false;
    // The same window is checked a second time, so a check can be repeated without rebuilding it.
    t.ui.enderecosAbertos.clear();
    verificar(janela);
    EXPECT_TRUE(t.ui.enderecosAbertos.isEmpty());
}

TEST_F(UpdateCheckTest, SameVersionSaysItIsTheLatest)
{
    // Leading spaces and any line ending must all read as the same version 5.9.2.
    const QByteArray mesmas[] = {"5.9.2", "5.9.2\n", "  5.9.2\r\n"};
    for (const QByteArray& corpo : mesmas) {
        SCOPED_TRACE(corpo.toStdString());
        for (bool emPartes : {false, true}) {
            // Each case gets its own server and port, rewritten into the config before the window
            // is built.
            ServidorVersao servidor(corpo, emPartes);
            usarServidor(servidor.endereco());
            // The fixture lives across the loop, so recorded notices are cleared per case.
            t.ui.informacoes.clear();
            TfrmVerificarAtualizacao janela(t.dm);
            janela.show();
            verificar(janela);
            EXPECT_EQ(t.ui.informacoes, QStringList{QStringLiteral("Você já esta com a última versão instalada.")});
            EXPECT_TRUE(t.ui.perguntas.isEmpty());
            EXPECT_TRUE(t.ui.enderecosAbertos.isEmpty());
            // Chunked answers leave the bar where it was.
            if (emPartes) {
                // A chunked answer carries no total length, so the bar is never advanced from 0.
                EXPECT_EQ(janela.findChild<QProgressBar*>(QStringLiteral("ProgressBar"))->value(), 0);
            }
        }
    }
}

TEST_F(UpdateCheckTest, UnreachableServerOrNoVersionIsAnError)
{
    const QString prefixo = QStringLiteral("Ocorreu o seguinte erro ao tentar realizar o download: ");
    // Points at a local port with nothing listening, so the request fails at connection time.
    usarServidor(QStringLiteral("http://127.0.0.1:%1").arg(closedLocalPort()));
    {
        TfrmVerificarAtualizacao janela(t.dm);
        janela.show();
        verificar(janela);
        ASSERT_EQ(t.ui.erros.size(), 1);
        EXPECT_TRUE(t.ui.erros.first().startsWith(prefixo));
        // After the error the button is enabled again so the user can retry.
        EXPECT_TRUE(janela.findChild<QPushButton*>(QStringLiteral("btnVerificarAtualizacao"))->isEnabled());
    }
    // Markup, an empty body and a 5000-digit line are all rejected as versions and must end in
    // exactly one error and no question.
    const QByteArray invalidos[] = {"<html><body>404</body></html>", "", QByteArray(5000, '5')};
    for (const QByteArray& corpo : invalidos) {
        SCOPED_TRACE(corpo.left(40).toStdString());
        ServidorVersao servidor(corpo);
        usarServidor(servidor.endereco());
        t.ui.erros.clear();
        TfrmVerificarAtualizacao janela(t.dm);
        janela.show();
        verificar(janela);
        ASSERT_EQ(t.ui.erros.size(), 1);
        EXPECT_TRUE(t.ui.erros.first().startsWith(prefixo));
        EXPECT_TRUE(t.ui.perguntas.isEmpty());
    }
    // A file: address is not an HTTP server; it must still yield exactly one error, even without
    // show().
    usarServidor(QStringLiteral("file:///etc"));
    t.ui.erros.clear();
    TfrmVerificarAtualizacao janela(t.dm);
    verificar(janela);
    EXPECT_EQ(t.ui.erros.size(), 1);
}

TEST(PublishedVersion, TakesAPlainVersionFromTheFirstLine)
{
    // Only the first line counts and it is trimmed; inner spaces stay, as in "6.0 beta-1", while
    // markup or an over-long run of 40 digits gives an empty result.
    EXPECT_EQ(ConsultaVersaoSite::versaoDoTexto(QStringLiteral("5.9.3\r\nnotas")), QStringLiteral("5.9.3"));
    EXPECT_EQ(ConsultaVersaoSite::versaoDoTexto(QStringLiteral(" 6.0 beta-1 ")), QStringLiteral("6.0 beta-1"));
    EXPECT_EQ(ConsultaVersaoSite::versaoDoTexto(QStringLiteral("<b>5</b>")), QString());
    EXPECT_EQ(ConsultaVersaoSite::versaoDoTexto(QString(40, QLatin1Char('9'))), QString());
}
