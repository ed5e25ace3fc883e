#pragma once
// TabelaDepara: the mapping table of the value-mapping editor (AdFromTo) and the grid's
// model over it. Its columns are those of the value-mapping file: the eight fixed OVT_
// columns, one text column per receiving target field and one per computed column (a
// receiving field and a computed column of the same name share one column). Rows keep a
// stable id while the table is sorted (by the receiving fields and the key, or by the key
// alone). The grid shows "Origem", "Qtde", "Automático", "Data/Hora Alteração" and
// "Descrição Destino" first; OVT_SOURCE, OVT_TARGET_TABLE and OVT_TARGET_TABLE_ID are
// hidden; only the receiving columns can be edited, and a typed value changes no other
// column. GUI thread only.
#include "common/files/memory_table.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>
#include <vector>

class TabelaDepara : public QAbstractTableModel {
    Q_OBJECT
public:
    // Column numbers of the fixed columns (file order).
    enum ColunaFixa {
        cSourceDisplay = 0,
        cSource,
        cQtde,
        cTargetDescricao,
        cAutomatico,
        cTargetTable,
        cTargetTableId,
        cDataChanged,
        kColunasFixas
    };

    explicit TabelaDepara(QObject* parent = nullptr);

    // The columns for these receiving fields and computed names; the rows are dropped.
    void definirEstrutura(const QStringList& camposDestino, const QStringList& calculados);
    // The structure of another table, without its rows.
    void copiarEstrutura(const TabelaDepara& outra);
    const QVector<ColunaTabela>& colunas() const { return colunas_; }
    // A column by name (letter case ignored); -1 when missing.
    int coluna(const QString& nome) const;
    const QStringList& camposDestino() const { return camposDestino_; }
    // The column of each receiving field, in the order of the receiving-field list.
    const QVector<int>& colunasDestino() const { return colunasDestino_; }
    const QVector<int>& colunasCalculadas() const { return colunasCalculadas_; }

    // Rows, by their position in the table's order.
    int quantidade() const { return static_cast<int>(ordem_.size()); }
    void limparLinhas();
    // Appends a row of nulls (the last position) and returns its position.
    int adicionarLinha();
    const QVariant& valor(int linha, int coluna) const { return celula(ordem_[linha], coluna); }
    // The value as text; null gives an empty text.
    QString texto(int linha, int coluna) const;
    // Stores a value; an empty text is stored as null.
    void definir(int linha, int coluna, const QVariant& valor);
    // Every column of the row at a position.
    QVector<QVariant> linha(int posicao) const;
    int adicionarCopia(const QVector<QVariant>& valores);
    // Room for this many rows, so that a large load does not grow the table step by step.
    void reservar(int linhas);

    // The stable id of the row at a position, and the position of an id (-1 when gone).
    int idDaLinha(int linha) const { return ordem_[linha]; }
    int linhaDoId(int id) const;

    // Sorts by the receiving fields in list order and then OVT_SOURCE (ascending, null as
    // the empty text, letter case kept), or by OVT_SOURCE alone. Stable.
    void ordenarPorDestino();
    void ordenarPorOrigem();

    // Many changes at once: the grid is told once, at the end.
    void iniciarAlteracoes();
    void terminarAlteracoes();

    // The table as a memory table (file columns and types, rows in the table's order).
    TabelaMemoria paraTabelaMemoria() const;

    // A table only shown (the result window): nothing can be edited.
    void setSomenteLeitura(bool somenteLeitura) { somenteLeitura_ = somenteLeitura; }
    // Grid columns, in display order, and whether one stays hidden.
    int colunaDoModelo(int colunaModelo) const { return ordemExibicao_.value(colunaModelo, -1); }
    int colunaNoModelo(int coluna) const { return ordemExibicao_.indexOf(coluna); }
    bool colunaOculta(int colunaModelo) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void adicionarColuna(const QString& nome, TipoColuna tipo, int tamanho);
    void reordenar(const std::vector<int>& colunasChave);
    bool editavel(int coluna) const;
    const QVariant& celula(int id, int coluna) const { return celulas_[static_cast<size_t>(id) * largura_ + coluna]; }
    QVariant& celula(int id, int coluna) { return celulas_[static_cast<size_t>(id) * largura_ + coluna]; }
    int novaLinha();   // appends a row of nulls; its id

    QVector<ColunaTabela> colunas_;
    QStringList camposDestino_;
    QVector<int> colunasDestino_;
    QVector<int> colunasCalculadas_;
    QVector<int> ordemExibicao_;
    // The cells of every row, row after row (a row's id is its place here): one block for the
    // whole table instead of one per row.
    std::vector<QVariant> celulas_;
    size_t largura_ = 0;                      // columns per row
    std::vector<int> ordem_;                  // ids in the table's order
    int alteracoes_ = 0;
    bool somenteLeitura_ = false;
};
