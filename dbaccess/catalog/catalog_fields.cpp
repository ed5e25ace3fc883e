/*
 * Builds and opens a field-list statement for a table or SELECT text, then turns the fields it
 * yields, with catalogue sizes from CamposComCatalogo, into lists of names, type names or required
 * flags. GetListaCampos works out the layer from the kind, the row-limit keyword (probed by
 * MontarSQLPrimeiroRegistro for ODBC), the ADO bracket setting and the variable substitution, then
 * opens the statement on the layer's connection. CamposDaTabela does the same from a connection's
 * own kind, with no brackets and no substitution. The Origem and Destino wrappers choose the
 * connections and let pending messages be handled afterwards.
 */
#include "dbaccess/catalog/catalog_fields.h"

#include "common/connection/database_kind.h"
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/catalog/catalog_columns.h"
#include "dbaccess/catalog/catalog_statements.h"
#include "dbaccess/connection/connection_query.h"
#include "dbaccess/dialect/field_types.h"
#include "dbaccess/connection/gui_thread_events.h"

namespace {

DbConnection* conexaoDaCamada(Layer camada, DbConnection* conexao, DbConnection* zconexao)
{
    return camada == Layer::Zeos ? zconexao : conexao;
}

// Any text containing SELECT in any letter case counts as a query, so a name such as
// SELECTED_ITEMS is also treated as one and is not passed on as the origin table.
bool ehNomeDeTabela(const QString& tabela) { return !tabela.toUpper().contains(QLatin1String("SELECT")); }

// The fields of the field-list statement, with the catalogue's sizes; raises ErroExecucaoSQL
// when it cannot be opened.
TFields camposDoComando(const QString& sql, Layer camada, DbConnection& conexao, const QString& tabela)
{
    ConnectionQuery q(camada, &conexao);
    q.setSQL(sql);
    q.open();
    // For a query text no table is given, so only the origins the driver reports reach the
    // catalogue.
    return CamposComCatalogo(q, ehNomeDeTabela(tabela) ? tabela : QString());
}

}  // namespace

QString MontarSQLPrimeiroRegistro(const QString& ASQL, DbConnection* AConexao)
{
    // The ZeosLib layer is never probed; it and a null connection get no keyword.
    if (!AConexao || AConexao->layer() == Layer::Zeos)
        return {};
    const QStringList candidatos = CandidatosPrimeiroRegistro(ASQL);
    const QStringList palavras{QStringLiteral("FIRST"), QStringLiteral("TOP")};
    // Candidate i pairs with keyword i: if the first candidate opens, the result is FIRST, and if
    // only the second opens, TOP. An empty candidate list returns empty without opening anything.
    for (qsizetype i = 0; i < candidatos.size() && i < palavras.size(); ++i) {
        try {
            ConnectionQuery q(AConexao->layer(), AConexao);
            q.setSQL(candidatos.at(i));
            q.open();
            return palavras.at(i);
        } catch (const ErroExecucaoSQL&) {
            // The data source refused this form: try the next one.
        }
    }
    return {};
}

QStringList GetListaCampos(const QString& ATabela, const QString& ATipoBase, DbConnection* AConexao, int AOpcao,
                           DbConnection* AZConexao, const AmbienteCatalogo& ambiente)
{
    QStringList lista;
    const std::optional<Layer> camada = GetClasseConexao(ATipoBase);

    // For ODBC the kind's own keyword is replaced by the one the data source accepts, probed on
    // AConexao.
    QString palavra = PalavraLimiteDoTipo(ATipoBase);
    if (IsKind(ATipoBase, DatabaseKind::ODBC))
        palavra = MontarSQLPrimeiroRegistro(ATabela, AConexao);
    // Brackets apply only on the ADO layer and only when a settings reader is given. A missing
    // setting defaults to "S", so brackets are on unless the setting says otherwise.
    const bool colchetes = camada == Layer::Ado && ambiente.configuracao
                        && ambiente.configuracao(QStringLiteral("DEFAULT_COLCHET_ODBC_ORG"), QStringLiteral("S"))
                               == QLatin1String("S");
    QString sql = MontarSQLListaCampos(ATabela, ATipoBase, palavra, colchetes);
    if (ambiente.substituirVariaveis)
        sql = ambiente.substituirVariaveis(sql);

    // The SQL is built and substituted before the layer check, so a substitution error is raised
    // even for a kind no layer serves.
    if (!camada)
        return lista;
    DbConnection* conexao = conexaoDaCamada(*camada, AConexao, AZConexao);
    if (!conexao)
        return lista;
    TFields campos;
    try {
        campos = camposDoComando(sql, *camada, *conexao, ATabela);
    } catch (const ErroExecucaoSQL&) {
        return lista;   // a statement that cannot be opened has no fields
    }

    // An AOpcao outside the three list kinds hits the default branch for every field and leaves
    // the list empty.
    for (int i = 0; i < campos.size(); ++i) {
        switch (AOpcao) {
        case ListaNomes:
            lista << campos.at(i).FieldName;
            break;
        case ListaTipos:
            // The type name is taken from field i of the whole field list, and messages about
            // unknown types go through ambiente.ui.
            lista << GetFieldTypeDataBase(campos, i, ATipoBase, ambiente.ui);
            break;
        case ListaObrigatorios:
            lista << (campos.at(i).Required ? QStringLiteral("S") : QStringLiteral("N"));
            break;
        default:
            break;
        }
    }
    return lista;
}

TFields CamposDaTabela(DbConnection& conexao, const QString& tabela)
{
    // The kind comes from the connection's own settings, trimmed, and the statement runs on that
    // connection's layer.
    const QString tipo = conexao.settings().kind.trimmed();
    const QString palavra = IsKind(tipo, DatabaseKind::ODBC) ? MontarSQLPrimeiroRegistro(tabela, &conexao)
                                                           : PalavraLimiteDoTipo(tipo);
    try {
        return camposDoComando(MontarSQLListaCampos(tabela, tipo, palavra, false), conexao.layer(), conexao, tabela);
    } catch (const ErroExecucaoSQL&) {
        return {};
    }
}

QStringList GetListaCamposOrigem(const QString& ATipoBase, const QString& ATabela, int AOpcao, DbConnection* AConexao,
                                 DbConnection* AZConexao, const AmbienteCatalogo& ambiente)
{
    // The kind is checked here as well, so a kind no layer serves returns before the message pump
    // runs.
    if (!GetClasseConexao(ATipoBase))
        return {};
    QStringList lista = GetListaCampos(ATabela, ATipoBase, AConexao, AOpcao, AZConexao, ambiente);
    ProcessarMensagensPendentes();
    return lista;
}

QStringList GetListaCamposDestino(const QString& ATipoBase, const QString& ATabela, int AOpcao, TDMOstravelt& dm,
                                  const AmbienteCatalogo& ambiente)
{
    const std::optional<Layer> camada = GetClasseConexao(ATipoBase);
    if (!camada)
        return {};
    // ADO uses ADOConectionDestino and every other layer SQLConectionBaseDestino.
    // ZConnectionDestino is always passed, and GetListaCampos picks it only for ZeosLib.
    DbConnection* conexao = *camada == Layer::Ado ? &dm.ADOConectionDestino() : &dm.SQLConectionBaseDestino();
    QStringList lista = GetListaCampos(ATabela, ATipoBase, conexao, AOpcao, &dm.ZConnectionDestino(), ambiente);
    ProcessarMensagensPendentes();
    return lista;
}
