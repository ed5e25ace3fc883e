/*
 * Recursive-descent parser that turns a token vector into an ast Program, or into a lone routine
 * Heading. Analisador walks the tokens with one index and one token of lookahead, building
 * declarations, types, statements and expressions top-down. Expressions go through four precedence
 * levels: relational (expressao), additive (expressaoSimples), multiplicative (termo) and
 * unary/primary (fator, designador). Every error throws Falha, which Analisar and
 * AnalisarCabecalho catch and copy into ParseError. Two limits guard later recursive passes: a
 * nesting depth counted by Nivel and an expression-tree height computed by medir.
 */
#include "engine/script/parser.h"

namespace script {

using namespace ast;

namespace {

// Limit on nested parser calls counted by Nivel: each type, statement, expression, factor and
// designator suffix step being parsed adds one while it is open.
constexpr int kProfundidadeMaxima = 200;
// Operator chains ("a + b + c ...") and designator chains ("a.b[1](2)...") are read in a
// loop, but they build a tree as deep as they are long, and every later pass (semantic
// pass, folding, evaluation, destruction) recurses over it: the height of an expression
// tree is bounded too, far above what real field code writes.
constexpr int kAlturaMaximaExpressao = 1000;

// Thrown by falhar and caught only in Analisar and AnalisarCabecalho; offset is a position in the
// source text, taken from a token.
struct Falha {
    int offset;
    QString mensagem;
};

// Holds the cursor i_ into the token vector and the current nesting depth; an instance parses once
// and is discarded.
class Analisador {
public:
    // Keeps references to the tokens and the source, so both must outlive the parser; with no
    // source, every TypeRef::escrito stays empty.
    explicit Analisador(const std::vector<Token>& t, const QString* fonte = nullptr) : t_(t), fonte_(fonte) {}

    // Accepts program, uses, const, type, var and routine sections in any order and any number,
    // until begin or the last token, Tok::End. Without begin, p.principal is left as it was.
    void programa(Program& p)
    {
        bool temPrograma = false;
        while (true) {
            switch (atual().tipo) {
            case Tok::KwProgram: {
                // A second program header is an error; the name of the first one is read and
                // discarded.
                if (temPrograma)
                    falhar(atual().offset, QStringLiteral("Cabeçalho program repetido"));
                temPrograma = true;
                avancar();
                esperarNome();
                esperar(Tok::Semi);
                break;
            }
            case Tok::KwUses: {
                Decl d;
                d.kind = Decl::Kind::Uses;
                d.uses = std::make_unique<UsesDecl>();
                avancar();
                // Unit names and their offsets are pushed in step, so posicoes[i] is the position
                // of unidades[i].
                do {
                    d.uses->posicoes.push_back(atual().offset);
                    d.uses->unidades << esperarNome();
                } while (aceitar(Tok::Comma));
                esperar(Tok::Semi);
                p.declaracoes.push_back(std::move(d));
                break;
            }
            case Tok::KwConst: secaoConst(p.declaracoes); break;
            case Tok::KwType: secaoType(p.declaracoes); break;
            case Tok::KwVar: secaoVar(p.declaracoes); break;
            case Tok::KwFunction:
            // true marks a global routine; rotina refuses nested ones.
            case Tok::KwProcedure: p.declaracoes.push_back(rotina(true)); break;
            case Tok::KwBegin: {
                p.principal = composto();
                // The main block ends with "end." (or ";" or the end of the text); the rest is not read.
                if (!aceitar(Tok::Dot))
                    aceitar(Tok::Semi);
                // Returning here leaves any tokens after "end." unread, so trailing text is not
                // checked.
                return;
            }
            case Tok::End: return;
            // Any other token fails, with a specific message for known unsupported features.
            default: naoSuportadoOuEsperado(QStringLiteral("uma declaração"));
            }
        }
    }

