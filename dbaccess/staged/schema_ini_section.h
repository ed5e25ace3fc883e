#pragma once
// GravarSchemaIni: writes the section of one file of a CSV folder into the folder's
// Schema.ini (the layout the staged CSV reader and other text drivers read): header
// flag, delimited format, decimal symbol, rows to scan and character set, in this order.
// Keys already in the section are replaced in place; other keys (column definitions)
// and other sections stay. The exported files of a run are UTF-8 and say so with the
// character set "65001" (kCharacterSetUtf8), which other readers of such files
// understand; the staged reader reads that and "ANSI" alike.
#include <QString>

inline const QString kCharacterSetUtf8 = QStringLiteral("65001");

// Arguments in the order of the settings window: file name (the section), folder, header
// flag ("True"/"False"), delimiter, decimal symbol, rows to scan (empty: "0"), character
// set. Every text is trimmed. The file is created when missing (an existing Schema.ini
// of any letter case is the one written). Raises IniError when it cannot be written.
void GravarSchemaIni(const QString& AArquivo, const QString& APasta, const QString& ACabecalho,
                     const QString& ADelimitador, const QString& ASimboloDecimal, const QString& AMaxLinhas,
                     const QString& AConjuntoCaracteres);
