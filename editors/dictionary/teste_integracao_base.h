#pragma once
// What the integration-test editor keeps in the knowledge base: one row per test name in
// VESK_TESTE_INTEGRACAO, its id from GEN_VESK_TESTE_INTEGRACAO_ID. No schema step creates
// these objects, so the editor asks first whether they exist. Values are bound; a failure
// raises ErroBaseConhecimento (a failed registration is rolled back).
#include <QString>
#include <QStringList>

class DbConnection;

// The objects the editor needs that this knowledge base lacks (empty: all there).
QStringList ObjetosTesteIntegracaoAusentes(DbConnection& kb);

// GetIdTesteIntegracao: the id of the test of this name (trimmed); a test not registered
// yet is registered with the generator's next value.
int GetIdTesteIntegracao(const QString& nome, DbConnection& kb);
