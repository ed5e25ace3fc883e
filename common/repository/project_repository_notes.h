#pragma once
// The notes of a project's tables (VESK_CONVERSAO_TABELAS_ANOT, one RTF document per
// table). Reads and writes on the knowledge-base connection given, every value bound; a
// failure raises ErroBaseConhecimento (a failed write is rolled back first).
#include <QList>
#include <QString>
#include <QStringList>

class DbConnection;

// The notes of the tables with these ids, in the order of VESK_CONVERSAO_ORDEM (tables of
// one order in the order of their ids); a table without notes gives nothing. Any number of
// ids (they are read in groups small enough for the database).
QStringList LerAnotacoesTabelas(const QList<int>& tabelasIds, DbConnection& kb);

// Stores the notes of one table in a transaction of its own.
void GravarAnotacoesTabela(int tabelaId, const QString& rtf, DbConnection& kb);
