#pragma once
// The names and field lists of value mappings ("De/Para"): a field list is the trimmed
// field names joined by "||"; the marker "{<" + compared fields + ">}" is the default
// value of a receiving target field; the eight fixed columns of the mapping table and of
// its file are reserved names; computed columns are named in square brackets.
#include <QString>
#include <QStringList>

inline const QString kSeparadorCamposDepara = QStringLiteral("||");

// The fixed columns of the mapping table and of the value-mapping file, in file order.
inline const QString kOvtSourceDisplay = QStringLiteral("OVT_SOURCE_DISPLAY");
inline const QString kOvtSource = QStringLiteral("OVT_SOURCE");
inline const QString kOvtQtde = QStringLiteral("OVT_QTDE");
inline const QString kOvtTargetDescricao = QStringLiteral("OVT_TARGET_DESCRICAO");
inline const QString kOvtAutomatico = QStringLiteral("OVT_AUTOMATICO");
inline const QString kOvtTargetTable = QStringLiteral("OVT_TARGET_TABLE");
inline const QString kOvtTargetTableId = QStringLiteral("OVT_TARGET_TABLE_ID");
inline const QString kOvtDataChanged = QStringLiteral("OVT_DATA_CHANGED");

// The eight fixed names, in the order the settings window searches them.
const QStringList& ColunasReservadasDepara();

// The names of a field list, split at "||" and trimmed; an empty list gives none.
QStringList SepararCamposDepara(const QString& lista);
// The names, each trimmed, joined by "||".
QString JuntarCamposDepara(const QStringList& campos);
// "{<" + the compared-field list + ">}".
QString MarcadorDepara(const QString& camposComparados);
// The computed column names of a computed-column text (the names written in square
// brackets), empty names left out.
QStringList NomesCalculadosDepara(const QString& textoCalculado);
