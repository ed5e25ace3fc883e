#pragma once
// Projects ready to be scheduled, for the tests of the schedule runner and the service:
// a finished table CLIENTES (ID, NOME) with its field mapping in a test knowledge base,
// a SQLite source holding the rows, a target holding an empty CLIENTES, and both sides
// saved in the Ostravelt.cfg of OSTRAVELT_HOME the way the desktop program saves them.
#include "common/connection/connection_settings.h"
#include "tests/support/kb_project.h"
#include "tests/support/test_environment.h"

#include <QString>
#include <optional>

// One saved side of a project: the values the step-2 frame would have saved.
struct LadoSalvo {
    QString tipo;
    QString host;
    QString base;
    QString usuario;
    QString senha;
    QString charSet;
    QString dialeto;          // Firebird dialect, port, CSV delimiter
    QString winAutentic;      // "True"/"False"; CSV: header line
};

LadoSalvo sqliteSalvo(const QString& arquivo);
LadoSalvo postgresSalvo(const ServerCoordinates& c, const QString& base);
LadoSalvo csvSalvo(const QString& pasta, const QString& delimitador, bool cabecalho);
// The side a test database is open with (any kind), as the step-2 frame would save it.
LadoSalvo ladoSalvo(const ConnectionSettings& s);

// Writes the section BaseOstravelt for the knowledge-base file (embedded), or for the
// knowledge base a connection is open with (a server's).
void salvarBaseConhecimento(const QString& arquivo);
void salvarBaseConhecimento(const ConnectionSettings& s);
void salvarOrigem(int projeto, const LadoSalvo& lado);
void salvarDestino(int projeto, const LadoSalvo& lado);

// The table is called CLIENTES unless a test runs several projects at once: a run
// refuses a table that another run of the program is converting into the same database.
inline const QString kClientes = QStringLiteral("CLIENTES");

// A SQLite file with the table (ID INTEGER PRIMARY KEY, NOME VARCHAR(60)) holding rows
// 1..linhas named "Cliente <id>" (row 1 with a quote and accents).
QString criarOrigemClientes(const QString& pasta, const QString& arquivo, int linhas, const QString& tabela = kClientes);
// The same table, empty, on a SQLite file or a PostgreSQL database.
QString criarDestinoClientesSqlite(const QString& pasta, const QString& arquivo, const QString& tabela = kClientes);
void criarDestinoClientesPostgres(const ServerCoordinates& c, const QString& base, const QString& tabela = kClientes);

// The rows of the table, ordered by ID, as "id|nome".
QStringList clientesSqlite(const QString& arquivo, const QString& tabela = kClientes);
QStringList clientesPostgres(const ServerCoordinates& c, const QString& base, const QString& tabela = kClientes);
QStringList clientesEsperados(int linhas);

// A project with the table, finished ("S") or not, and its field mapping (ID, NOME);
// returns the project's id.
int criarProjetoClientes(BaseConhecimentoDeTeste& kb, const QString& nome, const QString& verificado = QStringLiteral("S"),
                         const QString& tabela = kClientes);

// Adds the table (its field mapping ID, NOME) to a project; returns the table's id.
int incluirTabelaClientes(BaseConhecimentoDeTeste& kb, int projeto, const QString& tabela, int ordem,
                          const QString& verificado = QStringLiteral("S"));

// A whole minute of today at least `minutos` minutes ahead of the machine's clock, so that
// the schedules of that minute are still pending by the knowledge base's clock. Waits
// past midnight first when the minute would fall on the next day.
QTime minutoAFrente(int minutos);

// A schedule of the project, today at the given time, with the given options.
struct OpcoesAgendamentoTeste {
    int maxErros = 10;
    int gravarCada = 100;
    int prioridade = 3;
};
int agendar(BaseConhecimentoDeTeste& kb, int projeto, const QTime& hora, const OpcoesAgendamentoTeste& opcoes = {});

// The row of a schedule as the tests read it.
struct LinhaAgendamentoTeste {
    QString exec;
    QString log;
    QVariant inicio;
    QVariant fim;
};
LinhaAgendamentoTeste lerAgendamento(BaseConhecimentoDeTeste& kb, int agendamento);

// The schedule line the timers hand to the runner.
QString linhaAgendamento(int projeto, const QString& hora, int agendamento);
