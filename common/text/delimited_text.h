#pragma once
// Fields of a delimited text line (CSV) as every file this program writes for others to
// read: the bulk work files and the exported files. A value is written as it is unless
// it holds the delimiter, a double quote, a carriage return or a line feed; then it is
// enclosed in double quotes with its own double quotes doubled, as standard CSV readers
// (and our staged CSV reader) expect. Ordinary values therefore stay byte for byte what
// a plain delimited file would hold. Text only: no file, no state.
#include <QString>

// How an empty text is written: as nothing (the same as a null value) or as "" so that a
// reader that keeps NULL and the empty string apart sees an empty string.
enum class EmptyText { AsNothing, Quoted };

// True when the value must be quoted (see above). An empty delimiter never matches.
bool DelimitedFieldNeedsQuotes(const QString& value, const QString& delimiter);

// Appends one value, quoted when it needs to be. The caller writes the delimiters.
void AppendDelimitedField(QString& line, const QString& value, const QString& delimiter,
                          EmptyText empty = EmptyText::AsNothing);

// The value as AppendDelimitedField writes it.
QString DelimitedField(const QString& value, const QString& delimiter, EmptyText empty = EmptyText::AsNothing);
