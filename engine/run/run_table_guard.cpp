/*
 * Builds a run's table reservations from its table-list lines, then checks or takes them: first in
 * this process's thread registry, then in the knowledge base that other programs share.
 */
#include "engine/run/run_table_guard.h"

#include "common/runtime/thread_registry.h"
#include "common/text/table_list_line.h"

namespace {

// The tables as the registry compares them: with no target database known, a table is its
// name alone, which meets that name in every database.
QList<ReservaTabela> paraORegistro(QList<ReservaTabela> tabelas, const ConnectionSettings& destino)
{
    // A kind that is blank after trimming counts as no known target, so only the names are
    // compared.
    if (destino.kind.trimmed().isEmpty())
        for (ReservaTabela& tabela : tabelas)
            tabela.chave.clear();
    return tabelas;
}

}  // namespace

QList<ReservaTabela> TabelasDaExecucao(const QStringList& linhas, const ConnectionSettings& destino, const QString& tipoDestino)
{
    QList<ReservaTabela> tabelas;
    for (const QString& linha : linhas)
        if (linha.contains(QLatin1Char('('))) {
            const QString nome = LerLinhaListaTabelas(linha).nome;
            tabelas << ReservaTabela{ChaveReservaTabela(destino, tipoDestino, nome), nome};
        }
    return tabelas;
}

QString TabelasEmExecucao(const RegistroThreads& registro, const QStringList& linhas, const ConnectionSettings& destino,
                          const QString& tipoDestino)
{
    return registro.GetValidaCnvTabela(paraORegistro(TabelasDaExecucao(linhas, destino, tipoDestino), destino));
}

QString GuardaTabelasExecucao::reservar(RegistroThreads& registro, int threadId, const QStringList& linhas, DbConnection& vesk,
                                        const ConnectionSettings& destino, const QString& tipoDestino)
{
    const QList<ReservaTabela> reservas = TabelasDaExecucao(linhas, destino, tipoDestino);
    // A non-blank text from the registry names tables that another thread holds. It is returned as
    // it is, and the knowledge base is not asked.
    const QString ocupadas = registro.ReservarTabelasThreads(threadId, paraORegistro(reservas, destino));
    if (!ocupadas.trimmed().isEmpty())
        return ocupadas;
    // The knowledge base always gets the full keys, even when the registry compared names only. An
    // empty answer means every table was taken.
    const QStringList deOutros = base_.reservar(vesk, reservas);
    if (deOutros.isEmpty())
        return {};
    // Nothing of this run stays entered: its tables are free for the run that holds them.
    registro.SetFinTabelasThreads(threadId, kStatusTerminated, [] { return QDateTime::currentDateTime(); });
    // Each table that another program holds becomes one line, and the lines are joined by carriage
    // return and line feed. For example, two names give two "Tabela: ... Status: ..." lines as the
    // refusal text.
    QStringList texto;
    for (const QString& nome : deOutros)
        texto << QStringLiteral("Tabela: ") + nome + QStringLiteral(" Status: ") + kStatusRunning
                + QStringLiteral(" (em outro programa conectado a esta base de conhecimento)");
    return texto.join(QStringLiteral("\r\n"));
}
