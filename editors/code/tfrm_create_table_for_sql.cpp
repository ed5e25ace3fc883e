/*
 * Keeps the current project's SQL table definitions in dados_, lists them by name in lstTabelas,
 * and lets the user add, drop, edit and preview them. The memo and the two check boxes write
 * straight into the definition named by nomeAtual_. carregando_ is raised whenever the code itself
 * fills the list or the editor, so the signals this fires neither run SelecionarTabela again nor
 * write back into a definition. Deletions only set status to kStatusExcluir, and nothing reaches
 * the base until GravarConfiguracoes runs, from btnSalvarSairClick or btnCriarTabelaClick. The
 * field window is built once and works on the same dados_.
 */
#include "editors/code/tfrm_create_table_for_sql.h"

#include "common/kb/kb_generators.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/text/general_routines.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/guarded_slot.h"
#include "editors/code/criar_tabelas_sql.h"
#include "editors/code/query_result_panel.h"
#include "editors/code/sql_editor.h"
#include "editors/code/tfrm_create_table_for_sql_fields.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "ui_tfrm_create_table_for_sql.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>

namespace {

const QString kCaption = QStringLiteral("Criar Tabela de SQL");
// Values of the etl and recriar flags. Only kSim shows as checked; any other stored value shows
// unchecked.
const QString kSim = QStringLiteral("S");
const QString kNao = QStringLiteral("N");

// The creation's log: lines sent after the user closed the window are dropped.
class LogOcorrencia : public MemoLog {
public:
    explicit LogOcorrencia(TfrmAuxOcorrencia* janela) : janela_(janela) {}
    void adicionar(const QString& linha) override
    {
        // The QPointer turns null once the occurrence window is deleted (it deletes itself on
        // close), so later lines go nowhere instead of reaching a freed window.
        if (janela_)
            janela_->adicionar(linha);
    }

private:
    QPointer<TfrmAuxOcorrencia> janela_;
};

}  // namespace

