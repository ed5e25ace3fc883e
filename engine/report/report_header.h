#pragma once
// The opening of the reports the core writes as RTF (validations, elapsed times): Tahoma
// 8, bold, the Brazilian Portuguese language. Each report closes its own document.
#include <QString>

inline const QString kCabecalhoRelatorioRtf = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}\\viewkind4\\uc1\\pard\\b\\f0\\fs16 ");
