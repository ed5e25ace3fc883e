#pragma once
// Copies of a whole project, or of one table link, inside the knowledge base: the
// statements of common/repository/project_repository_copy.h run as one script through
// ExecutarScriptSQL, split into statements, in one transaction of the runner's own, so
// that a copy is made whole or not at all. Runs on the window thread over the data
// module's knowledge-base connection; failures are shown through UiHooks.
#include "dbaccess/script/script_runner.h"

inline constexpr char kAguardeClonando[] = "Aguarde Clonando...";

// Clones project AConversaoId (the project tree's "Clonar Projeto Conversão"), with the
// wait window "Aguarde Clonando..." meanwhile: the project row under a new id, named
// "Copy " + name + "(" + new id + ")", and its child rows (CopiarConversao). Returns the
// new project's id, or 0 when nothing was made: a failing statement is shown by the
// runner; an error while the statements are built is shown as "Ocorreu o Seguinte erro
// ao Clonar Projeto de Conversão: " + its message.
int ClonarProjetoConversao(const AmbienteScriptSQL& ambiente, DbConnection& kb, int AConversaoId);

// CopiarTabelaConversao: copies table link ATabelaId with its fields and hook scripts into
// project AConversaoId (last, order 999), without memo or wait window. A failing statement
// is shown by the runner and nothing is copied; a new id that cannot be taken is shown
// and nothing runs. Returns whether the copy was made.
bool CopiarTabelaConversao(const AmbienteScriptSQL& ambiente, DbConnection& kb, int AConversaoId, int ATabelaId);
