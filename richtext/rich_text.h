#pragma once
// The rich texts the program stores (table notes, the project reminder, dictionary
// comments, reports, project documents) are RTF. This is the one way between RTF and a
// QTextDocument, for the subset those texts use (see rtf_reader.h), and from RTF to
// plain text. Qt Gui only: no widget is created or touched, so it runs anywhere a
// QGuiApplication (or none, for plain text) exists.
//
// Stored texts that are not RTF at all (older plain notes) are taken as plain text.
// Malformed RTF is read as far as it goes; only a document no real editor writes (nested
// beyond reason) is refused with a message in the user's language, and then nothing is
// changed.
#include <QString>

class QTextCursor;
class QTextDocument;

namespace richtext {

struct RtfLoadResult {
    enum class Kind { Rtf, PlainText, Error };
    Kind kind = Kind::Error;
    QString error;   // the user's message, for Kind::Error
    bool ok() const { return kind != Kind::Error; }
};

// Replaces the document's content with the RTF's (or with the text itself when it is not
// RTF). On an error the document keeps its content.
RtfLoadResult loadRtf(QTextDocument& document, const QString& rtf);

// Inserts the RTF's content at the cursor, the way an editor pastes it: a document that
// ends with a paragraph mark leaves the cursor on a new paragraph, so that documents
// inserted one after another each begin on a line of their own.
RtfLoadResult insertRtf(QTextCursor& cursor, const QString& rtf);

// The document as RTF: Windows-1252 with \'hh, \uN for other characters, one font table
// and one colour table; what the subset does not hold (images, lists, tables' borders)
// is left out, their text kept.
QString toRtf(const QTextDocument& document);

// The text of an RTF document, trimmed: paragraphs and line breaks as "\n", hidden text
// and skipped destinations left out. Text that is not RTF is returned trimmed. On an
// error the result is empty and *error (when given) holds the message.
QString rtfToPlainText(const QString& rtf, QString* error = nullptr);

}  // namespace richtext
