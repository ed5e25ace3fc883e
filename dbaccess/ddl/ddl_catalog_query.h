#pragma once
// Runs one catalogue query of the index and foreign-key readers on a connection and hands
// back all its rows, so that the next query may run on the same connection (some drivers
// lose a pending result when another statement runs). Values reach the text only as bound
// parameters (named placeholders such as :TABELA). A failing query raises ErroExecucaoSQL
// with the driver's text. Owner thread of the connection.
#include "common/config/settings_reader.h"

#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

class DbConnection;

struct ConsultaCatalogoDDL {
    QString sql;                                   // lines joined by line breaks
    QList<QPair<QString, QVariant>> parametros;    // placeholder and value
};

// The lines of a query joined as one text, the way the readers give them to the server.
QString LinhasConsulta(const QStringList& linhas);

// Every row of the query.
QList<QSqlRecord> LinhasDoCatalogo(DbConnection& conexao, const ConsultaCatalogoDDL& consulta);

// The trimmed text of a field of a row, found without regard to letter case; a Firebird
// name read through QIBASE is decoded as it was stored. Empty when the row has no field.
QString TextoDoCatalogo(const QSqlRecord& linha, const QString& campo, DbConnection& conexao);

// The bare name and the schema (or owner) of a table as listed, as the kind's catalogue
// stores them: without the listing's quotes, a schema taken from a setting without its ".".
QString NomeTabelaCatalogo(const QString& tipo, const QString& tabela, const LeitorConfiguracao& configuracao);
QString SchemaTabelaCatalogo(const QString& tipo, const QString& tabela, const LeitorConfiguracao& configuracao);

// Firebird and Interbase share their catalogue.
bool CatalogoFirebird(const QString& tipo);
