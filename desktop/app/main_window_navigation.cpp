// The wizard's navigation of the main window: Avançar (F7) and Retornar (F6), and what
// entering each step checks, connects, loads and shows. The decisions themselves (which
// step, which refusal, which title, which window state) are the plain rules of
// desktop/wizard/regras_navegacao.h; here they meet the frames. GUI thread only.
#include "desktop/app/main_window.h"

#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/config/settings_store.h"
#include "desktop/admin/kb_gate.h"
#include "dbaccess/catalog/catalog_count.h"
#include "dbaccess/connection/access_layers.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/wizard/project_tree/arvore_projetos.h"
#include "desktop/wizard/project_tree/visao_arvore_projetos.h"
#include "desktop/wizard/regras_navegacao.h"
#include "desktop/wizard/tfrm_frame_database_origem_destino.h"
#include "desktop/run/tfrm_frame_exec_conversao.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "desktop/wizard/tfrm_frame_lembrete.h"
#include "desktop/wizard/tfrm_frame_sel_tabelas_converte.h"
#include "desktop/wizard/tfrm_frame_source_database.h"
#include "ui_main_window.h"

#include <QPushButton>
#include <QStackedWidget>

namespace {

// Only tcOrigem means the source. tcDestino and tcAll both select the target side in ladoConectado
// and conectarOuDesconectarLado.
bool origem(TTypeConnection lado) { return lado == TTypeConnection::tcOrigem; }

// The active value mappings of a project, and of one of its tables without a file.
qint64 contarDeparas(TDMOstravelt& dm, const QString& condicao, const QVariantList& valores)
{
    // The count always runs on the knowledge-base connection, with the values given for the
    // condition's ? marks. entrarEtapa6 passes the project id, then the table id.
    DbConnection& base = dm.SQLConectionBaseOstravelt();
    return GetQtdRegistros(QStringLiteral("VESK_FROMTO_SETTINGS"), QStringLiteral("Firebird"), &base, condicao, false,
                           nullptr, valores);
}

}  // namespace

// Next and Back both start enabled, and step permission goes through a replaceable std::function.
// Each click handler is wrapped by guarded(hooks_, ...). That is how an exception escaping
// btnBackClick, which has no try of its own, reaches a report instead of leaving the slot.
void TfrmPrincipalOstravelt::ligarNavegacao()
{
    ui_->btnNext->setEnabled(true);
    ui_->btnBack->setEnabled(true);
    // GetPermissaoUsuario of the signed-in user for the step ("Etapa<n>de6", kind 2).
    permissaoEtapa = [this](int etapa) { return UsuarioPodeAcessarEtapa(dm_, etapa); };
    connect(ui_->btnNext, &QToolButton::clicked, this, guarded(hooks_, [this] { btnNextClick(); }));
    connect(ui_->btnBack, &QToolButton::clicked, this, guarded(hooks_, [this] { btnBackClick(); }));
    // F7 and F6 are the buttons' own shortcuts (window-wide), set in the form.
    connect(frmFrameSelTabelasConvertePrinc, &TfrmFrameSelTabelasConverte::converteMudou, this,
            [this](bool temTabelas) { atualizarAvancar(temTabelas); });
}

// The "Converte" list can signal changes while another step is shown. Ignoring the signal outside
// step 5 keeps it from switching off Next there.
void TfrmPrincipalOstravelt::atualizarAvancar(bool temTabelas)
{
    // Only step 5 ties Next to its "Converte" list.
    if (FEtapaAtual == 5)
        ui_->btnNext->setEnabled(temTabelas);
}

