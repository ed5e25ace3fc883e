// TfrmExecuteScript (unit UfrmExecuteScript): saved SQL scripts of a project.
#include "editors/code/tfrm_execute_script.h"

#include "ui_tfrm_execute_script.h"

#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "common/repository/project_repository_query.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/memo_log.h"
#include "common/ui/silent_cancel.h"
#include "common/ui/uihooks.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/firebird_helpers.h"
#include "dbaccess/connection/module_connections.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/base/guarded_slot.h"
#include "editors/code/completion_source.h"
#include "editors/code/sql_editor.h"
#include "editors/project/tfrm_cad_variaveis.h"

#include <QAction>
#include <QMenu>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The run log of a script, written into the window's memo (GUI thread).
class MemoDoEditor : public MemoLog {
public:
    // The memo is not owned. In ExecutarScript this object lives on the stack only for the run
    // call, so the memo outlives it.
    explicit MemoDoEditor(QPlainTextEdit* memo) : memo_(memo) {}
    void adicionar(const QString& linha) override { memo_->appendPlainText(linha); }

private:
    QPlainTextEdit* memo_;
};

// Shared by Cancelar and reject, so both ways out ask the same question.
const QString kCancelar = QStringLiteral("Deseja realmente cancelar?");

}  // namespace

TfrmExecuteScript::TfrmExecuteScript(TDMOstravelt& dm, int AVeskConversaoId, const QString& ATipoBaseOrg,
                                     const QString& ATipoBaseDest, const QString& AListTabelasOrg,
                                     const QString& AListTabelasDest, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmExecuteScript>()), FVeskConversaoId(AVeskConversaoId),
      FTipoBaseOrg(ATipoBaseOrg), FTipoBaseDest(ATipoBaseDest), FListTabelasOrg(AListTabelasOrg),
      FListTabelasDest(AListTabelasDest)
{
    ui_->setupUi(this);
    ui_->SplitterScripts->setStretchFactor(1, 1);
    // The script list starts at 240 wide and only the editor side grows when the window is
    // resized.
    ui_->SplitterScripts->setSizes({240, 680});
    // The hint that stands in for the editor while no script is shown, the editor, the log.
    ui_->SplitterEditorLog->setStretchFactor(0, 1);
    ui_->SplitterEditorLog->setStretchFactor(1, 2);
    ui_->SplitterEditorLog->setStretchFactor(2, 1);
    ui_->SplitterEditorLog->setSizes({360, 360, 180});
    // The item data 1 and 2 are the values stored in LinhaScript::TYPE_CONECT. ExecutarScript and
    // mostrarLinha map between the two through them.
    ui_->cbbOrigemDest->addItem(QStringLiteral("Origem"), 1);
    ui_->cbbOrigemDest->addItem(QStringLiteral("Destino"), 2);
    ui_->cbbOrigemDest->setPlaceholderText(QStringLiteral("Origem/Destino"));
    // Index -1 shows the placeholder. ladoTexto is then empty, so CarregarPalavrasChaveScript does
    // nothing until a side is chosen.
    ui_->cbbOrigemDest->setCurrentIndex(-1);
    // The editor starts bound to the source side, before any script or side is picked.
    EditorScript()->ligar(dm, QStringLiteral("Origem"));
    EditorScript()->setTabWidth(4);

    // popMenuScript
    auto* tree = ui_->twListScript;
    auto* menuArvore = new QMenu(this);
    menuArvore->setObjectName(QStringLiteral("popMenuScript"));
    // Each item of the tree's menu is also a button under the tree: the same action.
    auto item = [this, tree, menuArvore](const char* nome, const QString& texto, const QKeySequence& tecla,
                                         QPushButton* botao, auto comando) {
        QAction* a = menuArvore->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(tecla);
        // Insert, F2 and Delete fire only while the tree has focus, so typing those keys in the
        // editor never creates or deletes a script.
        a->setShortcutContext(Qt::WidgetShortcut);
        tree->addAction(a);
        connect(a, &QAction::triggered, this, guarded(ui(), comando));
        connect(botao, &QPushButton::clicked, a, &QAction::trigger);
        // The button mirrors the action's enabled state, so disabling the action is enough to
        // disable both.
        connect(a, &QAction::changed, botao, [a, botao] { botao->setEnabled(a->isEnabled()); });
    };
    item("CriarScript1", QStringLiteral("&Criar Script"), QKeySequence(Qt::Key_Insert), ui_->btnCriarScript,
         [this] { CriarScript(); });
    item("AlterarNomeScript1", QStringLiteral("&Alterar Nome Script"), QKeySequence(Qt::Key_F2),
         ui_->btnAlterarNomeScript, [this] { AlterarNomeScript(); });
    item("ExcluirScript1", QStringLiteral("&Excluir Script"), QKeySequence(Qt::Key_Delete), ui_->btnExcluirScript,
         [this] { ExcluirScript(); });
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree, &QWidget::customContextMenuRequested, this,
            [tree, menuArvore](const QPoint& p) { menuArvore->popup(tree->viewport()->mapToGlobal(p)); });
    // Every change of the tree's current item goes through SelecionarScript, which first saves the
    // editor text into the script that was shown.
    connect(tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* atual) { runGuarded(ui(), [this, atual] { SelecionarScript(atual); }); });
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] { EditorScript()->setFocus(); });

    // popMenuExecScript: the editor's menu with "Executar Script" and "Variáveis de Entrada".
    QMenu* menuEditor = EditorScript()->menu();
    menuEditor->setObjectName(QStringLiteral("popMenuExecScript"));
    // The new actions are inserted before the editor's existing first action. If the menu is empty
    // the pointer is null and insertAction appends instead.
    QAction* primeira = menuEditor->actions().value(0);
    auto* executar = new QAction(QStringLiteral("Executar Script"), this);
    executar->setObjectName(QStringLiteral("ExecutarScript1"));
    executar->setShortcut(QKeySequence(Qt::Key_F9));
    // WidgetWithChildrenShortcut on pnScripts lets F9 and Ctrl+G work while the editor inside that
    // panel has focus.
    executar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ui_->pnScripts->addAction(executar);
    menuEditor->insertAction(primeira, executar);
    connect(executar, &QAction::triggered, this, guarded(ui(), [this] { ExecutarScript(); }));
    auto* variaveis = new QAction(QStringLiteral("Variáveis de Entrada"), this);
    variaveis->setObjectName(QStringLiteral("VariaveisdeEntrada1"));
    variaveis->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    variaveis->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ui_->pnScripts->addAction(variaveis);
    connect(variaveis, &QAction::triggered, this, guarded(ui(), [this] { abrirVariaveis(); }));
    menuEditor->insertAction(primeira, variaveis);
    menuEditor->insertSeparator(primeira);

    connect(ui_->btnExecutarScript, &QPushButton::clicked, this, guarded(ui(), [this] { ExecutarScript(); }));
    connect(ui_->btnLimparScript, &QPushButton::clicked, this, guarded(ui(), [this] { LimparScript(); }));
    connect(ui_->btnCancelar, &QPushButton::clicked, this, guarded(ui(), [this] { Cancelar(); }));
    connect(ui_->btnSalvarSair, &QPushButton::clicked, this, guarded(ui(), [this] {
                if (GravarScripts())
                    accept();
            }));
    connect(ui_->cbbOrigemDest, &QComboBox::currentIndexChanged, this, guarded(ui(), [this] {
                // carregando_ is set while mostrarLinha fills the combo. Without this check,
                // merely showing a script would count as a change to its side.
                if (carregando_ || atual_ < 0)
                    return;
                linhas_[atual_].TYPE_CONECT = ui_->cbbOrigemDest->currentData().toInt();
                alterado_ = true;
                CarregarPalavrasChaveScript();
            }));

    // Both panels stay hidden until a script is selected. CarregarScripts shows the editor panel
    // when it loads at least one row.
    ui_->pnScripts->hide();
    ui_->pnLogs->hide();
    runGuarded(ui(), [this] { CarregarScripts(); });
    atualizarDicas();
}

