#pragma once
// Keeps the stored field mapping of one project table (VESK_CONVERSAO_CAMPOS) in step
// with the columns its target table has now: columns that appeared get a row at their
// position, columns that went away lose theirs (with their default and code), and every
// row that stays takes the column's current position, type, key and required flags.
//
// This is the knowledge-base half of AtualizarCamposConversao: it is handed what the
// catalogues said of the target (and, optionally, of the source) and never reads a
// source or target database itself, so it lives below the database-access layer.
// Everything is written in one transaction on the knowledge-base connection it is given
// (a conversion thread passes its own); any failure rolls the whole synchronisation back
// and raises ErroBaseConhecimento, leaving the stored mapping as it was. The connection
// must not be inside another transaction when it is called.
#include <QString>
#include <QStringList>
#include <optional>

class DbConnection;
class UiHooks;

// The target table as its catalogue lists it, in column order: the three field lists of
// the catalogue routine (names, stored type names, required flags "S"/"N") and the
// columns of its primary key.
struct CamposTabelaDestino {
    QStringList nomes;
    QStringList tipos;
    QStringList obrigatorios;
    QStringList chavePrimaria;
};

struct OpcoesSincronizacaoCampos {
    // Re-link sources: rows already mapped take the same-named source column (or lose
    // theirs) and their convert flag again.
    bool reassociarOrigens = false;
    // New rows take the same-named source column.
    bool associarNaInclusao = false;
    // Interactive: the wait window is shown through these hooks while it works.
    UiHooks* aguarde = nullptr;
};

// The wait message of an interactive synchronisation.
inline constexpr char kMensagemAguardeCampos[] = "Aguarde Processando Informações....";

// The match flag a new row gets: the key flag for a Firebird target, its opposite for a
// MySQL target (the update-or-insert statement lists there the columns to update), and
// empty (stored later as "N") for any other kind.
QString FlagMatchCampo(const QString& tipoBaseDestino, bool chave);

// Brings the mapping of table ATabelaId (target ATabelaDestino of kind ATipoBaseDestino)
// in line with `destino`. `camposOrigem` holds the source's column names when the table
// has a source. An empty column list is refused (an unreadable table gives one, and
// acting on it would drop the whole mapping), as are lists of different lengths.
void SincronizarCamposConversao(DbConnection& conexaoBase, int ATabelaId, const QString& ATabelaDestino,
                                const QString& ATipoBaseDestino, const CamposTabelaDestino& destino,
                                const std::optional<QStringList>& camposOrigem, const OpcoesSincronizacaoCampos& opcoes);
