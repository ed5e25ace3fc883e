/*
 * Runs the main window: a six-step wizard held in the pgEtapas stack, the menus, the scheduling
 * timer and the closing rules. The constructor builds the step frames and wires the navigation,
 * the menus and the signals of steps 1 and 4. It then restores the language, the knowledge base's
 * connection fields, the configuration panel and the maximized state from the settings, and only
 * then sizes the window. The first show queues FormShow, which connects at once when the stored
 * fields are complete. When the settings file is missing, FormShow instead offers to create the
 * base. Every way of closing passes through closeEvent, and two flags tell it which questions were
 * already answered.
 */
#include "desktop/app/main_window.h"

#include "common/config/config_file.h"
#include "common/config/scrambler.h"
#include "common/config/version.h"
#include "common/runtime/dm_ostravelt.h"
#include "desktop/admin/admin_menus.h"
#include "desktop/app/help_links.h"
#include "desktop/app/pictures.h"
#include "desktop/app/tfrm_aparencia.h"
#include "desktop/app/tfrm_contato.h"
#include "desktop/app/tfrm_requisitos.h"
#include "desktop/app/tfrm_verificar_atualizacao.h"
#include "desktop/base/click_filter.h"
#include "desktop/base/desktop_ui_hooks.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/wizard/tfrm_frame_database_origem_destino.h"
#include "desktop/run/schedule_timer.h"
#include "desktop/run/tfrm_agendar_conversao.h"
#include "desktop/run/tfrm_frame_exec_conversao.h"
#include "desktop/run/tfrm_gerenciador_threads.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "desktop/wizard/tfrm_frame_lembrete.h"
#include "desktop/wizard/tfrm_frame_sel_tabelas_converte.h"
#include "desktop/wizard/project_tree/arvore_projetos.h"
#include "desktop/wizard/tfrm_frame_source_database.h"
#include "editors/project/tfrm_cons_documentacao.h"
#include "ui_main_window.h"

#include <QCloseEvent>
#include <algorithm>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QUrl>

