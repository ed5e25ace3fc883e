/*
 * Wires the SQL editor to the completion source of one connection side. Binding sets the data
 * module, moves the source's change signal to this editor and pushes the source's words into the
 * lexer. Before the completion list opens, the source loads keywords if asked, reads the text's
 * aliases and adds the fields of a table named before a dot.
 */
#include "editors/code/sql_editor.h"

#include "editors/code/code_styles.h"
#include "editors/code/completion_source.h"

SqlEditor::SqlEditor(QWidget* parent) : CodeEditor(parent), lexer_(new LexerSQLOstravelt(this))
{
    setLexer(lexer_);
}

SqlEditor::SqlEditor(TDMOstravelt& dm, const QString& lado, QWidget* parent) : SqlEditor(parent)
{
    ligar(dm, lado);
}

SqlEditor::~SqlEditor() = default;

void SqlEditor::ligar(TDMOstravelt& dm, const QString& lado)
{
    setModulo(dm);
    // The old side's signal is cut first, so a change on that source no longer redraws this
    // editor.
    disconnect(ligacao_);
    fonte_ = &FonteCompletarSQL::doLado(dm, lado);
    ligacao_ = connect(fonte_, &FonteCompletarSQL::alterada, this, &SqlEditor::aplicarPalavras);
    aplicarPalavras();
}

void SqlEditor::aplicarPalavras()
{
    if (!fonte_)
        return;
    lexer_->setPalavras(fonte_->palavrasChave(), fonte_->tabelas());
    for (int conjunto : {LexerSQLOstravelt::kConjuntoPalavras, LexerSQLOstravelt::kConjuntoTabelas})
        SendScintilla(SCI_SETKEYWORDS, static_cast<unsigned long>(conjunto - 1), lexer_->keywords(conjunto));
    recolor();
}

QStringList SqlEditor::entradasCompletar() const
{
    return fonte_ ? fonte_->entradas() : QStringList();
}

bool SqlEditor::caractereDePalavra(QChar c) const
{
    return CodeEditor::caractereDePalavra(c) || c == QLatin1Char('.') || c == QLatin1Char('@') ||
           c == QLatin1Char('$') || c == QLatin1Char('#');
}

void SqlEditor::antesDeCompletar(bool explicito)
{
    if (!fonte_)
        return;
    if (explicito && fonte_->vazia()) {
        if (aoPrecisarPalavrasChave)
            aoPrecisarPalavrasChave();
        else
            fonte_->carregarDoLado();
    }
    const QString texto = text();
    fonte_->atualizarAliases(texto);
    const QString palavra = palavraAntesDoCursor();
    const qsizetype ponto = palavra.lastIndexOf(QLatin1Char('.'));
    // Example: "cli.no" gives "cli". A word that starts with the dot (ponto 0) or has none adds
    // nothing.
    if (ponto > 0)
        fonte_->acrescentarCamposDaTabela(palavra.left(ponto), texto);
}