void TfrmExecuteScript::atualizarDicas()
{
    // The first step is said where the user looks: under an empty list, and in place of
    // the editor while no script is shown.
    ui_->lblListaVazia->setVisible(ui_->twListScript->topLevelItemCount() == 0);
    ui_->lblSemScript->setVisible(ui_->pnScripts->isHidden());
}

TfrmExecuteScript::~TfrmExecuteScript() = default;

SqlEditor* TfrmExecuteScript::EditorScript() const { return ui_->EditorScript; }

void TfrmExecuteScript::CarregarScripts()
{
    // Reloading discards every unsaved row, including new ones and ones marked for deletion.
    linhas_.clear();
    atual_ = -1;
    ui_->twListScript->clear();
    try {
        QSqlQuery q = ExecutarNaBase(dm().SQLConectionBaseOstravelt(),
                                     QStringLiteral("SELECT ES.VESK_EXEC_SCRIPT_ID, ES.VESK_CONVERSAO_ID, "
                                                    "ES.VESK_EXEC_SCRIPT_NAME, ES.VESK_EXEC_SCRIPT_TYPE_CONECT,"
                                                    "       ES.VESK_EXEC_SCRIPT_SQL"
                                                    " FROM VESK_EXEC_SCRIPT ES"
                                                    " WHERE ES.VESK_CONVERSAO_ID = ?"
                                                    " ORDER BY ES.VESK_EXEC_SCRIPT_NAME"),
                                     {FVeskConversaoId});
        while (ProximoRegistro(q)) {
            LinhaScript l;
            l.SCRIPT_ID = q.value(0).toInt();
            l.CONVERSAO_ID = q.value(1).toInt();
            l.SCRIPT_NAME = q.value(2).toString();
            l.TYPE_CONECT = q.value(3).toInt();
            l.SCRIPT = q.value(4).toString();
            // Rows read from the base are "S", so GravarScripts sends them as UPDATE.
            l.EXIST = QStringLiteral("S");
            linhas_.push_back(l);
            auto* no = new QTreeWidgetItem(ui_->twListScript, {l.SCRIPT_NAME});
            // The tree item keeps only the script id, and linhaDoId maps it back to the row. This
            // keeps tree items and linhas_ indexes apart after erasures.
            no->setData(0, Qt::UserRole, l.SCRIPT_ID);
        }
    } catch (const std::exception& e) {
        // If loading fails, the error is shown and the rows read before the failure stay listed.
        ui().mostrarErro(TextoErro(e));
    }
    if (!linhas_.empty()) {
        ui_->pnScripts->show();
        // Making the first item current fires currentItemChanged, which shows that script through
        // SelecionarScript.
        ui_->twListScript->setCurrentItem(ui_->twListScript->topLevelItem(0));
    }
    CarregarPalavrasChaveScript();
    atualizarDicas();
}

