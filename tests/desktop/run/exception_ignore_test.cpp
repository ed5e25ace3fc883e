// The ignored-exception list of a project on a real knowledge base: a new message the
// project already holds (in any letter case) is refused with the warning and kept in
// insert; another project may hold the same text; editing skips the test; an empty
// message meets the base window's required check.
#include "common/kb/kb_dataset.h"
#include "desktop/base/grid_view.h"
#include "desktop/run/tfrm_cad_exception_ignore.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/kb_project.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Two projects are inserted so the tests can check that duplicates are judged per project and that
// each project has its own list.
class ExcecoesIgnoradasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.conectarBaseConhecimento();
        projeto = InserirProjetoKb(t.dm.SQLConectionBaseOstravelt(), QStringLiteral("Projeto A"));
        outro = InserirProjetoKb(t.dm.SQLConectionBaseOstravelt(), QStringLiteral("Projeto B"));
    }
    std::unique_ptr<TfrmCadExceptionIgnore> abrir(int id)
    {
        auto janela = std::make_unique<TfrmCadExceptionIgnore>(t.dm, id);
        janela->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
        return janela;
    }
    void clicar(QWidget& janela, const char* nome)
    {
        QTest::mouseClick(janela.findChild<QAbstractButton*>(QLatin1String(nome)), Qt::LeftButton);
    }
    // Novo, the message, Gravar.
    void incluir(TfrmCadExceptionIgnore& janela, const QString& texto)
    {
        clicar(janela, "btnNovo");
        QLineEdit* mensagem = janela.findChild<QLineEdit*>(QStringLiteral("DBEdit2"));
        // Novo must put focus on the message editor.
        EXPECT_TRUE(mensagem->hasFocus());
        mensagem->setText(texto);
        clicar(janela, "btnGravar");
    }
    // Each stored row comes back as message|active in id order, so one comparison checks the text,
    // the flag and the order.
    QStringList naBase(int id)
    {
        QSqlQuery q(t.dm.SQLConectionBaseOstravelt().database());
        q.prepare(QStringLiteral("SELECT VESK_EXCEPTION_IGNORE_MESSAGE || '|' || VESK_EXCEPTION_IGNORE_ACTIVE FROM "
                                 "VESK_EXCEPTION_IGNORE WHERE VESK_CONVERSAO_ID = ? ORDER BY VESK_EXCEPTION_IGNORE_ID"));
        q.addBindValue(id);
        q.exec();
        QStringList r;
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

    DesktopFixture t;
    int projeto = 0;
    int outro = 0;
};

}  // namespace

TEST_F(ExcecoesIgnoradasTest, ANewMessageIsStoredActiveForTheProject)
{
    auto janela = abrir(projeto);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Ignorar Exceções"));
    incluir(*janela, QStringLiteral("violates foreign key"));
    EXPECT_TRUE(t.ui.avisos.isEmpty()) << t.ui.avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(naBase(projeto), QStringList{QStringLiteral("violates foreign key|S")});
    EXPECT_EQ(janela->dataset().estado(), KbDataset::Estado::Navegando);
}

TEST_F(ExcecoesIgnoradasTest, TheSameTextTwiceInAnyCaseIsRefusedAndStaysInInsert)
{
    auto janela = abrir(projeto);
    incluir(*janela, QStringLiteral("Deadlock Found"));
    // The first insert stores the exact text, and every later spelling, in the same case or
    // another, is refused. Cancelar leaves insert after each refusal so the next Novo starts
    // clean.
    for (const char* repetida : {"Deadlock Found", "DEADLOCK found", "deadlock found"}) {
        SCOPED_TRACE(repetida);
        t.ui.avisos.clear();
        incluir(*janela, QString::fromUtf8(repetida));
        EXPECT_EQ(t.ui.avisos, QStringList{kAvisoExcecaoDuplicada});
        EXPECT_EQ(janela->dataset().estado(), KbDataset::Estado::Inserindo);
        clicar(*janela, "btnCancelar");
    }
    // After the refusals only the first text is in the table.
    EXPECT_EQ(naBase(projeto), QStringList{QStringLiteral("Deadlock Found|S")});
    // A text with a quote is compared as a value, never as SQL.
    t.ui.avisos.clear();
    // A text with a quote, a parenthesis and a comment marker differs from the stored one, so it
    // is accepted as a second row.
    incluir(*janela, QStringLiteral("can't ') OR 1=1 --"));
    EXPECT_TRUE(t.ui.avisos.isEmpty());
    EXPECT_EQ(naBase(projeto).size(), 2);
}

TEST_F(ExcecoesIgnoradasTest, AnotherProjectMayHoldTheSameText)
{
    {
        auto janela = abrir(projeto);
        incluir(*janela, QStringLiteral("timeout"));
    }
    auto janela = abrir(outro);
    // The other project's window starts with none of the first project's rows.
    EXPECT_EQ(janela->dataset().quantidade(), 0);
    incluir(*janela, QStringLiteral("timeout"));
    EXPECT_TRUE(t.ui.avisos.isEmpty());
    EXPECT_EQ(naBase(outro), QStringList{QStringLiteral("timeout|S")});
}

TEST_F(ExcecoesIgnoradasTest, EditingToATextAnotherRowHoldsIsSavedWithoutTheTest)
{
    auto janela = abrir(projeto);
    incluir(*janela, QStringLiteral("primeira"));
    incluir(*janela, QStringLiteral("segunda"));
    // The dataset finds the row whose message is "segunda", and the grid is moved to it before
    // Alterar.
    janela->grid()->setCurrentSourceRow(janela->dataset().localizar(QStringLiteral("VESK_EXCEPTION_IGNORE_MESSAGE"),
                                                                    QStringLiteral("segunda")));
    clicar(*janela, "btnAlterar");
    janela->findChild<QLineEdit*>(QStringLiteral("DBEdit2"))->setText(QStringLiteral("PRIMEIRA"));
    janela->findChild<QCheckBox*>(QStringLiteral("DBCheckBox1"))->setChecked(false);
    clicar(*janela, "btnGravar");
    EXPECT_TRUE(t.ui.avisos.isEmpty());
    // "PRIMEIRA" differs from the other row only in letter case, yet the edit is saved. The
    // unchecked box stores N.
    EXPECT_EQ(naBase(projeto), (QStringList{QStringLiteral("primeira|S"), QStringLiteral("PRIMEIRA|N")}));
}

TEST_F(ExcecoesIgnoradasTest, AnEmptyMessageMeetsTheRequiredCheck)
{
    auto janela = abrir(projeto);
    // A message of only spaces trips the required check rather than the duplicate test, the
    // dataset stays in insert, and nothing is stored.
    incluir(*janela, QStringLiteral("   "));
    EXPECT_EQ(t.ui.mensagens(), QStringList{QStringLiteral("O campo em foco não pode ser nulo !")});
    EXPECT_EQ(janela->dataset().estado(), KbDataset::Estado::Inserindo);
    EXPECT_TRUE(naBase(projeto).isEmpty());
}
