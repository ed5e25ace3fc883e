#pragma once
// The guard of a run's tables, shared by every kind of run: the thread registry checks
// and enters the tables under one lock (two runs of this program that list one table at
// the same instant: exactly one gets it), then the knowledge base takes the claims that
// keep other programs on it (the desktop and the service, two desktops) from the same
// tables (common/runtime/kb_table_claims.h). Both know a table by its claim key
// (table_claim_key.h): CLIENTES of another target database is another table. A refused run is told which tables and by
// whom; it has then entered and claimed nothing. The claims are released by liberar(),
// or when the guard goes.
#include "common/connection/connection_settings.h"
#include "common/runtime/kb_table_claims.h"
#include "engine/run/table_claim_key.h"

#include <QString>
#include <QStringList>

class DbConnection;
class RegistroThreads;

class GuardaTabelasExecucao {
public:
    // The refusal (the registry's entries, then "Tabela: X Status: ..." for the tables
    // another program holds), empty when the run holds its tables. linhas: "NAME(id)".
    // destino, tipoDestino: the run's target database, for the claims' keys.
    QString reservar(RegistroThreads& registro, int threadId, const QStringList& linhas, DbConnection& vesk,
                     const ConnectionSettings& destino, const QString& tipoDestino);
    void liberar() { base_.liberar(); }

private:
    ReservaTabelasBase base_;
};

// The tables of the lines ("NAME(id)") as the registry and the claims know them; a line
// without an id names none.
QList<ReservaTabela> TabelasDaExecucao(const QStringList& linhas, const ConnectionSettings& destino, const QString& tipoDestino);

// The registry's entries of the tables that some run of this program is running or about
// to run into the same target database (a preview looks, and takes nothing).
QString TabelasEmExecucao(const RegistroThreads& registro, const QStringList& linhas, const ConnectionSettings& destino,
                          const QString& tipoDestino);
