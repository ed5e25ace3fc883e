#pragma once
// AtualizarCamposConversao: reads what the target table (and the table's source) holds now
// through the catalogue routine and the key lookup, on the connections the caller gives,
// and hands it to SincronizarCamposConversao (common/project_repository_field_sync.h),
// which rewrites the stored mapping in one knowledge-base transaction.
//
// Runs on the caller's thread with the caller's connections only: the wizard passes the
// data module's, the hook runner its own clones and knowledge-base connection. It never
// touches the data module. Raises ErroBaseConhecimento when the synchronisation fails;
// the stored mapping is then unchanged.
#include "common/project_repository_field_sync.h"
#include "common/settings_reader.h"

#include <QString>
#include <QStringList>
#include <functional>

class DbConnection;
class UiHooks;

// The catalogue's field list of a table name or SELECT text of a kind: 1 names, 2 stored
// type names, 3 required flags "S"/"N", in field order. AConexao serves the dbExpress and
// ADO kinds, AZConexao the ZeosLib kinds; a text that cannot be opened gives an empty
// list. GetListaCampos bound to the caller's catalogue environment.
using LeitorListaCampos = std::function<QStringList(const QString& ATabela, const QString& ATipoBase,
                                                    DbConnection* AConexao, int AOpcao, DbConnection* AZConexao)>;

struct AmbienteAtualizacaoCampos {
    AmbienteAtualizacaoCampos(UiHooks& hooks, LeitorListaCampos leitor, LeitorConfiguracao config)
        : ui(hooks), listaCampos(std::move(leitor)), configuracao(std::move(config))
    {
    }
    UiHooks& ui;                        // the wait window of an interactive call
    LeitorListaCampos listaCampos;
    LeitorConfiguracao configuracao;    // settings of the key lookup (schemas, owners)
    QString driverVersaoMySQL = QStringLiteral("5");   // the run context's DriverVersaoOrigem
};

// Table ATabelaId's mapping brought in line with target ATabelaDestino of kind
// ATipoBaseDestino. When the trimmed ATabelaOrigem is not empty, its column names (kind
// ATipoBaseOrigem, on the source connections) serve the linking of sources. The key
// columns are read on the target connection of the target kind's layer; a key lookup
// that fails stops the synchronisation (nothing is written).
void AtualizarCamposConversao(int ATabelaId, const QString& ATabelaDestino, const QString& ATabelaOrigem,
                              const QString& ATipoBaseDestino, const QString& ATipoBaseOrigem, bool AReassociarOrigens,
                              DbConnection* AConexaoOrigem, DbConnection* AConexaoDestino, DbConnection& AConexaoBase,
                              bool AInterativo, bool AAssociarNaInclusao, DbConnection* AZConexaoOrigem,
                              DbConnection* AZConexaoDestino, const AmbienteAtualizacaoCampos& ambiente);
