// The checks before a value mapping is saved: return fields against receiving fields, and
// the reserved names of the mapping file.
#include "editors/mappings/validacao_depara.h"

#include <gtest/gtest.h>

namespace {

// Checks run in this order: a checked return field, a receiving field, equal counts, then each
// receiving name found and checked, compared without case. In "nome desmarcado" SIGLA and X make
// two checked against two receivers, so the count passes and the unchecked "uf_id" is reported.
TEST(ConferirCamposRetorno, EveryReceivingFieldNeedsACheckedReturnFieldOfItsName)
{
    const struct {
        const char* caso;
        QStringList destinos;
        QList<ItemListaDepara> retornos;
        const char* mensagem;   // empty: accepted
    } casos[] = {
        {"nenhum retorno", {"UF_ID"}, {{"UF_ID", false}},
         "Atenção é obrigatório ter ao menos um campo marcado na lista de \"Campos Retorno De/para\"."},
        {"nenhum destino", {}, {{"UF_ID", true}},
         "Atenção é obrigatório ter ao menos um campo marcado na lista de \"Campos Insert De/para\"."},
        {"quantidades", {"UF_ID", "SIGLA"}, {{"UF_ID", true}},
         "Atenção a quantidade de campos selecionados no Campo \"Campo Insert De/para\" está diferente do informado no "
         "Campo \"Campos Retorno De/para\". Verifique."},
        {"nome ausente", {"UF_ID"}, {{"CODIGO", true}},
         "Atenção campo [UF_ID] não encontrado na lista de campos \"Campo Retorno De/para\"."},
        {"nome desmarcado", {"UF_ID", "SIGLA"}, {{"uf_id", false}, {"SIGLA", true}, {"X", true}},
         "Atenção campo [UF_ID] não marcado na lista de campos \"Campo Retorno De/para\"."},
        {"aceito sem caixa", {"UF_ID"}, {{"NOME", false}, {"uf_id", true}}, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // No value means accepted; it is compared as an empty string.
        const std::optional<QString> r = ConferirCamposRetorno(c.destinos, c.retornos);
        EXPECT_EQ(r.value_or(QString()), QString::fromUtf8(c.mensagem));
    }
}

// A reserved name counts only as a whole word: inside brackets, or joined by "||" to other
// receiving fields, it is not reported. The message names it upper-cased, and the position is
// 1-based: in "SUM(X) AS ovt_qtde" the alias starts at index 10, reported as 11. Calculated,
// receiving, compared and search fields are each checked for their own message.
TEST(ProcurarPalavraReservada, ReservedNamesAreWholeWordsAndBracketsOrBarsHideThem)
{
    using R = RecusaPalavraReservada;
    const struct {
        const char* caso;
        const char* calculado;
        const char* destinos;
        const char* comparados;
        const char* pesquisa;
        std::optional<R::Onde> onde;
        const char* mensagem;
    } casos[] = {
        {"nada", "SUM(X) AS [TOTAL]", "UF_ID", "UF", "NOME", std::nullopt, ""},
        {"apelido depois de espaço", "SUM(X) AS ovt_qtde, COUNT(1)", "UF_ID", "UF", "NOME", R::Calculado,
         "A seguinte palavra [OVT_QTDE] já esta reservada pelo Ostravelt. Não será possivel continuar. Verifique "
         "\"Campo Calculado\" na posição Inicial 11."},
        {"entre colchetes", "SUM(X) AS [OVT_QTDE]", "UF_ID", "UF", "NOME", std::nullopt, ""},
        {"destino único", "", "OVT_SOURCE", "UF", "NOME", R::Destino,
         "O seguinte Campo [OVT_SOURCE] esta reservado pelo Ostravelt. Não será possivel continuar. Verifique "
         "\"Campo Insert De/para\"."},
        {"destino entre outros", "", "OVT_SOURCE||UF_ID", "UF", "NOME", std::nullopt, ""},
        {"comparado", "", "UF_ID", "ovt_automatico", "NOME", R::Comparados,
         "O seguinte Campo [OVT_AUTOMATICO] esta reservado pelo Ostravelt. Não será possivel continuar. Verifique "
         "\"Campo De/para\". Aba Destino."},
        {"pesquisa", "", "UF_ID", "UF", "OVT_DATA_CHANGED", R::Pesquisa,
         "O seguinte Campo [OVT_DATA_CHANGED] esta reservado pelo Ostravelt. Não será possivel continuar. Verifique "
         "\"Campos De/para\" Aba Origem."},
        // The names are searched in their order: OVT_SOURCE_DISPLAY before OVT_SOURCE.
        {"ordem dos nomes", "", "OVT_SOURCE", "OVT_SOURCE_DISPLAY", "", R::Comparados,
         "O seguinte Campo [OVT_SOURCE_DISPLAY] esta reservado pelo Ostravelt. Não será possivel continuar. Verifique "
         "\"Campo De/para\". Aba Destino."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const std::optional<R> r = ProcurarPalavraReservada(QString::fromUtf8(c.calculado), QString::fromUtf8(c.destinos),
                                                            QString::fromUtf8(c.comparados), QString::fromUtf8(c.pesquisa));
        // The rejection must be present or absent as the case says; where present, its place and
        // message are both compared.
        ASSERT_EQ(r.has_value(), c.onde.has_value());
        if (r) {
            EXPECT_EQ(r->onde, *c.onde);
            EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem));
        }
    }
}

}  // namespace
