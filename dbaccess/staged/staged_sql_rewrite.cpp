/*
 * Rewrites one SELECT, written in the dialect the file kinds accept, into text that SQLite can
 * run. tokenizar cuts the text into tokens whose raw slices cover it without gaps, keeping
 * whitespace and both comment forms as Espaco tokens. Reescritor first refuses anything but a
 * single read-only SELECT, then gives every token a default output. It then walks only the
 * non-space tokens with a small state machine that turns TOP into LIMIT for each parenthesis level
 * and replaces the table names after FROM, JOIN and list commas with the names the resolver
 * returns. The result joins the outputs of the tokens not marked removed and lists each resolved
 * table.
 */
#include "dbaccess/staged/staged_sql_rewrite.h"

#include "common/text/general_routines.h"
#include "dbaccess/staged/staged_source.h"
#include "dbaccess/staged/staged_sqlite_writer.h"
#include "dbaccess/staged/staged_types.h"

#include <QDateTime>
#include <QList>
#include <QSet>

namespace {

// Espaco covers whitespace and both comment forms. Aspas (double-quoted text) is kept apart from
// bracket and backtick names because it becomes a string by default, and a name only where the
// walk sees it as a table or alias.
enum class Tipo { Espaco, Palavra, Numero, Texto, Identificador, Aspas, Data, Simbolo };

// texto is the raw slice, delimiters included; tokens marked removido are skipped when the output
// is joined.
struct Token {
    Tipo tipo;
    QString texto;    // as written
    QString valor;    // content of strings, identifiers and date literals
    QString saida;    // what goes into the rewritten text
    bool removido = false;
};

// A word starts with a letter or underscore; $, # and @ may only follow, so "a#b" is one word
// while a leading # opens a date literal.
bool inicioPalavra(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool meioPalavra(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#')
        || c == QLatin1Char('@');
}

// Reads text up to a closing character; a doubled closing character stands for itself.
QString lerDelimitado(const QString& sql, int& i, QChar fecha, bool dobrar, const QString& oQue)
{
    QString valor;
    // Starts after the opening character and returns with i on the closing one, which is why every
    // caller does ++i afterwards.
    for (++i; i < sql.size(); ++i) {
        if (sql.at(i) == fecha) {
            // Only when dobrar is set: 'it''s' reads as it's, with i stepping over the second
            // quote; brackets and # end at their first closing character.
            if (dobrar && i + 1 < sql.size() && sql.at(i + 1) == fecha) {
                valor += fecha;
                ++i;
                continue;
            }
            return valor;
        }
        valor += sql.at(i);
    }
    // Reaching the end of the text without the closing character raises, naming what was left
    // open.
    throw StagedError(QStringLiteral("SQL inválido: %1 sem fechamento.").arg(oQue));
}

QList<Token> tokenizar(const QString& sql)
{
    QList<Token> tokens;
    for (int i = 0; i < sql.size();) {
        const int inicio = i;
        const QChar c = sql.at(i);
        // Past the end prox is a null QChar, which matches none of the two-character openers.
        const QChar prox = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        Token t{Tipo::Simbolo, {}, {}, {}};
        if (c.isSpace()) {
            while (i < sql.size() && sql.at(i).isSpace())
                ++i;
            t.tipo = Tipo::Espaco;
        } else if (c == QLatin1Char('-') && prox == QLatin1Char('-')) {
            // Stops before the newline, which then starts its own Espaco token, so the line break
            // survives the dropped comment.
            while (i < sql.size() && sql.at(i) != QLatin1Char('\n'))
                ++i;
            t.tipo = Tipo::Espaco;   // comments are dropped
        } else if (c == QLatin1Char('/') && prox == QLatin1Char('*')) {
            const int fim = sql.indexOf(QStringLiteral("*/"), i + 2);
            // An unterminated block comment raises instead of swallowing the rest of the text.
            if (fim < 0)
                throw StagedError(QStringLiteral("SQL inválido: comentário /* sem fechamento."));
            i = fim + 2;
            t.tipo = Tipo::Espaco;
        } else if (c == QLatin1Char('\'')) {
            t.valor = lerDelimitado(sql, i, QLatin1Char('\''), true, QStringLiteral("texto entre apóstrofos"));
            ++i;
            t.tipo = Tipo::Texto;
        } else if (c == QLatin1Char('"')) {
            t.valor = lerDelimitado(sql, i, QLatin1Char('"'), true, QStringLiteral("texto entre aspas"));
            ++i;
            t.tipo = Tipo::Aspas;
        } else if (c == QLatin1Char('[')) {
            t.valor = lerDelimitado(sql, i, QLatin1Char(']'), false, QStringLiteral("nome entre colchetes"));
            ++i;
            t.tipo = Tipo::Identificador;
        } else if (c == QLatin1Char('`')) {
            t.valor = lerDelimitado(sql, i, QLatin1Char('`'), true, QStringLiteral("nome entre crases"));
            ++i;
            t.tipo = Tipo::Identificador;
        } else if (c == QLatin1Char('#')) {
            t.valor = lerDelimitado(sql, i, QLatin1Char('#'), false, QStringLiteral("data entre #"));
            ++i;
            t.tipo = Tipo::Data;
        } else if (inicioPalavra(c)) {
            while (i < sql.size() && meioPalavra(sql.at(i)))
                ++i;
            t.tipo = Tipo::Palavra;
        } else if (c.isDigit() || (c == QLatin1Char('.') && prox.isDigit())) {
            while (i < sql.size() && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('.')))
                ++i;
            t.tipo = Tipo::Numero;
        } else {
            // Any other character is a one-character Simbolo, so "<=" becomes two tokens.
            ++i;
            t.tipo = Tipo::Simbolo;
        }
        t.texto = sql.mid(inicio, i - inicio);
        tokens << t;
    }
    return tokens;
}

// Only bare Palavra tokens match, case-insensitively, so "SELECT" in quotes or [FROM] in brackets
// never counts as a keyword.
bool ehPalavra(const Token& t, const char* palavra)
{
    return t.tipo == Tipo::Palavra && t.texto.compare(QLatin1String(palavra), Qt::CaseInsensitive) == 0;
}

// Keywords compared after toUpper: after a table name, one of these means no alias follows. AS is
// listed, but the walk keeps waiting after it and tratarTabela treats it as the start of an alias.
const QSet<QString>& palavrasQueEncerramTabela()
{
    static const QSet<QString> p = {
        QStringLiteral("WHERE"), QStringLiteral("GROUP"),  QStringLiteral("ORDER"),   QStringLiteral("HAVING"),
        QStringLiteral("UNION"), QStringLiteral("ON"),     QStringLiteral("INNER"),   QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"), QStringLiteral("FULL"),   QStringLiteral("OUTER"),   QStringLiteral("CROSS"),
        QStringLiteral("JOIN"),  QStringLiteral("LIMIT"),  QStringLiteral("INTO"),    QStringLiteral("IN"),
        QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"), QStringLiteral("NATURAL"), QStringLiteral("USING"),
        QStringLiteral("SELECT"), QStringLiteral("FROM"),  QStringLiteral("AS")};
    return p;
}

// Used once per statement: executar changes each token's saida and removido and collects the
// tables in tabelas_.
class Reescritor {
public:
    Reescritor(QList<Token> tokens, QString nomeTipo, const ResolvedorTabela& resolver)
        : t_(std::move(tokens)), nomeTipo_(std::move(nomeTipo)), resolver_(resolver)
    {
        // sig_ holds the indexes of the non-space tokens in order, so t_[sig_[k + 1]] looks ahead
        // past whitespace and comments.
        for (int i = 0; i < t_.size(); ++i)
            if (t_[i].tipo != Tipo::Espaco)
                sig_ << i;
    }

