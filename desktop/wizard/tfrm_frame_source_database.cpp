/*
 * Runs the wizard's first step: the knowledge-base connection fields, the buttons that test,
 * create, connect and disconnect, and the project tree. conectar checks the fields, opens the
 * base, upgrades its schema, and then either goes on at once or waits for the version-history
 * window to close. continuarConexao may wait again for a login window before concluirConexao loads
 * the tree and emits baseConectada. A failure after opening goes through abandonarConexao and is
 * rethrown. definirEstadoCampos runs after each state change to lock the fields while connected
 * and refresh the buttons and status line.
 */
#include "desktop/wizard/tfrm_frame_source_database.h"

#include "common/config/config_file.h"
#include "common/kb/kb_upgrade.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "common/ui/silent_cancel.h"
#include "desktop/admin/kb_gate.h"
#include "desktop/admin/permissoes_menu.h"
#include "desktop/admin/tfrm_login.h"
#include "desktop/admin/tfrm_mostra_atualizacoes.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/wizard/project_tree/arvore_projetos.h"
#include "ui_tfrm_frame_source_database.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>

namespace {
// Only these two language names change the connect button's caption; any other language leaves the
// caption set by the form.
const QString kPortugues = QStringLiteral("Português(Brasil)");
const QString kIngles = QStringLiteral("Inglês");
// As the program has always shown it (the closing ">" of the bold tag is missing).
const QString kAlertaConectada =
    QStringLiteral("<B><FONT color := \"#000080\">Base Ostravelt Conectada com Sucesso</FONT></B");
}  // namespace

TfrmFrameSourceDatabase::TfrmFrameSourceDatabase(TDMOstravelt& dm, QWidget* parent)
    : TfrmFramePrincipal(dm, parent), ui_(std::make_unique<Ui::TfrmFrameSourceDatabase>())
{
    ui_->setupUi(this);
    // The tree is a child of the projects group box and stays hidden until a connection sequence
    // completes.
    arvore_ = new ArvoreProjetos(dm, ui_->grpProjetos);
    ui_->layoutProjetos->addWidget(arvore_, 1);
    arvore_->hide();
    ui_->btnDuvidas->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    ui_->btnMinimizarPainel->setIcon(style()->standardIcon(QStyle::SP_TitleBarShadeButton));
    ui_->btnFecharPainel->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    // Binds a button to a member handler through a pointer-to-member, so each line below names
    // only the button and the method, and all of them share the same guarded wrapping.
    auto ligar = [this](QAbstractButton* botao, void (TfrmFrameSourceDatabase::*acao)()) {
        connect(botao, &QAbstractButton::clicked, this, guarded(this->dm().ui(), [this, acao] { (this->*acao)(); }));
    };
    ligar(ui_->btnTestar, &TfrmFrameSourceDatabase::btnTestarClick);
    ligar(ui_->btnConectar, &TfrmFrameSourceDatabase::btnConectarClick);
    ligar(ui_->btnCriar, &TfrmFrameSourceDatabase::btnCriarClick);
    ligar(ui_->btnSelBase, &TfrmFrameSourceDatabase::btnSelBaseClick);
    ligar(ui_->btnDuvidas, &TfrmFrameSourceDatabase::btnDuvidasClick);
    // Any edit re-evaluates whether Testar and Conectar can be pressed. Host is watched here too,
    // even though HabilitarBotoesConexao does not require it.
    for (QLineEdit* campo : {ui_->edtHost, ui_->edtDataBase, ui_->edtUsuario, ui_->edtSenha})
        connect(campo, &QLineEdit::textChanged, this, [this] { HabilitarBotoesConexao(); });

    // The panel's own caption buttons: close (remembered as hidden) and minimise/restore.
    connect(ui_->btnFecharPainel, &QToolButton::clicked, this, guarded(dm.ui(), [this] {
                setPainelConfiguracaoVisivel(false);
                SetConfig(QStringLiteral("N"));
                emit painelFechado();
            }));
    connect(ui_->btnMinimizarPainel, &QToolButton::clicked, this, [this] {
        // Minimising hides only GroupBox1, the panel's body. The tooltip names what the next click
        // will do.
        const bool minimizar = !ui_->GroupBox1->isHidden();
        ui_->GroupBox1->setVisible(!minimizar);
        ui_->btnMinimizarPainel->setToolTip(minimizar ? QStringLiteral("Restaurar") : QStringLiteral("Minimizar"));
    });
    // The initial state reflects whether the module already has an open connection when the frame
    // is built.
    HabilitarBotoesConexao();
    mostrarEstadoBase();
}

TfrmFrameSourceDatabase::~TfrmFrameSourceDatabase() = default;

