/*
 * Derives the names the Firebird external-table load writes: a fixed-length digest name for each
 * target's work table, upper-cased source-field names cut to fit 31 characters, and quoting for
 * names Firebird won't take bare. NomesColunasExternas gives the unquoted column names, and
 * NomeColunaFirebird quotes them for the statements.
 */
#include "engine/bulk/firebird_external_names.h"

#include "common/connection/database_kind.h"
#include "common/text/general_routines.h"
#include "dbaccess/dialect/reserved_words.h"
#include "dbaccess/dialect/target_name_folding.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>

namespace {

// These words are never written bare as external column names; NomeColunaFirebird adds them to
// Firebird's reserved list.
const QStringList kPalavrasExternas = {QStringLiteral("AUTO"),     QStringLiteral("COLUMN"),    QStringLiteral("FILTER"),
                                       QStringLiteral("MANUAL"),   QStringLiteral("POSITION"),  QStringLiteral("SORT"),
                                       QStringLiteral("TIMESTAMP"), QStringLiteral("VALUE")};

}  // namespace

QString NomeTabelaExterna(const QString& tabela, const QString& tipo)
{
    QCryptographicHash resumo(QCryptographicHash::Sha256);
    resumo.addData(NomeTabelaNoCatalogo(tabela, tipo).toUtf8());
    // The ten prefix characters plus the first 20 upper-case hex digits of the SHA-256 make 30
    // characters.
    return QStringLiteral("OSTRAVELT$") + QString::fromLatin1(resumo.result().toHex().left(20).toUpper());
}

QString TratarPalavraReservadaFB(const QString& ANome, const QString& ATipoBase)
{
    if (IsKind(ATipoBase, DatabaseKind::Firebird) && kPalavrasExternas.contains(ANome.toUpper()))
        return QLatin1Char('"') + ANome + QLatin1Char('"');
    return ANome;
}

QStringList NomesColunasExternas(const QStringList& camposOrigem)
{
    QStringList nomes;
    QHash<QString, int> usos;
    for (const QString& campo : camposOrigem) {
        QString nome = Aparar(campo).toUpper();
        if (nome.size() > 31) {
            const QString prefixo = nome.left(30);
            // Two 35-character names that share their first 30 characters become PREFIX1 and
            // PREFIX2. A name of exactly 31 characters is kept whole.
            nome = prefixo + QString::number(++usos[prefixo]);
        }
        nomes << nome;
    }
    return nomes;
}

QString NomeColunaFirebird(const QString& nome)
{
    static const QRegularExpression simples(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    static const PalavrasReservadas reservadas(GetPalavrasReservadasFirebird() + kPalavrasExternas);
    if (simples.match(nome).hasMatch() && !reservadas.contem(nome))
        return nome;
    // VALUE, a lower-case name or an accented one comes back quoted, and embedded quotes are
    // doubled: a"b becomes "a""b".
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}
