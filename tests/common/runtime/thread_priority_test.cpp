/*
 * Checks the seven thread-priority names against their values and what applying a priority does to
 * the calling thread's nice value. The nice value is read with getpriority on the thread's own id,
 * which on Linux gives that one thread's nice value. Each priority is applied inside a separate
 * std::thread, so the test thread's own nice value stays as it was.
 */
#include "common/runtime/thread_priority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(ThreadPriority, NamesByValue)
{
    // The array index is the priority value, from 0 for tpIdle to 6 for tpTimeCritical.
    const char* nomes[] = {"tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest", "tpTimeCritical"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(GetNomePrioridadeThread(i), QString::fromLatin1(nomes[i]));
        EXPECT_EQ(PrioridadeThreadDoNome(QString::fromLatin1(nomes[i])), i);
    }
    // Values outside 0..6 have no name, and the lookup by name is case-sensitive, giving -1 for
    // "tpnormal".
    EXPECT_EQ(GetNomePrioridadeThread(-1), QString());
    EXPECT_EQ(GetNomePrioridadeThread(7), QString());
    EXPECT_EQ(PrioridadeThreadDoNome(QStringLiteral("tpnormal")), -1);
}

int niceDaThreadAtual() { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())); }

// Comparing the test thread's nice value before and after shows that the change stays on the
// thread that asked for it.
TEST(ThreadPriority, LoweringAffectsOnlyTheCallingThread)
{
    const int niceAntes = niceDaThreadAtual();
    int efetiva = -1, niceNaThread = 0;
    std::thread([&] {
        efetiva = AplicarPrioridadeThreadAtual(tpIdle);
        niceNaThread = niceDaThreadAtual();
    }).join();
    EXPECT_EQ(efetiva, tpIdle);
    EXPECT_EQ(niceNaThread, NiceDaPrioridade(tpIdle));
    EXPECT_EQ(niceDaThreadAtual(), niceAntes);
}

// Lowering a nice value below zero needs privilege on Linux, so the outcome depends on how the
// test runs.
TEST(ThreadPriority, RaisingWithoutPrivilegeKeepsNormal)
{
    int efetiva = -1, niceNaThread = 99;
    std::thread([&] {
        efetiva = AplicarPrioridadeThreadAtual(tpHighest);
        niceNaThread = niceDaThreadAtual();
    }).join();
    // With the privilege the raise happens; without it the thread carries on at normal.
    if (efetiva == tpHighest) {
        EXPECT_EQ(niceNaThread, NiceDaPrioridade(tpHighest));
    } else {
        // When the raise is refused the call reports tpNormal and the thread's nice value is zero
        // or higher.
        EXPECT_EQ(efetiva, tpNormal);
        EXPECT_GE(niceNaThread, 0);
    }
}

}  // namespace
