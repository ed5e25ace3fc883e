/*
 * Shared helpers of the catalogue readers: one query run to its end with named bindings, the text
 * of a field read from its rows, and a listed table's name and schema put as the kind's catalogue
 * holds them.
 */
#include "dbaccess/ddl/ddl_catalog_query.h"

#include "common/connection/database_kind.h"
#include "common/connection/db_connection.h"
#include "dbaccess/connection/connection_query.h"
#include "dbaccess/connection/firebird_names.h"
#include "dbaccess/dialect/qualified_names.h"
#include "dbaccess/dialect/target_identifiers.h"

#include <QSqlError>
#include <QSqlQuery>

QString LinhasConsulta(const QStringList& linhas) { return linhas.join(QStringLiteral("\r\n")); }

QList<QSqlRecord> LinhasDoCatalogo(DbConnection& conexao, const ConsultaCatalogoDDL& consulta)
{
    QList<QSqlRecord> linhas;
    QSqlQuery q(conexao.database());
    q.setForwardOnly(true);
    bool ok = false;
    // Without parameters the text runs directly; otherwise a failed prepare leaves ok false, so
    // the throw below carries the prepare error.
    if (consulta.parametros.isEmpty()) {
        ok = q.exec(consulta.sql);
    } else if (q.prepare(consulta.sql)) {
        for (const auto& [nome, valor] : consulta.parametros)
            q.bindValue(nome, valor);
        ok = q.exec();
    }
    if (!ok)
        throw ErroExecucaoSQL(q.lastError().text());
    while (q.next())
        linhas << q.record();
    // An error raised while fetching rows, after a successful exec, is caught here as well.
    if (q.lastError().isValid())
        throw ErroExecucaoSQL(q.lastError().text());
    return linhas;
}

QString TextoDoCatalogo(const QSqlRecord& linha, const QString& campo, DbConnection& conexao)
{
    const int i = linha.indexOf(campo);
    if (i < 0)
        return {};
    const QString texto = linha.value(i).toString().trimmed();
    return conexao.database().driverName() == QLatin1String("QIBASE") ? NomeFirebirdLido(texto) : texto;
}

QString NomeTabelaCatalogo(const QString& tipo, const QString& tabela, const LeitorConfiguracao& configuracao)
{
    return NomeNoCatalogo(GetNomeTabelaSchema(tipo, tabela, 3, configuracao), tipo);
}

QString SchemaTabelaCatalogo(const QString& tipo, const QString& tabela, const LeitorConfiguracao& configuracao)
{
    QString schema = GetNomeTabelaSchema(tipo, tabela, 1, configuracao).trimmed();
    // A trailing dot is cut only from an unquoted schema: "dbo." gives "dbo", while one starting
    // with a quote stays as read.
    if (!schema.startsWith(QLatin1Char('"')) && schema.endsWith(QLatin1Char('.')))
        schema.chop(1);
    return NomeNoCatalogo(schema, tipo);
}

bool CatalogoFirebird(const QString& tipo)
{
    return IsFirebirdFamily(tipo);
}
