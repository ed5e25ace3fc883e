#pragma once
// "&Criar Tabela" of the window of tables defined by SQL: each named definition's table
// created in the target (dropped first when asked and listed there), related to the
// project as a link whose source is the SELECT and, in a second pass, given its field
// mapping. Every step is logged into the memo; statements go through ExecutarScriptSQL.
// The definitions must be saved first (the CREATE TABLE reads their stored columns).
// GUI thread (the data module's connections).
#include <QString>
#include <QStringList>

class MemoLog;
class TDMOstravelt;
struct TabelasSQL;

// nomes: the selected definitions, in list order; tabelasDestino: the names the target
// list shows (for the drop test).
void CriarTabelasDeSQL(TDMOstravelt& dm, const TabelasSQL& dados, const QStringList& nomes,
                       const QStringList& tabelasDestino, MemoLog& log);
