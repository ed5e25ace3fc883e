#pragma once
// ExecutarValidacoes: runs a project's validation queries (VESK_VALIDACOES), all of them
// or one, each on the source or the target as it says, and builds the report of what they
// returned (validations_report_text.h). The window that shows it (the table-notes window,
// read-only) is the caller's: `exibir` is called with the report before the routine
// returns, also when an error ends it early (then with the report built so far, before
// the error reaches the caller).
//
// A validation whose query fails does not stop the others; it appears in the report with
// the prepared SQL and the error's message, so the user never takes a failed check for a
// clean one. A validation meant for neither side (neither 1 nor 2) is skipped.
//
// Runs on the thread that owns the given connections (the window's); it never touches a
// widget.
#include "common/text/regional_settings.h"
#include "dbaccess/connection/query_factory.h"

#include <QString>
#include <functional>

class DbConnection;
class UiHooks;

using ExibirRelatorio = std::function<void(const QString& rtf)>;

// A validation id of 0 runs every validation of the project. Returns the report (RTF).
// Raises ErroBaseConhecimento when the validations cannot be read.
QString ExecutarValidacoes(int AConversaoId, const QString& ATipoBaseOrigem, DbConnection* ASQLConexaoOrigem,
                           DbConnection& AConexaoBase, DbConnection* AADOConexaoOrigem, int AValidacaoId,
                           DbConnection* AZConexaoOrigem, const QString& ATipoBaseDestino,
                           DbConnection* ASQLConexaoDestino, DbConnection* AADOConexaoDestino,
                           DbConnection* AZConexaoDestino, UiHooks& ui, const ExibirRelatorio& exibir,
                           const RegionalSettings& regional = RegionalSettings());
