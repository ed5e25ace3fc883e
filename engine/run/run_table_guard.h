#pragma once
// The guard of a run's tables, shared by every kind of run: the thread registry checks
// and enters the tables under one lock (two runs of this program that list one table at
// the same instant: exactly one gets it), then the knowledge base takes the claims that
// keep other programs on it (the desktop and the service, two desktops) from the same
// tables (common/runtime/kb_table_claims.h). A refused run is told which tables and by
// whom; it has then entered and claimed nothing. The claims are released by liberar(),
// or when the guard goes.
#include "common/connection/connection_settings.h"
#include "common/runtime/kb_table_claims.h"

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

// The key of a claim on a target table: the target database (kind, server, port, database
// or file) and the table's name as that database reads it (quoted names exactly, bare names
// folded as the kind folds them, and upper case where the kind's names ignore it), as a
// digest that fits the claim's column whatever the lengths. Two projects writing CLIENTES
// into two databases get two keys; numeros and NUMEROS on one such database get one.
QString ChaveReservaTabela(const ConnectionSettings& destino, const QString& tipoDestino, const QString& tabela);
