/*
 * Reads one settings column chosen by number and builds the mapping folder's path. Only a column
 * name from the fixed switch is pasted into the SQL text; the row id stays a bound value.
 */
#include "common/repository/project_repository_value_mappings.h"

#include "common/config/program_paths.h"
#include "common/repository/project_repository_query.h"

namespace {

// Maps each ColunaConfigDepara value to its column; nullptr for any other number lets the caller
// return empty without running a query.
const char* colunaDoNumero(int numero)
{
    switch (numero) {
    case kDeparaTabelaDestino: return "VESK_FROMTO_SETTINGS_TABLE_T";
    case kDeparaTabelaId: return "VESK_CONVERSAO_TABELAS_ID";
    case kDeparaConversaoId: return "VESK_CONVERSAO_ID";
    case kDeparaCamposDestino: return "VESK_FROMTO_SETTINGS_FIELD_T_GT";
    case kDeparaApelido: return "VESK_FROMTO_SETTINGS_ALIAS";
    case kDeparaArquivo: return "VESK_FROMTO_SETTINGS_PATHFILE";
    default: return nullptr;
    }
}

}  // namespace

QString GetConfigDepara(int AFromToId, int ACampo, DbConnection& conexao)
{
    // The column name comes from the fixed table above, never from the caller.
    const char* coluna = colunaDoNumero(ACampo);
    if (!coluna)
        return {};
    QSqlQuery q = ExecutarNaBase(conexao,
                                 QStringLiteral("SELECT FS.%1\n"
                                                "FROM VESK_FROMTO_SETTINGS FS\n"
                                                "WHERE FS.VESK_FROMTO_SETTINGS_ID = ?")
                                     .arg(QLatin1String(coluna)),
                                 {AFromToId});
    if (!ProximoRegistro(q) || q.value(0).isNull())
        return {};
    return q.value(0).toString();
}

QString GetArquivoDepara(int AFromToId, DbConnection& conexao)
{
    return GetConfigDepara(AFromToId, kDeparaArquivo, conexao);
}

QString GetPastaDepara()
{
    QString pasta = PastaPrograma().trimmed();
    // The slash is added only when missing: "/app" and "/app/" both give "/app/Depara/".
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta + QStringLiteral("Depara/");
}
