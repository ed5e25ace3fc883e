#pragma once
// What each QtSql driver reports of a query's columns, turned into the field types of
// field_type.h, so that every later rule sees one enumeration whatever the driver.
// Per driver (the driver's own type code is QSqlField::typeID()):
//
// QIBASE (Firebird, Interbase): the code is the column's SQL type. QIBASE always attaches
//   as UTF8, so the reported length of CHAR/VARCHAR is 4 bytes per character: the size
//   is that length divided by 4. CHAR, VARCHAR -> ftString; SMALLINT, INTEGER, BIGINT ->
//   ftSmallint, ftInteger, ftLargeint, or ftFMTBcd when they carry a scale (NUMERIC and
//   DECIMAL: size = scale, precision = digits); FLOAT, DOUBLE -> ftFloat; DATE, TIME,
//   TIMESTAMP -> ftDate, ftTime, ftTimeStamp; BOOLEAN -> ftBoolean; BLOB -> ftMemo when it
//   is text (it then reports a character set), ftBlob otherwise.
// OSTRAVELT_FBKB (the knowledge base, and Firebird sources read exactly): the same codes;
//   text lengths in characters; a text BLOB reported as text -> ftMemo.
// QPSQL (PostgreSQL): the code is the type's OID. smallint, integer, bigint -> ftSmallint,
//   ftInteger, ftLargeint; varchar(n), char(n) -> ftString(n); text and unbounded varchar
//   -> ftMemo; numeric -> ftFMTBcd; real, double -> ftFloat; money -> ftCurrency; date,
//   time, timestamp(tz) -> ftDate, ftTime, ftDateTime; boolean -> ftBoolean; bytea ->
//   ftBlob; uuid -> ftGuid. Nullability comes from the table when the query names one.
// QMYSQL/QMARIADB (MySQL): the code is the protocol's column type. The client charset is
//   utf8mb4, so string lengths are divided by 4. TINYINT(1) and BIT(1) -> ftBoolean, other
//   TINYINT -> ftShortint; SMALLINT -> ftSmallint (unsigned: ftWord); INT, MEDIUMINT ->
//   ftInteger (unsigned INT: ftLargeint); BIGINT -> ftLargeint; DECIMAL -> ftFMTBcd;
//   FLOAT, DOUBLE -> ftFloat; DATE, TIME -> ftDate, ftTime; DATETIME -> ftDateTime;
//   TIMESTAMP -> ftTimeStamp; YEAR -> ftSmallint; CHAR, VARCHAR, ENUM, SET -> ftString;
//   BINARY, VARBINARY -> ftBytes; TEXT family and JSON -> ftMemo; BLOB family -> ftBlob.
//   Text or bytes is decided by the column's character set as the client library
//   describes the result ("binary" is bytes): QMYSQL hands the texts of a binary collation
//   (utf8mb4_bin) over as bytes, and they are text all the same.
// QSQLITE (SQLite, and the staged file kinds): SQLite keeps no types, so the column's
//   declared type is read from the statement (sqlite3_column_decltype) and parsed:
//   ...INT... -> ftSmallint (SMALLINT, INT2), ftLargeint (BIGINT, INT8), ftShortint
//   (TINYINT) or ftInteger; CHAR/VARCHAR(n) -> ftString(n), other text -> ftMemo;
//   NUMERIC/DECIMAL(p,s) -> ftFMTBcd; REAL/FLOAT/DOUBLE -> ftFloat; BOOL... -> ftBoolean;
//   DATETIME -> ftDateTime; TIMESTAMP -> ftTimeStamp; DATE, TIME -> ftDate, ftTime;
//   BLOB -> ftBlob. An expression without a declared type is mapped by the value type
//   QSQLITE reports. Nullability comes from the table when the query names one.
// QODBC (ODBC data sources): the code is the ODBC SQL type, mapped as the data-source
//   provider of the ADO layer maps it: CHAR/VARCHAR -> ftString, WCHAR/WVARCHAR ->
//   ftWideString, LONGVARCHAR -> ftMemo, WLONGVARCHAR -> ftWideMemo, NUMERIC/DECIMAL ->
//   ftBCD (ftFMTBcd beyond 18 digits), INTEGER, SMALLINT, BIGINT, TINYINT -> ftInteger,
//   ftSmallint, ftLargeint, ftShortint, FLOAT/REAL/DOUBLE -> ftFloat, BIT -> ftBoolean,
//   DATE, TIME, TIMESTAMP -> ftDate, ftTime, ftDateTime, BINARY -> ftBytes, VARBINARY ->
//   ftVarBytes, LONGVARBINARY -> ftBlob, GUID -> ftGuid.
// Any code a mapper does not know falls back on the value type QtSql reports.
#include "dbaccess/dialect/field_type.h"

#include <QSqlDatabase>
#include <QSqlQuery>

// The columns of an executed query on that database, in column order.
TFields CamposDaConsulta(const QSqlQuery& consulta, const QSqlDatabase& base);

// The field type, size and precision of an SQLite declared type such as "VARCHAR(60)".
TFieldDef CampoDoTipoDeclaradoSQLite(const QString& tipoDeclarado);
