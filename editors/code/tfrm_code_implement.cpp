/*
 * Drives the editor for one conversion field's script, stored in VESK_CONVERSAO_CAMPOS. The
 * constructor builds the menus, shortcuts and history grid and wires the buttons. The first show
 * runs FormShow, which loads the code, the history dataset, the function tree and the completion
 * lists. CompilarCode checks for fMain and compiles through a script editor host. GravarCode
 * compiles, copies the previously stored code into VESK_CONVERSAO_CAMPOS_LOG, then updates the
 * code and its active flag. ExecutarPrevia runs the script over rows from the caller's
 * ClientDataSet. Tree actions open TfrmAuxCodeFunction and reload the tree and completion when it
 * closes; CompareSQL passes two history rows to TfrmCompareVesk.
 */
#include "editors/code/tfrm_code_implement.h"

#include "common/kb/kb_dataset_definitions.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/text/general_routines.h"
#include "common/ui/uihooks.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/kb_dataset_model.h"
#include "editors/code/pascal_editor.h"
#include "editors/code/script_editor_host.h"
#include "editors/code/tfrm_aux_code_function.h"
#include "editors/code/tfrm_compare_vesk.h"
#include "engine/script/script_dataset.h"
#include "engine/script/script_error.h"
#include "ui_tfrm_code_implement.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QToolTip>

namespace {
// The longest a preview round may run before it is stopped (an endless loop in the code).
constexpr qint64 kPrazoPreviaMs = 10000;
}  // namespace

