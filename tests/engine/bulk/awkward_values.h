#pragma once
// A small table of awkward values for the bulk and export paths: quotes, double quotes,
// delimiters, CR/LF, backslashes and "\.", accents, emoji and CJK, tabs, the empty text
// apart from NULL, exact numerics (to the last digit where the source keeps them),
// dates and timestamps. Created in a real source, read back from any real database as
// texts so that rows compare cell by cell.
#include "tests/support/real_databases.h"

#include <QList>
#include <QStringList>

// ESTRANHOS (ID, TEXTO, VALOR, DATA, MOMENTO), created and filled in the database.
void CriarTabelaEstranhos(BaseDeTeste& base);
// The same table, empty, in a target.
void CriarTabelaEstranhosVazia(BaseDeTeste& base);

// The rows as inserted, each "ID|TEXTO|VALOR|DATA|MOMENTO" as cells (NULL for null),
// numerics without trailing zeros, dates ISO, timestamps "yyyy-MM-dd HH:mm:ss".
QList<QStringList> LinhasEstranhas(BaseReal origem);

// The rows of a query, normalised the same way.
QList<QStringList> LinhasNormalizadas(BaseDeTeste& base, const QString& sql);

// The id of the row whose text holds characters outside ISO8859_1.
inline constexpr int kIdForaLatin1 = 6;
