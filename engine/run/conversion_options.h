#pragma once
// OpcoesConversao: the options of a conversion run that its creator chooses and the table
// run reads. The conversion thread's fields (CamposExecutarScript) and the table run's
// parameters (ParametrosConverterTabelas) both carry this one value, so the thread hands
// it on whole; what only one of them has stays in its own struct.
#include "engine/run/run_frame_controls.h"

#include <QString>

struct OpcoesConversao {
    bool Previa = false;             // statements written or shown, never executed
    bool ProgressBar = false;        // the gauge, labels and timer are shown
    bool MostrarScript = false;      // every statement also goes into the run log
    bool AbortScriptErros = false;   // the table stops after NumMaxErros failed statements
    bool IgnoreExceptions = false;   // failures matching the project's ignore list are only counted
    int NumMaxErros = 0;
    int CommitarCadaRegt = 0;        // commit every N records
    // Each record's statement waits for the server's answer before the next goes out (on
    // PostgreSQL and MariaDB targets they otherwise go out without waiting; the outcomes,
    // logs and rows are the same).
    bool esperarCadaComando = false;
    QString ExportaArqText;          // preview file; empty: none
    QString TpBaseOrg;               // source and target kind names
    QString TpBaseDest;
    int ConversaoId = 0;             // the project
    ControlesExecucao controles;     // what the run writes to (run_frame_controls.h)
};
