#include "editors/mappings/vinculos_depara.h"

#include "common/errors/ostravelt_error.h"
#include "common/files/memory_table.h"
#include "common/text/general_routines.h"
#include "editors/mappings/depara_campos.h"
#include "editors/mappings/leitura_depara.h"
#include "editors/mappings/tabela_depara.h"

#include <QAbstractItemModel>
#include <algorithm>
#include <map>
#include <numeric>

namespace {

int colunaArquivo(const TabelaMemoria& arquivo, const QString& nome)
{
    const int c = arquivo.indiceColuna(nome);
    if (c < 0)
        throw ErroOstravelt(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
    return c;
}

QString textoDe(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Whether some text of the sorted list starts with the prefix.
bool algumComeca(const std::vector<QString>& ordenados, const QString& prefixo)
{
    const auto it = std::lower_bound(ordenados.begin(), ordenados.end(), prefixo);
    return it != ordenados.end() && it->startsWith(prefixo);
}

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

IndiceExibicaoDepara::IndiceExibicaoDepara(const TabelaDepara& tabela)
{
    const int n = tabela.quantidade();
    chaves_.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        chaves_.emplace_back(tabela.texto(i, TabelaDepara::cSourceDisplay).toLower(), i);
    std::sort(chaves_.begin(), chaves_.end());
    if (n == 0)
        return;
    menor_.emplace_back(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        menor_[0][static_cast<size_t>(i)] = chaves_[static_cast<size_t>(i)].second;
    for (int k = 1; (1 << k) <= n; ++k) {
        const std::vector<int>& anterior = menor_[static_cast<size_t>(k - 1)];
        std::vector<int> nivel(static_cast<size_t>(n - (1 << k) + 1));
        for (size_t i = 0; i < nivel.size(); ++i)
            nivel[i] = std::min(anterior[i], anterior[i + (size_t(1) << (k - 1))]);
        menor_.push_back(std::move(nivel));
    }
}

int IndiceExibicaoDepara::localizar(const QString& texto) const
{
    const QString procurado = texto.toLower();
    const auto inicio = std::lower_bound(chaves_.begin(), chaves_.end(), procurado,
                                         [](const std::pair<QString, int>& e, const QString& t) { return e.first < t; });
    const auto fim = std::partition_point(inicio, chaves_.end(), [&procurado](const std::pair<QString, int>& e) {
        return e.first.startsWith(procurado);
    });
    if (inicio == fim)
        return -1;
    // The smallest position in [inicio, fim): two overlapping powers of two.
    const size_t a = static_cast<size_t>(inicio - chaves_.begin());
    const size_t b = static_cast<size_t>(fim - chaves_.begin());
    int k = 0;
    while ((size_t(1) << (k + 1)) <= b - a)
        ++k;
    return std::min(menor_[static_cast<size_t>(k)][a], menor_[static_cast<size_t>(k)][b - (size_t(1) << k)]);
}

void MesclarArquivoDepara(TabelaDepara& tabela, const TabelaMemoria& arquivo)
{
    const int chave = colunaArquivo(arquivo, kOvtSource);
    const int descricao = colunaArquivo(arquivo, kOvtTargetDescricao);
    const int automatico = colunaArquivo(arquivo, kOvtAutomatico);
    const int data = colunaArquivo(arquivo, kOvtDataChanged);
    QVector<int> destinosArquivo;
    for (const QString& campo : tabela.camposDestino())
        destinosArquivo << colunaArquivo(arquivo, campo);

    std::vector<int> linhasArquivo(static_cast<size_t>(arquivo.quantidadeLinhas()));
    std::iota(linhasArquivo.begin(), linhasArquivo.end(), 0);
    std::stable_sort(linhasArquivo.begin(), linhasArquivo.end(), [&](int a, int b) {
        return textoDe(arquivo.valor(a, chave)) < textoDe(arquivo.valor(b, chave));
    });

    tabela.iniciarAlteracoes();
    tabela.ordenarPorOrigem();
    std::vector<QString> chaves;
    chaves.reserve(static_cast<size_t>(tabela.quantidade()));
    for (int i = 0; i < tabela.quantidade(); ++i)
        chaves.push_back(tabela.texto(i, TabelaDepara::cSource));
    const QVector<int>& destinos = tabela.colunasDestino();
    for (int l : linhasArquivo) {
        const QString k = textoDe(arquivo.valor(l, chave));
        const auto it = std::lower_bound(chaves.begin(), chaves.end(), k);
        if (it == chaves.end() || !it->startsWith(k))
            continue;
        const int linha = static_cast<int>(it - chaves.begin());
        for (int d = 0; d < destinos.size(); ++d)
            tabela.definir(linha, destinos.at(d), textoDe(arquivo.valor(l, destinosArquivo.at(d))));
        tabela.definir(linha, TabelaDepara::cTargetDescricao, arquivo.valor(l, descricao));
        tabela.definir(linha, TabelaDepara::cAutomatico, arquivo.valor(l, automatico));
        if (!arquivo.valor(l, data).isNull())
            tabela.definir(linha, TabelaDepara::cDataChanged, arquivo.valor(l, data));
    }
    tabela.ordenarPorDestino();
    tabela.terminarAlteracoes();
}

int ConferirVinculosDepara(TabelaDepara& tabela, const QAbstractItemModel& pesquisa, TabelaDepara& resultado)
{
    // One sorted list of lower-case values per lookup column, made when first needed.
    std::map<int, std::vector<QString>> valoresDaColuna;
    auto valores = [&](int colunaPesquisa) -> const std::vector<QString>& {
        auto it = valoresDaColuna.find(colunaPesquisa);
        if (it != valoresDaColuna.end())
            return it->second;
        std::vector<QString> v;
        v.reserve(static_cast<size_t>(pesquisa.rowCount()));
        for (int r = 0; r < pesquisa.rowCount(); ++r)
            v.push_back(TextoPesquisaDepara(pesquisa, r, colunaPesquisa).toLower());
        std::sort(v.begin(), v.end());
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
            falhou = !algumComeca(valores(c), valor.toLower());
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