int TfrmExecuteScript::linhaDoId(int id) const
{
    // A linear search. It returns -1 when no row has the id, and mostrarLinha then clears the
    // editor.
    for (size_t i = 0; i < linhas_.size(); ++i)
        if (linhas_[i].SCRIPT_ID == id)
            return static_cast<int>(i);
    return -1;
}

QString TfrmExecuteScript::ladoTexto() const { return ui_->cbbOrigemDest->currentText(); }

// Copies the editor text into the shown row, and only when the editor reports a change. Every
// switch of atual_, deletion or save calls this first, or the typing would be lost.
void TfrmExecuteScript::postar()
{
    if (atual_ < 0 || !EditorScript()->isModified())
        return;
    linhas_[atual_].SCRIPT = EditorScript()->text();
    EditorScript()->setModified(false);
    alterado_ = true;
}

void TfrmExecuteScript::mostrarLinha(int indice)
{
    // The flag stays set across both the text and the combo update, so the combo's handler ignores
    // this programmatic change.
    carregando_ = true;
    atual_ = indice;
    const LinhaScript* l = indice >= 0 ? &linhas_[indice] : nullptr;
    EditorScript()->setText(l ? l->SCRIPT : QString());
    EditorScript()->setModified(false);
    // A row whose TYPE_CONECT is 0 finds no item, so the combo goes back to index -1 and the
    // placeholder.
    ui_->cbbOrigemDest->setCurrentIndex(l ? ui_->cbbOrigemDest->findData(l->TYPE_CONECT) : -1);
    carregando_ = false;
}

