#pragma once
// TfrmAnotacoesTabelas ("Anotações"): the one window of the program that shows table notes
// and the reports built from them, chosen by its tag: 0 edits the notes of one table, 1
// shows the notes of all the project's tables, 2 the elapsed-time report of their last
// runs, 3 the validations report its caller built. There is one instance for the whole
// program (instancia()), kept between uses; each use empties it first.
//
// Only tag 0 writes: OK stores the notes when they were changed, and a failed save keeps
// the window open with the text, so nothing typed is lost. The reports (tags 1 to 3) are
// read-only; they print and export like any rich text. GUI thread only.
#include "desktop/base/tfrm_comum.h"

#include <QList>
#include <memory>

class QTextEdit;
class RichTextEditor;
namespace Ui {
class TfrmAnotacoesTabelas;
}

class TfrmAnotacoesTabelas : public TfrmComum {
    Q_OBJECT
public:
    TfrmAnotacoesTabelas(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmAnotacoesTabelas() override;

    // frmAnotacoesTabelas: the program's instance, created by its first caller.
    static TfrmAnotacoesTabelas& instancia(TDMOstravelt& dm, QWidget* chamador);

    int tag() const { return tag_; }
    RichTextEditor* editor() const { return editor_; }
    QTextEdit* DbRichEditAnotacoesTabelas() const;

    // Each fills the window for its tag and shows it modally (open()).
    // Tag 0: the notes of one table (its id and target name).
    void AbrirAnotacoesTabela(int tabelaId, const QString& tabelaDestino);
    // Tag 1: the notes of the tables with these ids, one after another.
    void AbrirTodasAnotacoes(const QList<int>& tabelasIds);
    // Tag 2: the elapsed-time report of these tables (in this order) and of the project.
    void AbrirTemposDecorridos(const QList<int>& tabelasIds, int conversaoId);
    // Tag 3: the validations report, as ExecutarValidacoes built it.
    void AbrirRelatorioValidacoes(const QString& rtf);

    // The ids of the rows of cdsConvTabelas, in the dataset's order (tags 1 and 2).
    static QList<int> idsTabelasConversao(TDMOstravelt& dm);

    // CarregarAnotacoes: empties the editor and inserts the tables' notes.
    void CarregarAnotacoes(const QList<int>& tabelasIds);
    // GravarAnotacoes: stores the editor's text as the current table's notes when it was
    // changed; false (after showing the error) when the knowledge base refused it.
    bool GravarAnotacoes();

public slots:
    // Cancelar and Esc: closes without saving, the editor emptied.
    void reject() override;

private:
    void prepararUso(int tag, const QString& titulo);
    void inserirRtf(const QString& rtf);
    void btnOKClick();

    std::unique_ptr<Ui::TfrmAnotacoesTabelas> ui_;
    RichTextEditor* editor_;
    int tag_ = 0;
    int tabelaId_ = 0;
};
