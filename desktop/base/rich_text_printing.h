#pragma once
// Printing of the rich texts (notes, reports, comments, documents): one path for the
// printer, the print preview and the PDF export, so what is previewed is what is printed.
// A new page layout has the margins of the program's editors (one inch). GUI thread only.
#include <QPageLayout>

class QPrinter;
class QTextDocument;

// A4 upright with one-inch margins.
QPageLayout defaultRichTextPageLayout();

// Prints the document on the printer with the printer's page layout; the document itself
// is not changed (a copy is laid out on the pages).
void printRichText(const QTextDocument& document, QPrinter& printer);

// Writes the document as a PDF file with the page layout; false when the file could not
// be written.
bool exportRichTextPdf(const QTextDocument& document, const QString& path, const QPageLayout& layout);
