#pragma once
// Three small services over the knowledge base: the next value of a generator, the
// server's clock, and the tables in the order of their foreign keys (for the export and
// import of project packages). Each works on the connection it is given.
#include <QDateTime>
#include <QString>
#include <QStringList>

class DbConnection;

// The next value of a generator, consumed. An empty name reads the sequence of the
// auto-increment field `id` ("GEN_CAMPOS_ID_" + id). `tomar` "N" returns 0 and touches
// nothing. Every failure gives 0, with a line added to `log` when one is given.
int GetProximoGenerator(int id, DbConnection& conexao, QStringList* log, const QString& gerador,
                        const QString& tomar = QStringLiteral("S"));

// The server's current date and time (the one clock every workstation and the service
// agree on). Raises ErroBaseConhecimento.
QDateTime GetDataHoraServidor(DbConnection& conexao);

// The user tables, each after the tables its foreign keys reference, without the
// tables no project package carries. Raises ErroBaseConhecimento.
QStringList GetTabelasOrdemDependencia(DbConnection& conexao);