    // Parses a routine heading such as "function F(a: Integer): Integer;" and requires that
    // nothing but the end of the text follows the closing ';'.
    void cabecalhoSozinho(Heading& h)
    {
        h = cabecalho();
        if (atual().tipo != Tok::End)
            esperado(QStringLiteral("fim do texto"));
    }

private:
    // ---- tokens ---------------------------------------------------------------------
    const Token& atual() const { return t_[i_]; }
    // Clamped to the last token, so lookahead at the end of the text sees that token again instead
    // of reading past the vector.
    const Token& proximo() const { return t_[std::min(i_ + 1, t_.size() - 1)]; }
    // Never moves past the last token, so the parser can ask for atual() after the end of the text
    // without going out of bounds.
    void avancar()
    {
        if (i_ + 1 < t_.size())
            ++i_;
    }
    bool aceitar(Tok tipo)
    {
        if (atual().tipo != tipo)
            return false;
        avancar();
        return true;
    }
    // Marked [[noreturn]] so the error branches of switches that return values need no dummy
    // return.
    [[noreturn]] void falhar(int offset, const QString& mensagem) { throw Falha{offset, mensagem}; }
    [[noreturn]] void esperado(const QString& oque)
    {
        falhar(atual().offset,
               QStringLiteral("Esperado %1, mas encontrado %2").arg(oque, DescreverEncontrado(atual())));
    }
    // Identifiers are shown with their own spelling in quotes; every other token uses its generic
    // description.
    static QString DescreverEncontrado(const Token& tk)
    {
        if (tk.tipo == Tok::Ident)
            return QStringLiteral("'%1'").arg(tk.texto);
        return DescreverToken(tk.tipo);
    }
    void esperar(Tok tipo)
    {
        if (!aceitar(tipo))
            esperado(DescreverToken(tipo));
    }
    // Returns the spelling as written; the upper field of the token is read separately by callers
    // that need it.
    QString esperarNome()
    {
        if (atual().tipo != Tok::Ident)
            esperado(QStringLiteral("identificador"));
        QString nome = atual().texto;
        avancar();
        return nome;
    }
    // Compares the token's upper field with the literal, so callers pass uppercase words. OUT, ON
    // and OTHERWISE stay ordinary identifiers and are matched as words only where this is called.
    bool ehNome(const char* upper) const
    {
        return atual().tipo == Tok::Ident && atual().upper == QLatin1String(upper);
    }
    // Each case throws, so control never falls from one case into the next; tokens not listed get
    // the generic "Esperado ..." message.
    [[noreturn]] void naoSuportadoOuEsperado(const QString& oque)
    {
        switch (atual().tipo) {
        case Tok::KwClass:
        case Tok::KwObject:
        case Tok::KwInterface:
        case Tok::KwConstructor:
        case Tok::KwDestructor:
        case Tok::KwProperty:
        case Tok::KwInherited:
            falhar(atual().offset, QStringLiteral("Classes e objetos não são suportados"));
        case Tok::KwWith: falhar(atual().offset, QStringLiteral("A instrução with não é suportada"));
        case Tok::KwGoto:
        case Tok::KwLabel: falhar(atual().offset, QStringLiteral("Rótulos e goto não são suportados"));
        case Tok::KwAsm: falhar(atual().offset, QStringLiteral("Código assembler não é suportado"));
        case Tok::KwUnit:
        case Tok::KwLibrary:
        case Tok::KwImplementation:
        case Tok::KwInitialization:
        case Tok::KwFinalization:
        case Tok::KwExports:
            falhar(atual().offset, QStringLiteral("Units e bibliotecas não são suportadas"));
        case Tok::KwFile: falhar(atual().offset, QStringLiteral("Arquivos não são suportados"));
        case Tok::Caret:
        case Tok::At: falhar(atual().offset, QStringLiteral("Ponteiros não são suportados"));
        default: esperado(oque);
        }
    }

    // RAII guard: the constructor raises profundidade_ and fails past kProfundidadeMaxima, and the
    // destructor lowers it again, also while a Falha unwinds.
    struct Nivel {
        Analisador& a;
        explicit Nivel(Analisador& an) : a(an)
        {
            if (++a.profundidade_ > kProfundidadeMaxima)
                a.falhar(a.atual().offset, QStringLiteral("Código aninhado demais"));
        }
        ~Nivel() { --a.profundidade_; }
    };

    // Source slice between two offsets with whitespace runs collapsed, used as the written form of
    // a type; empty without a source.
    QString textoEntre(int inicio, int fim) const
    {
        return fonte_ ? fonte_->mid(inicio, fim - inicio).simplified() : QString();
    }

    // ---- declarations ---------------------------------------------------------------
    void secaoConst(std::vector<Decl>& destino)
    {
        // Skips "const"; declarations then repeat while the next token is an identifier, so the
        // section ends at the first keyword.
        avancar();
        do {
            Decl d;
            d.kind = Decl::Kind::Const;
            d.constante = std::make_unique<ConstDecl>();
            d.constante->pos = atual().offset;
            d.constante->nome = esperarNome();
            // Optional type for a typed constant, as in "C: Integer = 5;".
            if (aceitar(Tok::Colon))
                d.constante->tipo = tipo();
            esperar(Tok::Eq);
            d.constante->valor = expressao();
            esperar(Tok::Semi);
            destino.push_back(std::move(d));
        } while (atual().tipo == Tok::Ident);
    }