    StagedSqlRewrite executar()
    {
        // Validation runs before any output is built, so a refused statement raises before the
        // resolver is ever called.
        verificarInstrucao();
        // Every token gets its default output first; the walk below only overrides some of them.
        for (Token& t : t_)
            t.saida = saidaPadrao(t);
        // One slot per open parenthesis, plus one for the outer level. A TOP fills the slot of its
        // level, and the matching ")" then emits " LIMIT n" before itself: in "(SELECT TOP 3 x
        // FROM t)" the ")" becomes " LIMIT 3)".
        std::vector<std::optional<QString>> limites{std::nullopt};
        // EsperaTabela follows FROM, JOIN or a list comma. DepoisTabela follows a table name,
        // while an alias or another comma may still come.
        enum class Estado { Nenhum, EsperaTabela, DepoisTabela } estado = Estado::Nenhum;
        // Depth of the last FROM or JOIN, so a comma inside a nested call's parentheses does not
        // start another table.
        int nivelFrom = 0;
        for (int k = 0; k < sig_.size(); ++k) {
            Token& t = t_[sig_[k]];
            // Depth of this token; the outer slot is never popped, so an unmatched ")" leaves the
            // depth at zero.
            const int nivel = int(limites.size()) - 1;
            if (t.tipo == Tipo::Simbolo && t.texto == QLatin1String("(")) {
                limites.push_back(std::nullopt);
                // "FROM (SELECT" is a subquery, not a table; "FROM (t)" keeps waiting, so t is
                // still taken as a table.
                if (estado == Estado::EsperaTabela && k + 1 < sig_.size() && ehPalavra(t_[sig_[k + 1]], "SELECT"))
                    estado = Estado::Nenhum;
                continue;
            }
            if (t.tipo == Tipo::Simbolo && t.texto == QLatin1String(")")) {
                // " LIMIT n" is placed before the ")" text so that it stays inside the
                // parentheses.
                if (limites.size() > 1) {
                    if (limites.back())
                        t.saida = QStringLiteral(" LIMIT ") + *limites.back() + t.saida;
                    limites.pop_back();
                }
                if (estado == Estado::EsperaTabela)
                    estado = Estado::Nenhum;
                continue;
            }
            if (t.tipo == Tipo::Simbolo && t.texto == QLatin1String(";")) {
                // verificarInstrucao has already refused any token after a semicolon, so only a
                // trailing one reaches here and is dropped.
                t.removido = true;
                continue;
            }
            if (ehPalavra(t, "SELECT")) {
                // Each SELECT handles its own TOP, writing into the slot of the current depth.
                tratarTop(k, limites.back());
                estado = Estado::Nenhum;
                continue;
            }
            if (ehPalavra(t, "FROM") || ehPalavra(t, "JOIN")) {
                estado = Estado::EsperaTabela;
                nivelFrom = nivel;
                continue;
            }
            switch (estado) {
            case Estado::EsperaTabela:
                if (t.tipo == Tipo::Palavra || t.tipo == Tipo::Identificador || t.tipo == Tipo::Aspas) {
                    // k jumps to the last part of a dotted name, so the loop resumes after it.
                    k = tratarTabela(k);
                    estado = Estado::DepoisTabela;
                } else {
                    estado = Estado::Nenhum;
                }
                break;
            case Estado::DepoisTabela:
                // A comma at the FROM's own depth starts the next table of the list. Other words,
                // such as an alias, keep the state, so that a later comma is still seen.
                if (t.tipo == Tipo::Simbolo && t.texto == QLatin1String(",") && nivel == nivelFrom)
                    estado = Estado::EsperaTabela;
                else if (t.tipo == Tipo::Palavra && palavrasQueEncerramTabela().contains(t.texto.toUpper())
                         && !ehPalavra(t, "AS"))
                    estado = Estado::Nenhum;
                else if (t.tipo == Tipo::Aspas)
                    t.saida = IdentificadorSqlite(t.valor);   // an alias in quotes
                break;
            case Estado::Nenhum:
                break;
            }
        }
        StagedSqlRewrite r;
        for (const Token& t : t_)
            if (!t.removido)
                r.sql += t.saida;
        // Trimming drops the outputs of leading and trailing space. The outer LIMIT goes at the
        // very end, after the removed semicolon: "SELECT TOP 5 * FROM t;" ends with " LIMIT 5".
        r.sql = r.sql.trimmed();
        if (limites.front())
            r.sql += QStringLiteral(" LIMIT ") + *limites.front();
        r.tabelas = tabelas_;
        return r;
    }

private:
    QString saidaPadrao(const Token& t) const
    {
        switch (t.tipo) {
        case Tipo::Espaco:
            // Whitespace and comments collapse to one newline if they held one, else to one space,
            // so neighbouring tokens stay separated.
            return t.texto.contains(QLatin1Char('\n')) ? QStringLiteral("\n") : QStringLiteral(" ");
        case Tipo::Texto:
        case Tipo::Aspas:   // the driver reads "text" as a string, not as a name
            // Both string forms become a string literal built from their unescaped valor.
            return TextoEntreAspas(t.valor);
        case Tipo::Identificador:
            return IdentificadorSqlite(t.valor);
        case Tipo::Data: {
            // The date text is converted by LiteralDataStaged; an unreadable date raises with the
            // literal as written.
            const auto literal = LiteralDataStaged(t.valor);
            if (!literal)
                throw StagedError(QStringLiteral("Data inválida no SQL: #%1#").arg(t.valor));
            return TextoEntreAspas(*literal);
        }
        case Tipo::Simbolo:
            // & becomes SQLite's || concatenation; every other symbol stays as written.
            return t.texto == QLatin1String("&") ? QStringLiteral("||") : t.texto;
        default:
            return t.texto;
        }
    }

