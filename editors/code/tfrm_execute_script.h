#pragma once
// TfrmExecuteScript ("Executar Script"): the named SQL scripts kept with a project. Each
// one is edited in memory (name, side, text) and run on demand on the project's source
// or target connection with a run log below it; the knowledge base is written only by
// "&Salvar e Sair". Leaving any other way asks first when something was changed, so
// nothing typed is lost silently. Modal, opened by step 4's "&Executar Scripts". GUI thread.
#include "desktop/base/tfrm_comum.h"

#include <QString>
#include <memory>
#include <vector>

class QTreeWidgetItem;
class SqlEditor;
namespace Ui {
class TfrmExecuteScript;
}

class TfrmExecuteScript : public TfrmComum {
    Q_OBJECT
public:
    TfrmExecuteScript(TDMOstravelt& dm, int AVeskConversaoId, const QString& ATipoBaseOrg,
                      const QString& ATipoBaseDest, const QString& AListTabelasOrg, const QString& AListTabelasDest,
                      QWidget* parent = nullptr);
    ~TfrmExecuteScript() override;

    // One row of cdsScript.
    struct LinhaScript {
        int SCRIPT_ID = 0;
        int CONVERSAO_ID = 0;
        QString SCRIPT_NAME;
        int TYPE_CONECT = 0;   // 1 source, 2 target, 0 not chosen
        QString SCRIPT;
        QString EXIST;         // "S" stored, "N" new, "E" to be deleted
    };
    const std::vector<LinhaScript>& cdsScript() const { return linhas_; }

    void CarregarScripts();
    void CriarScript();
    void AlterarNomeScript();
    void ExcluirScript();
    void LimparScript();
    // "Variáveis de Entrada": the variables window, modal; the keywords load again afterwards.
    void abrirVariaveis();
    void ExecutarScript();
    // Writes every change; true when all of it was written (the window then closes).
    bool GravarScripts();
    void Cancelar();
    // Leaving by the close box or Esc: asks when something was changed.
    void reject() override;

    SqlEditor* EditorScript() const;

private:
    void SelecionarScript(QTreeWidgetItem* item);
    void CarregarPalavrasChaveScript();
    void atualizarDicas();
    void postar();
    int linhaDoId(int id) const;
    void mostrarLinha(int indice);
    bool alterado() const;
    QString ladoTexto() const;

    std::unique_ptr<Ui::TfrmExecuteScript> ui_;
    int FVeskConversaoId;
    QString FTipoBaseOrg;
    QString FTipoBaseDest;
    QString FListTabelasOrg;
    QString FListTabelasDest;
    std::vector<LinhaScript> linhas_;
    int atual_ = -1;
    bool alterado_ = false;
    bool carregando_ = false;
};
