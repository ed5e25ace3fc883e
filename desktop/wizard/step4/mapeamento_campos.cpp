/*
 * Links the step-4 field mapping to the repository and engine: it syncs mapping rows, lists source
 * fields, checks mapped rows against the source's columns and runs a preview conversion of one
 * link. The functions that reach a database get the side connections from ConexaoDoLado and split
 * each one by layer with comum and zeos, so each callee gets the connection in exactly one slot of
 * a pair. The check and its report use only the dataset values and the lists they are given.
 */
#include "desktop/wizard/step4/mapeamento_campos.h"

#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/memo_log.h"
#include "dbaccess/connection/connection_clone.h"
#include "dbaccess/repository/project_repository_field_mapping.h"
#include "desktop/base/module_environment.h"
#include "desktop/wizard/step4/listas_etapa4.h"
#include "engine/run/table_conversion.h"

namespace {

// comum and zeos are complements: a connection passes exactly one of them, and a null connection
// passes neither.
DbConnection* comum(DbConnection* c)
{
    return c && c->layer() != Layer::Zeos ? c : nullptr;
}

DbConnection* zeos(DbConnection* c)
{
    return c && c->layer() == Layer::Zeos ? c : nullptr;
}

// Only a trimmed "S" counts as marked; a lower-case "s" does not.
bool marcado(const KbDataset& ds, int linha, const QString& campo)
{
    return ds.valor(linha, campo).toString().trimmed() == QLatin1String("S");
}

}  // namespace

void SincronizarMapeamento(TDMOstravelt& dm, const LigacaoCampos& ligacao, bool reassociar)
{
    const ContextoExecucao c = dm.contexto().snapshot();
    DbConnection* origem = ConexaoDoLado(dm, TTypeConnection::tcOrigem);
    DbConnection* destino = ConexaoDoLado(dm, TTypeConnection::tcDestino);
    AtualizarCamposConversao(ligacao.tabelaId, ligacao.destino, ligacao.origem, c.TipoBaseDestino, c.TipoBaseOrigem,
                             reassociar, comum(origem), comum(destino), dm.SQLConectionBaseOstravelt(), true, false,
                             zeos(origem), zeos(destino), AmbienteCatalogoDoModulo(dm),
                             c.DriverVersaoOrigem.isEmpty() ? QStringLiteral("5") : c.DriverVersaoOrigem);
}

QStringList CamposDaOrigem(TDMOstravelt& dm, const QString& origem, int opcao)
{
    DbConnection* conexao = ConexaoDoLado(dm, TTypeConnection::tcOrigem);
    return GetListaCamposOrigem(dm.contexto().snapshot().TipoBaseOrigem, origem, opcao, comum(conexao), zeos(conexao),
                                AmbienteCatalogoDoModulo(dm));
}

// Source types BCD and CURRENCY become FLOAT, DATETIME becomes TIMESTAMP and TINYINT becomes
// INTEGER.
QString NormalizarTipoOrigem(const QString& tipo)
{
    const QString t = tipo.trimmed().toUpper();
    if (t == QLatin1String("BCD") || t == QLatin1String("CURRENCY"))
        return QStringLiteral("FLOAT");
    if (t == QLatin1String("DATETIME"))
        return QStringLiteral("TIMESTAMP");
    if (t == QLatin1String("TINYINT"))
        return QStringLiteral("INTEGER");
    return t;
}

QString NormalizarTipoDestino(const QString& tipo)
{
    // Only BCD and CURRENCY are mapped on the target side, so a DATETIME source (TIMESTAMP)
    // against a DATETIME target is reported as a mismatch.
    const QString t = tipo.trimmed().toUpper();
    if (t == QLatin1String("BCD") || t == QLatin1String("CURRENCY"))
        return QStringLiteral("FLOAT");
    return t;
}

