#pragma once
// The looks of the code editors (the SQL and Pascal stylers): colours and fonts per kind
// of text, and, for SQL, the keyword sets that come from the shared completion source
// (highlighted SQL words, and table names green, bold and underlined). Scintilla compares
// SQL keywords in lower case, so the lists are kept that way here.
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexersql.h>

#include <QByteArray>
#include <QFont>
#include <QStringList>

// The monospaced font the code editors write in.
QFont fonteCodigo();

class LexerSQLOstravelt : public QsciLexerSQL {
    Q_OBJECT
public:
    // The keyword sets this lexer fills.
    static constexpr int kConjuntoPalavras = 1;
    static constexpr int kConjuntoTabelas = 5;

    explicit LexerSQLOstravelt(QObject* parent = nullptr);

    void setPalavras(const QStringList& palavrasChave, const QStringList& tabelas);
    const char* keywords(int set) const override;

private:
    QByteArray palavras_;
    QByteArray tabelas_;
};

class LexerPascalOstravelt : public QsciLexerPascal {
    Q_OBJECT
public:
    explicit LexerPascalOstravelt(QObject* parent = nullptr);
};
