// The knowledge base on a Firebird server, shared by the desktop program and the service
// at once, as a team deploys them: the real service program runs a schedule and claims it
// and its table; step 6 of the desktop, on its data module connected through the same
// server, is refused that table while the service runs it and writes nothing; once the
// service has ended, the desktop run writes every record exactly once.
#include "common/config/settings_store.h"
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/module_connections.h"
#include "desktop/run/tfrm_frame_exec_conversao.h"
#include "desktop/run/tfrm_prioridade.h"
#include "tests/support/desktop_fixture.h"
#include "tests/support/scheduled_project.h"
#include "tests/support/service_process.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

void abrirLado(TDMOstravelt& dm, const QString& arquivo, bool origem)
{
    ConnectionSettings s;
    s.kind = QStringLiteral("SQLite");
    s.database = arquivo;
    ConexaoDoModulo(dm, *GetClasseConexao(s.kind), origem).open(s);
}

// Starts step 6's run and answers the priority dialog with its Ok button.
void executar(TfrmFrameExecConversao& frame)
{
    frame.ExecutarConversao(QStringLiteral("btnExecutar"));
    TfrmPrioridade* d = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (d = frame.findChild<TfrmPrioridade*>()) != nullptr && d->isVisible(); }, 5s));
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnExecutar")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return frame.findChild<TfrmPrioridade*>() == nullptr; }, 5s));
    ASSERT_TRUE(waitUntil([&] { return frame.execucoesAtivas() == 0; }, 120s));
}

QString textoLog(TfrmFrameExecConversao& frame)
{
    return frame.findChild<QPlainTextEdit*>(QStringLiteral("cxMemLogs"))->toPlainText();
}

}  // namespace

TEST(SharedKnowledgeBaseOnServer, TheServiceClaimsItsScheduleAndTableTheDesktopIsRefusedAndNothingIsLostOrDoubled)
{
    REQUIRE_FIREBIRD_SERVER(fb);
    DesktopFixture t;
    BaseConhecimentoDeTeste kb(fb);
    GetConfiguracao(QStringLiteral("ATIVAR_SERVICE"), kb.conexao(), t.ui);
    ASSERT_TRUE(SetConfiguracao(QStringLiteral("ATIVAR_SERVICE"), QStringLiteral("S"), kb.conexao(), t.ui));
    salvarBaseConhecimento(kb.conexao().settings());

    const int linhas = 25;
    const QString origem = criarOrigemClientes(t.home.path(), QStringLiteral("origem.sqlite"), linhas);
    const QString destino = criarDestinoClientesSqlite(t.home.path(), QStringLiteral("destino.sqlite"));
    const int projeto = criarProjetoClientes(kb, QStringLiteral("Compartilhado"));
    salvarOrigem(projeto, sqliteSalvo(origem));
    salvarDestino(projeto, sqliteSalvo(destino));
    const int tabela = kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_TABELAS_ID FROM VESK_CONVERSAO_TABELAS "
                                               "WHERE VESK_CONVERSAO_ID = ?"),
                                {projeto})
                           .toInt();
    // Field code that ends only when its run is asked to stop: the service's run is still
    // converting while the desktop tries the table, however fast the machine.
    kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPOS_CODE_ATV = 'S', "
                               "VESK_CONVERSAO_CAMPOS_CODE = ? WHERE VESK_CONVERSAO_CAMPO_DESTINO = 'NOME'"),
                {QStringLiteral("function fMain(Value: Variant): Variant;\nbegin\n  while True do ;\nend;")});
    const QTime minuto = minutoAFrente(3);
    const int agendamento = agendar(kb, projeto, minuto);

    ServiceProcess servico;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("OSTRAVELT_SERVICE_CLOCK"), minuto.toString(QStringLiteral("hh:mm:ss")));
    ASSERT_TRUE(servico.start(programPath(QStringLiteral("OstraveltService")), {}, ambiente));
    ASSERT_TRUE(servico.waitReady()) << servico.standardError().toStdString();
    ASSERT_TRUE(waitUntil(
        [&] {
            return !kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_TABELAS_INI_CNV FROM VESK_CONVERSAO_TABELAS "
                                            "WHERE VESK_CONVERSAO_TABELAS_ID = ?"),
                             {tabela})
                        .isNull();
        },
        120s))
        << todaysServiceLog().toStdString() << servico.standardError().toStdString();
    EXPECT_EQ(lerAgendamento(kb, agendamento).exec, QStringLiteral("E")) << "the service holds its schedule";

    // The desktop: its data module connected to the same knowledge base through the
    // server, as step 1 connects it, and step 6 run on the same table.
    ASSERT_TRUE(t.dm.ConectarBase(QStringLiteral("Firebird"), firebirdServerName(fb), kb.arquivo(), fb.user, fb.password,
                                  QStringLiteral("ISO8859_1"), QStringLiteral("3"), &t.dm.SQLConectionBaseOstravelt(), false,
                                  false, QString(), nullptr, nullptr))
        << t.ui.erros.join(QLatin1Char('\n')).toStdString();
    abrirLado(t.dm, origem, true);
    abrirLado(t.dm, destino, false);
    const QString linhaTabela = QStringLiteral("%1(%2)").arg(kClientes).arg(tabela);
    t.dm.contexto().alterar([&](ContextoExecucao& c) {
        c.ConversaoAtualId = projeto;
        c.TipoBaseOrigem = QStringLiteral("SQLite");
        c.TipoBaseDestino = QStringLiteral("SQLite");
        c.TabelasSelecionadas = linhaTabela;
    });
    {
        TfrmFrameExecConversao frame(t.dm);
        frame.show();
        frame.entrarEtapa();
        executar(frame);
        const QString log = textoLog(frame);
        EXPECT_TRUE(log.contains(QStringLiteral("Atenção as seguintes tabelas já estão sendo executadas em outro processo.")))
            << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("PROCESSO ABORTADO"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("TÉRMINO CONVERSÃO/MIGRAÇÃO TABELA(CLIENTES)"))) << log.toStdString();
    }
    EXPECT_TRUE(clientesSqlite(destino).isEmpty()) << "the refused run wrote nothing";

    // The service stops: its run ends its table and writes its schedule; the claim goes with it.
    EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
    const LinhaAgendamentoTeste row = lerAgendamento(kb, agendamento);
    EXPECT_EQ(row.exec, QStringLiteral("S"));
    EXPECT_TRUE(row.log.contains(QStringLiteral("Processo Abortado Conversão Tabela(CLIENTES) Thread ("))) << row.log.toStdString();
    EXPECT_TRUE(clientesSqlite(destino).isEmpty());

    // Now the desktop's run has the table: every record arrives, once.
    kb.executar(QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPOS_CODE_ATV = 'N' "
                               "WHERE VESK_CONVERSAO_CAMPO_DESTINO = 'NOME'"));
    {
        TfrmFrameExecConversao frame(t.dm);
        frame.show();
        frame.entrarEtapa();
        executar(frame);
        const QString log = textoLog(frame);
        EXPECT_TRUE(log.contains(QStringLiteral("TÉRMINO CONVERSÃO/MIGRAÇÃO TABELA(CLIENTES) THREAD("))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("já estão sendo executadas em outro processo"))) << log.toStdString();
    }
    EXPECT_EQ(clientesSqlite(destino), clientesEsperados(linhas));
    EXPECT_EQ(lerAgendamento(kb, agendamento).exec, QStringLiteral("S")) << "the schedule ran once";
    for (bool lado : {true, false})
        ConexaoDoModulo(t.dm, *GetClasseConexao(QStringLiteral("SQLite")), lado).close();
}
