#pragma once
// One readable file source of a staged kind (a CSV folder, a workbook, a Paradox
// folder, an Access database): which tables it holds and how to stream one table,
// row by row, into a sink. Readers never keep a whole table in memory and never
// write to the file they read.
#include "common/errors/ostravelt_error.h"
#include "dbaccess/staged/staged_types.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <stdexcept>

// A file that cannot be read as its kind says; the text is for the user.
class StagedError : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};

// Receives one table: its columns once, then its rows in file order. Values are
// typed (QString, qint64, double, bool, QDate, QTime, QDateTime, QByteArray) or null.
class StagedRowSink {
public:
    virtual ~StagedRowSink() = default;
    virtual void colunas(const QList<StagedColumn>& colunas) = 0;
    virtual void linha(const QVariantList& valores) = 0;
};

class StagedSource {
public:
    virtual ~StagedSource() = default;
    // The tables as the kind names them (CSV: "clientes#csv", Excel: "Plan1$"...).
    virtual QStringList tabelas() const = 0;
    // The listed name a statement means by the name it wrote; none when it names no table.
    virtual std::optional<QString> resolver(const QString& nomeEscrito) const;
    // Changes whenever the table's file changes, so that a staged copy can be renewed.
    virtual QString assinatura(const QString& tabela) const = 0;
    // Streams the table into the sink; raises StagedError when the file cannot be read.
    virtual void carregar(const QString& tabela, StagedRowSink& destino) const = 0;
};

// "tamanho;modificação" of a file, the usual signature of a file-based table.
QString AssinaturaArquivo(const QString& caminho);