namespace {
// Compared exactly with the stored language. Any other value gets the empty captions of
// legendasDoIdioma.
const QString kPortugues = QStringLiteral("Português(Brasil)");
const QString kIngles = QStringLiteral("Inglês");
// Shown whenever threads are still running at close.
const QString kAvisoThreads = QStringLiteral(
    "Atenção Existem Threads em Execução. Verifique em \"Ferramentas/Gerenciador de Threads\".\r\n"
    "Deseja Realmente Finalizar a Aplicação?");

// The stack's size follows the page shown: the others are ignored (each page's own size
// policy is kept in a property while it is hidden).
void somenteEtapaMostradaDimensiona(QStackedWidget* paginas)
{
    // Property under which each page keeps its own size policy.
    static const char* const kPolitica = "politicaDeTamanhoDaEtapa";
    for (int i = 0; i < paginas->count(); ++i) {
        QWidget* pagina = paginas->widget(i);
        // Stored only on the first pass, so the Ignored policy a hidden page receives is never
        // saved as its own.
        if (!pagina->property(kPolitica).isValid())
            pagina->setProperty(kPolitica, QVariant::fromValue(pagina->sizePolicy()));
        pagina->setSizePolicy(pagina == paginas->currentWidget() ? pagina->property(kPolitica).value<QSizePolicy>()
                                                                 : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
    }
    // Makes the layout ask the stack for its size again.
    paginas->updateGeometry();
}

// The first line of a text, trimmed (the settings are read as texts of lines).
QString primeiraLinha(const QString& texto) { return texto.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed(); }
}  // namespace

TfrmPrincipalOstravelt::Legendas TfrmPrincipalOstravelt::legendasDoIdioma(const QString& idioma)
{
    if (idioma == kPortugues)
        return {QStringLiteral("Etapa 1 de 6 - Selecione Base de Dados do Ostravelt"),
                QStringLiteral("Etapa 1 de 6 - Selecione um Projeto de Conversão/Migração"),
                QStringLiteral("Selecione um Projeto de Conversão/Migração que Deseja Trabalhar e Clique em Avançar"),
                QStringLiteral("Mostrar Config. Base Conversor"),
                QStringLiteral("Ocultar Config. Base Conversor"),
                QStringLiteral("Criar Aplicação Tela Normal"),
                QStringLiteral("Criar Aplicação Maximizada")};
    if (idioma == kIngles)
        return {QStringLiteral("Step 1 of 6 - Select the Database Ostravelt"),
                QStringLiteral("Step 1 of 6 - Select a Conversion/Migration"),
                QStringLiteral("Select a Conversion/Migration Want to Work and Click Next"),
                QStringLiteral("Display Settings Base Converter"),
                QStringLiteral("Hide Settings Base Converter"),
                QStringLiteral("Create Application Screen Normal"),
                QStringLiteral("Create Maximized Application")};
    // An unknown language leaves every caption empty.
    return {};
}

TfrmPrincipalOstravelt::TfrmPrincipalOstravelt(TDMOstravelt& dm, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::TfrmPrincipalOstravelt>()), dm_(dm), hooks_(dm.ui()),
      menus_(new MenusJanelaComum(dm, this))
{
    ui_->setupUi(this);
    QFont titulo = ui_->lblEtapa->font();
    titulo.setBold(true);
    // The step title is bold and 15% larger than the form's font.
    titulo.setPointSizeF(titulo.pointSizeF() * 1.15);
    ui_->lblEtapa->setFont(titulo);
    ui_->btnNext->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    ui_->btnBack->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    ui_->btnFechar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ui_->ImageFace->setPixmap(imagemRedeSocial(24));
    ui_->ImageFace->setToolTip(QLatin1String(kUrlRedeSocial));
    ui_->ImageYouTube->setPixmap(imagemCanalVideos(24));
    ui_->ImageYouTube->setToolTip(QLatin1String(kUrlCanalVideos));
    onClick(ui_->ImageFace, hooks_, [this] { abrirPagina(kUrlRedeSocial); });
    onClick(ui_->ImageYouTube, hooks_, [this] { abrirPagina(kUrlCanalVideos); });
    setWindowIcon(marcaOstravelt(64));

    // The six frames are parented to the stack and enter it in the order below. Each one gets its
    // member's name as its object name.
    frmSelBaseConversor = new TfrmFrameSourceDatabase(dm_, ui_->pgEtapas);
    frmDabaseOrigemDestino = new TfrmFrameDataBaseOrigemDestino(dm_, ui_->pgEtapas);
    frmLembrete = new TfrmFrameLembrete(dm_, ui_->pgEtapas);
    frmFrameGetSetSelTables = new TfrmFrameGetSetSelTablesConv(dm_, ui_->pgEtapas);
    frmFrameSelTabelasConvertePrinc = new TfrmFrameSelTabelasConverte(dm_, ui_->pgEtapas);
    frmFrameExecConversaoP = new TfrmFrameExecConversao(dm_, ui_->pgEtapas);
    const std::pair<QWidget*, const char*> etapas[] = {
        {frmSelBaseConversor, "frmSelBaseConversor"},
        {frmDabaseOrigemDestino, "frmDabaseOrigemDestino"},
        {frmLembrete, "frmLembrete"},
        {frmFrameGetSetSelTables, "frmFrameGetSetSelTables"},
        {frmFrameSelTabelasConvertePrinc, "frmFrameSelTabelasConvertePrinc"},
        {frmFrameExecConversaoP, "frmFrameExecConversaoP"}};
    for (const auto& [etapa, nome] : etapas) {
        etapa->setObjectName(QLatin1String(nome));
        ui_->pgEtapas->addWidget(etapa);
    }
    // Set before the sizing call, so the frame shown is the one that keeps its own policy.
    ui_->pgEtapas->setCurrentWidget(frmSelBaseConversor);
    // Only the step shown counts for the window's size. The hidden frames (step 4's is the
    // tallest) would otherwise keep the window taller than a laptop's screen, and the window
    // manager then cuts the status strip at the bottom down to a thin line.
    somenteEtapaMostradaDimensiona(ui_->pgEtapas);
    connect(ui_->pgEtapas, &QStackedWidget::currentChanged, this,
            [this] { somenteEtapaMostradaDimensiona(ui_->pgEtapas); });

    // One tick a second. It is not started here; AtualizarTimerAgendaCnv and step 1's signal start
    // or stop it.
    TimerAgendaCnv = new QTimer(this);
    TimerAgendaCnv->setObjectName(QStringLiteral("TimerAgendaCnv"));
    TimerAgendaCnv->setInterval(1000);
    agenda_ = std::make_unique<AgendaConversoes>(dm_);
    connect(TimerAgendaCnv, &QTimer::timeout, this, [this] { TimerAgendaCnvTimer(); });
    gerenciadorThreads_ = new TfrmGerenciadorThreads(dm_, this);

    ligarNavegacao();
    ligarMenus();
    ligarEtapa1();
    ligarEtapa4();

    // Creation, in the order the program has always followed.
    dm_.contexto().alterar([](ContextoExecucao& c) { c.DriverVersaoOrigem.clear(); });
    // GetLinguagemIni has already removed CR and LF; an empty value falls back to Portuguese.
    QString idioma = GetLinguagemIni().trimmed();
    if (idioma.isEmpty())
        idioma = kPortugues;
    dm_.contexto().alterar([&](ContextoExecucao& c) { c.IdiomaSistema = idioma; });
    legendas_ = legendasDoIdioma(idioma);
    // The wizard starts on step 1 of 6.
    FEtapaAtual = 1;
    FEtaFinal = 6;
    FEtapaOld = 1;
    CarregarConfigBaseConhecimento();
    // No project is chosen at start.
    dm_.contexto().alterar([](ContextoExecucao& c) { c.ConversaoAtualId = 0; });
    setWindowTitle(QStringLiteral("Ostravelt Data %1").arg(QLatin1String(kVersaoSistema)));
    // A failure reading the panel setting comes out of here after the captions are set, and so
    // leaves the constructor.
    aplicarPainelConfiguracao();
    aplicarEstadoJanela();
    ui_->Label1->setText(dm_.contexto().snapshot().CaptionConversaoSelecionada);

    // Last, after the panel's visibility and the captions are settled, because the sizes depend on
    // them.
    aplicarTamanhoInicial();
}

void TfrmPrincipalOstravelt::aplicarTamanhoInicial()
{
    // A client area of 432 x 600 at least, grown to what step 1's controls and the status
    // line need (the other steps set their own size when they are entered), within the
    // screen and at its centre.
    const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1366, 768);
    const int menu = menuBar()->sizeHint().height();
    const QSize etapa = frmSelBaseConversor->sizeHint().expandedTo(frmSelBaseConversor->minimumSizeHint());
    // For example, with a menu of 25, a step panel of 40, a frame of 400 and buttons of 50, the
    // height is 515. The next line raises it to 625 (600 + menu).
    QSize tamanho(std::max({432, etapa.width(), ui_->PnlNextBack->sizeHint().width(), ui_->pnlEtapa->minimumSizeHint().width()}),
                  menu + ui_->pnlEtapa->sizeHint().height() + etapa.height() + ui_->PnlNextBack->sizeHint().height());
    tamanho = tamanho.expandedTo(QSize(432, 600 + menu)).expandedTo(minimumSizeHint());
    // Room for the window's frame, which the window manager adds around it.
    tamanho = tamanho.boundedTo(area.size() - QSize(16, 48));
    resize(tamanho);
    move(area.center() - QRect(QPoint(), tamanho).center());
}