void TfrmExecuteScript::SelecionarScript(QTreeWidgetItem* item)
{
    // Runs while atual_ still points to the previous script, so its text is stored before the new
    // one replaces the editor's.
    postar();
    if (!item)
        return;
    mostrarLinha(linhaDoId(item->data(0, Qt::UserRole).toInt()));
    ui_->pnScripts->show();
    ui_->pnLogs->hide();
    atualizarDicas();
    CarregarPalavrasChaveScript();
}

void TfrmExecuteScript::CarregarPalavrasChaveScript()
{
    const QString lado = ladoTexto();
    // With no side chosen, ladoTexto is empty and the editor's keywords stay as they were.
    if (lado != QLatin1String("Origem") && lado != QLatin1String("Destino"))
        return;
    EditorScript()->ligar(dm(), lado);
    // The completion source of the chosen side is loaded with that side's table list.
    FonteCompletarSQL::doLado(dm(), lado)
        .carregar(QString(), lado == QLatin1String("Origem") ? FListTabelasOrg : FListTabelasDest, true);
}

void TfrmExecuteScript::CriarScript()
{
    postar();
    // The id is taken from the generator before the name is asked, so the suggested name carries
    // it, for example "Novo Script 12".
    const int id = static_cast<int>(GetNovoIdGenerator(QStringLiteral("GEN_VESK_EXEC_SCRIPT_ID"),
                                                       dm().SQLConectionBaseOstravelt()));
    const QString nome = ui().perguntarTexto(QStringLiteral("Informe o Nome do Novo Script."), QStringLiteral("Nome Script:"),
                                             QStringLiteral("Novo Script ") + QString::number(id))
                             .value_or(QString());
    // Cancelling the dialog or giving a blank name adds nothing.
    if (nome.trimmed().isEmpty())
        return;
    LinhaScript l;
    l.SCRIPT_ID = id;
    l.CONVERSAO_ID = FVeskConversaoId;
    l.SCRIPT_NAME = nome;
    // "N" rows are inserted on save. The new row starts with TYPE_CONECT 0 and empty text.
    l.EXIST = QStringLiteral("N");
    linhas_.push_back(l);
    alterado_ = true;
    auto* no = new QTreeWidgetItem(ui_->twListScript, {nome});
    no->setData(0, Qt::UserRole, id);
    // Selecting the new item runs SelecionarScript, which shows the empty row in the editor.
    ui_->twListScript->setCurrentItem(no);
    ui_->pnScripts->show();
    atualizarDicas();
    // What the user types next goes into the new script.
    EditorScript()->setFocus();
}

void TfrmExecuteScript::AlterarNomeScript()
{
    QTreeWidgetItem* no = ui_->twListScript->currentItem();
    if (!no || atual_ < 0)
        return;
    const QString nome = ui().perguntarTexto(QStringLiteral("Informe o Novo Nome do Script."), QStringLiteral("Nome Script:"),
                                             no->text(0))
                             .value_or(QString());
    // A name made only of spaces is refused. The name is stored as typed and trimmed only when
    // written.
    if (nome.trimmed().isEmpty())
        return;
    no->setText(0, nome);
    linhas_[atual_].SCRIPT_NAME = nome;
    alterado_ = true;
}

