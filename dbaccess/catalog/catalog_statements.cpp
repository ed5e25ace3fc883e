/*
 * Builds, as text only, the statements the catalogue routines send: the table-list query picked by
 * kind and settings, the record count, the no-row or one-row form of a field-list text, the two
 * row-limit probe candidates and the Firebird table lookup. Callers run each text and read the
 * rows as the returned LeituraListaTabelas says. Every cut of a query text goes through the
 * 1-based copiaDesde and posicao helpers, so changing either shifts all the positions built on
 * them.
 */
#include "dbaccess/catalog/catalog_statements.h"

#include "common/connection/database_kind.h"
#include "dbaccess/dialect/qualified_names.h"
#include "dbaccess/dialect/target_identifiers.h"

namespace {

const QString kSelect = QStringLiteral("SELECT");

// Copy(texto, posicao, MaxInt) with a 1-based position: the rules below count as the
// statements were first written, and some cuts depend on that arithmetic.
QString copiaDesde(const QString& texto, qsizetype posicao)
{
    // A position below 1 reads from the first character, and one past the end gives an empty text:
    // an 8-character text copied from 9 is empty.
    if (posicao < 1)
        posicao = 1;
    return posicao > texto.size() ? QString() : texto.mid(posicao - 1);
}

// Pos(sub, texto): 1-based, 0 when absent.
qsizetype posicao(const QString& sub, const QString& texto) { return texto.indexOf(sub) + 1; }

// Leading blanks are ignored, and the word must end at a character that is no letter, digit or
// underscore: "DISTINCT A" matches DISTINCT, "DISTINCTROW" does not.
bool comecaComPalavra(const QString& texto, const QString& palavra)
{
    const QString t = texto.trimmed();
    if (!t.startsWith(palavra, Qt::CaseInsensitive))
        return false;
    if (t.size() == palavra.size())
        return true;
    const QChar seguinte = t.at(palavra.size());
    return !seguinte.isLetterOrNumber() && seguinte != QLatin1Char('_');
}

// The statements as the kinds' catalogues are asked. The names they return are put into
// their listed form by catalog_listed_names.
const QString kFirebird = QStringLiteral(
    "SELECT CASE          WHEN UPPER(RB.RDB$RELATION_NAME) = RB.RDB$RELATION_NAME THEN RB.RDB$RELATION_NAME        "
    "ELSE          '\"'||TRIM(RB.RDB$RELATION_NAME)||'\"'        END TABELAS FROM RDB$RELATIONS RB WHERE "
    "RB.RDB$SYSTEM_FLAG = 0 ORDER BY 1");
const QString kInterbase =
    QStringLiteral("SELECT RB.RDB$RELATION_NAME TABELAS FROM RDB$RELATIONS RB WHERE RB.RDB$SYSTEM_FLAG = 0 ORDER BY 1");
const QString kSQLServer = QStringLiteral(
    "SELECT RTRIM(LTRIM(SC.[name]))+'.'+RTRIM(LTRIM(TB.[name])) AS TABELAS FROM SYS.TABLES TB LEFT JOIN sys.schemas SC "
    "ON SC.schema_id = TB.schema_id ");
const QString kMySQL = QStringLiteral("SHOW TABLES");
const QString kOracleComOwner = QStringLiteral(
    "SELECT T.OWNER||'.'||T.TABLE_NAME AS TABELAS FROM DBA_TABLES T WHERE T.TABLE_NAME IN (SELECT US.TABLE_NAME     "
    "                   FROM USER_TABLES US                        WHERE US.TABLE_NAME = T.TABLE_NAME) ");
const QString kOracle = QStringLiteral("SELECT US.TABLE_NAME AS TABELAS FROM USER_TABLES US ");
// The schema and the table come apart, so that each is quoted by the rule of the listed
// names (a lower-case first letter alone does not make a name safe to write bare).
const QString kPostgreSQL = QStringLiteral(
    "SELECT SCHEMANAME, TABLENAME FROM PG_CATALOG.PG_TABLES WHERE SCHEMANAME NOT IN ('pg_catalog', "
    "'information_schema', 'pg_toast') ORDER BY SCHEMANAME, TABLENAME");
const QString kSQLite = QStringLiteral("SELECT TBL_NAME AS TABELAS FROM SQLITE_MASTER WHERE TYPE = 'table'");
const QString kSybase = QStringLiteral(
    "SELECT SYSUSERPERM.USER_NAME||'.'||SYSTABLE.TABLE_NAME AS TABELAS FROM SYSTABLE JOIN SYSUSERPERM ON "
    "(SYSTABLE.CREATOR = SYSUSERPERM.USER_ID) ");

}  // namespace

