#pragma once
// Reading side of XLS workbooks (BIFF5/BIFF8) through freexl. freexl keeps the cells of
// the workbook in memory while it is open; an XLS sheet has at most 65,536 rows.
#include "dbaccess/staged/staged_sheet_table.h"

#include <QStringList>
#include <memory>

QStringList PlanilhasXls(const QString& arquivo);
std::unique_ptr<LeitorLinhasPlanilha> AbrirPlanilhaXls(const QString& arquivo, const QString& planilha);
