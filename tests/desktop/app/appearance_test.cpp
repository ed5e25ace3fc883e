// The visual-style window, the styles themselves, and the contact and requirements windows.
#include "common/config/config_file.h"
#include "desktop/app/tfrm_aparencia.h"
#include "desktop/app/tfrm_contato.h"
#include "desktop/app/tfrm_requisitos.h"
#include "desktop/app/visual_styles.h"
#include "tests/support/desktop_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Reads the stored style straight from the configuration file, not from the window.
QString estiloGravado(const DesktopFixture& t) { return t.config().valor(secoes_cfg::kStyle, QStringLiteral("Style")); }
QComboBox* lista(QWidget& j) { return j.findChild<QComboBox*>(QStringLiteral("cbbTema")); }
// A real mouse click, so the button is pressed as a user would press it rather than through
// click().
void clicar(QWidget& j, const char* nome) { QTest::mouseClick(j.findChild<QPushButton*>(QLatin1String(nome)), Qt::LeftButton); }
}  // namespace

// The list always holds the same seven styles in this order, and the stored value picks the row:
// nothing stored or Windows shows Default at 0, a listed name selects its own index, and an
// unknown name leaves no row selected (-1, empty text).
TEST(Aparencia, ListsTheStylesAndShowsTheStoredOne)
{
    const struct {
        const char* gravado;
        const char* mostrado;
        int indice;
    } casos[] = {{nullptr, "Default", 0},
                 {"Windows", "Default", 0},
                 {"Sapphire Kamri", "Sapphire Kamri", 5},
                 {"Estilo Antigo", "", -1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.gravado ? c.gravado : "nothing stored");
        // A fresh fixture for every case, so no case reads a style stored by the one before.
        DesktopFixture t;
        if (c.gravado)
            t.config().gravarValor(secoes_cfg::kStyle, QStringLiteral("Style"), QLatin1String(c.gravado));
        TfrmAparencia janela(t.dm);
        QStringList itens;
        for (int i = 0; i < lista(janela)->count(); ++i)
            itens << lista(janela)->itemText(i);
        EXPECT_EQ(itens, (QStringList{QStringLiteral("Default"), QStringLiteral("Cyan Dusk"),
                                      QStringLiteral("Aqua Light Slate"), QStringLiteral("Emerald Light Slate"),
                                      QStringLiteral("Lavender Classico"), QStringLiteral("Sapphire Kamri"),
                                      QStringLiteral("Slate Classico")}));
        EXPECT_EQ(lista(janela)->currentIndex(), c.indice);
        EXPECT_EQ(lista(janela)->currentText(), QLatin1String(c.mostrado));
    }
}

// Ok or reset asks once whether to end the program. A Yes stores the choice (Default as Windows,
// no selection as empty, reset always as Windows), emits encerramentoSolicitado once and hides the
// window. A No stores nothing and keeps the window shown.
TEST(Aparencia, OkStoresTheChoiceAndAsksToEndTheProgram)
{
    const struct {
        const char* caso;
        int escolha;
        bool resposta;
        const char* botao;
        const char* gravado;
    } casos[] = {{"Default is stored as Windows", 0, true, "btnGravar", "Windows"},
                 {"a named style", 2, true, "btnGravar", "Aqua Light Slate"},
                 {"no selection stores empty", -1, true, "btnGravar", ""},
                 {"reset stores Windows", 4, true, "btnResetaArq", "Windows"},
                 {"declined stores nothing", 2, false, "btnGravar", nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DesktopFixture t;
        // A non-default style is stored first, so every case shows whether the value really
        // changed.
        t.config().gravarValor(secoes_cfg::kStyle, QStringLiteral("Style"), QStringLiteral("Slate Classico"));
        t.ui.resposta = c.resposta;
        TfrmAparencia janela(t.dm);
        QSignalSpy fim(&janela, &TfrmAparencia::encerramentoSolicitado);
        janela.show();
        lista(janela)->setCurrentIndex(c.escolha);
        clicar(janela, c.botao);
        EXPECT_EQ(t.ui.perguntas, QStringList{QStringLiteral(
                                      "Para a aplicação do tema selecionado o sistema precisa ser fechado. Deseja continuar?")});
        EXPECT_EQ(estiloGravado(t), c.gravado ? QString::fromUtf8(c.gravado) : QStringLiteral("Slate Classico"));
        EXPECT_EQ(fim.count(), c.gravado ? 1 : 0);
        EXPECT_EQ(janela.isVisible(), c.gravado == nullptr);
    }
}

// Every named style must give a palette in which text differs from its background by more than 100
// gray levels on qGray's 0 to 255 scale, for windows, fields, buttons and selections. Default,
// Windows, an empty name and an unknown name give no palette, leaving the platform look.
TEST(VisualStyles, NamedStylesHaveReadablePalettesAndTheDefaultKeepsThePlatformLook)
{
    // mid(1) skips the first name, Default, which has no palette of its own.
    for (const QString& nome : NomesEstilosVisuais().mid(1)) {
        SCOPED_TRACE(nome.toStdString());
        const std::optional<QPalette> p = PaletaDoEstilo(nome);
        ASSERT_TRUE(p.has_value());
        // Text stands apart from its background on windows, fields and buttons.
        for (auto [fundo, texto] : {std::pair{QPalette::Window, QPalette::WindowText},
                                    std::pair{QPalette::Base, QPalette::Text},
                                    std::pair{QPalette::Button, QPalette::ButtonText},
                                    std::pair{QPalette::Highlight, QPalette::HighlightedText}})
            EXPECT_GT(std::abs(qGray(p->color(fundo).rgb()) - qGray(p->color(texto).rgb())), 100);
    }
    for (const QString& nome : {QStringLiteral("Default"), QStringLiteral("Windows"), QString(), QStringLiteral("X")})
        EXPECT_FALSE(PaletaDoEstilo(nome).has_value()) << nome.toStdString();
}

// The contact window is not modal; its site link and its picture each open one address, the link's
// address first.
TEST(Contato, LinksAndPictureOpenTheirAddresses)
{
    DesktopFixture t;
    TfrmContato janela(t.dm);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Contato Ostravelt"));
    EXPECT_FALSE(janela.isModal());
    EXPECT_TRUE(janela.findChild<QLabel*>(QStringLiteral("lblSuporte"))->text().contains(QStringLiteral("suporte@")));
    // The link signal is emitted directly, so no click position inside the label's text is needed.
    emit janela.findChild<QLabel*>(QStringLiteral("lblSite"))->linkActivated(QStringLiteral("https://www.ostravelt.com.br"));
    QTest::mouseClick(janela.findChild<QLabel*>(QStringLiteral("ImageFace")), Qt::LeftButton);
    ASSERT_EQ(t.ui.enderecosAbertos.size(), 2);
    EXPECT_EQ(t.ui.enderecosAbertos[0], QUrl(QStringLiteral("https://www.ostravelt.com.br")));
}

TEST(Requisitos, ShowsTheRequirementsOfThisPlatform)
{
    DesktopFixture t;
    TfrmRequisitos janela(t.dm);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Requisitos Mínimos de Sistema"));
    const QString texto = janela.texto();
    // Each heading is searched for in the whole text, so their order is not checked.
    for (const char* titulo : {"Requisitos Mínimos de Sistema", "Sistema Operacional", "Processador", "Memória", "Disco",
                               "Linux", "Firebird 3.0"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(titulo))) << titulo;
}
