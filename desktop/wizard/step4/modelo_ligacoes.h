#pragma once
// The grid of linked target tables (wwDBGrid1) over cdsConvTabelas: "Tabela de Destino",
// "Ordem de Conversão", "Tipo Execução" (the item text of the stored value) and
// "Finalizado?" (a check box: checked "S", unchecked "N"). Edits write through the
// dataset, each post at once. The target name is read-only unless the target is a CSV
// folder. GUI thread only.
#include "desktop/base/kb_dataset_model.h"
#include "desktop/wizard/step4/tipos_execucao.h"

#include <QIdentityProxyModel>

class ModeloLigacoes : public QIdentityProxyModel {
    Q_OBJECT
public:
    enum Coluna { ColDestino = 0, ColOrdem, ColTipoExec, ColVerificado, ColCount };

    ModeloLigacoes(KbDataset& cdsConvTabelas, QObject* parent = nullptr);

    KbDatasetModel& modeloDataset() const { return *dataset_; }
    void setItensTipoExecucao(const QList<ItemTipoExecucao>& itens);
    const QList<ItemTipoExecucao>& itensTipoExecucao() const { return itens_; }
    // The target-name column editable (CSV target) or not.
    void setDestinoEditavel(bool editavel);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A value typed or chosen in the grid was handed to the link (written or refused).
    void linhaEditada();

private:
    KbDatasetModel* dataset_;
    QList<ItemTipoExecucao> itens_;
};
