#pragma once
// TfrmPadrao: the base of the windows that list the rows of one knowledge-base dataset
// and edit one row at a time. A grid of rows (cxGridPadrao), an edit panel that replaces
// it while a row is edited (pnCamposEdt), and six buttons whose state follows the
// dataset's state (one table: buttonStates). Saving posts the row and applies it to the
// knowledge base in one transaction; a refused save keeps the edit buffer and writes
// nothing. A derived window is its edit panel's .ui plus a few overrides: see README.md.
// GUI thread only.
#include "desktop/base/field_binder.h"
#include "desktop/base/tfrm_comum.h"

#include <memory>

class GridView;
class KbDataset;
class KbDatasetModel;
class DbConnection;
class QAbstractButton;
class QAction;
class QLabel;
class QToolButton;
namespace Ui {
class TfrmPadrao;
}

class TfrmPadrao : public TfrmComum {
    Q_OBJECT
public:
    // The dataset is one of the data module's (dm.datasets()); it outlives the window.
    TfrmPadrao(TDMOstravelt& dm, KbDataset& dataset, QWidget* parent = nullptr);
    ~TfrmPadrao() override;

    // Which buttons are enabled and which panel shows, by the dataset's state.
    struct ButtonStates {
        bool gravar, cancelar, novo, alterar, excluir, fechar, grid, campos;
    };
    static ButtonStates buttonStates(bool editando, bool temRegistroAtual);

    KbDataset& dataset() const { return dataset_; }
    KbDatasetModel& model() const { return *model_; }
    GridView* grid() const;
    // The widget the derived window's .ui is set up on, inside pnCamposEdt.
    QWidget* camposEdicao() const { return campos_; }
    bool editando() const;

    // True when every required control holds a value; otherwise the first missing one is
    // brought to the front and focused, and "O campo em foco não pode ser nulo !" shown.
    bool ValidarCamposObrigatorios();

    // A command of the window's menus shown as a button too, below "Excluir": the button
    // runs the action itself (same text, shortcut and enabled state).
    QToolButton* adicionarComando(QAction* acao);
    // The line shown above the grid while the list has no rows (how to add the first one).
    void definirDicaListaVazia(const QString& texto);
    // A line under the grid and the edit panel alike, always shown (what the window's
    // rows do elsewhere, where the user would not look).
    QLabel* definirNotaJanela(const QString& texto);

protected:
    // Run by the derived window at the end of its constructor, once its .ui is set up
    // and its dataset parameters are set: binds the edit controls and reopens the dataset.
    virtual void FormCreate();
    virtual void DsPadraoStateChange();
    virtual void btnNovoClick();
    virtual void btnAlterarClick();
    virtual void btnGravarClick();
    virtual void btnCancelarClick();
    virtual void btnExcluirClick();
    virtual void btnFecharClick();
    virtual void cxGridPadraoDBTableView1DblClick();

    DbConnection& conexao() const;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void conectarBotao(QAbstractButton* botao, void (TfrmPadrao::*acao)());
    void reabrir(const QVariant& chaveAtual);
    QString campoChave() const;
    bool recusarFechamento();

    std::unique_ptr<Ui::TfrmPadrao> ui_;
    KbDataset& dataset_;
    KbDatasetModel* model_;
    QWidget* campos_;
    FieldBinder binder_;
    int linhaLembrada_ = 0;
    QLabel* dicaListaVazia_ = nullptr;
    QLabel* notaJanela_ = nullptr;
};
