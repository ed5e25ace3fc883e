#pragma once
// How generated DDL (and, where a name could not stand bare, the per-record write
// statements) writes a table, column, key or index name for a target kind, so that no
// name read from a catalogue or a listing reaches a statement as loose SQL text and no
// statement is refused for a name the target would take quoted:
//   - a name that is one of the kind's reserved words is written in the kind's identifier
//     quotes: Firebird, Interbase and SQL Server keep its letter case; PostgreSQL and
//     Oracle get it in the case they store bare names in, so that it means the same column
//     a bare name would; MySQL and SQLite (names without regard to case) keep it;
//   - a name that is no plain word (a blank, a quote, punctuation) is quoted as it is;
//   - a plain word holding letters beyond ASCII stands bare where the kind accepts that
//     (PostgreSQL in lower case, Oracle in upper case, as those kinds store bare names);
//     Firebird and Interbase refuse them bare, so there it is quoted in upper case, the
//     case every other bare name of the table is stored in;
//   - every other name is written as it comes.
// Kinds without a rule here (Access, ODBC, the file kinds) get every name unchanged.
// The rules are a table per kind (quotes, case, limits, reserved list). Text only.
#include "dbaccess/dialect/reserved_words.h"

#include <QString>
#include <QStringList>
#include <functional>

// A name as a listing or a user wrote it, without its identifier quotes: "x", `x` or
// [x], with the doubled quote inside made single; any other text unchanged (trimmed).
QString NomeSemAspas(const QString& nome);

// A column name (the field of a source table, a key, index or foreign-key column).
QString NomeColunaDestino(const QString& nome, const QString& tipoDestino);

// A list of column names joined by ", " (as the catalogue readers give them), each
// written by NomeColunaDestino and joined again by ", ".
QString ListaColunasDestino(const QString& colunas, const QString& tipoDestino);

// The target table: the prefix followed by the bare name, without the quotes of the
// listing it came from, written by the rules above. A name that still holds a "." (a
// schema, an owner or a file extension that the kind pair keeps) is written as it comes,
// prefix in front, as the statement forms always did.
QString NomeTabelaDestino(const QString& prefixo, const QString& nome, const QString& tipoDestino);

// A constraint or index name: one longer than the kind allows (Firebird and Interbase 31
// bytes, Oracle 30, MySQL 64, PostgreSQL 63, SQL Server 128) is cut and ends in "_" and
// eight hexadecimal digits of a digest of the whole name, so that two long names that
// share their start stay apart and the same name always gives the same text; then it is
// written like a column name.
QString NomeObjetoDestino(const QString& nome, const QString& tipoDestino);

// A name exactly as a catalogue of the kind stores it (an index or constraint read from
// the target to be dropped): bare only when the kind would store the bare name the same
// way, otherwise in the kind's quotes with its case kept.
QString NomeExatoDestino(const QString& nome, const QString& kind);

// A table as a table list of the kind shows it (the kind's own catalogue: a schema or owner
// and "." in front where the kind has one, each part in the kind's quotes where it could not
// stand bare), written so that a statement means exactly that table: each quoted part is the
// name the catalogue holds, each bare part is read as the kind reads a bare name; every part
// is then written by NomeExatoDestino, so "Clientes" never turns into CLIENTES and a reserved
// word such as order is quoted. Kinds without a rule here get the text unchanged.
QString NomeListadoExato(const QString& listado, const QString& tipo);

// True when the text has the shape of a table as a list shows it: every part between the
// "." that stand outside identifier quotes is in quotes or a word of letters, digits, "_"
// and "$". A text with a blank, an operator or a "@" variable outside quotes (a table with
// an alias or a join, a placeholder) has not.
bool TemFormaDeNomeListado(const QString& texto);

// The parts of such a listed name (schema or owner, table) as the kind's catalogue holds
// them: a quoted part without its quotes, a bare part folded as the kind folds bare names.
QStringList PartesListadasNoCatalogo(const QString& listado, const QString& tipo);

// A table or column name as written by a user or a listing, turned into the name the
// kind's catalogue stores: without its quotes when it is quoted, otherwise with ASCII
// letters in the case the kind stores bare names in (Firebird, Interbase and Oracle
// upper, PostgreSQL lower). For the catalogue readers' bound parameters.
QString NomeNoCatalogo(const QString& nome, const QString& tipo);

// A target field of a field mapping as the per-record statements write it: the reserved
// word rule of the statements, and in addition, in the kind's quotes with its case kept,
// a name the kind refuses bare (no plain word; on Firebird and Interbase also a word with
// letters beyond ASCII). Names that worked bare stay bare.
QString NomeColunaGravacao(const QString& nome, const QString& tipoDestino, const PalavrasReservadas& reservadas);

// A target field of a field mapping, as the per-record statements and the bulk column
// lists write it, once the target table's catalogue was read: `coluna` is the name the
// catalogue holds for the field's column (empty when the catalogue was not read or holds no
// such column: then NomeColunaGravacao of the field, as always). On the kinds that fold bare
// names (PostgreSQL lower, Firebird, Interbase and Oracle upper) the column is written
// exactly as the catalogue holds it: in the kind's quotes, its case kept, where the bare
// name would name another column ("Nome" on PostgreSQL, nome on Firebird) or is one of the
// kind's reserved words; other kinds take NomeColunaGravacao of the catalogue's name.
QString NomeColunaGravacaoCatalogo(const QString& campo, const QString& coluna, const QString& tipoDestino,
                                   const PalavrasReservadas& reservadas);

// The name a target table's catalogue holds for a column: asked with the table as a
// statement writes it and the column's name, it gives the column of that name, else one
// whose name differs from it in letter case alone; empty when the target holds no such
// table or column (or was not asked).
using ColunaNoCatalogoDestino = std::function<QString(const QString& tabela, const QString& coluna)>;

// A list of column names joined by ", " (as the catalogue readers give them) in a DDL
// statement on the target table `tabela` (as the statement writes it): a column the table
// already holds is named as the target's catalogue holds it (on the kinds that fold bare
// names, in the kind's quotes with its case kept where the bare name would name another
// column), every other one as NomeColunaDestino writes it, the way CREATE TABLE wrote the
// table's columns. Without a lookup: ListaColunasDestino.
QString ListaColunasNoDestino(const QString& colunas, const QString& tabela, const QString& tipoDestino,
                              const ColunaNoCatalogoDestino& noCatalogo);

// A field name of a query result as a query on it writes it (the value-mapping keys): in
// the kind's quotes, exactly, when it could not stand bare (a reserved word, a blank or a
// quote, letters of both cases where the kind folds bare names, letters beyond ASCII on
// Firebird); otherwise bare, as it always was (ESTADO on PostgreSQL still means estado).
QString NomeCampoConsulta(const QString& nome, const QString& tipo);
