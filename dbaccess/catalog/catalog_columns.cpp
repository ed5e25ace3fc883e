/*
 * Completes the field definitions of an open query with what the target's catalogue says.
 * CamposComCatalogo takes the driver's fields and asks a driver-specific reader where each result
 * column came from, then closes the query. It then reads each distinct table's catalogue once
 * through ColunasDoCatalogo and copies size, precision, scale, required flag, fractional seconds
 * and character set onto the matching field. QIBASE, QPSQL, QMYSQL/QMARIADB, QSQLITE and QODBC
 * each have their own origin reader and catalogue query; any other driver gets blank origins and
 * no catalogue. A staged file table skips the catalogue and takes the types the file declared.
 */
#include "dbaccess/catalog/catalog_columns.h"

#include "dbaccess/connection/firebird_names.h"

#include "common/connection/db_connection.h"
#include "dbaccess/catalog/catalog_odbc.h"
#include "dbaccess/connection/connection_query.h"
#include "dbaccess/dialect/field_type_mappers.h"
#include "dbaccess/dialect/qualified_names.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

using enum TFieldType;

// Returns the native pointer inside a Qt result handle only when the variant's registered type
// name is exactly nomeTipo. An invalid or differently named handle gives nullptr, so T must be a
// pointer type.
template <typename T>
T handleNativo(const QVariant& h, const char* nomeTipo)
{
    if (!h.isValid() || qstrcmp(h.typeName(), nomeTipo) != 0)
        return nullptr;
    return *static_cast<const T*>(h.constData());
}

// A query with no result object gives an invalid variant, which handleNativo turns into nullptr.
QVariant handleResultado(const QSqlQuery& q) { return q.result() ? q.result()->handle() : QVariant(); }

// The field type by which a column of a file kind is reported: what the file declared.
TFieldDef campoStaged(const QString& nome, const TipoCampoLido& tipo)
{
    TFieldDef d;
    d.FieldName = nome;
    switch (tipo.tipo) {
    case TipoCampoStaged::Texto:
        d.DataType = ftString;
        // A negative declared length becomes 0.
        d.Size = qMax(tipo.tamanho, 0);
        break;
    case TipoCampoStaged::Memo:
        d.DataType = ftMemo;
        break;
    case TipoCampoStaged::Byte:
    case TipoCampoStaged::InteiroPequeno:
        d.DataType = ftSmallint;
        break;
    case TipoCampoStaged::Inteiro:
        d.DataType = ftInteger;
        break;
    case TipoCampoStaged::InteiroGrande:
        d.DataType = ftLargeint;
        break;
    case TipoCampoStaged::AutoIncremento:
        d.DataType = ftAutoInc;
        break;
    case TipoCampoStaged::Simples:
    case TipoCampoStaged::Real:
        d.DataType = ftFloat;
        break;
    case TipoCampoStaged::Moeda:
        d.DataType = ftCurrency;
        break;
    case TipoCampoStaged::Numerico:
        // Total digits go to Precision and decimals to Size, the same places CamposComCatalogo
        // fills from a catalogue. For example, tamanho 10 and precisao 2 give Precision 10, Size
        // 2.
        d.DataType = ftBCD;
        d.Precision = qMax(tipo.tamanho, 0);
        d.Size = qMax(tipo.precisao, 0);
        break;
    case TipoCampoStaged::Logico:
        d.DataType = ftBoolean;
        break;
    case TipoCampoStaged::Data:
        d.DataType = ftDate;
        break;
    case TipoCampoStaged::Hora:
        d.DataType = ftTime;
        break;
    case TipoCampoStaged::DataHora:
        d.DataType = ftDateTime;
        break;
    case TipoCampoStaged::Binario:
        d.DataType = ftBlob;
        break;
    }
    return d;
}

// Only the table and column come from the driver's record; catalogue and schema stay empty.
QList<OrigemColuna> origensFirebird(const QSqlRecord& registro)
{
    QList<OrigemColuna> origens;
    for (int i = 0; i < registro.count(); ++i) {
        OrigemColuna o;
        o.tabela = NomeFirebirdLido(registro.field(i).tableName());
        o.coluna = NomeFirebirdLido(registro.field(i).name());
        origens << o;
    }
    return origens;
}

