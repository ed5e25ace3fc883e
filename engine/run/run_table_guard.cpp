#include "engine/run/run_table_guard.h"

#include "common/runtime/thread_registry.h"
#include "common/text/table_list_line.h"

QString GuardaTabelasExecucao::reservar(RegistroThreads& registro, int threadId, const QStringList& linhas, DbConnection& vesk)
{
    const QString ocupadas = registro.ReservarTabelasThreads(threadId, linhas.join(QStringLiteral("\r\n")));
    if (!ocupadas.trimmed().isEmpty())
        return ocupadas;
    QStringList nomes;
    for (const QString& linha : linhas)
        if (linha.contains(QLatin1Char('(')))
            nomes << LerLinhaListaTabelas(linha).nome;
    const QStringList deOutros = base_.reservar(vesk, nomes);
    if (deOutros.isEmpty())
        return {};
    // Nothing of this run stays entered: its tables are free for the run that holds them.
    registro.SetFinTabelasThreads(threadId, kStatusTerminated, [] { return QDateTime::currentDateTime(); });
    QStringList texto;
    for (const QString& nome : deOutros)
        texto << QStringLiteral("Tabela: ") + nome + QStringLiteral(" Status: ") + kStatusRunning
                + QStringLiteral(" (em outro programa conectado a esta base de conhecimento)");
    return texto.join(QStringLiteral("\r\n"));
}
