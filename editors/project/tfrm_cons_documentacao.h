#pragma once
// TfrmConsDocumentacao ("Consulta Documentação -> " + project): the documents of one
// project: new, edit, delete, and the standard documents. The list is reloaded when an
// editor closes. It frees itself when it closes. GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <memory>

class KbDatasetModel;
namespace Ui {
class TfrmConsDocumentacao;
}

class TfrmConsDocumentacao : public TfrmComum {
    Q_OBJECT
public:
    TfrmConsDocumentacao(TDMOstravelt& dm, int iConversao_id, const QString& sNomeCnv, QWidget* parent = nullptr);
    ~TfrmConsDocumentacao() override;

    int iConv_id() const { return iConv_id_; }
    KbDatasetModel& modelo() const { return *modelo_; }

    void CarregarLista();
    void NovoDoc();
    void EditarDoc();
    void ExcluirDoc();
    void DocumentacaoPadrao();

private:
    // The grid's current row; -1 after the warning when the list is empty.
    int linhaAtual(const QString& avisoSemLinhas);
    void abrirEditor(int documentoId, const QString& titulo);

    std::unique_ptr<Ui::TfrmConsDocumentacao> ui_;
    int iConv_id_;
    KbDatasetModel* modelo_;
};
