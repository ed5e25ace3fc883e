/*
 * Turns a table name into the catalogue's spelling by joining with "." the parts
 * PartesListadasNoCatalogo gives, then compares two names by kind.
 */
#include "dbaccess/dialect/target_name_folding.h"

#include "common/connection/database_kind.h"
#include "dbaccess/dialect/target_identifiers.h"

#include <QStringList>

namespace {

bool guardaComoRecebe(const QString& tipo) { return IsKind(tipo, DatabaseKind::MySQL); }

bool dobraCaixa(const QString& tipo)
{
    return IsKind(tipo, DatabaseKind::PostgreSQL) || IsKind(tipo, DatabaseKind::Firebird)
        || IsKind(tipo, DatabaseKind::Interbase) || IsKind(tipo, DatabaseKind::Oracle);
}

}  // namespace

QString NomeTabelaNoCatalogo(const QString& nome, const QString& tipo)
{
    return PartesListadasNoCatalogo(nome, tipo).join(QLatin1Char('.'));
}

bool MesmaTabelaNoDestino(const QString& umNome, const QString& outroNome, const QString& tipo)
{
    const QString a = NomeTabelaNoCatalogo(umNome, tipo);
    const QString b = NomeTabelaNoCatalogo(outroNome, tipo);
    // Folding kinds already fixed the case of bare parts and MySQL keeps the case it got, so any
    // remaining difference names another table.
    const bool caixaConta = dobraCaixa(tipo) || guardaComoRecebe(tipo);
    return a.compare(b, caixaConta ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}
