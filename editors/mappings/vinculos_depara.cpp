/*
 * Edits the rows of a TabelaDepara. A hand link copies values from one row of the lookup model
 * into the receiving columns and stamps the description, "N" and the time; clearing empties those
 * columns. A saved file (TabelaMemoria) is merged back onto the table by key, and a check moves
 * rows whose values the lookup lacks into a second table. Lookup columns are found by header name
 * for each receiving field, pairing camposDestino() with colunasDestino() index by index. The
 * merge and the check wrap their writes in iniciarAlteracoes/terminarAlteracoes; the single-row
 * edits do not.
 */
#include "editors/mappings/vinculos_depara.h"

#include "common/errors/ostravelt_error.h"
#include "common/files/memory_table.h"
#include "common/text/general_routines.h"
#include "editors/mappings/depara_campos.h"
#include "editors/mappings/leitura_depara.h"
#include "editors/mappings/tabela_depara.h"
#include "engine/record/value_mapping_keys.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QSet>
#include <map>

namespace {

int colunaArquivo(const TabelaMemoria& arquivo, const QString& nome)
{
    // A negative index means the file lacks the column; the throw comes while columns are being
    // resolved, before anything is written.
    const int c = arquivo.indiceColuna(nome);
    if (c < 0)
        throw ErroOstravelt(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
    return c;
}

// A null value reads as an empty QString.
QString textoDe(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

int ColunaPesquisaDepara(const QAbstractItemModel& pesquisa, const QString& nome)
{
    // Linear scan over the headers, comparing without letter case; the first match wins, so a
    // duplicated header resolves to the leftmost column.
    for (int c = 0; c < pesquisa.columnCount(); ++c)
        if (pesquisa.headerData(c, Qt::Horizontal).toString().compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    throw ErroOstravelt(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
}

QString TextoPesquisaDepara(const QAbstractItemModel& pesquisa, int linha, int coluna)
{
    // Reads the EditRole value rather than the display form and converts it with TextoValorDepara.
    return TextoValorDepara(pesquisa.data(pesquisa.index(linha, coluna), Qt::EditRole));
}

void VincularLinhaDepara(TabelaDepara& tabela, int linha, const QAbstractItemModel& pesquisa, int linhaPesquisa,
                         const QString& retorno, const QDateTime& agora)
{
    const QVector<int>& destinos = tabela.colunasDestino();
    for (int d = 0; d < destinos.size(); ++d) {
        // A receiving field missing from the lookup throws here, after the row's earlier receiving
        // columns were already written.
        const int c = ColunaPesquisaDepara(pesquisa, tabela.camposDestino().at(d));
        tabela.definir(linha, destinos.at(d), TextoPesquisaDepara(pesquisa, linhaPesquisa, c));
        // With no receiving columns the loop never runs, and the row keeps its description, flag
        // and date.
        tabela.definir(linha, TabelaDepara::cTargetDescricao, retorno);
        tabela.definir(linha, TabelaDepara::cAutomatico, QStringLiteral("N"));
        tabela.definir(linha, TabelaDepara::cDataChanged, agora);
    }
}

bool VincularVaziosDepara(TabelaDepara& tabela, int linha, const QAbstractItemModel& pesquisa, int linhaPesquisa,
                          const QString& retorno, const QDateTime& agora)
{
    bool vinculou = false;
    const QVector<int>& destinos = tabela.colunasDestino();
    for (int d = 0; d < destinos.size(); ++d) {
        // Whitespace-only counts as empty. For example, receiving values ("X", "  ") fill only the
        // second column, and the call returns true.
        if (!Aparar(tabela.texto(linha, destinos.at(d))).isEmpty())
            continue;
        const int c = ColunaPesquisaDepara(pesquisa, tabela.camposDestino().at(d));
        tabela.definir(linha, destinos.at(d), TextoPesquisaDepara(pesquisa, linhaPesquisa, c));
        tabela.definir(linha, TabelaDepara::cTargetDescricao, retorno);
        tabela.definir(linha, TabelaDepara::cAutomatico, QStringLiteral("N"));
        tabela.definir(linha, TabelaDepara::cDataChanged, agora);
        vinculou = true;
    }
    return vinculou;
}

void LimparVinculoDepara(TabelaDepara& tabela, int linha, const QDateTime& agora)
{
    // An empty QVariant rather than an empty string, so cleared cells read as null.
    for (int c : tabela.colunasDestino())
        tabela.definir(linha, c, QVariant());
    tabela.definir(linha, TabelaDepara::cTargetDescricao, QVariant());
    tabela.definir(linha, TabelaDepara::cDataChanged, agora);
    tabela.definir(linha, TabelaDepara::cAutomatico, QStringLiteral("N"));
}

int MesclarArquivoDepara(TabelaDepara& tabela, const TabelaMemoria& arquivo)
{
    // All columns are resolved first, so any missing one throws before iniciarAlteracoes and
    // leaves the table unchanged.
    const int chave = colunaArquivo(arquivo, kOvtSource);
    const int descricao = colunaArquivo(arquivo, kOvtTargetDescricao);
    const int automatico = colunaArquivo(arquivo, kOvtAutomatico);
    const int data = colunaArquivo(arquivo, kOvtDataChanged);
    QVector<int> destinosArquivo;
    for (const QString& campo : tabela.camposDestino())
        destinosArquivo << colunaArquivo(arquivo, campo);

    // Maps each key to its row index; when the table holds duplicate keys, the later row wins
    // because insert overwrites.
    QHash<QString, int> linhaDaChave;
    linhaDaChave.reserve(tabela.quantidade());
    for (int i = 0; i < tabela.quantidade(); ++i)
        linhaDaChave.insert(tabela.texto(i, TabelaDepara::cSource), i);
    // A file written before keys had a separator holds each key of several fields as its
    // values run together: such a key goes to the row whose values run together the same
    // way, when only one does (the run applies it to the source by the same rule).
    ChavesAntigasDepara antigas;
    // Only file keys absent from the table are offered as old-style keys; the table's keys are
    // offered afterwards, and only if at least one such key exists.
    for (int l = 0; l < arquivo.quantidadeLinhas(); ++l) {
        const QString k = textoDe(arquivo.valor(l, chave));
        if (!linhaDaChave.contains(k))
            antigas.incluirAntiga(k);
    }
    if (!antigas.vazia())
        for (auto it = linhaDaChave.cbegin(); it != linhaDaChave.cend(); ++it)
            antigas.considerar(it.key());
    int ambiguas = 0;
    const QVector<int>& destinos = tabela.colunasDestino();
    tabela.iniciarAlteracoes();
    for (int l = 0; l < arquivo.quantidadeLinhas(); ++l) {
        const QString k = textoDe(arquivo.valor(l, chave));
        // An exact, case-sensitive lookup comes first; the old-key rule is tried only when it
        // fails.
        int linha = linhaDaChave.value(k, -1);
        QString atual;
        if (linha < 0) {
            switch (antigas.situacao(k, &atual)) {
            // Unica returns in atual the current key that the old key resolves to, and that key is
            // then looked up in the hash.
            case ChavesAntigasDepara::Situacao::Unica: linha = linhaDaChave.value(atual, -1); break;
            // Ambiguous old keys are counted, and their file row is skipped.
            case ChavesAntigasDepara::Situacao::Ambigua: ++ambiguas; break;
            case ChavesAntigasDepara::Situacao::Nenhuma: break;
            }
        }
        if (linha < 0)
            continue;
        // A later file row with the same key overwrites an earlier one.
        for (int d = 0; d < destinos.size(); ++d)
            tabela.definir(linha, destinos.at(d), textoDe(arquivo.valor(l, destinosArquivo.at(d))));
        // Description and automatic flag are copied as the file's raw values, nulls included; only
        // the date keeps the table's value when the file's is null.
        tabela.definir(linha, TabelaDepara::cTargetDescricao, arquivo.valor(l, descricao));
        tabela.definir(linha, TabelaDepara::cAutomatico, arquivo.valor(l, automatico));
        if (!arquivo.valor(l, data).isNull())
            tabela.definir(linha, TabelaDepara::cDataChanged, arquivo.valor(l, data));
    }
    // Sorting runs inside the change bracket, after every row is set.
    tabela.ordenarPorDestino();
    tabela.terminarAlteracoes();
    return ambiguas;
}

int ConferirVinculosDepara(TabelaDepara& tabela, const QAbstractItemModel& pesquisa, TabelaDepara& resultado)
{
    // The lower-case values of each lookup column, gathered when first needed.
    std::map<int, QSet<QString>> valoresDaColuna;
    // Builds each lookup column's lower-cased value set once, on first use. References into
    // std::map stay valid across later emplace calls, so the returned reference remains usable.
    auto valores = [&](int colunaPesquisa) -> const QSet<QString>& {
        auto it = valoresDaColuna.find(colunaPesquisa);
        if (it != valoresDaColuna.end())
            return it->second;
        QSet<QString> v;
        v.reserve(pesquisa.rowCount());
        for (int r = 0; r < pesquisa.rowCount(); ++r)
            v.insert(TextoPesquisaDepara(pesquisa, r, colunaPesquisa).toLower());
        return valoresDaColuna.emplace(colunaPesquisa, std::move(v)).first->second;
    };

    const QVector<int>& destinos = tabela.colunasDestino();
    int falhas = 0;
    resultado.iniciarAlteracoes();
    tabela.iniciarAlteracoes();
    for (int linha = 0; linha < tabela.quantidade(); ++linha) {
        bool falhou = false;
        // Stops at the first failing value, and empty receiving values are never checked. For
        // example, "ABC" passes against a lookup column holding "abc", while "AB" fails even
        // though "abc" starts with it.
        for (int d = 0; d < destinos.size() && !falhou; ++d) {
            const QString valor = tabela.texto(linha, destinos.at(d));
            if (valor.isEmpty())
                continue;
            const int c = ColunaPesquisaDepara(pesquisa, tabela.camposDestino().at(d));
            falhou = !valores(c).contains(valor.toLower());
        }
        if (!falhou)
            continue;
        ++falhas;
        // The copy is taken before the receiving columns are cleared, so resultado keeps the
        // failed values.
        resultado.adicionarCopia(tabela.linha(linha));
        for (int c : destinos)
            tabela.definir(linha, c, QVariant());
    }
    // The brackets close in the reverse of their opening order.
    tabela.terminarAlteracoes();
    resultado.terminarAlteracoes();
    return falhas;
}
