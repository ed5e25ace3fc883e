#pragma once
// The transaction a routine begins on one connection. Only what it began is committed or
// rolled back: a connection marked as a data source without transactions (an ODBC
// source saved without transaction support) and the read-only file kinds never begin
// one, and a ZeosLib-layer connection already inside a transaction of its caller is
// joined, that transaction being left to its owner. Whatever is still open when the
// object goes is rolled back.
#include <QString>

class DbConnection;

class TransacaoConexao {
public:
    TransacaoConexao() = default;
    explicit TransacaoConexao(DbConnection* conexao) : conexao_(conexao) {}
    ~TransacaoConexao() { rollback(); }
    TransacaoConexao(const TransacaoConexao&) = delete;
    TransacaoConexao& operator=(const TransacaoConexao&) = delete;

    // Another connection (or none); an open transaction of the previous one is rolled back.
    void setConexao(DbConnection* conexao);

    // Begins one (see above). Raises ErroExecucaoSQL with the database's text.
    void iniciar();
    // Commits what this object began. Raises ErroExecucaoSQL with the database's text.
    void commit();
    // Rolls back what this object began; never raises.
    void rollback() noexcept;
    bool ativa() const { return ativa_; }

private:
    DbConnection* conexao_ = nullptr;
    bool ativa_ = false;
};