std::optional<ConsultaListaTabelas> MontarConsultaListaTabelas(const QString& tipo,
                                                               const LeitorConfiguracao& leitor)
{
    using enum LeituraListaTabelas;
    auto configuracao = [&leitor](const QString& nome, const QString& padrao) {
        return leitor ? leitor(nome, padrao) : padrao;
    };
    const std::optional<DatabaseKind> kind = KindFromName(tipo);
    // Sybase is tested before the kind lookup, so this branch applies whatever KindFromName
    // returns; the setting "N" sends Sybase to the connection's own list instead.
    if (TipoSybase(tipo)) {
        if (configuracao(QStringLiteral("DEFAULT_OWNER_SYBASE_OR"), QStringLiteral("S")) == QLatin1String("N"))
            return std::nullopt;
        return ConsultaListaTabelas{kSybase, ColunaTabelas};
    }
    if (!kind)
        return std::nullopt;
    switch (*kind) {
    case DatabaseKind::Firebird:
        return ConsultaListaTabelas{kFirebird, PrimeiraColuna};
    case DatabaseKind::Interbase:
        return ConsultaListaTabelas{kInterbase, PrimeiraColuna};
    case DatabaseKind::SQLServer:
        return ConsultaListaTabelas{kSQLServer, PrimeiraColuna};
    case DatabaseKind::MySQL:
        return ConsultaListaTabelas{kMySQL, PrimeiraColuna};
    case DatabaseKind::Oracle:
        // Only the exact value "S" picks the owner-qualified form; any other value, or an empty
        // reader, keeps the plain USER_TABLES query.
        if (configuracao(QStringLiteral("OWNER_TABLE_ORACLE"), QStringLiteral("N")) == QLatin1String("S"))
            return ConsultaListaTabelas{kOracleComOwner, PrimeiraColuna};
        return ConsultaListaTabelas{kOracle, PrimeiraColuna};
    case DatabaseKind::PostgreSQL:
        return ConsultaListaTabelas{kPostgreSQL, EsquemaETabela};
    case DatabaseKind::SQLite:
        return ConsultaListaTabelas{kSQLite, ColunaTabelas};
    // Any kind not named above gets no statement and is listed from the connection instead.
    default:
        return std::nullopt;
    }
}

QString MontarSQLQtdRegistros(const QString& tabela, Layer camada, const QString& condicao, bool colchetes)
{
    const bool ado = camada == Layer::Ado;
    QStringList linhas;
    linhas << (ado ? QStringLiteral("SELECT COUNT(1) AS QTD") : QStringLiteral("SELECT COUNT(1) QTD"));
    // Square brackets only on the ADO layer; otherwise the trimmed table text goes in as written,
    // so an alias or a join passes through.
    if (ado && colchetes)
        linhas << QStringLiteral("FROM [") + tabela.trimmed() + QLatin1Char(']');
    else
        linhas << QStringLiteral("FROM ") + tabela.trimmed();
    if (!condicao.trimmed().isEmpty())
        linhas << QStringLiteral("WHERE ") + condicao;
    return linhas.join(kQuebraLinhaSQL);
}

QString PalavraLimiteDoTipo(const QString& tipo)
{
    if (IsFirebirdFamily(tipo))
        return QStringLiteral("FIRST");
    if (IsKind(tipo, DatabaseKind::SQLServer) || IsKind(tipo, DatabaseKind::Excel) || IsKind(tipo, DatabaseKind::Access)
        || IsKind(tipo, DatabaseKind::CSV) || TipoSybase(tipo))
        return QStringLiteral("TOP");
    return {};
}

