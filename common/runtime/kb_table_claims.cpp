/*
 * Claims table names for a run by inserting them into VESK_TABELA_EXECUCAO on a private clone of
 * the knowledge-base connection, inside a transaction that is never committed. The open
 * transaction is the claim; liberar, which the destructor and each new reservar call, rolls it
 * back and drops the clone. A key already held by another live transaction makes its insert fail,
 * and the names of those tables are returned, leaving nothing claimed.
 */
#include "common/runtime/kb_table_claims.h"

#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "common/kb/kb_lock_errors.h"
#include "common/kb/kb_sql_driver.h"

#include <QAtomicInteger>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString novoNomeConexao()
{
    // Each clone needs a connection name unique in the process; the atomic counter keeps names
    // distinct across threads.
    static QAtomicInteger<quint64> contador;
    return QStringLiteral("ReservaTabelasBase_%1").arg(contador.fetchAndAddRelaxed(1));
}

}  // namespace

ReservaTabelasBase::~ReservaTabelasBase() { liberar(); }

QStringList ReservaTabelasBase::reservar(DbConnection& kb, const QStringList& tabelas)
{
    QList<ReservaTabela> reservas;
    for (const QString& t : tabelas)
        reservas << ReservaTabela{t.trimmed(), t.trimmed()};
    return reservar(kb, reservas);
}

QStringList ReservaTabelasBase::reservar(DbConnection& kb, const QList<ReservaTabela>& tabelas)
{
    // A second call first gives up the claim this object already holds.
    liberar();
    const QString nome = novoNomeConexao();
    QStringList ocupadas;
    bool guardado = true;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(kb.database(), nome);
        const QString opcoes = db.connectOptions();
        // Adds kOpcaoSemEspera=1 to any existing options, with a ';' separator only when some
        // exist.
        db.setConnectOptions((opcoes.isEmpty() ? QString() : opcoes + QLatin1Char(';')) + QLatin1String(kOpcaoSemEspera)
                             + QStringLiteral("=1"));
        // A committed row is never a live claim (claims are never committed): whatever
        // such rows a hand or a tool left are cleared first, in a statement of their own.
        if (db.open()) {
            QSqlQuery limpar(db);
            limpar.exec(QStringLiteral("DELETE FROM VESK_TABELA_EXECUCAO"));
        }
        if (!db.isOpen() || !db.transaction()) {
            RegistrarErroDescartado("ReservaTabelasBase: conexão", ErroOstravelt(db.lastError().text()));
            guardado = false;
        } else {
            QSqlQuery q(db);
            // A failed prepare sets guardado to false, so the loop below never runs.
            if (!q.prepare(QStringLiteral("INSERT INTO VESK_TABELA_EXECUCAO (VESK_TABELA_EXECUCAO_NOME) VALUES (?)"))) {
                RegistrarErroDescartado("ReservaTabelasBase: tabela de reservas", ErroOstravelt(q.lastError().text()));
                guardado = false;
            }
            QSet<QString> feitas;
            for (int i = 0; guardado && i < tabelas.size(); ++i) {
                const QString tabela = tabelas[i].nome.trimmed();
                const QString chave = tabelas[i].chave.trimmed();
                // One table listed twice in this run (numeros, NUMEROS) is claimed once.
                if (chave.isEmpty() || feitas.contains(chave))
                    continue;
                feitas.insert(chave);
                q.addBindValue(chave);
                if (q.exec())
                    continue;
                // A claim of another live transaction (or, once, a committed row).
                if (LinhaTomadaPorOutro(q.lastError())) {
                    // ocupadas holds table names, not keys, each once and in input order; the loop
                    // goes on, so every taken table is reported.
                    if (!ocupadas.contains(tabela))
                        ocupadas << tabela;
                } else {
                    RegistrarErroDescartado("ReservaTabelasBase: reserva", ErroOstravelt(q.lastError().text()));
                    guardado = false;
                }
            }
        }
        // Any taken table or other error gives up the whole claim: rows inserted so far are rolled
        // back, so no partial claim remains.
        if (!guardado || !ocupadas.isEmpty()) {
            db.rollback();
            db.close();
        }
    }
    // The inner block has ended, so no QSqlDatabase handle on the clone is left when it is
    // removed; on success the clone stays open and registered under conexao_.
    if (guardado && ocupadas.isEmpty())
        conexao_ = nome;
    else
        QSqlDatabase::removeDatabase(nome);
    return ocupadas;
}

void ReservaTabelasBase::liberar()
{
    if (conexao_.isEmpty())
        return;
    {
        // false: fetches the registered clone without trying to reopen it.
        QSqlDatabase db = QSqlDatabase::database(conexao_, false);
        db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(conexao_);
    conexao_.clear();
}