TfrmCodeImplement::TfrmCodeImplement(TDMOstravelt& dm, int tableId, int campoId, int convId, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmCodeImplement>()), FTableId(tableId),
      FCampoId(campoId), FConvId(convId)
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    memo_ = std::make_unique<MemoTexto>(ui_->memLogsCode);
    // The template is kept as lines and rejoined with CRLF when the field has no stored code.
    FFunctionMain = GetCodePadrao().split(QStringLiteral("\r\n"));
    ui_->MemEditorCode->ligar(dm);
    ui_->MemEditorCode->setTabWidth(4);
    ui_->splFuncoes->setSizes({250, 750});
    ui_->splLogs->setSizes({430, 130});
    ui_->splHistorico->setSizes({300, 240});

    // The editor's menu: "Executar Code" (F9) and "Gravar Code" (Ctrl+Alt+C) before the shared items.
    QMenu* menu = ui_->MemEditorCode->menu();
    menu->setObjectName(QStringLiteral("pmConfiguracaoCode"));
    auto* executar = new QAction(QStringLiteral("Executar Code"), this);
    executar->setObjectName(QStringLiteral("ExecutarCode1"));
    executar->setShortcut(QKeySequence(Qt::Key_F9));
    auto* gravar = new QAction(QStringLiteral("Gravar Code"), this);
    gravar->setObjectName(QStringLiteral("GravarCode1"));
    gravar->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    // Both actions go before the first shared item, keeping the order Executar, then Gravar.
    menu->insertActions(menu->actions().value(0), {executar, gravar});
    // Adding the actions to the window with WindowShortcut lets F9 and Ctrl+Alt+C fire while focus
    // is anywhere in the window, not only while the editor's menu is open.
    for (QAction* a : {executar, gravar})
        a->setShortcutContext(Qt::WindowShortcut), addAction(a);

    // The button bar's menu: the clipboard copy of every compile.
    copiarClipboard_ = new QAction(QStringLiteral("Copiar Code Implement para Clipboard."), this);
    copiarClipboard_->setObjectName(QStringLiteral("CopiarCodeClipboard1"));
    // The checked state is read on every compile and preview and passed to the host as the
    // clipboard flag.
    copiarClipboard_->setCheckable(true);
    auto* menuBotoes = new QMenu(this);
    menuBotoes->addAction(copiarClipboard_);
    connect(ui_->pnlBotoes, &QWidget::customContextMenuRequested, this,
            [this, menuBotoes](const QPoint& p) { menuBotoes->popup(ui_->pnlBotoes->mapToGlobal(p)); });

    // The tree's menu.
    PopCreateFunction = new QMenu(this);
    PopCreateFunction->setObjectName(QStringLiteral("PopCreateFunction"));
    criarFuncao_ = PopCreateFunction->addAction(QStringLiteral("&Criar Função"));
    criarFuncao_->setObjectName(QStringLiteral("CriarFuncao1"));
    criarFuncao_->setShortcut(QKeySequence(Qt::Key_Insert));
    alterarFuncao_ = PopCreateFunction->addAction(QStringLiteral("&Alterar Função"));
    alterarFuncao_->setObjectName(QStringLiteral("AlterarFuncao1"));
    alterarFuncao_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    excluirFuncao_ = PopCreateFunction->addAction(QStringLiteral("&Excluir Função"));
    excluirFuncao_->setObjectName(QStringLiteral("ExcluirFuncao1"));
    excluirFuncao_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // WidgetShortcut limits Insert, Ctrl+A and Ctrl+Delete to when the tree has focus. The actions
    // are added to the tree below so those keys reach them there.
    for (QAction* a : {criarFuncao_, alterarFuncao_, excluirFuncao_})
        a->setShortcutContext(Qt::WidgetShortcut);
    ui_->twFuncoes->addActions({criarFuncao_, alterarFuncao_, excluirFuncao_});
    // Enablement is refreshed from the current item before popping up. The menu appears only when
    // noClicado marked that node with the comMenu property.
    connect(ui_->twFuncoes, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        noClicado(ui_->twFuncoes->currentItem());
        if (ui_->twFuncoes->property("comMenu").toBool())
            PopCreateFunction->popup(ui_->twFuncoes->viewport()->mapToGlobal(p));
    });

    // The history grid and its menu.
    historico_ = new KbDatasetModel(dm.datasets().cdsQueryHistoricoCode(), this);
    // Column names pair by position with the header captions.
    historico_->setColumns({QStringLiteral("VESK_CONVERSAO_CAMPOS_LOG_CODE"), QStringLiteral("VESK_ESTACAO_ALTERACAO"),
                            QStringLiteral("VESK_CONVERSAO_DATA_HORA_LOG")},
                           {QStringLiteral("Code"), QStringLiteral("Alterado por (Estação/IP)"),
                            QStringLiteral("Data/Hora Histórico")});
    ui_->grdHistorico->setSourceModel(historico_);
    auto* compare = new QAction(QStringLiteral("Compare SQL"), this);
    compare->setObjectName(QStringLiteral("CompareSQL1"));
    compare->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    compare->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ui_->tbsHistorico->addAction(compare);
    auto* menuHistorico = new QMenu(this);
    menuHistorico->addAction(compare);
    connect(ui_->grdHistorico, &QWidget::customContextMenuRequested, this, [this, menuHistorico](const QPoint& p) {
        menuHistorico->popup(ui_->grdHistorico->viewport()->mapToGlobal(p));
    });
    // A row of -1, meaning no current row, clears the preview memo.
    connect(ui_->grdHistorico, &GridView::currentSourceRowChanged, this, [this](int linha) {
        ui_->memCodeHistorico->setPlainText(
            linha < 0 ? QString()
                      : historico_->dataset().valor(linha, QStringLiteral("VESK_CONVERSAO_CAMPOS_LOG_CODE")).toString());
    });

    UiHooks& h = ui();
    connect(ui_->btnCompilarGatilho, &QAbstractButton::clicked, this, guarded(h, [this] {
                // The save uses the checkbox state. Clearing the modified flag afterwards keeps
                // reject() from asking about changes that are already stored.
                if (GravarCode(FCampoId, ui_->chkAtivo->isChecked())) {
                    memo_->adicionar(QStringLiteral("Saved Successfully"));
                    ui_->MemEditorCode->setModified(false);
                }
            }));
    // The menu shortcut clicks the button, so both paths share the same guarded handler.
    connect(gravar, &QAction::triggered, ui_->btnCompilarGatilho, &QAbstractButton::click);
    connect(ui_->btnExecutar, &QAbstractButton::clicked, this, guarded(h, [this] { ExecutarPrevia(); }));
    connect(executar, &QAction::triggered, ui_->btnExecutar, &QAbstractButton::click);
    // The dialog closes as Accepted only when the save succeeded; on failure it stays open with
    // the logs.
    connect(ui_->btnGravar, &QAbstractButton::clicked, this, guarded(h, [this] {
                if (GravarCode(FCampoId, ui_->chkAtivo->isChecked()))
                    done(QDialog::Accepted);
            }));
    connect(ui_->btnCancelar, &QAbstractButton::clicked, this, [this] { done(QDialog::Rejected); });
    // Clicking a node and pressing F1 on the tree both show that node's help.
    connect(ui_->twFuncoes, &QTreeWidget::itemClicked, this, guarded(h, [this] { MostrarHelpFuncao(); }));
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), ui_->twFuncoes, nullptr, nullptr, Qt::WidgetShortcut);
    connect(f1, &QShortcut::activated, this, guarded(h, [this] { MostrarHelpFuncao(); }));
    connect(criarFuncao_, &QAction::triggered, this, guarded(h, [this] { CriarFuncao(); }));
    connect(alterarFuncao_, &QAction::triggered, this, guarded(h, [this] { AlterarFuncao(); }));
    connect(excluirFuncao_, &QAction::triggered, this, guarded(h, [this] { ExcluirFuncao(); }));
    connect(compare, &QAction::triggered, this, guarded(h, [this] { CompareSQL(); }));
}

