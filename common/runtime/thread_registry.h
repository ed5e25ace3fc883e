#pragma once
// The registry of the program's worker threads and of the tables each conversion thread
// works on: two in-memory lists that the thread manager shows and that a new run
// consults to refuse tables another thread is running or about to run. Never stored.
//
// Workers and the main thread call it at once: one lock guards both lists, and every
// operation holds it from its first read to its last write. Times come from a time
// source the caller passes (the knowledge-base server's clock, read before the lock).
// Rows refer to their worker through a weak handle, never an address; a table row is
// found by the pair (table, run number), so "CLIENTES1" of run 2 and "CLIENTES" of run
// 12 never meet. Runs are kept off each other's tables by the tables' claim keys (the
// target database and the table, kb_table_claims.h), so CLIENTES of two target databases
// are two tables; a row entered by name alone meets every table of that name. The rows
// show the name, never the key. It never touches a widget: the thread manager reads
// snapshots and is told of changes through a callback (which may come from any thread).
#include "common/runtime/kb_table_claims.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class DbConnection;

// What the thread manager can do to a registered worker. The worker owns the object.
class ControleTrabalhador {
public:
    virtual ~ControleTrabalhador() = default;
    virtual void suspender() = 0;
    virtual void retomar() = 0;
    virtual void finalizar() = 0;
};
using HandleTrabalhador = std::weak_ptr<ControleTrabalhador>;

// The status texts the registry holds.
inline const QString kStatusRunning = QStringLiteral("Running");
inline const QString kStatusSuspended = QStringLiteral("Suspended");
inline const QString kStatusWaiting = QStringLiteral("Waiting");
inline const QString kStatusTerminated = QStringLiteral("Terminated");
inline const QString kStatusAguardeFinalizando = QStringLiteral("Aguarde Finalizando...");

// Descriptions and classes the workers register with.
inline const QString kDescricaoThreadConversao = QStringLiteral("Thread Executar Script Conversão");
inline const QString kDescricaoContagemOrigem = QStringLiteral("Thread Count Registro Origem");
inline const QString kDescricaoContagemDestino = QStringLiteral("Thread Count Registro Destino");
inline const QString kClasseThreadConversao = QStringLiteral("TExecutarScript");
inline const QString kClasseContagemOrigem = QStringLiteral("TContTabOrigem");
inline const QString kClasseContagemDestino = QStringLiteral("TContTabDest");

// A row of the thread list (RxMemGerencThreads). Texts are cut to their column widths.
struct LinhaThread {
    int THREAD = 0;
    QString DESCRICAO;         // 50
    QString STATUS;            // 20: "Aguarde Finalizando..." is kept as "Aguarde Finalizando."
    QString CLASS_THREAD;      // 50
    HandleTrabalhador THREAD_DATA;
    QDateTime DATEINITHREAD;
    QDateTime DATEFINTHREAD;   // null while running
    QString PRIORIDADE;        // 50
    QString FLAG;              // never written
};

// A row of the table list (RxMemGerencThreadsItem).
struct LinhaTabelaThread {
    int THREAD = 0;
    QString TABELA;            // 250
    QDateTime DATAHORAIN_TABELA;
    QDateTime DATAHORAFIN_TABELA;
    QString STATUS;            // 40
    QString CHAVE;             // 100: the table name followed by the run number, for display
    int ORDEM = 0;
    QString reserva;           // the table's claim key; empty when it was entered by name alone
};

using FonteHora = std::function<QDateTime()>;

// The knowledge-base server's clock over the given connection (GetDataHoraServidor).
FonteHora HoraDoServidor(DbConnection& conexao);
// The same, falling back to this machine's clock when the server cannot be read: for the
// rows a worker must close whatever happened to its connection.
FonteHora HoraDoServidorOuLocal(DbConnection* conexao);

class RegistroThreads {
public:
    // The number a new run shows after "Thread" and registers under. Never hands out the
    // fixed numbers the editors use (1, 2, 3, 10), never the same number twice.
    int novoNumeroExecucao();

    // Registers a thread or changes its status.
    void SetThreads(int _AThread, const HandleTrabalhador& _AThreadData, const QString& _ADescThread,
                    const QString& _AStatus, const QString& _AClassThread, const FonteHora& _AHora,
                    const QString& _APrioridade);
    // Registers a table of a thread or changes its status (and its order, when one is
    // given); switches the table filter off.
    void SetTabelasThreads(int _AThread, int _AOrdem, const QString& _ATabelaThread, const QString& _AStatus,
                           const FonteHora& _AHora);
    // Sets a status on every unfinished table of a thread; switches the table filter off.
    void SetFinTabelasThreads(int _AThread, const QString& _AStatus, const FonteHora& _AHora);
    // Which of the listed tables ("NAME(id)" lines) some thread runs or waits to run.
    QString GetValidaCnvTabela(const QString& _ATabelasSel) const;
    // The same for tables known by their claim keys: only the rows of the same target table.
    QString GetValidaCnvTabela(const QList<ReservaTabela>& tabelas) const;
    // GetValidaCnvTabela and the entry of the listed tables as "Waiting" for the thread,
    // under one lock: when some table is taken, its entries (the text GetValidaCnvTabela
    // gives) and nothing is entered; otherwise every table is entered and the text is
    // empty. Of two runs that list one table at the same instant exactly one gets it.
    QString ReservarTabelasThreads(int _AThread, const QString& _ATabelasSel);
    // The same for tables known by their claim keys, which their rows keep.
    QString ReservarTabelasThreads(int _AThread, const QList<ReservaTabela>& tabelas);
    // The running or waiting entries of one table among the given rows.
    static QString GetVerExTabThreads(const QString& _ATableName, const std::vector<LinhaTabelaThread>& tabelas);
    // Removes the finished rows that the filters let through.
    void LimparThreadsFinalizadas();
    // True when some registered thread is "Running".
    bool ExisteThreadExecutando() const;

    // Filters of the thread manager. Thread list: hides rows whose status occurs, in any
    // case, in statusOcultos (FiltroStatusThreads). Table list: shows the rows of the
    // selected thread.
    void setFiltroThreads(bool ativo, const QString& statusOcultos);
    void setFiltroTabelas(bool ativo, int threadSelecionada);
    bool filtroTabelasAtivo() const;

    // Snapshots for the thread manager.
    std::vector<LinhaThread> threads() const;
    std::vector<LinhaThread> threadsVisiveis() const;
    std::vector<LinhaTabelaThread> tabelas() const;
    std::vector<LinhaTabelaThread> tabelasVisiveis() const;
    // The worker of a registered thread; empty when it is gone or was never registered.
    std::shared_ptr<ControleTrabalhador> trabalhador(int thread) const;

    // Called after every change, outside the lock, on the thread that made the change.
    void setAoAlterar(std::function<void()> aoAlterar);

private:
    bool threadVisivel(const LinhaThread& linha) const;
    bool tabelaVisivel(const LinhaTabelaThread& linha) const;
    static QString entradas(const ReservaTabela& tabela, const std::vector<LinhaTabelaThread>& tabelas);
    static QString tabelasOcupadas(const QList<ReservaTabela>& pedidas, const std::vector<LinhaTabelaThread>& tabelas);
    void avisar();

    mutable std::mutex mutex_;
    std::vector<LinhaThread> threads_;
    std::vector<LinhaTabelaThread> tabelas_;
    bool filtroThreads_ = false;
    QString statusOcultos_;
    bool filtroTabelas_ = false;
    int threadSelecionada_ = 0;
    std::function<void()> aoAlterar_;
    std::atomic<int> proximoNumero_{11};
};