    void secaoType(std::vector<Decl>& destino)
    {
        // Skips "type"; one TypeDecl per "Name = type;", repeating while an identifier follows.
        avancar();
        do {
            Decl d;
            d.kind = Decl::Kind::Type;
            d.tipo = std::make_unique<TypeDecl>();
            d.tipo->pos = atual().offset;
            d.tipo->nome = esperarNome();
            esperar(Tok::Eq);
            d.tipo->tipo = tipo();
            esperar(Tok::Semi);
            destino.push_back(std::move(d));
        } while (atual().tipo == Tok::Ident);
    }

    void secaoVar(std::vector<Decl>& destino)
    {
        // Skips "var"; "a, b: Integer = 0;" gives one VarDecl with two names sharing the type and
        // the initial value.
        avancar();
        do {
            Decl d;
            d.kind = Decl::Kind::Var;
            d.variavel = std::make_unique<VarDecl>();
            do {
                d.variavel->posicoes.push_back(atual().offset);
                d.variavel->nomes << esperarNome();
            } while (aceitar(Tok::Comma));
            esperar(Tok::Colon);
            d.variavel->tipo = tipo();
            if (aceitar(Tok::Eq))
                d.variavel->inicial = expressao();
            esperar(Tok::Semi);
            destino.push_back(std::move(d));
        } while (atual().tipo == Tok::Ident);
    }

    // Expects the cursor on function or procedure; funcao is true only for function.
    Heading cabecalho()
    {
        Heading h;
        h.pos = atual().offset;
        h.funcao = atual().tipo == Tok::KwFunction;
        avancar();
        h.posNome = atual().offset;
        h.nome = esperarNome();
        // A dotted name such as "T.M" is a method of a class and is refused.
        if (atual().tipo == Tok::Dot)
            falhar(atual().offset, QStringLiteral("Classes e objetos não são suportados"));
        // temListaParametros tells "F()" apart from "F" with no list.
        if (aceitar(Tok::LParen)) {
            h.temListaParametros = true;
            if (!aceitar(Tok::RParen)) {
                do {
                    ParamGroup g;
                    if (aceitar(Tok::KwVar))
                        g.modo = ParamMode::Var;
                    else if (aceitar(Tok::KwConst))
                        g.modo = ParamMode::Const;
                    else if (ehNome("OUT") && proximo().tipo == Tok::Ident) {
                        g.modo = ParamMode::Out;
                        avancar();
                    }
                    do {
                        g.posicoes.push_back(atual().offset);
                        g.nomes << esperarNome();
                    } while (aceitar(Tok::Comma));
                    // The type is optional for untyped parameters; tipo(true) allows "array of
                    // const".
                    if (aceitar(Tok::Colon))
                        g.tipo = tipo(true);
                    if (atual().tipo == Tok::Eq)
                        falhar(atual().offset, QStringLiteral("Valores padrão de parâmetros não são suportados"));
                    h.parametros.push_back(std::move(g));
                } while (aceitar(Tok::Semi));
                esperar(Tok::RParen);
            }
        }
        if (aceitar(Tok::Colon)) {
            if (!h.funcao)
                falhar(t_[i_ - 1].offset, QStringLiteral("Uma procedure não tem tipo de resultado"));
            h.resultado = tipo();
        }
        esperar(Tok::Semi);
        return h;
    }

    // Nested routines fail here at once, before their heading is read.
    Decl rotina(bool global)
    {
        if (!global)
            falhar(atual().offset, QStringLiteral("Rotinas aninhadas não são suportadas"));
        Decl d;
        d.kind = Decl::Kind::Routine;
        d.rotina = std::make_unique<RoutineDecl>();
        RoutineDecl& r = *d.rotina;
        r.cabecalho = cabecalho();
        // Calling conventions and the like are accepted and mean nothing here.
        while (atual().tipo == Tok::Ident) {
            const QString& u = atual().upper;
            if (u == QLatin1String("FORWARD")) {
                r.forward = true;
            } else if (u != QLatin1String("REGISTER") && u != QLatin1String("STDCALL") && u != QLatin1String("CDECL")
                       && u != QLatin1String("PASCAL") && u != QLatin1String("SAFECALL") && u != QLatin1String("INLINE")) {
                if (u == QLatin1String("OVERLOAD"))
                    falhar(atual().offset, QStringLiteral("Sobrecarga de rotinas não é suportada"));
                if (u == QLatin1String("EXTERNAL"))
                    falhar(atual().offset, QStringLiteral("Rotinas externas não são suportadas"));
                break;
            }
            avancar();
            esperar(Tok::Semi);
        }
        // A forward declaration has no local sections and no body.
        if (r.forward)
            return d;
        // continue re-enters the switch for another section; on begin the switch's break reaches
        // the loop's break.
        while (true) {
            switch (atual().tipo) {
            case Tok::KwConst: secaoConst(r.locais); continue;
            case Tok::KwType: secaoType(r.locais); continue;
            case Tok::KwVar: secaoVar(r.locais); continue;
            case Tok::KwFunction:
            // rotina(false) always fails, which gives nested routines their own message.
            case Tok::KwProcedure: rotina(false); continue;
            case Tok::KwBegin: break;
            default: naoSuportadoOuEsperado(QStringLiteral("'begin'"));
            }
            break;
        }
        r.corpo = composto();
        // A routine body ends with ';', unlike the main block, which ends with '.'.
        esperar(Tok::Semi);
        return d;
    }

