// The record-maintenance base, driven through a record window built on it as every real
// one is: buttons and panels by state, the required check across tabs, saving, deleting,
// refused saves that keep what the user typed, and the closing guard.
#include "common/kb/kb_dataset.h"
#include "desktop/base/grid_view.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/kb_project.h"
#include "tests/support/sample_record_window.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Connects to the knowledge base and inserts one project. Every window and every direct query in
// these tests is scoped by that project's id.
class TfrmPadraoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.conectarBaseConhecimento();
        projeto = InserirProjetoKb(t.dm.SQLConectionBaseOstravelt(), QStringLiteral("Projeto Exceções"));
    }
    // Opens the sample window on the project and waits until it is exposed, so that clicks and
    // focus checks act on a window that is shown.
    std::unique_ptr<SampleRecordWindow> abrir()
    {
        auto janela = std::make_unique<SampleRecordWindow>(t.dm, projeto);
        janela->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
        return janela;
    }
    QAbstractButton* botao(QWidget& janela, const char* nome)
    {
        return janela.findChild<QAbstractButton*>(QLatin1String(nome));
    }
    void clicar(QWidget& janela, const char* nome) { QTest::mouseClick(botao(janela, nome), Qt::LeftButton); }
    // Reads the stored messages straight from the table, in id order, without going through the
    // window's dataset. This shows what was actually written.
    QStringList mensagensNaBase()
    {
        QSqlQuery q(t.dm.SQLConectionBaseOstravelt().database());
        q.prepare(QStringLiteral("SELECT VESK_EXCEPTION_IGNORE_MESSAGE FROM VESK_EXCEPTION_IGNORE "
                                 "WHERE VESK_CONVERSAO_ID = ? ORDER BY VESK_EXCEPTION_IGNORE_ID"));
        q.addBindValue(projeto);
        q.exec();
        QStringList r;
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
    // Inserts an active row directly, so that a window can open on existing rows without using its
    // own save.
    void incluirDireto(const QString& mensagem)
    {
        QSqlQuery q(t.dm.SQLConectionBaseOstravelt().database());
        q.prepare(QStringLiteral("INSERT INTO VESK_EXCEPTION_IGNORE (VESK_CONVERSAO_ID, VESK_EXCEPTION_IGNORE_MESSAGE, "
                                 "VESK_EXCEPTION_IGNORE_ACTIVE) VALUES (?, ?, 'S')"));
        q.addBindValue(projeto);
        q.addBindValue(mensagem);
        ASSERT_TRUE(q.exec());
    }
    QPlainTextEdit* mensagem(QWidget& j) { return j.findChild<QPlainTextEdit*>(QStringLiteral("edtMensagem")); }

    DesktopFixture t;
    int projeto = 0;
};

// One row of the state table. The first two flags are the inputs to buttonStates; the rest are
// each button's expected enabled flag and the visibility of the grid and field panels.
struct EstadoEsperado {
    const char* caso;
    bool editando, temRegistro;
    bool gravar, cancelar, novo, alterar, excluir, fechar, grid, campos;
};

}  // namespace

TEST(TfrmPadraoStates, ButtonsAndPanelsFollowTheDatasetState)
{
    // The four cases cover every combination of the two inputs. Browsing shows the grid and keeps
    // Excluir on even without rows, while Alterar needs a row. Editing shows the field panel and
    // leaves only Gravar and Cancelar on.
    const EstadoEsperado casos[] = {
        {"browse with rows", false, true, false, false, true, true, true, true, true, false},
        {"browse without rows", false, false, false, false, true, false, true, true, true, false},
        {"editing", true, true, true, true, false, false, false, false, false, true},
        {"inserting into an empty set", true, false, true, true, false, false, false, false, false, true},
    };
    for (const EstadoEsperado& c : casos) {
        SCOPED_TRACE(c.caso);
        // buttonStates is static, so the table is checked without building any window.
        const TfrmPadrao::ButtonStates e = TfrmPadrao::buttonStates(c.editando, c.temRegistro);
        EXPECT_EQ(e.gravar, c.gravar);
        EXPECT_EQ(e.cancelar, c.cancelar);
        EXPECT_EQ(e.novo, c.novo);
        EXPECT_EQ(e.alterar, c.alterar);
        EXPECT_EQ(e.excluir, c.excluir);
        EXPECT_EQ(e.fechar, c.fechar);
        EXPECT_EQ(e.grid, c.grid);
        EXPECT_EQ(e.campos, c.campos);
    }
}

