#pragma once
// Cuts script text into tokens. Names are compared without regard to case (each token
// carries its upper-case form); comments are { }, (* *) and // to the end of the line;
// strings are 'quoted' with '' for a quote, joined with #13 / #$0D character codes; a
// lone CR, a lone LF and CR LF each end one line. Every token knows its offset, line and
// column (from 1) in the text it was cut from.
#include <QString>
#include <vector>

namespace script {

enum class Tok : unsigned char {
    End, Ident, Int, Float, Str,
    // symbols
    Plus, Minus, Star, Slash, Eq, Ne, Lt, Le, Gt, Ge, Assign, Colon, Semi, Comma, Dot, DotDot,
    LParen, RParen, LBracket, RBracket, Caret, At,
    // reserved words
    KwAnd, KwArray, KwAs, KwAsm, KwBegin, KwCase, KwClass, KwConst, KwConstructor, KwDestructor, KwDiv, KwDo,
    KwDownto, KwElse, KwEnd, KwExcept, KwExports, KwFile, KwFinalization, KwFinally, KwFor, KwFunction, KwGoto,
    KwIf, KwImplementation, KwIn, KwInherited, KwInitialization, KwInterface, KwIs, KwLabel, KwLibrary, KwMod,
    KwNil, KwNot, KwObject, KwOf, KwOr, KwPacked, KwProcedure, KwProgram, KwProperty, KwRaise, KwRecord,
    KwRepeat, KwResourcestring, KwSet, KwShl, KwShr, KwThen, KwThreadvar, KwTo, KwTry, KwType, KwUnit, KwUntil,
    KwUses, KwVar, KwWhile, KwWith, KwXor,
};

struct Token {
    Tok tipo = Tok::End;
    int offset = 0;      // in the whole text
    int linha = 1;
    int coluna = 1;
    int fim = 0;         // offset just after the token
    QString texto;       // as written (names), or the string's value (Str)
    QString upper;       // names in upper case
    qint64 inteiro = 0;
    double real = 0;
};

struct LexError {
    int offset = 0;
    int linha = 1;
    int coluna = 1;
    QString mensagem;
};

// Cuts the whole text; on failure returns false and fills the error.
bool Tokenizar(const QString& texto, std::vector<Token>& tokens, LexError& erro);

// The name of a token kind for messages ("';'", "begin", "identificador").
QString DescreverToken(Tok tipo);

}   // namespace script
