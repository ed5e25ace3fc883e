/*
 * Connects six named step-4 items to the table notes and the data dictionary. Each item is
 * registered with frame.disponibilizar under its name. Its lambda first checks a precondition: a
 * current link, any links at all, or a focused table in the target list. When that check fails, it
 * shows the warning and stops. The notes items go through TfrmAnotacoesTabelas::instancia. The
 * dictionary items open a TfrmDicionarioDados on the "Destino" side that deletes itself when
 * closed. The HTML export writes the selected target tables to a file the user picks and then
 * opens that file.
 */
#include "desktop/wizard/step4/comandos_anotacoes_dicionario.h"

#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/dictionary/dicionario_dados_base.h"
#include "editors/dictionary/tfrm_dicionario_dados.h"
#include "editors/dictionary/vesk_export_html.h"
#include "editors/project/tfrm_anotacoes_tabelas.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// The current link's id; 0 after the warning when there is none.
int exigirLinhaAtual(TfrmFrameGetSetSelTablesConv& frame, const QString& aviso)
{
    // An id of 0 means there is no current link; the id is returned either way, so callers test it
    // directly as a condition.
    const int id = frame.tabelaAtualId();
    if (id == 0)
        frame.ui().mostrarAviso(aviso);
    return id;
}

// Whether the project has links; false after the warning.
bool exigirLigacoes(TfrmFrameGetSetSelTablesConv& frame, const QString& aviso)
{
    // The test counts the rows of the links dataset, not the selected or focused ones.
    if (frame.cdsConvTabelas().quantidade() > 0)
        return true;
    frame.ui().mostrarAviso(aviso);
    return false;
}

void abrirDicionario(TfrmFrameGetSetSelTablesConv& frame, const QString& tabela)
{
    // The name is trimmed before the window gets it; open() returns at once, and WA_DeleteOnClose
    // frees the window when it closes.
    auto* janela = new TfrmDicionarioDados(frame.modulo(), tabela.trimmed(), QStringLiteral("Destino"), &frame);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->open();
}

void exportarDicionarioHtml(TfrmFrameGetSetSelTablesConv& frame)
{
    ListaTabelasEtapa4* lista = frame.lstBoxTablesDest();
    // An empty name from exigirTabelaFocada means no table is focused, and that check has already
    // warned, so the export just ends.
    if (frame.exigirTabelaFocada(lista, QStringLiteral("Selecione uma Tabela antes de exporta-la.")).isEmpty())
        return;
    UiHooks& ui = frame.ui();
    const QString arquivo = ui.escolherArquivoSalvar(QStringLiteral("Exportar Dicionário de Dados para HTML"),
                                                     QStringLiteral("HTML (*.HTML)"), QStringLiteral(".HTML"));
    // A cancelled or blank choice of file ends here, before any HTML is built.
    if (arquivo.trimmed().isEmpty())
        return;
    TDMOstravelt& dm = frame.modulo();
    // Each table's columns as the target has them now: a table whose column page was never
    // opened still prints its columns.
    const QString html = ExportarDicionarioDadosHtml(lista->nomesSelecionados(), dm.SQLConectionBaseOstravelt(), ui,
                                                     [&dm](const QString& tabela) { return LerTabelaDestino(dm, tabela); });
    // A write failure comes back as a non-empty message; in that case neither the information box
    // nor the browser follows.
    const QString erro = GravarArquivoHtml(arquivo, html);
    if (!erro.isEmpty()) {
        ui.mostrarErro(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + QStringLiteral(": ") + erro);
        return;
    }
    // Where the file went is said even when no browser opens it.
    ui.mostrarInformacao(QStringLiteral("Dicionário de Dados exportado para o arquivo:\r\n")
                         + QFileInfo(arquivo).absoluteFilePath());
    // Runs after the information box, so the path is shown before any external viewer opens.
    ui.abrirExterno(QUrl::fromLocalFile(arquivo));
}

}  // namespace

void ligarComandosAnotacoesDicionario(TfrmFrameGetSetSelTablesConv& frame)
{
    // One warning text serves both notes items and is captured by value in each lambda.
    const QString semAnotacoes = QStringLiteral("Não à Dados Disponível para Visualização das Anotações.");
    frame.disponibilizar(QStringLiteral("ChecarAnotacoes1"), [&frame, semAnotacoes] {
        // The if-initializer skips the notes window when the id is 0, after exigirLinhaAtual has
        // shown the warning.
        if (const int id = exigirLinhaAtual(frame, semAnotacoes))
            TfrmAnotacoesTabelas::instancia(frame.modulo(), &frame)
                .AbrirAnotacoesTabela(id, frame.campoAtual(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString());
    });
    frame.disponibilizar(QStringLiteral("VisualizarImprimirTodasAnotacoes1"), [&frame, semAnotacoes] {
        if (exigirLigacoes(frame, semAnotacoes))
            TfrmAnotacoesTabelas::instancia(frame.modulo(), &frame)
                .AbrirTodasAnotacoes(TfrmAnotacoesTabelas::idsTabelasConversao(frame.modulo()));
    });
    frame.disponibilizar(QStringLiteral("VisualizarImprimirTodosTemposDecorridos1"), [&frame] {
        if (exigirLigacoes(frame, QStringLiteral("Não à Dados Disponível para Visualização do Tempo Decorrido.")))
            TfrmAnotacoesTabelas::instancia(frame.modulo(), &frame)
                .AbrirTemposDecorridos(TfrmAnotacoesTabelas::idsTabelasConversao(frame.modulo()),
                                       frame.modulo().contexto().snapshot().ConversaoAtualId);
    });
    frame.disponibilizar(QStringLiteral("DicionariodeDados1"), [&frame] {
        // Only the presence of a current link is checked; the table shown is that row's
        // VESK_CONVERSAO_TABELA_DESTINO.
        if (exigirLinhaAtual(frame, QStringLiteral("Não à Dados Disponível para Visualização do Dicionário de Dados.")))
            abrirDicionario(frame, frame.campoAtual(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString());
    });
    frame.disponibilizar(QStringLiteral("DicionariodeDadosDestino1"), [&frame] {
        // Unlike DicionariodeDados1, this item takes its table from the target list's focused item
        // rather than from the current link.
        const QString tabela =
            frame.exigirTabelaFocada(frame.lstBoxTablesDest(), QStringLiteral("Selecione uma Tabela para Configura-la."));
        if (!tabela.isEmpty())
            abrirDicionario(frame, tabela);
    });
    frame.disponibilizar(QStringLiteral("ExportarDicionariodeDadosHTML1"), [&frame] { exportarDicionarioHtml(frame); });
}
