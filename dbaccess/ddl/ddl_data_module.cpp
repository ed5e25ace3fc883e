/*
 * Binds the connection-independent DDL builders to the data module's connections. Each wrapper
 * chooses a connection from the kind's access layer and the side, builds a settings reader over
 * the knowledge-base connection and the module's UI hooks, and forwards. Index and foreign-key
 * creation also get a lookup of column names on the target connection. An empty index or key list
 * yields a message text instead of DDL.
 */
#include "dbaccess/ddl/ddl_data_module.h"

#include "common/config/settings_store.h"
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/catalog/catalog_column_names.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/ddl/foreign_key_statements.h"
#include "dbaccess/ddl/index_statements.h"
#include "dbaccess/dialect/target_table_statements.h"

#include <QHash>
#include <memory>

namespace {

LeitorConfiguracao configuracaoDoModulo(TDMOstravelt& dm)
{
    return LeitorConfiguracaoBase(dm.SQLConectionBaseOstravelt(), dm.ui());
}

// A side without a connection reads nothing: the same as a kind without catalogue queries.
template <typename Lista, typename Leitor>
Lista lerDoLado(TDMOstravelt& dm, const QString& tabela, const QString& tipo, const QString& lado, Leitor ler)
{
    // Null for any side but "Origem" or "Destino", which gives an empty list.
    DbConnection* conexao = ConexaoCatalogoDoLado(dm, tipo, lado);
    if (!conexao)
        return {};
    return ler(tabela, tipo, *conexao, configuracaoDoModulo(dm));
}

// The columns of the target tables on the data module's target connection, each table
// read once per command; a table the target does not hold has none.
ColunaNoCatalogoDestino colunasDoDestino(TDMOstravelt& dm, const QString& tipoDestino)
{
    DbConnection* conexao = ConexaoCatalogoDoLado(dm, tipoDestino, QStringLiteral("Destino"));
    // A missing or unconnected target gives a default-constructed lookup, returned without reading
    // anything.
    if (!conexao || !conexao->connected())
        return {};
    // The cache sits behind a shared pointer so every copy of the lambda shares it. It lives as
    // long as the returned lookup, so each call of colunasDoDestino starts empty and reads each
    // table once, keyed by the name exactly as passed.
    auto lidas = std::make_shared<QHash<QString, ColunasPorNome>>();
    return [conexao, lidas](const QString& tabela, const QString& coluna) {
        auto i = lidas->constFind(tabela);
        if (i == lidas->constEnd())
            i = lidas->insert(tabela, ColunasPorNome(CamposDaTabela(*conexao, tabela)));
        return i->nomeNoCatalogo(coluna);
    };
}

}  // namespace

// The three context values are taken from one snapshot, so they belong together.
AmbienteCreateTable AmbienteCreateTableDoModulo(TDMOstravelt& dm)
{
    AmbienteCreateTable ambiente(dm.ui());
    ambiente.configuracao = configuracaoDoModulo(dm);
    const ContextoExecucao contexto = dm.contexto().snapshot();
    ambiente.conversaoAtualId = contexto.ConversaoAtualId;
    ambiente.tipoBaseOrigem = contexto.TipoBaseOrigem;
    ambiente.driverVersaoOrigem = contexto.DriverVersaoOrigem;
    return ambiente;
}

DbConnection* ConexaoCatalogoDoLado(TDMOstravelt& dm, const QString& tipo, const QString& lado)
{
    // GetClasseConexao gives an optional layer; an unknown kind compares unequal to Zeos and so
    // gets the dbExpress connection.
    const bool zeos = GetClasseConexao(tipo) == Layer::Zeos;
    if (lado == QLatin1String("Origem"))
        return zeos ? &dm.ZConnectionOrigem() : &dm.SQLConectionBaseOrigem();
    if (lado == QLatin1String("Destino"))
        return zeos ? &dm.ZConnectionDestino() : &dm.SQLConectionBaseDestino();
    return nullptr;
}

QString MontarCreateTable(TDMOstravelt& dm, const QString& tipoOrigem, const QString& tipoDestino,
                          const QString& tabela, const QString& sqlOrigem, int modo, MemoLog* memo,
                          const QString& ownerSybase, const QString& condicao)
{
    // The dbExpress and ADO kinds share one source parameter; the ZeosLib connection always goes
    // as its own argument.
    const bool ado = GetClasseConexao(tipoOrigem) == Layer::Ado;
    QString resultado;
    MontarCreateTable(tipoOrigem, tipoDestino, tabela, sqlOrigem, dm.SQLConectionBaseOstravelt(),
                      ado ? &dm.ADOConectionOrigem() : &dm.SQLConectionBaseOrigem(), modo, memo, &dm.ZConnectionOrigem(),
                      ownerSybase, condicao, resultado, AmbienteCreateTableDoModulo(dm));
    return resultado;
}

