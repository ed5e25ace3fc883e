/*
 * Creates and keeps the staging state of each connection. StagedCatalogOf returns the
 * StagedCatalog stored in the connection's staged data, building it from the connection settings
 * on first use. garantir copies a table into the connection's SQLite database through
 * StagedSqliteWriter only when the source's current signature for that table differs from the one
 * recorded at its last copy.
 */
#include "dbaccess/staged/staged_catalog.h"

#include "dbaccess/staged/staged_access.h"
#include "dbaccess/staged/staged_csv.h"
#include "dbaccess/staged/staged_paradox.h"
#include "dbaccess/staged/staged_sqlite_writer.h"
#include "dbaccess/staged/staged_workbook.h"

StagedCatalog::StagedCatalog(std::unique_ptr<StagedSource> fonte, QString nomeTipo)
    : fonte_(std::move(fonte)), nomeTipo_(std::move(nomeTipo))
{
}

void StagedCatalog::garantir(QSqlDatabase banco, const QString& tabela)
{
    // The signature is taken before loading, so a file that changes during the copy gets a
    // different signature next time and is staged again.
    const QString assinatura = fonte_->assinatura(tabela);
    if (assinaturas_.contains(tabela) && assinaturas_.value(tabela) == assinatura)
        return;
    // The old record is dropped before copying, so a copy that throws leaves the table unrecorded
    // and it is retried on the next call.
    assinaturas_.remove(tabela);
    StagedSqliteWriter escritor(banco, tabela);
    fonte_->carregar(tabela, escritor);
    escritor.concluir();
    assinaturas_.insert(tabela, assinatura);
}

std::unique_ptr<StagedSource> CriarFonteStaged(const ConnectionSettings& s)
{
    const auto kind = KindFromName(s.kind.trimmed());
    const QString caminho = s.database.trimmed();
    if (kind == DatabaseKind::CSV)
        return std::make_unique<StagedCsvFolder>(caminho, s.dialect);
    if (kind == DatabaseKind::Excel)
        return std::make_unique<StagedWorkbook>(caminho);
    if (kind == DatabaseKind::Paradox)
        return std::make_unique<StagedParadoxFolder>(caminho);
    if (kind == DatabaseKind::Access)
        return std::make_unique<StagedAccessDatabase>(caminho);
    throw StagedError(QStringLiteral("O tipo de base '%1' não é lido de arquivos.").arg(s.kind));
}

StagedCatalog& StagedCatalogOf(DbConnection& conexao)
{
    if (!conexao.connected())
        throw StagedError(QStringLiteral("A conexão com a base de arquivos não está aberta."));
    auto& dados = conexao.stagedData();
    // Staged data of any other type is replaced by a new catalog.
    if (auto* catalogo = dynamic_cast<StagedCatalog*>(dados.get()))
        return *catalogo;
    auto novo = std::make_unique<StagedCatalog>(CriarFonteStaged(conexao.settings()), conexao.settings().kind.trimmed());
    // The reference is taken before the move, because novo is empty afterwards.
    StagedCatalog& ref = *novo;
    dados = std::move(novo);
    return ref;
}

QStringList ListarTabelasStaged(DbConnection& conexao) { return StagedCatalogOf(conexao).fonte().tabelas(); }