    void verificarInstrucao() const
    {
        int k = 0;
        // Leading parentheses are skipped, so "(SELECT ...)" is accepted; they are not counted in
        // the depth below.
        while (k < sig_.size() && t_[sig_[k]].texto == QLatin1String("("))
            ++k;
        // Text made only of space, comments or parentheses raises.
        if (k >= sig_.size())
            throw StagedError(QStringLiteral("Não há SQL a ser executado."));
        const Token& primeiro = t_[sig_[k]];
        // Any other first token is refused, the message naming it in upper case.
        if (!ehPalavra(primeiro, "SELECT"))
            throw StagedError(somenteLeitura(primeiro.texto));
        int nivel = 0;
        bool fimDaInstrucao = false;
        // Any significant token after a ";" raises. INTO at depth zero also raises, so "SELECT a
        // INTO b" is refused, while INTO inside parentheses is not checked.
        for (int i = k; i < sig_.size(); ++i) {
            const Token& t = t_[sig_[i]];
            if (fimDaInstrucao)
                throw StagedError(QStringLiteral("Execute uma instrução SELECT por vez em bases do tipo %1.").arg(nomeTipo_));
            if (t.texto == QLatin1String("("))
                ++nivel;
            else if (t.texto == QLatin1String(")"))
                --nivel;
            else if (t.texto == QLatin1String(";") && t.tipo == Tipo::Simbolo)
                fimDaInstrucao = true;
            else if (nivel == 0 && ehPalavra(t, "INTO"))
                throw StagedError(somenteLeitura(QStringLiteral("SELECT ... INTO")));
        }
    }