    // ---- types ----------------------------------------------------------------------
    TypeP tipo(bool parametro = false)
    {
        // Types nest (array of record of array ...), so each one counts toward the depth limit.
        Nivel nivel(*this);
        const int inicio = atual().offset;
        TypeP t = std::make_unique<TypeRef>();
        t->pos = inicio;
        // packed is accepted and has no effect on the TypeRef.
        aceitar(Tok::KwPacked);
        switch (atual().tipo) {
        case Tok::KwArray: {
            avancar();
            // "array[...] of" is a static array with one ordinal type per dimension, e.g.
            // "array[1..3, Byte]" gives two; without brackets it is a dynamic array.
            if (aceitar(Tok::LBracket)) {
                t->kind = TypeKind::Array;
                do {
                    t->dimensoes.push_back(tipoOrdinal());
                } while (aceitar(Tok::Comma));
                esperar(Tok::RBracket);
            } else {
                t->kind = TypeKind::DynArray;
            }
            esperar(Tok::KwOf);
            // Only a dynamic-array parameter may be "array of const"; it becomes an array of the
            // named type Variant whose written form is "const".
            if (parametro && t->kind == TypeKind::DynArray && atual().tipo == Tok::KwConst) {
                // "array of const": an open array of Variants.
                t->elemento = std::make_unique<TypeRef>();
                t->elemento->kind = TypeKind::Named;
                t->elemento->pos = atual().offset;
                t->elemento->nome = QStringLiteral("Variant");
                t->elemento->escrito = QStringLiteral("const");
                avancar();
            } else {
                t->elemento = tipo();
            }
            break;
        }
        case Tok::KwRecord: {
            avancar();
            t->kind = TypeKind::Record;
            // Field groups repeat while an identifier starts one; the loop also ends when no ';'
            // follows a field, so a ';' before end is optional.
            while (atual().tipo == Tok::Ident) {
                FieldDecl f;
                do {
                    f.posicoes.push_back(atual().offset);
                    f.nomes << esperarNome();
                } while (aceitar(Tok::Comma));
                esperar(Tok::Colon);
                f.tipo = tipo();
                t->campos.push_back(std::move(f));
                if (!aceitar(Tok::Semi))
                    break;
            }
            // A case part inside a record is a variant record, refused.
            if (atual().tipo == Tok::KwCase)
                falhar(atual().offset, QStringLiteral("Registros variantes não são suportados"));
            esperar(Tok::KwEnd);
            break;
        }
        case Tok::KwSet:
            avancar();
            esperar(Tok::KwOf);
            t->kind = TypeKind::Set;
            t->elemento = tipoOrdinal();
            break;
        case Tok::LParen:
            avancar();
            t->kind = TypeKind::Enum;
            do {
                t->posicoesEnum.push_back(atual().offset);
                t->nomesEnum << esperarNome();
                // Explicit ordinal values such as "(A = 1)" are refused.
                if (atual().tipo == Tok::Eq)
                    falhar(atual().offset, QStringLiteral("Valores explícitos em enumerações não são suportados"));
            } while (aceitar(Tok::Comma));
            esperar(Tok::RParen);
            break;
        case Tok::Ident:
            // An identifier followed by .., +, - or * starts a constant bound of a subrange, as in
            // "N..M" or "N+1..M", so it falls through to the subrange case.
            if (proximo().tipo != Tok::DotDot && proximo().tipo != Tok::Plus && proximo().tipo != Tok::Minus
                && proximo().tipo != Tok::Star) {
                t->kind = TypeKind::Named;
                t->nome = atual().texto;
                avancar();
                // string[N]: the length means nothing here.
                if (t->nome.compare(QLatin1String("string"), Qt::CaseInsensitive) == 0 && aceitar(Tok::LBracket)) {
                    expressao();
                    esperar(Tok::RBracket);
                }
                break;
            }
            [[fallthrough]];
        default: {
            // Pointer, class, file and procedural types get their specific message.
            if (atual().tipo == Tok::Caret || atual().tipo == Tok::At || atual().tipo == Tok::KwClass
                || atual().tipo == Tok::KwFile || atual().tipo == Tok::KwFunction || atual().tipo == Tok::KwProcedure)
                naoSuportadoOuEsperado(QStringLiteral("um tipo"));
            t->kind = TypeKind::Subrange;
            // Bounds are simple expressions: in "const C: 0..9 = 5;" a full expression would read
            // "9 = 5" as a comparison and swallow the initial value.
            t->baixo = expressaoSimples();
            esperar(Tok::DotDot);
            t->alto = expressaoSimples();
            break;
        }
        }
        // The written form spans from the first token of the type to the end of the last token
        // consumed.
        t->escrito = textoEntre(inicio, t_[i_ - 1].fim);
        return t;
    }

