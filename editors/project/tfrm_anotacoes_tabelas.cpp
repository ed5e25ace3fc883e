/*
 * One program-wide dialog that shows RTF in four uses, picked by the tag. Tag 0 edits one table's
 * notes, 1 shows the notes of several tables, 2 reports elapsed conversion times and 3 shows a
 * validation report. Each Abrir method calls prepararUso first, then fills the editor and calls
 * open(). The editor is editable, and OK saves, only under tag 0. OK and Cancel both clear the
 * text.
 */
#include "editors/project/tfrm_anotacoes_tabelas.h"

#include "common/errors/ostravelt_error.h"
#include "common/kb/kb_dataset.h"
#include "common/repository/project_repository_notes.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/text/general_routines.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/program_wide_window.h"
#include "desktop/base/rich_text_editor.h"
#include "desktop/base/rich_text_find_bar.h"
#include "engine/report/elapsed_time_report.h"
#include "richtext/rich_text.h"
#include "ui_tfrm_anotacoes_tabelas.h"

#include <QTextCursor>
#include <QTextEdit>

TfrmAnotacoesTabelas::TfrmAnotacoesTabelas(TDMOstravelt& dm, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmAnotacoesTabelas>())
{
    ui_->setupUi(this);
    editor_ = new RichTextEditor(ui(), ui_->pnlEditor);
    editor_->textEdit()->setObjectName(QStringLiteral("DbRichEditAnotacoesTabelas"));
    ui_->pnlEditor->layout()->addWidget(editor_);
    connect(ui_->btnOK, &QPushButton::clicked, this, guarded(ui(), [this] { btnOKClick(); }));
    connect(ui_->btnCancelar, &QPushButton::clicked, this, [this] { reject(); });
}

TfrmAnotacoesTabelas::~TfrmAnotacoesTabelas() = default;

TfrmAnotacoesTabelas& TfrmAnotacoesTabelas::instancia(TDMOstravelt& dm, QWidget* chamador)
{
    return programWideWindow<TfrmAnotacoesTabelas>(chamador, QStringLiteral("frmAnotacoesTabelas"),
                                                   [&dm](QWidget* dono) { return new TfrmAnotacoesTabelas(dm, dono); });
}

QTextEdit* TfrmAnotacoesTabelas::DbRichEditAnotacoesTabelas() const { return editor_->textEdit(); }

QList<int> TfrmAnotacoesTabelas::idsTabelasConversao(TDMOstravelt& dm)
{
    KbDataset& tabelas = dm.datasets().cdsConvTabelas();
    QList<int> ids;
    // The ids come in the dataset's row order.
    for (int i = 0; i < tabelas.quantidade(); ++i)
        ids << tabelas.valor(i, QStringLiteral("VESK_CONVERSAO_TABELAS_ID")).toInt();
    return ids;
}

void TfrmAnotacoesTabelas::prepararUso(int tag, const QString& titulo)
{
    tag_ = tag;
    setWindowTitle(titulo);
    editor_->setReadOnly(tag != 0);
    editor_->textEdit()->clear();
    // A find bar left open from an earlier use is hidden.
    editor_->findBar()->hide();
}

void TfrmAnotacoesTabelas::inserirRtf(const QString& rtf)
{
    QTextCursor cursor = editor_->textEdit()->textCursor();
    const richtext::RtfLoadResult lido = richtext::insertRtf(cursor, Aparar(rtf));
    if (!lido.ok())
        throw ErroOstravelt(lido.error);
    // The edit's cursor is moved to the end of the inserted text, so the next insertion follows
    // it.
    editor_->textEdit()->setTextCursor(cursor);
}

