/*
 * A table model for the comparison grid, with two columns (number, text) per text. mostrarTexto
 * fills one text's columns and leaves comparado_ false. mostrarComparacao rebuilds every row from
 * a LineDiff and sets comparado_. limpar empties the model. comparado_ decides whether data()
 * colours the rows.
 */
#include "editors/code/modelo_comparacao.h"

#include <QApplication>
#include <QPalette>

ModeloComparacao::ModeloComparacao(QObject* parent) : QAbstractTableModel(parent) {}

void ModeloComparacao::limpar()
{
    beginResetModel();
    linhas_.clear();
    comparado_ = false;
    endResetModel();
}

// The rows grow but never shrink, so the other text's cells stay. With a first text of 5 lines and
// a second of 3, there are 5 rows and the second text's cells in rows 3 and 4 are blank.
void ModeloComparacao::mostrarTexto(int texto, const QStringList& linhas)
{
    beginResetModel();
    comparado_ = false;
    if (linhas_.size() < static_cast<size_t>(linhas.size()))
        linhas_.resize(static_cast<size_t>(linhas.size()));
    for (size_t i = 0; i < linhas_.size(); ++i) {
        Linha& l = linhas_[i];
        // Resets any kind left from an earlier comparison, so no row is coloured by a stale kind.
        l.tipo = LineChange::None;
        const bool existe = i < static_cast<size_t>(linhas.size());
        l.numero[texto] = existe ? QString::number(i + 1) : QString();
        l.texto[texto] = existe ? linhas.at(static_cast<qsizetype>(i)) : QString();
    }
    endResetModel();
}

void ModeloComparacao::mostrarComparacao(const LineDiff& diff, const QStringList& primeiro, const QStringList& segundo)
{
    beginResetModel();
    // Every row is replaced: a comparison leaves nothing from the side-by-side view.
    linhas_.assign(diff.records.size(), Linha{});
    for (size_t i = 0; i < diff.records.size(); ++i) {
        const LineDiffRecord& r = diff.records[i];
        Linha& l = linhas_[i];
        l.tipo = r.kind;
        // Indexes out of the lists' range leave that side blank rather than reading past the end.
        if (r.kind != LineChange::Add && r.line1 >= 0 && r.line1 < primeiro.size()) {
            l.numero[0] = QString::number(r.line1 + 1);
            l.texto[0] = primeiro.at(r.line1);
        }
        if (r.kind != LineChange::Delete && r.line2 >= 0 && r.line2 < segundo.size()) {
            l.numero[1] = QString::number(r.line2 + 1);
            l.texto[1] = segundo.at(r.line2);
        }
    }
    comparado_ = true;
    endResetModel();
}

// An out-of-range row reads as None.
LineChange ModeloComparacao::tipo(int linha) const
{
    if (linha < 0 || linha >= rowCount())
        return LineChange::None;
    return linhas_[static_cast<size_t>(linha)].tipo;
}

int ModeloComparacao::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int ModeloComparacao::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant ModeloComparacao::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= 4)
        return {};
    const Linha& l = linhas_[static_cast<size_t>(index.row())];
    // Columns 0 and 1 belong to the first text, 2 and 3 to the second; odd columns hold the line
    // text, even ones the number.
    const int texto = index.column() / 2;
    const bool colunaTexto = index.column() % 2 == 1;
    switch (role) {
    case Qt::DisplayRole:
        return colunaTexto ? l.texto[texto] : l.numero[texto];
    case PapelTipo:
        return static_cast<int>(l.tipo);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::BackgroundRole:
        // Before a comparison every cell is white; after it, number cells take the palette's
        // button colour and text cells take the colour of their kind.
        if (!comparado_)
            return QColor(Qt::white);
        if (!colunaTexto)
            return QApplication::palette().color(QPalette::Button);
        switch (l.tipo) {
        case LineChange::Add:
            return corAdicionada();
        case LineChange::Delete:
            return corExcluida();
        case LineChange::Modify:
            return corModificada();
        case LineChange::None:
            break;
        }
        return QColor(Qt::white);
    default:
        return {};
    }
}

Qt::ItemFlags ModeloComparacao::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
