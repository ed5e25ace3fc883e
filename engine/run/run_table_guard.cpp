#include "engine/run/run_table_guard.h"

#include "common/connection/database_kind.h"
#include "common/runtime/thread_registry.h"
#include "common/text/table_list_line.h"
#include "dbaccess/dialect/target_identifiers.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace {

// Kinds whose table names are the same table in any letter case: all but those that
// keep a quoted name's case (their bare names are folded by NomeListadoExato).
bool nomesSemCaixa(const QString& tipo)
{
    return !IsFirebirdFamily(tipo) && !IsKind(tipo, DatabaseKind::PostgreSQL) && !IsKind(tipo, DatabaseKind::Oracle);
}

// The database a connection reaches: a file by its absolute path, a server by its host
// (without regard to case) and port.
QString identidadeBase(const ConnectionSettings& c, const QString& tipo)
{
    QString base = c.database.trimmed();
    const QString servidor = c.server.trimmed().toLower();
    if (servidor.isEmpty() && !base.isEmpty()) {
        const QFileInfo arquivo(base);
        base = arquivo.exists() ? arquivo.canonicalFilePath() : arquivo.absoluteFilePath();
    }
    const bool comPorta = IsKind(tipo, DatabaseKind::MySQL) || IsKind(tipo, DatabaseKind::PostgreSQL)
                       || IsKind(tipo, DatabaseKind::Oracle);
    return tipo.trimmed().toUpper() + QLatin1Char('\n') + servidor + QLatin1Char('\n')
         + (comPorta ? c.dialect.trimmed() : QString()) + QLatin1Char('\n') + base;
}

}  // namespace

QString ChaveReservaTabela(const ConnectionSettings& destino, const QString& tipoDestino, const QString& tabela)
{
    QString nome = PartesListadasNoCatalogo(tabela, tipoDestino).join(QLatin1Char('\n'));
    if (nomesSemCaixa(tipoDestino))
        nome = nome.toUpper();
    const QByteArray texto = (identidadeBase(destino, tipoDestino) + QLatin1Char('\n') + nome).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(texto, QCryptographicHash::Sha256).toHex());
}

QString GuardaTabelasExecucao::reservar(RegistroThreads& registro, int threadId, const QStringList& linhas, DbConnection& vesk,
                                        const ConnectionSettings& destino, const QString& tipoDestino)
{
    const QString ocupadas = registro.ReservarTabelasThreads(threadId, linhas.join(QStringLiteral("\r\n")));
    if (!ocupadas.trimmed().isEmpty())
        return ocupadas;
    QList<ReservaTabela> reservas;
    for (const QString& linha : linhas)
        if (linha.contains(QLatin1Char('('))) {
            const QString nome = LerLinhaListaTabelas(linha).nome;
            reservas << ReservaTabela{ChaveReservaTabela(destino, tipoDestino, nome), nome};
        }
    const QStringList deOutros = base_.reservar(vesk, reservas);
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