QList<OrigemColuna> origensPostgreSQL(const QSqlQuery& q)
{
    QList<OrigemColuna> origens;
    const int n = q.record().count();
    const QVariant h = handleResultado(q);
    // QPSQL registers the handle under libpq's struct name.
    const PGresult* r = handleNativo<PGresult*>(h, "pg_result*");
    // When the handle is registered under libpq's typedef name instead, that name is tried.
    if (!r)
        r = handleNativo<PGresult*>(h, "PGresult*");
    for (int i = 0; i < n; ++i) {
        OrigemColuna o;
        // Without a native result, or past its column count, the origin stays blank and the field
        // keeps the driver's description.
        if (r && i < PQnfields(r)) {
            const Oid oid = PQftable(r, i);
            // InvalidOid marks a result column that is not a plain table column. It becomes 0, so
            // conhecida() sees no table.
            o.oidTabela = oid == InvalidOid ? 0 : qint64(oid);
            o.numeroColuna = PQftablecol(r, i);
            // This is the result's name, which may be an alias. PostgreSQL matching uses
            // numeroColuna instead.
            o.coluna = q.record().fieldName(i);
        }
        origens << o;
    }
    return origens;
}

QList<OrigemColuna> origensMySQL(const QSqlRecord& registro)
{
    QList<OrigemColuna> origens;
    for (int i = 0; i < registro.count(); ++i) {
        OrigemColuna o;
        o.tabela = registro.field(i).tableName();
        o.coluna = registro.field(i).name();
        origens << o;
    }
    return origens;
}

QList<OrigemColuna> origensSQLite(const QSqlQuery& q)
{
    QList<OrigemColuna> origens;
    const int n = q.record().count();
    // For an expression column the sqlite3_column_*_name calls return NULL, which becomes empty
    // text.
    sqlite3_stmt* stmt = handleNativo<sqlite3_stmt*>(handleResultado(q), "sqlite3_stmt*");
    auto texto = [](const char* s) { return s ? QString::fromUtf8(s) : QString(); };
    for (int i = 0; i < n; ++i) {
        OrigemColuna o;
        if (stmt) {
            o.schema = texto(sqlite3_column_database_name(stmt, i));
            o.tabela = texto(sqlite3_column_table_name(stmt, i));
            o.coluna = texto(sqlite3_column_origin_name(stmt, i));
        }
        origens << o;
    }
    return origens;
}

QList<OrigemColuna> origensDaConsulta(const QSqlQuery& q, const QString& driver)
{
    if (driver == QLatin1String("QIBASE"))
        return origensFirebird(q.record());
    if (driver == QLatin1String("QPSQL"))
        return origensPostgreSQL(q);
    if (driver == QLatin1String("QMYSQL") || driver == QLatin1String("QMARIADB"))
        return origensMySQL(q.record());
    if (driver == QLatin1String("QSQLITE"))
        return origensSQLite(q);
    if (driver == QLatin1String("QODBC"))
        return OrigensColunasOdbc(q);
    // An unknown driver gets one blank origin per column, so only the table the caller names can
    // lead to a catalogue.
    return QList<OrigemColuna>(q.record().count());
}

// The table a caller selected from, as the catalogue stores its name: quotes and brackets
// taken off; a bare Firebird name in upper case, as the server keeps it.
OrigemColuna origemInformada(const QString& tabela, const QString& driver)
{
    // "[Pedidos]" becomes "Pedidos". On QIBASE an unquoted pedidos becomes PEDIDOS, while a name
    // that SemAspasIdentificador changes keeps its case once unquoted. Schema and catalogue stay
    // empty.
    OrigemColuna o;
    QString nome = tabela.trimmed();
    if (nome.startsWith(QLatin1Char('[')) && nome.endsWith(QLatin1Char(']')))
        nome = nome.mid(1, nome.size() - 2);
    const QString semAspas = SemAspasIdentificador(nome);
    if (driver == QLatin1String("QIBASE") && semAspas == nome)
        nome = nome.toUpper();
    else
        nome = semAspas;
    o.tabela = nome;
    return o;
}

// NULL gives 0, and other values are clamped to 0..INT_MAX: -5 gives 0, and 5000000000 gives
// 2147483647.
int inteiro(const QVariant& v) { return v.isNull() ? 0 : int(std::clamp<qint64>(v.toLongLong(), 0, std::numeric_limits<int>::max())); }

