#pragma once
// What a kind's catalogue says of one column of a table, and where a column of a query's
// result comes from as far as the driver tells. Plain values, shared by the readers of
// each catalogue.
#include <QString>

struct ColunaCatalogo {
    QString nome;
    int numero = 0;           // the column's number in its table (PostgreSQL: attnum)
    int tamanho = 0;          // characters (or bytes) of a text or binary column; 0 when none
    int precisao = 0;         // digits of an exact number; 0 when none
    int escala = 0;           // decimals of an exact number
    bool obrigatorio = false; // NOT NULL, or a primary-key column (never NULL on any kind)
    int fracaoSegundos = -1;  // decimals of a second a time or timestamp column keeps; -1: not told
    QString conjuntoCaracteres; // a text column's own character set where the catalogue tells it (Firebird)
};

// Empty texts and zeros where the driver does not say.
struct OrigemColuna {
    QString catalogo;
    QString schema;
    QString tabela;
    QString coluna;
    qint64 oidTabela = 0;     // PostgreSQL: the table's oid
    int numeroColuna = 0;     // PostgreSQL: the column's number in its table
    bool conhecida() const { return oidTabela != 0 || !tabela.isEmpty(); }
};
