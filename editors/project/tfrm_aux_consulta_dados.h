#pragma once
// TfrmAuxConsultaDados (frmAuxConsultaDados): the table data browser. It shows the first
// rows of one table of the source ("Origem") or the target ("Destino") database in a grid
// (page "Dados": "Primeiros:" rxFirst, "Registros", the refresh button btnAtualizarConsult
// and brnGetRecord "&Contar Registros", which counts the table's rows on request), and a
// double click on a cell shows that cell's whole value. Opened from the step-4 lists and
// grid, from a Ctrl+click in the source SQL editor and from the diagram: create it with
// new and open() it; closing (Esc, "Fechar") frees it.
#include "desktop/base/tfrm_comum.h"

#include <memory>

class PainelResultadoConsulta;
class QMenu;
class QModelIndex;
namespace Ui {
class TfrmAuxConsultaDados;
}

class TfrmAuxConsultaDados : public TfrmComum {
    Q_OBJECT
public:
    // ATabela: a table name, or a list item whose "(" and what follows are dropped
    // ("CLIENTES(12)"); ATipoBaseOrgDest: "Origem" or "Destino". Reads the first rows.
    TfrmAuxConsultaDados(TDMOstravelt& dm, const QString& ATabela, const QString& ATipoBaseOrgDest,
                         QWidget* parent = nullptr);
    ~TfrmAuxConsultaDados() override;

    const QString& FTableName() const { return FTableName_; }
    const QString& FTpOrigemDestinoAux() const { return FTpOrigemDestinoAux_; }
    PainelResultadoConsulta& painel() const;

    void btnAtualizarConsultClick();
    void brnGetRecord1Click();
    void btnFecharClick() { close(); }

private:
    void cxGridConsultaDadosDBTableView1DblClick(const QModelIndex& indice);
    void PopMenuGridPopup();

    std::unique_ptr<Ui::TfrmAuxConsultaDados> ui_;
    QString FTableName_;
    QString FTpOrigemDestinoAux_;
    QMenu* PopMenuGrid_;
};
