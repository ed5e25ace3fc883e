#pragma once
// A folder of delimited text files read as tables: each file is a table, laid out by
// its section of the folder's Schema.ini, or read with the connection's delimiter
// when it has none. Tables are listed as the text driver lists them ("clientes#csv");
// a statement may also write the file name itself ("clientes.csv"). Quoted fields may
// hold the delimiter, doubled double quotes and line breaks (kept as written); "" is an
// empty text where an empty field is NULL.
#include "dbaccess/staged/staged_source.h"

class StagedCsvFolder : public StagedSource {
public:
    StagedCsvFolder(QString pasta, QString delimitadorConexao);

    QStringList tabelas() const override;
    std::optional<QString> resolver(const QString& nomeEscrito) const override;
    QString assinatura(const QString& tabela) const override;
    void carregar(const QString& tabela, StagedRowSink& destino) const override;

private:
    QStringList arquivos() const;
    QString arquivoDaTabela(const QString& tabela) const;

    QString pasta_;
    QString delimitadorConexao_;
};

// "clientes.csv" -> "clientes#csv"
QString NomeTabelaCsv(const QString& arquivo);
