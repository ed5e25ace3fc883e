/*
 * Sets up the Pascal lexer, boxed folding and case-insensitive completion. Completion entries and
 * hints come from the module's Pascal source once ligar has run.
 */
#include "editors/code/pascal_editor.h"

#include "editors/code/code_styles.h"
#include "editors/code/completion_source.h"

PascalEditor::PascalEditor(QWidget* parent) : CodeEditor(parent)
{
    setLexer(new LexerPascalOstravelt(this));
    setFolding(QsciScintilla::BoxedTreeFoldStyle);
    setAutoCompletionCaseSensitivity(false);
}

PascalEditor::PascalEditor(TDMOstravelt& dm, QWidget* parent) : PascalEditor(parent)
{
    ligar(dm);
}

PascalEditor::~PascalEditor() = default;

void PascalEditor::ligar(TDMOstravelt& dm)
{
    setModulo(dm);
    // Until this runs, or once the source is destroyed (QPointer then reads null), completion and
    // hints are empty.
    fonte_ = &FonteCompletarPascal::doModulo(dm);
}

QStringList PascalEditor::entradasCompletar() const
{
    return fonte_ ? fonte_->entradas() : QStringList();
}

QString PascalEditor::dicaDe(const QString& nome) const
{
    return fonte_ ? fonte_->dicaDe(nome) : QString();
}
