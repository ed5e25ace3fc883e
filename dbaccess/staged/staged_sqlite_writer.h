#pragma once
// Writes one staged table into the private SQLite database of a staged connection:
// drops the old copy, creates the table with the declared types of its columns and
// inserts the rows through one prepared statement inside one transaction, so that a
// large file streams through without being held in memory. A failure rolls back and
// leaves no half-written table behind.
#include "dbaccess/staged/staged_source.h"

#include <QSqlDatabase>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

class StagedSqliteWriter : public StagedRowSink {
public:
    StagedSqliteWriter(QSqlDatabase banco, QString tabela);
    ~StagedSqliteWriter() override;

    void colunas(const QList<StagedColumn>& colunas) override;
    void linha(const QVariantList& valores) override;
    // Commits; without it the destructor rolls everything back.
    void concluir();

    const QList<StagedColumn>& colunasGravadas() const { return colunas_; }
    qint64 linhasGravadas() const { return linhas_; }

private:
    void executar(const QString& sql);
    [[noreturn]] void falhar(const QString& contexto) const;

    QSqlDatabase banco_;
    QString tabela_;
    sqlite3* handle_ = nullptr;
    sqlite3_stmt* insercao_ = nullptr;
    QList<StagedColumn> colunas_;
    qint64 linhas_ = 0;
    bool emTransacao_ = false;
};

// Column names a table can be created with: blanks become "F" + position, repeated
// names get their position appended.
QList<StagedColumn> NomesColunasUnicos(QList<StagedColumn> colunas);

// An SQLite identifier in double quotes.
QString IdentificadorSqlite(const QString& nome);
