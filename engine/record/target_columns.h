#pragma once
// What the columns of a conversion's target table can hold, read once per table from the
// target's catalogue, and the checks by which a value that a column would change is
// refused instead (ErroValorRecusado, naming the field and the value): a decimal with more
// places than the column's scale (servers round it without a word) or more digits than
// its precision, a fraction for an integer column, a text longer than its column, bytes
// that are no text for a text column.
// Nothing is checked where the catalogue says nothing. Owner thread of the target only.
#include "dbaccess/catalog/catalog_column_names.h"
#include "dbaccess/dialect/field_type.h"

#include <QString>
#include <QVariant>

class DbConnection;

class ColunasDestino {
public:
    ColunasDestino() = default;   // nothing known: nothing is checked
    // The columns of the table on the target (a table it cannot open gives none).
    ColunasDestino(DbConnection& destino, const QString& tabela);

    // The column of a target field (ColunasPorNome: the one of that very name, else one
    // whose name differs only in letter case or blanks around it); nullptr when unknown.
    const TFieldDef* coluna(const QString& campo) const { return colunas_.coluna(campo); }
    // That column's name as the catalogue holds it; empty when unknown.
    QString nomeNoCatalogo(const QString& campo) const { return colunas_.nomeNoCatalogo(campo); }

private:
    ColunasPorNome colunas_;
};

// A decimal (plain text with ".", or a float's text) for an exact-number or integer column
// of the target kind.
void VerificarDecimalNaColuna(const QString& numero, const TFieldDef& coluna, const QString& tipoDestino,
                              const QString& campo);

// The same check, and the number's text as the column reads it: an integer column takes
// the integer without zeros after the point or an exponent (COPY reads no "5.000" into one).
QString DecimalParaColuna(const QString& numero, const TFieldDef& coluna, const QString& tipoDestino,
                          const QString& campo);

// A text for a string column of the target kind (SQLite keeps any length).
void VerificarTextoNaColuna(const QString& texto, const TFieldDef& coluna, const QString& tipoDestino,
                            const QString& campo);

// A source value bound as a parameter, as the column takes it (coluna may be null): an
// empty text or blob stays empty, never NULL; bytes for a text column are read as UTF-8
// and a text for a binary column is written as UTF-8, so that no byte value turns into
// hex text. Raises ErroValorRecusado for a text holding NUL and for bytes that are no
// UTF-8 text.
QVariant ValorParaColuna(const QVariant& valor, const TFieldDef* coluna, const QString& tipoDestino, const QString& campo);

// A text for a column that is no binary one (coluna may be null), as ValorParaColuna takes
// it: a null text becomes the empty text. Raises ErroValorRecusado as ValorParaColuna.
QString TextoParaColuna(const QString& texto, const TFieldDef* coluna, const QString& tipoDestino, const QString& campo);
