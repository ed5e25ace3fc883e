/*
 * Sets up the looks of the SQL and Pascal lexers on QScintilla. Every style is derived from one
 * fixed-width face at 10 points: variacao only toggles bold, italic and underline on it, so all
 * styles share one face and size. The SQL lexer also hands Scintilla two word lists by set number.
 * setPalavras rebuilds them as lower-cased, blank-separated byte arrays, and keywords() returns
 * pointers into those arrays.
 */
#include "editors/code/code_styles.h"

#include <QFontDatabase>
#include <QSet>

namespace {

const QColor kMarinho(0x00, 0x00, 0x80);
const QColor kAgua(0x00, 0xFF, 0xFF);
const QColor kVerde(0x00, 0x80, 0x00);

// Each call starts again from fonteCodigo(), so one style's flags never carry over to another.
QFont variacao(bool negrito, bool italico, bool sublinhado)
{
    QFont f = fonteCodigo();
    f.setBold(negrito);
    f.setItalic(italico);
    f.setUnderline(sublinhado);
    return f;
}

// Lower-cased words, once each, separated by blanks.
QByteArray listaMinuscula(const QStringList& palavras)
{
    // For {"Dbo.Album", "album", "My Table"} the result is "dbo.album album". The bare "album" is
    // added after the qualified name, so the later "album" is a duplicate, and "my table" is
    // dropped because Scintilla's lists are split on blanks.
    QStringList saida;
    QSet<QString> vistas;
    for (const QString& p : palavras) {
        const QString w = p.trimmed().toLower();
        if (w.isEmpty() || w.contains(QLatin1Char(' ')) || vistas.contains(w))
            continue;
        vistas.insert(w);
        saida << w;
        // A qualified name also highlights its last part, as the text may name it bare.
        const qsizetype ponto = w.lastIndexOf(QLatin1Char('.'));
        // ponto > 0 skips a leading dot and ponto + 1 < size skips a trailing one, so ".x" and
        // "x." add no bare part.
        if (ponto > 0 && ponto + 1 < w.size() && !vistas.contains(w.mid(ponto + 1))) {
            vistas.insert(w.mid(ponto + 1));
            saida << w.mid(ponto + 1);
        }
    }
    // keywords() must return a char pointer that stays valid, so the lists are kept as byte arrays
    // in the members.
    return saida.join(QLatin1Char(' ')).toUtf8();
}

}  // namespace

QFont fonteCodigo()
{
    QFont fonte = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fonte.setPointSize(10);
    return fonte;
}

LexerSQLOstravelt::LexerSQLOstravelt(QObject* parent) : QsciLexerSQL(parent)
{
    setDefaultFont(fonteCodigo());
    setFont(fonteCodigo());
    setDefaultColor(Qt::black);
    // Dotted words lex "owner.table" as one word, so qualified names from the lists can match.
    setDottedWords(true);
    for (int estilo : {Comment, CommentLine, CommentDoc, CommentLineHash, PlusComment}) {
        setColor(kMarinho, estilo);
        setFont(variacao(false, true, false), estilo);
    }
    setColor(Qt::black, Number);
    setFont(variacao(true, false, false), Number);
    setColor(Qt::black, Keyword);
    setFont(variacao(true, false, false), Keyword);
    for (int estilo : {SingleQuotedString, DoubleQuotedString}) {
        setColor(Qt::black, estilo);
        setPaper(kAgua, estilo);
    }
    setColor(Qt::black, Operator);
    setColor(Qt::black, Identifier);
    // The style of keyword set 5, which keywords() fills with the table names.
    setColor(kVerde, KeywordSet5);
    setFont(variacao(true, false, true), KeywordSet5);
}

// Replaces both arrays, so pointers that keywords() returned before this call point into the old
// data.
void LexerSQLOstravelt::setPalavras(const QStringList& palavrasChave, const QStringList& tabelas)
{
    palavras_ = listaMinuscula(palavrasChave);
    tabelas_ = listaMinuscula(tabelas);
}

// Only sets 1 and 5 have words; nullptr leaves every other set empty.
const char* LexerSQLOstravelt::keywords(int set) const
{
    if (set == kConjuntoPalavras)
        return palavras_.constData();
    if (set == kConjuntoTabelas)
        return tabelas_.constData();
    return nullptr;
}

LexerPascalOstravelt::LexerPascalOstravelt(QObject* parent) : QsciLexerPascal(parent)
{
    setDefaultFont(fonteCodigo());
    setFont(fonteCodigo());
    setDefaultColor(Qt::black);
    setFoldComments(true);
    // With compact folding off, blank lines after a folded block stay visible.
    setFoldCompact(false);
    for (int estilo : {Comment, CommentParenthesis, CommentLine}) {
        setColor(kMarinho, estilo);
        setFont(variacao(false, true, false), estilo);
    }
    setColor(Qt::black, Keyword);
    setFont(variacao(true, false, false), Keyword);
    for (int estilo : {Number, HexNumber})
        setFont(variacao(true, false, false), estilo);
    for (int estilo : {SingleQuotedString, Character, UnclosedString}) {
        setColor(Qt::black, estilo);
        setPaper(kAgua, estilo);
    }
    setColor(kVerde, PreProcessor);
    setColor(Qt::black, Operator);
    setColor(Qt::black, Identifier);
}
