#pragma once
// FormatarValorCampo: runs a field's code (its fMain) on the current record and writes
// the result as the field's value, by the field's type code. The conversion run writes
// SQL literals (no-quote flag off); the bulk-file writer writes plain file values (flag
// on). A result that came from source data is written as safely as a source value: text
// through the target kind's literal routine, integers and numbers only when they are
// numbers.
#include "engine/run/conversion_formats.h"
#include "engine/record/record_logs.h"

#include <QString>
#include <QVariant>
#include <optional>

class LinhaOrigem;
class TCodeImplement;

// What the field's code works on.
struct CampoCodigo {
    QString codigoAtivo;             // "S": the code runs
    QString codigo;
    QString tipo;                    // type code
    QString campoOrigem;             // source field name; may be empty
    std::optional<QString> padrao;   // the field's default ("NULL" counts as none)
    bool deparaEncontrado = false;   // a value mapping found the record's key
    QString textoDepara;             // the mapped text of that lookup
    int gravados = 0;                // the table's records taken so far (log lines)
};

// Does nothing unless the code is active and not blank. Otherwise the value becomes the
// code's result written by type code ("NULL" when empty), and skip, when not yet set,
// takes the code's variable Skip. Script errors propagate to the field's handler.
void FormatarValorCampo(const CampoCodigo& campo, TCodeImplement& script, bool semAspas, const LinhaOrigem& linha,
                        const FormatosConversao& formatos, const LogsRegistro& logs, bool& skip, QString& valor);
