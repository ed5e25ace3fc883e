#pragma once
// The claims of the target tables a run is about to write, in the knowledge base, so that
// no two programs on one knowledge base (the desktop and the service, two desktops) run
// the same table at once; within one program the thread registry guards them by the same keys.
//
// A claim is a row of VESK_TABELA_EXECUCAO (its key, one text: the caller's key of the
// table, which names the target database and the table as that database folds it) inserted in a
// transaction that the claiming run keeps open on an attachment of its own and never
// commits: another program's insert of the same name meets that row and fails at once
// (its transactions do not wait). The run releases its claims by rolling the transaction
// back when it ends. A program that dies (killed, crashed, its machine gone) releases them
// with it, whatever happened: the engine rolls back the transaction of an attachment
// that is gone, so a stale claim cannot exist and no claim ever has to be expired. The
// claims are invisible to every reader, so the table always looks empty; a committed row
// (written by hand or by a tool) is no claim and is cleared before claiming.
//
// A knowledge base without the claims table (not yet upgraded by the desktop program)
// cannot hold claims: the run then goes on guarded by its own program's registry alone.
// Owner thread of the knowledge-base connection only.
#include <QString>
#include <QStringList>

class DbConnection;

// One table to claim: the key the claim row and the thread registry's row hold (the same
// key for the same table, whoever claims it), and the name a refusal shows.
struct ReservaTabela {
    QString chave;
    QString nome;
};

class ReservaTabelasBase {
public:
    ReservaTabelasBase() = default;
    ~ReservaTabelasBase();
    ReservaTabelasBase(const ReservaTabelasBase&) = delete;
    ReservaTabelasBase& operator=(const ReservaTabelasBase&) = delete;

    // Claims every table on an attachment opened like the given knowledge-base
    // connection. Returns the tables that another run holds; then none is claimed.
    QStringList reservar(DbConnection& kb, const QList<ReservaTabela>& tabelas);
    // Each name its own key.
    QStringList reservar(DbConnection& kb, const QStringList& tabelas);
    // Releases the claims and closes the attachment; later calls do nothing.
    void liberar();
    bool reservadas() const { return !conexao_.isEmpty(); }

private:
    QString conexao_;   // the attachment's connection name, while claims are held
};
