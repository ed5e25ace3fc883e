#pragma once
// A folder of Paradox tables read through pxlib: each .db file is a table named by its
// file name without extension; memo and binary fields come from the table's .mb file.
// Records are read one at a time.
#include "dbaccess/staged/staged_source.h"

class StagedParadoxFolder : public StagedSource {
public:
    explicit StagedParadoxFolder(QString pasta);

    QStringList tabelas() const override;
    std::optional<QString> resolver(const QString& nomeEscrito) const override;
    QString assinatura(const QString& tabela) const override;
    void carregar(const QString& tabela, StagedRowSink& destino) const override;

private:
    QString arquivoDaTabela(const QString& tabela, const QString& extensao) const;

    QString pasta_;
};
