#pragma once
// ExportarArquivoExternalFB: the file step of a Firebird target. Writes the source rows
// of the table as fixed-width records, back to back, into "<name>.txt" in the mapped
// work folder, and the statement that declares that file as the table's external table
// (NomeTabelaExterna, firebird_external_names.h) into "<name>.sql". Only source fields that the field mapping names are
// written; a string value is trimmed, every value padded with blanks to its column's
// width; NULL is the marker "¨" (the copy turns it back into NULL). The file holds
// ISO8859_1, one byte a character, or, for a target database whose character set is
// UTF8, UTF8 with four bytes a character, so that every character the target holds can
// travel.
//
// Nothing is shifted or changed on the way:
// - a value the target would change or refuse (a string longer than its column, a
//   character outside the file's set, NUL, a decimal beyond the target column, a float
//   the target has no place for) refuses its row, logged as a record error that names the
//   field and the value;
// - values the fixed-width file cannot carry as they are (binary large objects, text
//   large objects wider than the file's columns or ending in blanks, the null marker
//   itself, floats Firebird reads from no text) send their whole row to "<name>.rows",
//   from which the load inserts it with bound values.
// Text large objects are carried in columns as wide as their longest value (read once
// beforehand), within the record size Firebird allows. A step that ends early (stop,
// abort, a failing loop) leaves no work file, so the load reports the missing file.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct TabelaBulk;

void ExportarArquivoExternalFB(const TabelaBulk& tabela);

// The work files of a table in a folder (given with its separator); arquivo: the base
// name of the run's work files of the table (bulk_work_files.h).
QString ArquivoDadosExterno(const QString& pasta, const QString& arquivo);
QString ArquivoScriptExterno(const QString& pasta, const QString& arquivo);
QString ArquivoRegistrosAvulsos(const QString& pasta, const QString& arquivo);

struct ColunaExterna {
    QString nome;   // as the statements write it (NomeColunaFirebird)
    int largura = 0;
};

// "CREATE TABLE <external table> EXTERNAL FILE '<data file as the server sees it>' (" CR LF, the
// column definitions "  NAME CHAR(n) CHARACTER SET <set>" separated by "," CR LF, CR LF ")".
// Declaring the set keeps the widths in bytes whatever the database's default set.
QString ScriptTabelaExterna(const QString& tabelaExterna, const QString& arquivoFisico, const QList<ColunaExterna>& colunas,
                            const QString& conjunto = QStringLiteral("ISO8859_1"));

// The rows the file could not carry: the external column names, then each row's number
// and values (null, texts, bytes, numbers, dates), in that order.
class LeitorRegistrosAvulsos {
public:
    // False when the file does not exist or cannot be read.
    bool abrir(const QString& caminho);
    const QStringList& colunas() const { return colunas_; }
    // The next row; false at the end.
    bool proximo(int& numero, QVariantList& valores);

private:
    struct Estado;
    std::shared_ptr<Estado> e_;
    QStringList colunas_;
};