TEST_F(TfrmPadraoTest, TheWindowShowsEachStatesButtonsAndPanel)
{
    // A row is stored first, so the window opens with data; this matches the true passed for
    // temRegistro below.
    incluirDireto(QStringLiteral("deadlock"));
    auto janela = abrir();
    struct Passo {
        const char* caso;
        std::function<void()> acao;
        bool editando;
    };
    // The steps run in order on one window. Each action leaves the window either browsing or
    // editing, and the expected widgets come from buttonStates rather than being written out
    // again.
    const Passo passos[] = {
        {"opened on its rows", [] {}, false},
        {"Novo", [&] { clicar(*janela, "btnNovo"); }, true},
        {"Cancelar", [&] { clicar(*janela, "btnCancelar"); }, false},
        {"Alterar", [&] { clicar(*janela, "btnAlterar"); }, true},
        {"Cancelar again", [&] { clicar(*janela, "btnCancelar"); }, false},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.caso);
        p.acao();
        const TfrmPadrao::ButtonStates e = TfrmPadrao::buttonStates(p.editando, true);
        EXPECT_EQ(botao(*janela, "btnGravar")->isEnabled(), e.gravar);
        EXPECT_EQ(botao(*janela, "btnCancelar")->isEnabled(), e.cancelar);
        EXPECT_EQ(botao(*janela, "btnNovo")->isEnabled(), e.novo);
        EXPECT_EQ(botao(*janela, "btnAlterar")->isEnabled(), e.alterar);
        EXPECT_EQ(botao(*janela, "btnExcluir")->isEnabled(), e.excluir);
        EXPECT_EQ(botao(*janela, "btnFechar")->isEnabled(), e.fechar);
        EXPECT_EQ(janela->findChild<QWidget*>(QStringLiteral("pnlGrid"))->isVisible(), e.grid);
        EXPECT_EQ(janela->findChild<QWidget*>(QStringLiteral("pnCamposEdt"))->isVisible(), e.campos);
    }
    // The plain navigation above must not raise any message.
    EXPECT_TRUE(t.ui.mensagens().isEmpty());
}

TEST_F(TfrmPadraoTest, RequiredValueOnASecondTabIsFocusedWithItsWarning)
{
    auto janela = abrir();
    auto* abas = janela->findChild<QTabWidget*>(QStringLiteral("pgcCampos"));
    // Only the choice on the first tab is set, so the message on the other tab stays empty.
    clicar(*janela, "btnNovo");
    abas->setCurrentIndex(0);
    janela->findChild<QRadioButton*>(QStringLiteral("rbSim"))->setChecked(true);
    clicar(*janela, "btnGravar");
    // The save is refused with the required-field warning. The tab holding the empty editor comes
    // forward and the editor gets focus, the dataset stays in insert, and nothing reaches the
    // table.
    EXPECT_EQ(t.ui.avisos, QStringList{QStringLiteral("O campo em foco não pode ser nulo !")});
    EXPECT_EQ(abas->currentWidget()->objectName(), QStringLiteral("tabMensagem"));
    EXPECT_TRUE(mensagem(*janela)->hasFocus());
    EXPECT_EQ(t.dm.datasets().cdsExcecaoIgnorar().estado(), KbDataset::Estado::Inserindo);
    EXPECT_TRUE(mensagensNaBase().isEmpty());

    // The choice on the first tab, missing, brings that tab back.
    t.ui.avisos.clear();
    mensagem(*janela)->setPlainText(QStringLiteral("lock conflict"));
    // An auto-exclusive radio button cannot be unchecked while it is the checked one in its group,
    // so exclusivity is turned off first to leave neither choice set.
    janela->findChild<QRadioButton*>(QStringLiteral("rbSim"))->setAutoExclusive(false);
    janela->findChild<QRadioButton*>(QStringLiteral("rbSim"))->setChecked(false);
    clicar(*janela, "btnGravar");
    EXPECT_EQ(t.ui.avisos, QStringList{QStringLiteral("O campo em foco não pode ser nulo !")});
    EXPECT_EQ(abas->currentWidget()->objectName(), QStringLiteral("tabGeral"));
}