QString MontarSQLListaCampos(const QString& texto, const QString& tipo, const QString& palavraLimite, bool colchetes)
{
    const QString maiusculo = texto.toUpper();
    // With no SELECT anywhere, in any case, the text is taken as a table name: WHERE 0 = 1 returns
    // no rows but still yields the fields.
    if (!maiusculo.contains(kSelect)) {
        // A listed name is read exactly as the kind's catalogue holds it.
        const QString nome = colchetes ? QLatin1Char('[') + texto + QLatin1Char(']') : NomeListadoExato(texto, tipo);
        return QStringLiteral("SELECT * FROM ") + nome + QStringLiteral(" WHERE 0 = 1 ");
    }

    QString sql = texto;
    if (!palavraLimite.isEmpty()) {
        // When SELECT opens the text, p becomes 0 and the copy starts at position 7, keeping the
        // blank after SELECT ("SELECT A, B" gives " A, B"); when SELECT starts at position 2, as
        // in " SELECT A", the copy starts at 9 and drops the character after SELECT, giving "A".
        qsizetype p = posicao(kSelect, maiusculo);
        if (p == 1)
            p = 0;
        const QString aposSelect = copiaDesde(texto, p + 7);
        // The first select item, up to and including its comma; the whole text when the
        // list has a single item.
        const QString resto = aposSelect.trimmed();
        const qsizetype virgula = resto.indexOf(QLatin1Char(','));
        // The first item of the trimmed rest, comma included: " A, B FROM T" gives "A,"; with no
        // comma the keyword is looked for in the whole text.
        QString primeiroItem = virgula < 0 ? QString() : resto.left(virgula + 1);
        if (primeiroItem.trimmed().isEmpty())
            primeiroItem = texto;
        if (primeiroItem.toUpper().contains(palavraLimite))
            return texto;   // the query limits its rows already

        // "SELECT A, B FROM T" with TOP becomes "SELECT TOP 1  A, B FROM T".
        sql = QStringLiteral("SELECT ") + palavraLimite + QStringLiteral(" 1 ") + aposSelect;
        const bool distinctAntes = IsKind(tipo, DatabaseKind::SQLServer) || IsKind(tipo, DatabaseKind::Access)
                                || IsKind(tipo, DatabaseKind::CSV);
        // These kinds take the keyword after DISTINCT: in "SELECT DISTINCT A FROM T" DISTINCT is
        // at position 8, the copy starts at 17, giving "SELECT DISTINCT TOP 1 A FROM T".
        if (distinctAntes && comecaComPalavra(aposSelect, QStringLiteral("DISTINCT"))) {
            qsizetype q = posicao(QStringLiteral("DISTINCT"), maiusculo);
            if (q == 1)
                q = 0;
            sql = QStringLiteral("SELECT DISTINCT ") + palavraLimite + QStringLiteral(" 1 ") + copiaDesde(texto, q + 9);
        }
        return sql;
    }
    // With no keyword the limit goes at the end for MySQL and PostgreSQL and around the query for
    // Oracle; any other kind keeps the text unchanged.
    if (IsKind(tipo, DatabaseKind::MySQL) || IsKind(tipo, DatabaseKind::PostgreSQL))
        return sql + QStringLiteral(" LIMIT 1");
    if (IsKind(tipo, DatabaseKind::Oracle))
        return QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") WHERE ROWNUM <= 1");
    return sql;
}

QStringList CandidatosPrimeiroRegistro(const QString& texto)
{
    if (!texto.toUpper().contains(kSelect))
        return {};
    // From position 7 up to and including the first comma of the text.
    const qsizetype virgula = texto.indexOf(QLatin1Char(','));
    // mid(6, ...) covers position 7 through the first comma, which assumes SELECT opens the text:
    // "SELECT A, B" gives " A,"; a comma before position 7, or none, makes the whole text the part
    // checked.
    QString parte = virgula >= 6 ? texto.mid(6, virgula - 6 + 1) : QString();
    if (parte.trimmed().isEmpty())
        parte = texto;
    // The test is case-sensitive, so only upper-case FIRST or TOP stops the probe.
    if (parte.contains(QLatin1String("FIRST")) || parte.contains(QLatin1String("TOP")))
        return {};
    // Both candidates keep the text after its first six characters: "SELECT A FROM T" gives
    // "SELECT FIRST 1  A FROM T" and "SELECT TOP 1  A FROM T".
    const QString resto = copiaDesde(texto, 7);
    return {QStringLiteral("SELECT FIRST 1 ") + resto, QStringLiteral("SELECT TOP 1 ") + resto};
}

QString SQLExisteTabelaFirebird()
{
    // RDB$VIEW_BLR is null only for tables, and COALESCE counts a null system flag as a user
    // relation.
    return QStringList{QStringLiteral("SELECT R.RDB$RELATION_NAME"), QStringLiteral("FROM RDB$RELATIONS R"),
                       QStringLiteral("WHERE R.RDB$RELATION_NAME = ?"), QStringLiteral(" AND  R.RDB$VIEW_BLR IS NULL"),
                       QStringLiteral(" AND  COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0")}
        .join(kQuebraLinhaSQL);
}
