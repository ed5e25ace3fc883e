#pragma once
// The syntax tree the parser builds and the compiler walks once. Nothing here is typed
// or resolved; every node keeps the offset of its first token for messages.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace script::ast {

struct Expr;
struct Stmt;
struct TypeRef;
using ExprP = std::unique_ptr<Expr>;
using StmtP = std::unique_ptr<Stmt>;
using TypeP = std::unique_ptr<TypeRef>;

enum class ExprKind { Int, Float, Str, Name, Nil, Unary, Binary, Call, Index, Field, Brackets, Range };

// Operators of Unary and Binary nodes.
enum class Op { Add, Sub, Mul, Div, IntDiv, Mod, And, Or, Xor, Shl, Shr, Eq, Ne, Lt, Le, Gt, Ge, In, Not, Neg, Pos };

struct Expr {
    ExprKind kind;
    int pos = 0;
    Op op = Op::Add;
    qint64 inteiro = 0;
    double real = 0;
    QString texto;   // string value, or a name as written
    QString upper;   // a name in upper case
    ExprP a, b;      // operands; callee of Call; base of Index/Field; bounds of Range
    std::vector<ExprP> lista;   // arguments, indices, elements of [ ]
    bool comParenteses = false; // a Call written with ( ), even empty
    int altura = 1;             // levels of the tree below and including this node (the parser bounds it)
};

enum class StmtKind { Empty, Assign, Call, Compound, If, Case, For, While, Repeat, TryExcept, TryFinally, Raise };

struct CaseBranch {
    int pos = 0;
    std::vector<ExprP> rotulos;   // constants or Range nodes
    StmtP corpo;
};

struct ExceptHandler {
    int pos = 0;
    QString variavel;     // empty when the handler names no variable
    int posVariavel = 0;
    QString tipo;         // as written
    int posTipo = 0;
    StmtP corpo;
};

struct Stmt {
    StmtKind kind;
    int pos = 0;
    ExprP a, b, c;       // Assign: target, value; If/While/Repeat: condition; For: variable, start, end; Case: selector
    StmtP s1, s2;        // If: then, else; For/While: body
    bool downto = false;
    std::vector<StmtP> lista;      // Compound, Repeat and try bodies
    std::vector<StmtP> lista2;     // except part without handlers, finally part, case else part
    std::vector<CaseBranch> ramos;
    std::vector<ExceptHandler> tratadores;
    bool temElse = false;          // case ... else, except ... else
};

enum class TypeKind { Named, Array, DynArray, Record, Enum, Set, Subrange };

struct FieldDecl {
    QStringList nomes;
    std::vector<int> posicoes;
    TypeP tipo;
};

struct TypeRef {
    TypeKind kind;
    int pos = 0;
    QString nome;            // Named: as written
    QString escrito;         // the whole type as written in the text
    std::vector<TypeP> dimensoes;   // Array: one ordinal type (often a Subrange) per dimension
    TypeP elemento;          // Array, DynArray, Set
    std::vector<FieldDecl> campos;  // Record
    QStringList nomesEnum;   // Enum
    std::vector<int> posicoesEnum;
    ExprP baixo, alto;       // Subrange
};

enum class ParamMode { Valor, Const, Var, Out };

struct ParamGroup {
    ParamMode modo = ParamMode::Valor;
    QStringList nomes;
    std::vector<int> posicoes;
    TypeP tipo;              // none: an untyped parameter (refused by the compiler)
};

struct Heading {
    int pos = 0;             // the word function/procedure
    bool funcao = false;
    QString nome;
    int posNome = 0;
    bool temListaParametros = false;
    std::vector<ParamGroup> parametros;
    TypeP resultado;         // none for a procedure
};

struct ConstDecl {
    int pos = 0;
    QString nome;
    TypeP tipo;              // a typed constant when present
    ExprP valor;
};

struct TypeDecl {
    int pos = 0;
    QString nome;
    TypeP tipo;
};

struct VarDecl {
    QStringList nomes;
    std::vector<int> posicoes;
    TypeP tipo;
    ExprP inicial;
};

struct Decl;

struct RoutineDecl {
    Heading cabecalho;
    bool forward = false;
    std::vector<Decl> locais;
    StmtP corpo;
};

struct UsesDecl {
    QStringList unidades;
    std::vector<int> posicoes;
};

struct Decl {
    enum class Kind { Const, Type, Var, Routine, Uses } kind;
    std::unique_ptr<ConstDecl> constante;
    std::unique_ptr<TypeDecl> tipo;
    std::unique_ptr<VarDecl> variavel;
    std::unique_ptr<RoutineDecl> rotina;
    std::unique_ptr<UsesDecl> uses;
};

struct Program {
    std::vector<Decl> declaracoes;
    StmtP principal;         // the main block, compiled and never run
};

}   // namespace script::ast
