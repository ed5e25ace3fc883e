#pragma once
// VeskExportHtml: the data dictionary of the chosen tables as one HTML document (a head
// with fixed styles, then per documented table its comment as plain text and a row per
// column), and the file it is saved in. Plain routines without window or state.
//
// Every stored text (table name, comment, column name, type, flags, column comment) is
// escaped, so no comment can put markup or script into the page. The document is saved
// in UTF-8 and its head says so, so every character of a comment survives.
// Lines are separated by a carriage return alone.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class DbConnection;
class UiHooks;
struct ItemDicionario;
struct TabelaViva;

// The columns of a documented table as they are now (the live target table); a table
// that cannot be read gives no columns.
using LeitorTabelaViva = std::function<TabelaViva(const QString& tabela)>;

// ExportarDicionarioDadosHtml: the selected table-list lines (a name, optionally followed
// by "(" and an id or count) matched to the dictionary's entries letter case ignored, in
// the order of the entries' names. Tables without an entry are left out. Each table
// prints a row for every column it has now (read through tabelaViva), with the comment
// stored for it, so a table documented by its comment alone still lists its columns;
// without a reader, or when the table cannot be read, the stored columns are printed.
// When the knowledge base cannot be read the error is shown and the head alone is
// returned.
QString ExportarDicionarioDadosHtml(const QStringList& linhasSelecionadas, DbConnection& kb, UiHooks& ui,
                                    const LeitorTabelaViva& tabelaViva = {});

// The rows printed for a table: the live columns by position, each with the key flag of
// the live key and the stored comment of the same-named item; the stored items not
// marked deleted when the live table gave no columns.
QList<ItemDicionario> ItensParaExportar(const QList<ItemDicionario>& guardados, const TabelaViva& viva);

QString GetCabecalhoHtml();
// The opening of one table's block: title, comment, sizing row and heading row.
QString GetTabelaHtml(const QString& comentarioRtf, const QString& tabela);
QString GetLinhaCampoHtml(const ItemDicionario& item);
// The plain text of an RTF document, trimmed.
QString RtfParaTexto(const QString& rtf);
// Text for an HTML page: & < > " ' as entities, characters beyond Windows-1252 as &#N;
// (which any charset reads).
QString EscaparHtml(const QString& texto);

// Writes the document and a line break into the file (replaced), in UTF-8. Returns the
// system's message on failure, empty on success.
QString GravarArquivoHtml(const QString& arquivo, const QString& html);
