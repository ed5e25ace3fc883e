#pragma once
// An Excel workbook read as tables, one per worksheet, listed as the spreadsheet
// driver lists them ("Plan1$"). XLSX files are read with libzip and a streaming XML
// reader; XLS (BIFF) files with freexl. The format is told by the file's content, so a
// workbook saved under the other extension still opens.
#include "dbaccess/staged/staged_source.h"

class StagedWorkbook : public StagedSource {
public:
    explicit StagedWorkbook(QString arquivo);

    QStringList tabelas() const override;
    std::optional<QString> resolver(const QString& nomeEscrito) const override;
    QString assinatura(const QString& tabela) const override;
    void carregar(const QString& tabela, StagedRowSink& destino) const override;

private:
    enum class Formato { Xlsx, Xls };
    Formato formato() const;
    QStringList planilhas() const;

    QString arquivo_;
    // The sheet names, read again only when the file changes.
    mutable QString assinaturaPlanilhas_;
    mutable QStringList planilhas_;
};