TfrmCodeImplement::~TfrmCodeImplement() = default;

PascalEditor* TfrmCodeImplement::editor() const
{
    return ui_->MemEditorCode;
}

QString TfrmCodeImplement::GetCodePadrao()
{
    return QStringLiteral("{Função Ponto de Entrada e Retorno Ostravelt}\r\n"
                          "function fMain(_AValue: Variant):Variant;\r\n"
                          "begin\r\n"
                          "  {Implemente seu código aqui}\r\n"
                          "  Result := _AValue;\r\n"
                          "end;");
}

// The page is reset to the code tab first. The code loads before the history, so the history shows
// versions from before the current text.
void TfrmCodeImplement::FormShow()
{
    ui_->pgcCode->setCurrentWidget(ui_->tbsCode);
    CarregarCode();
    CarregarHistorico();
    recarregarFuncoes();
    CarregarAutoCompletar();
}

void TfrmCodeImplement::CarregarCode()
{
    QSqlQuery q(dm().SQLConectionBaseOstravelt().database());
    q.prepare(QStringLiteral("SELECT FC.VESK_CONVERSAO_CAMPOS_ID, FC.VESK_CONVERSAO_CAMPOS_CODE_ATV, "
                             "FC.VESK_CONVERSAO_CAMPOS_CODE, FC.VESK_CONVERSAO_CAMPO_ORIGEM, FC.VESK_CONVERSAO_CAMPO_DESTINO "
                             "FROM VESK_CONVERSAO_CAMPOS FC WHERE FC.VESK_CONVERSAO_CAMPOS_ID = :VESK_CONVERSAO_CAMPOS_ID"));
    q.bindValue(QStringLiteral(":VESK_CONVERSAO_CAMPOS_ID"), FCampoId);
    if (!q.exec())
        throw DbConnectionError(q.lastError().text().toStdString());
    // The title shows the destination column, result column 4, or empty brackets when no row
    // matches.
    const bool achou = q.next();
    setWindowTitle(QStringLiteral("Code Implementation Field [") + (achou ? q.value(4).toString() : QString()) +
                   QLatin1Char(']'));
    const QString codigo = achou ? q.value(2).toString() : QString();
    // Stored code keeps its active flag: any value except "N", including NULL, leaves it active. A
    // field without code gets the fMain template and starts active.
    if (!codigo.isEmpty()) {
        ui_->MemEditorCode->setText(codigo);
        ui_->chkAtivo->setChecked(q.value(1).toString() != QLatin1String("N"));
    } else {
        ui_->MemEditorCode->setText(FFunctionMain.join(QStringLiteral("\r\n")));
        ui_->chkAtivo->setChecked(true);
    }
    ui_->MemEditorCode->setModified(false);
}

void TfrmCodeImplement::CarregarHistorico()
{
    KbDataset& ds = historico_->dataset();
    // The dataset is closed before the parameter changes so that abrir runs the query again for
    // this field.
    ds.fechar();
    ds.setParametro(QStringLiteral("VESK_CONVERSAO_CAMPOS_ID"), FCampoId);
    ds.abrir(dm().SQLConectionBaseOstravelt());
    ui_->grdHistorico->bestFitAll();
}

void TfrmCodeImplement::recarregarFuncoes()
{
    CarregarArvoreFuncoes(*ui_->twFuncoes, dm(), FConvId);
    ui_->twFuncoes->expandAll();
}

void TfrmCodeImplement::CarregarAutoCompletar()
{
    // Completion receives the caller-filled source column list, so ListFieldsSource must be set
    // before the first show.
    ui_->MemEditorCode->fonte()->carregar(&FListFieldsSource, FConvId);
}

