#include "editors/mappings/depara_sql.h"

#include "common/connection/database_kind.h"
#include "dbaccess/dialect/source_select.h"
#include "dbaccess/dialect/target_identifiers.h"
#include "editors/mappings/depara_campos.h"
#include "engine/record/value_mapping_keys.h"

namespace {

// How a kind joins the texts of a key, as data.
enum class Juncao {
    Barras,       // a||b
    Mais,         // a + b
    Simbolo,      // a s b, the user's symbol between blanks
    EComercial,   // a&b (file kinds; the staged reader turns & into ||)
    Concat,       // CONCAT(a, b)
};

struct RegraChave {
    Juncao juncao;
    QString textoCampo;   // how a field becomes text in the key; %1 the field
    bool testaVazio;      // the key is compared with ''
    QString grupoCampo = QStringLiteral("%1");   // how a field is grouped
};

RegraChave regraDoTipo(const QString& tipoBase)
{
    const std::optional<DatabaseKind> tipo = KindFromName(tipoBase);
    if (!tipo)
        return {Juncao::Barras, QStringLiteral("%1"), true};
    switch (*tipo) {
    case DatabaseKind::CSV: return {Juncao::EComercial, QStringLiteral("%1"), true};
    case DatabaseKind::SQLServer: return {Juncao::Mais, QStringLiteral("CAST(%1 AS NVARCHAR(4000))"), true};
    case DatabaseKind::ODBC:
    case DatabaseKind::Excel: return {Juncao::Simbolo, QStringLiteral("%1"), true};
    // Grouped by the bytes: a case- or accent-insensitive collation would fold "São Paulo"
    // and "são paulo" into one key that the run, comparing texts exactly, finds for one only.
    case DatabaseKind::MySQL: return {Juncao::Concat, QStringLiteral("%1"), true, QStringLiteral("CAST(%1 AS BINARY)")};
    case DatabaseKind::PostgreSQL: return {Juncao::Barras, QStringLiteral("CAST(%1 AS TEXT)"), true};
    // Concatenated with the empty text a number becomes text and a text keeps its character set.
    case DatabaseKind::Firebird:
    case DatabaseKind::Interbase: return {Juncao::Barras, QStringLiteral("%1||''"), true};
    case DatabaseKind::Oracle: return {Juncao::Barras, QStringLiteral("%1"), false};
    default: return {Juncao::Barras, QStringLiteral("%1"), true};
    }
}

// The key's separator as a literal of the query.
QString separador() { return QLatin1Char('\'') + QString(kSeparadorChaveDepara) + QLatin1Char('\''); }

// Each field written by its kind's rule (a blank, a quote or mixed case on PostgreSQL
// would otherwise break the query or name another column), "A." in front when asked.
QStringList nomesDosCampos(const QStringList& campos, const QString& tipoBase, const QString& prefixo)
{
    QStringList r;
    for (const QString& c : campos)
        r << prefixo + NomeCampoConsulta(c, tipoBase);
    return r;
}

QString juntar(const RegraChave& regra, const QStringList& partes, const QString& simbolo)
{
    switch (regra.juncao) {
    case Juncao::Barras: return partes.join(QStringLiteral("||"));
    case Juncao::Mais: return partes.join(QStringLiteral(" + "));
    case Juncao::Simbolo: return partes.join(QLatin1Char(' ') + simbolo + QLatin1Char(' '));
    case Juncao::EComercial: return partes.join(QLatin1Char('&'));
    case Juncao::Concat: return QStringLiteral("CONCAT(") + partes.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return {};
}

QStringList comoTexto(const RegraChave& regra, const QStringList& campos)
{
    QStringList r;
    for (const QString& c : campos)
        r << regra.textoCampo.arg(c);
    return r;
}

// The fields with the texts between them ('-' for the display key).
QStringList intercalar(const QStringList& campos, const QString& entre)
{
    QStringList r;
    for (int i = 0; i < campos.size(); ++i) {
        if (i > 0)
            r << entre;
        r << campos.at(i);
    }
    return r;
}

}  // namespace

PecasSQLDepara MontarPecasSQLDepara(int tipoDepara, const QString& tipoBase, const QString& simbolo,
                                    const QStringList& campos)
{
    const RegraChave regra = regraDoTipo(tipoBase);
    const bool arquivo = regra.juncao == Juncao::EComercial;
    const QStringList nomes =
        nomesDosCampos(campos, tipoBase, (tipoDepara == kDeparaSqlOrigem && !arquivo) ? QStringLiteral("A.") : QString());
    const QStringList textos = comoTexto(regra, nomes);

    QStringList grupos;
    for (const QString& n : nomes)
        grupos << regra.grupoCampo.arg(n);

    PecasSQLDepara p;
    p.K = juntar(regra, intercalar(textos, separador()), simbolo);
    p.D = juntar(regra, intercalar(textos, QStringLiteral("'-'")), simbolo);
    p.G = grupos.join(QStringLiteral(", "));
    p.P = (tipoDepara == kDeparaSqlOrigem && !arquivo) ? p.K : nomes.join(QStringLiteral(", "));
    return p;
}

QString MontarSQLDepara(int tipoDepara, const QString& fonte, const QString& tipoBase, const QString& simbolo,
                        const QString& calculado, const QString& camposComparados)
{
    const PecasSQLDepara p = MontarPecasSQLDepara(tipoDepara, tipoBase, simbolo, SepararCamposDepara(camposComparados));
    QString c = calculado;
    c.remove(QLatin1Char('[')).remove(QLatin1Char(']'));

    QString sql = QStringLiteral("SELECT ") + p.P + QStringLiteral(", ") + p.K + QStringLiteral(" AS FDCONCAT, ") + p.D
                + QStringLiteral(" AS FDCONCATDISPLAY, COUNT(1) AS OVT_QTDE ");
    if (!c.trimmed().isEmpty())
        sql += QStringLiteral(", ") + c;
    sql += QLatin1Char('\r');
    if (tipoDepara == kDeparaSqlOrigem) {
        sql += QStringLiteral("FROM (") + SQLOrigemDaTabela(fonte, tipoBase) + QStringLiteral(") A");
    } else {
        sql += QStringLiteral("FROM ") + fonte;
    }
    sql += QLatin1Char('\r');
    sql += QStringLiteral("WHERE ") + p.K + QStringLiteral(" IS NOT NULL");
    if (regraDoTipo(tipoBase).testaVazio)
        sql += QStringLiteral(" AND ") + p.K + QStringLiteral(" <> '' ");
    sql += QLatin1Char('\r');
    sql += QStringLiteral("GROUP BY ") + p.G;
    return sql;
}

QString MontarSQLConsulta(const QString& sql, const QString& campos, const QString& simbolo, const QString& tipoBase)
{
    RegraChave regra = regraDoTipo(tipoBase);
    // Lookup and condition queries of file kinds join with "||" as every other kind.
    if (regra.juncao == Juncao::EComercial)
        regra.juncao = Juncao::Barras;
    const QString k =
        juntar(regra, intercalar(comoTexto(regra, nomesDosCampos(SepararCamposDepara(campos), tipoBase, QString())), separador()),
               simbolo);
    return QStringLiteral("SELECT A.*, ") + k + QStringLiteral(" AS FDCONCAT") + QLatin1Char('\r') + QStringLiteral("FROM (")
         + sql + QStringLiteral(") A");
}
