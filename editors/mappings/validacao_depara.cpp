/*
 * Checks for the value-mapping settings. Each check returns the first refusal message it finds, or
 * nullopt when the settings pass. ConferirCamposRetorno matches the marked insert fields against
 * the marked return fields. ProcurarPalavraReservada looks for reserved column names in the
 * settings' texts.
 */
#include "editors/mappings/validacao_depara.h"

#include "common/text/general_routines.h"
#include "common/text/whole_word.h"
#include "editors/mappings/depara_campos.h"

// The checks run in a fixed order: at least one marked return field, at least one insert field,
// equal counts, and then each insert field found and marked. For example, 2 insert fields against
// 3 marked return fields gives the count message.
std::optional<QString> ConferirCamposRetorno(const QStringList& destinosMarcados,
                                             const QList<ItemListaDepara>& itensRetorno)
{
    int marcadosRetorno = 0;
    for (const ItemListaDepara& item : itensRetorno)
        if (item.second)
            ++marcadosRetorno;
    if (marcadosRetorno == 0)
        return QStringLiteral("Atenção é obrigatório ter ao menos um campo marcado na lista de \"Campos Retorno De/para\".");
    if (destinosMarcados.isEmpty())
        return QStringLiteral("Atenção é obrigatório ter ao menos um campo marcado na lista de \"Campos Insert De/para\".");
    if (destinosMarcados.size() != marcadosRetorno)
        return QStringLiteral("Atenção a quantidade de campos selecionados no Campo \"Campo Insert De/para\" está diferente "
                              "do informado no Campo \"Campos Retorno De/para\". Verifique.");
    for (const QString& campo : destinosMarcados) {
        const ItemListaDepara* achado = nullptr;
        for (const ItemListaDepara& item : itensRetorno)
            if (item.first.compare(campo, Qt::CaseInsensitive) == 0) {
                achado = &item;
                break;
            }
        if (!achado)
            return QStringLiteral("Atenção campo [") + campo
                 + QStringLiteral("] não encontrado na lista de campos \"Campo Retorno De/para\".");
        if (!achado->second)
            return QStringLiteral("Atenção campo [") + campo
                 + QStringLiteral("] não marcado na lista de campos \"Campo Retorno De/para\".");
    }
    return std::nullopt;
}

// Reserved names are taken one at a time. Each is searched in the calculated field, then the
// insert fields, the compared fields and the lookup fields, so an earlier name in the reserved
// list is reported before a later one.
std::optional<RecusaPalavraReservada> ProcurarPalavraReservada(const QString& calculado, const QString& destinos,
                                                               const QString& comparados, const QString& pesquisa)
{
    // Only the calculated text is trimmed, so the start position in its message is counted within
    // the trimmed text.
    const QString calculadoAparado = Aparar(calculado);
    for (const QString& nome : ColunasReservadasDepara()) {
        const QString inicioCampo = QStringLiteral("O seguinte Campo [") + nome
                                  + QStringLiteral("] esta reservado pelo Ostravelt. ");
        int inicio = 0;
        int fim = 0;
        if (LocalizarPalavra(calculadoAparado, nome, rfIgnoreCase, fim, inicio))
            return RecusaPalavraReservada{
                RecusaPalavraReservada::Calculado,
                QStringLiteral("A seguinte palavra [") + nome + QStringLiteral("] já esta reservada pelo Ostravelt. ")
                    + QStringLiteral("Não será possivel continuar. Verifique \"Campo Calculado\" na posição Inicial ")
                    + QString::number(inicio) + QLatin1Char('.')};
        if (LocalizarPalavra(destinos, nome, rfIgnoreCase, fim, inicio))
            return RecusaPalavraReservada{
                RecusaPalavraReservada::Destino,
                inicioCampo + QStringLiteral("Não será possivel continuar. Verifique \"Campo Insert De/para\".")};
        if (LocalizarPalavra(comparados, nome, rfIgnoreCase, fim, inicio))
            return RecusaPalavraReservada{
                RecusaPalavraReservada::Comparados,
                inicioCampo + QStringLiteral("Não será possivel continuar. Verifique \"Campo De/para\". Aba Destino.")};
        if (LocalizarPalavra(pesquisa, nome, rfIgnoreCase, fim, inicio))
            return RecusaPalavraReservada{
                RecusaPalavraReservada::Pesquisa,
                inicioCampo + QStringLiteral("Não será possivel continuar. Verifique \"Campos De/para\" Aba Origem.")};
    }
    return std::nullopt;
}