void TfrmExecuteScript::ExcluirScript()
{
    QTreeWidgetItem* no = ui_->twListScript->currentItem();
    if (!no || atual_ < 0) {
        ui().mostrarAviso(QStringLiteral("Selecione um item para excluí-lo."));
        return;
    }
    if (!ui().perguntar(QStringLiteral("Confirma a exclusão do Script selecionado?")))
        return;
    // Posts before the row may be erased, while atual_ still indexes it.
    postar();
    // A script never stored has nothing to delete: it is simply dropped.
    if (linhas_[atual_].EXIST == QLatin1String("N"))
        linhas_.erase(linhas_.begin() + atual_);
    else
        linhas_[atual_].EXIST = QStringLiteral("E");
    alterado_ = true;
    // Set before the tree item is removed, because erasing an "N" row shifts the indexes after it.
    atual_ = -1;
    {
        // Blocks currentItemChanged while the item is deleted, so no other script gets selected
        // and shown. The editor is left empty.
        const QSignalBlocker bloqueio(ui_->twListScript);
        delete no;
        ui_->twListScript->setCurrentItem(nullptr);
    }
    mostrarLinha(-1);
    ui_->pnScripts->hide();
    atualizarDicas();
}

void TfrmExecuteScript::abrirVariaveis()
{
    // The variables of the current project, both groups; the keywords hold their names.
    auto* janela = new TfrmCadVariaveis(dm(), 0, dm().contexto().snapshot().ConversaoAtualId, this);
    // The window deletes itself on close. It is opened window-modal with open(), so this method
    // returns at once.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // The variable names are part of the keywords, so they are reloaded whenever the variables
    // window closes.
    connect(janela, &QDialog::finished, this, guarded(ui(), [this] { CarregarPalavrasChaveScript(); }));
    janela->open();
}

void TfrmExecuteScript::LimparScript()
{
    EditorScript()->clear();
    ui_->pnLogs->hide();
}

void TfrmExecuteScript::ExecutarScript()
{
    // The side is the combo's data: 1 runs on the source connection, 2 on the target.
    const int lado = ui_->cbbOrigemDest->currentData().toInt();
    if (ui_->cbbOrigemDest->currentIndex() < 0 || lado == 0) {
        ui().mostrarAviso(QStringLiteral("Selecione o tipo base [Origem/Destino] para executar o Script."));
        ui_->cbbOrigemDest->setFocus();
        return;
    }
    // Runs the editor's current text, so unsaved edits are executed as typed.
    const QString script = EditorScript()->text();
    if (script.trimmed().isEmpty()) {
        ui().mostrarAviso(QStringLiteral("Não à Script para ser Executado."));
        // Unlike the side check, this check leaves by throwing CancelamentoSilencioso out of the
        // slot after the warning.
        throw CancelamentoSilencioso();
    }
    const std::optional<Layer> camada = GetClasseConexao(lado == 1 ? FTipoBaseOrg : FTipoBaseDest);
    // When GetClasseConexao gives no layer, conexao is null and is passed to the runner as null.
    DbConnection* conexao = camada ? &ConexaoDoModulo(dm(), *camada, lado == 1) : nullptr;
    if (!ui().perguntar(QStringLiteral("Confirma a Execução do Script?")))
        return;
    ui_->pnLogs->show();
    ui_->MemoOcorrencia->clear();
    MemoDoEditor memo(ui_->MemoOcorrencia);
    // The runner takes the connection in one of two argument positions: a Zeos connection goes in
    // the later one, any other in the third.
    const bool zeos = conexao && conexao->layer() == Layer::Zeos;
    // With no script shown the run gets an empty name.
    const QString nome = atual_ >= 0 ? linhas_[atual_].SCRIPT_NAME.trimmed() : QString();
    ExecutarScriptSQLLog(AmbienteDoModulo(dm()), script, zeos ? nullptr : conexao, {}, {}, true, true, &memo, nome,
                         zeos ? conexao : nullptr, true);
}

