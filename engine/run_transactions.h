#pragma once
// The transaction of one of a run's connections, following the access layer's rules:
// a connection marked as a data source without transactions (an ODBC source saved
// without transaction support) never begins, commits nor rolls back. The object knows
// whether a transaction is open, so that commits and rollbacks only go where one is.
#include <QString>
#include <stdexcept>

class DbConnection;

class ErroTransacao : public std::runtime_error {
public:
    explicit ErroTransacao(const QString& texto) : std::runtime_error(texto.toStdString()) {}
    QString texto() const { return QString::fromStdString(what()); }
};

class TransacaoExecucao {
public:
    TransacaoExecucao() = default;
    explicit TransacaoExecucao(DbConnection* conexao) : conexao_(conexao) {}
    void setConexao(DbConnection* conexao) { conexao_ = conexao; ativa_ = false; }

    // Begins one unless one is open or the connection has none; raises ErroTransacao.
    void iniciar();
    // Commits the open one (if any); raises ErroTransacao.
    void commit();
    // Rolls the open one back (if any); never raises.
    void rollback();
    bool ativa() const { return ativa_; }

private:
    DbConnection* conexao_ = nullptr;
    bool ativa_ = false;
};