ResultadoValidacao ValidarCamposMapeados(const KbDataset& campos, const QStringList& nomesOrigem,
                                         const QStringList& tiposOrigem)
{
    ResultadoValidacao r;
    // A converted row with a source field has its type compared; a row neither converted nor
    // sourced is reported only when its target is required. A converted row with an empty source,
    // or an unconverted one with a source, adds nothing.
    for (int linha = 0; linha < campos.quantidade(); ++linha) {
        const QString destino = campos.valor(linha, QStringLiteral("VESK_CONVERSAO_CAMPO_DESTINO")).toString().trimmed();
        const QString origem = campos.valor(linha, QStringLiteral("VESK_CONVERSAO_CAMPO_ORIGEM")).toString().trimmed();
        const bool converte = marcado(campos, linha, QStringLiteral("VESK_CONVERSAO_CONVERTE"));
        if (converte && !origem.isEmpty()) {
            qsizetype posicao = -1;
            // The search stops at the first name that matches, trimmed and ignoring case.
            for (qsizetype i = 0; i < nomesOrigem.size() && posicao < 0; ++i)
                if (nomesOrigem[i].trimmed().compare(origem, Qt::CaseInsensitive) == 0)
                    posicao = i;
            // The first source field that is not returned, or that has no type at its index, ends
            // the check with erro; the findings gathered before it stay in achados.
            if (posicao < 0 || posicao >= tiposOrigem.size()) {
                r.erro = QStringLiteral("O campo de origem [%1] do campo de destino [%2] não é retornado pelo "
                                        "SQL/Tabela Origem.")
                             .arg(origem, destino);
                return r;
            }
            const QString tipoOrigem = NormalizarTipoOrigem(tiposOrigem[posicao]);
            const QString tipoDestino =
                NormalizarTipoDestino(campos.valor(linha, QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_TPCP")).toString());
            if (tipoOrigem != tipoDestino)
                r.achados << QStringLiteral("Campo Destino.: %1(%2) Campo Origem.: %3(%4)")
                                 .arg(destino, tipoDestino, origem, tipoOrigem);
        } else if (!converte && origem.isEmpty() && marcado(campos, linha, QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_OBRI"))) {
            r.achados << QStringLiteral("Campo Obrigatório.: %1. Verifique.").arg(destino);
        }
    }
    return r;
}

QStringList TextoOcorrenciasValidacao(const QStringList& achados)
{
    // The findings sit between a header with a blank line and a blank line followed by three fixed
    // notes.
    QStringList linhas{QStringLiteral("Ocorrências Geradas..."), QString()};
    linhas << achados;
    linhas << QString()
           << QStringLiteral("Atenção Verifique as ocorrências geradas acima para que não ocorra erros ao executar os "
                             "script´s.")
           << QStringLiteral("OBS: Alguns dos erros apontados acima não impede a execução dos script´s.")
           << QStringLiteral("Por Favor sempre analisar as ocorrências antes da execução dos script´s.");
    return linhas;
}

QStringList GerarPreviaLigacao(TDMOstravelt& dm, const LigacaoCampos& ligacao, int primeiros)
{
    const ContextoExecucao c = dm.contexto().snapshot();
    DbConnection* origem = ConexaoDoLado(dm, TTypeConnection::tcOrigem);
    DbConnection* destino = ConexaoDoLado(dm, TTypeConnection::tcDestino);
    // Both sides must exist and be open, or ErroOstravelt is raised before any work.
    if (!origem || !origem->connected() || !destino || !destino->connected())
        throw ErroOstravelt(QStringLiteral("Conecte as bases de Origem e Destino antes de gerar a prévia."));
    auto memo = std::make_shared<MemoLista>();
    ParametrosConverterTabelas p;
    p.Previa = true;
    p.MostrarScript = true;
    p.AbortScriptErros = true;
    p.ConversaoId = c.ConversaoAtualId;
    p.TpBaseOrg = c.TipoBaseOrigem;
    p.TpBaseDest = c.TipoBaseDestino;
    // The engine gets the link as "TARGET(id)", for example "CLIENTES(7)".
    p.tabelas = ligacao.destino + QLatin1Char('(') + QString::number(ligacao.tabelaId) + QLatin1Char(')');
    p.controles.MemLogs = memo;
    // The engine opens its own connections from copies of the wizard's settings.
    p.conexaoOrigem = CopiarConexao(*origem);
    p.conexaoDestino = CopiarConexao(*destino);
    p.conexaoVesk = CopiarConexao(dm.SQLConectionBaseOstravelt());
    // Zero or a negative count falls back to 10 rows.
    p.limitePrevia = primeiros > 0 ? primeiros : 10;
    ConverterTabelas(p, {dm.registroThreads(), dm.ui()});
    // The answer is whatever lines the engine wrote to the memo during the run.
    return memo->linhas();
}
