/*
 * Service hooks: every error, warning, information and question goes to the daily service log, and
 * each question is answered No.
 */
#include "common/ui/uihooks.h"

#include "common/files/service_log.h"

#include <cstdio>

namespace {
void registrar(const QString& texto)
{
    try {
        GravarLogServico(texto);
    } catch (const ErroLogServico& e) {
        // A log write that fails with ErroLogServico is printed to stderr instead of reaching the
        // caller.
        std::fprintf(stderr, "%s\n", e.what());
    }
}
}  // namespace

void ServiceUiHooks::mostrarErro(const QString& texto) { registrar(texto); }
void ServiceUiHooks::mostrarAviso(const QString& texto) { registrar(texto); }
void ServiceUiHooks::mostrarInformacao(const QString& texto) { registrar(texto); }
bool ServiceUiHooks::perguntar(const QString& texto)
{
    registrar(texto);
    return false;
}