TfrmCreateTableForSQL::TfrmCreateTableForSQL(TDMOstravelt& dm, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmCreateTableForSQL>())
{
    ui_->setupUi(this);
    setModal(true);
    // The list, then the hint that stands in for the definition while none is shown, the definition.
    ui_->splitter->setStretchFactor(1, 1);
    ui_->splitter->setStretchFactor(2, 1);
    ui_->MemoSQL->ligar(dm, QStringLiteral("Origem"));
    PainelResultadoConsulta* painel = ui_->pnlResultado;
    painel->ligar(dm, QStringLiteral("Origem"));
    painel->rxFirst()->setText(QStringLiteral("100"));
    painel->btnExecutar()->setToolTip(QStringLiteral("Executar SQL (F9)"));
    painel->grade()->setToolTip(QStringLiteral("Clique com o Botão direito para Checar as Opções Disponíveis"));
    // The panel is given the same trimmed memo text that ExecutarSQL runs.
    painel->textoConsulta = [this] { return ui_->MemoSQL->text().trimmed(); };
    // The panel's "Executar SQL" runs the definition's preview, as F9 does.
    disconnect(painel->btnExecutar(), &QPushButton::clicked, painel, nullptr);
    painel->lblRegistros()->setText(QStringLiteral("Registros:"));
    ui_->pnCriarSQL->hide();

    UiHooks& hooks = ui();
    auto* executar = new QAction(QStringLiteral("Executar SQL"), this);
    executar->setObjectName(QStringLiteral("ExecutarSQL1"));
    executar->setShortcut(QKeySequence(Qt::Key_F9));
    // F9 fires only while the focus is inside the memo.
    executar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ui_->MemoSQL->addAction(executar);
    // When the menu is empty, value(0) is null and insertAction appends, so the action is always
    // the first item.
    ui_->MemoSQL->menu()->insertAction(ui_->MemoSQL->menu()->actions().value(0), executar);
    connect(executar, &QAction::triggered, this, guarded(hooks, [this] { ExecutarSQL(); }));
    connect(painel->btnExecutar(), &QPushButton::clicked, this, guarded(hooks, [this] { ExecutarSQL(); }));
    connect(ui_->btnLimparSQL, &QPushButton::clicked, this, guarded(hooks, [this] { LimparSQL(); }));

    // The editor and the check boxes show the selected definition and write into it.
    connect(ui_->MemoSQL, &SqlEditor::textChanged, this, [this] {
        // While carregando_ is set, the change comes from the code, not the user, and is not
        // stored. With no table named, nothing is written.
        if (DefinicaoTabelaSQL* d = carregando_ ? nullptr : definicaoAtual())
            d->sql = ui_->MemoSQL->text();
    });
    connect(ui_->chkCriarETL, &QCheckBox::toggled, this, [this](bool marcado) {
        if (DefinicaoTabelaSQL* d = carregando_ ? nullptr : definicaoAtual())
            d->etl = marcado ? kSim : kNao;
    });
    connect(ui_->chkRecriarTabela, &QCheckBox::toggled, this, [this](bool marcado) {
        if (DefinicaoTabelaSQL* d = carregando_ ? nullptr : definicaoAtual())
            d->recriar = marcado ? kSim : kNao;
    });

    popMenuTabelas_ = new QMenu(this);
    popMenuTabelas_->setObjectName(QStringLiteral("popMenuTabelas"));
    const std::pair<const char*, const char*> itens[] = {
        {"CriarConfiguracaoTabeladeSQL1", "&Criar Configuração Tabela de SQL"},
        {"ExcluirConfiguracaoTabeladeSQL1", "&Excluir Configuração Tabela de SQL"},
        {"ConfigurarCampos1", "Con&figurar Campos"},
        {"ExcluirConfiguracaoCampos1", "E&xcluir Configuração Campos"},
    };
    const std::function<void()> comandos[] = {[this] { NovaTabelaClick(); }, [this] { ExcluirTabelas(); },
                                              [this] { ConfigurarCampos(); }, [this] { ExcluirConfiguracaoCampos(); }};
    // Each item of the list's menu is also a button under the list: the same action.
    QPushButton* const botoes[] = {ui_->btnCriarConfiguracao, ui_->btnExcluirConfiguracao, ui_->btnConfigurarCampos,
                                   ui_->btnExcluirConfiguracaoCampos};
    // The three arrays are index-aligned: menu item i, command i and button i belong together.
    for (int i = 0; i < 4; ++i) {
        QAction* a = popMenuTabelas_->addAction(QString::fromUtf8(itens[i].second));
        a->setObjectName(QLatin1String(itens[i].first));
        connect(a, &QAction::triggered, this, guarded(hooks, comandos[i]));
        connect(botoes[i], &QPushButton::clicked, a, &QAction::trigger);
        // Disabling a menu action disables its button too, so the two never disagree.
        connect(a, &QAction::changed, botoes[i], [a, b = botoes[i]] { b->setEnabled(a->isEnabled()); });
    }
    connect(ui_->lstTabelas, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popMenuTabelas_->popup(ui_->lstTabelas->viewport()->mapToGlobal(p)); });
    // itemClicked covers a click on the row that is already current, which currentItemChanged does
    // not report.
    connect(ui_->lstTabelas, &QListWidget::itemClicked, this, guarded(hooks, [this] { SelecionarTabela(); }));
    connect(ui_->lstTabelas, &QListWidget::currentItemChanged, this, guarded(hooks, [this] { SelecionarTabela(); }));

    connect(ui_->btnCriarTabela, &QPushButton::clicked, this, guarded(hooks, [this] { btnCriarTabelaClick(); }));
    connect(ui_->btnSalvarSair, &QPushButton::clicked, this, guarded(hooks, [this] { btnSalvarSairClick(); }));
    connect(ui_->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // However it closes, the definition panel goes and the preview lets its query go.
    connect(this, &QDialog::finished, this, [this] {
        ui_->pnCriarSQL->hide();
        ui_->pnlResultado->fechar();
        atualizarDicas();
    });
}

TfrmCreateTableForSQL::~TfrmCreateTableForSQL() = default;

