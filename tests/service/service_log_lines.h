#pragma once
// What the service tests read of the daily log and set in the knowledge base before the
// service starts, and how they start the service on a clock of its own.
#include "common/connection/db_connection.h"

#include <QString>
#include <QStringList>
#include <QTime>

class ServiceProcess;

// Today's log lines without their "dd/mm/yyyy hh:nn:ss - " stamp.
QStringList mensagensDoLogDeHoje();

// Stores ATIVAR_SERVICE as the options window would: created with its default first.
void definirAtivarServico(DbConnection& kb, const QString& valor);

// Whether `esperadas` occur in `mensagens` in this order (other lines may stand between).
bool emOrdem(const QStringList& mensagens, const QStringList& esperadas);

// The line the service logs when ATIVAR_SERVICE is not "S".
QString linhaServicoNaoIniciado();

// The service program started with its clock at the given time of day
// (OSTRAVELT_SERVICE_CLOCK), so that no test waits for a minute to come round.
bool iniciarComRelogio(ServiceProcess& servico, const QTime& hora);