    // An index type or set element type: a subrange or the name of an ordinal type.
    TypeP tipoOrdinal()
    {
        // An opening '(' is an enumeration and goes to tipo; otherwise the first expression is a
        // subrange bound or the name of an ordinal type, as in "set of Char".
        const int inicio = atual().offset;
        if (atual().tipo == Tok::LParen) {
            return tipo();
        }
        ExprP primeiro = expressaoSimples();
        TypeP t = std::make_unique<TypeRef>();
        t->pos = inicio;
        if (aceitar(Tok::DotDot)) {
            t->kind = TypeKind::Subrange;
            t->baixo = std::move(primeiro);
            t->alto = expressaoSimples();
        } else if (primeiro->kind == ExprKind::Name) {
            t->kind = TypeKind::Named;
            t->nome = primeiro->texto;
        } else {
            // Anything else, such as "array[5]", is neither a subrange nor a type name.
            falhar(inicio, QStringLiteral("Esperado um tipo ordinal"));
        }
        t->escrito = textoEntre(inicio, t_[i_ - 1].fim);
        return t;
    }

    // ---- statements -----------------------------------------------------------------
    StmtP composto()
    {
        auto s = std::make_unique<Stmt>();
        s->kind = StmtKind::Compound;
        s->pos = atual().offset;
        esperar(Tok::KwBegin);
        // Statements run until end; the closing keyword is consumed by the caller's esperar.
        listaInstrucoes(s->lista, Tok::KwEnd);
        esperar(Tok::KwEnd);
        return s;
    }

    // Reads statements separated by ';' until one of up to three end tokens. Tok::End in fim2/fim3
    // means "no token", so the end of the text never ends a list. Since instrucao yields an Empty
    // statement on a terminator, "begin x := 1; end" gives [Assign, Empty].
    void listaInstrucoes(std::vector<StmtP>& destino, Tok fim1, Tok fim2 = Tok::End, Tok fim3 = Tok::End)
    {
        while (true) {
            destino.push_back(instrucao());
            if (aceitar(Tok::Semi))
                continue;
            const Tok t = atual().tipo;
            if (t == fim1 || (fim2 != Tok::End && t == fim2) || (fim3 != Tok::End && t == fim3))
                return;
            // Two statements without ';' between them fail here.
            esperado(QStringLiteral("';'"));
        }
    }

    StmtP instrucao()
    {
        Nivel nivel(*this);
        auto s = std::make_unique<Stmt>();
        s->pos = atual().offset;
        switch (atual().tipo) {
        // The prepared s is dropped; the compound statement has its own node.
        case Tok::KwBegin: return composto();
        case Tok::KwIf:
            avancar();
            s->kind = StmtKind::If;
            s->a = expressao();
            esperar(Tok::KwThen);
            s->s1 = instrucao();
            // The inner instrucao sees an else first, so in "if a then if b then x else y" the
            // else belongs to the inner if.
            if (aceitar(Tok::KwElse))
                s->s2 = instrucao();
            return s;
        case Tok::KwCase: return instrucaoCase();
        case Tok::KwFor:
            avancar();
            s->kind = StmtKind::For;
            {
                // The loop variable is stored as a plain Name expression; fields or indexes are
                // not accepted here.
                auto v = std::make_unique<Expr>();
                v->kind = ExprKind::Name;
                v->pos = atual().offset;
                v->upper = atual().upper;
                v->texto = esperarNome();
                s->a = std::move(v);
            }
            if (atual().tipo == Tok::KwIn)
                falhar(atual().offset, QStringLiteral("A instrução for..in não é suportada"));
            esperar(Tok::Assign);
            s->b = expressao();
            if (aceitar(Tok::KwDownto))
                s->downto = true;
            else
                esperar(Tok::KwTo);
            s->c = expressao();
            esperar(Tok::KwDo);
            s->s1 = instrucao();
            return s;
        case Tok::KwWhile:
            avancar();
            s->kind = StmtKind::While;
            s->a = expressao();
            esperar(Tok::KwDo);
            s->s1 = instrucao();
            return s;
        case Tok::KwRepeat:
            avancar();
            s->kind = StmtKind::Repeat;
            listaInstrucoes(s->lista, Tok::KwUntil);
            esperar(Tok::KwUntil);
            s->a = expressao();
            return s;
        case Tok::KwTry: return instrucaoTry();
        case Tok::KwRaise:
            avancar();
            s->kind = StmtKind::Raise;
            // raise followed by a terminator has no operand; s->a stays empty.
            if (atual().tipo != Tok::Semi && atual().tipo != Tok::KwEnd && atual().tipo != Tok::KwElse
                && atual().tipo != Tok::KwExcept && atual().tipo != Tok::KwFinally && atual().tipo != Tok::KwUntil)
                s->a = expressao();
            return s;
        // Empty statement on a terminator; the token is left for the caller.
        case Tok::Semi:
        case Tok::KwEnd:
        case Tok::KwElse:
        case Tok::KwUntil:
        case Tok::KwExcept:
        case Tok::KwFinally:
            s->kind = StmtKind::Empty;
            return s;
        case Tok::Ident:
        case Tok::LParen: {
            // A statement starting with a name or '(' is a designator followed by ':=' for an
            // assignment; otherwise it is a call, including a bare name with no parentheses.
            ExprP alvo = designador();
            if (aceitar(Tok::Assign)) {
                s->kind = StmtKind::Assign;
                s->a = std::move(alvo);
                s->b = expressao();
            } else {
                // "x = 1" as a statement is a frequent typo for ":=" and gets its own message.
                if (atual().tipo == Tok::Eq)
                    falhar(atual().offset, QStringLiteral("Esperado ':=', mas encontrado '='"));
                s->kind = StmtKind::Call;
                s->a = std::move(alvo);
            }
            return s;
        }
        default: naoSuportadoOuEsperado(QStringLiteral("uma instrução"));
        }
    }