void TfrmCreateTableForSQL::atualizarDicas()
{
    // The first step is said where the user looks: under an empty list, and in place of
    // the definition while none is shown.
    ui_->lblListaVazia->setVisible(ui_->lstTabelas->count() == 0);
    ui_->lblSemDefinicao->setVisible(ui_->pnCriarSQL->isHidden());
}

void TfrmCreateTableForSQL::esconderResultado()
{
    // The tool row ("Primeiros:", "Executar SQL") stays: only the result goes.
    ui_->pnlResultado->fechar();
    ui_->pnlResultado->grade()->hide();
    ui_->pnlResultado->memoErros()->hide();
}

QListWidget* TfrmCreateTableForSQL::lstTabelas() const { return ui_->lstTabelas; }
QWidget* TfrmCreateTableForSQL::pnCriarSQL() const { return ui_->pnCriarSQL; }
SqlEditor* TfrmCreateTableForSQL::MemoSQL() const { return ui_->MemoSQL; }
PainelResultadoConsulta* TfrmCreateTableForSQL::painelResultado() const { return ui_->pnlResultado; }

void TfrmCreateTableForSQL::showEvent(QShowEvent* event)
{
    TfrmComum::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Only a show the program asks for reloads, so restoring the window keeps unsaved
    // edits.
    if (!event->spontaneous())
        runGuarded(ui(), [this] { CarregarTabelas(); });
}

void TfrmCreateTableForSQL::CarregarTabelas()
{
    // carregando_ keeps the clear and addItem calls from selecting a table. Every reload starts
    // from the base, so in-memory changes that were not saved are dropped.
    carregando_ = true;
    dados_ = {};
    nomeAtual_.clear();
    ui_->lstTabelas->clear();
    dados_ = CarregarTabelasSQL(dm().SQLConectionBaseOstravelt(), dm().contexto().snapshot().ConversaoAtualId);
    for (const DefinicaoTabelaSQL& d : dados_.cdsTabela)
        ui_->lstTabelas->addItem(d.nome);
    carregando_ = false;
    ui_->pnCriarSQL->hide();
    setWindowTitle(kCaption);
    atualizarDicas();
}

DefinicaoTabelaSQL* TfrmCreateTableForSQL::definicaoAtual()
{
    // The definition is looked up by name on each call instead of being kept as a pointer.
    return nomeAtual_.isEmpty() ? nullptr : dados_.definicao(nomeAtual_);
}

QString TfrmCreateTableForSQL::nomeAtualSelecionado() const
{
    QListWidgetItem* item = ui_->lstTabelas->currentItem();
    // A row can be current without being selected, for example after clearSelection or a
    // Ctrl-click; that counts as no table.
    return item && item->isSelected() ? item->text() : QString();
}

void TfrmCreateTableForSQL::SelecionarTabela()
{
    // Ignores the list changes the code makes itself.
    if (carregando_)
        return;
    QListWidgetItem* item = ui_->lstTabelas->currentItem();
    if (!item) {
        setWindowTitle(kCaption);
        nomeAtual_.clear();
        ui_->pnCriarSQL->hide();
        atualizarDicas();
        return;
    }
    nomeAtual_ = item->text();
    // For example, "Criar Tabela de SQL - Tabela VENDAS".
    setWindowTitle(kCaption + QStringLiteral(" - Tabela ") + nomeAtual_);
    mostrarDefinicao(definicaoAtual());
    ui_->pnCriarSQL->show();
    // Any preview left from the previous definition is hidden.
    esconderResultado();
    atualizarDicas();
}

void TfrmCreateTableForSQL::mostrarDefinicao(const DefinicaoTabelaSQL* d)
{
    // Without the flag, setting the widgets would write back into d: an etl of "" would be stored
    // as "N".
    carregando_ = true;
    ui_->MemoSQL->setText(d ? d->sql : QString());
    ui_->chkCriarETL->setChecked(d && d->etl == kSim);
    ui_->chkRecriarTabela->setChecked(d && d->recriar == kSim);
    carregando_ = false;
}

