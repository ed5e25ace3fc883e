/*
 * Reads the shared data dictionary with one bound query per look-up, each run through
 * ExecutarNaBase and read with ProximoRegistro. GetIdDicionario trims the table name and
 * ExisteItemDicionario trims the field name, but GetDescricaoCampoDicionario binds both names
 * untrimmed. So a name with surrounding blanks can match in the first two and miss in the third.
 * No state is kept between calls.
 */
#include "common/repository/project_repository_dictionary.h"

#include "common/repository/project_repository_query.h"

// Names are cast so that one longer than the column finds nothing instead of failing.

int GetIdDicionario(const QString& ATabela, DbConnection& conexao)
{
    QSqlQuery q = ExecutarNaBase(conexao,
                                 QStringLiteral("SELECT FD.VESK_DICIONARIO_ID\n"
                                                "FROM VESK_DICIONARIO FD\n"
                                                "WHERE FD.VESK_DICIONARIO_TABELA = CAST(? AS VARCHAR(8191))"),
                                 {ATabela.trimmed()});
    // Only the first row is read, and there is no ORDER BY, so duplicate entries for one name give
    // whichever row the server returns first. No row gives 0, which callers must treat as no
    // entry.
    return ProximoRegistro(q) ? q.value(0).toInt() : 0;
}

bool ExisteItemDicionario(int ADicionarioId, const QString& ACampo, DbConnection& conexao)
{
    QSqlQuery q = ExecutarNaBase(conexao,
                                 QStringLiteral("SELECT COUNT(1)\n"
                                                "FROM VESK_DICIONARIO_ITEM FDI\n"
                                                "WHERE FDI.VESK_DICIONARIO_ID = ?\n"
                                                "  AND FDI.VESK_DICIONARIO_ITEM_CAMPO = CAST(? AS VARCHAR(8191))"),
                                 {ADicionarioId, ACampo.trimmed()});
    // COUNT(1) yields one row in any case, and any positive count, duplicates included, reads as
    // true.
    return ProximoRegistro(q) && q.value(0).toLongLong() > 0;
}

QString GetDescricaoCampoDicionario(const QString& ATabela, const QString& ACampo, DbConnection& conexao)
{
    QSqlQuery q = ExecutarNaBase(conexao,
                                 QStringLiteral("SELECT FDI.VESK_DICIONARIO_ITEM_DESCRICAO\n"
                                                "FROM VESK_DICIONARIO FD\n"
                                                "JOIN VESK_DICIONARIO_ITEM FDI ON FDI.VESK_DICIONARIO_ID = FD.VESK_DICIONARIO_ID\n"
                                                "WHERE FD.VESK_DICIONARIO_TABELA = CAST(? AS VARCHAR(8191))\n"
                                                "  AND FDI.VESK_DICIONARIO_ITEM_CAMPO = CAST(? AS VARCHAR(8191))"),
                                 {ATabela, ACampo});
    // A NULL description converts to an empty QString, so an item without text looks the same as a
    // missing item.
    return ProximoRegistro(q) ? q.value(0).toString() : QString();
}