    // Branches are read until end, else or OTHERWISE; a ';' after the last branch is accepted,
    // since the loop then stops on that token.
    StmtP instrucaoCase()
    {
        auto s = std::make_unique<Stmt>();
        s->kind = StmtKind::Case;
        s->pos = atual().offset;
        avancar();
        s->a = expressao();
        esperar(Tok::KwOf);
        while (atual().tipo != Tok::KwEnd && atual().tipo != Tok::KwElse && !ehNome("OTHERWISE")) {
            CaseBranch ramo;
            ramo.pos = atual().offset;
            do {
                ExprP rotulo = expressao();
                // A label followed by '..' becomes a Range node whose height medir checks, as in
                // "1..5:".
                if (atual().tipo == Tok::DotDot) {
                    auto faixa = std::make_unique<Expr>();
                    faixa->kind = ExprKind::Range;
                    faixa->pos = rotulo->pos;
                    avancar();
                    faixa->a = std::move(rotulo);
                    faixa->b = expressao();
                    rotulo = medir(std::move(faixa));
                }
                ramo.rotulos.push_back(std::move(rotulo));
            } while (aceitar(Tok::Comma));
            esperar(Tok::Colon);
            ramo.corpo = instrucao();
            s->ramos.push_back(std::move(ramo));
            if (!aceitar(Tok::Semi))
                break;
        }
        // The comma expression consumes OTHERWISE only when it matched, so else and OTHERWISE both
        // open the default part.
        if (aceitar(Tok::KwElse) || (ehNome("OTHERWISE") && (avancar(), true))) {
            s->temElse = true;
            listaInstrucoes(s->lista2, Tok::KwEnd);
        }
        esperar(Tok::KwEnd);
        return s;
    }

    StmtP instrucaoTry()
    {
        auto s = std::make_unique<Stmt>();
        s->pos = atual().offset;
        avancar();
        // The protected statements run until except or finally, which picks the kind of try.
        listaInstrucoes(s->lista, Tok::KwExcept, Tok::KwFinally);
        if (aceitar(Tok::KwFinally)) {
            s->kind = StmtKind::TryFinally;
            listaInstrucoes(s->lista2, Tok::KwEnd);
            esperar(Tok::KwEnd);
            return s;
        }
        esperar(Tok::KwExcept);
        s->kind = StmtKind::TryExcept;
        // With handlers, each is "on [Var:] Type do statement", separated by ';', optionally
        // followed by else; without them the except part is a plain statement list in lista2.
        if (ehNome("ON")) {
            while (ehNome("ON")) {
                ExceptHandler h;
                h.pos = atual().offset;
                avancar();
                // One-token lookahead: "on E: Exception do" names a variable, "on Exception do"
                // only a type; the avancar below skips the ':'.
                if (proximo().tipo == Tok::Colon) {
                    h.posVariavel = atual().offset;
                    h.variavel = esperarNome();
                    avancar();
                }
                h.posTipo = atual().offset;
                h.tipo = esperarNome();
                esperar(Tok::KwDo);
                h.corpo = instrucao();
                s->tratadores.push_back(std::move(h));
                if (!aceitar(Tok::Semi))
                    break;
            }
            if (aceitar(Tok::KwElse)) {
                s->temElse = true;
                listaInstrucoes(s->lista2, Tok::KwEnd);
            }
        } else {
            listaInstrucoes(s->lista2, Tok::KwEnd);
        }
        esperar(Tok::KwEnd);
        return s;
    }

