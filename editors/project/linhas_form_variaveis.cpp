/*
 * Reads a project's form rows and holds the rules the form is built by. LerLinhasFormVariaveis
 * joins each active form row with its variable and trims the text fields. EscolherControle picks
 * the control for one row. AlturaFormVariaveis gives the window height from the row count.
 * GetProximaOrdem gives the next free order.
 */
#include "editors/project/linhas_form_variaveis.h"

#include "common/repository/project_repository_query.h"

QList<LinhaFormVariavel> LerLinhasFormVariaveis(DbConnection& kb, int projeto)
{
    // Rows of public variables (a NULL project) and of this project are both read. Rows with the
    // same order are sorted by id, so the order is stable.
    QSqlQuery q = ExecutarNaBase(
        kb,
        QStringLiteral("SELECT VF.VESK_VARIAVEIS_FORM_ID, VF.VESK_VARIAVEIS_ID, VF.VESK_VARIAVEIS_FORM_LABEL,\n"
                       "       VF.VESK_VARIAVEIS_FORM_TYPE_FIND, VF.VESK_VARIAVEIS_FORM_SQL_FIND,\n"
                       "       VF.VESK_VARIAVEIS_FORM_FIELD_GET, VF.VESK_VARIAVEIS_FORM_ORDEM,\n"
                       "       VF.VESK_VARIAVEIS_FORM_MULT_SELECT, VF.VESK_VARIAVEIS_FORM_REQUIRED,\n"
                       "       VF.VESK_VARIAVEIS_FORM_HINT, VF.VESK_VARIAVEIS_FORM_LIST_TABLES,\n"
                       "       V.VESK_VARIAVEIS_TYPE, V.VESK_VARIAVEIS_VALOR, V.VESK_CONVERSAO_ID,\n"
                       "       V.VESK_VARIAVEIS_VAR\n"
                       "FROM VESK_VARIAVEIS_FORM VF\n"
                       "JOIN VESK_VARIAVEIS V ON V.VESK_VARIAVEIS_ID = VF.VESK_VARIAVEIS_ID\n"
                       "WHERE VF.VESK_VARIAVEIS_FORM_ATIVO = 'S'\n"
                       "  AND (V.VESK_CONVERSAO_ID = ? OR V.VESK_CONVERSAO_ID IS NULL)\n"
                       "ORDER BY VF.VESK_VARIAVEIS_FORM_ORDEM, VF.VESK_VARIAVEIS_FORM_ID"),
        {projeto});
    QList<LinhaFormVariavel> linhas;
    while (ProximoRegistro(q)) {
        LinhaFormVariavel l;
        l.formId = q.value(0).toInt();
        l.variavelId = q.value(1).toInt();
        l.label = q.value(2).toString().trimmed();
        // A NULL search type reads as 0, which means no lookup.
        l.tipoPesquisa = q.value(3).isNull() ? 0 : q.value(3).toInt();
        // Text BLOBs arrive as bytes.
        const QVariant sql = q.value(4);
        l.sqlPesquisa = sql.typeId() == QMetaType::QByteArray ? QString::fromUtf8(sql.toByteArray()) : sql.toString();
        l.campoRetorno = q.value(5).toString().trimmed();
        l.ordem = q.value(6).toInt();
        l.multiSelecao = q.value(7).toString().trimmed();
        // Only an exact "S", after trimming, makes the row required.
        l.obrigatorio = q.value(8).toString().trimmed() == QLatin1String("S");
        l.hint = q.value(9).toString().trimmed();
        l.listaTabelas = q.value(10).toString().trimmed();
        l.tipoValor = q.value(11).toString().trimmed();
        l.valor = q.value(12).toString().trimmed();
        // A NULL project reads as 0.
        l.projeto = q.value(13).toInt();
        l.nome = q.value(14).toString().trimmed();
        linhas.append(l);
    }
    return linhas;
}

ControleFormVariavel EscolherControle(const LinhaFormVariavel& l)
{
    // A lookup row is decided by its table-list flag before the value type is looked at. Under
    // "N", any multi-select value other than "N", empty included, gives SelecaoMultipla. A flag
    // other than "S" or "N" leaves only the label.
    if (l.tipoPesquisa != 0) {
        if (l.listaTabelas == QLatin1String("N"))
            return l.multiSelecao == QLatin1String("N") ? ControleFormVariavel::Pesquisa
                                                        : ControleFormVariavel::SelecaoMultipla;
        if (l.listaTabelas == QLatin1String("S"))
            return ControleFormVariavel::ListaTabelas;
        return ControleFormVariavel::Nenhum;
    }
    if (l.tipoValor == QLatin1String("C") || l.tipoValor == QLatin1String("R"))
        return ControleFormVariavel::Texto;
    if (l.tipoValor == QLatin1String("I"))
        return ControleFormVariavel::Inteiro;
    if (l.tipoValor == QLatin1String("D"))
        return ControleFormVariavel::Data;
    if (l.tipoValor == QLatin1String("N"))
        return ControleFormVariavel::Numero;
    // Type "S" and any other type get no control.
    return ControleFormVariavel::Nenhum;
}

QString QuandoAbreFormVariaveis()
{
    return QStringLiteral("O formulário de variáveis aparece ao entrar na 4ª etapa somente com \"Ativar Form Variáveis no "
                          "Acesso à 4° etapa - Configurações Iniciais?\" marcado em Ferramentas > Opções > Geral.");
}

int AlturaFormVariaveis(int linhas, int alturaProjetada, int alturaRodape)
{
    // From six rows on, the height is 35 per row and the bottom panel is not added. Example: 7
    // rows give 245.
    if (linhas >= 6)
        return linhas * 35;
    switch (linhas) {
    case 5:
        return 190;
    case 4:
        // Example: with a 40-high bottom panel, 4 rows give 180, 3 give 151 and 2 give 140, while
        // 5 rows always give 190.
        return 4 * 35 + alturaRodape;
    case 3:
        return 3 * 37 + alturaRodape;
    case 2:
        return 2 * 50 + alturaRodape;
    default:
        // One row, none, or a negative count.
        return alturaProjetada;
    }
}

int GetProximaOrdem(DbConnection& kb, int projeto)
{
    // Unlike LerLinhasFormVariaveis, this counts rows whether active or not. COALESCE turns "no
    // rows" into 0, so the first order is 1.
    QSqlQuery q = ExecutarNaBase(kb,
                                 QStringLiteral("SELECT COALESCE(MAX(VF.VESK_VARIAVEIS_FORM_ORDEM), 0) + 1 AS ORDEM\n"
                                                "FROM VESK_VARIAVEIS_FORM VF\n"
                                                "JOIN VESK_VARIAVEIS V ON V.VESK_VARIAVEIS_ID = VF.VESK_VARIAVEIS_ID\n"
                                                "WHERE V.VESK_CONVERSAO_ID IS NULL OR V.VESK_CONVERSAO_ID = ?"),
                                 {projeto});
    return ProximoRegistro(q) ? q.value(0).toInt() : 1;
}
