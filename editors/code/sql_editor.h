#pragma once
// SqlEditor: the SQL editor of every window that edits SQL text, on the code editor base.
// It is bound to the shared completion source of one connection side (FonteCompletarSQL):
// the source's reserved words and variables are drawn bold, its table names green, bold
// and underlined, and its entries fill the completion list, which opens on Ctrl+Space and
// after "."; before the list opens, the tables the text names after FROM and JOIN add
// their alias.field entries to the source (AtualizarAutoCompletarSQL). When the source
// changes, through this editor or any other, every bound editor redraws with it.
// Usable from Designer (promote a widget, then call ligar()).
#include "editors/code/code_editor.h"
#include "editors/code/completion_source.h"

#include <QPointer>
#include <functional>

class LexerSQLOstravelt;

class SqlEditor : public CodeEditor {
    Q_OBJECT
public:
    explicit SqlEditor(QWidget* parent = nullptr);
    SqlEditor(TDMOstravelt& dm, const QString& lado, QWidget* parent = nullptr);
    ~SqlEditor() override;

    // Binds the editor to the data module and to the completion source of the side
    // ("Origem" or "Destino"); a later call moves it to another side.
    void ligar(TDMOstravelt& dm, const QString& lado);
    FonteCompletarSQL* fonte() const { return fonte_; }

    // Run by Ctrl+Space while the source's completion list is empty, to fill it (the
    // owner's keyword loading). Unset: the source loads its side's own tables.
    std::function<void()> aoPrecisarPalavrasChave;

protected:
    QStringList entradasCompletar() const override;
    bool caractereDePalavra(QChar c) const override;
    void antesDeCompletar(bool explicito) override;

private:
    void aplicarPalavras();

    LexerSQLOstravelt* lexer_;
    QPointer<FonteCompletarSQL> fonte_;
    QMetaObject::Connection ligacao_;
};
