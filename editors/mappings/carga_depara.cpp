/*
 * Turns the in-memory query rows into the rows of the mapping table. Each value row must pass the
 * condition filter and may be matched to a lookup row. It is then written with its receiving-field
 * ids, its computed columns and its automatic flag. The table is cleared and refilled between
 * iniciarAlteracoes and terminarAlteracoes, and sorted once at the end.
 */
#include "editors/mappings/carga_depara.h"

#include "common/text/general_routines.h"
#include "editors/mappings/tabela_depara.h"

void PreencherTabelaDepara(TabelaDepara& tabela, const DadosCargaDepara& dados,
                           std::optional<TipoComparacaoDepara> casamento, const QDateTime& agora)
{
    // Each receiving field takes the first return field of its name (letter case kept).
    QVector<int> retornoDoDestino;
    // Entry d is the position of receiving field d in camposRetorno, or -1 when absent. For
    // example, fields (A, B) against the return list (B, C) give (-1, 0).
    for (const QString& campo : tabela.camposDestino())
        retornoDoDestino << static_cast<int>(dados.camposRetorno.indexOf(campo));

    // The index is built only when a comparison kind is given. Without one, no row is matched and
    // every receiving field stays empty.
    std::optional<CasamentoDepara> indice;
    if (casamento) {
        QVector<QString> valores;
        valores.reserve(static_cast<qsizetype>(dados.pesquisa.size()));
        for (const LinhaPesquisaDepara& p : dados.pesquisa)
            valores << p.valorComparado;
        indice.emplace(valores, *casamento);
    }
    const FiltroCondicaoDepara filtro(dados.condicao);

    tabela.iniciarAlteracoes();
    // Old rows are dropped first, so a reload never duplicates rows.
    tabela.limparLinhas();
    tabela.reservar(static_cast<int>(dados.valores.size()));
    const QVector<int>& destinos = tabela.colunasDestino();
    const QVector<int>& calculadas = tabela.colunasCalculadas();
    for (const LinhaValorDepara& v : dados.valores) {
        // The filter applies only when the condition side is set. Otherwise every value row is
        // kept.
        if (dados.comCondicao && !filtro.mantem(v.valorComparado))
            continue;
        const LinhaPesquisaDepara* achada = nullptr;
        if (indice) {
            const int i = indice->procurar(v.valorComparado);
            if (i >= 0)
                achada = &dados.pesquisa[static_cast<size_t>(i)];
        }
        const int l = tabela.adicionarLinha();
        tabela.definir(l, TabelaDepara::cSource, v.valorComparado);
        tabela.definir(l, TabelaDepara::cSourceDisplay, v.valorExibido);
        tabela.definir(l, TabelaDepara::cQtde, v.qtde);
        tabela.definir(l, TabelaDepara::cTargetDescricao, achada ? achada->descricao : QString());
        tabela.definir(l, TabelaDepara::cTargetTable, dados.tabela);
        tabela.definir(l, TabelaDepara::cTargetTableId, dados.tabelaId);
        QString automatico = QStringLiteral("N");
        for (int d = 0; d < destinos.size(); ++d) {
            const int r = retornoDoDestino.at(d);
            // A return field missing from the list, or a position beyond retornos, yields an empty
            // id.
            const QString id = (achada && r >= 0) ? achada->retornos.value(r) : QString();
            tabela.definir(l, destinos.at(d), id);
            // A single non-blank id is enough to mark the row automatic, even if other receiving
            // fields stay empty.
            if (!Aparar(id).isEmpty())
                automatico = QStringLiteral("S");
        }
        tabela.definir(l, TabelaDepara::cAutomatico, automatico);
        for (int c = 0; c < calculadas.size(); ++c)
            tabela.definir(l, calculadas.at(c), v.calculados.value(c));
        // Only automatic rows are stamped with the load moment.
        if (automatico == QLatin1String("S"))
            tabela.definir(l, TabelaDepara::cDataChanged, agora);
    }
    tabela.ordenarPorDestino();
    tabela.terminarAlteracoes();
}
