#pragma once
// Writes the rows of a grid's model to a file the user named: XML in the memory-table
// layout of the project's files (null and empty stay apart), HTML (a table), TXT (tab
// separated, a value holding a tab, a line break or a quote is quoted with its quotes
// doubled) and XLSX (libxlsxwriter; numbers, dates and booleans as typed cells). Values
// are read from the model (EditRole, else DisplayRole), streamed row by row, never from
// what is painted. The file is written whole or not at all.
#include "common/errors/ostravelt_error.h"

#include <QList>
#include <QString>

class QAbstractItemModel;

enum class GridExportFormat { Xml, Html, Txt, Xlsx };

class GridExportError : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};

// Writes the given columns (all when empty) of every row. Raises GridExportError.
void exportGrid(const QAbstractItemModel& model, const QList<int>& columns, GridExportFormat format,
                const QString& path);

// An XLSX cell holds at most this many characters.
inline constexpr int kXlsxMaxText = 32767;
