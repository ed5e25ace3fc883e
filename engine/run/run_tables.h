#pragma once
// The tables of a run: the caller's lines "NAME(id)" put into the project's run order
// (VESK_CONVERSAO_ORDEM) by one query on the run's knowledge-base connection, each
// entered in the thread registry as "Waiting" with its order. Ids reach the statement
// as numbers only; Firebird takes at most 1500 items in one IN list, so the first 1301
// ids go into one list and the rest into a second.
#include <QString>
#include <QStringList>
#include <optional>

class DbConnection;
class RegistroThreads;

// The non-blank lines of a table list (separated by CR and/or LF), trimmed.
QStringList LinhasTabelas(const QString& tabelas);

// The name and the id of a line (common/text/table_list_line.h: the id is the last
// "(...)", so a name that holds "(" keeps it); 0 when the line carries no id.
QString NomeDaLinhaTabela(const QString& linha);
int IdDaLinhaTabela(const QString& linha);

// The lines "NAME(id)" in run order, as the knowledge base names the tables now; none
// when a line holds no id or the query fails (the caller logs "Limite Excedido de
// Tabelas Selecionadas."). With a registry, each table is entered as "Waiting".
std::optional<QStringList> OrdenarTabelasExecucao(const QStringList& linhas, DbConnection& vesk,
                                                  RegistroThreads* registro, int threadId);
