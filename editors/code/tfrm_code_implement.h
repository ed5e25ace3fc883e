#pragma once
// TfrmCodeImplement ("Code Implement"): the editor of one target field's code, a Pascal
// script whose fMain receives the value the conversion built for the field and returns
// the value to write. The user writes it with colours, completion and call hints, browses
// the script and user functions with their help (and creates, edits or deletes user
// functions through TfrmAuxCodeFunction), compiles it, tries it on the first rows of the
// table's source data, saves it (the replaced version goes to the history with the
// workstation) and compares two saved versions (TfrmCompareVesk). The step-4 field
// mapping creates it for the selected field, fills ListFieldsSource, ClientDataSet and
// FieldName, and open()s it.
#include "desktop/base/tfrm_comum.h"

#include <QSqlRecord>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class KbDatasetModel;
class MemoTexto;
class PascalEditor;
class QAction;
class QMenu;
class QTreeWidgetItem;
class TfrmAuxCodeFunction;
namespace Ui {
class TfrmCodeImplement;
}

class TfrmCodeImplement : public TfrmComum {
    Q_OBJECT
public:
    TfrmCodeImplement(TDMOstravelt& dm, int tableId, int campoId, int convId, QWidget* parent = nullptr);
    ~TfrmCodeImplement() override;

    // Set by the caller before showing: the source columns (completion), the first rows
    // of the table's source data (asked for the number of preview rounds) and the field's
    // source column (empty: the preview hands fMain Null).
    QStringList& ListFieldsSource() { return FListFieldsSource; }
    std::function<std::vector<QSqlRecord>(int primeiros)> ClientDataSet;
    QString FieldName;

    // FormShow: the code, the history, the function tree and the completion lists.
    void FormShow();
    bool CompilarCode();
    bool GravarCode(int campoId, bool ativo);
    void ExecutarPrevia();
    void MostrarHelpFuncao();
    void CriarFuncao();
    void AlterarFuncao();
    void ExcluirFuncao();
    void CompareSQL();
    static QString GetCodePadrao();

    PascalEditor* editor() const;
    QAction* acaoClipboard() const { return copiarClipboard_; }
    QMenu* menuArvore() const { return PopCreateFunction; }
    KbDatasetModel& modeloHistorico() const { return *historico_; }

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void CarregarCode();
    void CarregarHistorico();
    void recarregarFuncoes();
    void CarregarAutoCompletar();
    void GravarHistoricoCode(int campoId);
    void abrirFuncao(int modo, int functionId, int tipo, int projeto);
    void noClicado(QTreeWidgetItem* no);

    std::unique_ptr<Ui::TfrmCodeImplement> ui_;
    std::unique_ptr<MemoTexto> memo_;
    int FTableId;
    int FCampoId;
    int FConvId;
    QStringList FFunctionMain;
    QStringList FListFieldsSource;
    KbDatasetModel* historico_;
    QMenu* PopCreateFunction;
    QAction* criarFuncao_;
    QAction* alterarFuncao_;
    QAction* excluirFuncao_;
    QAction* copiarClipboard_;
    bool mostrado_ = false;
};