    // ---- expressions ----------------------------------------------------------------
    ExprP novo(ExprKind k, int pos)
    {
        // The node's height is not set here; operator and composite nodes get it from medir.
        auto e = std::make_unique<Expr>();
        e->kind = k;
        e->pos = pos;
        return e;
    }

    // Sets the height of a node whose operands are in place; refuses a tree too high.
    ExprP medir(ExprP e)
    {
        // Height is 1 plus the highest child. In "a + b + c ..." each operator wraps the tree
        // built so far, so height grows by one per operator although the chain is read in a loop.
        int filhos = 0;
        if (e->a)
            filhos = e->a->altura;
        if (e->b)
            filhos = std::max(filhos, e->b->altura);
        for (const ExprP& x : e->lista)
            filhos = std::max(filhos, x->altura);
        e->altura = filhos + 1;
        if (e->altura > kAlturaMaximaExpressao)
            falhar(e->pos, QStringLiteral("Expressão longa demais (mais de %1 operações encadeadas); divida-a em partes")
                               .arg(kAlturaMaximaExpressao));
        return e;
    }

    // Every binary node goes through medir, so left-nested chains are bounded by height.
    ExprP binario(Op op, int pos, ExprP a, ExprP b)
    {
        ExprP e = novo(ExprKind::Binary, pos);
        e->op = op;
        e->a = std::move(a);
        e->b = std::move(b);
        return medir(std::move(e));
    }

    ExprP expressao()
    {
        // Counts depth here because parentheses, brackets and call arguments recurse back into
        // expressao.
        Nivel nivel(*this);
        ExprP e = expressaoSimples();
        // Relational operators loop too, so "a = b = c" parses as "(a = b) = c"; is and as are
        // refused.
        while (true) {
            Op op;
            switch (atual().tipo) {
            case Tok::Eq: op = Op::Eq; break;
            case Tok::Ne: op = Op::Ne; break;
            case Tok::Lt: op = Op::Lt; break;
            case Tok::Le: op = Op::Le; break;
            case Tok::Gt: op = Op::Gt; break;
            case Tok::Ge: op = Op::Ge; break;
            case Tok::KwIn: op = Op::In; break;
            case Tok::KwIs:
            case Tok::KwAs: falhar(atual().offset, QStringLiteral("Classes e objetos não são suportados"));
            default: return e;
            }
            const int pos = atual().offset;
            avancar();
            e = binario(op, pos, std::move(e), expressaoSimples());
        }
    }

    // Additive level: +, -, or and xor, left-associative over terms.
    ExprP expressaoSimples()
    {
        ExprP e = termo();
        while (true) {
            Op op;
            switch (atual().tipo) {
            case Tok::Plus: op = Op::Add; break;
            case Tok::Minus: op = Op::Sub; break;
            case Tok::KwOr: op = Op::Or; break;
            case Tok::KwXor: op = Op::Xor; break;
            default: return e;
            }
            const int pos = atual().offset;
            avancar();
            e = binario(op, pos, std::move(e), termo());
        }
    }

    // Multiplicative level, which also holds and, shl and shr, so "a or b and c" parses as "a or
    // (b and c)".
    ExprP termo()
    {
        ExprP e = fator();
        while (true) {
            Op op;
            switch (atual().tipo) {
            case Tok::Star: op = Op::Mul; break;
            case Tok::Slash: op = Op::Div; break;
            case Tok::KwDiv: op = Op::IntDiv; break;
            case Tok::KwMod: op = Op::Mod; break;
            case Tok::KwAnd: op = Op::And; break;
            case Tok::KwShl: op = Op::Shl; break;
            case Tok::KwShr: op = Op::Shr; break;
            default: return e;
            }
            const int pos = atual().offset;
            avancar();
            e = binario(op, pos, std::move(e), fator());
        }
    }

