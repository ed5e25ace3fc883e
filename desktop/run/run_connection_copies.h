#pragma once
// The connections of a run started from step 6: copies of the settings of the data
// module's open source, target and knowledge-base connections, chosen by the access
// layer of each side's kind, taken on the GUI thread that owns them. The run opens its
// own connections from them in its thread; it never touches the data module's.
//
// A side whose connection is not open raises ErroOstravelt before anything starts.
struct CamposExecutarScript;
struct ContextoExecucao;
class TDMOstravelt;

void CopiarConexoesExecucao(TDMOstravelt& dm, const ContextoExecucao& contexto, CamposExecutarScript& campos);
