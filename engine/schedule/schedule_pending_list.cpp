/*
 * Keeps the timer's list current from GetAgendamentosPendentes: it is replaced whole when blank,
 * and otherwise only gets the lines it lacks appended.
 */
#include "engine/schedule/schedule_pending_list.h"

#include "common/repository/project_repository_schedules.h"

bool ListaAgendamentosVazia(const QStringList& lista) { return lista.join(QStringLiteral("\r\n")).trimmed().isEmpty(); }

bool AtualizarListaAgendamentos(QStringList& lista, DbConnection& baseConhecimento)
{
    const QStringList pendentes = GetAgendamentosPendentes(baseConhecimento);
    // Example: a list holding only blank lines counts as empty and is replaced by the query's
    // lines.
    if (ListaAgendamentosVazia(lista)) {
        lista = pendentes;
        return !ListaAgendamentosVazia(lista);
    }
    bool novas = false;
    for (const QString& linha : pendentes)
        if (!lista.contains(linha)) {
            lista << linha;
            novas = true;
        }
    return novas;
}
