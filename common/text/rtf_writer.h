#pragma once
// RTF as text, with no Gui: the reports the core builds (the validations report, the
// elapsed-time report) are written with RtfWriter, and the rich-text library uses the
// same character rules when it writes a document. Text put in with text() is escaped
// ("\", "{", "}" can never change the document's structure), line breaks become \line,
// tabs \tab, and every character outside ASCII is written as \'hh when Windows-1252 has
// it, else as \uN followed by "?" (the documents declare \uc1). Control words and
// document heads go in with raw(), exactly as given.
#include <QString>
#include <QStringView>

namespace rtf {

// The Windows-1252 byte of a character; -1 when the code page has none.
int cp1252Byte(QChar c);
// The character of a Windows-1252 byte (bytes the code page leaves undefined give the
// character of the same number, as Windows does).
QChar cp1252Char(unsigned char byte);

// Text escaped for the body of an RTF document (see above).
QString escapeText(QStringView text);

}  // namespace rtf

class RtfWriter {
public:
    // Control words, groups and heads, as given.
    RtfWriter& raw(QStringView rtf)
    {
        out_ += rtf;
        return *this;
    }
    // Plain text, escaped.
    RtfWriter& text(QStringView texto)
    {
        out_ += rtf::escapeText(texto);
        return *this;
    }
    const QString& result() const { return out_; }

private:
    QString out_;
};
