#include "dbaccess/dialect/field_type_mappers.h"

#include "common/kb/kb_sql_driver.h"
#include "dbaccess/connection/firebird_names.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <mysql.h>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace {

using enum TFieldType;

TFieldDef campo(const QSqlField& f, TFieldType tipo, int tamanho = 0, int precisao = 0)
{
    TFieldDef d;
    d.FieldName = f.name();
    d.DataType = tipo;
    d.Size = std::max(tamanho, 0);
    d.Precision = std::max(precisao, 0);
    d.Required = f.requiredStatus() == QSqlField::Required;
    return d;
}

// By the value type alone, for codes a driver mapper does not know.
TFieldDef porTipoDeValor(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Int:
        return campo(f, ftInteger);
    case QMetaType::Short:
        return campo(f, ftSmallint);
    case QMetaType::UShort:
        return campo(f, ftWord);
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return campo(f, ftLargeint);
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return campo(f, ftShortint);
    case QMetaType::Double:
    case QMetaType::Float:
        return campo(f, ftFloat);
    case QMetaType::Bool:
        return campo(f, ftBoolean);
    case QMetaType::QDate:
        return campo(f, ftDate);
    case QMetaType::QTime:
        return campo(f, ftTime);
    case QMetaType::QDateTime:
        return campo(f, ftDateTime);
    case QMetaType::QString:
        return f.length() > 0 ? campo(f, ftString, f.length()) : campo(f, ftMemo);
    case QMetaType::QByteArray:
        return campo(f, ftBlob);
    default:
        return campo(f, ftUnknown);
    }
}

TFieldDef firebird(const QSqlField& f)
{
    const int escala = f.precision();   // |sqlscale|; for a BLOB the character set of a text blob
    switch (f.typeID() & ~1) {          // the low bit only says "nullable"
    case 452:   // SQL_TEXT
    case 448:   // SQL_VARYING
        return campo(f, ftString, f.length() / 4);
    case 500:   // SQL_SHORT
        return escala > 0 ? campo(f, ftFMTBcd, escala, f.length()) : campo(f, ftSmallint);
    case 496:   // SQL_LONG
        return escala > 0 ? campo(f, ftFMTBcd, escala, f.length()) : campo(f, ftInteger);
    case 580:   // SQL_INT64
        return escala > 0 ? campo(f, ftFMTBcd, escala, f.length()) : campo(f, ftLargeint);
    case 482:   // SQL_FLOAT
    case 480:   // SQL_DOUBLE
    case 530:   // SQL_D_FLOAT
        return campo(f, ftFloat);
    case 570:   // SQL_TYPE_DATE
        return campo(f, ftDate);
    case 560:   // SQL_TYPE_TIME
        return campo(f, ftTime);
    case 510:   // SQL_TIMESTAMP
        return campo(f, ftTimeStamp);
    case 520:   // SQL_BLOB
        return campo(f, escala != 0 ? ftMemo : ftBlob);
    case 32764: // SQL_BOOLEAN
        return campo(f, ftBoolean);
    default:
        return porTipoDeValor(f);
    }
}

// The knowledge base's driver, which also reads Firebird sources exactly: the same SQL
// types, text lengths in characters, a text BLOB reported as text.
TFieldDef firebirdExato(const QSqlField& f)
{
    switch (f.typeID() & ~1) {
    case 452:   // SQL_TEXT
    case 448:   // SQL_VARYING
        return campo(f, ftString, f.length());
    case 520:   // SQL_BLOB
        return campo(f, f.metaType().id() == QMetaType::QString ? ftMemo : ftBlob);
    default:
        return firebird(f);
    }
}

