#pragma once
// The start and end stamps of a project table's last run (VESK_CONVERSAO_TABELAS_INI_CNV
// and _TER_CNV), taken from the knowledge-base server's clock. A conversion thread calls
// it before and after each table with its own knowledge-base connection and its own
// environment. The UPDATE goes through ExecutarScriptSQL, in a transaction of the runner's
// own, without memo or wait window: a failure is reported by the runner (through the
// environment's UiHooks) and never raised.
#include "dbaccess/script/script_runner.h"

inline constexpr int kMarcarInicioTabela = 1;   // start stamped, end cleared
inline constexpr int kMarcarFimTabela = 2;      // end stamped

// Kind 1 stamps the start and clears the end; kind 2 stamps the end; any other kind does
// nothing. Returns the runner's result (true for a kind that does nothing).
bool MarcarInicioFimTabela(const AmbienteScriptSQL& ambiente, DbConnection& conexao, int ATabelaId, int ATipo);