TfrmPrincipalOstravelt::~TfrmPrincipalOstravelt() { TimerAgendaCnv->stop(); }

void TfrmPrincipalOstravelt::TimerAgendaCnvTimer()
{
    // The agenda uses and fills sListCnvHrAgend, and a false result stops the ticks until
    // something restarts them.
    if (!agenda_->TimerAgendaCnvTimer(sListCnvHrAgend))
        TimerAgendaCnv->stop();
}

void TfrmPrincipalOstravelt::AtualizarTimerAgendaCnv()
{
    // Ticks only while the agenda has conversions pending today.
    if (AgendaConversoes::ExistemPendentesHoje(dm_))
        TimerAgendaCnv->start();
    else
        TimerAgendaCnv->stop();
}

void TfrmPrincipalOstravelt::abrirAgendamentos(int conversaoId, const QString& legenda)
{
    // The schedules window is created once and reused, so its signal is connected only once.
    if (!agendamentos_) {
        agendamentos_ = new TfrmAgendarConversao(dm_, *agenda_, this);
        connect(agendamentos_, &TfrmAgendarConversao::agendamentosAlterados, this, [this] {
            // The timer reloads the list at its next tick.
            sListCnvHrAgend.clear();
            // A stopped timer is restarted, so that a newly added schedule is checked.
            if (!TimerAgendaCnv->isActive())
                TimerAgendaCnv->start();
        });
    }
    // The project is loaded before the window opens.
    agendamentos_->abrirProjeto(conversaoId, legenda);
    agendamentos_->open();
}