TfrmFrameSourceDatabase::CamposConexao TfrmFrameSourceDatabase::camposConexao() const
{
    return {ui_->edtHost->text(),     ui_->edtDataBase->text(),  ui_->edtUsuario->text(),
            ui_->edtSenha->text(),    ui_->cbbCharSet->currentText(), ui_->cbbDialeto->currentText()};
}

void TfrmFrameSourceDatabase::preencherConexao(const CamposConexao& c)
{
    ui_->edtHost->setText(c.host);
    ui_->edtDataBase->setText(c.database);
    ui_->edtUsuario->setText(c.usuario);
    ui_->edtSenha->setText(c.senha);
    ui_->cbbCharSet->setCurrentIndex(ui_->cbbCharSet->findText(c.charSet, Qt::MatchExactly));
    ui_->cbbDialeto->setCurrentIndex(ui_->cbbDialeto->findText(c.dialeto, Qt::MatchExactly));
}

bool TfrmFrameSourceDatabase::painelConfiguracaoVisivel() const { return !ui_->AdvPanel3->isHidden(); }

void TfrmFrameSourceDatabase::setPainelConfiguracaoVisivel(bool visivel) { ui_->AdvPanel3->setVisible(visivel); }

void TfrmFrameSourceDatabase::ocultarBotaoDuvidas() { ui_->btnDuvidas->hide(); }

QString TfrmFrameSourceDatabase::GetConfigIni() const
{
    return dm().config().valor(secoes_cfg::kConfig, QStringLiteral("MostraConfig")) + QStringLiteral("\r\n");
}

void TfrmFrameSourceDatabase::SetConfig(const QString& _AMostraConfig) const
{
    dm().config().gravarValor(secoes_cfg::kConfig, QStringLiteral("MostraConfig"), _AMostraConfig.trimmed());
}

TfrmLogin* TfrmFrameSourceDatabase::janelaLogin() const { return login_.data(); }

bool TfrmFrameSourceDatabase::conectada() const { return dm().SQLConectionBaseOstravelt().connected(); }

QMenuBar* TfrmFrameSourceDatabase::menuPrincipal() const
{
    // The menu bar is looked up by object name in the top-level window, so the result is null when
    // that window has none.
    return window()->findChild<QMenuBar*>(QStringLiteral("MainMenuPrincipal"));
}

CamposBaseConhecimento TfrmFrameSourceDatabase::campos() const
{
    return {ui_->edtHost->text().trimmed(),  ui_->edtDataBase->text().trimmed(),
            ui_->edtUsuario->text().trimmed(), ui_->edtSenha->text().trimmed(),
            ui_->cbbCharSet->currentText().trimmed(), ui_->cbbDialeto->currentText().trimmed()};
}

void TfrmFrameSourceDatabase::HabilitarBotoesConexao()
{
    // Database, user and password must be non-blank after trimming. Testar is offered only while
    // disconnected. Conectar stays enabled while connected, even with empty fields, because it
    // then disconnects.
    const bool preenchidos = !ui_->edtDataBase->text().trimmed().isEmpty()
                             && !ui_->edtUsuario->text().trimmed().isEmpty()
                             && !ui_->edtSenha->text().trimmed().isEmpty();
    ui_->btnTestar->setEnabled(preenchidos && !conectada());
    ui_->btnConectar->setEnabled(preenchidos || conectada());
}

TfrmMostraAtualizacoes& TfrmFrameSourceDatabase::historicoVersoes()
{
    // historico_ is a QPointer: if the window was deleted elsewhere it reads null, and a new one
    // is created.
    if (!historico_)
        historico_ = new TfrmMostraAtualizacoes(dm(), this);
    return *historico_;
}

void TfrmFrameSourceDatabase::btnTestarClick() { TestarBaseConhecimento(dm(), campos()); }

void TfrmFrameSourceDatabase::btnSelBaseClick()
{
    const QString arquivo = dm().ui().escolherArquivoAbrir(
        QStringLiteral("Selecione a Base de Dados"),
        QStringLiteral("Banco Firebird (*.GDB)|*.GDB|Banco Firebird (*.FDB)|*.FDB"), QString());
    // An empty result means the dialog was cancelled, so the field keeps its text.
    if (!arquivo.isEmpty())
        ui_->edtDataBase->setText(arquivo);
}

void TfrmFrameSourceDatabase::btnDuvidasClick()
{
    dm().ui().mostrarInformacao(QStringLiteral("Após Instalar o Ostravelt Clique em Criar."));
}

void TfrmFrameSourceDatabase::btnConectarClick()
{
    // When already connected, the click disconnects and resets the fields instead of connecting
    // again.
    if (conectada()) {
        desconectar();
        definirEstadoCampos();
        return;
    }
    conectar();
}

