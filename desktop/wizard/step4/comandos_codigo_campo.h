#pragma once
// The field mapping's "Code Implementation" (Ctrl+E): the field-code editor for the
// selected field, trying its code on the first rows of the link's source data.
#include <QSqlRecord>
#include <QString>
#include <vector>

class TDMOstravelt;
class TfrmFrameGetSetSelTablesConv;

void ligarComandosCodigoCampo(TfrmFrameGetSetSelTablesConv& frame);

// The first rows of a link's source (a table name or a SELECT, with the project's
// variables) read on the source connection of the wizard. Raises when it cannot be read.
std::vector<QSqlRecord> PrimeirasLinhasOrigem(TDMOstravelt& dm, const QString& origem, int primeiros);
