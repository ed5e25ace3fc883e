#include "desktop/base/rich_text_printing.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QTextDocument>
#include <memory>

QPageLayout defaultRichTextPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
}

void printRichText(const QTextDocument& document, QPrinter& printer)
{
    // The editor's document keeps its screen layout; the copy is paginated for the paper.
    // Indents and spacings are in screen units: a printer at the screen's resolution keeps
    // them in proportion to the text (the text itself is drawn at the printer's quality).
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setDocumentMargin(0);
    copy->print(&printer);
}

bool exportRichTextPdf(const QTextDocument& document, const QString& path, const QPageLayout& layout)
{
    // The user already agreed to replace the file; a file left from before must not pass
    // for the new one when this one cannot be written.
    if (QFile::exists(path) && !QFile::remove(path))
        return false;
    {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageLayout(layout);
        printer.setCreator(QStringLiteral("Ostravelt"));
        printRichText(document, printer);
    }
    const QFileInfo file(path);
    return file.exists() && file.size() > 0;
}