// The step advances before the check, so RecusaPermissao judges the step being entered against the
// one left. On a refusal the warning shows, FEtapaAtual returns to anterior and MostrarEtapa never
// runs.
void TfrmPrincipalOstravelt::btnNextClick()
{
    const int anterior = FEtapaAtual;
    try {
        FEtapaAtual = EtapaSeguinte(FEtapaAtual);
        const ContextoExecucao c = dm_.contexto().snapshot();
        if (auto recusa = RecusaPermissao(FEtapaAtual, anterior, c.ControleUsuarioAtivo, permissaoEtapa)) {
            hooks_.mostrarAviso(recusa->aviso);
            FEtapaAtual = anterior;
            return;
        }
        // MostrarEtapa may itself move FEtapaAtual to the step a refusal names (steps 2 and 6) and
        // return normally; that step then stays.
        MostrarEtapa(FEtapaAtual);
    } catch (const std::exception& e) {
        // Any exception from the permission check or a step's entry puts the counter back on the
        // step that was current before the click, and its message is shown.
        FEtapaAtual = anterior;
        hooks_.mostrarErro(QStringLiteral("Ocorreu o Seguinte Erro: ") + TextoErro(e));
    }
}

void TfrmPrincipalOstravelt::btnBackClick()
{
    // Back checks no permission; what it throws goes to the guarded slot's report.
    FEtapaAtual = EtapaAnterior(FEtapaAtual);
    // Step 2 can refuse entry here too, and its refusal sets FEtapaAtual itself.
    MostrarEtapa(FEtapaAtual);
}

// FEtapaOld records only steps whose entry completed, and entrarEtapa4 reads it before this
// update. Coming back from 5 to 4 gives FEtapaOld 5 and reabrirLigacoes false. Going from 3 to 4
// gives 3 and true. A number outside 1..6 enters nothing and leaves FEtapaOld as it was.
void TfrmPrincipalOstravelt::MostrarEtapa(int etapa)
{
    bool completa = false;
    switch (etapa) {
    case 1:
        completa = entrarEtapa1();
        break;
    case 2:
        completa = entrarEtapa2();
        break;
    case 3:
        completa = entrarEtapa3();
        break;
    case 4:
        completa = entrarEtapa4();
        break;
    case 5:
        completa = entrarEtapa5();
        break;
    case 6:
        completa = entrarEtapa6();
        break;
    default:
        break;
    }
    if (completa)
        FEtapaOld = etapa;
}

// Only the maximized flag is set or cleared, so the window's other state bits stay as they are.
void TfrmPrincipalOstravelt::aplicarJanelaDaEtapa(int etapa)
{
    const JanelaDaEtapa janela = JanelaParaEtapa(etapa, GetConfigAplicMaxNorm());
    if (janela.maximizada) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    setWindowState(windowState() & ~Qt::WindowMaximized);
    // The width is meant for the whole window, frame included, but resize() takes the inner size,
    // so the frame's extra width is taken off. For example, largura 800 with a frame 816 wide
    // around an inner 800 resizes to 784. The height is kept, and a width of 0 or less keeps the
    // current size.
    if (janela.largura > 0)
        resize(janela.largura - (frameGeometry().width() - width()), height());
}

// Steps 2 to 6 take their title and hint from TituloDaEtapa. Step 1 sets its own, because its
// title depends on the settings panel.
void TfrmPrincipalOstravelt::mostrarFrame(QWidget* frame, int etapa)
{
    ui_->pgEtapas->setCurrentWidget(frame);
    const TituloEtapa titulo = TituloDaEtapa(etapa);
    ui_->lblEtapa->setText(titulo.etapa);
    ui_->lblObservacao->setText(titulo.observacao);
}

// Edits or inserts still open in the fields and table-conversion datasets are posted before the
// step goes on. Steps 3 and 5 call this before they connect or list.
void TfrmPrincipalOstravelt::postarEdicoesPendentes()
{
    for (KbDataset* ds : {&dm_.datasets().cdsCampos(), &dm_.datasets().cdsConvTabelas()})
        if (ds->estado() != KbDataset::Estado::Navegando)
            ds->postar();
}

