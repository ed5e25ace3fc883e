/*
 * Tests GetAgendamentosPendentes and ExisteAgendamentoHoje against schedules placed relative to
 * the server's current time. The fixture reads that time, creates two projects and formats
 * expected entries as "project;hh:mm:ss;id". Pending entries are compared after sorting, because
 * the tests do not depend on their order.
 */
#include "common/kb/kb_generators.h"
#include "common/repository/project_repository_schedules.h"
#include "tests/support/kb_project.h"

#include <QDateTime>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Schedules are placed around the server's clock; a run in the first or last minute
// of the day cannot place them on both sides of "now" and is skipped.
class AgendamentosDeHoje : public ::testing::Test {
protected:
    void SetUp() override
    {
        agora_ = GetDataHoraServidor(kb_.conexao());
        // The cut-offs at 00:02 and 23:57 keep the 60- and 90-second offsets used below on the
        // same day.
        if (agora_.time() < QTime(0, 2) || agora_.time() > QTime(23, 57))
            GTEST_SKIP() << "too close to midnight on the server's clock";
        hoje_ = agora_.date();
        projeto_ = kb_.criarProjeto(QStringLiteral("P1"));
        outro_ = kb_.criarProjeto(QStringLiteral("P2"));
    }

    QString linha(int projeto, const QTime& hora, int id) const
    {
        return QStringLiteral("%1;%2;%3").arg(projeto).arg(hora.toString(QStringLiteral("hh:mm:ss"))).arg(id);
    }

    static QStringList ordenadas(QStringList l)
    {
        std::sort(l.begin(), l.end());
        return l;
    }

    BaseConhecimentoDeTeste kb_;
    QDateTime agora_;
    QDate hoje_;
    int projeto_ = 0, outro_ = 0;
};

TEST_F(AgendamentosDeHoje, PendingAreTodaysStillWaitingFromTheServersCurrentTimeOn)
{
    const QTime ultima(23, 59, 59);
    // QTime::addSecs wraps at midnight, which the skip in SetUp rules out.
    const QTime daquiAUmMinuto = agora_.time().addSecs(60);
    const QTime haUmMinuto = agora_.time().addSecs(-60);

    // Only a and b should be pending: b belongs to the other project, so pending entries are not
    // limited to one project.
    const int a = kb_.incluirAgendamento(projeto_, hoje_, ultima);
    const int b = kb_.incluirAgendamento(outro_, hoje_, daquiAUmMinuto);
    kb_.incluirAgendamento(projeto_, hoje_, haUmMinuto);                  // a minute late: gone
    // Midnight is already past, so this schedule is not pending.
    kb_.incluirAgendamento(projeto_, hoje_, QTime(0, 0));
    kb_.incluirAgendamento(outro_, hoje_, ultima, QStringLiteral("E"));   // started
    kb_.incluirAgendamento(projeto_, hoje_, QTime(23, 59, 58), QStringLiteral("S"));   // done
    kb_.incluirAgendamento(projeto_, hoje_.addDays(1), ultima);
    kb_.incluirAgendamento(projeto_, hoje_.addDays(-1), ultima);

    // Times before now, started ("E") and done ("S") schedules, and schedules on other days are
    // all excluded.
    EXPECT_EQ(ordenadas(GetAgendamentosPendentes(kb_.conexao())),
              ordenadas({linha(projeto_, ultima, a), linha(outro_, daquiAUmMinuto, b)}));
    EXPECT_TRUE(ExisteAgendamentoHoje(kb_.conexao()));
}

TEST_F(AgendamentosDeHoje, TodayAnswersWhateverTheTimeWhilePendingListDropsPastOnes)
{
    struct Caso {
        const char* descricao;
        int diasDeHoje;
        int segundosDeAgora;
        const char* exec;
        bool hoje;
        bool pendente;
    };
    const Caso casos[] = {
        {"earlier today, still waiting", 0, -60, "N", true, false},
        {"later today, still waiting", 0, 90, "N", true, true},
        {"later today, started", 0, 90, "E", false, false},
        {"later today, finished", 0, 90, "S", false, false},
        {"tomorrow", 1, 90, "N", false, false},
        {"yesterday", -1, 90, "N", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        // Each case uses a fresh knowledge base, so the single schedule it inserts is the only one
        // the two lookups see.
        BaseConhecimentoDeTeste kb;
        const int projeto = kb.criarProjeto(QStringLiteral("P"));
        const QTime hora = agora_.time().addSecs(c.segundosDeAgora);
        const int id = kb.incluirAgendamento(projeto, hoje_.addDays(c.diasDeHoje), hora, QString::fromLatin1(c.exec));
        // A schedule still waiting ("N") today counts as today's whatever its time, but only a
        // later one is pending.
        EXPECT_EQ(ExisteAgendamentoHoje(kb.conexao()), c.hoje);
        EXPECT_EQ(GetAgendamentosPendentes(kb.conexao()),
                  c.pendente ? QStringList{linha(projeto, hora, id)} : QStringList());
    }
}

TEST(AgendamentosVazios, NothingScheduledGivesFalseAndEmptyList)
{
    BaseConhecimentoDeTeste kb;
    // With no schedules, the answer is false and the list is empty.
    EXPECT_FALSE(ExisteAgendamentoHoje(kb.conexao()));
    EXPECT_TRUE(GetAgendamentosPendentes(kb.conexao()).isEmpty());
}

}  // namespace
