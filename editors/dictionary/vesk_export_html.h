#pragma once
// VeskExportHtml: the data dictionary of the chosen tables as one HTML document (a head
// with fixed styles, then per documented table its comment as plain text and a row per
// column), and the file it is saved in. Plain routines without window or state.
//
// Every stored text (table name, comment, column name, type, flags, column comment) is
// escaped, so no comment can put markup or script into the page. The document is saved
// in Windows-1252, the code page the head's texts were written for; a character that
// code page lacks is written as a numeric character reference, so none is lost.
// Lines are separated by a carriage return alone.
#include <QString>
#include <QStringList>

class DbConnection;
class UiHooks;
struct ItemDicionario;

// ExportarDicionarioDadosHtml: the selected table-list lines (a name, optionally followed
// by "(" and an id or count) matched to the dictionary's entries letter case ignored, in
// the order of the entries' names. Tables without an entry are left out. When the
// knowledge base cannot be read the error is shown and the head alone is returned.
QString ExportarDicionarioDadosHtml(const QStringList& linhasSelecionadas, DbConnection& kb, UiHooks& ui);

QString GetCabecalhoHtml();
// The opening of one table's block: title, comment, sizing row and heading row.
QString GetTabelaHtml(const QString& comentarioRtf, const QString& tabela);
QString GetLinhaCampoHtml(const ItemDicionario& item);
// The plain text of an RTF document, trimmed.
QString RtfParaTexto(const QString& rtf);
// Text for an HTML page: & < > " ' as entities, characters beyond Windows-1252 as &#N;.
QString EscaparHtml(const QString& texto);

// Writes the document and a line break into the file (replaced), in Windows-1252. Returns
// the system's message on failure, empty on success.
QString GravarArquivoHtml(const QString& arquivo, const QString& html);