// The side's base kind picks the access layer, and a kind without a layer counts as not connected.
// The final return covers a layer value outside the three handled.
bool TfrmPrincipalOstravelt::ladoConectado(TTypeConnection lado) const
{
    const ContextoExecucao c = dm_.contexto().snapshot();
    const std::optional<Layer> layer = GetClasseConexao(origem(lado) ? c.TipoBaseOrigem : c.TipoBaseDestino);
    if (!layer)
        return false;
    switch (*layer) {
    case Layer::DbExpress:
        return (origem(lado) ? dm_.SQLConectionBaseOrigem() : dm_.SQLConectionBaseDestino()).connected();
    case Layer::Ado:
        return (origem(lado) ? dm_.ADOConectionOrigem() : dm_.ADOConectionDestino()).connected();
    case Layer::Zeos:
        return (origem(lado) ? dm_.ZConnectionOrigem() : dm_.ZConnectionDestino()).connected();
    }
    return false;
}

// Callers use this both to disconnect (step 2, when the side is connected) and to connect (step 3,
// when it is not). The frame's button decides which happens.
void TfrmPrincipalOstravelt::conectarOuDesconectarLado(TTypeConnection lado)
{
    if (origem(lado))
        frmDabaseOrigemDestino->btnConectarClick();
    else
        frmDabaseOrigemDestino->btnConectDestClick();
}

void TfrmPrincipalOstravelt::CarregaValoresOrigDestDataBase(int _AConversao_id, TTypeConnection _ATypeConnection)
{
    frmDabaseOrigemDestino->CarregaValoresOrigDestDataBase(_AConversao_id, _ATypeConnection);
}

// Step 1 always completes, and the hint is the same whether or not the settings panel is shown.
bool TfrmPrincipalOstravelt::entrarEtapa1()
{
    aplicarJanelaDaEtapa(1);
    ui_->pgEtapas->setCurrentWidget(frmSelBaseConversor);
    ui_->lblEtapa->setText(frmSelBaseConversor->painelConfiguracaoVisivel() ? legendas_.FLabelEtapaMstConf
                                                                            : legendas_.FLabelEtapaNotMstConf);
    ui_->lblObservacao->setText(legendas_.FObsEtapaNotMstConf);
    // Next is switched back on here because leaving step 5 with an empty list may have left it
    // off.
    ui_->btnNext->setEnabled(true);
    return true;
}

// The knowledge base is connected through the step-1 frame's button before the snapshot is taken,
// so the snapshot reflects that attempt.
bool TfrmPrincipalOstravelt::entrarEtapa2()
{
    aplicarJanelaDaEtapa(2);
    if (!dm_.SQLConectionBaseOstravelt().connected())
        frmSelBaseConversor->btnConectarClick();
    ContextoExecucao c = dm_.contexto().snapshot();
    // A refusal may carry no warning. FEtapaAtual goes to the step it names, and false keeps
    // FEtapaOld unchanged.
    if (auto recusa = RecusaEtapa2(c.ConversaoAtualId, c.IdiomaSistema)) {
        if (!recusa->aviso.isEmpty())
            hooks_.mostrarAviso(recusa->aviso);
        // The user picks the project in the tree: it takes the focus (the frame when the
        // tree is hidden because the knowledge base did not connect).
        if (ArvoreProjetos& arvore = frmSelBaseConversor->arvoreProjetos(); arvore.isVisibleTo(frmSelBaseConversor))
            arvore.visao()->setFocus();
        else
            frmSelBaseConversor->setFocus();
        FEtapaAtual = recusa->etapa;
        return false;
    }
    // On a project change the target is disconnected before the source and the lists of step 5 are
    // emptied. ConversaoAnteriorId is then brought level so the next entry does not repeat this.
    if (c.ConversaoAtualId != c.ConversaoAnteriorId) {
        // Another project: what was connected and chosen for the last one goes.
        if (ladoConectado(TTypeConnection::tcDestino))
            conectarOuDesconectarLado(TTypeConnection::tcDestino);
        if (ladoConectado(TTypeConnection::tcOrigem))
            conectarOuDesconectarLado(TTypeConnection::tcOrigem);
        frmFrameSelTabelasConvertePrinc->esvaziarListas();
        dm_.contexto().alterar([](ContextoExecucao& x) { x.ConversaoAnteriorId = x.ConversaoAtualId; });
    }
    mostrarFrame(frmDabaseOrigemDestino, 2);
    ui_->btnNext->setEnabled(true);
    // tcAll loads both sides of the project, and the header says this also sets TipoBaseOrigem and
    // TipoBaseDestino.
    CarregaValoresOrigDestDataBase(c.ConversaoAtualId, TTypeConnection::tcAll);
    return true;
}

