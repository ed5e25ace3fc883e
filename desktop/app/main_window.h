#pragma once
// TfrmPrincipalOstravelt (frmPrincipalOstravelt): the desktop program's main window, the
// frame of the six-step wizard. It stacks the step frames (one shown at a time), carries
// the step title and hint, Avançar/Retornar/Fechar, the project line, the main menu and
// the schedule timer; it applies the language, window state and settings-panel settings
// of Ostravelt.cfg at creation, decides at its first showing whether to connect the
// knowledge base or to offer to create one, and guards the closing of the program while
// conversion threads run. Moving between the steps is the wizard's navigation.
// GUI thread only; long work never runs here.
#include "common/connection/type_connection.h"
#include "desktop/base/common_menus.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class TDMOstravelt;
class UiHooks;
class QAction;
class TfrmFrameSourceDatabase;
class TfrmFrameDataBaseOrigemDestino;
class TfrmFrameLembrete;
class TfrmFrameGetSetSelTablesConv;
class TfrmFrameSelTabelasConverte;
class TfrmFrameExecConversao;
class TfrmContato;
class AgendaConversoes;
class TfrmAgendarConversao;
class TfrmGerenciadorThreads;
class TfrmRequisitos;
class MenusAdministracao;
namespace Ui {
class TfrmPrincipalOstravelt;
}

class TfrmPrincipalOstravelt : public QMainWindow {
    Q_OBJECT
public:
    // Captions that follow the interface language.
    struct Legendas {
        QString FLabelEtapaMstConf, FLabelEtapaNotMstConf, FObsEtapaNotMstConf;
        QString FCaptionMostraCfg, FCaptionOcultarCfg, FCaptionAppNormal, FCaptionAppMax;
    };
    // "Português(Brasil)" and "Inglês" have captions; any other language leaves them empty.
    static Legendas legendasDoIdioma(const QString& idioma);

