#pragma once
// A COPY ... FROM STDIN fed while its data is still being made: the file step of a
// PostgreSQL target sends each block of the work file as soon as the block is written, so
// that the server loads the rows while the next ones are read from the source. The copy
// runs on the target connection of the caller's thread (its own libpq handle), inside
// the table's transaction and behind a savepoint of its own: a copy given up, refused or
// failed leaves the transaction as it was before it began, and the table as it was.
// Nothing is committed here; the load step ends the copy and the run commits.
//
// What the server says during the copy is read with libpq's own calls only: its notices
// go to a notice processor that drops them (postgres_results.h) and never stop the copy;
// an error the server sends (a refusal) is reported by libpq when the copy ends, so the
// data goes on until then and the server discards it. Only a connection that fails
// while the data is sent interrupts the copy early, and an interrupted copy never ends
// as complete: concluir() gives it up and reports why.
// Owner thread of the connection only.
#include <QByteArray>
#include <QString>
#include <memory>

class AvisosPostgresDescartados;
class DbConnection;
class TransacaoConexao;

class CopiaPostgreSQL {
public:
    // conexao: the PostgreSQL target; transacao: the table's transaction on it (begun here
    // when it is not open yet).
    CopiaPostgreSQL(DbConnection& conexao, TransacaoConexao& transacao);
    ~CopiaPostgreSQL();   // a copy still open is given up
    CopiaPostgreSQL(const CopiaPostgreSQL&) = delete;
    CopiaPostgreSQL& operator=(const CopiaPostgreSQL&) = delete;

    // Begins the copy. False (and nothing open, nothing logged, the transaction as it was)
    // when it cannot begin: the caller then loads the finished file instead, and that
    // load reports the reason.
    bool iniciar(const QString& comando);
    // Whether a copy is open (begun and neither ended nor given up), interrupted or not.
    bool aberta() const { return estado_ == Estado::Aberta || estado_ == Estado::Interrompida; }
    // Whether the copy was interrupted while its data was sent: nothing more is sent, and
    // concluir() gives it up.
    bool interrompida() const { return estado_ == Estado::Interrompida; }
    // Sends a block of the copy's data. False once the copy is interrupted (the
    // connection failed): nothing more need be sent, concluir() tells why.
    bool enviar(const QByteArray& bloco);
    // Ends the copy and returns the number of rows the server copied. Raises
    // ErroExecucaoSQL with the server's text (or the connection's) when the copy failed
    // or was interrupted: its message, then its detail and the line of the data it
    // refused, one a line. The transaction is then back where it was before the copy.
    qint64 concluir();
    // Gives the copy up: the server discards what it was sent. Never raises.
    void abandonar() noexcept;

private:
    enum class Estado { Fechada, Aberta, Interrompida };
    // Leaves the copy's state (the transaction back at the savepoint when voltarAoPonto).
    void fechar(bool voltarAoPonto) noexcept;

    DbConnection& conexao_;
    TransacaoConexao& transacao_;
    void* handle_ = nullptr;   // the connection's PGconn while a copy is open
    Estado estado_ = Estado::Fechada;
    QString erro_;             // why the copy was interrupted
    std::unique_ptr<AvisosPostgresDescartados> avisos_;   // while the copy's statement runs
};
