/*
 * Reads and writes the RTF notes of project tables. LerAnotacoesTabelas queries the ids in groups,
 * keeps only non-null notes and returns them sorted by table order and then id.
 * GravarAnotacoesTabela writes one table's notes inside a TransacaoBase.
 */
#include "common/repository/project_repository_notes.h"

#include "common/repository/project_repository_query.h"

#include <algorithm>
#include <tuple>

namespace {
// Firebird accepts at most 1500 values in one IN list.
constexpr qsizetype kIdsPorConsulta = 500;
}  // namespace

QStringList LerAnotacoesTabelas(const QList<int>& tabelasIds, DbConnection& kb)
{
    std::vector<std::tuple<int, int, QString>> lidas;   // order, id, notes
    // For example, 1200 ids make three queries of 500, 500 and 200, and an empty list makes no
    // query and returns an empty list.
    for (qsizetype inicio = 0; inicio < tabelasIds.size(); inicio += kIdsPorConsulta) {
        const QList<int> grupo = tabelasIds.mid(inicio, kIdsPorConsulta);
        QStringList marcas;
        QVariantList valores;
        for (int id : grupo) {
            marcas << QStringLiteral("?");
            valores << id;
        }
        // Only '?' marks are pasted into the IN list; the ids themselves are bound through
        // valores.
        QSqlQuery q = ExecutarNaBase(kb,
                                     QStringLiteral("SELECT FT.VESK_CONVERSAO_ORDEM, FT.VESK_CONVERSAO_TABELAS_ID,\n"
                                                    "       FT.VESK_CONVERSAO_TABELAS_ANOT\n"
                                                    "FROM VESK_CONVERSAO_TABELAS FT\n"
                                                    "WHERE FT.VESK_CONVERSAO_TABELAS_ID IN (%1)")
                                         .arg(marcas.join(QStringLiteral(", "))),
                                     valores);
        while (ProximoRegistro(q))
            if (!q.value(2).isNull())
                lidas.emplace_back(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString());
    }
    // Sorting after all groups merges their results into one order, since no query has an ORDER
    // BY. Equal order values are broken by id.
    std::sort(lidas.begin(), lidas.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    QStringList anotacoes;
    // Only the texts are returned, so tables without notes are simply absent and the result does
    // not say which table each note belongs to.
    for (const auto& [ordem, id, texto] : lidas)
        anotacoes << texto;
    return anotacoes;
}

void GravarAnotacoesTabela(int tabelaId, const QString& rtf, DbConnection& kb)
{
    // The update runs inside TransacaoBase, and the commit is explicit, so an exception from
    // ExecutarNaBase skips the commit.
    TransacaoBase transacao(kb);
    ExecutarNaBase(kb,
                   QStringLiteral("UPDATE VESK_CONVERSAO_TABELAS FT SET FT.VESK_CONVERSAO_TABELAS_ANOT = ?\n"
                                  "WHERE FT.VESK_CONVERSAO_TABELAS_ID = ?"),
                   {rtf, tabelaId});
    transacao.commit();
}
