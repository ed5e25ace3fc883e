/*
 * Builds the grid and catalogue environments from the data module; with the knowledge base
 * disconnected the environment stays default-constructed.
 */
#include "desktop/base/module_environment.h"

#include "common/config/settings_store.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/text/variables.h"

AmbienteGrade AmbienteGradeDoModulo(TDMOstravelt& dm)
{
    AmbienteGrade ambiente;
    DbConnection& kb = dm.SQLConectionBaseOstravelt();
    if (!kb.connected())
        return ambiente;
    ambiente.configuracao = LeitorConfiguracaoBase(kb, dm.ui());
    // The conversion id is read once, here; a later change of the current conversion does not
    // reach this substitution.
    const int conversao = dm.contexto().snapshot().ConversaoAtualId;
    // kb is captured by reference, hence the data module must outlive the returned function.
    ambiente.substituirVariaveis = [conversao, &kb](const QString& texto) {
        return SubstituirVariaveis(texto, conversao, kb);
    };
    return ambiente;
}

AmbienteCatalogo AmbienteCatalogoDoModulo(TDMOstravelt& dm)
{
    // The catalogue environment reuses the grid's reader and substitution, moved into it.
    AmbienteGrade grade = AmbienteGradeDoModulo(dm);
    AmbienteCatalogo ambiente(dm.ui());
    ambiente.configuracao = std::move(grade.configuracao);
    ambiente.substituirVariaveis = std::move(grade.substituirVariaveis);
    return ambiente;
}
