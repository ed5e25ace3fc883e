#pragma once
// The part of the knowledge base the script layer reads: VESK_CONVERSAO and VESK_FUNCOES
// with their keys, generator and trigger, created in a new Firebird file by the schema's
// DDL. Stands in for the knowledge-base creation routine until that one is available to
// these tests; replace CriarBaseFuncoes by it then.
#include "common/db_connection.h"

#include <QString>
#include <memory>
#include <optional>

QString CriarBaseFuncoes(const QString& pasta);
void InserirProjeto(const QString& arquivo, int id, const QString& nome);
// A user function; the code goes in as a bound parameter (line breaks and quotes as given).
void InserirFuncao(const QString& arquivo, int id, int tipo, const QString& cabecalho, const QString& nome,
                   const QString& codigo, std::optional<int> projeto);
// An open knowledge-base connection on the file, as the data module would hold it.
std::unique_ptr<DbConnection> ConectarBase(const QString& arquivo);