    ExprP fator()
    {
        // Counts depth because unary operators recurse into fator, as in "- - - x".
        Nivel nivel(*this);
        const Token& tk = atual();
        const int pos = tk.offset;
        switch (tk.tipo) {
        case Tok::Int: {
            ExprP e = novo(ExprKind::Int, pos);
            e->inteiro = tk.inteiro;
            avancar();
            return e;
        }
        case Tok::Float: {
            ExprP e = novo(ExprKind::Float, pos);
            e->real = tk.real;
            avancar();
            return e;
        }
        case Tok::Str: {
            ExprP e = novo(ExprKind::Str, pos);
            e->texto = tk.texto;
            avancar();
            return e;
        }
        case Tok::KwNil:
            avancar();
            return novo(ExprKind::Nil, pos);
        case Tok::KwNot:
        case Tok::Minus:
        case Tok::Plus: {
            // A unary operator applies only to the next factor: "-a * b" is "(-a) * b" and "not a
            // = b" is "(not a) = b".
            ExprP e = novo(ExprKind::Unary, pos);
            e->op = tk.tipo == Tok::KwNot ? Op::Not : tk.tipo == Tok::Minus ? Op::Neg : Op::Pos;
            avancar();
            e->a = fator();
            return medir(std::move(e));
        }
        case Tok::LBracket: {
            ExprP e = novo(ExprKind::Brackets, pos);
            avancar();
            // "[]" is an empty set constructor; items may be ranges such as "['a'..'z']".
            if (!aceitar(Tok::RBracket)) {
                do {
                    ExprP item = expressao();
                    if (atual().tipo == Tok::DotDot) {
                        ExprP faixa = novo(ExprKind::Range, item->pos);
                        avancar();
                        faixa->a = std::move(item);
                        faixa->b = expressao();
                        item = medir(std::move(faixa));
                    }
                    e->lista.push_back(std::move(item));
                } while (aceitar(Tok::Comma));
                esperar(Tok::RBracket);
            }
            return medir(std::move(e));
        }
        case Tok::Ident:
        case Tok::LParen: return designador();
        default: naoSuportadoOuEsperado(QStringLiteral("uma expressão"));
        }
    }

    // Starts from a name or a parenthesized expression, then applies '.', '[...]' and '(...)'
    // suffixes left to right: "a.b[1](2)" becomes Call(Index(Field(a, b), [1]), [2]).
    ExprP designador()
    {
        ExprP e;
        if (atual().tipo == Tok::LParen) {
            avancar();
            e = expressao();
            esperar(Tok::RParen);
        } else {
            e = novo(ExprKind::Name, atual().offset);
            e->upper = atual().upper;
            e->texto = esperarNome();
        }
        while (true) {
            // The guard lasts one suffix step, so it bounds recursion inside that step; the length
            // of the chain is bounded by medir.
            Nivel nivel(*this);
            const int pos = atual().offset;
            if (aceitar(Tok::Dot)) {
                ExprP f = novo(ExprKind::Field, pos);
                f->upper = atual().upper;
                f->texto = esperarNome();
                f->a = std::move(e);
                e = medir(std::move(f));
            } else if (aceitar(Tok::LBracket)) {
                ExprP ix = novo(ExprKind::Index, pos);
                ix->a = std::move(e);
                do {
                    ix->lista.push_back(expressao());
                } while (aceitar(Tok::Comma));
                esperar(Tok::RBracket);
                e = medir(std::move(ix));
            } else if (aceitar(Tok::LParen)) {
                ExprP c = novo(ExprKind::Call, pos);
                // Marks explicit parentheses, so "F()" is distinguishable from a bare "F".
                c->comParenteses = true;
                c->a = std::move(e);
                if (!aceitar(Tok::RParen)) {
                    do {
                        c->lista.push_back(expressao());
                    } while (aceitar(Tok::Comma));
                    esperar(Tok::RParen);
                }
                e = medir(std::move(c));
            } else if (atual().tipo == Tok::Caret) {
                naoSuportadoOuEsperado(QString());
            } else {
                return e;
            }
        }
    }

    // Token vector shared with the caller; the parser only reads it.
    const std::vector<Token>& t_;
    const QString* fonte_;
    // Index of the current token; it never exceeds the last index.
    size_t i_ = 0;
    // Current nesting depth, maintained only by Nivel.
    int profundidade_ = 0;
};

}   // namespace

// Parses already tokenized source; on failure returns false with offset and message, and programa
// may already hold declarations read before the error.
bool Analisar(const QString& fonte, const std::vector<Token>& tokens, Program& programa, ParseError& erro)
{
    try {
        Analisador a(tokens, &fonte);
        a.programa(programa);
        return true;
    } catch (const Falha& f) {
        erro.offset = f.offset;
        erro.mensagem = f.mensagem;
        return false;
    }
}

// Tokenizes the text itself; a lexer error is reported through the same ParseError as a parse
// error.
bool AnalisarCabecalho(const QString& texto, Heading& cabecalho, ParseError& erro)
{
    std::vector<Token> tokens;
    LexError le;
    if (!Tokenizar(texto, tokens, le)) {
        erro.offset = le.offset;
        erro.mensagem = le.mensagem;
        return false;
    }
    try {
        Analisador a(tokens, &texto);
        a.cabecalhoSozinho(cabecalho);
        return true;
    } catch (const Falha& f) {
        erro.offset = f.offset;
        erro.mensagem = f.mensagem;
        return false;
    }
}

}   // namespace script
