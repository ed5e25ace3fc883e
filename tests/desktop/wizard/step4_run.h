#pragma once
// A real conversion run of links made in step 4, by the conversion thread, as step 6 starts
// one: the test's own connections copied for the run, its log returned.
#include "tests/support/step4_project.h"

#include <QString>

// tabelas: the run's table list, "NAME(id)" lines separated by CR; tipoExecucao 1 runs
// record by record, 2 is the bulk insert.
QString ExecutarLigacoesNaThread(ProjetoEtapa4& p, const QString& tabelas, int tipoExecucao = 1);