    QString somenteLeitura(const QString& instrucao) const
    {
        return QStringLiteral("A base de dados do tipo %1 é somente leitura: a instrução %2 não pode ser executada.")
            .arg(nomeTipo_, instrucao.toUpper());
    }

    // SELECT [DISTINCT|DISTINCTROW|ALL] TOP n [PERCENT]
    void tratarTop(int k, std::optional<QString>& limite)
    {
        // j is the token right after SELECT.
        int j = k + 1;
        if (j < sig_.size() && ehPalavra(t_[sig_[j]], "DISTINCTROW"))
            t_[sig_[j]].saida = QStringLiteral("DISTINCT");
        // At most one quantifier may come between SELECT and TOP.
        if (j < sig_.size()
            && (ehPalavra(t_[sig_[j]], "DISTINCT") || ehPalavra(t_[sig_[j]], "DISTINCTROW") || ehPalavra(t_[sig_[j]], "ALL")))
            ++j;
        // Without TOP nothing changes and the slot stays empty.
        if (j >= sig_.size() || !ehPalavra(t_[sig_[j]], "TOP"))
            return;
        const int top = j;
        QString numero;
        int fim = j + 1;
        // Accepts both "TOP n" and "TOP (n)"; in the second form fim moves to the ")".
        if (fim < sig_.size() && t_[sig_[fim]].tipo == Tipo::Numero) {
            numero = t_[sig_[fim]].texto;
        } else if (fim + 2 < sig_.size() && t_[sig_[fim]].texto == QLatin1String("(")
                   && t_[sig_[fim + 1]].tipo == Tipo::Numero && t_[sig_[fim + 2]].texto == QLatin1String(")")) {
            numero = t_[sig_[fim + 1]].texto;
            fim += 2;
        }
        bool ok = false;
        const qint64 n = numero.toLongLong(&ok);
        // numero stays empty when neither form matched, so "TOP x" fails here, and so does "TOP
        // 2.5", since toLongLong refuses it.
        if (!ok || n < 0)
            throw StagedError(QStringLiteral("SQL inválido: TOP deve ser seguido de um número inteiro."));
        if (fim + 1 < sig_.size() && ehPalavra(t_[sig_[fim + 1]], "PERCENT"))
            throw StagedError(QStringLiteral("TOP ... PERCENT não é suportado em bases do tipo %1.").arg(nomeTipo_));
        // Removes by raw index from TOP through the number or ")", including the spaces between
        // them.
        for (int i = sig_[top]; i <= sig_[fim]; ++i)
            t_[i].removido = true;
        limite = QString::number(n);
    }