void TfrmFrameSourceDatabase::conectar(bool baseNova)
{
    const CamposBaseConhecimento c = campos();
    const std::pair<const QString&, const char*> obrigatorios[] = {
        {c.database, "Atenção Informe o caminho da Base de Dados do Ostravelt!"},
        {c.usuario, "Atenção Informe o Usuário da Base de Dados do Ostravelt!"},
        {c.senha, "Atenção Informe a Senha da Base de Dados do Ostravelt!"}};
    // The fields are checked in this order, so only the first missing one is reported. The silent
    // cancel then ends the command with no further steps.
    for (const auto& [valor, aviso] : obrigatorios)
        if (valor.isEmpty()) {
            dm().ui().mostrarInformacao(QString::fromUtf8(aviso));
            throw CancelamentoSilencioso();
        }

    // Falhou only resets the fields. NaoEhBase and MaisNova end the command through a silent
    // cancel.
    switch (AbrirBaseConhecimento(dm(), c)) {
    case AberturaBase::Falhou:
        definirEstadoCampos();
        return;
    case AberturaBase::NaoEhBase:
    case AberturaBase::MaisNova:
        throw CancelamentoSilencioso();
    case AberturaBase::Aberta:
        break;
    }
    try {
        // Connected from here on: the panel says so before anything else is shown.
        legendaConectar(true);
        definirEstadoCampos();
        dm().ui().mostrarAlerta(AlertaJanela::Geral, kAlertaConectada);
        // A new base is upgraded with an observer that records nothing, so no history window
        // appears for it.
        if (baseNova) {
            ObservadorVersoesNulo semLista;
            AtualizarEsquemaBase(dm(), semLista);
            if (!recusarBaseIncompleta())
                continuarConexao(c);
            return;
        }
        // The upgrade runs before anything else reads the knowledge base.
        TfrmMostraAtualizacoes& historico = historicoVersoes();
        // The window's buttons are disabled while the upgrade writes to it. They are enabled again
        // right after, or by the outer catch if the upgrade throws.
        historico.limpar();
        historico.habilitarBotoes(false);
        AtualizarEsquemaBase(dm(), historico);
        historico.habilitarBotoes(true);
        definirEstadoCampos();
        // No lines means no upgrade step was listed, so the window is closed and the sequence goes
        // on at once.
        if (historico.quantidadeLinhas() == 0) {
            historico.close();
            if (!recusarBaseIncompleta())
                continuarConexao(c);
            return;
        }
        // What was applied is shown first (where a failed step may be marked as done); the
        // connection goes on when it is closed.
        connect(&historico, &QDialog::finished, this, guarded(dm().ui(), [this, c] {
                    if (!conectada())
                        return;
                    try {
                        if (recusarBaseIncompleta())
                            return;
                        continuarConexao(c);
                    } catch (...) {
                        abandonarConexao();
                        throw;
                    }
                }),
                Qt::SingleShotConnection);
        // open() returns at once, so conectar ends here with the base connected and the rest of
        // the sequence waiting for the window to close.
        historico.open();
    } catch (...) {
        // Any exception re-enables the history buttons and undoes the connection before it
        // propagates to the caller.
        historicoVersoes().habilitarBotoes(true);
        abandonarConexao();
        throw;
    }
}

bool TfrmFrameSourceDatabase::recusarBaseIncompleta()
{
    const QString motivo = MotivoBaseIncompleta(dm());
    // An empty reason means the base has every step of this version, so the connection goes on.
    if (motivo.isEmpty())
        return false;
    abandonarConexao();
    dm().ui().mostrarAviso(motivo);
    return true;
}

void TfrmFrameSourceDatabase::continuarConexao(const CamposBaseConhecimento& c)
{
    SemearConfiguracoesBase(dm());
    GravarConexaoBase(dm(), c);
    legendaConectar(true);
    // LerChavesBase decides whether a login is required; false skips the login and completes the
    // connection directly.
    if (!LerChavesBase(dm())) {
        concluirConexao();
        return;
    }
    // Only a valid login goes on; the login window cannot be left another way.
    login_ = new TfrmLogin(dm(), menuPrincipal(), this);
    // With WA_DeleteOnClose the window deletes itself when closed, and login_, a QPointer, then
    // reads null.
    login_->setAttribute(Qt::WA_DeleteOnClose);
    connect(login_, &QDialog::accepted, this, guarded(dm().ui(), [this] {
                // The window deletes itself later; from here on nobody waits for a login.
                login_ = nullptr;
                try {
                    concluirConexao();
                } catch (...) {
                    abandonarConexao();
                    throw;
                }
            }));
    // Queued: the login window is still inside its own command when it asks to end.
    connect(login_, &TfrmLogin::encerramentoSolicitado, this, [this] {
        // The connection is abandoned before the window is deleted, and the request is passed on
        // as this frame's own signal.
        abandonarConexao();
        if (login_)
            login_->deleteLater();
        emit encerramentoSolicitado();
    }, Qt::QueuedConnection);
    // Refreshing here, while login_ is set, makes the status line say that the user's login is
    // awaited.
    definirEstadoCampos();
    login_->open();
}

