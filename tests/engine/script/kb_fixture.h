#pragma once
// A knowledge base for the script tests (made by the knowledge base's own creation and
// upgrade routines) and the rows the script layer reads from it: projects and user
// functions.
#include "common/connection/db_connection.h"

#include <QString>
#include <memory>
#include <optional>

// A new, upgraded knowledge base in the folder; returns its path.
QString CriarBaseFuncoes(const QString& pasta);
void InserirProjeto(const QString& arquivo, int id, const QString& nome);
// A user function; the code goes in as a bound parameter (line breaks and quotes as given).
void InserirFuncao(const QString& arquivo, int id, int tipo, const QString& cabecalho, const QString& nome,
                   const QString& codigo, std::optional<int> projeto);
// An open knowledge-base connection on the file, as the data module would hold it.
std::unique_ptr<DbConnection> ConectarBase(const QString& arquivo);
