#pragma once
// The two SQL script runners. ExecutarScriptSQL is the common one: nearly every write to
// the knowledge base and the DDL of the table-linking step go through it. ExecutarScriptSQLLog
// is its twin for scripts that users wrote: it always uses a transaction of its own and
// keeps a time-stamped log with one line per statement.
//
// Both run on the caller's thread with the caller's connections; a worker passes its own
// clones and its own knowledge-base connection. They never raise for a failing statement:
// they roll back what they began, write the failure to the memo (or show it through
// UiHooks when there is none) and return false. The one exception is a failure to begin
// the transaction of an ADO-layer connection: it is shown and then ends the caller's
// operation with CancelamentoSilencioso. On an ADO connection marked without
// transactions (ODBC saved with transaction support off) they neither begin, commit nor
// roll back: statements before a failure stay done.
#include "common/ui/memo_log.h"
#include "common/text/variables.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class DbConnection;
class TDMOstravelt;
class UiHooks;

// What the runners read beyond their arguments: where dialogs and the wait window go,
// the current project and its kind names (the Oracle rules follow the project, not the
// connection), and this thread's knowledge-base connection for the variables.
struct AmbienteScriptSQL {
    explicit AmbienteScriptSQL(UiHooks& hooks) : ui(hooks) {}
    UiHooks& ui;
    int ConversaoAtualId = 0;
    QString TipoBaseOrigem;
    QString TipoBaseDestino;
    DbConnection* SQLConectionBaseOstravelt = nullptr;
    RegionalSettings regional;   // how "D" variables are read
};

// The environment of the main thread: the data module's hooks, run context and
// knowledge-base connection.
AmbienteScriptSQL AmbienteDoModulo(TDMOstravelt& dm);

// What a statement that a command built does, as the log memo names it before running it
// ("Criando ", "Removendo ", "Excluindo Dados "). A command that knows what it runs says
// so; only a text the user wrote is described by the words it holds (CREATE, PRIMARY,
// DROP, DELETE), since a table or column name may hold any of them.
enum class AcaoComandoSQL { PelasPalavras, Criar, Remover, ExcluirDados };

// AConexao picks the access layer; without it AZConnection (a ZeosLib-layer connection)
// is used. Without either nothing runs and the result is true. ATipos/AValores bind the
// parameters of an unsplit text by position ("ftString", "ftMemo", "ftInteger").
bool ExecutarScriptSQL(const AmbienteScriptSQL& ambiente, const QString& AScript, DbConnection* AConexao,
                       const QStringList& ATipos, const QVariantList& AValores, bool ASeparar, bool AAguarde,
                       MemoLog* AMemo, const QString& ADescricao, DbConnection* AZConnection,
                       bool ASubstituirVariaveis, bool ATransacao,
                       AcaoComandoSQL AAcao = AcaoComandoSQL::PelasPalavras);

bool ExecutarScriptSQLLog(const AmbienteScriptSQL& ambiente, const QString& AScript, DbConnection* AConexao,
                          const QStringList& ATipos, const QVariantList& AValores, bool ASeparar, bool AAguarde,
                          MemoLog* AMemo, const QString& ADescricao, DbConnection* AZConnection,
                          bool ASubstituirVariaveis);
