#pragma once
// TfrmFrameSourceDatabase (frmSelBaseConversor): step 1 of the wizard, the gate of the
// desktop program. Its settings panel (AdvPanel3) tests, connects, disconnects and creates
// the knowledge base; connecting checks that it is one, upgrades it (the version-history
// window lists what was applied), seeds the settings, remembers the connection, reads the
// user-control and service switches, asks for the login when user control is on, and only
// then loads the project tree, shown in grpProjetos under a line with the connection's
// state (CarregarArvore/LimparArvore).
// The version-history and login windows are opened with open(): the connection sequence
// goes on when they close. GUI thread only.
#include "desktop/base/tfrm_frame_principal.h"

#include <QPointer>
#include <memory>

namespace Ui {
class TfrmFrameSourceDatabase;
}
class ArvoreProjetos;
class QMenuBar;
class TfrmLogin;
class TfrmMostraAtualizacoes;
struct CamposBaseConhecimento;

class TfrmFrameSourceDatabase : public TfrmFramePrincipal {
    Q_OBJECT
public:
    explicit TfrmFrameSourceDatabase(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmFrameSourceDatabase() override;

    // The connection fields, as the user sees them (not trimmed).
    struct CamposConexao {
        QString host, database, usuario, senha, charSet, dialeto;
    };
    CamposConexao camposConexao() const;
    // Fills the fields; a character set or dialect that is not in its list leaves the list
    // without a selection.
    void preencherConexao(const CamposConexao& campos);

    bool painelConfiguracaoVisivel() const;
    void setPainelConfiguracaoVisivel(bool visivel);
    void ocultarBotaoDuvidas();

    // MostraConfig of section ConfigOstravelt, as one line ended by a line break.
    QString GetConfigIni() const;
    void SetConfig(const QString& _AMostraConfig) const;

    void btnTestarClick();
    // Connects, or disconnects when connected.
    void btnConectarClick();
    void btnCriarClick();
    void btnSelBaseClick();
    void btnDuvidasClick();

    bool conectada() const;
    // The version-history window of the program (created at the first use, kept).
    TfrmMostraAtualizacoes& historicoVersoes();
    // The login window while it is open.
    TfrmLogin* janelaLogin() const;

    // The project tree: filled once the connection is complete, emptied and hidden at the
    // disconnection.
    virtual void CarregarArvore();
    virtual void LimparArvore();
    ArvoreProjetos& arvoreProjetos() const { return *arvore_; }

signals:
    // The connection sequence is complete (after the login, when one was asked).
    void baseConectada();
    // The knowledge base was disconnected: no project is current any more.
    void baseDesconectada();
    // The schedule timer: on when schedules are pending for today.
    void agendamentosPendentes(bool pendentes);
    // A new knowledge base was created and connected.
    void baseCriada();
    // The settings panel was closed from its own close button.
    void painelFechado();
    // The login ended the program (Fechar, or too many failed attempts).
    void encerramentoSolicitado();

private:
    CamposBaseConhecimento campos() const;
    // baseNova: the base was just created here; the upgrade that brings it to the current
    // schema belongs to its creation and is not listed.
    void conectar(bool baseNova = false);
    // A base left without a step of this version (one that failed again) is not used: the
    // connection is given up and the user told why. True when it was.
    bool recusarBaseIncompleta();
    void continuarConexao(const CamposBaseConhecimento& c);
    void concluirConexao();
    void desconectar();
    // Undoes a connection sequence that failed half-way: nobody is let in.
    void abandonarConexao();
    void definirEstadoCampos();
    void mostrarEstadoBase();
    void legendaConectar(bool conectado);
    void HabilitarBotoesConexao();
    QMenuBar* menuPrincipal() const;

    std::unique_ptr<Ui::TfrmFrameSourceDatabase> ui_;
    QPointer<TfrmMostraAtualizacoes> historico_;
    QPointer<TfrmLogin> login_;
    ArvoreProjetos* arvore_ = nullptr;   // child of grpProjetos
};
