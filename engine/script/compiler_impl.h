#pragma once
// The semantic pass: walks the syntax tree once, resolves every name to a slot, a
// constant, a type or a routine, checks and converts types, and builds the executable
// tree. Internal to the script library (see script_program.h for its public face).
#include "engine/script/ast.h"
#include "engine/script/nodes.h"
#include "engine/script/script_program.h"
#include "engine/script/symbols.h"

namespace script {

// The syntax tree's names, as the two halves of the semantic pass use them.
using ast::CaseBranch;
using ast::ConstDecl;
using ast::Decl;
using ast::ExceptHandler;
using ast::Expr;
using ast::ExprKind;
using ast::FieldDecl;
using ast::Heading;
using ast::Op;
using ast::ParamGroup;
using ast::ParamMode;
using ast::Program;
using ast::RoutineDecl;
using ast::Stmt;
using ast::StmtKind;
using ast::TypeDecl;
using ast::TypeKind;
using ast::TypeRef;
using ast::UsesDecl;
using ast::VarDecl;

struct FalhaCompilacao {
    int offset;
    QString mensagem;
};

class Compilador {
public:
    Compilador(const OpcoesCompilacao& opcoes, CompiledProgram& programa);
    void compilar(const ast::Program& p);

    // Used by the intrinsics (compiler_intrinsics.cpp).
    [[noreturn]] void erro(int pos, const QString& mensagem) const { throw FalhaCompilacao{pos, mensagem}; }
    ExprP expr(const ast::Expr& e, const TypeInfo* esperado = nullptr);
    ExprP converter(ExprP e, const TypeInfo* destino, int pos);
    bool conversivel(const ExprNode& e, const TypeInfo* destino) const;
    ExprP dobrar(ExprP e);
    ExprP alvo(const ast::Expr& e, bool paraVar);   // an assignable expression
    const TypeInfo* tipoConjuntoDe(const TypeInfo* elemento);
    bool dentroDeLaco() const { return ctx_ && ctx_->lacos > 0; }
    const Simbolo* simbolo(const QString& upper) const { return buscar(upper); }
    Routine* rotinaAtual() const { return ctx_ ? ctx_->rotina : nullptr; }

private:
    struct Contexto {
        Routine* rotina = nullptr;
        Escopo* escopo = nullptr;
        int proximoSlot = 0;
        std::vector<const TypeInfo*> tiposLocais;   // types of the regs after the parameters
        int lacos = 0;
    };

    Escopo* escopoAtual() { return ctx_ ? ctx_->escopo : &global_; }
    const Simbolo* buscar(const QString& upper) const
    {
        return ctx_ ? ctx_->escopo->buscar(upper) : global_.buscar(upper);
    }
    void declarar(Escopo& escopo, const QString& nome, int pos, Simbolo s);
    TypeInfo* novoTipo();

    // declarations
    void declUses(const ast::UsesDecl& d);
    void declConst(const ast::ConstDecl& d);
    void declTipo(const ast::TypeDecl& d);
    void declVar(const ast::VarDecl& d);
    void declRotina(const ast::RoutineDecl& d);
    void cabecalho(const ast::Heading& h, Routine& r);
    bool mesmoCabecalho(const Routine& a, const Routine& b) const;
    void corpo(Routine& r, const std::vector<ast::Decl>& locais, const ast::Stmt& corpo);
    const TypeInfo* tipo(const ast::TypeRef& t);
    const TypeInfo* tipoOrdinal(const ast::TypeRef& t);
    Value constante(const ast::Expr& e, const TypeInfo*& tipo);

    // statements
    StmtP instr(const ast::Stmt& s);
    StmtP bloco(const std::vector<ast::StmtP>& lista, int pos);
    StmtP atribuicao(const ast::Stmt& s);
    StmtP chamadaInstr(const ast::Stmt& s);
    StmtP instrCase(const ast::Stmt& s);
    StmtP instrFor(const ast::Stmt& s);
    StmtP instrTry(const ast::Stmt& s);
    StmtP instrRaise(const ast::Stmt& s);
    int novoSlotLocal(const TypeInfo* t);

    // expressions
    ExprP nome(const ast::Expr& e);
    ExprP chamada(const ast::Expr& e, bool instrucao);
    ExprP chamarRotinas(const Simbolo& s, const std::vector<ast::ExprP>& args, int pos, bool instrucao);
    ExprP moldar(const TypeInfo* t, const std::vector<ast::ExprP>& args, int pos);
    ExprP indice(const ast::Expr& e);
    ExprP campo(const ast::Expr& e);
    ExprP colchetes(const ast::Expr& e, const TypeInfo* esperado);
    ExprP unario(const ast::Expr& e);
    ExprP binario(const ast::Expr& e);
    ExprP binario(const ast::Expr& e, ExprP a);   // with its left operand compiled
    ExprP comparar(CmpOp op, ExprP a, ExprP b, int pos);

    const OpcoesCompilacao& opcoes_;
    CompiledProgram& prog_;
    Escopo global_;
    std::vector<std::unique_ptr<Escopo>> escopos_;
    Contexto* ctx_ = nullptr;
    QHash<const TypeInfo*, const TypeInfo*> conjuntos_;
};

// The built-ins the compiler resolves by argument types (compiler_intrinsics.cpp).
ExprP CompilarIntrinseca(Compilador& c, Intrinseca id, const std::vector<ast::ExprP>& args, int pos, bool instrucao);
StmtP CompilarInstrucaoIntrinseca(Compilador& c, Intrinseca id, const std::vector<ast::ExprP>& args, int pos);

}   // namespace script
