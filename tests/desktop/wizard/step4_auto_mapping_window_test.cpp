// "Auto Mapear Campos" answered Yes on a Firebird target whose mapping has findings: the
// validation's occurrence window is the one modal window, shown once and modal from its
// first showing (never shown, hidden and shown again), and once it is closed with Escape
// nothing modal is left and the step takes clicks again.
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "tests/desktop/wizard/step4_helpers.h"
#include "tests/support/gui_wait.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The window modality each occurrence window had whenever it was shown.
class ExibicoesOcorrencia : public QObject {
public:
    ExibicoesOcorrencia() { qApp->installEventFilter(this); }
    ~ExibicoesOcorrencia() override { qApp->removeEventFilter(this); }
    QList<Qt::WindowModality> modalidades;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show)
            if (auto* janela = qobject_cast<TfrmAuxOcorrencia*>(objeto))
                modalidades << janela->windowModality();
        return false;
    }
};

// A left click as the window system hands it in: through the widget's window, so that a
// window blocked by a modal one does not get it.
void clicarPelaJanela(QWidget* alvo)
{
    QWidget* janela = alvo->window();
    QTest::mouseClick(janela->windowHandle(), Qt::LeftButton, {}, alvo->mapTo(janela, alvo->rect().center()));
}

class Step4AutoMappingWindow : public ::testing::TestWithParam<BaseReal> {};

}  // namespace

TEST_P(Step4AutoMappingWindow, TheFindingsWindowIsTheOnlyModalOneAndEscapeGivesTheStepBack)
{
    ProjetoEtapa4 p(BaseReal::SQLite, GetParam());
    EXIGIR_BASE(p.destino);
    p.origem.executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60))")});
    // CIDADE is required and has no source field: the validation finds it.
    p.destino.executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), "
                                       "CIDADE VARCHAR(40) NOT NULL)")});
    p.conectar();
    incluirLigacao(p, QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), QStringLiteral("N"), 1);
    auto frame = frameEntrado(p);
    frame->selecionarLinha(0);
    frame->cxPgControl()->setCurrentIndex(static_cast<int>(PaginaEtapa4::MapeamentoCampos));
    QWidget* autoMapear = frame->findChild<QWidget*>(QStringLiteral("btnAutoMapearCampos"));
    QWidget* validar = frame->findChild<QWidget*>(QStringLiteral("btnValidarLig1"));
    ASSERT_TRUE(autoMapear && validar);
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);

    ExibicoesOcorrencia exibicoes;
    p.t.ui.respostas = {true};
    clicarPelaJanela(autoMapear);
    EXPECT_EQ(p.t.ui.perguntas, QStringList{QStringLiteral("Deseja Realmente Reconfigurar os Campos?")});
    EXPECT_EQ(p.t.ui.aguardesAbertos, 0);
    TfrmAuxOcorrencia* janela = frame->frmAuxOcorrencia();
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->linhas().contains(QStringLiteral("Campo Obrigatório.: CIDADE. Verifique."), Qt::CaseInsensitive))
        << janela->linhas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(exibicoes.modalidades, QList<Qt::WindowModality>{Qt::WindowModal});
    EXPECT_EQ(QApplication::activeModalWidget(), janela);
    EXPECT_TRUE(janela->isVisible());

    // While it is open the step does not take the click; Escape closes it and frees the step.
    clicarPelaJanela(validar);
    EXPECT_EQ(frame->frmAuxOcorrencia(), janela);
    QTest::keyClick(janela, Qt::Key_Escape);
    WAIT_UNTIL(QApplication::activeModalWidget() == nullptr && frame->frmAuxOcorrencia() == nullptr);
    clicarPelaJanela(validar);
    ASSERT_NE(frame->frmAuxOcorrencia(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), frame->frmAuxOcorrencia());
    frame->frmAuxOcorrencia()->close();
    WAIT_UNTIL(QApplication::activeModalWidget() == nullptr);
}

INSTANTIATE_TEST_SUITE_P(Destinos, Step4AutoMappingWindow, ::testing::Values(BaseReal::Firebird, BaseReal::FirebirdServer),
                         [](const ::testing::TestParamInfo<BaseReal>& i) { return NomeBaseReal(i.param); });
