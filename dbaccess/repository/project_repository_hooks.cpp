/*
 * Runs one parameterised UPDATE through ExecutarScriptSQL. It sets the flag on each hook row whose
 * table belongs to the project, then picks the success message from the flag.
 */
#include "dbaccess/repository/project_repository_hooks.h"

#include "common/ui/uihooks.h"

bool AtivarGatilhosConversao(const AmbienteScriptSQL& ambiente, DbConnection& conexaoBase, const QString& AAtivo,
                             int AConversaoId)
{
    // Trimmed once, so " S " counts as "S" both in the written value and in the choice of message.
    const QString ativo = AAtivo.trimmed();
    // The two field types are bound in the order of the placeholders: the flag as a string, the
    // project id as an integer.
    const bool ok = ExecutarScriptSQL(ambiente,
                                      QStringLiteral("UPDATE VESK_CONVERSAO_GATILHOS FCG\n"
                                                     "SET FCG.VESK_CONVERSAO_GATILHOS_ATIVO = ?\n"
                                                     "WHERE FCG.VESK_CONVERSAO_TABELAS_ID IN\n"
                                                     "  (SELECT FCT.VESK_CONVERSAO_TABELAS_ID\n"
                                                     "   FROM VESK_CONVERSAO_TABELAS FCT\n"
                                                     "   WHERE FCT.VESK_CONVERSAO_ID = ?)"),
                                      &conexaoBase, {QStringLiteral("ftString"), QStringLiteral("ftInteger")},
                                      {ativo, AConversaoId}, false, false, nullptr, QString(), nullptr, false, true);
    // The success message only follows a write that happened.
    if (ok)
        ambiente.ui.mostrarInformacao(QString::fromUtf8(ativo == QLatin1String("S") ? kGatilhosAtivados
                                                                                     : kGatilhosInativados));
    return ok;
}
