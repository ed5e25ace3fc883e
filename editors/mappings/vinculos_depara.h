#pragma once
// What the value-mapping editor does to the rows of its mapping table besides loading
// them: links made by hand from the current lookup row (all receiving columns, or only the
// empty ones), cleared links, the rows of a saved file copied back onto a freshly loaded
// table, and the check that every link still points to a lookup row. Every search goes
// through a hash of the keys or values, so that a table of many keys is never walked once
// per key. GUI thread only (the lookup list is a model of the window).
#include <QDateTime>
#include <QString>
#include <QVector>
#include <vector>

class QAbstractItemModel;
class TabelaDepara;
class TabelaMemoria;

// The lookup list's column of that name (letter case ignored); raises ErroOstravelt
// "Campo '<name>' não encontrado." when the list has none.
int ColunaPesquisaDepara(const QAbstractItemModel& pesquisa, const QString& nome);
// A value of the lookup list as the mapping table keeps it.
QString TextoPesquisaDepara(const QAbstractItemModel& pesquisa, int linha, int coluna);

// A link by hand: every receiving column of the row takes, as text, the value of the lookup
// row's column of the same name; OVT_TARGET_DESCRICAO the "Retorno:" text, OVT_AUTOMATICO
// "N" and OVT_DATA_CHANGED the moment given.
void VincularLinhaDepara(TabelaDepara& tabela, int linha, const QAbstractItemModel& pesquisa, int linhaPesquisa,
                         const QString& retorno, const QDateTime& agora);
// The same for the receiving columns that are empty after trimming only; false when the
// row had none.
bool VincularVaziosDepara(TabelaDepara& tabela, int linha, const QAbstractItemModel& pesquisa, int linhaPesquisa,
                          const QString& retorno, const QDateTime& agora);
// Every receiving column and OVT_TARGET_DESCRICAO emptied, OVT_AUTOMATICO "N",
// OVT_DATA_CHANGED the moment given.
void LimparVinculoDepara(TabelaDepara& tabela, int linha, const QDateTime& agora);

// Copies the rows of a saved file onto the table (CarregarArquivoDeparaGrid step 4): each
// file row goes to the row of the same key (letter case kept, character for character);
// its receiving columns (as text), OVT_TARGET_DESCRICAO, OVT_AUTOMATICO and, when not
// null, OVT_DATA_CHANGED are copied. File rows whose key the table does not hold are
// ignored: a saved link never goes to another key that merely starts like it. Then the
// table is sorted by the receiving fields and the key. A file without a column the copy
// needs raises ErroOstravelt before any row changes. A key of a file written before keys
// had a separator between their values goes to the one row whose values run together the
// same way; returns how many such keys more than one row matches (left out).
int MesclarArquivoDepara(TabelaDepara& tabela, const TabelaMemoria& arquivo);

// The link check (CompararArquivoDepara): a row fails when one of its non-empty receiving
// values, in list order, equals no value of the lookup list's column of the same name
// (letter case ignored): a vanished value is caught even when another value starts with it. Failed rows are copied, all columns, into `resultado` (given the
// table's structure) and then their receiving columns are emptied. Returns the number of
// failed rows.
int ConferirVinculosDepara(TabelaDepara& tabela, const QAbstractItemModel& pesquisa, TabelaDepara& resultado);
