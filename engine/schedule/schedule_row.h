#pragma once
// The statements the schedule runner writes into a schedule's row of VESK_AGENDAMENTO.
// Each runs in a transaction of its own on the caller's knowledge-base connection; times
// come from the server's clock ('NOW'); texts are bound as parameters.
//
// The start mark is a claim: it changes the row only while the row is still pending
// ("N"), so of two programs that find one schedule due (the desktop and the service, or
// two desktops) exactly one starts it. The connection-failure mark has the same guard,
// so a runner that failed to connect never undoes another runner's claim.
#include <QString>

class DbConnection;
struct AmbienteScriptSQL;

enum class ResultadoReivindicacao {
    Reivindicado,   // the row went from "N" to "E": this runner starts it
    JaTomado,       // the row was no longer pending (another runner, or gone)
    Falhou          // the statement failed; erro says why
};

// "E", start time and "Aguarde Iniciado Conversão..." where the row is still "N".
ResultadoReivindicacao ReivindicarAgendamento(DbConnection& kb, qlonglong agendamentoId, QString& erro);

// A side could not be connected: "N", the text as log, the end time; only while the row
// is still pending. A failure is reported the way ExecutarScriptSQL reports it.
bool MarcarFalhaConexaoAgendamento(const AmbienteScriptSQL& ambiente, DbConnection& kb, qlonglong agendamentoId,
                                   const QString& log);

// The project has no finished table: stays "E", the refusal as log, the end time.
bool MarcarRecusaAgendamento(const AmbienteScriptSQL& ambiente, DbConnection& kb, qlonglong agendamentoId,
                             const QString& log);

// The log texts of the two marks.
QString LogFalhaConexaoAgendamento(bool origem, const QString& erro);
QString LogRecusaAgendamento();
