/*
 * Version-history window that is also the upgrade's observer. statusVersao writes the status line.
 * adicionarVersaoHistorico adds a bold numbered row with icon, description, date and author, plus
 * a grey child row holding the message. Each row keeps its caption under kPapelLegenda, and
 * numeroFocado turns that back into a step number for the two pop-up actions, which change
 * VESK_VERSAO through the script runner. Reprocessing deletes the step's stored row; marking
 * rewrites it as succeeded and reloads the list.
 */
#include "desktop/admin/tfrm_mostra_atualizacoes.h"

#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/base/guarded_slot.h"
#include "ui_tfrm_mostra_atualizacoes.h"

#include <QHeaderView>
#include <QStyle>

namespace {
// Item data role for the step's caption, above the roles Qt uses itself.
constexpr int kPapelLegenda = Qt::UserRole + 1;
// The status text before any step is checked; limpar puts it back.
const QString kStatusInicial = QStringLiteral("Checando Versão: ");

// Runs one statement with its integer parameter as the program's script runner does, in
// a transaction of its own; the runner reports a failure itself.
void executarNaVersao(TDMOstravelt& dm, const QString& sql, int numero)
{
    // The type list and the value list are matched by position to the single ? in sql.
    ExecutarScriptSQL(AmbienteDoModulo(dm), sql, &dm.SQLConectionBaseOstravelt(), {QStringLiteral("ftInteger")},
                      {numero}, false, false, nullptr, QString(), nullptr, false, true);
}
}  // namespace

