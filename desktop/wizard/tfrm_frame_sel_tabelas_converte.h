#pragma once
// TfrmFrameSelTabelasConverte (frmFrameSelTabelasConvertePrinc): step 5, the tables to run.
// The project's finished tables stand in two lists, "Não Converte" and "Converte", as
// lines "TABLE(id)"; the user moves them between the lists (buttons, double click, Enter,
// dragging from one list onto the other), finds them by the first letters, and takes all
// at once. Entering step 6 turns "Converte", in its order, into the run's table list.
// Next may leave the step only while "Converte" holds a table. GUI thread only.
#include "desktop/base/tfrm_frame_principal.h"

#include <QStringList>
#include <memory>

class ListaTabelasConverte;
class QLineEdit;
namespace Ui {
class TfrmFrameSelTabelasConverte;
}

class TfrmFrameSelTabelasConverte : public TfrmFramePrincipal {
    Q_OBJECT
public:
    explicit TfrmFrameSelTabelasConverte(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmFrameSelTabelasConverte() override;

    ListaTabelasConverte* lstBoxTablesConverte() const;
    ListaTabelasConverte* lstBoxTablesNacConverte() const;
    QStringList tabelasConverte() const;
    QStringList tabelasNaoConverte() const;
    bool listasVazias() const;
    // The project changed: both lists are emptied.
    void esvaziarListas();
    // Step 6 refused to open: the "Converte" search takes the focus.
    void focarPesquisaConverte();

    // Entering step 5: with both lists empty, "Converte" gets the project's finished tables.
    void entrarEtapa() override;
    bool permiteAvancar() override;

    // The commands, as the buttons run them.
    void btnSelecionaClick();
    void btnRemoveConvClick();
    void btnSelecAllClick();
    void btnRemoveAllClick();
    void btnAtualizar1Click();

signals:
    // "Converte" gained its first table or lost its last one (or may have): Next follows it.
    void converteMudou(bool temTabelas);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void moverSelecionados(ListaTabelasConverte* origem, ListaTabelasConverte* destino);
    void moverTodos(ListaTabelasConverte* origem, ListaTabelasConverte* destino);
    void carregarFinalizadas();
    void localizar(QLineEdit* pesquisa, ListaTabelasConverte* lista);
    void sairDaPesquisa(ListaTabelasConverte* lista);
    void ligarLista(ListaTabelasConverte* lista, ListaTabelasConverte* parceira);

    std::unique_ptr<Ui::TfrmFrameSelTabelasConverte> ui_;
};
