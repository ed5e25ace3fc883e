#pragma once
// The data module's handlers of its knowledge-base datasets: new target tables get their
// defaults, the project and a fresh id; every change of the tables, field mappings,
// schedules and documents is written back at once; and a target table is refused the
// "finished" mark while it cannot be converted, each refusal a warning through UiHooks
// (the desktop shows it, the service logs it, tests read it from their recording hooks).
// A write-back that fails is shown as an error, the rows stay as they were, and the
// caller's post or delete ends with CancelamentoSilencioso.
//
// Main thread only: the datasets, the knowledge-base connection and the hooks belong to
// the data module.
class DatasetsBase;
class DbConnection;
class RunContext;
class UiHooks;

// The next id of VESK_CONVERSAO_TABELAS, from its generator; on a failure the error is
// shown ("Ocorreu o Seguinte erro ao Retornar Seq. Tabela Conv: ...") and 0 returned.
int GetSeqConvTabela(DbConnection& kb, UiHooks& ui);

// Binds the handlers to the datasets. Every argument must outlive the datasets' use.
void LigarEventosDatasets(DatasetsBase& datasets, DbConnection& kb, RunContext& contexto, UiHooks& ui);
