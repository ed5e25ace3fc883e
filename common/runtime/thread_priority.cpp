#include "common/runtime/thread_priority.h"

#include <array>
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct Prioridade {
    const char* nome;
    int nice;
};

// Evenly spread over the nice range; normal is the default 0.
constexpr std::array<Prioridade, 7> kPrioridades = {{
    {"tpIdle", 19},
    {"tpLowest", 10},
    {"tpLower", 5},
    {"tpNormal", 0},
    {"tpHigher", -5},
    {"tpHighest", -10},
    {"tpTimeCritical", -20},
}};

bool valida(int prioridade) { return prioridade >= 0 && prioridade < static_cast<int>(kPrioridades.size()); }

bool definirNiceDaThread(int nice)
{
    // On Linux a thread id names one thread for setpriority.
    return ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), nice) == 0;
}

}  // namespace

QString GetNomePrioridadeThread(int prioridade)
{
    return valida(prioridade) ? QString::fromLatin1(kPrioridades[prioridade].nome) : QString();
}

int PrioridadeThreadDoNome(const QString& nome)
{
    for (int i = 0; i < static_cast<int>(kPrioridades.size()); ++i)
        if (nome == QLatin1String(kPrioridades[i].nome))
            return i;
    return -1;
}

int NiceDaPrioridade(int prioridade) { return valida(prioridade) ? kPrioridades[prioridade].nice : 0; }

int AplicarPrioridadeThreadAtual(int prioridade)
{
    if (!valida(prioridade))
        prioridade = tpNormal;
    if (definirNiceDaThread(NiceDaPrioridade(prioridade)))
        return prioridade;
    // Refused (no privilege to raise): back to normal, which may itself be a raise.
    definirNiceDaThread(0);
    return tpNormal;
}
