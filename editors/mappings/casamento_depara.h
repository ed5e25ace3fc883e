#pragma once
// The automatic matching of the value-mapping editor and its condition filter, through
// indexes built once over the lookup and condition rows, so that loading stays linear in
// the number of keys: each key is matched to the first lookup row (in query order) whose
// value equals it ("Igual") or is contained in it ("Contém"); comparisons are
// case-sensitive. A lookup value that is empty matches nothing.
#include <QHash>
#include <QString>
#include <QVector>
#include <utility>
#include <vector>

enum class TipoComparacaoDepara { Igual = 0, Contem = 1 };

class CasamentoDepara {
public:
    CasamentoDepara(const QVector<QString>& valoresPesquisa, TipoComparacaoDepara tipo);
    // The index of the first lookup value that matches the key; -1 when none does.
    int procurar(const QString& chave) const;

private:
    int procurarContido(const QString& chave) const;
    int filho(int no, char16_t c) const;
    int criarFilho(int no, char16_t c);

    TipoComparacaoDepara tipo_;
    QHash<QString, int> iguais_;
    // "Contém": an Aho-Corasick automaton over the lookup values. The root's moves are a
    // table by character; the other nodes keep their children in a list of siblings.
    std::vector<int> raiz_;          // child of the root by character, 0 = none
    std::vector<int> primeiroFilho_;
    std::vector<int> proximoIrmao_;
    std::vector<char16_t> caractere_;
    std::vector<int> falha_;
    std::vector<int> melhor_;        // smallest value index ending here or along the failure chain
};

// The condition of a mapping over its condition rows (kind 1 "Not Exists", 2 "Exists"):
// the first row whose value equals the key decides ("Not Exists" drops the key, "Exists"
// keeps it); a key that no row equals is dropped when some row is "Exists"; without rows
// every key is kept.
class FiltroCondicaoDepara {
public:
    explicit FiltroCondicaoDepara(const std::vector<std::pair<int, QString>>& linhas);
    bool mantem(const QString& chave) const;

private:
    QHash<QString, int> primeiroTipo_;
    bool temExists_ = false;
    bool vazio_ = true;
};