void TfrmCreateTableForSQL::ExecutarSQL()
{
    // The previous query is closed first. The grid is shown again because esconderResultado hid
    // it.
    ui_->pnlResultado->fechar();
    ui_->pnlResultado->show();
    ui_->pnlResultado->grade()->show();
    ui_->pnlResultado->executar(ui_->MemoSQL->text().trimmed());
}

void TfrmCreateTableForSQL::LimparSQL()
{
    ui_->MemoSQL->clear();
    esconderResultado();
}

void TfrmCreateTableForSQL::NovaTabelaClick()
{
    QString nome;
    // A rejected name is offered again as the default, so the user can correct it.
    for (;;) {
        const std::optional<QString> resposta =
            ui().perguntarTexto(QStringLiteral("Informe o Nome da Tabela."), QStringLiteral("Nome Tabela:"), nome);
        // Cancel or an empty answer ends the loop with nothing added.
        if (!resposta || resposta->isEmpty())
            return;
        nome = *resposta;
        if (nome.contains(QLatin1Char(' ')))
            ui().mostrarAviso(QStringLiteral("Nome Tabela Inválida. Não pode conter espaços."));
        else if (ContemCaracteresEspeciais(nome))
            ui().mostrarAviso(
                QStringLiteral("Atenção Nome Tabela Inválida. Não é Permitido Acentuação ou Caracter especial."));
        else if (dados_.definicao(nome))
            ui().mostrarAviso(QStringLiteral("Já existe uma tabela com o nome informado. Verifique"));
        else
            break;
    }
    DefinicaoTabelaSQL d;
    // The id comes from the base's generator as soon as the entry is made, before any save.
    d.id = GetProximoGenerator(0, dm().SQLConectionBaseOstravelt(), nullptr, QStringLiteral("GEN_VESK_CREATE_TABLE_SQL_ID"));
    d.conversaoId = dm().contexto().snapshot().ConversaoAtualId;
    d.nome = nome.trimmed();
    dados_.cdsTabela << d;
    // carregando_ keeps setCurrentRow from running SelecionarTabela, so the panel stays hidden
    // until the user picks the row.
    carregando_ = true;
    ui_->lstTabelas->addItem(d.nome);
    ui_->lstTabelas->clearSelection();
    ui_->lstTabelas->setCurrentRow(ui_->lstTabelas->count() - 1);
    carregando_ = false;
    nomeAtual_ = d.nome;
    mostrarDefinicao(definicaoAtual());
    ui_->pnCriarSQL->hide();
    atualizarDicas();
}

void TfrmCreateTableForSQL::ExcluirTabelas()
{
    // The panel is hidden before the checks, even when nothing ends up deleted.
    ui_->pnCriarSQL->hide();
    atualizarDicas();
    // Only the current row is checked, but the loop below deletes the selected rows. With none
    // selected, nothing is deleted after the confirmation.
    if (!ui_->lstTabelas->currentItem()) {
        ui().mostrarAviso(QStringLiteral("Selecione uma tabela para ser Excluída"));
        return;
    }
    if (!ui().perguntar(QStringLiteral("Deseja realmente excluir as configurações das tabelas selecionadas?")))
        return;
    carregando_ = true;
    // Entries are marked rather than removed, so the save can delete them from the base. Deleting
    // the list item would fire currentItemChanged, which carregando_ silences.
    for (QListWidgetItem* item : ui_->lstTabelas->selectedItems()) {
        for (DefinicaoTabelaSQL& d : dados_.cdsTabela)
            if (d.nome == item->text())
                d.status = kStatusExcluir;
        delete item;
    }
    carregando_ = false;
    nomeAtual_.clear();
    atualizarDicas();
}

