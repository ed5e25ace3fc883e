#pragma once
// Tab "&2 - SQL/Tabela Origem" of the step-4 frame: the current link's source table name or
// SELECT text, edited in place in the link's row on the shared SQL editor, run into the
// results grid ("Executar SQL", F9), saved with a history row of the replaced version
// ("Comitar SQL", Ctrl+Alt+C), cancelled or cleared; the history of saved versions, two
// of which "Compare SQL" (Ctrl+P) opens side by side; Ctrl+click on a source table opens
// the data browser; a table dragged from the source list is dropped into the text.
// Installed by abas_etapa4.cpp.
#include "desktop/wizard/step4/aba_etapa4.h"
#include "desktop/wizard/step4/texto_ligacao.h"
#include "editors/project/tfrm_aux_show_fields_target.h"

#include <QObject>
#include <QPointer>
#include <memory>

class GridView;
class KbDatasetModel;
class PainelResultadoConsulta;
class QAction;
class QTabWidget;
class SqlEditor;

class TfrmCompareVesk;
class TfrmFrameGetSetSelTablesConv;
namespace Ui {
class AbaSQLOrigem;
}

class AbaSQLOrigem : public QObject, public AbaEtapa4 {
    Q_OBJECT
public:
    explicit AbaSQLOrigem(TfrmFrameGetSetSelTablesConv& frame);
    ~AbaSQLOrigem() override;

    void entrar() override;
    void paginaTrocada(int novaPagina) override;
    void ligacaoAtualMudou() override;
    void definirSomenteLeitura(bool somenteLeitura) override;
    void projetoMudou() override;
    bool edicaoPendente() const override;
    void descartarEdicao() override;

    void btnExecutarClick();
    void btnConfirmarClick();
    void btnCancelarClick();
    void btnLimparSQLClick();
    // "Compare SQL": the two selected history rows side by side; the window it opened.
    TfrmCompareVesk* CompareSQL1Click();
    void cxDBMemEditorSQLClick(const QString& palavra);
    // "Mostrar Campos Tabela Destino" (Ctrl+M): the target-field list, not modal.
    TfrmAuxShowFieldsTarget* MostrarCamposTabelaDestino1Click();
    TfrmAuxShowFieldsTarget* frmAuxShowFieldsTarget() const { return camposDestino_; }
    // An item of the source list (its text, "CLIENTES(12)") dropped on the editor at a point
    // of its viewport: the table name goes in there; an empty editor gets "SELECT * FROM"
    // with the name. The row is posted when it was not being edited before.
    void soltarTabelaOrigem(const QString& textoItem, const QPoint& ponto);
    // The same for a table name as the list item keeps it (a " (" inside it stays).
    void soltarNomeTabelaOrigem(const QString& nomeTabela, const QPoint& ponto);

    SqlEditor* cxDBMemEditorSQL() const;
    PainelResultadoConsulta* Panel3() const;
    GridView* cxGridHistorico() const;
    QTabWidget* cxPageControlSQLOrigem() const;
    bool painelResultadosVisivel() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostrarTexto();
    void mostrarResultados(bool mostrar);
    void abrirHistorico();

    TfrmFrameGetSetSelTablesConv& frame_;
    std::unique_ptr<Ui::AbaSQLOrigem> ui_;
    QPointer<QWidget> conteudo_;
    TextoLigacao texto_;
    KbDatasetModel* historico_ = nullptr;
    QAction* gravarSQL_ = nullptr;
    QPointer<TfrmAuxShowFieldsTarget> camposDestino_;
    bool carregando_ = false;
    bool modificado_ = false;
};