void TfrmCodeImplement::noClicado(QTreeWidgetItem* no)
{
    // The menu is offered only on nodes at level 2 or deeper whose parent's data is at least
    // NoMine. Alterar and Excluir are enabled only for level-3 nodes under such a parent.
    const bool comMenu = no && NivelNo(no) >= 2 && DadoNo(no->parent()) >= NoMine;
    ui_->twFuncoes->setProperty("comMenu", comMenu);
    const bool funcao = comMenu && NivelNo(no) == 3;
    alterarFuncao_->setEnabled(funcao);
    excluirFuncao_->setEnabled(funcao);
}

void TfrmCodeImplement::MostrarHelpFuncao()
{
    QTreeWidgetItem* no = ui_->twFuncoes->currentItem();
    noClicado(no);
    // The help is looked up from the node's visible text; with no current item an empty name is
    // passed.
    ui_->twFuncoes->setToolTip(HelpFuncaoScript(no ? no->text(0) : QString()));
}

bool TfrmCodeImplement::CompilarCode()
{
    ui_->memLogsCode->clear();
    const QString texto = ui_->MemEditorCode->text();
    // This is a case-insensitive substring test done before building a host, so any occurrence
    // passes, even in a comment or a longer name.
    if (!texto.toUpper().contains(QLatin1String("FMAIN"))) {
        memo_->adicionar(QStringLiteral("Function fMain not found."));
        return false;
    }
    // Function id 0 and IdCompilarCode set this host up for the field's code rather than a user
    // function.
    const auto host = NovoScriptEditor(dm(), memo_.get(), FConvId, 0, IdCompilarCode);
    host->setClipboardSink([](const QString& t) { QGuiApplication::clipboard()->setText(t); });
    const bool compilou = host->Compile(texto, true, copiarClipboard_->isChecked());
    if (!compilou)
        MarcarErroCompilacao(*ui_->MemEditorCode, host->LastCompileMessages());
    return compilou;
}

bool TfrmCodeImplement::GravarCode(int campoId, bool ativo)
{
    // A failed compile blocks the save only while the code is marked active. Inactive code is
    // saved even when it does not compile, though the compile still runs and fills the logs.
    if (!CompilarCode() && ativo) {
        ui().mostrarAviso(QStringLiteral("Erro ao compilar Code. Verifique os logs. Não será possível Salvar as "
                                         "alterações até a correção do Code."));
        return false;
    }
    const QString texto = ui_->MemEditorCode->text();
    // Blank or whitespace-only code is always stored as inactive ('N'), whatever the checkbox
    // says.
    const bool gravarAtivo = ativo && !texto.trimmed().isEmpty();
    // The history is written before the update so that it can read the version still in the table.
    GravarHistoricoCode(campoId);
    return ExecutarScriptSQL(AmbienteDoModulo(dm()),
                             QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPOS_CODE_ATV = '%1',     "
                                            "VESK_CONVERSAO_CAMPOS_CODE = :VESK_CONVERSAO_CAMPOS_CODE WHERE "
                                            "VESK_CONVERSAO_CAMPOS_ID = %2; ")
                                 .arg(gravarAtivo ? QStringLiteral("S") : QStringLiteral("N"))
                                 .arg(campoId),
                             &dm().SQLConectionBaseOstravelt(), {QStringLiteral("ftMemo")}, {texto}, false, false,
                             nullptr, QString(), nullptr, false, true);
}