QList<ColunaCatalogo> colunasFirebird(DbConnection& conexao, const OrigemColuna& origem)
{
    ConnectionQuery q(conexao.layer(), &conexao);
    q.setSQL(QStringLiteral(
        "SELECT RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_LENGTH, F.RDB$CHARACTER_LENGTH, "
        "F.RDB$FIELD_PRECISION, F.RDB$FIELD_SCALE, COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
        "CS.RDB$CHARACTER_SET_NAME "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
        "WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION"));
    // Columns are found by relation name, in field position order. The null flag falls back from
    // the column to its domain, then to 0.
    q.addBindValue(origem.tabela);
    q.setForwardOnly(true);
    q.open();
    QList<ColunaCatalogo> colunas;
    while (q.next()) {
        ColunaCatalogo c;
        c.nome = NomeFirebirdLido(q.value(0).toString()).trimmed();
        const int tipo = q.value(1).toInt();
        const int subTipo = q.value(2).toInt();
        const int escala = q.value(6).toInt();
        if (tipo == 14 || tipo == 37 || (tipo == 261 && subTipo == 1))   // CHAR, VARCHAR, text BLOB
            c.conjuntoCaracteres = q.value(8).toString().trimmed();
        if (tipo == 14 || tipo == 37)   // CHAR, VARCHAR
            c.tamanho = q.value(4).isNull() ? inteiro(q.value(3)) : inteiro(q.value(4));
        else if (tipo == 13 || tipo == 35)   // TIME, TIMESTAMP: ten-thousandths of a second
            c.fracaoSegundos = 4;
        else if (escala < 0 || subTipo == 1 || subTipo == 2) {   // NUMERIC, DECIMAL
            c.precisao = inteiro(q.value(5));
            // Firebird stores decimals as a negative scale, so -2 becomes escala 2.
            c.escala = -escala;
        }
        // Required only when the effective flag is exactly 1.
        c.obrigatorio = q.value(7).toInt() == 1;
        colunas << c;
    }
    return colunas;
}

QList<ColunaCatalogo> colunasPostgreSQL(DbConnection& conexao, const OrigemColuna& origem)
{
    ConnectionQuery q(conexao.layer(), &conexao);
    q.setSQL(QStringLiteral(
        "SELECT A.ATTNUM, A.ATTNAME, A.ATTNOTNULL, A.ATTTYPID::INTEGER, A.ATTTYPMOD FROM PG_CATALOG.PG_ATTRIBUTE A "
        "WHERE A.ATTRELID = CAST(? AS BIGINT) AND A.ATTNUM > 0 AND NOT A.ATTISDROPPED ORDER BY A.ATTNUM"));
    q.addBindValue(origem.oidTabela);
    q.setForwardOnly(true);
    q.open();
    QList<ColunaCatalogo> colunas;
    while (q.next()) {
        ColunaCatalogo c;
        c.nome = q.value(1).toString();
        c.obrigatorio = q.value(2).toBool();
        const int tipo = q.value(3).toInt();
        const int modificador = q.value(4).toInt();
        if ((tipo == 1042 || tipo == 1043) && modificador > 4) {   // char(n), varchar(n)
            // A modifier of 14 gives tamanho 10; a modifier of 4 or less (no declared length)
            // leaves 0.
            c.tamanho = modificador - 4;
        } else if (tipo == 1700 && modificador >= 4) {   // numeric(p,s)
            // Digits sit in the upper 16 bits and decimals in the lower ones, after subtracting 4.
            // A modifier of 655366 gives 655362, which is precision 10 and scale 2.
            c.precisao = ((modificador - 4) >> 16) & 0xffff;
            c.escala = (modificador - 4) & 0xffff;
        } else if (tipo == 1083 || tipo == 1266 || tipo == 1114 || tipo == 1184) {   // time(tz), timestamp(tz)
            // A negative modifier, meaning no declared precision, counts as 6.
            c.fracaoSegundos = modificador >= 0 ? modificador : 6;
        }
        // CamposComCatalogo matches PostgreSQL columns by this number rather than by name.
        c.numero = q.value(0).toInt();
        colunas << c;
    }
    return colunas;
}

