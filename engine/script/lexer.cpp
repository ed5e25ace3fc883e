/*
 * Turns a whole script text into a vector of Tokens in one pass and stops at the first error.
 * Tokenizar clears the output and runs a Cortador. Its loop alternates pularBrancos, which skips
 * blanks and the three kinds of comment, with token, which reads one token and hands literals to
 * numero or texto. Every step moves the shared cursor pos_ together with linha_ and inicioLinha_,
 * and each token's offset, line and column come from these. A successful run always ends the
 * vector with one End token; a failed one keeps the tokens cut so far and fills LexError with the
 * position where the bad item began.
 */
#include "engine/script/lexer.h"

#include <QHash>
#include <charconv>
#include <string>

namespace script {

namespace {

// One entry of the reserved-word table: the upper-case spelling and its token kind. DescreverToken
// also reads the table backwards, from kind to spelling.
struct Palavra {
    const char* nome;
    Tok tipo;
};

// Spellings are upper case because token() looks names up by their upper-case form; a word missing
// here is cut as an Ident.
const Palavra kReservadas[] = {
    {"AND", Tok::KwAnd}, {"ARRAY", Tok::KwArray}, {"AS", Tok::KwAs}, {"ASM", Tok::KwAsm},
    {"BEGIN", Tok::KwBegin}, {"CASE", Tok::KwCase}, {"CLASS", Tok::KwClass}, {"CONST", Tok::KwConst},
    {"CONSTRUCTOR", Tok::KwConstructor}, {"DESTRUCTOR", Tok::KwDestructor}, {"DIV", Tok::KwDiv},
    {"DO", Tok::KwDo}, {"DOWNTO", Tok::KwDownto}, {"ELSE", Tok::KwElse}, {"END", Tok::KwEnd},
    {"EXCEPT", Tok::KwExcept}, {"EXPORTS", Tok::KwExports}, {"FILE", Tok::KwFile},
    {"FINALIZATION", Tok::KwFinalization}, {"FINALLY", Tok::KwFinally}, {"FOR", Tok::KwFor},
    {"FUNCTION", Tok::KwFunction}, {"GOTO", Tok::KwGoto}, {"IF", Tok::KwIf},
    {"IMPLEMENTATION", Tok::KwImplementation}, {"IN", Tok::KwIn}, {"INHERITED", Tok::KwInherited},
    {"INITIALIZATION", Tok::KwInitialization}, {"INTERFACE", Tok::KwInterface}, {"IS", Tok::KwIs},
    {"LABEL", Tok::KwLabel}, {"LIBRARY", Tok::KwLibrary}, {"MOD", Tok::KwMod}, {"NIL", Tok::KwNil},
    {"NOT", Tok::KwNot}, {"OBJECT", Tok::KwObject}, {"OF", Tok::KwOf}, {"OR", Tok::KwOr},
    {"PACKED", Tok::KwPacked}, {"PROCEDURE", Tok::KwProcedure}, {"PROGRAM", Tok::KwProgram},
    {"PROPERTY", Tok::KwProperty}, {"RAISE", Tok::KwRaise}, {"RECORD", Tok::KwRecord},
    {"REPEAT", Tok::KwRepeat}, {"RESOURCESTRING", Tok::KwResourcestring}, {"SET", Tok::KwSet},
    {"SHL", Tok::KwShl}, {"SHR", Tok::KwShr}, {"THEN", Tok::KwThen}, {"THREADVAR", Tok::KwThreadvar},
    {"TO", Tok::KwTo}, {"TRY", Tok::KwTry}, {"TYPE", Tok::KwType}, {"UNIT", Tok::KwUnit},
    {"UNTIL", Tok::KwUntil}, {"USES", Tok::KwUses}, {"VAR", Tok::KwVar}, {"WHILE", Tok::KwWhile},
    {"WITH", Tok::KwWith}, {"XOR", Tok::KwXor},
};

const QHash<QString, Tok>& Reservadas()
{
    // Built on first use only, from kReservadas; a function-local static is initialized once even
    // if the first calls run concurrently.
    static const QHash<QString, Tok> mapa = [] {
        QHash<QString, Tok> m;
        for (const Palavra& p : kReservadas)
            m.insert(QString::fromLatin1(p.nome), p.tipo);
        return m;
    }();
    return mapa;
}

// Only ASCII letters and underscore start or continue a name. Any other letter, accented ones
// included, falls through to the symbol switch and is reported as an invalid character.
bool Letra(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_';
}

bool Digito(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// ASCII hex digits in either case, used by $ numbers and #$ character codes.
bool Hex(QChar c)
{
    const char16_t u = c.unicode();
    return Digito(c) || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

class Cortador {
public:
    Cortador(const QString& t, std::vector<Token>& saida, LexError& erro) : t_(t), saida_(saida), erro_(erro) {}

    bool executar()
    {
        // Each round skips blanks first, so the End token is placed after any trailing spaces or
        // comments, at the text's length.
        while (true) {
            if (!pularBrancos())
                return false;
            if (pos_ >= t_.size()) {
                Token fim;
                fim.tipo = Tok::End;
                marcar(fim);
                fim.fim = pos_;
                saida_.push_back(std::move(fim));
                return true;
            }
            if (!token())
                return false;
        }
    }

private:
    // Reading past the end gives a null QChar, which none of the lookahead tests match, so one-
    // and two-character lookaheads need no bounds checks.
    QChar at(qsizetype p) const { return p < t_.size() ? t_[p] : QChar(); }

    // Moves one character and keeps the line count: CR LF is taken as a single break, and
    // inicioLinha_ becomes the offset after the break. For "ab\r\ncd", after the CR LF pos_ is 4,
    // linha_ is 2 and inicioLinha_ is 4, so 'c' gets column 1.
    void avancar()
    {
        const QChar c = t_[pos_];
        ++pos_;
        if (c == QLatin1Char('\r')) {
            if (at(pos_) == QLatin1Char('\n'))
                ++pos_;
            ++linha_;
            inicioLinha_ = pos_;
        } else if (c == QLatin1Char('\n')) {
            ++linha_;
            inicioLinha_ = pos_;
        }
    }

    // Stamps the token with the cursor's position, so it must be called before the token's
    // characters are consumed; the column counts from 1.
    void marcar(Token& tk) const
    {
        tk.offset = int(pos_);
        tk.linha = linha_;
        tk.coluna = int(pos_ - inicioLinha_) + 1;
    }

    // Takes the position as arguments so a multi-character item is reported where it started, not
    // where the fault was found. It always returns false, so callers can return its result
    // directly.
    bool falhar(qsizetype pos, int linha, qsizetype inicioLinha, const QString& mensagem)
    {
        erro_.offset = int(pos);
        erro_.linha = linha;
        erro_.coluna = int(pos - inicioLinha) + 1;
        erro_.mensagem = mensagem;
        return false;
    }

    // Returns false only for an unterminated { } or (* *) comment. Comments do not nest: the first
    // closing mark ends them.
    bool pularBrancos()
    {
        while (pos_ < t_.size()) {
            const QChar c = t_[pos_];
            if (c.isSpace()) {
                avancar();
            } else if (c == QLatin1Char('{')) {
                // The start is saved before the loop because avancar moves linha_ and inicioLinha_
                // across the comment's lines, and the error must point at the opening brace.
                const qsizetype p0 = pos_;
                const int l0 = linha_;
                const qsizetype i0 = inicioLinha_;
                while (pos_ < t_.size() && t_[pos_] != QLatin1Char('}'))
                    avancar();
                if (pos_ >= t_.size())
                    return falhar(p0, l0, i0, QStringLiteral("Comentário não terminado"));
                avancar();
            } else if (c == QLatin1Char('(') && at(pos_ + 1) == QLatin1Char('*')) {
                const qsizetype p0 = pos_;
                const int l0 = linha_;
                const qsizetype i0 = inicioLinha_;
                avancar();
                avancar();
                // The search stops at the first '*' followed by ')'. "(*)" alone does not close,
                // because both opening characters were already skipped.
                while (pos_ < t_.size() && !(t_[pos_] == QLatin1Char('*') && at(pos_ + 1) == QLatin1Char(')')))
                    avancar();
                if (pos_ >= t_.size())
                    return falhar(p0, l0, i0, QStringLiteral("Comentário não terminado"));
                avancar();
                avancar();
            } else if (c == QLatin1Char('/') && at(pos_ + 1) == QLatin1Char('/')) {
                // A // comment holds no line break, so ++pos_ is enough here instead of avancar;
                // the break itself is left for the whitespace branch to count.
                while (pos_ < t_.size() && t_[pos_] != QLatin1Char('\r') && t_[pos_] != QLatin1Char('\n'))
                    ++pos_;
            } else {
                break;
            }
        }
        return true;
    }

    void simbolo(Token& tk, Tok tipo, int largura)
    {
        tk.tipo = tipo;
        pos_ += largura;
    }

    // Reads one token at pos_, which pularBrancos has left inside the text on a character that is
    // neither blank nor a comment start. Names and symbols are handled here and literals are
    // handed on; on any failure nothing is pushed.
    bool token()
    {
        Token tk;
        marcar(tk);
        const QChar c = t_[pos_];
        if (Letra(c)) {
            const qsizetype ini = pos_;
            while (pos_ < t_.size() && (Letra(t_[pos_]) || Digito(t_[pos_])))
                ++pos_;
            tk.texto = t_.mid(ini, pos_ - ini);
            tk.upper = tk.texto.toUpper();
            // Keywords are matched on the upper-case form, so begin, Begin and BEGIN are all
            // KwBegin, while texto keeps the spelling as written.
            const auto it = Reservadas().constFind(tk.upper);
            tk.tipo = it == Reservadas().constEnd() ? Tok::Ident : it.value();
        } else if (Digito(c) || c == QLatin1Char('$')) {
            if (!numero(tk))
                return false;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
            if (!texto(tk))
                return false;
        } else {
            // A two-character symbol wins over its one-character prefix: '<' then '>' gives Ne,
            // '<' then '=' gives Le, anything else leaves Lt.
            const QChar d = at(pos_ + 1);
            switch (c.unicode()) {
            case u'+': simbolo(tk, Tok::Plus, 1); break;
            case u'-': simbolo(tk, Tok::Minus, 1); break;
            case u'*': simbolo(tk, Tok::Star, 1); break;
            case u'/': simbolo(tk, Tok::Slash, 1); break;
            case u'=': simbolo(tk, Tok::Eq, 1); break;
            case u'<':
                if (d == QLatin1Char('>'))
                    simbolo(tk, Tok::Ne, 2);
                else if (d == QLatin1Char('='))
                    simbolo(tk, Tok::Le, 2);
                else
                    simbolo(tk, Tok::Lt, 1);
                break;
            case u'>':
                if (d == QLatin1Char('='))
                    simbolo(tk, Tok::Ge, 2);
                else
                    simbolo(tk, Tok::Gt, 1);
                break;
            case u':':
                if (d == QLatin1Char('='))
                    simbolo(tk, Tok::Assign, 2);
                else
                    simbolo(tk, Tok::Colon, 1);
                break;
            case u';': simbolo(tk, Tok::Semi, 1); break;
            case u',': simbolo(tk, Tok::Comma, 1); break;
            // '..' is one symbol. numero keeps to the same rule by not reading "1." as a real when
            // no digit follows, so 1..5 is cut as Int, DotDot, Int.
            case u'.':
                if (d == QLatin1Char('.'))
                    simbolo(tk, Tok::DotDot, 2);
                else
                    simbolo(tk, Tok::Dot, 1);
                break;
            case u'(': simbolo(tk, Tok::LParen, 1); break;
            case u')': simbolo(tk, Tok::RParen, 1); break;
            case u'[': simbolo(tk, Tok::LBracket, 1); break;
            case u']': simbolo(tk, Tok::RBracket, 1); break;
            case u'^': simbolo(tk, Tok::Caret, 1); break;
            case u'@': simbolo(tk, Tok::At, 1); break;
            default:
                // The error points at the offending character itself; a '!' in the text, for
                // instance, stops the cut there.
                return falhar(pos_, linha_, inicioLinha_, QStringLiteral("Caractere inválido: '%1'").arg(c));
            }
        }
        tk.fim = int(pos_);
        saida_.push_back(std::move(tk));
        return true;
    }

    // A $ prefix reads 1 to 16 hex digits into an Int. Otherwise it reads decimal digits with an
    // optional fraction and exponent. A number may not touch a name, so "12abc" fails at the
    // number's start.
    bool numero(Token& tk)
    {
        const qsizetype ini = pos_;
        if (t_[pos_] == QLatin1Char('$')) {
            ++pos_;
            const qsizetype d0 = pos_;
            while (pos_ < t_.size() && Hex(t_[pos_]))
                ++pos_;
            // A bare $ or more than 16 digits is an error. 16 hex digits fill 64 bits, and values
            // from $8000000000000000 up come out negative through the qint64 cast.
            if (pos_ == d0 || pos_ - d0 > 16)
                return falhar(ini, linha_, inicioLinha_, QStringLiteral("Número inválido"));
            quint64 v = 0;
            for (qsizetype k = d0; k < pos_; ++k) {
                const char16_t u = t_[k].unicode();
                // (u | 0x20) maps 'A'..'F' onto 'a'..'f', so both cases give 10..15: 'B' becomes
                // 'b', which is 11.
                v = v * 16 + (u <= u'9' ? u - u'0' : (u | 0x20) - u'a' + 10);
            }
            tk.tipo = Tok::Int;
            tk.inteiro = qint64(v);
            tk.texto = t_.mid(ini, pos_ - ini);
            return true;
        }
        while (pos_ < t_.size() && Digito(t_[pos_]))
            ++pos_;
        bool real = false;
        // A fraction needs a digit right after the dot, so a dot followed by another dot or by a
        // name is left for the next token.
        if (at(pos_) == QLatin1Char('.') && Digito(at(pos_ + 1))) {
            real = true;
            ++pos_;
            while (pos_ < t_.size() && Digito(t_[pos_]))
                ++pos_;
        }
        // An exponent is taken only when digits follow, with an optional sign between. The two
        // positions skipped are the 'e' and either the sign or the first digit. "2e" alone leaves
        // the 'e' touching the number, and that fails below.
        if ((at(pos_) == QLatin1Char('e') || at(pos_) == QLatin1Char('E'))
            && (Digito(at(pos_ + 1))
                || ((at(pos_ + 1) == QLatin1Char('+') || at(pos_ + 1) == QLatin1Char('-')) && Digito(at(pos_ + 2))))) {
            real = true;
            pos_ += 2;
            while (pos_ < t_.size() && Digito(t_[pos_]))
                ++pos_;
        }
        if (pos_ < t_.size() && Letra(t_[pos_]))
            return falhar(ini, linha_, inicioLinha_, QStringLiteral("Número inválido"));
        tk.texto = t_.mid(ini, pos_ - ini);
        const std::string ascii = tk.texto.toStdString();
        // A whole number that from_chars cannot fit in qint64 falls through and is read again as a
        // double below, so 9223372036854775808 becomes a Float.
        if (!real) {
            qint64 v = 0;
            const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
            if (r.ec == std::errc()) {
                tk.tipo = Tok::Int;
                tk.inteiro = v;
                return true;
            }
            // Too large for 64 bits: a real constant, as Delphi makes it.
        }
        double d = 0;
        const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), d);
        if (r.ec != std::errc())
            return falhar(ini, linha_, inicioLinha_, QStringLiteral("Número inválido"));
        tk.tipo = Tok::Float;
        tk.real = d;
        return true;
    }

    // Reads a run of quoted pieces and # character codes with no space between them into one Str,
    // whose texto holds the resulting value rather than the source spelling. 'ab'#$0D'cd' gives
    // ab, the character coded $0D, then cd. A piece may not cross a line break.
    bool texto(Token& tk)
    {
        tk.tipo = Tok::Str;
        while (pos_ < t_.size() && (t_[pos_] == QLatin1Char('\'') || t_[pos_] == QLatin1Char('#'))) {
            if (t_[pos_] == QLatin1Char('\'')) {
                const qsizetype ini = pos_;
                ++pos_;
                while (true) {
                    if (pos_ >= t_.size() || t_[pos_] == QLatin1Char('\r') || t_[pos_] == QLatin1Char('\n'))
                        return falhar(ini, linha_, inicioLinha_, QStringLiteral("Texto não terminado"));
                    if (t_[pos_] == QLatin1Char('\'')) {
                        // Two quotes in a row inside a piece stand for one quote character:
                        // 'it''s' gives it's.
                        if (at(pos_ + 1) == QLatin1Char('\'')) {
                            tk.texto += QLatin1Char('\'');
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    tk.texto += t_[pos_];
                    ++pos_;
                }
            } else {
                const qsizetype ini = pos_;
                ++pos_;
                quint32 codigo = 0;
                int digitos = 0;
                if (at(pos_) == QLatin1Char('$')) {
                    ++pos_;
                    // At most 8 digits are read, so codigo cannot overflow quint32. A ninth digit
                    // is left in place and starts the next token.
                    while (pos_ < t_.size() && Hex(t_[pos_]) && digitos < 8) {
                        const char16_t u = t_[pos_].unicode();
                        codigo = codigo * 16 + (u <= u'9' ? u - u'0' : (u | 0x20) - u'a' + 10);
                        ++pos_;
                        ++digitos;
                    }
                } else {
                    while (pos_ < t_.size() && Digito(t_[pos_]) && digitos < 8) {
                        codigo = codigo * 10 + (t_[pos_].unicode() - u'0');
                        ++pos_;
                        ++digitos;
                    }
                }
                // Codes above 0x10FFFF, the last Unicode code point, are refused. Codes above
                // 0xFFFF need two UTF-16 units, which fromUcs4 produces.
                if (digitos == 0 || codigo > 0x10FFFF)
                    return falhar(ini, linha_, inicioLinha_, QStringLiteral("Código de caractere inválido"));
                if (codigo > 0xFFFF) {
                    const char32_t c32 = codigo;
                    tk.texto += QString::fromUcs4(&c32, 1);
                } else {
                    tk.texto += QChar(char16_t(codigo));
                }
            }
        }
        return true;
    }

    const QString& t_;
    std::vector<Token>& saida_;
    LexError& erro_;
    // Cursor state shared by every method: the offset in t_, the current line counted from 1, and
    // the offset where that line starts.
    qsizetype pos_ = 0;
    int linha_ = 1;
    qsizetype inicioLinha_ = 0;
};

}   // namespace

// The output is cleared first. The reserve is only a size guess of one token per three characters
// plus 8, so 300 characters reserve 108.
bool Tokenizar(const QString& texto, std::vector<Token>& tokens, LexError& erro)
{
    tokens.clear();
    tokens.reserve(size_t(texto.size() / 3 + 8));
    Cortador c(texto, tokens, erro);
    return c.executar();
}

// Fixed texts cover the kinds that are not keywords. A keyword is found by a linear scan of
// kReservadas and shown in lower case, and a kind found in neither place gives "?".
QString DescreverToken(Tok tipo)
{
    switch (tipo) {
    case Tok::End: return QStringLiteral("fim do texto");
    case Tok::Ident: return QStringLiteral("identificador");
    case Tok::Int: return QStringLiteral("número inteiro");
    case Tok::Float: return QStringLiteral("número real");
    case Tok::Str: return QStringLiteral("texto");
    case Tok::Plus: return QStringLiteral("'+'");
    case Tok::Minus: return QStringLiteral("'-'");
    case Tok::Star: return QStringLiteral("'*'");
    case Tok::Slash: return QStringLiteral("'/'");
    case Tok::Eq: return QStringLiteral("'='");
    case Tok::Ne: return QStringLiteral("'<>'");
    case Tok::Lt: return QStringLiteral("'<'");
    case Tok::Le: return QStringLiteral("'<='");
    case Tok::Gt: return QStringLiteral("'>'");
    case Tok::Ge: return QStringLiteral("'>='");
    case Tok::Assign: return QStringLiteral("':='");
    case Tok::Colon: return QStringLiteral("':'");
    case Tok::Semi: return QStringLiteral("';'");
    case Tok::Comma: return QStringLiteral("','");
    case Tok::Dot: return QStringLiteral("'.'");
    case Tok::DotDot: return QStringLiteral("'..'");
    case Tok::LParen: return QStringLiteral("'('");
    case Tok::RParen: return QStringLiteral("')'");
    case Tok::LBracket: return QStringLiteral("'['");
    case Tok::RBracket: return QStringLiteral("']'");
    case Tok::Caret: return QStringLiteral("'^'");
    case Tok::At: return QStringLiteral("'@'");
    default: break;
    }
    for (const Palavra& p : kReservadas)
        if (p.tipo == tipo)
            return QString::fromLatin1(p.nome).toLower();
    return QStringLiteral("?");
}

}   // namespace script