void TfrmCodeImplement::GravarHistoricoCode(int campoId)
{
    QSqlQuery q(dm().SQLConectionBaseOstravelt().database());
    q.prepare(QStringLiteral("SELECT FCC.VESK_CONVERSAO_CAMPOS_CODE FROM VESK_CONVERSAO_CAMPOS FCC "
                             "WHERE FCC.VESK_CONVERSAO_CAMPOS_ID = :VESK_CONVERSAO_CAMPOS_ID"));
    q.bindValue(QStringLiteral(":VESK_CONVERSAO_CAMPOS_ID"), campoId);
    if (!q.exec())
        throw DbConnectionError(q.lastError().text().toStdString());
    const QString anterior = q.next() ? q.value(0).toString() : QString();
    // Ends the read before ExecutarScriptSQL runs its own statement on the same connection.
    q.finish();
    // Nothing is logged when there was no stored code or when it equals the editor text. For
    // example, saving twice without edits adds one history row at most.
    if (anterior.isEmpty() || anterior == ui_->MemEditorCode->text())
        return;
    // The station is the computer name, plus " - " and the local IP when one is found, cut to 200
    // characters below.
    QString estacao = GetNomeComputador().trimmed();
    const QString ip = GetIPLocal().trimmed();
    if (!ip.isEmpty())
        estacao += QStringLiteral(" - ") + ip;
    // The station goes as a parameter too: a host name is not ours to trust inside SQL text.
    ExecutarScriptSQL(AmbienteDoModulo(dm()),
                      QStringLiteral("INSERT INTO VESK_CONVERSAO_CAMPOS_LOG (VESK_CONVERSAO_CAMPOS_ID, "
                                     "VESK_CONVERSAO_CAMPOS_LOG_CODE, VESK_CONVERSAO_DATA_HORA_LOG, VESK_ESTACAO_ALTERACAO) "
                                     "VALUES (%1, :VESK_CONVERSAO_CAMPOS_LOG_CODE, CURRENT_TIMESTAMP, :VESK_ESTACAO_ALTERACAO)")
                          .arg(campoId),
                      &dm().SQLConectionBaseOstravelt(), {QStringLiteral("ftMemo"), QStringLiteral("ftString")},
                      {anterior, estacao.left(200)}, false, false, nullptr, QString(), nullptr, false, true);
    // The grid is reloaded so that the new history row appears at once.
    CarregarHistorico();
}

void TfrmCodeImplement::ExecutarPrevia()
{
    const auto host = NovoScriptEditor(dm(), memo_.get(), FConvId, 0, IdPreviaCode);
    // Each round is stopped after 10 seconds.
    host->setTimeLimitMs(kPrazoPreviaMs);
    host->setClipboardSink([](const QString& t) { QGuiApplication::clipboard()->setText(t); });
    bool numero = false;
    // Text that is not a number gives 0 rounds, so only the log is cleared and nothing runs.
    const int rodadas = ui_->SpEditFisrtPrevia->text().toInt(&numero);
    const int n = numero ? rodadas : 0;
    ui_->memLogsCode->clear();
    // ClientDataSet is called only when the caller set it and at least one round is asked for;
    // otherwise every round gets an empty record.
    const std::vector<QSqlRecord> linhas = ClientDataSet && n > 0 ? ClientDataSet(n) : std::vector<QSqlRecord>();
    RecordDataSet registro;
    const QString texto = ui_->MemEditorCode->text();
    for (int rodada = 1; rodada <= n; ++rodada) {
        // With fewer source rows than rounds, the last row is tried again.
        const QSqlRecord linha = linhas.empty() ? QSqlRecord() : linhas[std::min<size_t>(rodada - 1, linhas.size() - 1)];
        // The host is cleared and the record rebound on every round, so one round's state does not
        // reach the next.
        host->Clear();
        registro.setRecord(linha);
        host->setDataSet(&registro);
        host->Run(texto, true, copiarClipboard_->isChecked());
        QVariant valor;
        // fMain receives the field's source column value when FieldName names a column of the row,
        // and Null otherwise.
        if (!FieldName.isEmpty() && linha.indexOf(FieldName) >= 0)
            valor = ValorCampoParaScript(linha.field(FieldName));
        else
            valor = QVariant::fromValue(nullptr);
        memo_->adicionar(QStringLiteral("--------------------------------Resultado(%1)--------------------------------")
                             .arg(rodada));
        try {
            // Only ScriptError is caught here, and it is logged with the value and the error
            // location. Any other exception ends the loop and reaches the guarded slot.
            host->GetValueMain(valor, true);
        } catch (const script::ScriptError& e) {
            memo_->adicionar(QStringLiteral("Value: ") + host->VarToStr(valor));
            memo_->adicionar(QStringLiteral("Erro: ") + e.texto() + QLatin1Char(' ') + host->LocalDoErro(e));
        }
        // A blank line separates one round's output from the next.
        memo_->adicionar(QString());
    }
}

void TfrmCodeImplement::abrirFuncao(int modo, int functionId, int tipo, int projeto)
{
    // The int mode is cast back to the enum; 0 means create and 1 means edit.
    auto* janela = new TfrmAuxCodeFunction(dm(), static_cast<TTypeActionFunc>(modo), functionId, tipo, projeto, this);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // The tree and completion reload however the dialog ends, accepted or cancelled.
    connect(janela, &QDialog::finished, this, [this] {
        runGuarded(ui(), [this] {
            recarregarFuncoes();
            CarregarAutoCompletar();
        });
    });
    // open() shows the dialog window-modally without blocking, so reloading depends on the
    // finished signal.
    janela->open();
}

