#pragma once
// TfrmCadValidacoes ("Validações"): a project's validations on the record-maintenance base
// over cdsValidacoes. A validation is a described query run on the source (1) or the
// target (2); every row it returns is an occurrence. The window tries the query being
// edited in the result panel (F9) and runs all the project's validations, or the current
// one, into the report the notes window shows. GUI thread only.
#include "desktop/base/tfrm_padrao.h"

#include <memory>

class PainelResultadoConsulta;
class QComboBox;
class QLineEdit;
class QMenu;
class QToolButton;
class SqlEditor;
namespace Ui {
class TfrmCadValidacoes;
}

class TfrmCadValidacoes : public TfrmPadrao {
    Q_OBJECT
public:
    // The step-4 lists of source and target tables (one a line) and the project.
    TfrmCadValidacoes(TDMOstravelt& dm, const QString& _AListTabelasOrg, const QString& _AListTabelasDest,
                      int _AVeskConversaoId, QWidget* parent = nullptr);
    ~TfrmCadValidacoes() override;

    SqlEditor* editorSQL() const;
    PainelResultadoConsulta* painelResultado() const;
    QToolButton* btnValidacao() const { return btnValidacao_; }

    // "Executar SQL" (button, menu, F9): the query being edited, its first rows in the panel.
    void ExecutarSQL();
    // "Limpar SQL": empties the editor and hides the result panel.
    void LimparSQL();
    // "Geral" (0) and "Atual" (the current row's id): the validations' report, shown in the
    // notes window.
    void ExecutarValidacoesProjeto(bool somenteAtual);
    // The side combo's side: its keywords and table names into the editor's completion list.
    void AtualizarEditorSQL();

protected:
    void DsPadraoStateChange() override;
    void btnNovoClick() override;
    void btnAlterarClick() override;
    void btnGravarClick() override;
    void btnCancelarClick() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QString lado() const;
    void mostrarResultado(bool mostrar);

    std::unique_ptr<Ui::TfrmCadValidacoes> ui_;
    QString FListTabelasOrg_;
    QString FListTabelasDest_;
    int FVeskConversaoId_;
    QToolButton* btnValidacao_;
    QMenu* PopMenuGrid_;
};
