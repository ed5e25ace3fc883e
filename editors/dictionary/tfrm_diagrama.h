#pragma once
// TfrmDiagrama (frmDiagrama, "Fluxo Conversão"): the target tables of the current project
// drawn as a flow: the start node, one box per table in the order of the given links
// (name, order number, "Finalizado(S/N)"), the end node, linked by arrows. The user zooms
// (tool bar, wheel), pans, moves the boxes and prints the whole graph; a double click on a
// selected table box opens that target table's data. Built once from the links' rows;
// nothing is stored. Create it with new and open() it; closing (Esc, "Fechar") frees it.
#include "desktop/base/tfrm_comum.h"

#include <QList>
#include <memory>

class KbDataset;
class NoDiagrama;
class QGraphicsItem;
class QGraphicsScene;
class QLabel;
class VisaoDiagrama;
namespace Ui {
class TfrmDiagrama;
}

class TfrmDiagrama : public TfrmComum {
    Q_OBJECT
public:
    // tabelas: the step-4 links of the project (VESK_CONVERSAO_TABELA_DESTINO,
    // VESK_CONVERSAO_ORDEM, VESK_CONVERSAO_VERIFICADO), read in their current order.
    TfrmDiagrama(TDMOstravelt& dm, const KbDataset& tabelas, QWidget* parent = nullptr);
    ~TfrmDiagrama() override;

    VisaoDiagrama& visao() const;
    QGraphicsScene& grafo() const { return *grafo_; }
    // The nodes: start, tables in order, end.
    NoDiagrama& inicio() const { return *inicio_; }
    const QList<NoDiagrama*>& nosTabelas() const { return tabelas_; }
    NoDiagrama& fim() const { return *fim_; }
    // The text of a status-bar panel (0 to 6).
    QString painelStatus(int indice) const;

    // The tool bar's commands.
    void modoEdicao();
    void modoDeslocamento();
    void selecionarTodos();
    void btnSaveAsClick();
    // A double click on an item: a selected table box opens its data (side "Destino").
    void duploClique(QGraphicsItem* item);

private:
    void MontarDiagrama(const KbDataset& tabelas);
    // Edit mode (cmEdit: boxes move and are selected) or pan mode (cmPan: the canvas moves).
    void mudarModo(bool edicao);
    void noMovido(NoDiagrama& no);

    std::unique_ptr<Ui::TfrmDiagrama> ui_;
    QGraphicsScene* grafo_;
    NoDiagrama* inicio_ = nullptr;
    NoDiagrama* fim_ = nullptr;
    QList<NoDiagrama*> tabelas_;
    QList<QLabel*> paineis_;
};
