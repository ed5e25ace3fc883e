#pragma once
// CriarQueryConexao: a new query object on the access layer a kind asks for, on the
// source (1) or target (2) side, bound to the connection the caller gives for that
// layer and side or, when it gives none, to the data module's connection of that layer
// and side. A worker passes its own clones so that the data module's connections (which
// belong to the main thread) are never touched. The caller owns the query.
#include "dbaccess/connection/connection_query.h"

#include <memory>
#include <optional>

class DbConnection;
class TDMOstravelt;

// The connections of one side, one per layer; any may be null.
struct ConexoesCamadas {
    DbConnection* dbExpress = nullptr;
    DbConnection* ado = nullptr;
    DbConnection* zeos = nullptr;
};

// AClasse: the layer, as GetClasseConexao gives it; none creates nothing (null).
// ATipo: 1 source, 2 target; any other side gives an unbound query.
// The query has an empty SQL text; ADO queries are forward-only, as the layer's are.
std::unique_ptr<ConnectionQuery> CriarQueryConexao(std::optional<Layer> AClasse, int ATipo,
                                                   const ConexoesCamadas& origem, const ConexoesCamadas& destino,
                                                   TDMOstravelt* dm);
// The same with the program's data module (TDMOstravelt::instancia()).
std::unique_ptr<ConnectionQuery> CriarQueryConexao(std::optional<Layer> AClasse, int ATipo,
                                                   const ConexoesCamadas& origem = {},
                                                   const ConexoesCamadas& destino = {});