TFieldDef postgres(const QSqlField& f)
{
    switch (f.typeID()) {
    case 21:
        return campo(f, ftSmallint);
    case 23:
        return campo(f, ftInteger);
    case 20:
        return campo(f, ftLargeint);
    case 1043:   // varchar
    case 1042:   // bpchar
        return f.length() > 0 ? campo(f, ftString, f.length()) : campo(f, ftMemo);
    case 25:     // text
        return campo(f, ftMemo);
    case 1700:   // numeric: QPSQL reports digits as length and the scale as precision
        return campo(f, ftFMTBcd, f.precision(), f.length());
    case 700:
    case 701:
        return campo(f, ftFloat);
    case 790:    // money
        return campo(f, ftCurrency, 2, 19);
    case 1082:
        return campo(f, ftDate);
    case 1083:
    case 1266:
        return campo(f, ftTime);
    case 1114:
    case 1184:
        return campo(f, ftDateTime);
    case 16:
        return campo(f, ftBoolean);
    case 17:
        return campo(f, ftBlob);
    case 2950:
        return campo(f, ftGuid);
    default:
        return porTipoDeValor(f);
    }
}

// binario: the column's character set is "binary" (BINARY, VARBINARY, BLOB); QMYSQL hands
// texts of a binary collation (utf8mb4_bin) over as bytes too, but they are text.
TFieldDef mysql(const QSqlField& f, std::optional<bool> binario)
{
    const int id = f.metaType().id();
    const bool texto = binario ? !*binario : id == QMetaType::QString;
    switch (f.typeID()) {
    case 1:      // TINY
        return f.length() == 1 ? campo(f, ftBoolean) : campo(f, ftShortint);
    case 2:      // SHORT
        return campo(f, id == QMetaType::UShort ? ftWord : ftSmallint);
    case 3:      // LONG
        return campo(f, id == QMetaType::UInt ? ftLargeint : ftInteger);
    case 9:      // INT24
        return campo(f, ftInteger);
    case 8:      // LONGLONG
        return campo(f, ftLargeint);
    case 4:      // FLOAT
    case 5:      // DOUBLE
        return campo(f, ftFloat);
    case 0:      // DECIMAL
    case 246: {  // NEWDECIMAL: the display length holds the sign and the point
        const int decimais = std::max(f.precision(), 0);
        return campo(f, ftFMTBcd, decimais, f.length() - (decimais > 0 ? 1 : 0) - 1);
    }
    case 10:     // DATE
    case 14:     // NEWDATE
        return campo(f, ftDate);
    case 11:     // TIME
        return campo(f, ftTime);
    case 12:     // DATETIME
        return campo(f, ftDateTime);
    case 7:      // TIMESTAMP
        return campo(f, ftTimeStamp);
    case 13:     // YEAR
        return campo(f, ftSmallint);
    case 16:     // BIT
        return f.length() == 1 ? campo(f, ftBoolean) : campo(f, ftLargeint);
    case 15:     // VARCHAR
    case 253:    // VAR_STRING
    case 254:    // STRING (CHAR, ENUM, SET)
    case 247:    // ENUM
    case 248:    // SET
        return texto ? campo(f, ftString, f.length() / 4) : campo(f, ftBytes, f.length());
    case 245:    // JSON
        return campo(f, ftMemo);
    case 249:    // TINY_BLOB
    case 250:    // MEDIUM_BLOB
    case 251:    // LONG_BLOB
    case 252:    // BLOB (TEXT and BLOB alike; the value type tells them apart)
        return campo(f, texto ? ftMemo : ftBlob);
    default:
        return porTipoDeValor(f);
    }
}