// Null when no action has that object name.
QAction* TfrmPrincipalOstravelt::itemMenu(const QString& nome) const { return findChild<QAction*>(nome); }

QString TfrmPrincipalOstravelt::GetConfigAplicMaxNorm() const
{
    return dm_.config().valor(secoes_cfg::kMaxNorm, QStringLiteral("AplicacaoMaxiNorm"));
}

void TfrmPrincipalOstravelt::SetConfigAplicMaxNorm(const QString& sAplicMaxNorm) const
{
    // Stored trimmed; the callers write "M" or "N".
    dm_.config().gravarValor(secoes_cfg::kMaxNorm, QStringLiteral("AplicacaoMaxiNorm"), sAplicMaxNorm.trimmed());
}

QString TfrmPrincipalOstravelt::GetLinguagemIni() const
{
    QString idioma = dm_.config().valor(secoes_cfg::kLinguagem, QStringLiteral("Linguagem"));
    // CR and LF are removed wherever they appear, not only at the ends.
    idioma.remove(QLatin1Char('\r'));
    idioma.remove(QLatin1Char('\n'));
    return idioma;
}

void TfrmPrincipalOstravelt::CarregarConfigBaseConhecimento()
{
    const QString texto = dm_.GetIni(secoes_cfg::kBaseOstravelt);
    // An empty section leaves the step-1 fields as they are.
    if (texto.trimmed().isEmpty())
        return;
    const QStringList linhas = texto.split(QStringLiteral("\r\n"));
    // Starts from the frame's current fields, so any field not set below keeps its value.
    TfrmFrameSourceDatabase::CamposConexao campos = frmSelBaseConversor->camposConexao();
    campos.host = linhas.value(1);
    campos.database = linhas.value(2);
    campos.usuario = DecodificarTexto(linhas.value(3).trimmed());
    campos.senha = DecodificarTexto(linhas.value(4).trimmed());
    campos.charSet = linhas.value(5);
    campos.dialeto = linhas.value(6);
    frmSelBaseConversor->preencherConexao(campos);
}

void TfrmPrincipalOstravelt::aplicarPainelConfiguracao()
{
    QString mostra;
    std::exception_ptr falha;
    try {
        mostra = frmSelBaseConversor->GetConfigIni().trimmed();
    } catch (...) {
        // Held for later, so the captions below are set even when the setting cannot be read.
        falha = std::current_exception();
    }
    // An empty setting or a first line of "S" shows the panel; "N" or anything else hides it.
    const bool visivel = mostra.isEmpty() || primeiraLinha(mostra) == QLatin1String("S");
    frmSelBaseConversor->setPainelConfiguracaoVisivel(visivel);
    ui_->lblEtapa->setText(visivel ? legendas_.FLabelEtapaMstConf : legendas_.FLabelEtapaNotMstConf);
    ui_->MostrarConfiguraes1->setText(visivel ? legendas_.FCaptionOcultarCfg : legendas_.FCaptionMostraCfg);
    ui_->lblObservacao->setText(legendas_.FObsEtapaNotMstConf);
    // The captions are in place; the failure is the window's creation's.
    if (falha)
        std::rethrow_exception(falha);
}

void TfrmPrincipalOstravelt::aplicarEstadoJanela()
{
    const QString estado = GetConfigAplicMaxNorm().trimmed();
    // Empty leaves the window state untouched. "M" maximizes, and any other value restores the
    // normal state.
    if (estado.isEmpty())
        return;
    if (primeiraLinha(estado) == QLatin1String("M")) {
        setWindowState(windowState() | Qt::WindowMaximized);
        ui_->CriarAplicaoMaximizada1->setText(legendas_.FCaptionAppNormal);
    } else {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        ui_->CriarAplicaoMaximizada1->setText(legendas_.FCaptionAppMax);
    }
}

