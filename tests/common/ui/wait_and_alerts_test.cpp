/*
 * Checks the rules for the wait window and the pop-up alerts. MensagemAguarde and MostrarAlerta
 * are called on a UiHooks object. The desktop hooks hand each call to AguardeEAlertasDesktop,
 * which works on fake windows that record their text, visibility and calls. The service hooks must
 * show nothing and log neither wait messages nor alerts, only errors. A final test checks how a
 * running thread is recognised in a list of status texts.
 */
#include "common/ui/wait_and_alerts.h"
#include "common/config/program_paths.h"
#include "common/files/service_log.h"
#include "tests/support/test_environment.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

namespace {

// The desktop's windows reduced to what the rules touch.
class JanelaAguarde : public TfrmAguarde {
public:
    // The starting text is the one the rules must keep when a blank text is shown.
    QString linha = QStringLiteral("Aguarde Consultando Informações....");
    bool visivel = false;
    int vezesMostrada = 0;
    QString textoLinha() const override { return linha; }
    void setTextoLinha(const QString& t) override { linha = t; }
    // vezesMostrada counts each show, so repeated shows of an open window can be checked.
    void mostrar() override
    {
        visivel = true;
        ++vezesMostrada;
    }
    void fechar() override { visivel = false; }
};

// emTela stands for an alert still on screen. mensagens starts at 1 because an alert with no
// message item shows nothing.
class Alerta : public TAdvAlertWin {
public:
    bool emTela = false;
    int mensagens = 1;
    QString texto;
    QStringList eventos;
    bool visivel() const override { return emTela; }
    int quantidadeMensagens() const override { return mensagens; }
    void setTextoPrimeiraMensagem(const QString& t) override { texto = t; }
    void mostrar() override { eventos << QStringLiteral("mostrar"); }
    void ocultar() override { eventos << QStringLiteral("ocultar"); }
};

class Janelas : public JanelasDesktop {
public:
    std::unique_ptr<JanelaAguarde> aguarde;
    std::map<AlertaJanela, Alerta> alertas;
    // The window is created only when asked for with criar true. Until then a null pointer is
    // returned, which is how a close before any show is seen to create nothing.
    TfrmAguarde* frmAguarde(bool criar) override
    {
        if (!aguarde && criar)
            aguarde = std::make_unique<JanelaAguarde>();
        return aguarde.get();
    }
    // std::map operator[] creates an Alerta the first time a kind is asked for, so the map's size
    // tells how many alert windows the rules reached.
    TAdvAlertWin* alerta(AlertaJanela j) override { return &alertas[j]; }
};

// UiHooks of the desktop as they will be wired: the hooks pass on to the rules.
class HooksDesktop : public RecordingUiHooks {
public:
    explicit HooksDesktop(Janelas& j) : regras(j) {}
    AguardeEAlertasDesktop regras;
    void mensagemAguarde(const QString& t, bool mostrar) override { regras.mensagemAguarde(t, mostrar); }
    void mostrarAlerta(AlertaJanela j, const QString& t) override { regras.mostrarAlerta(j, t); }
};

TEST(WaitAndAlerts, WaitWindowIsCreatedOnFirstShowAndKeepsItsLastText)
{
    Janelas janelas;
    HooksDesktop ui(janelas);
    // 'F' closes the window, 'A' shows it, and any other action character does nothing.
    MensagemAguarde(ui, QStringLiteral("x"), QLatin1Char('F'));   // close before any show: nothing
    EXPECT_FALSE(janelas.aguarde);

    // A blank text shows the window but keeps its current line.
    MensagemAguarde(ui, QStringLiteral("  "), QLatin1Char('A'));
    ASSERT_TRUE(janelas.aguarde);
    EXPECT_EQ(janelas.aguarde->linha, QStringLiteral("Aguarde Consultando Informações...."));
    EXPECT_TRUE(janelas.aguarde->visivel);

    MensagemAguarde(ui, QStringLiteral(" Aguarde Consultando Tabelas... "), QLatin1Char('A'), QStringLiteral("Aguarde1"));
    // Non-blank text is set as given, spaces included. An empty text keeps the last one, and each
    // 'A' shows the window again, three shows in all.
    EXPECT_EQ(janelas.aguarde->linha, QStringLiteral(" Aguarde Consultando Tabelas... "));   // untrimmed
    MensagemAguarde(ui, QString(), QLatin1Char('A'));
    EXPECT_EQ(janelas.aguarde->linha, QStringLiteral(" Aguarde Consultando Tabelas... "));
    EXPECT_EQ(janelas.aguarde->vezesMostrada, 3);

    MensagemAguarde(ui, QString(), QLatin1Char('F'));
    EXPECT_FALSE(janelas.aguarde->visivel);
    MensagemAguarde(ui, QStringLiteral("outra"), QLatin1Char('X'));   // any other action: nothing
    EXPECT_FALSE(janelas.aguarde->visivel);
    EXPECT_EQ(janelas.aguarde->linha, QStringLiteral(" Aguarde Consultando Tabelas... "));
}

TEST(WaitAndAlerts, AlertPopsUpOnceAndDropsMessagesWhileVisible)
{
    Janelas janelas;
    HooksDesktop ui(janelas);
    // Type 1 is the origin alert. The text is trimmed, and the alert is shown and then hidden.
    MostrarAlerta(ui, QStringLiteral("  Base de Origem Conectada com Sucesso "), 1);
    Alerta& origem = janelas.alertas[AlertaJanela::Origem];
    EXPECT_EQ(origem.texto, QStringLiteral("Base de Origem Conectada com Sucesso"));
    EXPECT_EQ(origem.eventos, QStringList({QStringLiteral("mostrar"), QStringLiteral("ocultar")}));

    origem.emTela = true;   // still fading out
    // While the alert is still visible a new message is dropped: no new text and no events.
    MostrarAlerta(ui, QStringLiteral("segunda"), 1);
    EXPECT_EQ(origem.texto, QStringLiteral("Base de Origem Conectada com Sucesso"));
    EXPECT_EQ(origem.eventos.size(), 2);

    Alerta& destino = janelas.alertas[AlertaJanela::Destino];
    destino.mensagens = 0;   // an alert without a message item shows nothing
    MostrarAlerta(ui, QStringLiteral("destino"), 2);
    EXPECT_TRUE(destino.eventos.isEmpty());

    // Type 0 is the general alert and type 2 the destination alert. Type 3 reaches no window, so
    // the map keeps its three entries.
    MostrarAlerta(ui, QStringLiteral("geral"), 0);
    EXPECT_EQ(janelas.alertas[AlertaJanela::Geral].texto, QStringLiteral("geral"));
    MostrarAlerta(ui, QStringLiteral("nenhuma"), 3);
    EXPECT_EQ(janelas.alertas.size(), 3u);
}

TEST(WaitAndAlerts, TheServiceShowsNothingAndLogsNeitherWaitNorAlert)
{
    // The log folder is checked under TempHome, so it starts out absent.
    TempHome home;
    ServiceUiHooks ui;
    MensagemAguarde(ui, QStringLiteral("Aguarde"), QLatin1Char('A'));
    MensagemAguarde(ui, QStringLiteral("Aguarde"), QLatin1Char('F'));
    for (int tipo = 0; tipo < 3; ++tipo)
        MostrarAlerta(ui, QStringLiteral("alerta %1").arg(tipo), tipo);
    EXPECT_FALSE(QFileInfo::exists(PastaLogs())) << "nothing was logged";
    // What the service does show goes to its log, and only that.
    ui.mostrarErro(QStringLiteral("um erro"));
    QFile log(PastaLogs() + QLatin1Char('/') + NomeArquivoLogServico(QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(texto.endsWith(QStringLiteral(" - um erro\r\n"))) << texto.toStdString();
    // The error line ends with " - " and the message plus \r\n, and it is the file's only line.
    EXPECT_EQ(texto.count(QStringLiteral("\r\n")), 1);
}

TEST(WaitAndAlerts, RunningThreadIsFoundOnlyByTheExactStatus)
{
    // Only the exact text "Running" counts, with case and spaces as they are. An empty list has
    // none.
    EXPECT_FALSE(ExisteThreadExecutando(
        {QStringLiteral("Suspended"), QStringLiteral("Aguarde Finalizando..."), QStringLiteral("Terminated")}));
    EXPECT_FALSE(ExisteThreadExecutando({QStringLiteral("running"), QStringLiteral("Running ")}));
    EXPECT_FALSE(ExisteThreadExecutando({}));
    EXPECT_TRUE(ExisteThreadExecutando({QStringLiteral("Terminated"), QStringLiteral("Running")}));
}

}  // namespace
