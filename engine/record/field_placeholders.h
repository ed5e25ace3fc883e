#pragma once
// SubstituirCamposSQL: fills an SQL text (a default of the form [(SELECT ... <:COD:>)] or
// an update condition) with the current record's values wherever it names a source field
// between "<:" and ":>", each value written as a literal of its field's type for the run's
// target kind.
//
// One pass over the text: a value that itself holds "<:" is never read again as a
// placeholder, and every placeholder is replaced exactly once. Variables ("@" names) are
// replaced before the values go in, so that source data is never taken for a variable.
#include "engine/run/conversion_formats.h"
#include "engine/record/record_logs.h"

#include <QString>

class DbConnection;
class LinhaOrigem;

struct ParametrosCamposSQL {
    int conversaoId = 0;
    int threadId = 0;
    DbConnection* baseConhecimento = nullptr;   // needed only when variables are replaced
    bool substituirVariaveis = false;
};

// Raises ErroValorCampo when a placeholder has no ":>", names a field the row lacks, or
// a value cannot be written as its type; ErroVariavel when the variables cannot be read.
QString SubstituirCamposSQL(const QString& texto, const ParametrosCamposSQL& p, const LinhaOrigem& linha,
                            const FormatosConversao& formatos, const LogsRegistro& logs);

// The variable step alone: TrocarVariaveis again while an "@" is left; a pass that
// changes nothing logs "Existem Variáveis não encontrada na sintax informada Thread (n)"
// and stops, as it does at once, before the text grows, when a variable's value leads
// back to itself.
QString TrocarVariaveisSQL(const QString& texto, int conversaoId, int threadId, DbConnection& baseConhecimento,
                           const FormatosConversao& formatos, const LogsRegistro& logs);
