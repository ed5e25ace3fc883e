#pragma once
// The column type that generated DDL writes for a source field, per target kind, as data:
// the type table of the rules, one row per group of field types and one column per target
// kind, and beside it the cells where that table would write a type the target refuses or
// one that cannot hold the source's values, each with the type written instead and why.
// The column type of a field is the corrected cell when there is one, else the table's;
// an exact number whose source names no digits has a type of its own per kind.
// Templates: {n} the field's size (string length, decimals of an exact number), {p} the
// precision of an exact number, {s} its scale. Text only.
#include "dbaccess/dialect/field_type.h"

#include <QList>
#include <QString>
#include <optional>

// The eight kinds generated DDL is written for, in the order of the table's columns.
enum class DestinoDDL { Firebird, SQLServer, MySQL, Interbase, PostgreSQL, Oracle, SQLite, ODBC };

std::optional<DestinoDDL> DestinoDDLDoTipo(const QString& tipo);

// One cell that differs from the rules' table.
struct CorrecaoTipoColuna {
    TFieldType tipo;
    DestinoDDL destino;
    const char* modelo;   // the type written instead
    const char* motivo;   // why the table's type is not written
};

// The rules' template for the field type and kind; none for an unmapped field type.
std::optional<QString> ModeloTipoColunaTabela(TFieldType tipo, DestinoDDL destino);

// Every corrected cell, for the tests and for a reader holding this against the rules.
const QList<CorrecaoTipoColuna>& CorrecoesTipoColuna();

// The template written for the field type and kind (corrected or the table's); none for
// an unmapped field type.
std::optional<QString> ModeloTipoColuna(TFieldType tipo, DestinoDDL destino);

// The column type of an exact number whose source names no digits (PostgreSQL's numeric
// without precision, SQLite's bare NUMERIC), and why: the rules' table would write 18
// digits without decimals and round every fraction away. The widest exact type of the
// kind, with a scale that keeps fractions; a value it cannot hold is refused by the run.
struct ExatoSemPrecisao {
    const char* modelo;
    const char* motivo;
};
const ExatoSemPrecisao& ModeloExatoSemPrecisao(DestinoDDL destino);

// What each kind holds at most, for the size rules of MontarColunasCreateTable.
struct LimitesDestino {
    int varcharMaximo;        // longest VARCHAR in characters (0: no limit)
    const char* textoLongo;   // the type of a text too long for VARCHAR, or of unknown length
    int precisaoMaxima;       // most digits of DECIMAL/NUMERIC
};
const LimitesDestino& LimitesDoDestino(DestinoDDL destino);
