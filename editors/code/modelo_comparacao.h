#pragma once
// The rows of the SQL comparison's grid (ResultGrid of TfrmCompareVesk): four columns, the
// line number and the line of the first text, the line number and the line of the second.
// Before a comparison each text's lines stand side by side as they are; after it, one row
// per record of the difference, columns 1 and 3 coloured by the record's kind. GUI thread.
#include "editors/code/line_diff.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <vector>

class ModeloComparacao : public QAbstractTableModel {
    Q_OBJECT
public:
    // The change kind of a row (LineChange as an int), under this role.
    static constexpr int PapelTipo = Qt::UserRole + 1;

    // Colours of a compared line: added, deleted, modified; a kept line is white.
    static QColor corAdicionada() { return QColor(0xAA, 0xAA, 0xFF); }
    static QColor corExcluida() { return QColor(0xFF, 0xAA, 0xAA); }
    static QColor corModificada() { return QColor(0xAA, 0xFF, 0xAA); }

    explicit ModeloComparacao(QObject* parent = nullptr);

    // No rows, no comparison.
    void limpar();
    // The lines of one text (0: first, 1: second) in their columns; the grid grows to the
    // longer text.
    void mostrarTexto(int texto, const QStringList& linhas);
    // One row per record of the difference of the two texts.
    void mostrarComparacao(const LineDiff& diff, const QStringList& primeiro, const QStringList& segundo);

    bool comparado() const { return comparado_; }
    LineChange tipo(int linha) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Linha {
        QString numero[2];
        QString texto[2];
        LineChange tipo = LineChange::None;
    };
    std::vector<Linha> linhas_;
    bool comparado_ = false;
};
