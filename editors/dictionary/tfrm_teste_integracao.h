#pragma once
// TfrmTesteIntegracao: the first version of the integration-test editor of a target column.
// It lists the test groups ("Métodos Públicos", "Métodos Privados") and the table's
// columns as parameters, and registers a new test name in the knowledge base; the rest
// of its input area is not active yet. When the knowledge base lacks the test objects
// (no schema step creates them) the window says so at its top and offers no registration.
// It frees itself when it closes. GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <memory>

class QMenu;
class QTreeWidgetItem;
namespace Ui {
class TfrmTesteIntegracao;
}

class TfrmTesteIntegracao : public TfrmComum {
    Q_OBJECT
public:
    // The column's type and the project are not kept.
    TfrmTesteIntegracao(TDMOstravelt& dm, const QString& _ATabela, const QString& _ACampo, const QString& _ATipoCampo,
                        int _AIVeskConversao_id, QWidget* parent = nullptr);
    ~TfrmTesteIntegracao() override;

    const QString& AlTabela() const { return AlTabela_; }
    QMenu* menuTestes() const { return menuTestes_; }

    // CarregarParametros + CarregarCamposParametros, CarregarGruposTeste (kind 0).
    void CarregarParametros();
    void CarregarCamposParametros();
    void CarregarGruposTeste(int tipo);
    // "Criar Novo Teste de Integração".
    void CriarNovoTeste();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool verificarObjetos();

    std::unique_ptr<Ui::TfrmTesteIntegracao> ui_;
    QString AlTabela_;
    QTreeWidgetItem* NodeSelAnt = nullptr;
    QMenu* menuTestes_;
    QStringList objetosAusentes_;
    bool mostrada_ = false;
};