TFieldDef odbc(const QSqlField& f)
{
    switch (f.typeID()) {
    case 1:      // SQL_CHAR
    case 12:     // SQL_VARCHAR
        return campo(f, ftString, f.length());
    case -8:     // SQL_WCHAR
    case -9:     // SQL_WVARCHAR
        return campo(f, ftWideString, f.length());
    case -1:     // SQL_LONGVARCHAR
        return campo(f, ftMemo);
    case -10:    // SQL_WLONGVARCHAR
        return campo(f, ftWideMemo);
    case 2:      // SQL_NUMERIC
    case 3:      // SQL_DECIMAL
        return campo(f, f.length() > 18 ? ftFMTBcd : ftBCD, f.precision(), f.length());
    case 4:
        return campo(f, ftInteger);
    case 5:
        return campo(f, ftSmallint);
    case -5:
        return campo(f, ftLargeint);
    case -6:
        return campo(f, ftShortint);
    case 6:      // SQL_FLOAT
    case 7:      // SQL_REAL
    case 8:      // SQL_DOUBLE
        return campo(f, ftFloat);
    case -7:     // SQL_BIT
        return campo(f, ftBoolean);
    case 9:      // SQL_DATE (ODBC 2)
    case 91:     // SQL_TYPE_DATE
        return campo(f, ftDate);
    case 10:
    case 92:
        return campo(f, ftTime);
    case 11:
    case 93:
        return campo(f, ftDateTime);
    case -2:     // SQL_BINARY
        return campo(f, ftBytes, f.length());
    case -3:     // SQL_VARBINARY
        return campo(f, ftVarBytes, f.length());
    case -4:     // SQL_LONGVARBINARY
        return campo(f, ftBlob);
    case -11:    // SQL_GUID
        return campo(f, ftGuid);
    default:
        return porTipoDeValor(f);
    }
}

// Per column of a MySQL result, whether its character set is "binary" (number 63), from
// the client library's description of the result; empty when the driver does not tell.
std::vector<bool> colunasBinariasMySQL(const QSqlQuery& consulta)
{
    std::vector<bool> binarias;
    const QSqlResult* r = consulta.result();
    const QVariant h = r ? r->handle() : QVariant();
    if (!h.isValid())
        return binarias;
    MYSQL_RES* resultado = nullptr;
    bool liberar = false;
    // The driver registers the handles under the names of the client library's structs.
    const char* nome = h.typeName();
    if (qstrcmp(nome, "st_mysql_res*") == 0 || qstrcmp(nome, "MYSQL_RES*") == 0) {
        resultado = *static_cast<MYSQL_RES* const*>(h.constData());
    } else if (qstrcmp(nome, "st_mysql_stmt*") == 0 || qstrcmp(nome, "MYSQL_STMT*") == 0) {
        if (MYSQL_STMT* comando = *static_cast<MYSQL_STMT* const*>(h.constData())) {
            resultado = mysql_stmt_result_metadata(comando);
            liberar = true;
        }
    }
    if (!resultado)
        return binarias;
    constexpr unsigned kCharsetBinario = 63;
    const unsigned n = mysql_num_fields(resultado);
    for (unsigned i = 0; i < n; ++i) {
        const MYSQL_FIELD* campo = mysql_fetch_field_direct(resultado, i);
        binarias.push_back(campo && campo->charsetnr == kCharsetBinario);
    }
    if (liberar)
        mysql_free_result(resultado);
    return binarias;
}

sqlite3_stmt* comandoSQLite(const QSqlQuery& consulta)
{
    const QSqlResult* r = consulta.result();
    if (!r)
        return nullptr;
    const QVariant h = r->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(h.constData());
}

// Whether each column may be null, from the table the query read it from, for drivers
// whose result description does not say.
class ObrigatoriosDaTabela {
public:
    explicit ObrigatoriosDaTabela(const QSqlDatabase& base) : base_(base) {}
    bool obrigatorio(const QSqlField& f)
    {
        if (f.tableName().isEmpty())
            return false;
        auto it = tabelas_.find(f.tableName());
        if (it == tabelas_.end())
            it = tabelas_.insert(f.tableName(), base_.record(f.tableName()));
        const int i = it->indexOf(f.name());
        return i >= 0 && it->field(i).requiredStatus() == QSqlField::Required;
    }

private:
    QSqlDatabase base_;
    QHash<QString, QSqlRecord> tabelas_;
};

}  // namespace

