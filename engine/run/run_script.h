#pragma once
// The script object of a run (field code): created owned by the application, in
// multi-thread mode, with the run's log, project and knowledge base, watching the run's
// stop request and the time limit of one field's code, and given both sides' kinds and
// connections by access layer so that the script functions can query them. Raises what TCodeImplement's constructor raises.
#include <QString>
#include <memory>

class ControleExecucao;
class DbConnection;
class MemoLog;
class TCodeImplement;

struct EntradaScriptExecucao {
    MemoLog* log = nullptr;
    int conversaoId = 0;
    DbConnection* vesk = nullptr;
    int threadId = 0;
    ControleExecucao* thread = nullptr;
    QString tipoOrigem;
    QString tipoDestino;
    DbConnection* origem = nullptr;
    DbConnection* destino = nullptr;
};

std::unique_ptr<TCodeImplement> CriarScriptExecucao(const EntradaScriptExecucao& e);
