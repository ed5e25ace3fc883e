#pragma once
// Whole-word search and replacement for fReplaceWords: words are delimited by tab, line
// feed, carriage return, blank, "!", "(", ")", ",", "." and "?" only; with ignore case
// only the letters A to Z are folded. The replacement makes one pass over the text and
// never searches the text it has inserted.
// (The knowledge-base routines keep the same search for variable substitution; when they
// land in common/, fReplaceWords should call theirs.)
#include <QString>

namespace script {

// Finds the first whole-word occurrence; positions count from 1.
bool LocalizarPalavra(const QString& texto, const QString& palavra, bool ignorarCaixa, int& fim, int& inicio);
QString SubstituirPalavra(const QString& texto, const QString& palavra, const QString& novo, bool todas,
                          bool ignorarCaixa);
// StringReplace: plain substring replacement (full Unicode case folding with ignore case).
QString SubstituirTexto(const QString& texto, const QString& antigo, const QString& novo, bool todas,
                        bool ignorarCaixa);

}   // namespace script
