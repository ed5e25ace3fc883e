#pragma once
// TfrmDicionarioDados: the data-dictionary entry of one target table, shared by every
// project that has a table of that name. Page "Comentários Tabela" edits the table's
// comment (rich text); page "Comentários Campos" lists the live table's columns,
// synchronised into the entry when the page is entered, with a plain-text comment each.
// OK saves what was changed (the table comment, then the column comments; a failure of
// the column comments keeps the window open); Cancelar and Esc leave without saving.
// The window always reads the target side. GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <memory>

class ModeloItensDicionario;
class QMenu;
class QTextEdit;
class RichTextEditor;
namespace Ui {
class TfrmDicionarioDados;
}

class TfrmDicionarioDados : public TfrmComum {
    Q_OBJECT
public:
    // _ATabela may be a table-list line ("CLIENTES(12)"): its name is used. The side is
    // not used: the target is always read.
    TfrmDicionarioDados(TDMOstravelt& dm, const QString& _ATabela, const QString& _ATipoBaseOrgDest,
                        QWidget* parent = nullptr);
    ~TfrmDicionarioDados() override;

    const QString& tabela() const { return FTabela; }
    RichTextEditor* editor() const { return editor_; }
    ModeloItensDicionario& itens() const { return *itens_; }
    QMenu* menuGrade() const { return menuGrade_; }

    // CarregarComentarioTabela / SalvarComentarioTabela (the latter reports its own error
    // and returns false).
    void CarregarComentarioTabela();
    bool SalvarComentarioTabela();
    // Entering "Comentários Campos": entry, synchronisation, grid.
    void AbrirComentariosCampos();
    // SalvarComentariosCampos: false after showing the error.
    bool SalvarComentariosCampos();
    // "&Reaproveitar Comentários".
    void ReaproveitarComentarios();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void paginaAlterada(int pagina);
    void deixarComentariosCampos();
    void confirmarEdicaoGrade();
    void btnOKClick();
    void abrirTesteIntegracao();

    std::unique_ptr<Ui::TfrmDicionarioDados> ui_;
    QString FTabela;
    // A comment changed since the grid was loaded or the page was left (the question).
    bool FModifReg = false;
    // A comment changed since the grid was loaded or saved (what OK saves).
    bool comentariosPendentes_ = false;
    int paginaAtual_ = 0;
    RichTextEditor* editor_;
    ModeloItensDicionario* itens_;
    QMenu* menuGrade_;
};