void TfrmPrincipalOstravelt::ligarMenus()
{
    // Tooltips are shown on every menu of the window.
    for (QMenu* menu : findChildren<QMenu*>())
        menu->setToolTipsVisible(true);
    auto ligar = [this](QAction* acao, auto comando) {
        // Every menu command runs through guarded with this window's hooks.
        connect(acao, &QAction::triggered, this, guarded(hooks_, comando));
    };
    ligar(ui_->Sair1, [this] { btnFecharClick(); });
    connect(ui_->btnFechar, &QToolButton::clicked, this, guarded(hooks_, [this] { btnFecharClick(); }));
    ligar(ui_->MostrarConfiguraes1, [this] { MostrarConfiguraes1Click(); });
    ligar(ui_->CriarAplicaoMaximizada1, [this] { CriarAplicaoMaximizada1Click(); });
    ligar(ui_->Aparncia1, [this] { abrirAparencia(); });
    ligar(ui_->QuemSomos1, [this] { abrirContato(); });
    ligar(ui_->RequisitosdoSistema1, [this] { abrirRequisitos(); });
    ligar(ui_->VerificarVersoDisponvel1, [this] { abrirVerificarAtualizacao(); });
    const std::pair<QAction*, const char*> paginas[] = {
        {ui_->ClientesExistetntes1, kUrlClientes}, {ui_->Novidades1, kUrlNovidades},
        {ui_->ForumdeDiscues1, kUrlForum},         {ui_->VideoTutorial1, kUrlVideosTutoriais},
        {ui_->Manuais1, kUrlManuais},              {ui_->DownloadFirebird1, kUrlDownloadFirebird}};
    for (const auto& [acao, endereco] : paginas) {
        // The address is captured by value for each action.
        const char* e = endereco;
        ligar(acao, [this, e] { abrirPagina(e); });
    }
    // The one thread manager is shown and brought to the front.
    ligar(ui_->GerenciadordeThreads1, [this] { gerenciadorThreads_->show(); gerenciadorThreads_->raise(); });
    // The administration menus receive the menu bar and step 1's frame.
    administracao_ = new MenusAdministracao(dm_, this, ui_->MainMenuPrincipal, frmSelBaseConversor);
    administracao_->ligar(ui_->Opes1, ui_->GrupoUsurios1, ui_->Permisses1, ui_->Usurios1, ui_->Verses1);
}

