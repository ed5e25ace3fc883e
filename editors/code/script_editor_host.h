#pragma once
// What the field-code and user-function editors share around the script layer: the
// script object of one editor action, prepared with the wizard's connections of the data
// module; the output memo it writes to; the function tree and each function's help.
#include "common/ui/memo_log.h"
#include "engine/script/code_implement.h"

#include <QPointer>
#include <QString>
#include <memory>

class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TDMOstravelt;

// The numbers of the editors' script objects ("CodeImplement" + number).
enum IdScriptEditor { IdVerificarFuncao = 1, IdCompilarCode = 2, IdListaFuncoes = 3, IdPreviaCode = 10 };

// A fresh script object of the application for one action: the knowledge base, the run
// context's kinds and the six wizard connections. Raises what TCodeImplement raises.
std::unique_ptr<TCodeImplement> NovoScriptEditor(TDMOstravelt& dm, MemoLog* memo, int convId, int functionId,
                                                 int idConexao);

// A read-only text box as a log memo.
class MemoTexto : public MemoLog {
public:
    explicit MemoTexto(QPlainTextEdit* memo) : memo_(memo) {}
    void adicionar(const QString& linha) override;

private:
    QPointer<QPlainTextEdit> memo_;
};

// Puts the caret, and the error marker, at the first message that is placed in the
// editor's own text ("(line:column)"); the marker of an earlier compile goes first.
class PascalEditor;
void MarcarErroCompilacao(PascalEditor& editor, const QStringList& mensagens);

// The data of the tree's fixed nodes.
enum NoArvoreFuncoes { NoFunction = 0, NoOwner = 1, NoMine = 2, NoPublic = 3, NoPrivate = 4 };

// CarregarArvoreFuncoes: "Function" with "Owner" (the script functions) and "Mine"
// ("Public", "Private": the user functions the project sees, by name).
void CarregarArvoreFuncoes(QTreeWidget& arvore, TDMOstravelt& dm, int convId);
// The data slot of a node (its user function's id at level 3).
int DadoNo(const QTreeWidgetItem* no);
int NivelNo(const QTreeWidgetItem* no);

// The help text of a node's function (lines joined by CR); the hint to pick one otherwise.
QString HelpFuncaoScript(const QString& nome);
