#pragma once
// TfrmFrameExecConversao (frmFrameExecConversaoP): step 6. Collects the run options,
// starts a conversion, a preview into a text file, a bulk insert or an export as a
// conversion thread (TExecutarScript) with copies of the open connections' settings,
// after the priority dialog, and shows every run's log, time, speed and progress.
//
// Each run writes into buffers of its own (run_write_buffer.h) that it holds by shared
// ownership; a GUI timer paints them about ten times a second, the log in one append.
// The frame never waits for a run and keeps no run state beyond the list of runs it
// still paints. GUI thread only.
#include "desktop/base/tfrm_frame_principal.h"
#include "desktop/run/run_command.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class RunWriteBuffer;
class SharedLogBuffer;
class TExecutarScript;
class TfrmPrioridade;
class UiHooks;
namespace Ui {
class TfrmFrameExecConversao;
}

class TfrmFrameExecConversao : public TfrmFramePrincipal {
    Q_OBJECT
public:
    explicit TfrmFrameExecConversao(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmFrameExecConversao() override;

    void entrarEtapa() override;
    // Shows or hides the commands the target kind allows (TipoBaseDestino, the target's
    // ODBC transaction support).
    void aplicarTipoDestino();

    // Every run command ends here; the component name decides the mode.
    void ExecutarConversao(const QString& nomeComponente);
    // The figures of the run whose table started last (Timer1, every second while on).
    void Timer1Timer();
    // Copies what the runs stored since the last call into the widgets.
    void pintar();
    // Another project was chosen, or none: the log and the last run's time and figures go
    // (a run still going keeps painting its own).
    void limparExecucoesDoProjeto();

    // The runs still painted (started and not yet ended and painted for the last time).
    int execucoesAtivas() const { return static_cast<int>(execucoes_.size()); }
    std::vector<std::shared_ptr<TExecutarScript>> threads() const;
    QMenu* PopScript() const { return popScript_; }

signals:
    // A run ended; the text is its summary for the main window's status line.
    void execucaoFinalizada(const QString& resumo);

public:
    QMenu* PopMemo() const { return popMemo_; }

private:
    struct Execucao {
        std::shared_ptr<TExecutarScript> thread;
        std::shared_ptr<RunWriteBuffer> buffer;
        QElapsedTimer relogio;          // since the run started
        bool comRegistros = true;       // the run tells its records (all but a preview)
    };

    void criarMenus();
    QAction* acao(QMenu* menu, const char* nome, const QString& texto, const QKeySequence& atalho = {});
    void iniciarExecucao(const DecisaoExecucao& decisao, int prioridade);
    void MenuItem3Click();
    void SalvarLogsdeExecues1Click();
    void LimparLOGsdeExecues1Click();
    void ListadeExceesIgnoradas1Click();
    void chboxProgressoClick(bool marcado);
    const Execucao* execucaoMostrada() const;
    // A run has ended: its last figures stay on the frame, and the end is logged and told.
    void concluirExecucao(const Execucao& e);

    std::unique_ptr<Ui::TfrmFrameExecConversao> ui_;
    UiHooks& hooks_;
    QMenu* popScript_;
    QMenu* popMemo_;
    QTimer Timer1;
    QTimer pintura_;
    QPointer<TfrmPrioridade> prioridade_;
    std::shared_ptr<SharedLogBuffer> log_;
    std::vector<Execucao> execucoes_;
    bool mostrandoFinais_ = false;   // the labels hold a finished run's figures
};
