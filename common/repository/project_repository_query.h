#pragma once
// The one way the repository routines run a statement on the knowledge base: prepared,
// every value bound (names that come from catalogues or users never enter the text),
// executed on the caller's connection. A failure raises ErroBaseConhecimento with the
// engine's text. The query belongs to the connection's thread; let it go before the
// connection closes.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

class DbConnection;

// Runs the statement with its positional values and returns the query, positioned
// before its first row.
QSqlQuery ExecutarNaBase(DbConnection& conexao, const QString& sql, const QVariantList& valores = {});

// next(), raising when the fetch itself failed (a lost connection, a bad conversion).
bool ProximoRegistro(QSqlQuery& consulta);

// A text value bound as NULL.
QVariant TextoNulo();

// A transaction of its own on the knowledge base for the life of the object: commit()
// ends it; leaving the scope without commit (an error on the way) rolls it back. Both
// raise ErroBaseConhecimento when the database refuses.
class TransacaoBase {
public:
    explicit TransacaoBase(DbConnection& conexao);
    ~TransacaoBase();
    TransacaoBase(const TransacaoBase&) = delete;
    TransacaoBase& operator=(const TransacaoBase&) = delete;
    void commit();

private:
    QSqlDatabase db_;
    bool ativa_ = true;
};
