#pragma once
// Private to the record batch (record_batch.h): how record statements go out without
// waiting for each answer, one way per server kind, and come back as outcomes in the
// records' order. Each way takes the records, sends them as it sees fit and, when asked to
// complete, waits until every record taken has its outcome; the batch delivers them.
#include "dbaccess/connection/mariadb_statement_group.h"
#include "dbaccess/connection/postgres_pipeline.h"
#include "engine/record/record_batch.h"

#include <deque>
#include <vector>

// The savepoint each record of a recovered PostgreSQL batch runs behind.
inline const QString kSavepointRegistro = QStringLiteral("SAVEPOINT OSTRAVELT_REGISTRO");
inline const QString kVoltarSavepointRegistro = QStringLiteral("ROLLBACK TO SAVEPOINT OSTRAVELT_REGISTRO");
inline const QString kLiberarSavepointRegistro = QStringLiteral("RELEASE SAVEPOINT OSTRAVELT_REGISTRO");

// A record taken and not yet answered.
struct LoteRegistros::Pendente {
    QString comando;
    QString recusa;               // not empty: refused, never sent; this is its error
    qsizetype tamanho = 0;        // the statement's length without its terminator
    bool enviado = false;
    // PostgreSQL: what went out for it (the statement alone, or between a savepoint and
    // its release), how many of those statements were sent, and libpq's refusal.
    bool comSavepoint = false;
    int consultas = 0;
    QString erroEnvio;
};

class LoteRegistros::Envio {
public:
    virtual ~Envio() = default;
    // The length of the statement without its terminator when it can go out without
    // waiting (one statement that writes rows); nullopt: it runs waiting for its answer.
    virtual std::optional<qsizetype> aceita(const QString& comando) const = 0;
    // Takes a record (a statement, or a refusal that keeps its place). Records taken
    // earlier may be completed first, their outcomes put in prontos; never this one's.
    virtual void incluir(Pendente registro, std::deque<Pronto>& prontos) = 0;
    virtual int pendentes() const = 0;
    // Waits until every record taken has its outcome, in prontos in order; the
    // connection is free afterwards.
    virtual void concluir(std::deque<Pronto>& prontos) = 0;
    // Drops every record taken, reading what the server still owes. Never raises.
    virtual void abandonar() noexcept = 0;
    // Runs statements again without waiting between them, raising ErroExecucaoSQL with
    // the first failure; false when they must run one by one.
    virtual bool reexecutar(const std::vector<Executado>&) { return false; }
};

class LoteRegistros::EnvioPostgres : public LoteRegistros::Envio {
public:
    EnvioPostgres(LoteRegistros& lote, pg_conn* conexao) : lote_(lote), pipeline_(conexao) {}
    std::optional<qsizetype> aceita(const QString& comando) const override;
    void incluir(Pendente registro, std::deque<Pronto>& prontos) override;
    int pendentes() const override { return static_cast<int>(pendentes_.size()); }
    void concluir(std::deque<Pronto>& prontos) override;
    void abandonar() noexcept override;
    bool reexecutar(const std::vector<Executado>& comandos) override;

private:
    struct Leitura {
        std::optional<QString> erro;
        bool comandoFalhou = false;   // the record's own statement failed (not its savepoint)
    };
    void enviar(Pendente& p);
    Leitura ler(const Pendente& p);
    // After a record failed, as when it waits: the batch recovered, or its savepoint
    // rolled back. Returns the error the record reports (a failed recovery's own).
    QString recuperarDepoisDe(const Pendente& p, const Leitura& l);

    LoteRegistros& lote_;
    PostgresPipeline pipeline_;
    std::deque<Pendente> pendentes_;
    qsizetype caracteres_ = 0;
};

class LoteRegistros::EnvioMariaDb : public LoteRegistros::Envio {
public:
    // limiteBytes: the largest group text the server takes (half its packet limit).
    EnvioMariaDb(st_mysql* conexao, qsizetype limiteBytes) : grupo_(conexao), limiteBytes_(limiteBytes) {}
    std::optional<qsizetype> aceita(const QString& comando) const override;
    void incluir(Pendente registro, std::deque<Pronto>& prontos) override;
    int pendentes() const override { return static_cast<int>(emVoo_.size() + montando_.size()); }
    void concluir(std::deque<Pronto>& prontos) override;
    void abandonar() noexcept override;

private:
    // The group in flight is answered, then (when none of its records failed) the next
    // group goes out.
    void girar(std::deque<Pronto>& prontos);
    // True when a record of the group failed.
    bool receber(std::deque<Pronto>& prontos);
    void enviarMontando(std::deque<Pronto>& prontos);
    // An upper bound of the bytes a record adds to a group's text.
    static qsizetype bytesNoGrupo(const Pendente& p);

    MariaDbStatementGroup grupo_;
    qsizetype limiteBytes_;
    std::vector<Pendente> emVoo_;     // sent as one group, answer not read
    std::deque<Pendente> montando_;   // taken, going out with the next group
    qsizetype bytesMontando_ = 0;     // an upper bound of the next group's text
};

// Whether the text is one statement that writes rows (INSERT, UPDATE, DELETE, REPLACE,
// MERGE or an anonymous block), which can go out without waiting.
bool ComandoDeGravacao(const QString& comando);
