#pragma once
// MontarColunasCreateTable: the fields of an opened source table or SQL text turned into
// the column definitions, names or types of a CREATE TABLE statement for one of the eight
// target kinds of generated DDL. Types come from the type table (column_type_table.h);
// names from the target's identifier rules (target_identifiers.h). A field type without a
// column type is reported through UiHooks, one message per field, and the column is still
// written, without a type. Runs in its caller's thread; keeps no state.
#include "dbaccess/dialect/field_type.h"

#include <QString>

class UiHooks;

// The modes of MontarColunasCreateTable.
enum ModoColunasCreateTable { ColunasDefinicao = 1, ColunasNomes = 2, ColunasTipos = 3 };

// Mode 1: "name type" items joined by "," and a carriage return; 2: the names, 3: the type
// texts, each joined by a carriage return. Any other mode, and no fields, give empty text.
// The type text is the column type followed by " NOT NULL" for a required field. Sizes:
// a string of unknown length (0) or longer than the kind's VARCHAR becomes the kind's long
// text type; the scale of an exact number never exceeds the precision written; an exact
// number without digits nor decimals (its source names none) takes the kind's widest exact
// type (ModeloExatoSemPrecisao).
QString MontarColunasCreateTable(const TFields& campos, int modo, const QString& tipoDestino, UiHooks& ui);

// The fields of a source kind as wide as the values that kind keeps in them. SQLite keeps
// every integer in 64 bits, whatever the column's declared type: a field it reports as
// INTEGER becomes a 64-bit integer for any other target kind (an SQLite target's INTEGER
// already is one). Other source kinds' fields come back as they are.
TFields CamposComLarguraDaOrigem(TFields campos, const QString& tipoOrigem, const QString& tipoDestino);

// The type text of one field for the kind, as mode 3 gives it; empty with the message
// for an unmapped field type, and empty without one for a kind outside the eight.
QString TipoColunaCreateTable(const TFieldDef& campo, const QString& tipoDestino, UiHooks& ui);

// The message of an unmapped field type.
QString MensagemTipoCampoNaoEncontrado(TFieldType tipo);
