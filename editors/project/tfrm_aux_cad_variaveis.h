#pragma once
// TfrmAuxCadVariaveis ("Cadastro Variáveis"): the modal editor of one variable of
// VESK_VARIAVEIS: its name, description, value type (C, N, I, D, S, R) and value, each type
// with its own value editor. Ok checks the name and the value (so that the replacement of
// "@" names can always use it: the value fits its type and never leads back to the
// variable itself) and inserts or alters the row. The editor deletes itself when it
// closes; the variables window hears variavelGravada. GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <memory>

class QWidget;
namespace Ui {
class TfrmAuxCadVariaveis;
}

class TfrmAuxCadVariaveis : public TfrmComum {
    Q_OBJECT
public:
    // iTipoVar: the group (1 public, 2 private); iVarId: the variable, 0 for a new one.
    TfrmAuxCadVariaveis(TDMOstravelt& dm, int iTipoVar, int iVeskConvID, int iVarId, QWidget* parent = nullptr);
    ~TfrmAuxCadVariaveis() override;

    // "&Ok": checks, then inserts or alters the variable and closes.
    void btnGravarClick();
    // The value editor of the chosen type, alone, with the focus; the window's height.
    void ExibirCampoValor();
    // The type letter of the chosen radio item; empty when none is chosen.
    QString tipoSelecionado() const;
    // The value of the chosen type's editor, trimmed.
    QString valorSelecionado() const;

signals:
    void variavelGravada();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CarregarVariavel();
    QWidget* editorDoTipo(const QString& tipo) const;
    bool recusar(const QString& aviso, QWidget* foco);

    std::unique_ptr<Ui::TfrmAuxCadVariaveis> ui_;
    int lTipoVar;
    int lVeskConv_id;
    int lVarId;
    bool carregado_ = false;
};
