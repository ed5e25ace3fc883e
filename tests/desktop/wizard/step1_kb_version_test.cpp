// Step 1 on knowledge bases this program cannot use as they stand, through the real frame:
// one that a newer version has upgraded is refused before anything is applied, as the
// service refuses it; one whose upgrade step fails again at the connection is refused
// after the history shows the failure, until the step succeeds or is marked as done there;
// one made with the character set UTF8 is refused saying that the character set is the cause.
#include "common/kb/kb_upgrade.h"
#include "common/kb/kb_utf8_steps.h"
#include "desktop/admin/kb_gate.h"
#include "tests/desktop/wizard/step1_fixture.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/test_environment.h"

#include <QComboBox>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTreeWidget>

namespace {

// The first column of the first row, read on an attachment of its own (the frame's
// connection may be closed).
QVariant lerValor(const QString& arquivo, const QString& sql)
{
    DbConnection kb(Layer::DbExpress, QStringLiteral("leitura"));
    kb.open(knowledgeBaseSettings(arquivo));
    QSqlQuery q(kb.database());
    const QVariant valor = q.exec(sql) && q.next() ? q.value(0) : QVariant();
    q.finish();
    return valor;
}

QTreeWidgetItem* linhaDoPasso(TfrmMostraAtualizacoes& historico, int numero)
{
    for (int i = 0; i < historico.lista()->topLevelItemCount(); ++i)
        if (historico.lista()->topLevelItem(i)->text(0) == QString::number(numero))
            return historico.lista()->topLevelItem(i);
    return nullptr;
}

}  // namespace

TEST_F(Step1Test, ABaseOfANewerVersionIsRefusedAndNothingIsAppliedToIt)
{
    const QString arquivo = copyOfKnowledgeBase(pasta.path());
    const int versao = VersaoEsquemaPrograma();
    execOnFirebird(arquivo, {QStringLiteral("INSERT INTO VESK_VERSAO (VESK_VERSAO_ID, VESK_DESCRICAO, VESK_DESENVOLVEDOR, "
                                            "VESK_ERRO, VESK_MSG) VALUES (%1, 'Uma versão futura', 'MASTER', 'N', "
                                            "'Atualização Executada Com Sucesso')")
                                 .arg(versao + 1),
                             // A step of this version missing too: it must not be applied.
                             QStringLiteral("DELETE FROM VESK_VERSAO WHERE VESK_VERSAO_ID = 99")});
    preencher(arquivo);
    botao("btnConectar")->click();

    EXPECT_FALSE(conectada());
    EXPECT_EQ(t.ui.avisos, QStringList{QStringLiteral("A Base de dados Ostravelt é de uma versão mais nova (%1) que a do "
                                                      "Ostravelt (%2): atualize o Ostravelt.")
                                           .arg(versao + 1)
                                           .arg(versao)});
    EXPECT_FALSE(frame.historicoVersoes().isVisible());
    EXPECT_EQ(conectadaSpy.count(), 0);
    EXPECT_FALSE(campo("edtDataBase")->isReadOnly());
    EXPECT_EQ(botao("btnConectar")->text(), QStringLiteral("&Conectar"));
    EXPECT_TRUE(t.dm.GetIni(QStringLiteral("BaseOstravelt")).trimmed().isEmpty());
    EXPECT_EQ(lerValor(arquivo, QStringLiteral("SELECT COUNT(*) FROM VESK_VERSAO WHERE VESK_VERSAO_ID = 99")).toInt(), 0);
}

TEST_F(Step1Test, AStepThatFailsAgainIsRefusedAtEachConnectionUntilMarkedAsDoneInTheHistory)
{
    // The base as a failed upgrade left it: the claims table's name taken by another table,
    // the two steps that make it recorded as failed.
    const QString arquivo = copyOfKnowledgeBase(pasta.path());
    execOnFirebird(arquivo, {QStringLiteral("DROP TABLE VESK_TABELA_EXECUCAO"),
                             QStringLiteral("CREATE TABLE VESK_TABELA_EXECUCAO (OUTRA INTEGER)"),
                             QStringLiteral("UPDATE VESK_VERSAO SET VESK_ERRO = 'S', VESK_MSG = 'Ocorreu o Seguinte Erro: antes' "
                                            "WHERE VESK_VERSAO_ID IN (168, 169)")});
    preencher(arquivo);
    const QString recusa = QStringLiteral("A Base de dados Ostravelt não pôde ser atualizada para a versão %1 (Versão 168 - ")
                               .arg(VersaoEsquemaPrograma());
    TfrmMostraAtualizacoes& historico = frame.historicoVersoes();

    for (int conexao = 1; conexao <= 2; ++conexao) {
        SCOPED_TRACE(conexao);
        t.ui.avisos.clear();
        botao("btnConectar")->click();
        // Both steps were tried again, failed again, and the history shows it first.
        ASSERT_TRUE(historico.isVisible());
        ASSERT_EQ(historico.quantidadeLinhas(), 2);
        for (const int passo : {168, 169}) {
            QTreeWidgetItem* linha = linhaDoPasso(historico, passo);
            ASSERT_NE(linha, nullptr) << passo;
            EXPECT_TRUE(linha->text(1).startsWith(QStringLiteral("(Erro)"))) << linha->text(1).toStdString();
        }
        if (conexao == 2)
            break;
        fecharHistorico();
        EXPECT_FALSE(conectada());
        ASSERT_EQ(t.ui.avisos.size(), 1);
        EXPECT_TRUE(t.ui.avisos.first().startsWith(recusa)) << t.ui.avisos.first().toStdString();
        EXPECT_EQ(conectadaSpy.count(), 0);
        EXPECT_TRUE(t.dm.GetIni(QStringLiteral("BaseOstravelt")).trimmed().isEmpty());
        EXPECT_EQ(lerValor(arquivo, QStringLiteral("SELECT VESK_ERRO FROM VESK_VERSAO WHERE VESK_VERSAO_ID = 168")).toString(),
                  QStringLiteral("S"));
    }

    // Marked as done in the history shown at the connection, the steps no longer hold the
    // base back: the connection goes on when the window is closed.
    t.ui.resposta = true;
    for (const int passo : {168, 169}) {
        QTreeWidgetItem* linha = linhaDoPasso(historico, passo);
        ASSERT_NE(linha, nullptr) << passo;
        historico.lista()->setCurrentItem(linha);
        historico.MarcarVersocomoExecutada1Click();
    }
    fecharHistorico();
    EXPECT_TRUE(conectada()) << t.ui.avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(t.ui.avisos.isEmpty()) << t.ui.avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(conectadaSpy.count(), 1);
}

