#pragma once
// TfrmSelConversao ("Selecione a Conversão"): the project picker of step 4's "Copiar Tabela
// para Conversão...". It lists every project of the knowledge base (cdsQryConsConv) with
// a check column and copies the table link chosen in step 4, with its field mapping and
// hook scripts, into each checked project. One instance, kept by its caller and shown
// modally each time; every showing starts with nothing checked. GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <memory>

class GridView;
class QAbstractItemModel;
class QMenu;
namespace Ui {
class TfrmSelConversao;
}

class TfrmSelConversao : public TfrmComum {
    Q_OBJECT
public:
    explicit TfrmSelConversao(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmSelConversao() override;

    // The link to copy: the step's current row of cdsConvTabelas.
    void definirTabela(int tabelaId, const QString& tabelaDestino);

    GridView* grid() const;
    QAbstractItemModel* modelo() const;
    QMenu* popMenu() const { return popMenu_; }

    // "&Atualizar" (and every showing): reopens the list, every check off.
    void btnAtualizarClick();
    // "Marcar Todos" / "Desmarcar Todos".
    void MarcarTodasConversoes(bool marcar);
    // "&OK": copies the link into every checked project.
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<int> conversoesMarcadas() const;

    std::unique_ptr<Ui::TfrmSelConversao> ui_;
    QAbstractItemModel* modelo_ = nullptr;
    QMenu* popMenu_ = nullptr;
    int tabelaId_ = 0;
    QString tabelaDestino_;
};