    // A (possibly dotted) table name at k; returns the index of its last token.
    int tratarTabela(int k)
    {
        QList<int> partes{k};
        int j = k;
        // Joins a part only when the dot and the next name touch the previous token with no Espaco
        // between them: "x.[a b]" is one name, "x . y" is not.
        while (j + 2 < sig_.size() && t_[sig_[j + 1]].texto == QLatin1String(".")
               && sig_[j + 1] == sig_[j] + 1 && sig_[j + 2] == sig_[j + 1] + 1
               && (t_[sig_[j + 2]].tipo == Tipo::Palavra || t_[sig_[j + 2]].tipo == Tipo::Identificador
                   || t_[sig_[j + 2]].tipo == Tipo::Aspas)) {
            j += 2;
            partes << j;
        }
        QStringList nomes;
        for (int p : partes) {
            const Token& t = t_[sig_[p]];
            // Bare words contribute their raw text; quoted or bracketed parts contribute their
            // unescaped content, so "x.[a b]" is written "x.a b".
            nomes << (t.tipo == Tipo::Palavra ? t.texto : t.valor);
        }
        const QString escrito = nomes.join(QLatin1Char('.'));
        // The resolver maps the written name to the listed one; none means it is not a table of
        // the source.
        const auto listado = resolver_(escrito);
        if (!listado) {
            // Not a table of the source: leave it for SQLite, which names it in its error.
            if (t_[sig_[k]].tipo == Tipo::Aspas)
                t_[sig_[k]].saida = IdentificadorSqlite(t_[sig_[k]].valor);
            return j;
        }
        // Each listed table is recorded once, in the order it is first met.
        if (!tabelas_.contains(*listado))
            tabelas_ << *listado;
        // Every token of the dotted name, dots included, is removed; the first one is then
        // restored to carry the whole output.
        for (int i = sig_[k]; i <= sig_[j]; ++i)
            t_[i].removido = true;
        QString saida = IdentificadorSqlite(*listado);
        // Columns may be qualified with the name as written: give the table that name.
        const bool temApelido = j + 1 < sig_.size()
            && ((t_[sig_[j + 1]].tipo == Tipo::Palavra && !palavrasQueEncerramTabela().contains(t_[sig_[j + 1]].texto.toUpper()))
                || ehPalavra(t_[sig_[j + 1]], "AS") || t_[sig_[j + 1]].tipo == Tipo::Identificador
                || t_[sig_[j + 1]].tipo == Tipo::Aspas);
        // Without an alias, a listed name that differs from the written one is aliased back to it:
        // written sales, listed Sales, gives "Sales" AS "sales".
        if (!temApelido && escrito != *listado)
            saida += QStringLiteral(" AS ") + IdentificadorSqlite(escrito);
        t_[sig_[k]].removido = false;
        t_[sig_[k]].saida = saida;
        return j;
    }

    QList<Token> t_;
    // Indexes into t_ of the non-Espaco tokens.
    QList<int> sig_;
    QString nomeTipo_;
    // Held by reference, so the resolver must outlive this object; RewriteStagedSql keeps it alive
    // for the whole call.
    const ResolvedorTabela& resolver_;
    QStringList tabelas_;
};

}  // namespace

std::optional<QString> LiteralDataStaged(const QString& conteudo)
{
    const QString t = conteudo.trimmed();
    // Formats are tried in order and the first valid reading wins, so "01/02/2020" reads
    // month-first, as January 2.
    static const QStringList formatos = {
        QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd"),
        QStringLiteral("yyyy/M/d H:mm:ss"),    QStringLiteral("yyyy/M/d"),         QStringLiteral("M/d/yyyy H:mm:ss"),
        QStringLiteral("M/d/yyyy h:mm:ss AP"), QStringLiteral("M/d/yyyy H:mm"),    QStringLiteral("M/d/yyyy h:mm AP"),
        QStringLiteral("M/d/yyyy"),            QStringLiteral("M-d-yyyy")};
    for (const QString& f : formatos) {
        const QDateTime d = QDateTime::fromString(t, f);
        if (d.isValid())
            return ValorParaArmazenar(d).toString();
    }
    // A literal holding only a time is accepted as H:mm:ss.
    const QTime h = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    if (h.isValid())
        return ValorParaArmazenar(h).toString();
    return std::nullopt;
}

StagedSqlRewrite RewriteStagedSql(const QString& sql, const QString& nomeTipo, const ResolvedorTabela& resolver)
{
    // Every StagedError raised while tokenizing, checking, resolving or converting dates reaches
    // the caller.
    return Reescritor(tokenizar(sql), nomeTipo, resolver).executar();
}