TEST_F(TfrmPadraoTest, SavesEditsAndDeletesThroughTheKnowledgeBase)
{
    auto janela = abrir();
    clicar(*janela, "btnNovo");
    // Quotes, angle brackets, an ampersand and a non-ASCII letter check that the text is stored
    // and read back unchanged.
    mensagem(*janela)->setPlainText(QStringLiteral("violação de \"chave\" <&>"));
    janela->findChild<QRadioButton*>(QStringLiteral("rbNao"))->setChecked(true);
    clicar(*janela, "btnGravar");
    EXPECT_TRUE(t.ui.mensagens().isEmpty()) << t.ui.mensagens().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(mensagensNaBase(), QStringList{QStringLiteral("violação de \"chave\" <&>")});
    // After the insert the grid points at the new row, which is row 0 of the source model.
    EXPECT_EQ(janela->grid()->currentSourceRow(), 0);
    EXPECT_TRUE(janela->findChild<QWidget*>(QStringLiteral("pnlGrid"))->isVisible());

    clicar(*janela, "btnAlterar");
    // Alterar loads the stored values back into the editors.
    EXPECT_EQ(mensagem(*janela)->toPlainText(), QStringLiteral("violação de \"chave\" <&>"));
    EXPECT_TRUE(janela->findChild<QRadioButton*>(QStringLiteral("rbNao"))->isChecked());
    mensagem(*janela)->setPlainText(QStringLiteral("alterada"));
    clicar(*janela, "btnGravar");
    EXPECT_EQ(mensagensNaBase(), QStringList{QStringLiteral("alterada")});

    // Only the first confirmation is answered no, so only the first Excluir keeps the row.
    t.ui.respostas = {false};
    clicar(*janela, "btnExcluir");
    EXPECT_EQ(t.ui.perguntas, QStringList{QStringLiteral("Excluir o registro atual ?")});
    EXPECT_EQ(mensagensNaBase().size(), 1);
    clicar(*janela, "btnExcluir");
    EXPECT_TRUE(mensagensNaBase().isEmpty());
    EXPECT_EQ(janela->grid()->model()->rowCount(), 0);

    // Empty: Excluir stays enabled and does nothing; a double click warns.
    t.ui.perguntas.clear();
    // As the state table gives for browsing without rows, Excluir stays enabled here, but clicking
    // it asks no question.
    EXPECT_TRUE(botao(*janela, "btnExcluir")->isEnabled());
    clicar(*janela, "btnExcluir");
    EXPECT_TRUE(t.ui.perguntas.isEmpty());
    // A double click on the grid is the edit gesture; with no row to edit it warns instead.
    QTest::mouseDClick(janela->grid()->viewport(), Qt::LeftButton);
    EXPECT_EQ(t.ui.avisos, QStringList{QStringLiteral("Não há Registro para ser Editado.")});
}

TEST_F(TfrmPadraoTest, RefusedSaveKeepsWhatTheUserTypedAndWritesNothing)
{
    auto janela = abrir();
    clicar(*janela, "btnNovo");
    janela->findChild<QRadioButton*>(QStringLiteral("rbSim"))->setChecked(true);

    // Refused when posting: too long for its column.
    mensagem(*janela)->setPlainText(QString(501, QLatin1Char('m')));
    clicar(*janela, "btnGravar");
    ASSERT_EQ(t.ui.erros.size(), 1);
    EXPECT_TRUE(t.ui.erros.first().contains(QStringLiteral("500")));
    // After the refusal the dataset is still inserting and the editor still holds all 501
    // characters.
    EXPECT_EQ(t.dm.datasets().cdsExcecaoIgnorar().estado(), KbDataset::Estado::Inserindo);
    EXPECT_EQ(mensagem(*janela)->toPlainText().size(), 501);

    // Refused by the knowledge base: the project is gone, the row cannot be written.
    t.ui.erros.clear();
    QSqlQuery q(t.dm.SQLConectionBaseOstravelt().database());
    // Removing the project directly, behind the window, lets the dataset accept the post while the
    // knowledge base rejects the row.
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_ID = %1").arg(projeto)));
    mensagem(*janela)->setPlainText(QStringLiteral("sem projeto"));
    clicar(*janela, "btnGravar");
    EXPECT_EQ(t.ui.erros.size(), 1);
    KbDataset& ds = t.dm.datasets().cdsExcecaoIgnorar();
    EXPECT_EQ(ds.estado(), KbDataset::Estado::Inserindo);
    // The dataset's current record still holds the typed message and the S flag that comes from
    // rbSim.
    EXPECT_EQ(ds.atual(QStringLiteral("VESK_EXCEPTION_IGNORE_MESSAGE")).toString(), QStringLiteral("sem projeto"));
    EXPECT_EQ(ds.atual(QStringLiteral("VESK_EXCEPTION_IGNORE_ACTIVE")).toString(), QStringLiteral("S"));
    EXPECT_EQ(mensagem(*janela)->toPlainText(), QStringLiteral("sem projeto"));
    // The failed write leaves no pending change behind, while the insert state, the typed values
    // and the field panel all stay.
    EXPECT_EQ(ds.alteracoesPendentes(), 0);
    EXPECT_TRUE(mensagensNaBase().isEmpty());
    EXPECT_TRUE(janela->findChild<QWidget*>(QStringLiteral("pnCamposEdt"))->isVisible());
}

TEST_F(TfrmPadraoTest, ClosingWhileEditingIsRefusedWithAWarning)
{
    auto janela = abrir();
    clicar(*janela, "btnNovo");
    // close() returns false while inserting. Escape also attempts a close and is refused too,
    // which is why the same warning is recorded twice.
    EXPECT_FALSE(janela->close());
    QTest::keyClick(janela.get(), Qt::Key_Escape);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(t.ui.avisos,
              QStringList(2, QStringLiteral("Atenção cancele ou salve as alterações realizadas antes de fechar o form.")));
    clicar(*janela, "btnCancelar");
    // Cancelar returns the window to browsing, and then closing succeeds.
    EXPECT_TRUE(janela->close());
}
