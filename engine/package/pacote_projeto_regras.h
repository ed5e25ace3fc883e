#pragma once
// What a project package holds, as data: which rows of each knowledge-base table belong to
// a project, which columns point to a row of another table of the package, the two
// columns every entry carries besides the table's own, and how an entry is named. The
// export and the import both walk these tables; nothing here touches a database.
#include "common/errors/ostravelt_error.h"

#include <QString>

// An error of a package's export or import, with the text the user is shown.
class ErroPacoteProjeto : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};

inline constexpr char kColunaConversaoExport[] = "VESK_ID_CONVERSAO_EXPORT";
inline constexpr char kColunaIdNovoImportado[] = "ID_NEW_IMP";
inline constexpr char kExtensaoPacote[] = ".vesk";

// The WHERE condition that picks the project's rows of a table; one "?" takes the
// project's id.
QString CondicaoLinhasDoProjeto(const QString& tabela);

// The table whose key a reference column holds (VESK_CONVERSAO_ID -> VESK_CONVERSAO ...),
// empty when the column is no reference of a package. A table's own key is no reference.
QString TabelaReferida(const QString& tabela, const QString& coluna);

// The entry of a table: its name followed by ".xml", at the archive's root.
QString NomeEntradaPacote(const QString& tabela);

// The next id of a table: its generator "GEN_" + table + "_ID".
QString GeradorDaTabela(const QString& tabela);

// How large a package may be. The import reads the whole package into memory; the
// columns, rows and cells are counted while each entry is read (TabelaMemoria), and a
// package is refused before the row that would pass a limit is allocated.
struct LimitesPacote {
    qint64 arquivo = 256LL * 1024 * 1024;   // the package file
    qint64 entrada = 64LL * 1024 * 1024;    // one entry, inflated
    qint64 total = 256LL * 1024 * 1024;     // every entry read, inflated
    qint64 entradas = 1000;                  // entries in the archive's directory
    qint64 colunas = 200;                    // columns of one entry (a table has a few dozen)
    qint64 nomeColuna = 63;                  // characters of a column name
    qint64 linhas = 2'000'000;               // rows of one entry
    qint64 celulas = 16'000'000;             // rows times columns, of every entry together
};