TfrmMostraAtualizacoes::TfrmMostraAtualizacoes(TDMOstravelt& dm, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmMostraAtualizacoes>())
{
    ui_->setupUi(this);
    // No title-bar buttons: the window is left through Fechar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QHeaderView* cabecalho = ui_->AdvListView1->header();
    cabecalho->setStretchLastSection(true);
    // Widths of the number, description, date and author columns; the last one also stretches.
    const int larguras[] = {120, 300, 120, 150};
    for (int i = 0; i < 4; ++i)
        ui_->AdvListView1->setColumnWidth(i, larguras[i]);
    // The two actions are added to the list, which offers them as its pop-up menu.
    ui_->AdvListView1->addAction(ui_->ReprocessarVerso1);
    ui_->AdvListView1->addAction(ui_->MarcarVersocomoExecutada1);
    connect(ui_->btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    // Sending the errors by e-mail has no action in this version.
    connect(ui_->ReprocessarVerso1, &QAction::triggered, this, guarded(ui(), [this] { ReprocessarVerso1Click(); }));
    connect(ui_->MarcarVersocomoExecutada1, &QAction::triggered, this,
            guarded(ui(), [this] { MarcarVersocomoExecutada1Click(); }));
}

TfrmMostraAtualizacoes::~TfrmMostraAtualizacoes() = default;

QTreeWidget* TfrmMostraAtualizacoes::lista() const { return ui_->AdvListView1; }

void TfrmMostraAtualizacoes::limpar()
{
    ui_->AdvListView1->clear();
    ui_->Panel3->setText(kStatusInicial);
}

void TfrmMostraAtualizacoes::habilitarBotoes(bool sim)
{
    ui_->btnFechar->setEnabled(sim);
    // Both buttons follow the same flag.
    ui_->btnEnviarEmail->setEnabled(sim);
}

int TfrmMostraAtualizacoes::quantidadeLinhas() const { return ui_->AdvListView1->topLevelItemCount(); }

void TfrmMostraAtualizacoes::carregarHistorico() { CarregarHistoricoVersoes(dm().SQLConectionBaseOstravelt(), *this); }

void TfrmMostraAtualizacoes::statusVersao(const QString& texto) { ui_->Panel3->setText(texto); }

void TfrmMostraAtualizacoes::adicionarVersaoHistorico(const LinhaHistoricoVersao& linha)
{
    // Each step is one top-level row, so quantidadeLinhas counts steps, not messages.
    auto* item = new QTreeWidgetItem(ui_->AdvListView1);
    item->setData(0, kPapelLegenda, linha.legenda);
    item->setText(0, QString::number(linha.numero));
    QFont negrito = item->font(0);
    negrito.setBold(true);
    item->setFont(0, negrito);
    item->setIcon(0, style()->standardIcon(linha.falhou ? QStyle::SP_MessageBoxCritical : QStyle::SP_DialogApplyButton));
    // Rows loaded from the table come with the mark already; rows of a running upgrade without.
    const QString marca = QStringLiteral("(Erro)");
    // E.g. a failed step "Cria tabela" becomes "(Erro)Cria tabela", while "(Erro)Cria tabela"
    // loaded from the table stays as it is.
    const QString descricao =
        (linha.falhou && !linha.descricao.startsWith(marca) ? marca : QString()) + linha.descricao;
    item->setText(1, descricao);
    item->setText(2, linha.data);
    item->setText(3, linha.autor);
    item->setToolTip(1, descricao);
    // The outcome message on a line of its own under the row.
    auto* detalhe = new QTreeWidgetItem(item);
    detalhe->setText(0, linha.mensagem);
    detalhe->setToolTip(0, linha.mensagem);
    detalhe->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
    // Only ItemIsEnabled, so the message row is shown but cannot be selected.
    detalhe->setFlags(Qt::ItemIsEnabled);
    detalhe->setFirstColumnSpanned(true);
    // Expanded so the message shows without a click.
    item->setExpanded(true);
}

int TfrmMostraAtualizacoes::numeroDaLegenda(const QString& legenda)
{
    // E.g. "<b>12</b> " becomes "12" and then 12; text that is not a number gives 0.
    QString texto = legenda;
    texto.remove(QStringLiteral("<b>"));
    texto.remove(QStringLiteral("</b>"));
    return texto.trimmed().toInt();
}

int TfrmMostraAtualizacoes::numeroFocado() const
{
    QTreeWidgetItem* item = ui_->AdvListView1->currentItem();
    // A focused message row stands for its parent step.
    if (item && item->parent())
        item = item->parent();
    return item ? numeroDaLegenda(item->data(0, kPapelLegenda).toString()) : 0;
}

void TfrmMostraAtualizacoes::ReprocessarVerso1Click()
{
    if (!ui().perguntar(QStringLiteral("Deseja Realmente Reprocessar Versão Selecionada?")))
        return;
    const int numero = numeroFocado();
    // 0 means no row or no readable number, and nothing is run.
    if (numero == 0)
        return;
    QTreeWidgetItem* item = ui_->AdvListView1->currentItem();
    // Deleting the step's row also deletes its message child; this happens before the statement
    // runs.
    delete (item->parent() ? item->parent() : item);
    // Once its VESK_VERSAO row is gone, the step can be run again at the next connection.
    executarNaVersao(dm(), QStringLiteral("DELETE FROM VESK_VERSAO WHERE VESK_VERSAO_ID = ?"), numero);
    ui().mostrarInformacao(QStringLiteral("Versão Removida Com Sucesso. Para reprocessar a Versão excluída, feche o "
                                          "Sistema e Abra-o Novamente. "));
}

void TfrmMostraAtualizacoes::MarcarVersocomoExecutada1Click()
{
    if (!ui().perguntar(QStringLiteral("Deseja Realmente Marcar a Versão Selecionada como Executada?")))
        return;
    const int numero = numeroFocado();
    if (numero == 0)
        return;
    executarNaVersao(dm(),
                     QStringLiteral("UPDATE VESK_VERSAO SET VESK_MSG = 'Atualização Executada Com Sucesso.', "
                                    "VESK_ERRO = 'N' WHERE VESK_VERSAO_ID = ?"),
                     numero);
    // The list is reloaded from the table so the marked step shows its new message and icon.
    limpar();
    carregarHistorico();
    ui().mostrarInformacao(QStringLiteral("Processo Efetuado com Sucesso. "));
}