void TfrmCodeImplement::CriarFuncao()
{
    QTreeWidgetItem* no = ui_->twFuncoes->currentItem();
    int tipo = 0;
    int projeto = 0;
    // Walks from the current node up to the root looking for a level-2 node. NoPublic gives kind 1
    // with no project, NoPrivate gives kind 2 in this project, and neither leaves kind 0.
    for (QTreeWidgetItem* n = no; n; n = n->parent()) {
        if (NivelNo(n) != 2)
            continue;
        if (DadoNo(n) == NoPublic)
            tipo = 1;
        else if (DadoNo(n) == NoPrivate)
            tipo = 2, projeto = FConvId;
    }
    // Id 0 is passed because create mode draws its own id.
    abrirFuncao(static_cast<int>(TTypeActionFunc::taCreate), 0, tipo, projeto);
}

void TfrmCodeImplement::AlterarFuncao()
{
    QTreeWidgetItem* no = ui_->twFuncoes->currentItem();
    if (NivelNo(no) != 3)
        return;
    // Edit passes the node's data as the function id. The kind 0 here affects only the dialog's
    // title, since its UPDATE does not write the kind.
    abrirFuncao(static_cast<int>(TTypeActionFunc::taEdit), DadoNo(no), 0, FConvId);
}

void TfrmCodeImplement::ExcluirFuncao()
{
    QTreeWidgetItem* no = ui_->twFuncoes->currentItem();
    if (NivelNo(no) != 3)
        return;
    if (!ui().perguntar(QStringLiteral("Atenção a exclusão da Função poderá gerar erros em seu code. Deseja Realmente "
                                       "Excluir a Função (") +
                        no->text(0).trimmed() + QStringLiteral(") Selecionada?")))
        return;
    // The tree node is removed only when the DELETE succeeded.
    if (ExecutarScriptSQL(AmbienteDoModulo(dm()),
                          QStringLiteral("DELETE FROM VESK_FUNCOES WHERE VESK_FUNCOES_ID = %1;").arg(DadoNo(no)),
                          &dm().SQLConectionBaseOstravelt(), {}, {}, false, false, nullptr, QString(), nullptr, false,
                          true))
        delete no;
}

void TfrmCodeImplement::CompareSQL()
{
    QList<int> linhas;
    // Selected grid rows are mapped through the proxy to dataset rows, so sorting or filtering in
    // the grid does not change which versions are compared.
    for (const QModelIndex& i : ui_->grdHistorico->selectionModel()->selectedRows())
        linhas << ui_->grdHistorico->proxy().mapToSource(i).row();
    if (linhas.size() != 2) {
        ui().mostrarAviso(QStringLiteral("Selecione somente 2 Registros para fazer o Compare"));
        return;
    }
    // Sorting puts the lower dataset row on the "SQL 1" side.
    std::sort(linhas.begin(), linhas.end());
    const KbDataset& ds = historico_->dataset();
    // The fields are set before open() because the compare window reads them in its FormShow on
    // first show.
    auto* compare = new TfrmCompareVesk(dm(), this);
    compare->_sourceName1 = QStringLiteral("SQL 1");
    compare->_sourceName2 = QStringLiteral("SQL 2");
    compare->_sourceCode1 = ds.valor(linhas[0], QStringLiteral("VESK_CONVERSAO_CAMPOS_LOG_CODE")).toString();
    compare->_sourceCode2 = ds.valor(linhas[1], QStringLiteral("VESK_CONVERSAO_CAMPOS_LOG_CODE")).toString();
    compare->open();
}

void TfrmCodeImplement::showEvent(QShowEvent* event)
{
    TfrmComum::showEvent(event);
    if (!mostrado_) {
        mostrado_ = true;
        // Loading runs once, on the first show, so the window's size and layout are ready; later
        // shows do nothing.
        runGuarded(ui(), [this] { FormShow(); });
    }
}

void TfrmCodeImplement::reject()
{
    // Escape and the close box ask before discarding edits; answering no keeps the window open.
    if (ui_->MemEditorCode->isModified() &&
        !ui().perguntar(QStringLiteral("Atenção houve modificações em seu Código. Deseja realmente sair?")))
        return;
    TfrmComum::reject();
}
