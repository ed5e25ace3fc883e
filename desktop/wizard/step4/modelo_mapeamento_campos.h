#pragma once
// The grid of tab "&3 - Mapeamento de Campos" over cdsCampos: the dataset model with the
// "S"/"N" fields as check boxes, "Converte Registro?" shown by its description, and the
// row rule of "Converte?" (a field without source field and default cannot be marked:
// warning, it stays "N"). Every change is posted at once (the dataset writes it).
#include "desktop/base/kb_dataset_model.h"

class UiHooks;

class ModeloMapeamentoCampos : public KbDatasetModel {
    Q_OBJECT
public:
    ModeloMapeamentoCampos(KbDataset& campos, UiHooks& ui, QObject* parent = nullptr);

    // The look-up of "Converte Registro?": 1 "Is Null", 2 "Is Not Null".
    static QString descricaoManter(const QVariant& chave);

    // "Converte?" of one row set to "S" or "N" through the row rule; false when refused.
    bool marcarConverte(int linha, bool marcar);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    bool colunaMarcavel(int coluna) const;
    UiHooks& ui_;
};