QList<ColunaCatalogo> colunasMySQL(DbConnection& conexao, const OrigemColuna& origem)
{
    ConnectionQuery q(conexao.layer(), &conexao);
    // The schema is the connection's own current database, never a name kept elsewhere.
    q.setSQL(QStringLiteral(
        "SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE, IS_NULLABLE, "
        "DATETIME_PRECISION "
        "FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"));
    q.addBindValue(origem.tabela);
    q.setForwardOnly(true);
    q.open();
    QList<ColunaCatalogo> colunas;
    while (q.next()) {
        ColunaCatalogo c;
        c.nome = q.value(0).toString();
        const QString tipo = q.value(1).toString().toLower();
        if (tipo == QLatin1String("decimal") || tipo == QLatin1String("numeric")) {
            c.precisao = inteiro(q.value(3));
            c.escala = inteiro(q.value(4));
        } else {
            // Every other type takes CHARACTER_MAXIMUM_LENGTH; for non-text types that is NULL, so
            // inteiro gives 0.
            c.tamanho = inteiro(q.value(2));
        }
        c.obrigatorio = q.value(5).toString().compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0;
        if (tipo == QLatin1String("time") || tipo == QLatin1String("datetime") || tipo == QLatin1String("timestamp"))
            c.fracaoSegundos = inteiro(q.value(6));
        colunas << c;
    }
    return colunas;
}

QList<ColunaCatalogo> colunasSQLite(DbConnection& conexao, const OrigemColuna& origem)
{
    ConnectionQuery q(conexao.layer(), &conexao);
    q.setSQL(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?, ?) ORDER BY cid"));
    q.addBindValue(origem.tabela);
    q.addBindValue(origem.schema.isEmpty() ? QStringLiteral("main") : origem.schema);
    q.setForwardOnly(true);
    q.open();
    QList<ColunaCatalogo> colunas;
    while (q.next()) {
        ColunaCatalogo c;
        c.nome = q.value(0).toString();
        // The declared type is the catalogue: VARCHAR(60) holds the size.
        const TFieldDef declarado = CampoDoTipoDeclaradoSQLite(q.value(1).toString());
        // For ftFMTBcd the declared type's Precision and Size carry precision and scale; any other
        // type's Size is taken as a length.
        if (declarado.DataType == ftFMTBcd) {
            c.precisao = declarado.Precision;
            c.escala = declarado.Size;
        } else {
            c.tamanho = declarado.Size;
        }
        // A key column is required whether or not it says NOT NULL: SQLite's usual key,
        // "id integer primary key", is the row id and never holds NULL, and every other
        // kind refuses a key over a column that may.
        c.obrigatorio = q.value(2).toInt() != 0 || q.value(3).toInt() > 0;
        colunas << c;
    }
    return colunas;
}

// The types whose Size is a length the catalogue may correct.
bool tamanhoDeTexto(TFieldType tipo)
{
    return tipo == ftString || tipo == ftWideString || tipo == ftFixedChar || tipo == ftFixedWideChar
        || tipo == ftBytes || tipo == ftVarBytes;
}

QString chaveTabela(const OrigemColuna& o)
{
    // Uses the oid when known; otherwise catalogue, schema and table joined by newlines, so
    // "a"+"bc" and "ab"+"c" do not collide.
    return o.oidTabela != 0 ? QString::number(o.oidTabela)
                            : o.catalogo + QLatin1Char('\n') + o.schema + QLatin1Char('\n') + o.tabela;
}

}  // namespace

QList<ColunaCatalogo> ColunasDoCatalogo(DbConnection& conexao, const OrigemColuna& tabela)
{
    const QString driver = conexao.database().driverName();
    if (driver == QLatin1String("QIBASE"))
        return colunasFirebird(conexao, tabela);
    if (driver == QLatin1String("QPSQL"))
        return tabela.oidTabela != 0 ? colunasPostgreSQL(conexao, tabela) : QList<ColunaCatalogo>();
    if (driver == QLatin1String("QMYSQL") || driver == QLatin1String("QMARIADB"))
        return colunasMySQL(conexao, tabela);
    if (driver == QLatin1String("QSQLITE"))
        return colunasSQLite(conexao, tabela);
    if (driver == QLatin1String("QODBC"))
        return ColunasOdbc(conexao.database(), tabela);
    // Any other driver has no catalogue reader, which leaves its fields as the driver described
    // them.
    return {};
}

