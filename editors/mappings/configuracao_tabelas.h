#pragma once
// The table-creation settings of a project's source tables in the knowledge base
// (VESK_TMP_CONFIG_TABELAS: whether the target table is recreated and gets its primary
// key; VESK_TMP_CONFIG_CAMPOS: which columns it has, with which type text): reading them,
// the columns a source table would give, saving, removing and replacing type texts.
// Every statement binds its values; each write runs through ExecutarScriptSQL in a
// transaction of its own, so a failing one is shown by the runner and the others stay.
// Knowledge-base read failures raise to the caller. GUI thread (data module's connections).
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class DbConnection;
class TDMOstravelt;
struct AmbienteScriptSQL;

// One column of a table's settings (a row of cdsCfgTabelas).
struct CampoConfigTabela {
    QString flag;   // "S": created; "N": left out
    QString campo;
    QString tipo;   // the column's type text in the target's dialect
    bool operator==(const CampoConfigTabela&) const = default;
};

// The table has settings: a VESK_TMP_CONFIG_TABELAS row of the project.
bool TemConfiguracaoTabela(DbConnection& kb, int conversaoId, const QString& tabela);

// The stored columns, in the order the knowledge base returns them.
QList<CampoConfigTabela> LerCamposConfigTabela(DbConnection& kb, int conversaoId, const QString& tabela);

// The columns the source table gives for the project's target kind (MontarCreateTable's
// names and types on the data module's source connection), each ticked. A source that
// cannot be read was reported by MontarCreateTable and gives no columns.
QList<CampoConfigTabela> CamposDaEstruturaOrigem(TDMOstravelt& dm, const QString& tabela, const QString& condicao);

// Replaces the table's settings: its columns and its table row go, then the table row
// (the two flags) and one row per column, in order, are inserted.
void GravarConfiguracaoTabela(const AmbienteScriptSQL& ambiente, DbConnection& kb, int conversaoId,
                              const QString& tabela, bool recriar, bool criarPK, const QList<CampoConfigTabela>& campos);

// Removes the table row only: the table follows its source structure again; its column
// rows stay until the next save replaces them.
bool RemoverConfiguracaoTabela(const AmbienteScriptSQL& ambiente, DbConnection& kb, int conversaoId,
                               const QString& tabela);

// The type texts the source tables give, each once, in the order they first appear.
QStringList TiposDeCamposOrigem(TDMOstravelt& dm, const QStringList& tabelas,
                                const std::function<void(int posicao)>& aCadaTabela = {});

// In one table's settings, every column type equal to `procurado` (letter case ignored
// unless `diferenciarCaixa`) becomes `substituto`. A table without settings gets them
// first from its source structure (both flags "S", every column ticked) with the
// replacement already made.
void SubstituirTipoCamposTabela(TDMOstravelt& dm, const AmbienteScriptSQL& ambiente, int conversaoId,
                                const QString& tabela, const QString& procurado, const QString& substituto,
                                bool diferenciarCaixa);
