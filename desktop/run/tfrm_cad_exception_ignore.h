#pragma once
// TfrmCadExceptionIgnore ("Ignorar Exceções"): the messages a project's runs do not report
// as errors when "Ignora Exceção em Caso de Erro?" is ticked, kept in
// VESK_EXCEPTION_IGNORE through cdsExcecaoIgnorar. A record window (TfrmPadrao) of one
// project; a new message that the project already holds, in any letter case, is refused.
// GUI thread only.
#include "desktop/base/tfrm_padrao.h"

#include <memory>

namespace Ui {
class TfrmCadExceptionIgnore;
}

inline const QString kAvisoExcecaoDuplicada =
    QStringLiteral("Atenção já existe uma exceção cadastrada com esta mesma descrição. ");

class TfrmCadExceptionIgnore : public TfrmPadrao {
    Q_OBJECT
public:
    TfrmCadExceptionIgnore(TDMOstravelt& dm, int _AVeskConversaoId, QWidget* parent = nullptr);
    ~TfrmCadExceptionIgnore() override;

protected:
    void showEvent(QShowEvent* event) override;
    void btnNovoClick() override;
    void btnAlterarClick() override;
    void btnGravarClick() override;

private:
    std::unique_ptr<Ui::TfrmCadExceptionIgnore> ui_;
    int FVeskConversaoId;
};
