#pragma once
// Tab "&3 - Mapeamento de Campos" of the step-4 frame: what each field of the current
// link's target table receives (a source field, a default, field code or nothing), over
// cdsCampos. Loads the mapping lazily when entered after a change, maps same-named fields
// ("Auto Mapear Campos"), marks "Converte?" in bulk ("Seleção "), validates the mapping
// against the source's types, shows the data-dictionary description (F1, then the mouse),
// opens the field-code editor (AbrirCodigoCampo of the frame, Ctrl+E) and shows the
// statements of the first source records ("Gerar Prévia"). Installed by abas_etapa4.cpp.
#include "desktop/wizard/step4/aba_etapa4.h"
#include "desktop/wizard/step4/mapeamento_campos.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class GridView;
class ModeloMapeamentoCampos;
class QAction;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QWidget;
class TfrmCadVariaveis;
class TfrmFrameGetSetSelTablesConv;
namespace Ui {
class AbaMapeamentoCampos;
}

class AbaMapeamentoCampos : public QObject, public AbaEtapa4 {
    Q_OBJECT
public:
    explicit AbaMapeamentoCampos(TfrmFrameGetSetSelTablesConv& frame);
    ~AbaMapeamentoCampos() override;

    void entrar() override;
    void paginaTrocada(int novaPagina) override;
    void definirSomenteLeitura(bool somenteLeitura) override;
    void projetoMudou() override;

    // --- Commands.
    void CarregarMapeamentoCampos();
    void btnAutoMapearCamposClick();
    void ValidarLigacoes();
    void MarcarCamposConverte(bool AMarcar);
    void SelecionarSomenteMapeados1Click();
    // "Valor Default" from the variables tree in selection mode (Ctrl+G); the window it opened.
    TfrmCadVariaveis* SelecionarVarivelValorDefault1Click();
    void CodeImplementation1Click();
    void btnPreviaClick();
    void btnLimparPreviaClick();

    // --- State and controls (tests and screenshots).
    QStringList FListFieldSoutce;
    bool FVisibleMatch = false;
    bool FControlHelp = false;
    GridView* cxGridConfigCampos() const;
    ModeloMapeamentoCampos* modelo() const { return modelo_; }
    QTabWidget* cxPgCSubMapCampos() const;
    QPlainTextEdit* cxMPreviaScript() const;
    QMenu* popMapCampos() const { return popMapCampos_; }
    QMenu* pmpSelecao() const { return pmpSelecao_; }
    // The hint the grid shows for a row while F1 help is on.
    QString dicaDicionario(int linha) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    LigacaoCampos ligacaoAtual() const;
    void reabrirCampos();
    void ajustarColunas();
    void montarMenus();

    TfrmFrameGetSetSelTablesConv& frame_;
    std::unique_ptr<Ui::AbaMapeamentoCampos> ui_;
    QPointer<QWidget> conteudo_;
    ModeloMapeamentoCampos* modelo_ = nullptr;
    QMenu* popMapCampos_ = nullptr;
    QMenu* pmpSelecao_ = nullptr;
    QAction* codeImplementation_ = nullptr;
    bool somenteLeitura_ = false;
};
