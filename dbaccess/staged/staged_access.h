#pragma once
// An Access database (MDB/ACCDB) read through mdbtools: its user tables, streamed a
// row at a time. mdbtools only reads; nothing here can change the file.
#include "dbaccess/staged/staged_source.h"

class StagedAccessDatabase : public StagedSource {
public:
    explicit StagedAccessDatabase(QString arquivo);

    QStringList tabelas() const override;
    QString assinatura(const QString& tabela) const override;
    void carregar(const QString& tabela, StagedRowSink& destino) const override;

private:
    QString arquivo_;
};