QString GetSQLAddChavePrimaria(TDMOstravelt& dm, const QString& tipoOrigem, const QString& tipoDestino,
                               const QString& tabela, const QString& ownerSybase)
{
    const std::optional<Layer> camada = GetClasseConexao(tipoOrigem);
    // A kind without a layer matches neither comparison and falls to the dbExpress connection.
    DbConnection& conexao = camada == Layer::Zeos ? dm.ZConnectionOrigem()
                          : camada == Layer::Ado  ? dm.ADOConectionOrigem()
                                                  : dm.SQLConectionBaseOrigem();
    return GetSQLAddChavePrimaria(tipoOrigem, tipoDestino, tabela, ownerSybase, conexao,
                                  dm.contexto().snapshot().DriverVersaoOrigem, configuracaoDoModulo(dm));
}

QString GetSQLDropTable(TDMOstravelt& dm, const QString& tipoOrigem, const QString& tipoDestino, const QString& tabela)
{
    return GetSQLDropTable(tipoOrigem, tipoDestino, tabela, configuracaoDoModulo(dm));
}

ListaIndices GetIndicesTabela(TDMOstravelt& dm, const QString& tabela, const QString& tipo, const QString& lado)
{
    return lerDoLado<ListaIndices>(dm, tabela, tipo, lado,
                                   [](const QString& t, const QString& k, DbConnection& c, const LeitorConfiguracao& l) {
                                       return GetIndicesTabela(t, k, c, l);
                                   });
}

QString GetSQLCreateIndices(TDMOstravelt& dm, const QString& tipoDestino, const QString& tabela,
                            const QString& tipoOrigem, const QString& lado)
{
    // The indexes are read in the source kind's catalogue on the given side; the target kind only
    // shapes the statements.
    const ListaIndices indices = GetIndicesTabela(dm, tabela, tipoOrigem, lado);
    if (indices.isEmpty())
        return MensagemSemIndice(tabela);
    return MontarSQLCreateIndices(indices, tipoDestino, tabela, tipoOrigem, configuracaoDoModulo(dm),
                                  colunasDoDestino(dm, tipoDestino));
}

// Reads and writes with one kind, on the side's own connection.
QString GetSQLDropIndices(TDMOstravelt& dm, const QString& tipo, const QString& tabela, const QString& lado)
{
    const ListaIndices indices = GetIndicesTabela(dm, tabela, tipo, lado);
    if (indices.isEmpty())
        return MensagemSemIndicesUniques(tabela);
    return MontarSQLDropIndices(indices, tipo, tabela);
}

ListaChavesEstrangeiras GetForeignKeysTabela(TDMOstravelt& dm, const QString& tabela, const QString& tipo,
                                             const QString& lado)
{
    return lerDoLado<ListaChavesEstrangeiras>(
        dm, tabela, tipo, lado, [](const QString& t, const QString& k, DbConnection& c, const LeitorConfiguracao& l) {
            return GetForeignKeysTabela(t, k, c, l);
        });
}

QString GetSQLAddForeignKeys(TDMOstravelt& dm, const QString& tipoDestino, const QString& tabela,
                             const QString& tipoOrigem, const QString& lado)
{
    // Keys come from tipoOrigem's catalogue on the side; tipoDestino decides the statement form
    // and which target connection the column lookup uses.
    const ListaChavesEstrangeiras chaves = GetForeignKeysTabela(dm, tabela, tipoOrigem, lado);
    if (chaves.isEmpty())
        return MensagemSemForeignKey(tabela);
    return MontarSQLAddForeignKeys(chaves, tipoDestino, tipoOrigem, configuracaoDoModulo(dm),
                                   colunasDoDestino(dm, tipoDestino));
}

QString GetSQLDropForeignKeys(TDMOstravelt& dm, const QString& tipo, const QString& tabela, const QString& lado)
{
    const ListaChavesEstrangeiras chaves = GetForeignKeysTabela(dm, tabela, tipo, lado);
    // An empty list gives the same message as GetSQLAddForeignKeys.
    if (chaves.isEmpty())
        return MensagemSemForeignKey(tabela);
    return MontarSQLDropForeignKeys(chaves, tipo, tabela);
}
