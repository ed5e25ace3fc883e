/*
 * Lists a database's tables: when the kind has a table-list statement it is run and each row is
 * read and put into its listed form; otherwise the connection's own list is taken, trimmed, then
 * filtered for CSV or put behind the owner for Sybase. The connection is chosen by layer, Zeos
 * taking the second pointer, and failures on either path reach the caller as ErroExecucaoSQL.
 * GetListaTabelas joins the same names into one text.
 */
#include "dbaccess/catalog/catalog_tables.h"

#include "common/connection/database_kind.h"
#include "common/connection/db_connection.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/catalog/catalog_listed_names.h"
#include "dbaccess/catalog/catalog_odbc.h"
#include "dbaccess/catalog/catalog_statements.h"
#include "dbaccess/connection/connection_query.h"
#include "dbaccess/dialect/qualified_names.h"
#include "dbaccess/staged/staged_catalog.h"

namespace {

QStringList lerConsulta(const ConsultaListaTabelas& consulta, const QString& tipo, Layer camada, DbConnection* conexao)
{
    ConnectionQuery q(camada, conexao);
    q.setSQL(consulta.sql);
    // Rows are read once, in order, so a forward-only cursor is enough.
    q.setForwardOnly(true);
    q.open();
    QStringList nomes;
    while (q.next()) {
        switch (consulta.leitura) {
        case LeituraListaTabelas::PrimeiraColuna:
            nomes << q.value(0).toString().trimmed();
            break;
        case LeituraListaTabelas::ColunaTabelas:
            nomes << q.value(QStringLiteral("TABELAS")).toString().trimmed();
            break;
        case LeituraListaTabelas::EsquemaETabela:
            nomes << NomeListadoPostgreSQL(q.value(QStringLiteral("SCHEMANAME")).toString(),
                                           q.value(QStringLiteral("TABLENAME")).toString());
            break;
        }
    }
    // Firebird, MySQL and SQLite names get their listed form here, after reading; PostgreSQL got
    // it while reading, and the other kinds' names stay as their statement returns them.
    for (QString& nome : nomes) {
        if (IsKind(tipo, DatabaseKind::Firebird))
            nome = NomeListadoFirebird(nome);
        else if (IsKind(tipo, DatabaseKind::MySQL))
            nome = NomeListadoMySQL(nome);
        else if (IsKind(tipo, DatabaseKind::SQLite))
            nome = NomeListadoSQLite(nome);
    }
    return nomes;
}

// The connection's own table list, system tables included.
QStringList listaDaConexao(DbConnection& conexao)
{
    const std::optional<DatabaseKind> kind = conexao.kind();
    if (kind && IsStagedKind(*kind)) {
        try {
            return ListarTabelasStaged(conexao);
        } catch (const StagedError& e) {
            throw ErroExecucaoSQL(e.texto());
        }
    }
    if (!conexao.connected())
        throw ErroExecucaoSQL(QStringLiteral("A conexão %1 não está aberta.").arg(conexao.nome()));
    return NomesTabelasOdbc(conexao.database());
}

}  // namespace

QStringList ListaTabelas(const QString& ATipoBase, DbConnection* AConexao, DbConnection* AZConexao,
                         const LeitorConfiguracao& configuracao)
{
    const std::optional<Layer> camada = GetClasseConexao(ATipoBase);
    if (!camada)
        return {};
    DbConnection* conexao = *camada == Layer::Zeos ? AZConexao : AConexao;
    if (!conexao)
        throw ErroExecucaoSQL(QStringLiteral("A consulta não está ligada a nenhuma conexão."));

    if (const std::optional<ConsultaListaTabelas> consulta = MontarConsultaListaTabelas(ATipoBase, configuracao))
        return lerConsulta(*consulta, ATipoBase, *camada, conexao);

    // Trimmed before the CSV filter and the Sybase owner are applied.
    QStringList nomes = listaDaConexao(*conexao);
    for (QString& nome : nomes)
        nome = nome.trimmed();
    if (IsKind(ATipoBase, DatabaseKind::CSV))
        return NomesListadosCSV(nomes);
    // An unset OWNER_TABLE_SYBASE_OR, or no reader at all, gives an empty owner and leaves the
    // names bare.
    if (TipoSybase(ATipoBase))
        return NomesListadosSybase(nomes, configuracao ? configuracao(QStringLiteral("OWNER_TABLE_SYBASE_OR"), QString())
                                                       : QString());
    return nomes;
}

QString GetListaTabelas(const QString& ATipoBase, DbConnection* AConexao, DbConnection* AZConexao,
                        const LeitorConfiguracao& configuracao)
{
    QString texto;
    for (const QString& nome : ListaTabelas(ATipoBase, AConexao, AZConexao, configuracao))
        texto += nome.trimmed() + QStringLiteral("\r\n");
    return texto;
}
