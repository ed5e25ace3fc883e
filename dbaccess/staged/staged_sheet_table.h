#pragma once
// Turns the rows of a worksheet into a staged table, as the spreadsheet driver does:
// the first row holds the column names, a column's type is guessed from the cells of
// the following rows (text wins over numbers, numbers over dates), and cells are
// converted to their column's type as they stream through. A cell that does not fit
// its column is kept as it is, never dropped.
#include "dbaccess/staged/staged_source.h"

#include <QVariantList>
#include <optional>

// Yields the rows of one worksheet in order; each row is indexed by column (null cells
// are invalid QVariants; values are QString, double, bool, QDate, QTime or QDateTime).
class LeitorLinhasPlanilha {
public:
    virtual ~LeitorLinhasPlanilha() = default;
    virtual std::optional<QVariantList> proxima() = 0;
    // The number of columns of the sheet's used range, when the file says (0 otherwise).
    virtual int colunasDeclaradas() const { return 0; }
};

// Streams a worksheet into the sink. linhasAnalise: rows used to guess the types.
void CarregarPlanilha(LeitorLinhasPlanilha& leitor, StagedRowSink& destino, int linhasAnalise = 25);

// A cell as text, the way a number or a date shows in a text column.
QString TextoDaCelula(const QVariant& celula);
