#include "dbaccess/dialect/target_name_folding.h"

#include "common/connection/database_kind.h"
#include "dbaccess/dialect/target_identifiers.h"

#include <QStringList>

namespace {

// The parts of a qualified name, cut at the dots that stand outside identifier quotes.
QStringList partes(const QString& nome)
{
    QStringList r;
    QString atual;
    QChar fecha;
    for (const QChar c : nome.trimmed()) {
        if (!fecha.isNull()) {
            if (c == fecha)
                fecha = QChar();
        } else if (c == u'"' || c == u'`') {
            fecha = c;
        } else if (c == u'[') {
            fecha = u']';
        } else if (c == u'.') {
            r << atual;
            atual.clear();
            continue;
        }
        atual += c;
    }
    r << atual;
    return r;
}

bool guardaComoRecebe(const QString& tipo) { return IsKind(tipo, DatabaseKind::MySQL); }

bool dobraCaixa(const QString& tipo)
{
    return IsKind(tipo, DatabaseKind::PostgreSQL) || IsKind(tipo, DatabaseKind::Firebird)
        || IsKind(tipo, DatabaseKind::Interbase) || IsKind(tipo, DatabaseKind::Oracle);
}

}  // namespace

QString NomeTabelaNoCatalogo(const QString& nome, const QString& tipo)
{
    QStringList r;
    for (const QString& parte : partes(nome))
        r << NomeNoCatalogo(parte, tipo);
    return r.join(QLatin1Char('.'));
}

bool MesmaTabelaNoDestino(const QString& umNome, const QString& outroNome, const QString& tipo)
{
    const QString a = NomeTabelaNoCatalogo(umNome, tipo);
    const QString b = NomeTabelaNoCatalogo(outroNome, tipo);
    const bool caixaConta = dobraCaixa(tipo) || guardaComoRecebe(tipo);
    return a.compare(b, caixaConta ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}
