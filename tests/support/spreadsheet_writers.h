#pragma once
// Writers of small spreadsheet files for the tests of the staged Excel back end. There is
// no XLS writer among the Debian packages, so the XLS one writes a minimal BIFF8 workbook
// (workbook globals with a shared string table, one substream per sheet with NUMBER,
// LABELSST and BOOLERR cells) inside a compound file of its own; the XLSX one writes an
// Office Open XML package with libzip. Cells: QString, int/double, bool, QDate, QDateTime
// or an invalid QVariant for an empty cell.
#include <QList>
#include <QString>
#include <QVariantList>

struct PlanilhaTeste {
    QString nome;
    QList<QVariantList> linhas;
};

// Both raise std::runtime_error when the file cannot be written.
void EscreverXlsx(const QString& caminho, const QList<PlanilhaTeste>& planilhas);
void EscreverXls(const QString& caminho, const QList<PlanilhaTeste>& planilhas);
