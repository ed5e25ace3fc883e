#pragma once
// The staging state of one connection of a file kind: the file source it reads and
// which tables are already copied into its private SQLite database (and from which
// version of their files). Kept in the connection itself, so it lives and dies with
// it and belongs to the connection's thread like the connection does.
#include "common/connection/db_connection.h"
#include "dbaccess/staged/staged_source.h"

#include <QHash>
#include <QSqlDatabase>
#include <memory>

class StagedCatalog : public StagedData {
public:
    StagedCatalog(std::unique_ptr<StagedSource> fonte, QString nomeTipo);

    const StagedSource& fonte() const { return *fonte_; }
    const QString& nomeTipo() const { return nomeTipo_; }

    // Stages the table into the database unless its current copy is still that of the
    // file as it is now. Raises StagedError.
    void garantir(QSqlDatabase banco, const QString& tabela);

private:
    std::unique_ptr<StagedSource> fonte_;
    QString nomeTipo_;
    QHash<QString, QString> assinaturas_;   // listed name -> signature of the staged copy
};

// The reader of a staged kind's settings (CSV folder, workbook, Paradox folder, Access file).
std::unique_ptr<StagedSource> CriarFonteStaged(const ConnectionSettings& settings);

// The staging state of an open connection of a file kind, created on first use.
// Raises StagedError for a connection that is closed or of another kind.
StagedCatalog& StagedCatalogOf(DbConnection& conexao);

// The tables of an open connection of a file kind, as the kind lists them.
QStringList ListarTabelasStaged(DbConnection& conexao);
