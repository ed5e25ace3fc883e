#pragma once
// The two row-counting threads of step 4 (TContTabOrigem, TContTabDest): each counts the
// rows of the tables of one of the frame's lists, one table after the other, on
// connections it opens itself from copies of the wizard's connections, and keeps each
// count for the frame to show. They enter themselves in the thread registry, so that the
// thread manager lists them and can suspend, resume and stop them (a stop takes effect
// before the next table).
//
// A counting thread never touches a widget: it takes the table names by value when it
// is created and writes its counts into a locked list that the frame's GUI timer empties
// into the list items. The object lives until its thread has ended and nobody holds it.
#include "dbaccess/connection/connection_clone.h"
#include "engine/run/run_status.h"

#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

class RegistroThreads;

enum class TThreadStatus { tsRunning = 0, tsSuspended = 1, tsWaiting = 2, tsTerminated = 3 };

// One count: the item's index in the list as it was handed over, and the rows, or why
// the count failed.
struct ContagemItem {
    int indice = 0;
    qint64 registros = 0;
    QString erro;   // the failure's message; empty when the table was counted
};

class ContagemTabelas : public ControleExecucao, public std::enable_shared_from_this<ContagemTabelas> {
public:
    struct Parametros {
        QString tipoBase;                  // the side's kind
        CopiaConexao conexao;              // the side's connection of the kind's layer
        std::optional<CopiaConexao> base;  // the knowledge base, for the registry's clock
        bool colchetes = false;            // ColchetODBCOr: brackets around ADO table names
        QStringList tabelas;               // the table names, by list index
        int geracao = 0;                   // which filling of the list they come from
    };

    ~ContagemTabelas() override;

    // Starts the thread; the object keeps itself alive until the thread ends.
    void iniciar();
    int numero() const { return numero_; }
    int geracao() const { return p_.geracao; }
    // The name counted at an index of the list it was handed.
    QString tabela(int indice) const { return p_.tabelas.value(indice); }
    TThreadStatus status() const { return static_cast<TThreadStatus>(ThreadStatusExec()); }
    // The thread has ended (its registry row says "Terminated").
    bool terminou() const;
    // The counts written since the last call, in the order they were made.
    std::vector<ContagemItem> retirarContagens();

protected:
    ContagemTabelas(Parametros p, RegistroThreads& registro, QString descricao, QString classe, int tagConexao,
                    int tagBase);

private:
    void Execute();

    Parametros p_;
    RegistroThreads& registro_;
    QString descricao_, classe_;
    int tagConexao_, tagBase_;
    int numero_;
    mutable std::mutex mutex_;
    std::vector<ContagemItem> contagens_;
    bool fim_ = false;
};

// TContTabOrigem: counts the source list ("Thread Count Registro Origem").
class TContTabOrigem : public ContagemTabelas {
public:
    static std::shared_ptr<TContTabOrigem> criar(Parametros p, RegistroThreads& registro);
    TThreadStatus ThreadStatusOr() const { return status(); }

private:
    using ContagemTabelas::ContagemTabelas;
};

// TContTabDest: counts the target list ("Thread Count Registro Destino"); no brackets.
class TContTabDest : public ContagemTabelas {
public:
    static std::shared_ptr<TContTabDest> criar(Parametros p, RegistroThreads& registro);
    TThreadStatus ThreadStatusDs() const { return status(); }

private:
    using ContagemTabelas::ContagemTabelas;
};
