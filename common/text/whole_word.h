#pragma once
// Whole-word search and replacement, on which the substitution of "@" variables rests
// (and the script function fReplaceWords). A word is whole when the character before it
// (unless it starts the text) and the one after it (unless it ends the text) are word
// delimiters: tab, line feed, carriage return, blank, "!", "(", ")", ",", "." and "?".
// Nothing else delimits, in particular not ";", "=", "'", "+", "-" or "@". Positions
// count from 1. One pass over the text; inserted text is never searched again.
#include <QFlags>
#include <QString>
#include <optional>

enum TReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
Q_DECLARE_FLAGS(TReplaceFlags, TReplaceFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TReplaceFlags)

bool EhDelimitadorPalavra(QChar c);

// Finds the first whole-word occurrence of the word. With rfIgnoreCase both texts are
// compared with the letters A to Z lower-cased. An empty word is never found. On success
// AInicio and AFim are the positions of the first and the last character.
bool LocalizarPalavra(const QString& ATexto, const QString& APalavra, TReplaceFlags AOpcoes, int& AFim, int& AInicio);

// Replaces the first whole-word occurrence, or every one with rfReplaceAll. After a
// replacement the search goes on in the rest of the text as at the start of a text.
QString SubstituirPalavra(const QString& ATexto, const QString& APalavra, const QString& ANovoTexto,
                          TReplaceFlags AOpcoes);

// The same, but nothing when the result would hold more than ALimite characters: the
// result is never built past the limit, however often the word occurs.
std::optional<QString> SubstituirPalavraLimitada(const QString& ATexto, const QString& APalavra,
                                                 const QString& ANovoTexto, TReplaceFlags AOpcoes, qsizetype ALimite);