void TfrmCreateTableForSQL::ConfigurarCampos()
{
    const QString nome = nomeAtualSelecionado();
    DefinicaoTabelaSQL* d = nome.isEmpty() ? nullptr : dados_.definicao(nome);
    // A definition with id 0 is refused as well.
    if (!d || d->id == 0) {
        ui().mostrarAviso(QStringLiteral("Selecione uma tabela para configurar os Campos."));
        ui_->lstTabelas->setFocus();
        return;
    }
    // The fields come from the SQL, so a definition without SQL cannot be configured.
    if (d->sql.trimmed().isEmpty()) {
        ui().mostrarAviso(QStringLiteral("Informe o SQL para a Tabela selecionada antes de configurar os campos."));
        return;
    }
    // Created once and kept as a child. It holds dados_ by reference, so its edits land in the
    // data this window saves.
    if (!frmCampos_)
        frmCampos_ = new TfrmCreateTableForSQLFields(dm(), dados_, this);
    // The filter shows the fields already in memory. GetFieldsTables then loads or derives them.
    // open() returns at once.
    frmCampos_->SetFilterTableFields(d->id);
    frmCampos_->GetFieldsTables(d->id, d->nome, d->sql);
    frmCampos_->open();
}

void TfrmCreateTableForSQL::ExcluirConfiguracaoCampos()
{
    const QString nome = nomeAtualSelecionado();
    DefinicaoTabelaSQL* d = nome.isEmpty() ? nullptr : dados_.definicao(nome);
    if (!d) {
        ui().mostrarAviso(QStringLiteral("Selecione uma tabela para excluir as configurações dos Campos."));
        return;
    }
    if (!ui().perguntar(QStringLiteral("Deseja realmente apagar as configurações realizadas?")))
        return;
    // When no fields are in memory, the stored ones are read first, so that they are marked too.
    if (dados_.camposVisiveis(d->id).isEmpty())
        dados_.cdsFields << LerCamposTabelaSQL(dm().SQLConectionBaseOstravelt(), d->id);
    // Every field of the definition is marked, visible or not. Nothing is deleted until the save.
    for (CampoTabelaSQL& c : dados_.cdsFields)
        if (c.definicaoId == d->id)
            c.status = kStatusExcluir;
    ui().mostrarInformacao(QStringLiteral("Configurações marcadas para serem excluídas com sucesso."));
}

void TfrmCreateTableForSQL::GravarConfiguracoes(bool mensagem)
{
    // The whole of dados_ is written for the current conversion, including the deletion marks.
    GravarTabelasSQL(AmbienteDoModulo(dm()), dm().SQLConectionBaseOstravelt(),
                     dm().contexto().snapshot().ConversaoAtualId, dados_);
    if (mensagem)
        ui().mostrarInformacao(QStringLiteral("Configurações Salvas com Sucesso."));
}

void TfrmCreateTableForSQL::btnSalvarSairClick()
{
    GravarConfiguracoes(true);
    // The window closes only after GravarConfiguracoes returns.
    accept();
}

void TfrmCreateTableForSQL::btnCriarTabelaClick()
{
    // The current row must also be selected. Every selected row is then created, in list order.
    if (nomeAtualSelecionado().isEmpty()) {
        ui().mostrarAviso(QStringLiteral("Selecione as Tabelas a serem Criadas."));
        ui_->lstTabelas->setFocus();
        return;
    }
    if (!ui().perguntar(QStringLiteral("Deseja criar as tabelas selecionadas?")))
        return;
    // The definitions are saved first, without the message.
    GravarConfiguracoes(false);
    QStringList nomes;
    for (int i = 0; i < ui_->lstTabelas->count(); ++i)
        if (ui_->lstTabelas->item(i)->isSelected())
            nomes << ui_->lstTabelas->item(i)->text();
    // Each run gets a new occurrence window that deletes itself on close, which nulls ocorrencia_.
    ocorrencia_ = new TfrmAuxOcorrencia(dm(), this);
    ocorrencia_->setAttribute(Qt::WA_DeleteOnClose);
    ocorrencia_->setWindowTitle(kCaptionOcorrencias);
    ocorrencia_->limpar();
    ocorrencia_->show();
    // The log lives on the stack only for the creation call below.
    LogOcorrencia log(ocorrencia_);
    // When tabelasDestino is unset, an empty list is passed.
    CriarTabelasDeSQL(dm(), dados_, nomes, tabelasDestino ? tabelasDestino() : QStringList(), log);
}
