#pragma once
// The connections of one run, opened in the run's own thread from the copies of settings
// it was handed: the target, the source and the knowledge base, in this order. A target
// or knowledge base that cannot be opened, or a dbExpress source, ends the run with the
// line "Erro ao Conectar Base (kind). Erro: ..."; a source of another layer that cannot
// be opened is noted in the schedule log and the run goes on without it (its source
// query then fails with its own lines). The object owns what it opened and closes it
// when it goes; a knowledge-base connection already open in this thread is only lent.
#include "dbaccess/connection/connection_clone.h"

#include <memory>
#include <optional>

class DbConnection;
class LogsConversao;

struct CopiasConexoesExecucao {
    std::optional<CopiaConexao> origem;
    std::optional<CopiaConexao> destino;
    std::optional<CopiaConexao> vesk;
    DbConnection* veskAberta = nullptr;
    int threadId = 0;       // the clones' tags follow it
    QString tipoOrigem;     // kind names for the error lines
    QString tipoDestino;
};

class ConexoesExecucao {
public:
    ConexoesExecucao();
    ~ConexoesExecucao();
    ConexoesExecucao(const ConexoesExecucao&) = delete;
    ConexoesExecucao& operator=(const ConexoesExecucao&) = delete;

    // False when the run must end (its line is logged).
    bool abrir(const CopiasConexoesExecucao& copias, LogsConversao& logs);

    DbConnection* origem() const { return origem_; }
    DbConnection* destino() const { return destino_; }
    DbConnection* vesk() const { return vesk_; }
    // True for the knowledge-base connection lent by the caller (never reopened here).
    bool veskEmprestada() const { return vesk_ && !veskPropria_; }

    // Closes every connection this object opened.
    void fechar();

private:
    std::unique_ptr<DbConnection> origemPropria_, destinoPropria_, veskPropria_;
    DbConnection* origem_ = nullptr;
    DbConnection* destino_ = nullptr;
    DbConnection* vesk_ = nullptr;
};

// Closes a connection and opens it again with the same settings (after hooks that change
// a Firebird database's metadata). Nothing for none. Raises DbConnectionError.
void ReabrirConexao(DbConnection* conexao);
