#pragma once
// The reading side of a CSV folder's Schema.ini: the layout of one file of the folder
// (header line, delimiter, character set, decimal symbol, rows to scan, column names
// and types). A file without a section is read with the connection's delimiter, no
// header line and types guessed from its first rows, as the text driver does.
#include "dbaccess/staged/staged_types.h"

#include <QChar>
#include <QList>
#include <QString>

struct LayoutCsv {
    enum class Formato { Delimitado, LarguraFixa };

    bool temSecao = false;
    bool cabecalho = false;
    Formato formato = Formato::Delimitado;
    QChar delimitador = QLatin1Char(',');
    QChar aspas = QLatin1Char('"');          // null: fields are never quoted
    QString conjuntoCaracteres;              // "ANSI", "OEM", "UNICODE", a code page number...
    QChar simboloDecimal = QLatin1Char('.');
    int maxLinhasAnalise = 25;               // 0: the whole file
    QString formatoDataHora;                 // Qt pattern; empty: the usual forms
    QList<StagedColumn> colunas;             // Col1..ColN; empty: names and types from the file
    QList<int> larguras;                     // FixedLength: width of each column
};

// The Schema.ini of a folder, found without regard to letter case; the usual path when none.
QString ArquivoSchemaIni(const QString& pasta);

// The layout of one file; raises StagedError for a section it cannot understand.
LayoutCsv LerLayoutCsv(const QString& pasta, const QString& arquivo, const QString& delimitadorConexao);

// The delimiter a connection's text means: its first character, "TAB" or "\t" for a tab, "," when blank.
QChar DelimitadorDaConexao(const QString& texto);

// A Jet date pattern (d, m, y, h, n, s; "m" after "h" is minutes) as a Qt pattern.
QString FormatoQtDeJet(const QString& formato);
