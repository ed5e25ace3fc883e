#pragma once
// TfrmVariaveisForm ("Configurações Form - Variáveis"): the design of a project's input
// form of variables, one row of VESK_VARIAVEIS_FORM per variable (cdsVariaveisForm), on the
// record-maintenance base: the variable, its title, order, whether it is active and
// required, its hint, and optionally a lookup on the source or the target (an SQL whose
// result offers one or several values, with the column the variable takes) or the list of
// a side's tables. The SQL is tried in the window ("Executar SQL", F9) on the project's
// open connection of that side. "Testar Form - Variáveis" shows the form as it will be.
// GUI thread only.
#include "desktop/base/tfrm_padrao.h"

#include <memory>

class PainelResultadoConsulta;
class QAction;
class QMenu;
class SqlEditor;
namespace Ui {
class TfrmVariaveisForm;
}

class TfrmVariaveisForm : public TfrmPadrao {
    Q_OBJECT
public:
    TfrmVariaveisForm(TDMOstravelt& dm, int _AVeskConversaoId, const QString& _AListTabelasDest,
                      const QString& _AListTabelasOrg, const QString& _ATipoBaseDest, const QString& _ATipoBaseOrig,
                      QWidget* parent = nullptr);
    ~TfrmVariaveisForm() override;

    // "Executar SQL" (button, menu item, F9): the SQL's first rows on the chosen side.
    void ExecutarSQL();
    // "Limpar SQL": the SQL emptied and the result put away.
    void LimparSQL();
    // The return-field list from the SQL's fields on the chosen side.
    void CarregarCamposRetorno();
    // The SQL editor's words for the chosen side (its keywords, variables and tables).
    void AtualizarEditorSQL();
    // The checks of Gravar before the variable's own check; false after telling why.
    bool ValidarCampos();
    // "Testar Form - Variáveis" (Ctrl+T) and "Variáveis de Entrada" (Ctrl+G).
    void TestarForm();
    void VariaveisDeEntrada();

    SqlEditor* editorSQL() const;
    PainelResultadoConsulta* painelResultado() const;
    QMenu* popMenuGrid() const { return popMenuGrid_; }

protected:
    void showEvent(QShowEvent* event) override;
    void DsPadraoStateChange() override;
    void btnNovoClick() override;
    void btnAlterarClick() override;
    void btnGravarClick() override;
    void btnCancelarClick() override;

private:
    void carregarVariaveis();
    int ladoEscolhido() const;   // 0 none, 1 source, 2 target
    QString nomeLado() const;
    void aposCarregarRegistro();
    void esconderResultado();

    std::unique_ptr<Ui::TfrmVariaveisForm> ui_;
    int FVeskConversaoId;
    QString FTipoBaseOrig;
    QString FTipoBaseDest;
    QString FListTabelasOrg;
    QString FListTabelasDest;
    QMenu* popMenuGrid_;
    QAction* testarForm_ = nullptr;
};
