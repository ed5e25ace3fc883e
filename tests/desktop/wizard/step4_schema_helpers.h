#pragma once
// What the tests of step 4's schema commands share: a source schema of four tables in a
// chain of foreign keys (composite keys, a unique constraint, a unique and plain indexes)
// with rows, the schema of a base as its catalogue reads it back (comparable across kinds),
// the rows of a table, and a run of the project's links.
#include "tests/support/step4_project.h"

#include <QStringList>

// CIDADES (key UF, CODIGO) <- CLIENTES (unique EMAIL, index on NOME) <- PEDIDOS (unique
// index on NUMERO) <- PEDIDOS_ITENS (key PEDIDO, ITEM; index on PRODUTO, QUANTIDADE),
// named so that the alphabetical order is the order of the chain.
void CriarEsquemaEncadeado(BaseDeTeste& base);
inline const QStringList kTabelasEncadeadas{QStringLiteral("CIDADES"), QStringLiteral("CLIENTES"),
                                            QStringLiteral("PEDIDOS"), QStringLiteral("PEDIDOS_ITENS")};

// The listed name of a table on the base ("public.cidades" on PostgreSQL).
QString NomeNaBase(BaseDeTeste& base, const QString& tabela);

// One table as its catalogue reads it, upper case, without schemas: "COLUMNS: ...",
// "PK: ...", one "INDEX name(fields)" per index or unique and one "FK name(fields) ->
// TABLE(fields)" per foreign key, sorted.
QStringList EsquemaDaTabela(BaseDeTeste& base, const QString& tabela, bool indices = true, bool chaves = true);

// Every row of a table, its values joined by "|", numbers with two decimals, sorted.
QStringList ConteudoDaTabela(BaseDeTeste& base, const QString& tabela);

// Runs the project's links in their order as the conversion thread would (no preview);
// the run's log lines.
QStringList ConverterLigacoes(ProjetoEtapa4& p);