    explicit TfrmPrincipalOstravelt(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmPrincipalOstravelt() override;

    // The step frames, alive as long as the window.
    TfrmFrameSourceDatabase* frmSelBaseConversor;
    TfrmFrameDataBaseOrigemDestino* frmDabaseOrigemDestino;
    TfrmFrameLembrete* frmLembrete;
    TfrmFrameGetSetSelTablesConv* frmFrameGetSetSelTables;
    TfrmFrameSelTabelasConverte* frmFrameSelTabelasConvertePrinc;
    TfrmFrameExecConversao* frmFrameExecConversaoP;

    // The schedule timer (off, 1000 ms) and today's pending schedules.
    QTimer* TimerAgendaCnv;
    QStringList sListCnvHrAgend;
    // The variables input form was already shown for the current project.
    bool OpenFormVar = false;

    int etapaAtual() const { return FEtapaAtual; }
    const Legendas& legendas() const { return legendas_; }
    // The menu item of that object name (Sair1, Opes1 ...); later windows enable theirs.
    QAction* itemMenu(const QString& nome) const;
    MenusJanelaComum& menus() { return *menus_; }
    MenusAdministracao& administracao() { return *administracao_; }

    // Ostravelt.cfg: AplicacaoMaxiNorm of ConfigOstraveltMaxNorm, Linguagem of LinguagemOstravelt.
    QString GetConfigAplicMaxNorm() const;
    void SetConfigAplicMaxNorm(const QString& sAplicMaxNorm) const;
    QString GetLinguagemIni() const;
    // TimerAgendaCnv's tick: runs today's due schedules when the service is not in charge
    // (ATIVAR_SERVICE "N"), on connections of its own; off when nothing is left for today.
    void TimerAgendaCnvTimer();
    void aplicarTamanhoInicial();
    // After the knowledge base connected: the timer on when a schedule of today is pending.
    void AtualizarTimerAgendaCnv();
    // "&Agendar Projeto Conversão": the schedules window (created once) for a project.
    void abrirAgendamentos(int conversaoId, const QString& legenda);
    // "Variáveis de Entrada" of the project tree: the variables window of a project.
    void abrirVariaveis(int conversaoId);
    // Entering step 4 from an earlier step with ATIVAR_FORM_VARIAVEIS "S": the input form
    // of the project's variables, once per project, when the project's design has rows.
    void abrirFormVariaveisDaEtapa4(bool formAtivo);
    TfrmGerenciadorThreads* gerenciadorThreads() const { return gerenciadorThreads_; }
    AgendaConversoes& agenda() const { return *agenda_; }

    // Fills the step-1 connection fields from section BaseOstravelt.
    void CarregarConfigBaseConhecimento();

    // Avançar (F7) and Retornar (F6): the wizard's navigation (main_window_navigation.cpp).
    void btnNextClick();
    void btnBackClick();
    // The project's saved source (tcOrigem), target (tcDestino) or both (tcAll) connection
    // settings into the step-2 frame; sets TipoBaseOrigem / TipoBaseDestino.
    void CarregaValoresOrigDestDataBase(int _AConversao_id, TTypeConnection _ATypeConnection);
    // GetPermissaoUsuario for the step permission "Etapa<n>de6" of the signed-in user, asked
    // only while user control is on; the knowledge base's group permissions unless replaced.
    std::function<bool(int etapa)> permissaoEtapa;

    // The value-mapping page "&6 - Depara" of step 4: built, rebuilt or removed by the
    // project's count of value mappings; and removed.
    void CreateTabSheetDepara(bool _AReconstroiTabSheet);
    void DestroyTabSheetDepara();

    // The Close button and "&Sair": confirms, then closes the window (the program ends).
    // Closing the window any other way (Alt+F4, the close box) asks the same.
    void btnFecharClick();
    // Ends the program without the plain confirmation (after a new visual style was chosen).
    void encerrarPrograma();

signals:
    // The window closed for good: the program ends.
    void fechada();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void MostrarConfiguraes1Click();
    void CriarAplicaoMaximizada1Click();
    void aplicarPainelConfiguracao();
    void aplicarEstadoJanela();
    void ligarMenus();
    void abrirPagina(const char* endereco);
    void abrirAparencia();
    void abrirContato();
    void abrirRequisitos();
    void abrirVerificarAtualizacao();
    void ligarEtapa1();
    // Another project, or none: what the window still shows of the last one goes.
    void limparProjetoAnterior();
    void ligarEtapa4();
    bool threadEmExecucaoConfirmada();
    // The Close button's questions (the reminder of step 3 saved first): true to close.
    bool fechamentoAceito();
    void ligarNavegacao();
    void MostrarEtapa(int etapa);
    bool entrarEtapa1();
    bool entrarEtapa2();
    bool entrarEtapa3();
    bool entrarEtapa4();
    bool entrarEtapa5();
    bool entrarEtapa6();
    void aplicarJanelaDaEtapa(int etapa);
    void mostrarFrame(QWidget* frame, int etapa);
    void postarEdicoesPendentes();
    bool ladoConectado(TTypeConnection lado) const;
    void conectarOuDesconectarLado(TTypeConnection lado);
    void atualizarAvancar(bool temTabelas);

    std::unique_ptr<Ui::TfrmPrincipalOstravelt> ui_;
    TDMOstravelt& dm_;
    UiHooks& hooks_;
    MenusJanelaComum* menus_;
    MenusAdministracao* administracao_ = nullptr;
    Legendas legendas_;
    int FEtapaAtual = 1;
    int FEtaFinal = 6;
    int FEtapaOld = 1;
    bool mostrada_ = false;
    bool fechamentoConfirmado_ = false;
    bool encerrandoSemPergunta_ = false;
    QPointer<TfrmContato> contato_;
    QPointer<TfrmRequisitos> requisitos_;
    std::unique_ptr<AgendaConversoes> agenda_;
    TfrmGerenciadorThreads* gerenciadorThreads_ = nullptr;
    QPointer<TfrmAgendarConversao> agendamentos_;
};
