#pragma once
// Automatic linking (" Re&lac. Tabelas"): every target table that has a source table of
// the same name, allowing for schema prefixes and letter case between kinds, becomes a
// link whose source is that table, and every link's field mapping gets each target field
// fed by the same-named source field. Progress and errors go to an occurrence window.
// Runs on the GUI thread with the frame's buttons locked, handling pending events
// between tables.
#include <QString>
#include <QStringList>
#include <optional>

#include "common/config/settings_reader.h"

class TfrmFrameGetSetSelTablesConv;

// The distinct schema prefixes of the source list ("vendas.", or "" for a name without
// "."), in list order, for the source kinds whose names carry a schema or owner; none for
// the other kinds.
QStringList PrefixosSchemaOrigem(const QStringList& itensOrigem, const QString& tipoOrigem);

// A target table matched to a source table: the source item and the link's target name.
struct CorrespondenciaTabela {
    QString origem;
    QString destino;
};

// The source item for the target list item `nomeDestino`, and the target name the link
// stores; nothing when no source item matches.
std::optional<CorrespondenciaTabela> CorresponderTabela(const QString& nomeDestino, const QStringList& itensOrigem,
                                                        const QStringList& prefixos, const QString& tipoOrigem,
                                                        const QString& tipoDestino,
                                                        const LeitorConfiguracao& configuracao);

// btnDataPumpClick.
void RelacionarTabelasDataPump(TfrmFrameGetSetSelTablesConv& frame);