void TfrmPrincipalOstravelt::ligarEtapa1()
{
    connect(frmSelBaseConversor, &TfrmFrameSourceDatabase::agendamentosPendentes, this, [this](bool pendentes) {
        if (pendentes)
            TimerAgendaCnv->start();
        else
            TimerAgendaCnv->stop();
    });
    connect(frmSelBaseConversor, &TfrmFrameSourceDatabase::baseDesconectada, this, [this] {
        // The alert popup is hidden only when the hooks are the desktop ones. The schedule list
        // and the runs of the old project are then cleared as well.
        if (auto* desktop = dynamic_cast<DesktopUiHooks*>(&hooks_))
            desktop->janelas().alertPopup(AlertaJanela::Geral).hide();
        TimerAgendaCnv->stop();
        sListCnvHrAgend.clear();
        ui_->Label1->setText(dm_.contexto().snapshot().CaptionConversaoSelecionada);
        limparProjetoAnterior();
    });
    // The end of a run of step 6 shows on the status line, under the chosen project.
    connect(frmFrameExecConversaoP, &TfrmFrameExecConversao::execucaoFinalizada, this, [this](const QString& resumo) {
        ui_->lblStatusExecucao->setText(resumo);
        ui_->lblStatusExecucao->setVisible(!resumo.isEmpty());
    });
    connect(frmSelBaseConversor, &TfrmFrameSourceDatabase::baseCriada, this,
            [this] { SetConfigAplicMaxNorm(QStringLiteral("M")); });
    connect(frmSelBaseConversor, &TfrmFrameSourceDatabase::painelFechado, this,
            [this] { ui_->MostrarConfiguraes1->setText(QStringLiteral("Mostrar Config. Base Conversor")); });
    // The project tree of step 1: the chosen project's caption, and the input-variables form
    // asked again for the new project.
    ArvoreProjetos& arvore = frmSelBaseConversor->arvoreProjetos();
    connect(&arvore, &ArvoreProjetos::legendaProjetoAlterada, this,
            [this](const QString& legenda) { ui_->Label1->setText(legenda); });
    connect(&arvore, &ArvoreProjetos::projetoSelecionado, this, [this] {
        OpenFormVar = false;
        limparProjetoAnterior();
    });
    connect(&arvore, &ArvoreProjetos::projetoDesconectado, this, [this] { limparProjetoAnterior(); });
    // "Agendar" opens the schedules window, which this window owns, for the tree's project.
    connect(&arvore, &ArvoreProjetos::agendarSolicitado, this,
            [this](int projeto, const QString& nome) { runGuarded(hooks_, [&] { abrirAgendamentos(projeto, nome); }); });
    // "Documentação Projeto": the documents of the tree's project, in a list that frees itself.
    connect(&arvore, &ArvoreProjetos::documentacaoSolicitada, this, [this](int projeto, const QString& nome) {
        runGuarded(hooks_, [&] { (new TfrmConsDocumentacao(dm_, projeto, nome, this))->open(); });
    });
    // "Variáveis de Entrada": the variables window of the tree's project.
    connect(&arvore, &ArvoreProjetos::variaveisSolicitadas, this, [this](int projeto) { abrirVariaveis(projeto); });
    // The login gave up: the program ends without further questions.
    connect(frmSelBaseConversor, &TfrmFrameSourceDatabase::encerramentoSolicitado, this, [this] {
        // Set before close, so closeEvent asks nothing.
        fechamentoConfirmado_ = true;
        close();
    });
}

void TfrmPrincipalOstravelt::limparProjetoAnterior()
{
    // The runs of the project shown before: their log and figures in step 6, and the last
    // one's line under the project line.
    frmFrameExecConversaoP->limparExecucoesDoProjeto();
    ui_->lblStatusExecucao->clear();
    ui_->lblStatusExecucao->hide();
}

void TfrmPrincipalOstravelt::abrirPagina(const char* endereco) { hooks_.abrirExterno(QUrl(QLatin1String(endereco))); }

void TfrmPrincipalOstravelt::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show queues FormShow.
    if (mostrada_)
        return;
    mostrada_ = true;
    // After the window is on screen: its questions belong to a visible window.
    QMetaObject::invokeMethod(this, [this] { runGuarded(hooks_, [this] { FormShow(); }); }, Qt::QueuedConnection);
}

void TfrmPrincipalOstravelt::FormShow()
{
    OpenFormVar = false;
    const TfrmFrameSourceDatabase::CamposConexao c = frmSelBaseConversor->camposConexao();
    // All three fields are checked after trimming. When complete, step 1 connects, the timer
    // follows the pending schedules, and the help button is hidden.
    if (!c.database.trimmed().isEmpty() && !c.senha.trimmed().isEmpty() && !c.usuario.trimmed().isEmpty()) {
        frmSelBaseConversor->btnConectarClick();
        AtualizarTimerAgendaCnv();
        frmSelBaseConversor->ocultarBotaoDuvidas();
        return;
    }
    // Only when the settings file does not exist is the user offered to create the base.
    if (!QFileInfo::exists(dm_.config().path())
        && hooks_.perguntar(QStringLiteral("Deseja Iniciar a Base de Conhecimento do Ostravelt?")))
        frmSelBaseConversor->btnCriarClick();
}

void TfrmPrincipalOstravelt::MostrarConfiguraes1Click()
{
    // Toggles the panel and stores "N" or "S" through step 1's frame.
    if (frmSelBaseConversor->painelConfiguracaoVisivel()) {
        frmSelBaseConversor->setPainelConfiguracaoVisivel(false);
        frmSelBaseConversor->SetConfig(QStringLiteral("N"));
        ui_->MostrarConfiguraes1->setText(legendas_.FCaptionMostraCfg);
    } else {
        frmSelBaseConversor->setPainelConfiguracaoVisivel(true);
        frmSelBaseConversor->SetConfig(QStringLiteral("S"));
        ui_->MostrarConfiguraes1->setText(legendas_.FCaptionOcultarCfg);
    }
}

