#pragma once
// TfrmConsLogAgendamento ("Consulta Log Execução Conversão"): the run log of one schedule
// (VESK_LOG_EXECUCAO), read-only. Opened by the schedules window for its current row.
// GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <memory>

namespace Ui {
class TfrmConsLogAgendamento;
}

class TfrmConsLogAgendamento : public TfrmComum {
    Q_OBJECT
public:
    explicit TfrmConsLogAgendamento(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmConsLogAgendamento() override;
    // The log as stored; its line breaks (lone CRs included) show as lines.
    void setLog(const QString& log);
    QString log() const;

private:
    std::unique_ptr<Ui::TfrmConsLogAgendamento> ui_;
};
