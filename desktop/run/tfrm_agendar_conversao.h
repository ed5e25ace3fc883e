#pragma once
// TfrmAgendarConversao ("Agendar Conversão"): a project's scheduled runs (cdsAgendamento,
// every post and delete applied to the knowledge base at once). Creates schedules over a
// range of days at one time of day (schedule_creation.h) after the priority dialog,
// edits a row's time and figures in the grid, removes a row, shows a row's run log and
// runs a schedule now through the desktop's schedule runner (AgendaConversoes), on
// connections of its own. Three modes: browsing, creating, editing; "&OK" and "&Cancel"
// lead back to browsing and close the window from there. GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <QPointer>
#include <memory>

class AgendaConversoes;
class KbDatasetModel;
class TfrmConsLogAgendamento;
class TfrmPrioridade;
namespace Ui {
class TfrmAgendarConversao;
}

inline const QString kPerguntaExecutarNovamente = QStringLiteral("Atenção Conversão já Executada. Deseja Executar novamente ?");
inline const QString kGridAgendamentosVazio = QStringLiteral("Não há Registros de Conversões Agendadas");

class TfrmAgendarConversao : public TfrmComum {
    Q_OBJECT
public:
    // agenda: the main window's runner of schedules, used by "&Executar".
    TfrmAgendarConversao(TDMOstravelt& dm, AgendaConversoes& agenda, QWidget* parent = nullptr);
    ~TfrmAgendarConversao() override;

    // What the project tree does before showing it: the project and its tree caption.
    void abrirProjeto(int conversaoId, const QString& legenda);

    void btnReflashClick();
    void btnNovoAgendClick();
    void btnEditarAgendClick();
    void btnRemoverAgendClick();
    void btnExecutarAgendClick();
    void btnLogClick();
    void btnOkClick();
    void btnCancelClick();

    bool criando() const;
    bool editando() const;
    KbDatasetModel& model() const { return *model_; }

signals:
    // Schedules were created or changed: the main window empties its pending list and
    // switches its schedule timer on.
    void agendamentosAlterados();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void habilitarComandos(bool habilitar);
    void criarAgendamentos(int prioridade);
    int linhaAtual() const;
    void fecharEdicao(bool gravar);

    std::unique_ptr<Ui::TfrmAgendarConversao> ui_;
    AgendaConversoes& agenda_;
    KbDatasetModel* model_;
    int conversaoId_ = 0;
    bool editandoGrid_ = false;
    QPointer<TfrmPrioridade> prioridade_;
    QPointer<TfrmConsLogAgendamento> log_;
};
