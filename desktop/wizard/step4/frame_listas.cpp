// The step-4 frame's lists and links as loaded from the databases: "&Atualizar", the
// reload of one side, the linked tables that the target list strikes through, the links
// dataset reopened, and what a project change or a new connection empties.
#include "common/kb/kb_dataset.h"
#include "common/repository/project_repository_tables.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "dbaccess/dialect/target_name_folding.h"
#include "desktop/base/grid_view.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/step4/listas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"

#include <QCoreApplication>
#include <QTabWidget>

void TfrmFrameGetSetSelTablesConv::carregarListaLado(TTypeConnection lado)
{
    const bool destino = lado == TTypeConnection::tcDestino;
    ListaTabelasEtapa4* lista = destino ? lstBoxTablesDest() : lstBoxTablesOrigem();
    // Counts still on their way belong to the old items.
    ++geracaoLista_[destino ? 1 : 0];
    lista->clear();
    lista->carregar(ListarTabelasLado(dm(), lado, true));
}

void TfrmFrameGetSetSelTablesConv::btnAtualizar1Click()
{
    WaitGuard aguarde(ui(), QStringLiteral("Atualizando Dados Consulta..."));
    cxPgControl()->setCurrentIndex(0);
    carregarListaLado(TTypeConnection::tcOrigem);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    carregarListaLado(TTypeConnection::tcDestino);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    reabrirLigacoes();
    atualizarTabelasSelecionadas();
    if (LimparListaCompletarSQL)
        LimparListaCompletarSQL();
    if (AtualizarPalavrasChaveEditor)
        AtualizarPalavrasChaveEditor();
}

void TfrmFrameGetSetSelTablesConv::reabrirLigacoes()
{
    KbDataset& ds = cdsConvTabelas();
    const int atual = tabelaAtualId();
    if (ds.estado() != KbDataset::Estado::Navegando)
        ds.cancelar();
    ds.fechar();
    ds.setParametro(QStringLiteral("VESK_CONVERSAO_ID"), dm().contexto().snapshot().ConversaoAtualId);
    ds.abrir(dm().SQLConectionBaseOstravelt());
    const int linha = atual > 0 ? ds.localizar(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), atual) : -1;
    selecionarLinha(linha >= 0 ? linha : (ds.quantidade() > 0 ? 0 : -1));
}

void TfrmFrameGetSetSelTablesConv::atualizarTabelasSelecionadas()
{
    const int projeto = dm().contexto().snapshot().ConversaoAtualId;
    const QString tabelas = GetTabelasConversao(projeto, dm().SQLConectionBaseOstravelt());
    ListTabelasSel = tabelas.isEmpty() ? QStringList() : tabelas.split(QLatin1Char('\r'));
    lstBoxTablesDest()->viewport()->update();
}

bool TfrmFrameGetSetSelTablesConv::tabelaVinculada(const QString& nome) const
{
    // A link may spell the name otherwise than the list (upper case, without quotes): it
    // is the listed table when the target takes both for the same one.
    const QString tipo = dm().contexto().snapshot().TipoBaseDestino;
    for (const QString& ligada : ListTabelasSel)
        if (MesmaTabelaNoDestino(ligada, nome, tipo))
            return true;
    return false;
}

void TfrmFrameGetSetSelTablesConv::esvaziarListas()
{
    ++geracaoLista_[0];
    ++geracaoLista_[1];
    lstBoxTablesOrigem()->clear();
    lstBoxTablesDest()->clear();
    ListTabelasSel.clear();
    RecarregarCampos = true;
    if (LimparListaCompletarSQL)
        LimparListaCompletarSQL();
    for (auto& a : abas_)
        if (a)
            a->projetoMudou();
}

void TfrmFrameGetSetSelTablesConv::ladoConectado(TTypeConnection lado)
{
    const bool destino = lado == TTypeConnection::tcDestino;
    ++geracaoLista_[destino ? 1 : 0];
    (destino ? lstBoxTablesDest() : lstBoxTablesOrigem())->clear();
    if (LimparListaCompletarSQL)
        LimparListaCompletarSQL();
}
