#pragma once
// The source and target connections of a run, as the script functions see them: the kind
// names of both sides and one connection per side and access layer (references, never
// owned), with one reusable query per access layer for fGetCompareValue. Destroy it, or
// call ClearConnections, before the connections it refers to are closed.
// Used only in the thread that opened those connections.
#include "common/connection/db_connection.h"
#include "engine/script/compare_query.h"

#include <QString>
#include <functional>

class TCodeConnection {
public:
    explicit TCodeConnection(QString nome);
    ~TCodeConnection();
    TCodeConnection(const TCodeConnection&) = delete;
    TCodeConnection& operator=(const TCodeConnection&) = delete;

    const QString& Name() const { return nome_; }

    DbConnection* SQLConnectionOr = nullptr;
    DbConnection* SQLConnectionDs = nullptr;
    DbConnection* AdoConnectionOr = nullptr;
    DbConnection* AdoConnectionDs = nullptr;
    DbConnection* ZConnectonOr = nullptr;
    DbConnection* ZConnectonDs = nullptr;
    QString TypeConnectionOr;
    QString TypeConnectionDs;
    // Called before a statement runs on the target: the run's statements still in flight
    // there are answered first (none set: nothing to wait for).
    std::function<void()> antesDoDestino;

    // The six connection references become none; the kind names stay. The queries are
    // released too, since they belong to those connections.
    void ClearConnections();

    // The value of a field of the first row of 'sql' run on the source (false) or the
    // target (true), through the connection of that side's access layer.
    QVariant ValorPrimeiraLinha(bool destino, const QString& sql, const QString& campo);

private:
    QString nome_;
    ConsultaComparacao FSQLQuery, FAdoQry, FZQry;
};
