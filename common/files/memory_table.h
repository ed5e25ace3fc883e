#pragma once
// An in-memory table (column definitions and rows) saved to and loaded from XML.
// Used for value-mapping files and project packages; editors and the engine read what
// the editors write. Any text survives a round trip unchanged: carriage returns,
// control characters, quotes and any letter (values XML cannot carry verbatim are
// stored in base64). Null and empty text stay distinct.
//
// Files are read as untrusted input: a document that carries a DTD is refused (our writer
// never writes one, and its entities could expand a few bytes into gigabytes), column
// names are capped, and the columns, rows and cells are counted while reading and
// refused before the row that would pass a limit is allocated. Whatever the limits, a
// document never yields more cells than a quarter of its bytes: every cell the writer
// writes takes at least four, so only rows left short ("<L/>") could pass that, and
// those would otherwise cost a whole row of values for four bytes.
#include "common/errors/ostravelt_error.h"
#include <QString>
#include <QVariant>
#include <QVector>
#include <stdexcept>

class TabelaMemoriaErro : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};

enum class TipoColuna { Texto, Memo, Inteiro, Numero, Booleano, Data, Hora, DataHora, Blob };

struct ColunaTabela {
    QString nome;
    TipoColuna tipo = TipoColuna::Texto;
    int tamanho = 0;   // characters, for text columns
};

// How much one document may hold. Zero or less: no limit beyond the document's size.
struct LimitesTabelaMemoria {
    qint64 colunas = 1000;
    qint64 nomeColuna = 255;   // characters of a column name
    qint64 linhas = 0;
    qint64 celulas = 0;        // rows times columns
};

class TabelaMemoria {
public:
    void adicionarColuna(const QString& nome, TipoColuna tipo, int tamanho = 0);
    const QVector<ColunaTabela>& colunas() const { return colunas_; }
    // Index of a column by name (letter case ignored), -1 when missing.
    int indiceColuna(const QString& nome) const;

    int quantidadeLinhas() const { return static_cast<int>(linhas_.size()); }
    int adicionarLinha();   // a row of nulls; returns its index
    void definir(int linha, int coluna, const QVariant& valor);
    void definir(int linha, const QString& coluna, const QVariant& valor);
    QVariant valor(int linha, int coluna) const;
    QVariant valor(int linha, const QString& coluna) const;

    QByteArray paraXml() const;
    // Raises TabelaMemoriaErro for damaged documents and for those past the limits.
    static TabelaMemoria deXml(const QByteArray& xml, const LimitesTabelaMemoria& limites = {});

    // Writes the file atomically; raises TabelaMemoriaErro when refused.
    void salvarArquivo(const QString& caminho) const;
    static TabelaMemoria carregarArquivo(const QString& caminho, const LimitesTabelaMemoria& limites = {});

private:
    QVector<ColunaTabela> colunas_;
    QVector<QVector<QVariant>> linhas_;
};