TFieldDef CampoDoTipoDeclaradoSQLite(const QString& tipoDeclarado)
{
    static const QRegularExpression reArgs(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const QString t = tipoDeclarado.trimmed().toUpper();
    const QRegularExpressionMatch m = reArgs.match(t);
    const int a1 = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int a2 = m.hasMatch() && m.lastCapturedIndex() >= 2 ? m.captured(2).toInt() : 0;
    TFieldDef d;
    auto contem = [&](const char* s) { return t.contains(QLatin1String(s)); };
    if (t.isEmpty() || contem("BLOB")) {
        d.DataType = ftBlob;
    } else if (contem("BOOL")) {
        d.DataType = ftBoolean;
    } else if (contem("INT") && !contem("POINT") && !contem("INTERVAL")) {
        if (contem("BIGINT") || contem("INT8"))
            d.DataType = ftLargeint;
        else if (contem("SMALLINT") || contem("INT2"))
            d.DataType = ftSmallint;
        else if (contem("TINYINT"))
            d.DataType = ftShortint;
        else
            d.DataType = ftInteger;
    } else if (contem("CHAR") || contem("CLOB") || contem("TEXT")) {
        if (a1 > 0 && contem("CHAR")) {
            d.DataType = ftString;
            d.Size = a1;
        } else {
            d.DataType = ftMemo;
        }
    } else if (contem("NUMERIC") || contem("DECIMAL")) {
        d.DataType = ftFMTBcd;
        d.Precision = a1;
        d.Size = a2;
    } else if (contem("REAL") || contem("FLOA") || contem("DOUB")) {
        d.DataType = ftFloat;
    } else if (contem("DATETIME")) {
        d.DataType = ftDateTime;
    } else if (contem("TIMESTAMP")) {
        d.DataType = ftTimeStamp;
    } else if (contem("DATE")) {
        d.DataType = ftDate;
    } else if (contem("TIME")) {
        d.DataType = ftTime;
    } else {
        d.DataType = ftMemo;   // any other declared type has text affinity or none useful
    }
    return d;
}

TFields CamposDaConsulta(const QSqlQuery& consulta, const QSqlDatabase& base)
{
    TFields campos;
    const QSqlRecord registro = consulta.record();
    const QString driver = base.driverName();
    ObrigatoriosDaTabela obrigatorios(base);
    sqlite3_stmt* comando = driver == QLatin1String("QSQLITE") ? comandoSQLite(consulta) : nullptr;
    const bool ehMysql = driver == QLatin1String("QMYSQL") || driver == QLatin1String("QMARIADB");
    const std::vector<bool> binarias = ehMysql ? colunasBinariasMySQL(consulta) : std::vector<bool>();
    for (int i = 0; i < registro.count(); ++i) {
        const QSqlField f = registro.field(i);
        TFieldDef d;
        if (driver == QLatin1String("QIBASE")) {
            d = firebird(f);
            d.FieldName = NomeFirebirdLido(d.FieldName);
        } else if (driver == QLatin1String(kDriverBaseConhecimento)) {
            d = firebirdExato(f);
        } else if (driver == QLatin1String("QPSQL")) {
            d = postgres(f);
            d.Required = obrigatorios.obrigatorio(f);
        } else if (ehMysql) {
            d = mysql(f, size_t(i) < binarias.size() ? std::optional<bool>(binarias[size_t(i)]) : std::nullopt);
        } else if (driver == QLatin1String("QODBC")) {
            d = odbc(f);
            d.Required = d.Required || obrigatorios.obrigatorio(f);
        } else if (driver == QLatin1String("QSQLITE")) {
            const char* declarado = comando ? sqlite3_column_decltype(comando, i) : nullptr;
            if (declarado) {
                d = CampoDoTipoDeclaradoSQLite(QString::fromUtf8(declarado));
                d.FieldName = f.name();
            } else {
                d = porTipoDeValor(f);
            }
            // The driver takes every double quote out of a column's name (x"y becomes xy):
            // the statement's own name is the one the catalogue holds.
            if (const char* nome = comando ? sqlite3_column_name(comando, i) : nullptr)
                d.FieldName = QString::fromUtf8(nome);
            d.Required = obrigatorios.obrigatorio(f);
        } else {
            d = porTipoDeValor(f);
        }
        campos << d;
    }
    return campos;
}
