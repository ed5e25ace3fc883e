// The real service program on a knowledge base of another version than its own. One that
// an earlier version left (no table-claims table, the old seeded date formats) is brought
// up to date at start, as the desktop program would, and logged: a scheduled run into
// SQLite then writes dates that SQLite reads. One it cannot use (newer than the program,
// an upgrade step that fails, tried again at each start, one made with the character set
// UTF8, which keeps three steps out, or an upgrade turn that another program holds past the
// lock timeout) runs nothing, and the log and systemd's status say why.
#include "common/config/program_paths.h"
#include "common/config/settings_store.h"
#include "common/kb/kb_upgrade.h"
#include "service/service_ostravelt.h"
#include "tests/service/service_log_lines.h"
#include "tests/support/scheduled_project.h"
#include "tests/support/service_process.h"
#include "tests/support/test_environment.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace std::chrono_literals;

namespace {

// The last version before the table claims.
constexpr int kVersaoAntiga = 167;

// The knowledge base as the version before the table claims left it: every setting seeded
// with that version's defaults, the claims table and the later steps' records absent.
void tornarVersaoAntiga(BaseConhecimentoDeTeste& kb)
{
    RecordingUiHooks ui;
    CriarConfiguracoesPadrao(kb.conexao(), ui);
    for (const PadraoSubstituido& p : PadroesSubstituidos())
        kb.executar(QStringLiteral("UPDATE VESK_CONFIGURACAO SET VESK_CONFIGURACAO_VALOR = ? WHERE VESK_CONFIGURACAO_NOME = ?"),
                    {p.antigo, p.nome});
    kb.executar(QStringLiteral("DROP TABLE VESK_TABELA_EXECUCAO"));
    kb.executar(QStringLiteral("DELETE FROM VESK_VERSAO WHERE VESK_VERSAO_ID > ?"), {kVersaoAntiga});
    ASSERT_EQ(kb.valor(QStringLiteral("SELECT VESK_CONFIGURACAO_VALOR FROM VESK_CONFIGURACAO "
                                      "WHERE VESK_CONFIGURACAO_NOME = 'FORMATDATE_SQLITE'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("mm/dd/yyyy"));
}

// A project whose table PESSOAS (ID, NOME, NASC DATE) goes from one SQLite file to another.
int criarProjetoDatas(BaseConhecimentoDeTeste& kb, const QString& pasta, QString& destino)
{
    const QString tabela = QStringLiteral("CREATE TABLE PESSOAS (ID INTEGER PRIMARY KEY, NOME VARCHAR(60), NASC DATE)");
    const QString origem = createSqliteFile(pasta, QStringLiteral("origem.sqlite"));
    execOnSqlite(origem, {tabela, QStringLiteral("INSERT INTO PESSOAS VALUES (1, 'Ana', '2024-03-05'), "
                                                 "(2, 'Bia', '1999-12-31'), (3, 'Caio', '2021-01-13'), (4, 'Dora', NULL)")});
    destino = createSqliteFile(pasta, QStringLiteral("destino.sqlite"));
    execOnSqlite(destino, {tabela});

    const int projeto = kb.criarProjeto(QStringLiteral("Datas"));
    TabelaDeTeste t;
    t.destino = QStringLiteral("PESSOAS");
    t.origem = QStringLiteral("PESSOAS");
    t.ordem = 1;
    const int tabelaId = kb.incluirTabela(projeto, t);
    int posicao = 1;
    for (const auto& [campo, tipo] : {std::pair{QStringLiteral("ID"), QStringLiteral("INTEGER")},
                                      std::pair{QStringLiteral("NOME"), QStringLiteral("STRING(60)")},
                                      std::pair{QStringLiteral("NASC"), QStringLiteral("DATE")}})
        kb.inserir(QStringLiteral("VESK_CONVERSAO_CAMPOS"),
                   {{QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), tabelaId},
                    {QStringLiteral("VESK_CONVERSAO_CAMPO_ORIGEM"), campo},
                    {QStringLiteral("VESK_CONVERSAO_CAMPO_DESTINO"), campo},
                    {QStringLiteral("VESK_CONVERSAO_CONVERTE"), QStringLiteral("S")},
                    {QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_POSI"), posicao++},
                    {QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_TPCP"), tipo},
                    {QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_ATIN"), QStringLiteral("N")},
                    {QStringLiteral("VESK_CONVERSAO_CAMPO_PK"), campo == QLatin1String("ID") ? QStringLiteral("S") : QStringLiteral("N")},
                    {QStringLiteral("VESK_CONVERSAO_CAMPOS_CODE_ATV"), QStringLiteral("N")}});
    salvarOrigem(projeto, sqliteSalvo(origem));
    salvarDestino(projeto, sqliteSalvo(destino));
    return projeto;
}

// The stored dates as SQLite's own date() reads them ("NULL" where it cannot).
QStringList datasLidasPeloSqlite(const QString& arquivo)
{
    const QString nome = QStringLiteral("service-kb-version-read");
    QStringList linhas;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(arquivo);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT ID, NASC, date(NASC) FROM PESSOAS ORDER BY ID"))) << q.lastError().text().toStdString();
        while (q.next())
            linhas << q.value(0).toString() + QLatin1Char('|') + (q.value(1).isNull() ? QStringLiteral("NULL") : q.value(1).toString())
                          + QLatin1Char('|') + (q.value(2).isNull() ? QStringLiteral("NULL") : q.value(2).toString());
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return linhas;
}

}  // namespace

TEST(ServiceKnowledgeBaseVersion, AnOlderBaseIsUpgradedAtStartAndAScheduledRunIntoSqliteWritesIsoDates)
{
    TempHome home;
    BaseConhecimentoDeTeste kb;
    definirAtivarServico(kb.conexao(), QStringLiteral("S"));
    salvarBaseConhecimento(kb.arquivo());
    tornarVersaoAntiga(kb);
    QString destino;
    const int projeto = criarProjetoDatas(kb, home.path(), destino);
    const QTime minuto = minutoAFrente(3);
    const int agendamento = agendar(kb, projeto, minuto);

    ServiceProcess servico;
    ASSERT_TRUE(iniciarComRelogio(servico, minuto.addSecs(-2)));
    ASSERT_TRUE(servico.waitReady()) << servico.standardError().toStdString();
    ASSERT_TRUE(waitUntil([&] { return lerAgendamento(kb, agendamento).exec == QLatin1String("S"); }, 120s))
        << todaysServiceLog().toStdString() << servico.standardError().toStdString();

    const int versao = VersaoEsquemaPrograma();
    const QStringList mensagens = mensagensDoLogDeHoje();
    EXPECT_TRUE(emOrdem(mensagens, {QStringLiteral("Atualizando a Base de dados Ostravelt da versão %1 para a versão %2...")
                                        .arg(kVersaoAntiga)
                                        .arg(versao),
                                    QStringLiteral("Base de dados Ostravelt atualizada para a versão %1.").arg(versao),
                                    QStringLiteral("Banco de dados Ostravelt Conectado Com Sucesso..."),
                                    QStringLiteral("Iniciado Serviço de Agendamento Processo ETL...")}))
        << mensagens.join(QStringLiteral("\n")).toStdString();
    // Each step applied is logged with its outcome.
    for (const PassoVersao& p : PassosVersao())
        if (p.numero > kVersaoAntiga)
            EXPECT_EQ(mensagens.filter(QStringLiteral("Versão %1 - %2 - ").arg(p.numero).arg(p.descricao)).size(), 1)
                << p.numero << "\n" << mensagens.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_VERSAO WHERE VESK_VERSAO_ID > ? AND VESK_ERRO = 'N'"),
                       {kVersaoAntiga})
                  .toInt(),
              versao - kVersaoAntiga);
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_TABELA_EXECUCAO")).toInt(), 0);
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT VESK_CONFIGURACAO_VALOR FROM VESK_CONFIGURACAO "
                                      "WHERE VESK_CONFIGURACAO_NOME = 'FORMATDATE_SQLITE'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("yyyy-mm-dd"));

    // The run read the upgraded settings: SQLite's date functions read every date back.
    EXPECT_EQ(datasLidasPeloSqlite(destino),
              QStringList({QStringLiteral("1|2024-03-05|2024-03-05"), QStringLiteral("2|1999-12-31|1999-12-31"),
                           QStringLiteral("3|2021-01-13|2021-01-13"), QStringLiteral("4|NULL|NULL")}))
        << lerAgendamento(kb, agendamento).log.toStdString();

    EXPECT_TRUE(servico.running());
    EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
}

TEST(ServiceKnowledgeBaseVersion, ABaseTheServiceCannotBringToItsVersionRunsNothingAndTheLogAndStatusSayWhy)
{
    const int versao = VersaoEsquemaPrograma();
    const struct {
        const char* caso;
        std::function<void(BaseConhecimentoDeTeste&)> preparar;
        QString motivo;
        CharSetBaseTeste charSet = CharSetBaseTeste::Iso8859_1;
        QStringList tambem = {};   // said further on in the same line
    } casos[] = {
        {"newer than the program",
         [&](BaseConhecimentoDeTeste& kb) {
             kb.executar(QStringLiteral("INSERT INTO VESK_VERSAO (VESK_VERSAO_ID, VESK_DESCRICAO, VESK_DESENVOLVEDOR, VESK_ERRO, "
                                        "VESK_MSG) VALUES (?, 'Uma versão futura', 'MASTER', 'N', 'Atualização Executada Com Sucesso')"),
                         {versao + 1});
         },
         QStringLiteral("A Base de dados Ostravelt é de uma versão mais nova (%1) que a do OstraveltService (%2): atualize o "
                        "OstraveltService. Nenhum agendamento será executado.")
             .arg(versao + 1)
             .arg(versao)},
        {"an upgrade step that fails",
         [&](BaseConhecimentoDeTeste& kb) {
             tornarVersaoAntiga(kb);
             // Something else already holds the name of the table the next step makes.
             kb.executar(QStringLiteral("CREATE TABLE VESK_TABELA_EXECUCAO (OUTRA INTEGER)"));
         },
         QStringLiteral("A Base de dados Ostravelt não pôde ser atualizada para a versão %1 (Versão 168 - ").arg(versao),
         CharSetBaseTeste::Iso8859_1,
         // Every step that fails is named, each with the engine's message.
         {QStringLiteral("; Versão 169 - ")}},
        {"a UTF8 base, whose character set keeps three steps out",
         [](BaseConhecimentoDeTeste&) {},
         QStringLiteral("A Base de dados Ostravelt não pôde ser atualizada para a versão %1: as versões 38, 109 e 136 não "
                        "podem ser executadas numa base com o CharSet UTF8 e páginas de 8192 bytes (")
             .arg(versao),
         CharSetBaseTeste::Utf8,
         {QStringLiteral("O CharSet de uma base existente não pode ser alterado; com o CharSet ISO8859_1 (o proposto ao "
                         "criar a base) isso não acontece. "),
          QStringLiteral("marque as versões 38, 109 e 136 como executadas na lista de atualizações do Ostravelt.")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        TempHome home;
        BaseConhecimentoDeTeste kb(caso.charSet);
        definirAtivarServico(kb.conexao(), QStringLiteral("S"));
        salvarBaseConhecimento(kb.arquivo());
        caso.preparar(kb);
        const int projeto = criarProjetoClientes(kb, QStringLiteral("Clientes"));
        salvarOrigem(projeto, sqliteSalvo(criarOrigemClientes(home.path(), QStringLiteral("origem.sqlite"), 5)));
        salvarDestino(projeto, sqliteSalvo(criarDestinoClientesSqlite(home.path(), QStringLiteral("destino.sqlite"))));
        const QTime minuto = minutoAFrente(3);
        const int agendamento = agendar(kb, projeto, minuto);

        ServiceProcess servico;
        ASSERT_TRUE(iniciarComRelogio(servico, minuto.addSecs(-2)));
        ASSERT_TRUE(servico.waitReady()) << servico.standardError().toStdString();
        const QStringList mensagens = mensagensDoLogDeHoje();
        const QStringList recusas = mensagens.filter(caso.motivo);
        ASSERT_EQ(recusas.size(), 1) << mensagens.join(QStringLiteral("\n")).toStdString();
        EXPECT_TRUE(recusas.first().startsWith(caso.motivo));
        for (const QString& trecho : caso.tambem)
            EXPECT_TRUE(recusas.first().contains(trecho)) << trecho.toStdString() << "\n" << recusas.first().toStdString();
        EXPECT_TRUE(emOrdem(mensagens, {recusas.first(), QStringLiteral("Serviço Parado de Agendamento Processo ETL...")}))
            << mensagens.join(QStringLiteral("\n")).toStdString();
        EXPECT_FALSE(mensagens.contains(QStringLiteral("Iniciado Serviço de Agendamento Processo ETL...")));
        EXPECT_TRUE(servico.notifications().contains(QStringLiteral("STATUS=") + recusas.first()))
            << servico.notifications().join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(lerAgendamento(kb, agendamento).exec, QStringLiteral("N"));
        EXPECT_TRUE(servico.running());
        EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
    }
}

// Before a minute's schedules start, the base is looked at again: another program may have
// changed its version since the service started.
TEST(ServiceKnowledgeBaseVersion, TheVersionIsCheckedAgainBeforeTheSchedulesOfAMinuteStart)
{
    for (const bool maisNova : {true, false}) {
        SCOPED_TRACE(maisNova ? "made newer" : "made older");
        TempHome home;
        BaseConhecimentoDeTeste kb;
        definirAtivarServico(kb.conexao(), QStringLiteral("S"));
        salvarBaseConhecimento(kb.arquivo());
        QString destino;
        const int projeto = criarProjetoDatas(kb, home.path(), destino);
        const QTime minuto = minutoAFrente(3);
        const int agendamento = agendar(kb, projeto, minuto);
        bool chegou = false;
        TServiceOstravelt servico(nullptr, [&] { return chegou ? minuto.addSecs(1) : minuto.addSecs(-30); });
        servico.ServiceCreate();
        ASSERT_TRUE(servico.ativo());
        ASSERT_TRUE(waitUntil([&] { return !servico.agendamentosPendentes().isEmpty(); }, 10s));

        const int versao = VersaoEsquemaPrograma();
        if (maisNova)
            kb.executar(QStringLiteral("INSERT INTO VESK_VERSAO (VESK_VERSAO_ID, VESK_DESCRICAO, VESK_DESENVOLVEDOR, VESK_ERRO) "
                                       "VALUES (?, 'Uma versão futura', 'MASTER', 'N')"),
                        {versao + 1});
        else
            tornarVersaoAntiga(kb);
        chegou = true;
        if (maisNova) {
            const QString recusa = QStringLiteral("A Base de dados Ostravelt é de uma versão mais nova (%1) que a do "
                                                  "OstraveltService (%2): atualize o OstraveltService. Nenhum agendamento "
                                                  "será executado.")
                                       .arg(versao + 1)
                                       .arg(versao);
            ASSERT_TRUE(waitUntil([&] { return mensagensDoLogDeHoje().contains(recusa); }, 30s))
                << mensagensDoLogDeHoje().join(QStringLiteral("\n")).toStdString();
            EXPECT_EQ(servico.conversoesEmExecucao(), 0);
            EXPECT_EQ(lerAgendamento(kb, agendamento).exec, QStringLiteral("N"));
        } else {
            ASSERT_TRUE(waitUntil([&] { return lerAgendamento(kb, agendamento).exec == QLatin1String("S"); }, 60s))
                << mensagensDoLogDeHoje().join(QStringLiteral("\n")).toStdString();
            EXPECT_TRUE(emOrdem(mensagensDoLogDeHoje(),
                                {QStringLiteral("Base de dados Ostravelt atualizada para a versão %1.").arg(versao),
                                 QStringLiteral("Base de Dados Origem Conectada com Sucesso...")}))
                << mensagensDoLogDeHoje().join(QStringLiteral("\n")).toStdString();
            EXPECT_EQ(datasLidasPeloSqlite(destino).value(0), QStringLiteral("1|2024-03-05|2024-03-05"));
        }
        ASSERT_TRUE(servico.ServiceDestroy());
    }
}

// A step that fails is not applied: each start of the service tries it again and refuses
// the base while it fails, with the reason in its log and status; once the cause is gone,
// the next start applies it and the schedules run. On the test Firebird server's base.
TEST(ServiceKnowledgeBaseVersion, AFailedStepIsTriedAgainAtEachStartAndTheBaseIsRefusedWhileItFails)
{
    REQUIRE_FIREBIRD_SERVER(fb);
    TempHome home;
    BaseConhecimentoDeTeste kb(fb);
    definirAtivarServico(kb.conexao(), QStringLiteral("S"));
    salvarBaseConhecimento(kb.conexao().settings());
    tornarVersaoAntiga(kb);
    // Something else already holds the name of the table that step 168 makes.
    kb.executar(QStringLiteral("CREATE TABLE VESK_TABELA_EXECUCAO (OUTRA INTEGER)"));

    const int versao = VersaoEsquemaPrograma();
    const QString recusa = QStringLiteral("A Base de dados Ostravelt não pôde ser atualizada para a versão %1 (Versão 168 - ")
                               .arg(versao);
    const QString passo168 = QStringLiteral("Versão 168 - Cria Tabela Tabelas em Execução - ");
    const QString iniciado = QStringLiteral("Iniciado Serviço de Agendamento Processo ETL...");
    const auto contar = [](const QStringList& mensagens, const QString& comeco) {
        return int(std::count_if(mensagens.begin(), mensagens.end(), [&](const QString& m) { return m.startsWith(comeco); }));
    };
    for (int partida = 1; partida <= 2; ++partida) {
        SCOPED_TRACE(partida);
        ServiceProcess servico;
        ASSERT_TRUE(servico.start());
        ASSERT_TRUE(servico.waitReady()) << servico.standardError().toStdString();
        const QStringList mensagens = mensagensDoLogDeHoje();
        // Tried again and refused again at each start.
        EXPECT_EQ(contar(mensagens, passo168), partida) << mensagens.join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(contar(mensagens, recusa), partida) << mensagens.join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(mensagens.count(QStringLiteral("Serviço Parado de Agendamento Processo ETL...")), partida);
        EXPECT_FALSE(mensagens.contains(iniciado));
        const QStringList estados = servico.notifications();
        EXPECT_EQ(contar(estados, QStringLiteral("STATUS=") + recusa), 1) << estados.join(QStringLiteral("\n")).toStdString();
        EXPECT_TRUE(servico.running());
        EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
        EXPECT_EQ(kb.valor(QStringLiteral("SELECT VESK_ERRO FROM VESK_VERSAO WHERE VESK_VERSAO_ID = 168")).toString(),
                  QStringLiteral("S"));
    }

    kb.executar(QStringLiteral("DROP TABLE VESK_TABELA_EXECUCAO"));
    ServiceProcess servico;
    ASSERT_TRUE(servico.start());
    ASSERT_TRUE(servico.waitReady()) << servico.standardError().toStdString();
    const QStringList mensagens = mensagensDoLogDeHoje();
    EXPECT_EQ(contar(mensagens, passo168), 3);
    EXPECT_TRUE(emOrdem(mensagens, {QStringLiteral("Base de dados Ostravelt atualizada para a versão %1.").arg(versao), iniciado}))
        << mensagens.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_VERSAO WHERE VESK_VERSAO_ID > ? AND VESK_ERRO = 'N'"),
                       {kVersaoAntiga})
                  .toInt(),
              versao - kVersaoAntiga);
    EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
}

// Another program holds the turn at the upgrade past the lock timeout: the service applies
// no step beside it and refuses the base, saying why in its log and status. On the test
// Firebird server's base, where the engine reports the turn it waited for as a duplicate key.
TEST(ServiceKnowledgeBaseVersion, AnUpgradeTurnHeldPastTheLockTimeoutIsRefusedAndNoStepIsApplied)
{
    REQUIRE_FIREBIRD_SERVER(fb);
    TempHome home;
    BaseConhecimentoDeTeste kb(fb);
    definirAtivarServico(kb.conexao(), QStringLiteral("S"));
    salvarBaseConhecimento(kb.conexao().settings());
    tornarVersaoAntiga(kb);

    // The turn as another program's upgrade holds it: its row inserted and never committed.
    DbConnection outroPrograma(Layer::DbExpress, QStringLiteral("OutroPrograma"));
    outroPrograma.open(kb.conexao().settings());
    QSqlDatabase db = outroPrograma.database();
    ASSERT_TRUE(db.transaction());
    {
        QSqlQuery vez(db);
        vez.prepare(QStringLiteral("INSERT INTO VESK_VERSAO (VESK_VERSAO_ID, VESK_DESCRICAO, VESK_DESENVOLVEDOR, VESK_ERRO) "
                                   "VALUES (?, 'Atualização em andamento', 'MASTER', 'N')"));
        vez.addBindValue(kVezAtualizacao);
        ASSERT_TRUE(vez.exec()) << vez.lastError().text().toStdString();
    }

    ServiceProcess servico;
    ASSERT_TRUE(servico.start());
    // The service waits for the turn up to the lock timeout before it has started.
    ASSERT_TRUE(servico.waitReady(150s)) << servico.standardError().toStdString();
    const QString motivo = QStringLiteral("A Base de dados Ostravelt não pôde ser atualizada para a versão %1: A base de "
                                          "conhecimento está sendo atualizada por outro programa; tente novamente mais tarde (")
                               .arg(VersaoEsquemaPrograma());
    const QStringList mensagens = mensagensDoLogDeHoje();
    const QStringList recusas = mensagens.filter(motivo);
    ASSERT_EQ(recusas.size(), 1) << mensagens.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(recusas.first().startsWith(motivo));
    EXPECT_TRUE(emOrdem(mensagens, {recusas.first(), QStringLiteral("Serviço Parado de Agendamento Processo ETL...")}))
        << mensagens.join(QStringLiteral("\n")).toStdString();
    EXPECT_FALSE(mensagens.contains(QStringLiteral("Iniciado Serviço de Agendamento Processo ETL...")));
    EXPECT_TRUE(servico.notifications().contains(QStringLiteral("STATUS=") + recusas.first()))
        << servico.notifications().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(kb.valor(QStringLiteral("SELECT COUNT(*) FROM VESK_VERSAO WHERE VESK_VERSAO_ID > ?"), {kVersaoAntiga}).toInt(), 0)
        << "no step applied beside the other program";
    EXPECT_TRUE(servico.running());
    EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();
    db.rollback();
}