bool TfrmExecuteScript::GravarScripts()
{
    // Posts first, so the text in the editor is part of what is written.
    postar();
    const AmbienteScriptSQL ambiente = AmbienteDoModulo(dm());
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    // One type name per column of the INSERT, in its order. The UPDATE and DELETE pick entries
    // from this list to match their own parameter order.
    const QStringList tipos = {QStringLiteral("ftInteger"), QStringLiteral("ftInteger"), QStringLiteral("ftString"),
                               QStringLiteral("ftInteger"), QStringLiteral("ftMemo")};
    try {
        // The index moves only when a row stays. A deleted row is erased and the same index is
        // read again.
        for (size_t i = 0; i < linhas_.size();) {
            LinhaScript& l = linhas_[i];
            // Side 0 and an empty text are written as typed NULLs rather than as 0 and an empty
            // string.
            const QVariant lado = l.TYPE_CONECT ? QVariant(l.TYPE_CONECT) : QVariant(QMetaType::fromType<int>());
            const QVariant texto = l.SCRIPT.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(l.SCRIPT);
            bool ok = true;
            if (l.EXIST == QLatin1String("N")) {
                ok = ExecutarScriptSQLLog(
                    ambiente,
                    QStringLiteral("INSERT INTO VESK_EXEC_SCRIPT (VESK_EXEC_SCRIPT_ID, VESK_CONVERSAO_ID, "
                                   "VESK_EXEC_SCRIPT_NAME, VESK_EXEC_SCRIPT_TYPE_CONECT, VESK_EXEC_SCRIPT_SQL) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    &kb, tipos, {l.SCRIPT_ID, FVeskConversaoId, l.SCRIPT_NAME.trimmed(), lado, texto}, false, false,
                    nullptr, QString(), nullptr, false);
                if (ok)
                    l.EXIST = QStringLiteral("S");
            } else if (l.EXIST == QLatin1String("S")) {
                ok = ExecutarScriptSQLLog(ambiente,
                                          QStringLiteral("UPDATE VESK_EXEC_SCRIPT ES SET ES.VESK_EXEC_SCRIPT_NAME = ?, "
                                                         "ES.VESK_EXEC_SCRIPT_TYPE_CONECT = ?, "
                                                         "ES.VESK_EXEC_SCRIPT_SQL = ? "
                                                         "WHERE ES.VESK_EXEC_SCRIPT_ID = ?"),
                                          &kb, {tipos[2], tipos[3], tipos[4], tipos[0]},
                                          {l.SCRIPT_NAME.trimmed(), lado, texto, l.SCRIPT_ID}, false, false, nullptr,
                                          QString(), nullptr, false);
            } else if (l.EXIST == QLatin1String("E")) {
                ok = ExecutarScriptSQLLog(ambiente, QStringLiteral("DELETE FROM VESK_EXEC_SCRIPT WHERE VESK_EXEC_SCRIPT_ID = ?"),
                                          &kb, {tipos[0]}, {l.SCRIPT_ID}, false, false, nullptr, QString(), nullptr,
                                          false);
                if (ok) {
                    linhas_.erase(linhas_.begin() + static_cast<std::ptrdiff_t>(i));
                    // Keeps atual_ on the same row when a row before it is erased.
                    if (atual_ > static_cast<int>(i))
                        --atual_;
                    continue;
                }
            }
            // The runner has shown the failure; what is still unsaved stays in the window.
            if (!ok)
                return false;
            ++i;
        }
    } catch (const std::exception& e) {
        ui().mostrarErro(QStringLiteral("Ocorreu o Seguinte erro ao Gravar Script: ") + TextoErro(e));
        return false;
    }
    // Cleared only when every row was written.
    alterado_ = false;
    return true;
}

// Also counts editor text not yet posted into its row.
bool TfrmExecuteScript::alterado() const { return alterado_ || EditorScript()->isModified(); }

void TfrmExecuteScript::Cancelar()
{
    // Calls the base reject directly, so the question asked here is not asked a second time by the
    // override.
    if (ui().perguntar(kCancelar))
        QDialog::reject();
}

void TfrmExecuteScript::reject()
{
    // Without changes the window closes without asking.
    if (alterado() && !ui().perguntar(kCancelar))
        return;
    QDialog::reject();
}