// A side whose base kind is still blank takes the kind selected in the step-2 frame before any
// connection is tried.
bool TfrmPrincipalOstravelt::entrarEtapa3()
{
    ContextoExecucao c = dm_.contexto().snapshot();
    dm_.contexto().alterar([this](ContextoExecucao& x) {
        if (x.TipoBaseOrigem.trimmed().isEmpty())
            x.TipoBaseOrigem = frmDabaseOrigemDestino->tipoSelecionado(TTypeConnection::tcOrigem);
        if (x.TipoBaseDestino.trimmed().isEmpty())
            x.TipoBaseDestino = frmDabaseOrigemDestino->tipoSelecionado(TTypeConnection::tcDestino);
    });
    postarEdicoesPendentes();
    for (TTypeConnection lado : {TTypeConnection::tcOrigem, TTypeConnection::tcDestino}) {
        // Each side reads a fresh snapshot, since the alterar above may have filled its kind.
        const ContextoExecucao agora = dm_.contexto().snapshot();
        const QString tipo = origem(lado) ? agora.TipoBaseOrigem : agora.TipoBaseDestino;
        // A kind without a connection class connects nothing.
        if (GetClasseConexao(tipo) && !ladoConectado(lado))
            conectarOuDesconectarLado(lado);
    }
    aplicarJanelaDaEtapa(3);
    mostrarFrame(frmLembrete, 3);
    // The context is read again here because it changed after the first snapshot.
    c = dm_.contexto().snapshot();
    frmLembrete->GetLembrete(c.ConversaoAtualId);
    // Label1 shows the caption of the project chosen, set again on steps 3 and 5.
    ui_->Label1->setText(c.CaptionConversaoSelecionada);
    ui_->btnNext->setEnabled(true);
    return true;
}

bool TfrmPrincipalOstravelt::entrarEtapa4()
{
    // Avançar (F7) works in step 4 even when its entry fails below: coming back from a step 5
    // with nothing to run, it would stay switched off, and F7 lost without a word.
    ui_->btnNext->setEnabled(true);
    // A failure is held until the wait guard's scope has ended. That way the wait indication goes,
    // and the variables button and form are still handled before the exception is rethrown to
    // btnNextClick.
    std::exception_ptr falha;
    {
        WaitGuard espera(hooks_, QStringLiteral("Aguarde Consultando Tabelas..."));
        try {
            const ContextoExecucao c = dm_.contexto().snapshot();
            // This is reset on every entry to step 4, before the frame is shown.
            frmFrameGetSetSelTables->UltimaAbaDeixada = 0;
            aplicarJanelaDaEtapa(4);
            mostrarFrame(frmFrameGetSetSelTables, 4);
            TfrmFrameGetSetSelTablesConv::EntradaEtapa4 entrada;
            // This is compared before ConversaoAnteriorId is updated below, so it reflects whether
            // the project changed since the last entry into step 2 or 4.
            entrada.projetoMudou = c.ConversaoAtualId != c.ConversaoAnteriorId;
            entrada.reabrirLigacoes = FEtapaOld < 4;
            frmFrameGetSetSelTables->ajustarAoTipoDestino();
            // A CSV target gets no value-mapping page here.
            if (c.TipoBaseDestino.trimmed() != QLatin1String("CSV"))
                CreateTabSheetDepara(false);
            frmFrameGetSetSelTables->entrarEtapa4(entrada);
            // After a successful entry, the project counts as seen, so later entries into step 4
            // report projetoMudou false until another project is chosen.
            dm_.contexto().alterar([](ContextoExecucao& x) { x.ConversaoAnteriorId = x.ConversaoAtualId; });
        } catch (...) {
            falha = std::current_exception();
        }
    }
    // Also after a failure: the variables maintenance follows the setting.
    const QString formVariaveis = GetConfiguracao(QStringLiteral("ATIVAR_FORM_VARIAVEIS"), QStringLiteral("N"),
                                                  dm_.SQLConectionBaseOstravelt(), hooks_);
    // When the frame has no such button, only the form is handled.
    if (QWidget* manutencao = frmFrameGetSetSelTables->botao(QStringLiteral("btnManutVar")))
        manutencao->setVisible(formVariaveis.trimmed() == QLatin1String("S"));
    abrirFormVariaveisDaEtapa4(formVariaveis.trimmed() == QLatin1String("S"));
    if (falha)
        std::rethrow_exception(falha);
    return true;
}

