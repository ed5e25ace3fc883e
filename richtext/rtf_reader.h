#pragma once
// Reads an RTF document into its paragraphs, runs and tables (rtf_content.h). The subset
// kept: fonts, sizes, bold, italic, underline, strike, colours, paragraphs and their
// alignment, indents, spacing and tab stops, \'hh in the font's or document's code page,
// \uN with its fallback skipped, and the special characters (\line, \tab, quotes,
// dashes). Pictures, objects, headers, style sheets, document information and every
// destination marked \* are skipped with their content; the text around them is kept.
// Unknown control words are ignored.
//
// The reader never throws and never recurses: a truncated document ends where it ends,
// unbalanced braces are tolerated, and only a document nested deeper than any real one
// is refused, with a message.
#include "richtext/rtf_content.h"

#include <QString>
#include <QStringView>

namespace richtext {

struct RtfReadResult {
    bool ok = false;
    QString error;          // the user's message when !ok
    RtfContent content;
};

// Whether the text is an RTF document: "{\rtf" after any leading blanks.
bool looksLikeRtf(QStringView text);

RtfReadResult readRtf(QStringView text);

}  // namespace richtext
