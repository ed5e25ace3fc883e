#pragma once
// AtualizarCamposConversao: reads what the target table (and the table's source) holds now
// with the catalogue's field lists (GetListaCampos) and key lookup (GetChavePrimaria), on
// the connections the caller gives, and hands it to SincronizarCamposConversao
// (common/repository/project_repository_field_sync.h), which rewrites the stored mapping in one
// knowledge-base transaction.
//
// Runs on the caller's thread with the caller's connections only: the wizard passes the
// data module's, the hook runner its own clones and knowledge-base connection. It never
// touches the data module. Raises ErroBaseConhecimento when the synchronisation fails;
// the stored mapping is then unchanged.
#include "common/repository/project_repository_field_sync.h"
#include "dbaccess/catalog/catalog_fields.h"

#include <QString>

class DbConnection;

// Table ATabelaId's mapping brought in line with target ATabelaDestino of kind
// ATipoBaseDestino. When the trimmed ATabelaOrigem is not empty, its column names (kind
// ATipoBaseOrigem, on the source connections) serve the linking of sources. AConexao*
// serve the dbExpress and ADO kinds, AZConexao* the ZeosLib kinds; either may be null.
// The key columns are read on the target connection of the target kind's layer; a key
// lookup that fails stops the synchronisation (nothing is written). The catalogue
// environment gives the settings, the variables of the current project and the hooks of
// the wait window (AInterativo). ADriverVersaoMySQL is the run context's DriverVersaoOrigem.
void AtualizarCamposConversao(int ATabelaId, const QString& ATabelaDestino, const QString& ATabelaOrigem,
                              const QString& ATipoBaseDestino, const QString& ATipoBaseOrigem, bool AReassociarOrigens,
                              DbConnection* AConexaoOrigem, DbConnection* AConexaoDestino, DbConnection& AConexaoBase,
                              bool AInterativo, bool AAssociarNaInclusao, DbConnection* AZConexaoOrigem,
                              DbConnection* AZConexaoDestino, const AmbienteCatalogo& ambiente,
                              const QString& ADriverVersaoMySQL = QStringLiteral("5"));
