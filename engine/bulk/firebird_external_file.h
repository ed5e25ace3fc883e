#pragma once
// ExportarArquivoExternalFB: the file step of a Firebird target. Writes the source rows
// of the table as fixed-width records, back to back, into "<name>.txt" in the mapped
// work folder, and the statement that declares that file as the external table
// "T<name>" into "<name>.sql". Only source fields that the field mapping names are
// written; each value is trimmed and padded with blanks to its column's width; NULL is
// the marker "¨" (the copy turns it back into NULL). The file is ISO8859_1: one byte a
// character, so widths are bytes.
//
// Nothing is shifted or changed on the way: a value longer than its column, one holding a
// character outside ISO8859_1 or NUL, one equal to the null marker, and a binary large
// object (no text file can carry one) refuse their row, which is logged as a record
// error. Text large objects are carried as text in a column as wide as their longest
// value (read once beforehand). A step that ends early (stop, abort, a failing loop)
// leaves neither file, so the load reports the missing file and loads nothing.
#include <QString>

struct TabelaBulk;

void ExportarArquivoExternalFB(const TabelaBulk& tabela);

// The two work files of a table in a folder (given with its separator).
QString ArquivoDadosExterno(const QString& pasta, const QString& tabela);
QString ArquivoScriptExterno(const QString& pasta, const QString& tabela);

struct ColunaExterna {
    QString nome;   // as the statements write it (NomeColunaFirebird)
    int largura = 0;
};

// "CREATE TABLE T<name> EXTERNAL FILE '<physical folder><name>.txt' (" CR LF, the column
// definitions "  NAME CHAR(n) CHARACTER SET ISO8859_1" separated by "," CR LF, CR LF ")".
// The character set keeps the widths in bytes whatever the database's default set.
QString ScriptTabelaExterna(const QString& tabela, const QString& pastaFisica, const QList<ColunaExterna>& colunas);
