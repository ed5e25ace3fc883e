/*
 * Wires the administration menu actions to commands that open their window only once the knowledge
 * base is connected. ligar binds each action to an abrir method through a guarded slot. Every
 * abrir method hands its window-opening lambda to comBaseConectada, which runs it at once or
 * defers it to the step-1 frame's baseConectada signal after starting a connection. Windows live
 * in QPointer fields, so a window deleted on close reads as null and is rebuilt at the next use,
 * while the options window is kept.
 */
#include "desktop/admin/admin_menus.h"

#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "desktop/admin/tfrm_cad_grupo_usuarios.h"
#include "desktop/admin/tfrm_cad_usuarios.h"
#include "desktop/admin/tfrm_mostra_atualizacoes.h"
#include "desktop/admin/tfrm_opcoes.h"
#include "desktop/admin/tfrm_permissao.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/wizard/tfrm_frame_source_database.h"

#include <QAction>

MenusAdministracao::MenusAdministracao(TDMOstravelt& dm, QWidget* janela, QMenuBar* menu,
                                       TfrmFrameSourceDatabase* etapa1)
    : QObject(janela), dm_(dm), janela_(janela), menu_(menu), etapa1_(etapa1)
{
}

TfrmOpcoes* MenusAdministracao::opcoes() const { return opcoes_.data(); }
TfrmCadGrupoUsuarios* MenusAdministracao::grupos() const { return grupos_.data(); }
TfrmPermissao* MenusAdministracao::permissoes() const { return permissoes_.data(); }
TfrmCadUsuarios* MenusAdministracao::usuarios() const { return usuarios_.data(); }

void MenusAdministracao::ligar(QAction* opcoes, QAction* grupos, QAction* permissoes, QAction* usuarios,
                               QAction* versoes)
{
    // Each pair ties an action to the abrir method it triggers; the five entries follow the
    // parameter order.
    const std::pair<QAction*, void (MenusAdministracao::*)()> itens[] = {
        {opcoes, &MenusAdministracao::abrirOpcoes},         {grupos, &MenusAdministracao::abrirGrupos},
        {permissoes, &MenusAdministracao::abrirPermissoes}, {usuarios, &MenusAdministracao::abrirUsuarios},
        {versoes, &MenusAdministracao::abrirVersoes}};
    for (const auto& [item, comando] : itens) {
        item->setEnabled(true);
        item->setToolTip(QString());
        // The member pointer is copied into a plain variable so the lambda captures a local by
        // value rather than the loop's structured binding.
        auto c = comando;
        connect(item, &QAction::triggered, this, guarded(dm_.ui(), [this, c] { (this->*c)(); }));
    }
}

void MenusAdministracao::comBaseConectada(std::function<void()> comando)
{
    // Both conditions are needed: a connected base with the login window still open must not run
    // the command yet.
    if (etapa1_->conectada() && !etapa1_->janelaLogin()) {
        comando();
        return;
    }
    if (etapa1_->janelaLogin())
        return;   // the login is still to be answered
    // Single-shot, so the command runs at most once for this click even if the base connects again
    // later.
    connect(etapa1_, &TfrmFrameSourceDatabase::baseConectada, this,
            guarded(dm_.ui(), [comando] { comando(); }), Qt::SingleShotConnection);
    try {
        etapa1_->btnConectarClick();
    } catch (...) {
        disconnect(etapa1_, &TfrmFrameSourceDatabase::baseConectada, this, nullptr);
        throw;
    }
    // The queued command is kept only when the base is connected on return; otherwise it is
    // dropped so a later unrelated connection does not open this window.
    if (!etapa1_->conectada())
        disconnect(etapa1_, &TfrmFrameSourceDatabase::baseConectada, this, nullptr);
}

void MenusAdministracao::abrirOpcoes()
{
    comBaseConectada([this] {
        if (!opcoes_)
            opcoes_ = new TfrmOpcoes(dm_, janela_);
        opcoes_->open();
    });
}

void MenusAdministracao::abrirGrupos()
{
    comBaseConectada([this] {
        // A new window each time: its rows are read from the knowledge base connected now.
        if (!grupos_) {
            grupos_ = new TfrmCadGrupoUsuarios(dm_, janela_);
            grupos_->setAttribute(Qt::WA_DeleteOnClose);
        }
        grupos_->open();
    });
}

void MenusAdministracao::abrirPermissoes()
{
    comBaseConectada([this] {
        if (!permissoes_) {
            permissoes_ = new TfrmPermissao(dm_, menu_, janela_);
            permissoes_->setAttribute(Qt::WA_DeleteOnClose);
        }
        permissoes_->open();
    });
}

void MenusAdministracao::abrirUsuarios()
{
    comBaseConectada([this] {
        // A new window each time: its rows are read from the knowledge base connected now.
        if (!usuarios_) {
            usuarios_ = new TfrmCadUsuarios(dm_, janela_);
            usuarios_->setAttribute(Qt::WA_DeleteOnClose);
        }
        usuarios_->open();
    });
}

void MenusAdministracao::abrirVersoes()
{
    comBaseConectada([this] {
        TfrmMostraAtualizacoes& historico = etapa1_->historicoVersoes();
        {
            // The wait window lives only in this inner scope, so it is closed before the modal
            // history window opens.
            WaitGuard aguarde(dm_.ui(), QStringLiteral("Aguarde Consultando Atualizações"));
            historico.limpar();
            historico.carregarHistorico();
        }
        historico.open();
    });
}