TFields CamposComCatalogo(ConnectionQuery& consulta, const QString& tabelaInformada)
{
    TFields campos;
    DbConnection* conexao = consulta.connection();
    // Without a connection or an active query, an empty list comes back and the query is not
    // closed. Every other path closes it, so the caller cannot read its rows afterwards.
    if (!conexao || !consulta.isActive())
        return campos;
    const QSqlRecord registro = consulta.query().record();

    if (consulta.staged()) {
        // A file kind's staged table is declared with what the file said: that is its catalogue.
        const TFields doDriver = CamposDaConsulta(consulta.query(), conexao->database());
        for (int i = 0; i < registro.count(); ++i) {
            const std::optional<TipoCampoLido> tipo = consulta.stagedType(i);
            // The name as the statement gives it (the driver's record drops double quotes).
            const QString nome = doDriver.value(i).FieldName.isEmpty() ? registro.fieldName(i) : doDriver.value(i).FieldName;
            // A column without a declared file type keeps the driver's definition.
            // doDriver.value(i) is a default TFieldDef when the driver gave fewer fields.
            campos << (tipo ? campoStaged(nome, *tipo) : doDriver.value(i));
        }
        consulta.close();
        return campos;
    }

    const QSqlDatabase banco = conexao->database();
    const QString driver = banco.driverName();
    campos = CamposDaConsulta(consulta.query(), banco);
    // Origins are read before close, because they need the open result's record and native handle.
    QList<OrigemColuna> origens = origensDaConsulta(consulta.query(), driver);
    consulta.close();

    // PostgreSQL matches by column number, because its origins carry the result's possibly aliased
    // name.
    const bool porNumero = driver == QLatin1String("QPSQL");
    QHash<QString, QList<ColunaCatalogo>> catalogos;
    for (int i = 0; i < campos.size(); ++i) {
        OrigemColuna origem = origens.value(i);
        if (driver == QLatin1String("QIBASE"))
            campos[i].FieldName = NomeFirebirdLido(campos[i].FieldName);
        // Some ODBC drivers count a non-ASCII name in bytes: the name then ends in NULs.
        while (campos[i].FieldName.endsWith(QChar(0)))
            campos[i].FieldName.chop(1);
        if (!origem.conhecida()) {
            // PostgreSQL does not fall back to the named table, because origemInformada gives no
            // oid and the catalogue needs one.
            if (tabelaInformada.trimmed().isEmpty() || porNumero)
                continue;
            origem = origemInformada(tabelaInformada, driver);
        }
        const QString chave = chaveTabela(origem);
        // Each distinct table is read once. An unreadable catalogue is cached as empty, so it is
        // not retried for later columns.
        if (!catalogos.contains(chave)) {
            // A catalogue that cannot be read leaves the driver's description standing.
            QList<ColunaCatalogo> colunas;
            // Only ErroExecucaoSQL is absorbed; any other exception leaves CamposComCatalogo.
            try {
                colunas = ColunasDoCatalogo(*conexao, origem);
            } catch (const ErroExecucaoSQL&) {
            }
            catalogos.insert(chave, colunas);
        }
        // PostgreSQL tells the column's number; the others are matched by the column's name.
        const QString procurado = origem.coluna.isEmpty() ? campos[i].FieldName : origem.coluna;
        const ColunaCatalogo* achada = nullptr;
        for (const ColunaCatalogo& c : catalogos[chave]) {
            // The name comparison is exact and case-sensitive.
            if (porNumero ? c.numero == origem.numeroColuna : c.nome == procurado) {
                achada = &c;
                break;
            }
        }
        // A column the catalogue does not list keeps the driver's description.
        if (!achada)
            continue;
        TFieldDef& campo = campos[i];
        // Size is corrected only for text and binary types, and only by a positive catalogue
        // length.
        if (tamanhoDeTexto(campo.DataType) && achada->tamanho > 0)
            campo.Size = achada->tamanho;
        // For BCD types, Size carries the scale once precision is known. Catalogue precision 10
        // and scale 2 give Precision 10, Size 2.
        if ((campo.DataType == ftBCD || campo.DataType == ftFMTBcd) && achada->precisao > 0) {
            campo.Precision = achada->precisao;
            campo.Size = achada->escala;
        }
        // Once a column matches, these three always replace the driver's values, even with -1 or
        // empty text from the catalogue.
        campo.Required = achada->obrigatorio;
        campo.FractionalSeconds = achada->fracaoSegundos;
        campo.CharacterSet = achada->conjuntoCaracteres;
    }
    return campos;
}
