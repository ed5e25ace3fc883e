#pragma once
// The current record of a run's source query as the record pipeline reads it: the fields
// (name and field type) are read once when the query has been opened, the values of the
// current row on every call. It is also the dataset that field code reads through
// fGetValueField, so the code and the literals see the same values.
// A text column is text whatever its driver hands over: the bytes that QMYSQL gives for a
// text of a binary collation and QIBASE for a text BLOB are read as UTF-8 (both attach in
// UTF-8); only bytes that are no UTF-8 stay bytes.
// Owner thread of the query only; it never moves the query.
#include "dbaccess/dialect/field_type.h"
#include "engine/script/script_dataset.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class ConnectionQuery;

class LinhaOrigem : public ScriptDataSet {
public:
    // The open source query (its fields are read now; its current row is read later). The
    // query must outlive this object.
    explicit LinhaOrigem(const ConnectionQuery& consulta);
    // Any other row source: the fields and a reader of the current row's value by index.
    LinhaOrigem(TFields campos, std::function<QVariant(int)> leitor);

    const TFields& campos() const { return campos_; }
    // Index of a field by name (trimmed, letter case ignored); -1 when missing.
    int indice(const QString& nome) const;
    QVariant valor(int indice) const;
    TFieldType tipo(int indice) const { return campos_.at(indice).DataType; }
    // The text of a time or timestamp of the current row that is finer than the
    // millisecond its value keeps (microseconds of PostgreSQL and MariaDB, ten-thousandths
    // of Firebird read through the exact driver); nullopt otherwise.
    std::optional<QString> fracaoFina(int indice) const
    {
        return fina_ ? fina_(indice) : std::nullopt;
    }

    bool valorCampo(const QString& nome, QVariant& valor) const override;

private:
    void indexar();
    static QVariant comoTexto(QVariant bytes);

    TFields campos_;
    const ConnectionQuery* consulta_ = nullptr;   // the source query, read directly; or
    std::function<QVariant(int)> leitor_;         // any other reader
    std::function<std::optional<QString>(int)> fina_;   // empty: the source keeps milliseconds at most
    QHash<QString, int> indices_;   // upper-cased name -> first index
    QHash<QString, int> exatos_;    // name as reported -> first index
    std::vector<bool> texto_;       // per field: a text type
};
