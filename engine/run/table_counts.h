#pragma once
// What the steps of one table of a run through files (the bulk insert's file and load,
// the export's file) tell their run of that table: the rows the target took (a load) or
// the file holds (an export), the rows refused (each one logged as an error), and how
// the table ended when it ended early. The run adds the figures to its own and writes
// the table's closing lines from them (engine/run/file_run.h). Written on the run's
// thread only.
#include "engine/run/run_frame_controls.h"

#include <optional>

struct ContagemTabela {
    qint64 gravados = 0;
    qint64 erros = 0;
    // Why the table ended early: its error limit (ParadaPorErros), a stop
    // (ParadaPeloUsuario), its target lost (ConexaoPerdida), or a step that failed as a
    // whole (Falha). None: every step went through.
    std::optional<FimExecucao> fim;

    // The first reason given stands: what followed it came of it.
    void encerrar(FimExecucao motivo)
    {
        if (!fim)
            fim = motivo;
    }
};

// What a table of a bulk insert or an export carries for its steps to tell the run: the
// figures the run keeps for it (none: nobody keeps them, and telling does nothing).
struct FigurasDaTabela {
    ContagemTabela* contagem = nullptr;

    // A row refused and logged as an error; rows the target took (once committed) or the
    // file holds; how the table ended early.
    void contarErro() const
    {
        if (contagem)
            ++contagem->erros;
    }
    void contarGravados(qint64 linhas) const
    {
        if (contagem)
            contagem->gravados += linhas;
    }
    void encerrar(FimExecucao motivo) const
    {
        if (contagem)
            contagem->encerrar(motivo);
    }
};
