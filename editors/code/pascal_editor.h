#pragma once
// PascalEditor: the editor of field code and user functions, on the code editor base with
// the Pascal styler: Pascal words bold, comments navy italic, texts on aqua, folding of
// blocks. Its completion list (Ctrl+Space, and after ".") and call hints (after "(") come from the shared
// Pascal source (FonteCompletarPascal): the script layer's words and functions and the
// project's user functions, loaded by the owner with carregar().
// Usable from Designer (promote a widget, then call ligar()).
#include "editors/code/code_editor.h"
#include "editors/code/completion_source.h"

#include <QPointer>


class PascalEditor : public CodeEditor {
    Q_OBJECT
public:
    explicit PascalEditor(QWidget* parent = nullptr);
    explicit PascalEditor(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~PascalEditor() override;

    void ligar(TDMOstravelt& dm);
    FonteCompletarPascal* fonte() const { return fonte_; }

protected:
    QStringList entradasCompletar() const override;
    QString dicaDe(const QString& nome) const override;

private:
    QPointer<FonteCompletarPascal> fonte_;
};
