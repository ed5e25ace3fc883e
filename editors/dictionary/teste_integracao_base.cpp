/*
 * Checks that the integration-test table and generator exist in the knowledge base, and maps a
 * test name to its row id, registering the name on first use. Both routines query Firebird's
 * system tables and generator directly through ExecutarNaBase.
 */
#include "editors/dictionary/teste_integracao_base.h"

#include "common/connection/db_connection.h"
#include "common/kb/kb_error.h"
#include "common/repository/project_repository_query.h"
#include "common/text/general_routines.h"


QStringList ObjetosTesteIntegracaoAusentes(DbConnection& kb)
{
    QStringList ausentes;
    // Names are compared as stored in the system table, in uppercase; a missing result row counts
    // the same as a count of zero.
    QSqlQuery tabela = ExecutarNaBase(kb, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS\n"
                                                         "WHERE RDB$RELATION_NAME = 'VESK_TESTE_INTEGRACAO'"));
    if (!ProximoRegistro(tabela) || tabela.value(0).toInt() == 0)
        ausentes << QStringLiteral("VESK_TESTE_INTEGRACAO");
    QSqlQuery gerador = ExecutarNaBase(kb, QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS\n"
                                                          "WHERE RDB$GENERATOR_NAME = 'GEN_VESK_TESTE_INTEGRACAO_ID'"));
    if (!ProximoRegistro(gerador) || gerador.value(0).toInt() == 0)
        ausentes << QStringLiteral("GEN_VESK_TESTE_INTEGRACAO_ID");
    return ausentes;
}

int GetIdTesteIntegracao(const QString& nome, DbConnection& kb)
{
    const QString nomeTeste = Aparar(nome);
    QSqlQuery q = ExecutarNaBase(kb,
                                 QStringLiteral("SELECT VESK_TESTE_INTEGRACAO_ID FROM VESK_TESTE_INTEGRACAO\n"
                                                "WHERE VESK_TESTE_INTEGRACAO_TABELA = ?"),
                                 {nomeTeste});
    if (ProximoRegistro(q))
        return q.value(0).toInt();
    // The lookup's result set is released before the transaction begins.
    q.finish();
    TransacaoBase transacao(kb);
    // GEN_ID advances the generator outside transaction control, so a rolled-back registration
    // still uses up its value.
    QSqlQuery gerador = ExecutarNaBase(kb, QStringLiteral("SELECT GEN_ID(GEN_VESK_TESTE_INTEGRACAO_ID,1) AS "
                                                          "GEN_TESTEINTEGRACAO_ID FROM RDB$DATABASE"));
    if (!ProximoRegistro(gerador))
        throw ErroBaseConhecimento(QStringLiteral("GEN_VESK_TESTE_INTEGRACAO_ID não retornou valor."));
    const int id = gerador.value(0).toInt();
    gerador.finish();
    // The generator's value is bound as the row id, so the id returned is the one stored.
    ExecutarNaBase(kb,
                   QStringLiteral("INSERT INTO VESK_TESTE_INTEGRACAO (VESK_TESTE_INTEGRACAO_ID, "
                                  "VESK_TESTE_INTEGRACAO_TABELA) VALUES (?, ?)"),
                   {id, nomeTeste});
    transacao.commit();
    return id;
}
