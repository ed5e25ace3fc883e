#pragma once
// The column grid of the data dictionary (cdsDicionarioItem): one row per item of the
// table's entry, the columns "#", "PK", "Campo", "Tipo Campo", "Obrigatório" (a check
// box), "Comentário" and the hidden "Excluído". Only the comment is edited; the other
// cells are drawn black on the read-only colour, and a column no longer in the table is
// struck out. No rows are inserted or removed by the grid. GUI thread only.
#include "editors/dictionary/dicionario_dados_base.h"

#include <QAbstractTableModel>

class ModeloItensDicionario : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { Posicao, Chave, Campo, Tipo, Obrigatorio, Comentario, Excluido, QuantidadeColunas };

    using QAbstractTableModel::QAbstractTableModel;

    void setItens(QList<ItemDicionario> itens);
    const QList<ItemDicionario>& itens() const { return itens_; }
    // Sets a row's comment as an edit of the grid would.
    void setComentario(int linha, const QString& comentario);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A comment was changed (FModifReg).
    void comentarioAlterado();

private:
    QList<ItemDicionario> itens_;
};
