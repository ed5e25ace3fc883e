// A target server that goes away in the middle of a table: the loss is logged once, with
// the driver's own text, in the run's log and in the schedule's; the table ends there
// (no later record could be written) and what was committed before stays, which the log
// says in one line, with the statements shown since that commit listed apart as undone.
// PostgreSQL's driver closes the connection itself; MariaDB's is found out by asking the
// server; a Firebird server ends the attachment and answers its next request with the
// shutdown.
#include "conversion_fixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct CasoPerda {
    const char* nome;
    BaseReal destino;
    const char* tabela;        // as the server spells it
    const char* minhaConexao;  // the id of the test's own connection
    // Ends every connection to the database but the test's (%1) and its own, and waits for it.
    const char* derrubar;
};

void PrintTo(const CasoPerda& c, std::ostream* os) { *os << c.nome; }

int contarComeco(const QStringList& log, const QString& inicio)
{
    return int(std::count_if(log.cbegin(), log.cend(), [&](const QString& l) { return l.startsWith(inicio); }));
}

class PerdaDoDestino : public ::testing::TestWithParam<CasoPerda> {};

}  // namespace

TEST_P(PerdaDoDestino, TheLossIsLoggedOnceWithTheDriversTextAndTheTableEnds)
{
    const CasoPerda& caso = GetParam();
    // The server ends the run's connection to the target when record 7's statement is
    // logged. Each record waiting for its answer, or records sent without waiting: with
    // batches of four (the loss found at a record or at a commit), and with one long batch
    // where the records after the loss go out to a server that is gone (the error limit
    // lets at most five records out before their answers are read).
    struct Modo {
        const char* nome;
        bool esperar;
        int commit;
        int maxErros;
        int gravadas;   // the rows committed before the loss
    };
    const Modo modos[] = {
        {"each record waits, batches of four", true, 4, 10, 4},
        {"records in flight, batches of four", false, 4, 10, 4},
        {"each record waits, one batch", true, 1000, 5, 0},
        {"records in flight, one batch", false, 1000, 5, 0},
    };
    for (const Modo& modo : modos) {
        SCOPED_TRACE(modo.nome);
        ConversaoDeTeste t(BaseReal::SQLite, caso.destino);
        EXIGIR_BASE(t.destino());
        const QString tabela = QString::fromUtf8(caso.tabela);
        t.origem().executar({QStringLiteral("CREATE TABLE NUMEROS (ID INTEGER PRIMARY KEY, VALOR INTEGER)"),
                             QStringLiteral("WITH RECURSIVE S(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM S WHERE X < 20) "
                                            "INSERT INTO NUMEROS SELECT X, X * 10 FROM S")});
        t.destino().executar({QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, VALOR INTEGER)").arg(tabela)});
        t.tabela(tabela, QStringLiteral("NUMEROS"), 1);
        const QString banco = t.destino().conexao().settings().database;
        const QString derrubar =
            QString::fromUtf8(caso.derrubar).arg(t.destino().valor(QString::fromUtf8(caso.minhaConexao)).toLongLong());

        OpcoesExecucao o;
        o.commit = modo.commit;
        o.maxErros = modo.maxErros;
        o.esperarCadaComando = modo.esperar;
        o.agendamento = t.kb().incluirAgendamento(t.projeto(), QDate::currentDate(), QTime(23, 0), QStringLiteral("E"));
        o.registroDoEvento = 7;
        o.evento = [&] {
            if (caso.destino == BaseReal::PostgreSQL)
                execOnPostgres(*postgresServer(), banco, {derrubar});
            else if (caso.destino == BaseReal::MariaDB)
                execOnMariadb(*mariadbServer(), banco, {derrubar});
            else
                execOnFirebirdServer(*firebirdServer(), banco, {derrubar});
        };
        const ResultadoExecucao r = t.executar(o);
        ASSERT_TRUE(r.terminou);
        const QString log = r.textoLog();

        const QString perda = QStringLiteral("A conexão com a base de destino foi perdida: ");
        ASSERT_EQ(contarComeco(r.log, perda), 1) << log.toStdString();
        const QString linha = *std::find_if(r.log.cbegin(), r.log.cend(), [&](const QString& l) { return l.startsWith(perda); });
        EXPECT_GT(linha.size(), perda.size() + 20) << "the driver's text: " << linha.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Erro()"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("A conexão não está aberta."))) << log.toStdString();
        EXPECT_EQ(contarComeco(r.log, QStringLiteral("Erro Ao Executar Script: ")), 0) << log.toStdString();
        EXPECT_EQ(contarComeco(r.log, QStringLiteral("Ocorreu o seguinte Erro")), 0) << log.toStdString();
        EXPECT_EQ(contarComeco(r.log, QStringLiteral("Total de Script´s Geradas ")), 0) << "the table ended" << log.toStdString();
        // Only what was committed before the loss is there, and the log says so once, right
        // after the loss; the statements shown since that commit follow apart, as undone,
        // record 7's among them.
        EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)).toInt(), modo.gravadas);
        const QString resumo = QStringLiteral("%1 registros gravados (último commit), ").arg(modo.gravadas);
        ASSERT_EQ(contarComeco(r.log, resumo), 1) << log.toStdString();
        const qsizetype noResumo = r.log.indexOf(linha) + 1;
        ASSERT_TRUE(r.log.value(noResumo).startsWith(resumo)) << log.toStdString();
        static const QRegularExpression descartados(QStringLiteral(", (\\d+) descartados Thread \\(\\d+\\)$"));
        const QRegularExpressionMatch m = descartados.match(r.log.value(noResumo));
        ASSERT_TRUE(m.hasMatch()) << r.log.value(noResumo).toStdString();
        const int nDescartados = m.captured(1).toInt();
        EXPECT_GE(nDescartados, 7 - modo.gravadas) << "records 5 (or 1) to 7 were undone";
        const QString titulo = QStringLiteral("Comandos desfeitos pelo rollback, não gravados na base de destino:");
        ASSERT_EQ(r.log.value(noResumo + 1), titulo) << log.toStdString();
        ASSERT_EQ(r.log.count(titulo), 1);
        const QStringList desfeitos = r.log.mid(noResumo + 2, nDescartados);
        ASSERT_EQ(desfeitos.size(), nDescartados);
        for (int i = 0; i < nDescartados; ++i)
            EXPECT_TRUE(desfeitos[i].startsWith(QStringLiteral("INSERT"))) << desfeitos[i].toStdString();
        EXPECT_FALSE(r.log.value(noResumo + 2 + nDescartados).startsWith(QStringLiteral("INSERT")));
        EXPECT_TRUE(desfeitos.first().contains(QStringLiteral("(%1,").arg(modo.gravadas + 1))) << desfeitos.first().toStdString();
        EXPECT_TRUE(std::any_of(desfeitos.cbegin(), desfeitos.cend(),
                                [](const QString& l) { return l.contains(QStringLiteral("(7,")); }))
            << desfeitos.join('\n').toStdString();

        const QString doAgendamento = t.kb().valor(QStringLiteral("SELECT VESK_LOG_EXECUCAO FROM VESK_AGENDAMENTO "
                                                                  "WHERE VESK_AGENDAMENTO_ID = ?"),
                                                   {o.agendamento})
                                          .toString();
        EXPECT_EQ(doAgendamento.count(perda), 1) << doAgendamento.toStdString();
        EXPECT_EQ(doAgendamento.count(resumo), 1) << doAgendamento.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Servidores, PerdaDoDestino,
    ::testing::Values(
        CasoPerda{"PostgreSQL", BaseReal::PostgreSQL, "numeros", "SELECT pg_backend_pid()",
                  "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = current_database() "
                  "AND pid <> pg_backend_pid() AND pid <> %1"},
        CasoPerda{"MariaDB", BaseReal::MariaDB, "NUMEROS", "SELECT CONNECTION_ID()",
                  "BEGIN NOT ATOMIC FOR c IN (SELECT ID FROM information_schema.PROCESSLIST WHERE DB = DATABASE() "
                  "AND ID <> CONNECTION_ID() AND ID <> %1) DO EXECUTE IMMEDIATE CONCAT('KILL ', c.ID); END FOR; END"},
        CasoPerda{"FirebirdServer", BaseReal::FirebirdServer, "NUMEROS", "SELECT CURRENT_CONNECTION FROM RDB$DATABASE",
                  "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$ATTACHMENT_ID <> %1"}),
    [](const ::testing::TestParamInfo<CasoPerda>& info) { return std::string(info.param.nome); });
