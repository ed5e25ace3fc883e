#pragma once
// The string literal of each target kind: the one way a text value from outside (source
// data, defaults, mapped values) is written into SQL text. Single quotes are doubled;
// MySQL targets also get their backslashes escaped; PostgreSQL texts that hold a
// backslash are written as E'...' so that they read the same whatever the server's
// standard_conforming_strings; SQL Server texts beyond ASCII get the N prefix so that
// they are not squeezed into the server's code page. A text holding the NUL character
// cannot be written at all: the routine raises ErroLiteralSQL instead of cutting it.
// The escaping never changes under upper- or lower-casing, but change the case of a
// value before quoting it all the same. Text only: no connection.
#include "common/errors/ostravelt_error.h"
#include <QString>
#include <stdexcept>

class ErroLiteralSQL : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};

// The message of a value that holds NUL.
QString MensagemCaractereNulo();

// 'texto' as a string literal of the target kind (kind name, compared exactly; unknown
// kinds get the plain form with doubled quotes). Raises ErroLiteralSQL for NUL.
QString LiteralTextoSQL(const QString& texto, const QString& tipoDestino);

// True when the text can be written as a literal (holds no NUL).
bool TextoAceitoEmLiteral(const QString& texto);
