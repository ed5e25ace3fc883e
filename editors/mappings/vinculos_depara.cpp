#include "editors/mappings/vinculos_depara.h"

#include "common/errors/ostravelt_error.h"
#include "common/files/memory_table.h"
#include "common/text/general_routines.h"
#include "editors/mappings/depara_campos.h"
#include "editors/mappings/leitura_depara.h"
#include "editors/mappings/tabela_depara.h"
#include "engine/record/value_mappings.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QSet>
#include <map>

namespace {

int colunaArquivo(const TabelaMemoria& arquivo, const QString& nome)
{
    const int c = arquivo.indiceColuna(nome);
    if (c < 0)
        throw ErroOstravelt(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
    return c;
}

QString textoDe(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

int ColunaPesquisaDepara(const QAbstractItemModel& pesquisa, const QString& nome)
{
    for (int c = 0; c < pesquisa.columnCount(); ++c)
        if (pesquisa.headerData(c, Qt::Horizontal).toString().compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    throw ErroOstravelt(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
}

QString TextoPesquisaDepara(const QAbstractItemModel& pesquisa, int linha, int coluna)
{
    return TextoValorDepara(pesquisa.data(pesquisa.index(linha, coluna), Qt::EditRole));
}

void VincularLinhaDepara(TabelaDepara& tabela, int linha, const QAbstractItemModel& pesquisa, int linhaPesquisa,
                         const QString& retorno, const QDateTime& agora)
{
    const QVector<int>& destinos = tabela.colunasDestino();
    for (int d = 0; d < destinos.size(); ++d) {
        const int c = ColunaPesquisaDepara(pesquisa, tabela.camposDestino().at(d));
        tabela.definir(linha, destinos.at(d), TextoPesquisaDepara(pesquisa, linhaPesquisa, c));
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
    for (int c : tabela.colunasDestino())
        tabela.definir(linha, c, QVariant());
    tabela.definir(linha, TabelaDepara::cTargetDescricao, QVariant());
    tabela.definir(linha, TabelaDepara::cDataChanged, agora);
    tabela.definir(linha, TabelaDepara::cAutomatico, QStringLiteral("N"));
}

int MesclarArquivoDepara(TabelaDepara& tabela, const TabelaMemoria& arquivo)
{
    const int chave = colunaArquivo(arquivo, kOvtSource);
    const int descricao = colunaArquivo(arquivo, kOvtTargetDescricao);
    const int automatico = colunaArquivo(arquivo, kOvtAutomatico);
    const int data = colunaArquivo(arquivo, kOvtDataChanged);
    QVector<int> destinosArquivo;
    for (const QString& campo : tabela.camposDestino())
        destinosArquivo << colunaArquivo(arquivo, campo);

    QHash<QString, int> linhaDaChave;
    // A file written before keys had a separator holds each key of several fields as its
    // values run together: such a key names the row whose values run together the same
    // way, when only one does (-1 marks a text two rows share).
    QHash<QString, int> linhaSemSeparador;
    linhaDaChave.reserve(tabela.quantidade());
    for (int i = 0; i < tabela.quantidade(); ++i) {
        const QString k = tabela.texto(i, TabelaDepara::cSource);
        linhaDaChave.insert(k, i);
        if (k.contains(kSeparadorChaveDepara)) {
            const QString junto = QString(k).remove(kSeparadorChaveDepara);
            const auto j = linhaSemSeparador.constFind(junto);
            linhaSemSeparador.insert(junto, j == linhaSemSeparador.constEnd() ? i : -1);
        }
    }
    int ambiguas = 0;
    const QVector<int>& destinos = tabela.colunasDestino();
    tabela.iniciarAlteracoes();
    for (int l = 0; l < arquivo.quantidadeLinhas(); ++l) {
        const QString k = textoDe(arquivo.valor(l, chave));
        int linha = linhaDaChave.value(k, -1);
        if (linha < 0 && !k.contains(kSeparadorChaveDepara)) {
            const auto j = linhaSemSeparador.constFind(k);
            if (j != linhaSemSeparador.constEnd() && *j < 0)
                ++ambiguas;
            else if (j != linhaSemSeparador.constEnd())
                linha = *j;
        }
        if (linha < 0)
            continue;
        for (int d = 0; d < destinos.size(); ++d)
            tabela.definir(linha, destinos.at(d), textoDe(arquivo.valor(l, destinosArquivo.at(d))));
        tabela.definir(linha, TabelaDepara::cTargetDescricao, arquivo.valor(l, descricao));
        tabela.definir(linha, TabelaDepara::cAutomatico, arquivo.valor(l, automatico));
        if (!arquivo.valor(l, data).isNull())
            tabela.definir(linha, TabelaDepara::cDataChanged, arquivo.valor(l, data));
    }
    tabela.ordenarPorDestino();
    tabela.terminarAlteracoes();
    return ambiguas;
}

int ConferirVinculosDepara(TabelaDepara& tabela, const QAbstractItemModel& pesquisa, TabelaDepara& resultado)
{
    // The lower-case values of each lookup column, gathered when first needed.
    std::map<int, QSet<QString>> valoresDaColuna;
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
        resultado.adicionarCopia(tabela.linha(linha));
        for (int c : destinos)
            tabela.definir(linha, c, QVariant());
    }
    tabela.terminarAlteracoes();
    resultado.terminarAlteracoes();
    return falhas;
}
