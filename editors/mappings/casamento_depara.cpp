/*
 * Builds the indexes the loader queries. For equality it uses a hash from value to first index.
 * For containment it uses a trie with failure links, where each node carries the smallest lookup
 * index whose value ends there or anywhere on its failure chain. procurar then answers each key in
 * one pass over its characters. The condition filter remembers only the first Exists or Not Exists
 * row per value.
 */
#include "editors/mappings/casamento_depara.h"

#include <climits>
#include <queue>

namespace {
// This sentinel means no value ends here. Every real index is smaller, so minimum comparisons pass
// over it.
constexpr int kSemValor = INT_MAX;
constexpr int kTipoNotExists = 1;
constexpr int kTipoExists = 2;
}  // namespace

CasamentoDepara::CasamentoDepara(const QVector<QString>& valoresPesquisa, TipoComparacaoDepara tipo) : tipo_(tipo)
{
    if (tipo_ == TipoComparacaoDepara::Igual) {
        iguais_.reserve(valoresPesquisa.size());
        for (int i = 0; i < valoresPesquisa.size(); ++i)
            if (!valoresPesquisa.at(i).isEmpty() && !iguais_.contains(valoresPesquisa.at(i)))
                iguais_.insert(valoresPesquisa.at(i), i);
        return;
    }

    // Node 0 is the root. Its children sit in a 65536-entry table indexed by UTF-16 unit, and 0
    // means no child, since node 0 is never anyone's child.
    raiz_.assign(0x10000, 0);
    primeiroFilho_.push_back(0);
    proximoIrmao_.push_back(0);
    caractere_.push_back(0);
    melhor_.push_back(kSemValor);
    for (int i = 0; i < valoresPesquisa.size(); ++i) {
        const QString& v = valoresPesquisa.at(i);
        if (v.isEmpty())
            continue;
        int no = 0;
        for (QChar c : v) {
            const int f = filho(no, c.unicode());
            no = f ? f : criarFilho(no, c.unicode());
        }
        // Duplicate values end on the same node, and the smaller index is kept.
        if (melhor_[no] > i)
            melhor_[no] = i;
    }

    // Failure links in breadth-first order; each node's best index takes its failure's.
    falha_.assign(melhor_.size(), 0);
    std::queue<int> fila;
    // The root's children keep failure 0 from the assign above and seed the breadth-first queue.
    for (int c = 0; c < 0x10000; ++c)
        if (raiz_[c])
            fila.push(raiz_[c]);
    while (!fila.empty()) {
        const int u = fila.front();
        fila.pop();
        for (int v = primeiroFilho_[u]; v; v = proximoIrmao_[v]) {
            const char16_t c = caractere_[v];
            int f = falha_[u];
            // Climbs the failure links until a node has a child on c, or until the root is
            // reached.
            while (f && !filho(f, c))
                f = falha_[f];
            const int destino = filho(f, c);
            // A node never fails to itself; in that case it falls back to the root.
            falha_[v] = destino != v ? destino : 0;
            // The failure node is shallower and was finished earlier in breadth-first order, so
            // its value already covers its whole chain. One comparison therefore folds the entire
            // chain in.
            if (melhor_[falha_[v]] < melhor_[v])
                melhor_[v] = melhor_[falha_[v]];
            fila.push(v);
        }
    }
}

// The root looks up its child in constant time. Other nodes scan their sibling list, and 0 means
// there is no child on c.
int CasamentoDepara::filho(int no, char16_t c) const
{
    if (no == 0)
        return raiz_[c];
    for (int f = primeiroFilho_[no]; f; f = proximoIrmao_[f])
        if (caractere_[f] == c)
            return f;
    return 0;
}

int CasamentoDepara::criarFilho(int no, char16_t c)
{
    const int novo = static_cast<int>(melhor_.size());
    primeiroFilho_.push_back(0);
    caractere_.push_back(c);
    melhor_.push_back(kSemValor);
    if (no == 0) {
        raiz_[c] = novo;
        proximoIrmao_.push_back(0);
    } else {
        // New children are pushed onto the head of the parent's sibling list.
        proximoIrmao_.push_back(primeiroFilho_[no]);
        primeiroFilho_[no] = novo;
    }
    return novo;
}

int CasamentoDepara::procurar(const QString& chave) const
{
    if (tipo_ == TipoComparacaoDepara::Igual)
        return iguais_.value(chave, -1);
    return procurarContido(chave);
}

// Walks the automaton once over the key. At each position the state's best value covers every
// lookup value ending there, so the minimum is the first lookup value contained in the key.
// Example: values ("bc", "abc") and key "xabc". After the last character the state is "abc", whose
// best value is min(1, "bc" = 0) = 0, so 0 is returned.
int CasamentoDepara::procurarContido(const QString& chave) const
{
    int estado = 0;
    int melhor = kSemValor;
    for (QChar qc : chave) {
        const char16_t c = qc.unicode();
        int proximo = filho(estado, c);
        // With no move on c, the walk falls back along failure links. At the root a missing child
        // leaves the state at 0.
        while (!proximo && estado) {
            estado = falha_[estado];
            proximo = filho(estado, c);
        }
        estado = proximo;
        if (melhor_[estado] < melhor)
            melhor = melhor_[estado];
    }
    return melhor == kSemValor ? -1 : melhor;
}

FiltroCondicaoDepara::FiltroCondicaoDepara(const std::vector<std::pair<int, QString>>& linhas)
{
    // Without rows every key is kept.
    vazio_ = linhas.empty();
    primeiroTipo_.reserve(static_cast<qsizetype>(linhas.size()));
    for (const auto& [tipo, valor] : linhas) {
        if (tipo == kTipoExists)
            temExists_ = true;
        // Rows of another kind change nothing: the scan goes past them.
        if ((tipo == kTipoExists || tipo == kTipoNotExists) && !primeiroTipo_.contains(valor))
            primeiroTipo_.insert(valor, tipo);
    }
}

// Example rows (1,"A"), (2,"A"), (2,"B"). "A" is decided by its first row and dropped; "B" is
// kept. "C" matches no row and is dropped because an Exists row is present.
bool FiltroCondicaoDepara::mantem(const QString& chave) const
{
    if (vazio_)
        return true;
    const auto it = primeiroTipo_.constFind(chave);
    if (it != primeiroTipo_.constEnd())
        return *it == kTipoExists;
    return !temExists_;
}
