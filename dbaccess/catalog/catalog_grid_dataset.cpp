/*
 * Presents a forward-only query as a table model that reads its rows in packets. abrir opens the
 * query, takes the field names from its record and loads the first packet; fetchMore then appends
 * further packets until the result ends. fechar drops the query together with all fields and rows.
 * reabrir keeps the query object across the close, so that it can be opened again with the current
 * packet size.
 */
#include "dbaccess/catalog/catalog_grid_dataset.h"

#include "dbaccess/connection/connection_query.h"

#include <QSqlRecord>

ConjuntoDadosGrade::ConjuntoDadosGrade(QString nome, QObject* parent) : QAbstractTableModel(parent), nome_(std::move(nome)) {}

ConjuntoDadosGrade::~ConjuntoDadosGrade() = default;

void ConjuntoDadosGrade::fechar()
{
    // The reset around the clearing makes attached views drop their rows, and fim_ set to true
    // stops canFetchMore.
    beginResetModel();
    consulta_.reset();
    campos_.clear();
    linhas_.clear();
    fim_ = true;
    endResetModel();
}

void ConjuntoDadosGrade::abrir(std::unique_ptr<ConnectionQuery> consulta)
{
    // Closing first means that a query which fails to open is destroyed with the local pointer,
    // leaving the dataset closed.
    fechar();
    if (!consulta)
        return;
    consulta->setForwardOnly(true);
    consulta->open();
    beginResetModel();
    const QSqlRecord registro = consulta->record();
    for (int i = 0; i < registro.count(); ++i)
        campos_ << registro.fieldName(i);
    // The query is stored before lerPacote runs, because lerPacote reads through consulta_.
    consulta_ = std::move(consulta);
    fim_ = false;
    linhas_ = lerPacote();
    endResetModel();
}

void ConjuntoDadosGrade::reabrir()
{
    // The query is moved out first, because fechar would otherwise destroy it.
    std::unique_ptr<ConnectionQuery> consulta = std::move(consulta_);
    fechar();
    if (!consulta)
        return;
    consulta->close();
    abrir(std::move(consulta));
}

QList<QVariantList> ConjuntoDadosGrade::lerPacote()
{
    QList<QVariantList> lidas;
    if (!consulta_ || fim_)
        return lidas;
    // A packet ends after its number of records or with the result; every step reads a row.
    while (pacote_ < 0 || lidas.size() < pacote_) {
        if (!consulta_->next()) {
            fim_ = true;
            break;
        }
        QVariantList linha;
        linha.reserve(campos_.size());
        for (int i = 0; i < campos_.size(); ++i)
            linha << consulta_->value(i);
        lidas << linha;
    }
    return lidas;
}

int ConjuntoDadosGrade::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(linhas_.size());
}

int ConjuntoDadosGrade::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(campos_.size());
}

QVariant ConjuntoDadosGrade::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= linhas_.size() || index.column() >= campos_.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return linhas_.at(index.row()).value(index.column());
}

QVariant ConjuntoDadosGrade::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < campos_.size())
        return campos_.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ConjuntoDadosGrade::canFetchMore(const QModelIndex& parent) const
{
    // A packet size of 0 never fetches, so such a dataset keeps only its field names.
    return !parent.isValid() && consulta_ && !fim_ && pacote_ != 0;
}

void ConjuntoDadosGrade::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    const QList<QVariantList> novas = lerPacote();
    // The last packet is empty when the previous one ended exactly on the final row; only fim_
    // changes then.
    if (novas.isEmpty())
        return;
    // Rows are appended after the last one: with 10 rows held and 5 new ones, rows 10 to 14 are
    // inserted.
    beginInsertRows(QModelIndex(), int(linhas_.size()), int(linhas_.size() + novas.size() - 1));
    linhas_ += novas;
    endInsertRows();
}
