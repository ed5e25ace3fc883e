#pragma once
// A table model over a knowledge-base dataset (KbDataset): one row per visible row, the
// row being inserted last; one column per field (or the fields the window names, with
// their captions). Edits write through the dataset (edit, set, post, and apply when a
// connection is given), so the values reach the knowledge base as bound parameters and
// a refused value leaves nothing pending. Cells a user cannot edit in an editable grid are
// drawn on the read-only colour #FFFFE0.
// The model takes the dataset's change hook for its life (one model per dataset) and
// gives it back when it goes. GUI thread only.
#include "common/kb/kb_dataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QMap>
#include <QStringList>

class DbConnection;

inline const QColor kReadOnlyColor(0xFF, 0xFF, 0xE0);   // "FFFFE0"

class KbDatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit KbDatasetModel(KbDataset& dataset, QObject* parent = nullptr);
    ~KbDatasetModel() override;

    KbDataset& dataset() const { return dataset_; }

    // The columns shown, by field name, with their header captions (empty captions: the
    // field names). Unknown fields are refused with ErroDataset.
    void setColumns(const QStringList& campos, const QStringList& titulos = {});
    QString fieldName(int column) const;
    int columnOf(const QString& campo) const;

    // Cells of "upd" fields become editable; setData then posts every change and, with a
    // connection, applies it at once (a failed apply is undone and reported).
    void setEditable(bool editavel, DbConnection* aplicarEm = nullptr);
    // Fields never edited in the grid although they are written back.
    void setReadOnlyFields(const QStringList& campos);
    // Fields shown as check boxes (read-only): checked when the value, trimmed, is
    // valorMarcado ("S"), unchecked otherwise; no text.
    void setCheckFields(const QStringList& campos, const QString& valorMarcado = QStringLiteral("S"));
    // The text a field shows for each of its stored values (a value not listed shows itself).
    void setDisplayTexts(const QString& campo, const QMap<QString, QString>& textos);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The text a value shows in a grid (dates dd/mm/yyyy, times hh:nn:ss).
    static QString displayText(const QVariant& valor);

signals:
    // The dataset went into or out of editing, or its rows changed.
    void datasetChanged();
    // A value the grid tried to write was refused (post or apply); nothing stays pending.
    void writeFailed(const QString& mensagem);

private:
    void onDatasetChanged();

    KbDataset& dataset_;
    int observer_ = 0;   // our registration with the dataset
    QList<int> columns_;   // dataset field indexes
    QStringList titles_;
    bool editable_ = false;
    DbConnection* applyTo_ = nullptr;
    QStringList readOnly_;
    QStringList checkFields_;
    QString checkedValue_;
    QMap<QString, QMap<QString, QString>> displayTexts_;   // by upper-cased field name
    int knownRows_ = 0;
    bool writing_ = false;
};
