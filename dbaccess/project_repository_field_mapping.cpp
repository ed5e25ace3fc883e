/*
 * Reads what the target table holds now (field names, stored types and required flags through the
 * environment's field-list reader) and, when a source name is given, the source's field names. It
 * then reads the target's key columns and hands all of it, with the caller's options, to
 * SincronizarCamposConversao. A failed key lookup raises its text as ErroBaseConhecimento before
 * anything is written. The connections are the caller's; the environment supplies the reader, the
 * settings and the wait-window hooks.
 */
#include "dbaccess/project_repository_field_mapping.h"

#include "common/kb_error.h"
#include "dbaccess/access_layers.h"
#include "dbaccess/primary_keys.h"

void AtualizarCamposConversao(int ATabelaId, const QString& ATabelaDestino, const QString& ATabelaOrigem,
                              const QString& ATipoBaseDestino, const QString& ATipoBaseOrigem, bool AReassociarOrigens,
                              DbConnection* AConexaoOrigem, DbConnection* AConexaoDestino, DbConnection& AConexaoBase,
                              bool AInterativo, bool AAssociarNaInclusao, DbConnection* AZConexaoOrigem,
                              DbConnection* AZConexaoDestino, const AmbienteAtualizacaoCampos& ambiente)
{
    CamposTabelaDestino destino;
    // The three reads use the same table, kind and connections with options 1, 2 and 3, so names,
    // types and required flags line up field by field.
    destino.nomes = ambiente.listaCampos(ATabelaDestino, ATipoBaseDestino, AConexaoDestino, 1, AZConexaoDestino);
    destino.tipos = ambiente.listaCampos(ATabelaDestino, ATipoBaseDestino, AConexaoDestino, 2, AZConexaoDestino);
    destino.obrigatorios = ambiente.listaCampos(ATabelaDestino, ATipoBaseDestino, AConexaoDestino, 3, AZConexaoDestino);

    // Stays without a value when no source name is given, so "no source" remains distinct from a
    // source whose list came back empty.
    std::optional<QStringList> origem;
    if (!ATabelaOrigem.trimmed().isEmpty())
        origem = ambiente.listaCampos(ATabelaOrigem, ATipoBaseOrigem, AConexaoOrigem, 1, AZConexaoOrigem);

    // The key is read where the field lists were read: the target connection of the
    // kind's layer. Without one there is nothing to read, and no field list either.
    DbConnection* conexaoChave =
        GetClasseConexao(ATipoBaseDestino) == Layer::Zeos ? AZConexaoDestino : AConexaoDestino;
    // Skipped when the layer's target connection is null or the target list is empty; the key list
    // then stays as constructed.
    if (conexaoChave && !destino.nomes.isEmpty()) {
        const ChavePrimaria chave = GetChavePrimaria(ATipoBaseDestino, ATabelaDestino, *conexaoChave, QString(),
                                                     ambiente.driverVersaoMySQL, ambiente.configuracao);
        // On failure chave.chaves holds the error text, which becomes the exception's message.
        if (chave.falhou())
            throw ErroBaseConhecimento(chave.chaves);
        // The key columns come joined by ", ", so "ID, SEQ" gives ["ID", "SEQ"]; SkipEmptyParts
        // turns an empty text into an empty list.
        destino.chavePrimaria = chave.chaves.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    }

    OpcoesSincronizacaoCampos opcoes;
    opcoes.reassociarOrigens = AReassociarOrigens;
    opcoes.associarNaInclusao = AAssociarNaInclusao;
    // Only an interactive call gets the wait window; otherwise a null pointer is passed.
    opcoes.aguarde = AInterativo ? &ambiente.ui : nullptr;
    SincronizarCamposConversao(AConexaoBase, ATabelaId, ATabelaDestino, ATipoBaseDestino, destino, origem, opcoes);
}
