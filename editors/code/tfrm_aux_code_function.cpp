/*
 * Edits one stored user function in VESK_FUNCOES and saves it only after it compiles. In create
 * mode the constructor takes a fresh id from GetNovoIdGenerator and seeds a template function. In
 * edit mode it loads the stored code by id. The first show loads the editor's completion for the
 * project. Both buttons call GravarFuncao, which runs CompilarFuncao through a script editor host
 * to get the function's name and header. It then inserts or updates the row. Only btnGravar closes
 * the dialog, and only after a successful save.
 */
#include "editors/code/tfrm_aux_code_function.h"

#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "dbaccess/connection/firebird_helpers.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/base/guarded_slot.h"
#include "editors/code/pascal_editor.h"
#include "editors/code/script_editor_host.h"
#include "ui_tfrm_aux_code_function.h"

#include <QMenu>
#include <QSqlError>
#include <QSqlQuery>

TfrmAuxCodeFunction::TfrmAuxCodeFunction(TDMOstravelt& dm, TTypeActionFunc modo, int functionId, int tipo,
                                         int convId, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmAuxCodeFunction>()), FFunctionId(functionId),
      FTypeActionFunc(modo), FFuncPrivPub(tipo), FVeskConvId(convId)
{
    ui_->setupUi(this);
    memo_ = std::make_unique<MemoTexto>(ui_->memLogsCode);
    ui_->MemEditorCode->ligar(dm);
    ui_->MemEditorCode->setTabWidth(4);
    ui_->splLogs->setSizes({400, 110});
    QMenu* menu = ui_->MemEditorCode->menu();
    menu->setObjectName(QStringLiteral("pmConfiguracaoCode"));
    auto* gravar = new QAction(QStringLiteral("Gravar Code"), this);
    gravar->setObjectName(QStringLiteral("GravarCode1"));
    gravar->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    // insertAction puts the new action before the menu's first existing item; if the menu is
    // empty, value(0) yields nullptr and the action is appended.
    menu->insertAction(menu->actions().value(0), gravar);

    if (modo == TTypeActionFunc::taCreate) {
        FFunctionId = static_cast<int>(GetNovoIdGenerator(QStringLiteral("GEN_VESK_FUNCOES_ID"),
                                                          dm.SQLConectionBaseOstravelt()));
        // The id goes into the name so each new function starts distinct. For example, id 57 gives
        // "function NewFunction_57(_AValue: Variant):Variant;", and the four lines are joined with
        // CRLF.
        FStringList = {QStringLiteral("function NewFunction_%1(_AValue: Variant):Variant;").arg(FFunctionId),
                       QStringLiteral("begin"), QStringLiteral("  Result := _AValue;"), QStringLiteral("end;")};
        ui_->MemEditorCode->setText(FStringList.join(QStringLiteral("\r\n")));
    } else {
        QSqlQuery q(dm.SQLConectionBaseOstravelt().database());
        q.prepare(QStringLiteral("SELECT F.VESK_FUNCOES_CODE FROM VESK_FUNCOES F WHERE F.VESK_FUNCOES_ID = :VESK_FUNCOES_ID"));
        q.bindValue(QStringLiteral(":VESK_FUNCOES_ID"), FFunctionId);
        if (!q.exec())
            throw DbConnectionError(q.lastError().text().toStdString());
        // With no matching row the editor starts empty rather than failing.
        ui_->MemEditorCode->setText(q.next() ? q.value(0).toString() : QString());
    }
    // The loaded or seeded text counts as unchanged until the user edits it.
    ui_->MemEditorCode->setModified(false);
    // Only kind 1 gives "Public"; every other value, including 0, gives "Private".
    setWindowTitle(QStringLiteral("Function ") + (FFuncPrivPub == 1 ? QStringLiteral("Public") : QStringLiteral("Private")));

    UiHooks& h = ui();
    connect(ui_->btnCompilarGatilho, &QAbstractButton::clicked, this, guarded(h, [this] { GravarFuncao(); }));
    connect(ui_->btnGravar, &QAbstractButton::clicked, this, guarded(h, [this] {
                if (GravarFuncao())
                    done(QDialog::Accepted);
            }));
    connect(ui_->btnCancelar, &QAbstractButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TfrmAuxCodeFunction::~TfrmAuxCodeFunction() = default;

PascalEditor* TfrmAuxCodeFunction::editor() const
{
    return ui_->MemEditorCode;
}

void TfrmAuxCodeFunction::showEvent(QShowEvent* event)
{
    TfrmComum::showEvent(event);
    if (!mostrado_) {
        mostrado_ = true;
        // Done once, on the first show, and guarded so a failure is reported through the UI hooks
        // instead of escaping the event.
        runGuarded(ui(), [this] { ui_->MemEditorCode->fonte()->carregar(nullptr, FVeskConvId); });
    }
}

bool TfrmAuxCodeFunction::CompilarFuncao()
{
    ui_->memLogsCode->clear();
    // A new host is built for each compile, with this function's id and the IdVerificarFuncao
    // purpose, so no compiler state carries over between attempts.
    const auto host = NovoScriptEditor(dm(), memo_.get(), FVeskConvId, FFunctionId, IdVerificarFuncao);
    const bool compilou = host->Compile(ui_->MemEditorCode->text(), true, false);
    if (!compilou)
        MarcarErroCompilacao(*ui_->MemEditorCode, host->LastCompileMessages());
    // This check runs even when compilation failed. With two or more declarations it refuses the
    // text and returns before FFunctionName and FFunctionHeader are overwritten, so they keep the
    // last accepted values.
    if (host->CountFunction() >= 2) {
        memo_->adicionar(QStringLiteral("Error: Is only allowed a function declaration at a time."));
        return false;
    }
    FFunctionName = host->LastFunctionName();
    FFunctionHeader = host->LastFunctionParams();
    return compilou;
}

bool TfrmAuxCodeFunction::GravarFuncao()
{
    if (!CompilarFuncao()) {
        ui().mostrarAviso(QStringLiteral("Erro ao compilar Code. Verifique os logs. Não será possível Salvar as "
                                         "alterações até a correção do Code."));
        return false;
    }
    // Names and headers come from the compiler, but they go as parameters all the same.
    QString sql;
    // The types pair by position with the values below and with the named parameters :HEADER,
    // :NAME and :CODE in the statement.
    QStringList tipos{QStringLiteral("ftString"), QStringLiteral("ftString"), QStringLiteral("ftMemo")};
    QVariantList valores{FFunctionHeader, FFunctionName, ui_->MemEditorCode->text()};
    const bool criar = FTypeActionFunc == TTypeActionFunc::taCreate;
    if (criar) {
        sql = QStringLiteral("INSERT INTO VESK_FUNCOES (VESK_FUNCOES_ID, VESK_FUNCOES_TYPE, VESK_FUNCOES_HEADER, "
                             "VESK_FUNCOES_NAME, VESK_FUNCOES_CODE, VESK_CONVERSAO_ID) VALUES (%1, %2, "
                             ":VESK_FUNCOES_HEADER, :VESK_FUNCOES_NAME, :VESK_FUNCOES_CODE, %3)")
                  .arg(FFunctionId)
                  .arg(FFuncPrivPub)
                  .arg(FVeskConvId == 0 ? QStringLiteral("NULL") : QString::number(FVeskConvId));
    } else {
        // The update writes only the header, name and code, so the row's kind and project stay as
        // they were inserted.
        sql = QStringLiteral("UPDATE VESK_FUNCOES F SET   F.VESK_FUNCOES_HEADER = :VESK_FUNCOES_HEADER,   "
                             "F.VESK_FUNCOES_NAME = :VESK_FUNCOES_NAME,   F.VESK_FUNCOES_CODE = :VESK_FUNCOES_CODE "
                             "WHERE F.VESK_FUNCOES_ID = %1; ")
                  .arg(FFunctionId);
    }
    const bool gravou = ExecutarScriptSQL(AmbienteDoModulo(dm()), sql, &dm().SQLConectionBaseOstravelt(), tipos,
                                          valores, false, false, nullptr, QString(), nullptr, false, true);
    // A failed first INSERT keeps the window in create mode, so that the next save inserts.
    if (gravou && criar)
        FTypeActionFunc = TTypeActionFunc::taEdit;
    return gravou;
}