// Confirmed, UTF8 makes the base; four bytes a character do not fit two of the schema's keys
// in pages of 8192 bytes, nor the widened variable value in a column, so three steps fail and
// the base is refused, saying which, why and what avoids it. Marked as done in the history
// shown at the next connection, they no longer hold it back.
TEST_F(Step1Test, CriarWithUtf8ConfirmedCreatesTheBaseThenRefusesItNamingTheStepsTheCauseAndTheProposedSet)
{
    const QString arquivo = pasta.filePath(QStringLiteral("nova.fdb"));
    preencher(arquivo);
    frame.findChild<QComboBox*>(QStringLiteral("cbbCharSet"))->setCurrentText(QStringLiteral("UTF8"));
    t.ui.resposta = true;
    botao("btnCriar")->click();

    // Asked first, naming what such a base goes without.
    ASSERT_EQ(t.ui.perguntas.size(), 1);
    const QString pergunta = t.ui.perguntas.first();
    EXPECT_TRUE(pergunta.startsWith(QStringLiteral("Atenção: as versões 38, 109 e 136 não podem ser executadas numa base "
                                                   "com o CharSet UTF8 e páginas de 8192 bytes (")))
        << pergunta.toStdString();
    for (const PassoForaDoUtf8& p : PassosForaDoUtf8())
        EXPECT_TRUE(pergunta.contains(QStringLiteral("\r- ") + p.falta)) << p.numero << "\n" << pergunta.toStdString();
    EXPECT_TRUE(pergunta.contains(QStringLiteral("O CharSet ISO8859_1 (o proposto) não tem essa limitação.")));
    EXPECT_TRUE(pergunta.endsWith(QStringLiteral("\rDeseja criar a Base de Conhecimento com o CharSet UTF8 assim mesmo?")));

    ASSERT_TRUE(QFileInfo::exists(arquivo)) << t.ui.erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(t.ui.informacoes, QStringList{QStringLiteral("Base de Conhecimento Criada com Sucesso.")});
    EXPECT_FALSE(conectada());
    ASSERT_EQ(t.ui.avisos.size(), 1);
    const QString recusa = t.ui.avisos.first();
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("A Base de dados Ostravelt não pôde ser atualizada para a versão %1: as "
                                                 "versões 38, 109 e 136 não podem ser executadas numa base com o CharSet "
                                                 "UTF8 e páginas de 8192 bytes (")
                                      .arg(VersaoEsquemaPrograma())))
        << recusa.toStdString();
    for (const QString& trecho :
         {QStringLiteral("\rO CharSet de uma base existente não pode ser alterado; com o CharSet ISO8859_1 (o proposto ao "
                         "criar a base) isso não acontece.\r"),
          QStringLiteral("Para usar esta base assim mesmo, conecte novamente e marque as versões 38, 109 e 136 como "
                         "executadas na lista de atualizações mostrada ao conectar.")})
        EXPECT_TRUE(recusa.contains(trecho)) << trecho.toStdString() << "\n" << recusa.toStdString();
    for (const PassoForaDoUtf8& p : PassosForaDoUtf8())
        EXPECT_TRUE(recusa.contains(QStringLiteral("\r- ") + p.falta)) << p.numero << "\n" << recusa.toStdString();
    EXPECT_FALSE(recusa.contains(QStringLiteral("Corrija a causa")));
    {
        DbConnection kb(Layer::DbExpress, QStringLiteral("leitura"));
        ConnectionSettings s = knowledgeBaseSettings(arquivo);
        s.charSet = QStringLiteral("UTF8");
        kb.open(s);
        QSqlQuery q(kb.database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("UTF8"));
    }
    EXPECT_EQ(campo("edtDataBase")->text(), arquivo);

    // The next connection lists the three steps, failed again; marked as done there, the
    // base is used without them.
    t.ui.avisos.clear();
    botao("btnConectar")->click();
    TfrmMostraAtualizacoes& historico = frame.historicoVersoes();
    ASSERT_TRUE(historico.isVisible());
    ASSERT_EQ(historico.quantidadeLinhas(), 3);
    for (const int passo : {38, 109, 136}) {
        QTreeWidgetItem* linha = linhaDoPasso(historico, passo);
        ASSERT_NE(linha, nullptr) << passo;
        EXPECT_TRUE(linha->text(1).startsWith(QStringLiteral("(Erro)"))) << linha->text(1).toStdString();
    }
    for (const int passo : {38, 109, 136}) {
        historico.lista()->setCurrentItem(linhaDoPasso(historico, passo));
        historico.MarcarVersocomoExecutada1Click();
    }
    fecharHistorico();
    EXPECT_TRUE(conectada()) << t.ui.avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(t.ui.avisos.isEmpty()) << t.ui.avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(conectadaSpy.count(), 1);
}
