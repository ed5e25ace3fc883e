/*
 * Reads the target table's names, types and required flags, and the source's names when one is
 * given, through GetListaCampos with the catalogue environment. It then reads the target's key
 * columns and passes everything with the caller's options to SincronizarCamposConversao. The
 * settings reader may be missing from the environment; a reader that answers each setting's
 * default then stands in for it. A failed key lookup raises its text as ErroBaseConhecimento
 * before anything is written.
 */
#include "dbaccess/repository/project_repository_field_mapping.h"

#include "common/kb/kb_error.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/catalog/primary_keys.h"

void AtualizarCamposConversao(int ATabelaId, const QString& ATabelaDestino, const QString& ATabelaOrigem,
                              const QString& ATipoBaseDestino, const QString& ATipoBaseOrigem, bool AReassociarOrigens,
                              DbConnection* AConexaoOrigem, DbConnection* AConexaoDestino, DbConnection& AConexaoBase,
                              bool AInterativo, bool AAssociarNaInclusao, DbConnection* AZConexaoOrigem,
                              DbConnection* AZConexaoDestino, const AmbienteCatalogo& ambiente,
                              const QString& ADriverVersaoMySQL)
{
    CamposTabelaDestino destino;
    // All three reads share table, kind and connections and differ only in the list kind, so the
    // lists line up field by field.
    destino.nomes = GetListaCampos(ATabelaDestino, ATipoBaseDestino, AConexaoDestino, ListaNomes, AZConexaoDestino, ambiente);
    destino.tipos = GetListaCampos(ATabelaDestino, ATipoBaseDestino, AConexaoDestino, ListaTipos, AZConexaoDestino, ambiente);
    destino.obrigatorios =
        GetListaCampos(ATabelaDestino, ATipoBaseDestino, AConexaoDestino, ListaObrigatorios, AZConexaoDestino, ambiente);

    // The source's layer follows the source kind handed in, not a program-wide one.
    std::optional<QStringList> origem;
    // With a blank source name the optional stays empty, which is distinct from a source whose
    // list is empty.
    if (!ATabelaOrigem.trimmed().isEmpty())
        origem = GetListaCampos(ATabelaOrigem, ATipoBaseOrigem, AConexaoOrigem, ListaNomes, AZConexaoOrigem, ambiente);

    // The key is read where the field lists were read: the target connection of the
    // kind's layer. Without one there is no field list either, which the
    // synchronisation refuses.
    DbConnection* conexaoChave =
        GetClasseConexao(ATipoBaseDestino) == Layer::Zeos ? AZConexaoDestino : AConexaoDestino;
    // Both the layer's connection and a non-empty target list are needed; otherwise the key list
    // is left as constructed.
    if (conexaoChave && !destino.nomes.isEmpty()) {
        // Without a settings reader, a lambda that returns the default it is given stands in, so a
        // setting asked for with default X reads X and the key lookup always gets a callable.
        const LeitorConfiguracao configuracao =
            ambiente.configuracao ? ambiente.configuracao
                                  : LeitorConfiguracao([](const QString&, const QString& padrao) { return padrao; });
        const ChavePrimaria chave = GetChavePrimaria(ATipoBaseDestino, ATabelaDestino, *conexaoChave, QString(),
                                                     ADriverVersaoMySQL, configuracao);
        // chave.chaves carries the failure text, which becomes the exception's message.
        if (chave.falhou())
            throw ErroBaseConhecimento(chave.chaves);
        // "ID, SEQ" splits into ["ID", "SEQ"]; SkipEmptyParts makes an empty text an empty list.
        destino.chavePrimaria = chave.chaves.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    }

    OpcoesSincronizacaoCampos opcoes;
    opcoes.reassociarOrigens = AReassociarOrigens;
    opcoes.associarNaInclusao = AAssociarNaInclusao;
    // Only interactive calls pass the environment's hooks for the wait window; otherwise null is
    // passed.
    opcoes.aguarde = AInterativo ? &ambiente.ui : nullptr;
    SincronizarCamposConversao(AConexaoBase, ATabelaId, ATabelaDestino, ATipoBaseDestino, destino, origem, opcoes);
}
