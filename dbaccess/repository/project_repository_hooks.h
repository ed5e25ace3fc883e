#pragma once
// Switches every hook script of every table of a project on or off at once, and tells
// the user so. Runs on the window thread over the data module's knowledge-base
// connection; the UPDATE goes through ExecutarScriptSQL in a transaction of its own, which
// reports a failure itself.
#include "dbaccess/script/script_runner.h"

inline constexpr char kGatilhosAtivados[] = "Gatilhos Ativados com Sucesso.";
inline constexpr char kGatilhosInativados[] = "Gatilhos Inativados com Sucesso.";

// Sets VESK_CONVERSAO_GATILHOS_ATIVO to the trimmed flag for the hooks of the project's
// tables; then, when the UPDATE succeeded, shows "Gatilhos Ativados com Sucesso." for the
// flag "S" and "Gatilhos Inativados com Sucesso." for any other. A failed UPDATE is shown
// by the runner alone. Returns whether the UPDATE succeeded.
bool AtivarGatilhosConversao(const AmbienteScriptSQL& ambiente, DbConnection& conexaoBase, const QString& AAtivo,
                             int AConversaoId);