bool TfrmPrincipalOstravelt::entrarEtapa5()
{
    postarEdicoesPendentes();
    aplicarJanelaDaEtapa(5);
    mostrarFrame(frmFrameSelTabelasConvertePrinc, 5);
    ui_->Label1->setText(dm_.contexto().snapshot().CaptionConversaoSelecionada);
    frmFrameSelTabelasConvertePrinc->entrarEtapa();
    // Next starts enabled only when the Converte list has tables. Later changes arrive through
    // converteMudou.
    ui_->btnNext->setEnabled(!frmFrameSelTabelasConvertePrinc->tabelasConverte().isEmpty());
    return true;
}

bool TfrmPrincipalOstravelt::entrarEtapa6()
{
    const QStringList converte = frmFrameSelTabelasConvertePrinc->tabelasConverte();
    const int projeto = dm_.contexto().snapshot().ConversaoAtualId;
    DeparasDoProjeto deparas;
    // The counts are passed as functions, so RecusaEtapa6 queries the knowledge base only when its
    // rules need them.
    deparas.ativos = [this, projeto] {
        return contarDeparas(dm_, QStringLiteral("VESK_CONVERSAO_ID = ? AND VESK_FROMTO_SETTINGS_ACTIVE = 'S'"),
                             {projeto});
    };
    deparas.semArquivo = [this, projeto](const QString& tabelaId) {
        return contarDeparas(dm_,
                             QStringLiteral("VESK_CONVERSAO_ID = ? AND VESK_CONVERSAO_TABELAS_ID = ?"
                                            " AND VESK_FROMTO_SETTINGS_PATHFILE IS NULL"
                                            " AND VESK_FROMTO_SETTINGS_ACTIVE = 'S'"),
                             {projeto, tabelaId.toLongLong()});
    };
    if (auto recusa = RecusaEtapa6(converte, deparas)) {
        hooks_.mostrarAviso(recusa->aviso);
        FEtapaAtual = recusa->etapa;
        // Only a refusal that asks for it moves the focus to the Converte search.
        if (recusa->foco == FocoRecusa::PesquisaConverte)
            frmFrameSelTabelasConvertePrinc->focarPesquisaConverte();
        return false;
    }
    aplicarJanelaDaEtapa(6);
    mostrarFrame(frmFrameExecConversaoP, 6);
    // The chosen tables are stored joined by carriage returns; for example, A and B become "A\rB".
    dm_.contexto().alterar([&](ContextoExecucao& x) { x.TabelasSelecionadas = converte.join(QLatin1Char('\r')); });
    // The run frame shows its commands for the target kind on its own entry.
    frmFrameExecConversaoP->entrarEtapa();
    ui_->btnNext->setEnabled(true);
    return true;
}
