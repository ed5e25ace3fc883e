#pragma once
// Builds the syntax tree of a script from its tokens: the optional program header and
// uses clause (accepted anywhere between declarations, because field code follows the
// user-function prefix), const/type/var sections, functions and procedures, and an
// optional main block. It checks only the grammar; names and types are the compiler's.
// Nesting deeper than a fixed limit is refused, and so is an expression whose tree would be
// higher than another (a chain of thousands of one operator), so that a hostile text
// cannot exhaust the stack here or in any later pass over the tree.
#include "engine/script/ast.h"
#include "engine/script/lexer.h"

namespace script {

struct ParseError {
    int offset = 0;
    QString mensagem;
};

// On failure returns false and fills the error (offset into the text of the tokens).
// 'fonte' is the text the tokens were cut from (types are kept as written).
bool Analisar(const QString& fonte, const std::vector<Token>& tokens, ast::Program& programa, ParseError& erro);

// A single routine heading as registered for the script functions, for example
// "function fStrZeroStr(_AText: String; _AQuant: Integer): String;".
bool AnalisarCabecalho(const QString& texto, ast::Heading& cabecalho, ParseError& erro);

}   // namespace script
