#pragma once
// The current record that fGetValueField reads: the run hands its source row to the script
// object before each call. Adapters for a QSqlQuery positioned on a row and for a
// QSqlRecord are given; nothing here owns or moves the data it reads.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

class ScriptDataSet {
public:
    virtual ~ScriptDataSet() = default;
    // The value of a field of the current record (name in any letter case); false when
    // the dataset has no field of that name.
    virtual bool valorCampo(const QString& nome, QVariant& valor) const = 0;
};

// The current row of a query (owner thread only, as the query itself).
class QueryDataSet : public ScriptDataSet {
public:
    explicit QueryDataSet(const QSqlQuery& consulta) : consulta_(consulta) {}
    bool valorCampo(const QString& nome, QVariant& valor) const override;

private:
    const QSqlQuery& consulta_;
};

// A row held as a record.
class RecordDataSet : public ScriptDataSet {
public:
    RecordDataSet() = default;
    explicit RecordDataSet(QSqlRecord registro) : registro_(std::move(registro)) {}
    void setRecord(QSqlRecord registro) { registro_ = std::move(registro); }
    QSqlRecord& record() { return registro_; }
    bool valorCampo(const QString& nome, QVariant& valor) const override;

private:
    QSqlRecord registro_;
};

// A field value as scripts see it: a NUMERIC that a query fetched as text (high precision)
// becomes a number again.
QVariant ValorCampoParaScript(const QSqlField& campo);
