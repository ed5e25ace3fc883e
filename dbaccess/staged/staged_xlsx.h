#pragma once
// Reading side of XLSX workbooks (Office Open XML): the sheet names and the rows of
// one sheet, streamed out of the zip entry without unpacking it.
#include "dbaccess/staged/staged_sheet_table.h"

#include <QStringList>
#include <memory>

QStringList PlanilhasXlsx(const QString& arquivo);
// A row reader over one sheet of the workbook; raises StagedError for a broken file.
std::unique_ptr<LeitorLinhasPlanilha> AbrirPlanilhaXlsx(const QString& arquivo, const QString& planilha);