void TfrmAnotacoesTabelas::CarregarAnotacoes(const QList<int>& tabelasIds)
{
    editor_->textEdit()->clear();
    const QStringList anotacoes = LerAnotacoesTabelas(tabelasIds, dm().SQLConectionBaseOstravelt());
    if (anotacoes.size() == 1) {
        // One table's notes are the document itself, so that saving them gives back what
        // was loaded, without a paragraph more each time.
        const richtext::RtfLoadResult lido = richtext::loadRtf(*editor_->textEdit()->document(), Aparar(anotacoes.first()));
        if (!lido.ok())
            throw ErroOstravelt(lido.error);
        return;
    }
    // With no notes the editor stays empty. With several, each table's notes are appended in the
    // order returned.
    for (const QString& rtf : anotacoes)
        inserirRtf(rtf);
}

void TfrmAnotacoesTabelas::AbrirAnotacoesTabela(int tabelaId, const QString& tabelaDestino)
{
    prepararUso(0, QStringLiteral("Anotações Tabela (") + Aparar(tabelaDestino) + QLatin1Char(')'));
    // GravarAnotacoes writes to this table.
    tabelaId_ = tabelaId;
    CarregarAnotacoes({tabelaId});
    editor_->textEdit()->moveCursor(QTextCursor::Start);
    // Loading marks the document modified, so this reset lets isModified reflect only the user's
    // edits.
    editor_->textEdit()->document()->setModified(false);
    open();
}

void TfrmAnotacoesTabelas::AbrirTodasAnotacoes(const QList<int>& tabelasIds)
{
    prepararUso(1, QStringLiteral("Visualizando Anotações"));
    CarregarAnotacoes(tabelasIds);
    editor_->textEdit()->moveCursor(QTextCursor::Start);
    open();
}

void TfrmAnotacoesTabelas::AbrirTemposDecorridos(const QList<int>& tabelasIds, int conversaoId)
{
    prepararUso(2, QStringLiteral("Visualizando Tempo Decorrido Conversões"));
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    // The totals are written also when a table could not be read; the error then reaches
    // the caller with the report shown so far.
    std::exception_ptr falha;
    // One moment for all tables, so every elapsed time is measured against the same now.
    const QDateTime agora = QDateTime::currentDateTime();
    try {
        for (int id : tabelasIds)
            if (const auto tempo = LerTempoConversaoTabela(kb, id))
                inserirRtf(RtfTempoConversaoTabela(*tempo, agora));
    } catch (...) {
        // The loop stops at the first failure, and the tables after it are not read.
        falha = std::current_exception();
    }
    // This read is outside the try block, so a failure here propagates before the window opens.
    inserirRtf(RtfTempoConversaoTotal(LerTempoConversaoTotal(kb, conversaoId)));
    editor_->textEdit()->moveCursor(QTextCursor::Start);
    open();
    if (falha)
        std::rethrow_exception(falha);
}

void TfrmAnotacoesTabelas::AbrirRelatorioValidacoes(const QString& rtf)
{
    prepararUso(3, QStringLiteral("Anotações"));
    inserirRtf(rtf);
    editor_->textEdit()->moveCursor(QTextCursor::Start);
    open();
}

bool TfrmAnotacoesTabelas::GravarAnotacoes()
{
    QTextDocument* documento = editor_->textEdit()->document();
    // Unchanged notes are not written again.
    if (!documento->isModified())
        return true;
    try {
        GravarAnotacoesTabela(tabelaId_, richtext::toRtf(*documento), dm().SQLConectionBaseOstravelt());
    } catch (const std::exception& e) {
        ui().mostrarErro(QStringLiteral("Ocorreu o Seguinte erro ao Atualizar Anotações: ") + TextoErro(e));
        // The document stays marked as modified, so a later OK tries again.
        return false;
    }
    documento->setModified(false);
    return true;
}

void TfrmAnotacoesTabelas::btnOKClick()
{
    // Only the single-table notes are saved. If the save fails, the window stays open with the
    // text.
    if (tag_ == 0 && !GravarAnotacoes())
        return;
    editor_->textEdit()->clear();
    accept();
}

void TfrmAnotacoesTabelas::reject()
{
    editor_->textEdit()->clear();
    TfrmComum::reject();
}
