#pragma once
// RegistroOcorrencias: the log of one step-4 command over several tables. It opens a new
// occurrence window of the frame and is the memo the script runner writes into; lines
// sent after the user closed the window are dropped. When it goes (however the command
// ended) it writes the command's closing lines. GUI thread only.
#include "common/ui/memo_log.h"
#include "dbaccess/script/script_runner.h"

#include <QPointer>
#include <QStringList>
#include <functional>

class DbConnection;
class TfrmAuxOcorrencia;
class TfrmFrameGetSetSelTablesConv;
struct AmbienteScriptSQL;

class RegistroOcorrencias : public MemoLog {
public:
    // titulo: "Ocorrências" or "Scripts"; fim: the lines written at the end.
    RegistroOcorrencias(TfrmFrameGetSetSelTablesConv& frame, const QString& titulo, QStringList fim);
    ~RegistroOcorrencias() override;
    RegistroOcorrencias(const RegistroOcorrencias&) = delete;
    RegistroOcorrencias& operator=(const RegistroOcorrencias&) = delete;

    void adicionar(const QString& linha) override;
    // A statement shown instead of run: the statement and an empty line.
    void exibir(const QString& comando);

private:
    QPointer<TfrmAuxOcorrencia> janela_;
    QStringList fim_;
};

// One statement on the target connection, in a transaction of its own, unsplit, without
// variables or wait window, logged under the description and as what the command does
// (never guessed from the statement's words: a name may hold them); false when it failed
// (the runner logged why).
bool ExecutarComandoDestino(const AmbienteScriptSQL& ambiente, DbConnection* destino, const QString& comando,
                            MemoLog& log, const QString& descricao, AcaoComandoSQL acao);

// The statements a catalogue generator gives for one table, cut for the target kind; none
// when it gave a message (written to the log) or could not read the catalogue (its error
// written to the log: that table only is passed over).
QStringList ComandosDoGerador(const std::function<QString()>& gerador, const QString& tipoDestino,
                              RegistroOcorrencias& log);
