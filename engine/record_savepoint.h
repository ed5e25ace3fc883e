#pragma once
// On a PostgreSQL target a failing statement aborts the whole open transaction: every
// later record of the batch would fail too and the batch's good records would be lost at
// the commit. Each record's statement is therefore preceded by a savepoint, and a failing
// one is rolled back to it, so that only the failing record is lost. Other kinds keep
// their transaction after a failed statement and need nothing.
class DbConnection;

class SavepointRegistro {
public:
    explicit SavepointRegistro(DbConnection* destino);
    // Before a record's statement, while a transaction is open.
    void marcar(bool transacaoAtiva);
    // After the statement failed.
    void desfazer();

private:
    DbConnection* destino_ = nullptr;
    bool usar_ = false;
    bool marcado_ = false;
};
