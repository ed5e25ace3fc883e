/*
 * Splits SQL scripts into commands and scans single statements in four dialects, without running
 * anything. A Lexico knows where quoted literals, quoted names, comments and PostgreSQL dollar
 * bodies end; each scanner walks its text left to right and jumps over any such region, so
 * terminators, colons and question marks inside them are never seen. DividirScriptSQL also follows
 * SET TERM and DELIMITER, which change the terminator for the rest of the script. A Lexico keeps a
 * reference to the text it scans and an open-region flag that only ever turns on.
 */
#include "dbaccess/script/statement_splitter.h"

#include "common/connection/database_kind.h"
#include <QRegularExpression>

namespace {

bool ehLetraIdentificador(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

bool ehEspaco(QChar c) { return c.isSpace(); }

// Walks a script once and knows where literals, names, comments and bodies end.
class Lexico {
public:
    // Every caller builds the Lexico from a string that lives for the whole scan, as the reference
    // requires.
    Lexico(const QString& t, DialetoScript d) : t_(t), d_(d) {}

    // Whether a region found so far reached the end of the text still open (a literal or
    // a name without its closing quote, a comment or a body without its end, or a line
    // comment on the text's last line).
    bool aberta() const { return aberta_; }

    // When a region that hides terminators and parameters starts at i, returns the index
    // just past it (or the end of the text); otherwise -1. comentario tells which kind.
    qsizetype fimDaRegiao(qsizetype i, bool& comentario, bool& corpo) const
    {
        comentario = false;
        corpo = false;
        const QChar c = t_.at(i);
        const QChar prox = i + 1 < t_.size() ? t_.at(i + 1) : QChar();
        if (c == QLatin1Char('\'')) {
            // Backslash escapes always apply in MySQL and in PostgreSQL only to E'...' strings.
            // Example: in E'a\'b' the quote after the backslash stays inside; in name'x' the "e"
            // ends a longer name, so no escapes apply.
            const bool barra = d_ == DialetoScript::MySQL
                || (d_ == DialetoScript::PostgreSQL && i > 0 && (t_.at(i - 1) == QLatin1Char('E') || t_.at(i - 1) == QLatin1Char('e'))
                    && (i < 2 || !ehLetraIdentificador(t_.at(i - 2))));
            return fimDeCitacao(i, QLatin1Char('\''), barra);
        }
        // In MySQL a double-quoted text is a string with backslash escapes; elsewhere it is a name
        // where only doubling escapes.
        if (c == QLatin1Char('"'))
            return fimDeCitacao(i, QLatin1Char('"'), d_ == DialetoScript::MySQL);
        if (c == QLatin1Char('`') && d_ == DialetoScript::MySQL)
            return fimDeCitacao(i, QLatin1Char('`'), false);
        // Brackets are names only in the generic dialect; the first "]" closes them, and an
        // unclosed one runs to the end and marks the text open.
        if (c == QLatin1Char('[') && d_ == DialetoScript::Generico) {
            const qsizetype f = t_.indexOf(QLatin1Char(']'), i + 1);
            aberta_ = aberta_ || f < 0;
            return f < 0 ? t_.size() : f + 1;
        }
        if (c == QLatin1Char('-') && prox == QLatin1Char('-')) {
            // MySQL wants a blank or control character after "--".
            if (d_ != DialetoScript::MySQL || i + 2 >= t_.size() || t_.at(i + 2).unicode() <= ' ') {
                comentario = true;
                return fimDeLinha(i);
            }
        }
        if (c == QLatin1Char('#') && d_ == DialetoScript::MySQL) {
            comentario = true;
            return fimDeLinha(i);
        }
        if (c == QLatin1Char('/') && prox == QLatin1Char('*')) {
            comentario = true;
            return fimDeBloco(i);
        }
        // When fimDeCifrao gives -1, -1 is returned and the "$" is scanned as code.
        if (c == QLatin1Char('$') && d_ == DialetoScript::PostgreSQL) {
            const qsizetype f = fimDeCifrao(i);
            if (f >= 0)
                corpo = true;
            return f;
        }
        return -1;
    }

private:
    // A doubled quote stays inside the text; with escapes a backslash skips the next character,
    // even past the end, which then counts as unclosed.
    qsizetype fimDeCitacao(qsizetype i, QChar aspa, bool barraEscapa) const
    {
        qsizetype j = i + 1;
        while (j < t_.size()) {
            const QChar c = t_.at(j);
            if (barraEscapa && c == QLatin1Char('\\')) {
                j += 2;
                continue;
            }
            if (c == aspa) {
                if (j + 1 < t_.size() && t_.at(j + 1) == aspa) {   // doubled: part of the text
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        aberta_ = true;
        return t_.size();
    }

    // Returns the index of the line break itself, so the break is scanned next as whitespace; a
    // comment reaching the end marks the text open.
    qsizetype fimDeLinha(qsizetype i) const
    {
        qsizetype j = i;
        while (j < t_.size() && t_.at(j) != QLatin1Char('\n') && t_.at(j) != QLatin1Char('\r'))
            ++j;
        aberta_ = aberta_ || j >= t_.size();
        return j;
    }

    qsizetype fimDeBloco(qsizetype i) const
    {
        int nivel = 0;
        qsizetype j = i;
        while (j + 1 < t_.size()) {
            if (t_.at(j) == QLatin1Char('/') && t_.at(j + 1) == QLatin1Char('*')) {
                // Only PostgreSQL nests block comments.
                if (nivel == 0 || d_ == DialetoScript::PostgreSQL)
                    ++nivel;
                j += 2;
                continue;
            }
            if (t_.at(j) == QLatin1Char('*') && t_.at(j + 1) == QLatin1Char('/')) {
                j += 2;
                if (--nivel == 0)
                    return j;
                continue;
            }
            ++j;
        }
        aberta_ = true;
        return t_.size();
    }

    // $tag$ ... $tag$; -1 when the "$" opens no body ($1 parameters, names with "$").
    qsizetype fimDeCifrao(qsizetype i) const
    {
        // Example: "$$ x $$" and "$f$ x $f$" are bodies; "a$b" and "$1" give -1, as does "$tag"
        // with no closing "$".
        if (i > 0 && ehLetraIdentificador(t_.at(i - 1)))
            return -1;
        qsizetype j = i + 1;
        if (j < t_.size() && t_.at(j).isDigit())
            return -1;
        while (j < t_.size() && ehLetraIdentificador(t_.at(j)) && t_.at(j) != QLatin1Char('$'))
            ++j;
        if (j >= t_.size() || t_.at(j) != QLatin1Char('$'))
            return -1;
        const QString marca = t_.mid(i, j - i + 1);
        const qsizetype f = t_.indexOf(marca, j + 1);
        aberta_ = aberta_ || f < 0;
        return f < 0 ? t_.size() : f + marca.size();
    }

    const QString& t_;
    DialetoScript d_;
    // Mutable so the const scanning methods can record an open region; nothing resets it.
    mutable bool aberta_ = false;
};

// "SET TERM <new> <old>" at i: returns the index past it and the new terminator.
qsizetype lerSetTerm(const QString& t, qsizetype i, const QString& atual, QString& novo)
{
    // \G anchors the match at i. Example: "SET TERM ^ ;" gives "^" and also consumes " ;"; "SET
    // TERM ^;" gives "^" too, since the old terminator is only looked for after the first
    // character.
    static const QRegularExpression re(QStringLiteral("\\GSET\\s+TERM\\s+"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(t, i);
    if (!m.hasMatch())
        return -1;
    qsizetype j = m.capturedEnd();
    const qsizetype inicio = j;
    while (j < t.size() && !ehEspaco(t.at(j)) && !(j > inicio && QStringView(t).mid(j).startsWith(atual)))
        ++j;
    novo = t.mid(inicio, j - inicio);
    if (novo.isEmpty())
        return -1;
    // Only spaces on the same line are skipped before the old terminator, which is consumed when
    // present.
    while (j < t.size() && ehEspaco(t.at(j)) && t.at(j) != QLatin1Char('\n') && t.at(j) != QLatin1Char('\r'))
        ++j;
    if (QStringView(t).mid(j).startsWith(atual))
        j += atual.size();
    return j;
}

// "DELIMITER <new>" at i, a command of its own line.
qsizetype lerDelimiter(const QString& t, qsizetype i, QString& novo)
{
    // Example: "DELIMITER $$" gives "$$"; the rest of the line is ignored, and a DELIMITER with
    // nothing after it does not match.
    static const QRegularExpression re(QStringLiteral("\\GDELIMITER[ \\t]+(\\S+)[^\\r\\n]*"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(t, i);
    if (!m.hasMatch())
        return -1;
    novo = m.captured(1);
    return m.capturedEnd();
}

}  // namespace

DialetoScript DialetoScriptDoTipo(const QString& tipoBase)
{
    // Firebird family is tested first; any kind not recognised becomes the generic dialect, where
    // brackets quote names.
    if (IsFirebirdFamily(tipoBase))
        return DialetoScript::Firebird;
    if (IsKind(tipoBase, DatabaseKind::PostgreSQL))
        return DialetoScript::PostgreSQL;
    if (IsKind(tipoBase, DatabaseKind::MySQL))
        return DialetoScript::MySQL;
    return DialetoScript::Generico;
}

ScriptDividido DividirScriptSQL(const QString& script, DialetoScript dialeto)
{
    ScriptDividido resultado;
    const Lexico lexico(script, dialeto);
    QString terminador = QStringLiteral(";");
    qsizetype inicioCodigo = -1;   // first character of the current command's code
    bool corpo = false;
    // Cuts from the command's first code character to fim and trims it; an empty command is
    // dropped, so ";;" yields nothing. A command is procedural when it held a dollar body or the
    // terminator is not ";".
    auto fechar = [&](qsizetype fim) {
        if (inicioCodigo >= 0) {
            const QString texto = script.mid(inicioCodigo, fim - inicioCodigo).trimmed();
            if (!texto.isEmpty())
                resultado.comandos << ComandoScript{texto, corpo || terminador != QLatin1String(";")};
        }
        inicioCodigo = -1;
        corpo = false;
    };

    qsizetype i = 0;
    while (i < script.size()) {
        const QChar c = script.at(i);
        // Whitespace before a command is skipped, so a command starts at its first code character.
        if (inicioCodigo < 0 && ehEspaco(c)) {
            ++i;
            continue;
        }
        bool comentario = false, ehCorpo = false;
        const qsizetype fimRegiao = lexico.fimDaRegiao(i, comentario, ehCorpo);
        if (fimRegiao >= 0) {
            // A comment before a command does not start it; a comment inside one stays in its
            // text. A quoted region does start a command.
            if (!comentario && inicioCodigo < 0)
                inicioCodigo = i;
            corpo = corpo || ehCorpo;
            i = fimRegiao;
            continue;
        }
        // SET TERM and DELIMITER are only recognised where a command could begin, and are consumed
        // without producing a command; the flag is set even when the new terminator is ";".
        if (inicioCodigo < 0 && c.isLetter()) {
            QString novo;
            qsizetype fim = lerSetTerm(script, i, terminador, novo);
            if (fim < 0)
                fim = lerDelimiter(script, i, novo);
            if (fim >= 0) {
                terminador = novo;
                resultado.terminadorDoScript = true;
                i = fim;
                continue;
            }
        }
        // Compared case-insensitively, which matters only for terminators made of letters.
        if (QStringView(script).mid(i).startsWith(terminador, Qt::CaseInsensitive)) {
            fechar(i);
            i += terminador.size();
            continue;
        }
        if (inicioCodigo < 0)
            inicioCodigo = i;
        ++i;
    }
    // The last command needs no terminator.
    fechar(script.size());
    return resultado;
}

QString DescricaoComando(const ComandoScript& comando)
{
    // Example: a plain "select 1" gives "<SQL> [select 1]".
    return (comando.procedural ? QStringLiteral("<PL/SQL> [") : QStringLiteral("<SQL> [")) + comando.texto
        + QLatin1Char(']');
}

QString GetTextoEntreColchetes(const QString& AText)
{
    if (AText.isEmpty())
        return QString();
    // Takes the text after the first "[" and drops the last character, the "]" that
    // DescricaoComando appends; example "<SQL> [select 1]" gives "select 1". Without "[" the whole
    // text loses its last character.
    const qsizetype abre = AText.indexOf(QLatin1Char('['));
    const QString resto = abre < 0 ? AText : AText.mid(abre + 1);
    return resto.left(resto.size() - 1);
}

QStringList ParametrosDoComando(const QString& sql, DialetoScript dialeto)
{
    QStringList parametros;
    const Lexico lexico(sql, dialeto);
    qsizetype i = 0;
    while (i < sql.size()) {
        bool comentario = false, corpo = false;
        const qsizetype fimRegiao = lexico.fimDaRegiao(i, comentario, corpo);
        if (fimRegiao >= 0) {
            i = fimRegiao;
            continue;
        }
        const QChar c = sql.at(i);
        // Every "?" is added, so repeated ones stay in order.
        if (c == QLatin1Char('?')) {
            parametros << QStringLiteral("?");
        } else if (c == QLatin1Char(':')) {
            // Example: "where a = :x or b = :x and c = ? and d::int = 1" gives ["x", "?"]; named
            // parameters appear once, in order of first use, and "a:b" after a name character is
            // not one.
            if (i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char(':')) {   // "::" cast
                i += 2;
                continue;
            }
            qsizetype j = i + 1;
            while (j < sql.size() && ehLetraIdentificador(sql.at(j)))
                ++j;
            const bool depoisDeNome = i > 0 && ehLetraIdentificador(sql.at(i - 1));
            if (j > i + 1 && !depoisDeNome) {
                const QString nome = sql.mid(i + 1, j - i - 1);
                if (!parametros.contains(nome))
                    parametros << nome;
                i = j;
                continue;
            }
        }
        ++i;
    }
    return parametros;
}

QString RemoverTerminadores(const QString& sql, DialetoScript dialeto)
{
    QString resultado;
    resultado.reserve(sql.size());
    const Lexico lexico(sql, dialeto);
    qsizetype i = 0;
    while (i < sql.size()) {
        bool comentario = false, corpo = false;
        const qsizetype fimRegiao = lexico.fimDaRegiao(i, comentario, corpo);
        if (fimRegiao >= 0) {
            resultado += QStringView(sql).mid(i, fimRegiao - i);
            i = fimRegiao;
            continue;
        }
        // Every ";" outside a region is dropped, not only trailing ones; example "a; 'x;y';" gives
        // "a 'x;y'".
        if (sql.at(i) != QLatin1Char(';'))
            resultado += sql.at(i);
        ++i;
    }
    return resultado;
}

std::optional<qsizetype> ComandoUnico(const QString& sql, DialetoScript dialeto)
{
    const Lexico lexico(sql, dialeto);
    // Reads the UTF-16 units directly and calls the lexer only on the characters that can open a
    // region.
    const char16_t* t = reinterpret_cast<const char16_t*>(sql.utf16());
    const qsizetype tamanho = sql.size();
    qsizetype fimCodigo = -1;     // just past the last character of code
    qsizetype terminador = -1;    // the one ";" outside every region
    qsizetype i = 0;
    while (i < tamanho) {
        const char16_t c = t[i];
        // Only these characters can open a literal, a name, a comment or a body.
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[' || c == u'-' || c == u'#' || c == u'/' || c == u'$') {
            bool comentario = false, corpo = false;
            const qsizetype fimRegiao = lexico.fimDaRegiao(i, comentario, corpo);
            if (fimRegiao >= 0) {
                if (!comentario) {
                    if (terminador >= 0)
                        return std::nullopt;   // code after the terminator: a second statement
                    fimCodigo = fimRegiao;
                }
                i = fimRegiao;
                continue;
            }
        }
        if (c == u';') {
            // A second ";" or a ";" before any code means no single statement.
            if (terminador >= 0 || fimCodigo < 0)
                return std::nullopt;
            terminador = i;
        } else if (c != u' ' && !ehEspaco(QChar(c))) {
            if (terminador >= 0)
                return std::nullopt;
            fimCodigo = i + 1;
        }
        ++i;
    }
    // An unclosed region, including a line comment on the last line without a line break, or text
    // with no code at all, gives none. Example: "select 1;  " gives 8, the end of the code before
    // the ";".
    if (lexico.aberta() || fimCodigo < 0)
        return std::nullopt;
    return fimCodigo;
}