void TfrmFrameSourceDatabase::concluirConexao()
{
    CarregarArvore();
    // Whether schedules are pending today is signalled before baseConectada.
    emit agendamentosPendentes(ExistemAgendamentosHoje(dm()));
    definirEstadoCampos();
    emit baseConectada();
}

void TfrmFrameSourceDatabase::desconectar()
{
    DesconectarBaseConhecimento(dm());
    // The selected conversion caption is cleared in the shared context, so no project caption
    // survives the disconnection.
    dm().contexto().alterar([](ContextoExecucao& c) { c.CaptionConversaoSelecionada.clear(); });
    legendaConectar(false);
    LimparArvore();
    RestaurarItensMenu(menuPrincipal());
    emit baseDesconectada();
}

void TfrmFrameSourceDatabase::abandonarConexao()
{
    // Disconnects only when the base is actually open, so this can be called at any stage of the
    // sequence. The fields are reset either way.
    if (conectada())
        desconectar();
    definirEstadoCampos();
}

void TfrmFrameSourceDatabase::legendaConectar(bool conectado)
{
    const QString idioma = dm().contexto().snapshot().IdiomaSistema;
    if (idioma == kPortugues)
        ui_->btnConectar->setText(conectado ? QStringLiteral("&Desconectar") : QStringLiteral("&Conectar"));
    else if (idioma == kIngles)
        ui_->btnConectar->setText(conectado ? QStringLiteral("&Disconnect") : QStringLiteral("&Connect"));
}

void TfrmFrameSourceDatabase::definirEstadoCampos()
{
    const bool conectado = conectada();
    for (QLineEdit* campo : {ui_->edtHost, ui_->edtDataBase, ui_->edtUsuario, ui_->edtSenha})
        campo->setReadOnly(conectado);
    ui_->cbbCharSet->setEnabled(!conectado);
    ui_->cbbDialeto->setEnabled(!conectado);
    ui_->btnSelBase->setEnabled(!conectado);
    // Creating a base is offered only while disconnected, like choosing a file and changing the
    // charset or dialect.
    ui_->btnCriar->setEnabled(!conectado);
    HabilitarBotoesConexao();
    mostrarEstadoBase();
}

void TfrmFrameSourceDatabase::mostrarEstadoBase()
{
    const ContextoExecucao c = dm().contexto().snapshot();
    QString texto;
    if (!conectada())
        texto = QStringLiteral("Base de Conhecimento não conectada.\nInforme a conexão acima e clique em Conectar, "
                               "ou em Criar para iniciar uma nova Base de Conhecimento.");
    else if (login_)
        texto = QStringLiteral("Aguardando o login do usuário.");
    else {
        // The path is built from the trimmed fields; the user line is added only after someone has
        // logged in.
        texto = QStringLiteral("Base de Conhecimento conectada:\n") + CaminhoBaseConhecimento(campos());
        if (!c.UsuarioLogado.isEmpty())
            texto += QStringLiteral("\nUsuário: ") + c.UsuarioLogado;
    }
    ui_->lblEstadoBase->setText(texto);
}

void TfrmFrameSourceDatabase::CarregarArvore()
{
    mostrarEstadoBase();
    arvore_->CarregarArvore();
    arvore_->show();
}

void TfrmFrameSourceDatabase::LimparArvore()
{
    arvore_->LimparArvore();
    arvore_->hide();
    mostrarEstadoBase();
}

void TfrmFrameSourceDatabase::btnCriarClick()
{
    CamposBaseConhecimento c = campos();
    // An empty database path makes the frame propose a new local base and copy it into the fields.
    // A path that was typed is used as given, trimmed.
    if (c.database.isEmpty()) {
        // A local knowledge base in the program's folder, opened by the embedded engine.
        c = PropostaNovaBase(dm());
        ui_->edtHost->setText(c.host);
        ui_->edtDataBase->setText(c.database);
        ui_->edtUsuario->setText(c.usuario);
        ui_->edtSenha->setText(c.senha);
    }
    // If creation fails, nothing is connected and no signal is emitted.
    if (!CriarNovaBaseConhecimento(dm(), c))
        return;
    // conectar(true) skips the version listing. baseCriada follows as soon as conectar returns,
    // which may be while the login window is still open. If conectar throws, baseCriada is not
    // emitted.
    conectar(true);
    emit baseCriada();
    // This is the same value the panel's close button stores.
    SetConfig(QStringLiteral("N"));
}