void TfrmPrincipalOstravelt::CriarAplicaoMaximizada1Click()
{
    // A minimized or full-screen window also counts as not normal. It returns to the normal state
    // and stores "N".
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
        SetConfigAplicMaxNorm(QStringLiteral("N"));
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
        ui_->CriarAplicaoMaximizada1->setText(legendas_.FCaptionAppMax);
    } else {
        SetConfigAplicMaxNorm(QStringLiteral("M"));
        setWindowState(windowState() | Qt::WindowMaximized);
        ui_->CriarAplicaoMaximizada1->setText(legendas_.FCaptionAppNormal);
    }
}

bool TfrmPrincipalOstravelt::threadEmExecucaoConfirmada()
{
    // True with no question when no thread is running.
    return !dm_.registroThreads().ExisteThreadExecutando() || hooks_.perguntar(kAvisoThreads);
}

bool TfrmPrincipalOstravelt::fechamentoAceito()
{
    // On step 3 the reminder is saved before asking, even if the user then declines.
    if (FEtapaAtual == 3)
        frmLembrete->SetLembrete();
    // With threads running, only the thread warning is asked.
    if (dm_.registroThreads().ExisteThreadExecutando())
        return hooks_.perguntar(kAvisoThreads);
    return hooks_.perguntar(QStringLiteral("Deseja realmente fechar o Ostravelt?"));
}

void TfrmPrincipalOstravelt::btnFecharClick()
{
    if (!fechamentoAceito())
        return;
    // Answered: closing the window asks nothing more.
    fechamentoConfirmado_ = true;
    // When the close is still refused, the flag is reset so that a later close asks again.
    if (!close())
        fechamentoConfirmado_ = false;
}

void TfrmPrincipalOstravelt::encerrarPrograma()
{
    // The user has just agreed to the program ending; only running threads are asked about.
    encerrandoSemPergunta_ = true;
    // Reset for the same reason as in btnFecharClick.
    if (!close())
        encerrandoSemPergunta_ = false;
}

void TfrmPrincipalOstravelt::closeEvent(QCloseEvent* event)
{
    // Alt+F4 and the title bar's close box ask what "Fechar" asks.
    const bool aceito = fechamentoConfirmado_ || (encerrandoSemPergunta_ ? threadEmExecucaoConfirmada() : fechamentoAceito());
    if (!aceito) {
        event->ignore();
        return;
    }
    TimerAgendaCnv->stop();
    sListCnvHrAgend.clear();
    frmFrameGetSetSelTables->ListTabelasSel.clear();
    // The contact and requirements windows are closed when they still exist.
    for (QWidget* janela : {static_cast<QWidget*>(contato_.data()), static_cast<QWidget*>(requisitos_.data())})
        if (janela)
            janela->close();
    event->accept();
    // Emitted only once the close is accepted.
    emit fechada();
}

void TfrmPrincipalOstravelt::abrirAparencia()
{
    // A new window each time, deleted when closed. The end request is queued, so the program
    // closes after the dialog's own slot has returned.
    auto* janela = new TfrmAparencia(dm_, this);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    connect(janela, &TfrmAparencia::encerramentoSolicitado, this, &TfrmPrincipalOstravelt::encerrarPrograma,
            Qt::QueuedConnection);
    janela->open();
}

void TfrmPrincipalOstravelt::abrirContato()
{
    // Created once and reused; each request brings it to the front.
    if (!contato_)
        contato_ = new TfrmContato(dm_, this);
    contato_->show();
    contato_->raise();
    contato_->activateWindow();
}

void TfrmPrincipalOstravelt::abrirRequisitos()
{
    if (!requisitos_)
        requisitos_ = new TfrmRequisitos(dm_, this);
    requisitos_->show();
    requisitos_->raise();
    requisitos_->activateWindow();
}

void TfrmPrincipalOstravelt::abrirVerificarAtualizacao()
{
    // A new window each time, deleted when closed.
    auto* janela = new TfrmVerificarAtualizacao(dm_, this);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->open();
}
