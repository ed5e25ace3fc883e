#pragma once
// Project documents and standard documents are stored as RTF. A document stored by an
// earlier version in its word processor's own format ("WPTOOLS", tag-based text) cannot
// be edited here: it is recognised, and its readable text extracted, so that it can be
// shown without being lost. Text only, no Gui.
#include <QString>

// True when the stored text is neither empty nor RTF.
bool DocumentoFormatoAntigo(const QString& armazenado);

// The readable text of a document in the old format: tags left out (paragraph and line
// tags as line breaks), entities decoded, runs of blank lines shortened, trimmed. A text
// without tags is returned trimmed.
QString TextoLegivelDocumentoAntigo(const QString& armazenado);
