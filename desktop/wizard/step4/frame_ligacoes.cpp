// The step-4 frame's commands on the project's links: linking a target table (double
// click, Enter, dragging onto the grid), giving the current link its source table,
// removing one link or all of them, marking them finished or not, and copying the
// current link into other projects. Every change is written to the knowledge base at
// once through cdsConvTabelas.
#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "dbaccess/catalog/catalog_count.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/project/tfrm_sel_conversao.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {

// Column names of the links dataset.
const QString kDestino = QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO");
const QString kOrigem = QStringLiteral("VESK_CONVERSAO_TABELA_ORIGEM");
const QString kId = QStringLiteral("VESK_CONVERSAO_TABELAS_ID");
const QString kVerificado = QStringLiteral("VESK_CONVERSAO_VERIFICADO");
// The warning that both remove commands show when there is nothing to remove.
const QString kSemDadosExcluir = QStringLiteral("Não há dados para ser Excluído.");

// Rows of a knowledge-base table under a condition with "?" values.
qint64 contarNaBase(TDMOstravelt& dm, const QString& tabela, const QString& condicao, const QVariantList& valores)
{
    // Counts through GetQtdRegistros on the knowledge-base connection with the Firebird kind,
    // passing valores for the "?" marks of condicao.
    return GetQtdRegistros(tabela, QStringLiteral("Firebird"), &dm.SQLConectionBaseOstravelt(), condicao, false,
                           nullptr, valores);
}

// Posts the row being edited or inserted; a refused write leaves no row half edited.
void postarOuCancelar(KbDataset& ds)
{
    try {
        ds.postar();
    } catch (...) {
        ds.cancelar();
        // The error still reaches the caller after the cancel, so the command stops there.
        throw;
    }
}

// The row of the newest link (the highest id), -1 when there is none.
int linhaMaisNova(const KbDataset& ds)
{
    // Ids are compared as numbers, and an id that does not convert reads 0. With ids 5, 9 and 7,
    // the row holding 9 is returned.
    int melhor = -1;
    qlonglong maior = -1;
    for (int i = 0; i < ds.quantidade(); ++i) {
        const qlonglong id = ds.valor(i, kId).toLongLong();
        if (id > maior) {
            maior = id;
            melhor = i;
        }
    }
    return melhor;
}

void incluirLigacao(KbDataset& ds, const QString& destino, const QString& origem = QString())
{
    ds.inserir();
    ds.definir(kDestino, destino);
    // An empty origem leaves the source column as the insert set it.
    if (!origem.isEmpty())
        ds.definir(kOrigem, origem);
    postarOuCancelar(ds);
}

}  // namespace

// Returns the focused item's name. When it is empty, it warns and puts the focus back on the list,
// and the caller gets the empty name to stop on.
QString TfrmFrameGetSetSelTablesConv::exigirTabelaFocada(ListaTabelasEtapa4* lista, const QString& aviso) const
{
    const QString nome = lista->nomeFocado();
    if (nome.isEmpty()) {
        ui().mostrarAviso(aviso);
        lista->setFocus();
    }
    return nome;
}

void TfrmFrameGetSetSelTablesConv::IncluirTabelaDestino()
{
    const QListWidgetItem* focado = lstBoxTablesDest()->currentItem();
    // Nothing is linked without a focused item or with a blank name.
    if (!focado)
        return;
    const QString nome = ListaTabelasEtapa4::nomeDoItem(focado).trimmed();
    if (nome.isEmpty())
        return;
    KbDataset& ds = cdsConvTabelas();
    incluirLigacao(ds, nome);
    // The row selected afterwards is the one with the highest id.
    selecionarLinha(linhaMaisNova(ds));
    // Reloading ListTabelasSel from the knowledge base makes the target list strike the new table
    // through.
    atualizarTabelasSelecionadas();
}

void TfrmFrameGetSetSelTablesConv::lstBoxTablesDestDblClick() { IncluirTabelaDestino(); }

void TfrmFrameGetSetSelTablesConv::lstBoxTablesDestKeyPress()
{
    // Enter asks before linking, unlike the double click.
    if (ui().perguntar(QStringLiteral("Deseja Incluir a Tabela Selecionada?")))
        IncluirTabelaDestino();
}

void TfrmFrameGetSetSelTablesConv::lstBoxTablesOrigemDblClick()
{
    KbDataset& ds = cdsConvTabelas();
    const int linha = linhaAtual();
    const QListWidgetItem* focado = lstBoxTablesOrigem()->currentItem();
    // Only a selected link that has no source table yet takes one; an existing source is never
    // replaced here.
    if (linha < 0 || !focado || !ds.valor(linha, kOrigem).toString().isEmpty())
        return;
    ds.editar(linha);
    ds.definir(kOrigem, ListaTabelasEtapa4::nomeDoItem(focado).trimmed());
    postarOuCancelar(ds);
    // RecarregarCampos is raised because the link's source table changed.
    RecarregarCampos = true;
}

void TfrmFrameGetSetSelTablesConv::wwDBGrid1DragDrop(QWidget* origem)
{
    KbDataset& ds = cdsConvTabelas();
    const bool destinoCSV = dm().contexto().snapshot().TipoBaseDestino.trimmed() == QLatin1String("CSV");
    // Each selected target table becomes a link. Source tables are linked only for a CSV target,
    // as "<name>.csv" with the source name kept beside it.
    if (origem == lstBoxTablesDest() && lstBoxTablesDest()->currentItem()) {
        for (const QString& nome : lstBoxTablesDest()->nomesSelecionados())
            incluirLigacao(ds, nome);
    } else if (origem == lstBoxTablesOrigem() && destinoCSV && lstBoxTablesOrigem()->currentItem()) {
        for (const QString& nome : lstBoxTablesOrigem()->nomesSelecionados())
            incluirLigacao(ds, nome + QStringLiteral(".csv"), nome);
    } else {
        // Drops from elsewhere, or from a list with no current item, add nothing.
        return;
    }
    selecionarLinha(linhaMaisNova(ds));
    atualizarTabelasSelecionadas();
}

void TfrmFrameGetSetSelTablesConv::lstBoxTablesDestDragDrop(QWidget* origem)
{
    // Source tables dropped on the target list are created there ("Criar &Tabelas").
    if (origem != lstBoxTablesOrigem() || dm().contexto().snapshot().TipoBaseDestino.trimmed() == QLatin1String("CSV"))
        return;
    // The drop clicks btnCriar only when it exists and is enabled, so while the buttons are locked
    // it does nothing.
    if (QPushButton* criar = botao(QStringLiteral("btnCriar")); criar && criar->isEnabled())
        criar->click();
}

void TfrmFrameGetSetSelTablesConv::RemoverDados1Click()
{
    KbDataset& ds = cdsConvTabelas();
    const int linha = linhaAtual();
    if (ds.quantidade() == 0 || linha < 0) {
        ui().mostrarAviso(kSemDadosExcluir);
        return;
    }
    // A link marked finished ("S") cannot be removed.
    if (ds.valor(linha, kVerificado).toString() == QLatin1String("S")) {
        ui().mostrarAviso(QStringLiteral("Atenção não pode-se excluir uma tabela com o Status de \"Finalizado\" marcado. "
                                         "Desmarque a opção e repita a operação."));
        return;
    }
    const QString nome = ds.valor(linha, kDestino).toString().trimmed();
    if (!ui().perguntar(QStringLiteral("Deseja Realmente Excluir a Conversão da Tabela [") + nome + QStringLiteral("] ?")))
        return;
    const qlonglong id = ds.valor(linha, kId).toLongLong();
    // A second question is asked when field mappings in VESK_FROMTO_SETTINGS refer to this link's
    // id.
    if (contarNaBase(dm(), QStringLiteral("VESK_FROMTO_SETTINGS"), QStringLiteral("VESK_CONVERSAO_TABELAS_ID = ?"), {id}) > 0
        && !ui().perguntar(QStringLiteral("Atenção existem configurações de depara para a tabela selecionada. Deseja "
                                          "realmente excluir a tabela selecionada?")))
        return;
    ds.excluir(linha);
    // The row that took the removed one's place is selected, or else the new last one. Removing
    // index 3 of 4 rows selects index 2; removing the only row selects -1.
    selecionarLinha(std::min(linha, ds.quantidade() - 1));
    atualizarTabelasSelecionadas();
}

void TfrmFrameGetSetSelTablesConv::RemoverTodasTabelas1Click()
{
    KbDataset& ds = cdsConvTabelas();
    if (ds.quantidade() == 0) {
        ui().mostrarAviso(kSemDadosExcluir);
        return;
    }
    const int projeto = dm().contexto().snapshot().ConversaoAtualId;
    // The finished check counts in the knowledge base over the whole project, not only the loaded
    // rows.
    if (contarNaBase(dm(), QStringLiteral("VESK_CONVERSAO_TABELAS"),
                     QStringLiteral("VESK_CONVERSAO_ID = ? AND VESK_CONVERSAO_VERIFICADO = 'S'"), {projeto})
        > 0) {
        ui().mostrarAviso(QStringLiteral("Atenção não pode-se excluir as tabelas com o Status de \"Finalizado\" marcado. "
                                         "Desmarque a opção e repita a operação."));
        return;
    }
    if (!ui().perguntar(QStringLiteral("Deseja Realmente Excluir Todas Tabelas a Serem Migradas?")))
        return;
    if (contarNaBase(dm(), QStringLiteral("VESK_FROMTO_SETTINGS"), QStringLiteral("VESK_CONVERSAO_ID = ?"), {projeto}) > 0
        && !ui().perguntar(QStringLiteral("Atenção existem configurações de depara ao prosseguir irá remotor todas as "
                                          "configurações de Depara e as tabelas. Deseja realmente excluir todas as "
                                          "tabelas.?")))
        return;
    {
        WaitGuard aguarde(ui(), QStringLiteral("Iniciando Processo..."));
        // Row 0 is removed until none is left. Each step names its table in the wait window and
        // lets the window repaint without taking user input.
        while (ds.quantidade() > 0) {
            WaitGuard removendo(ui(), QStringLiteral("Removendo ") + ds.valor(0, kDestino).toString().trimmed());
            ds.excluir(0);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    atualizarTabelasSelecionadas();
    ui().mostrarInformacao(QStringLiteral("Processo Executado Com Sucesso."));
}

void TfrmFrameGetSetSelTablesConv::MarcarTabelasFinalizadas(bool AMarcar)
{
    KbDataset& ds = cdsConvTabelas();
    const int atual = linhaAtual();
    for (int i = 0; i < ds.quantidade(); ++i) {
        // Each row is edited and posted on its own, so each one is written separately.
        ds.editar(i);
        ds.definir(kVerificado, AMarcar ? QStringLiteral("S") : QStringLiteral("N"));
        // The data module's checks may put the row back to "N" with their warning; the
        // next row follows all the same.
        postarOuCancelar(ds);
    }
    // The row that was current before the loop is selected again.
    selecionarLinha(atual);
}

void TfrmFrameGetSetSelTablesConv::CopiarTabelaparaConversao1Click()
{
    // An id of 0 means there is no current link to copy.
    if (tabelaAtualId() == 0) {
        ui().mostrarAviso(QStringLiteral("Não à Dados Disponível Ser Copiado a Tabela."));
        return;
    }
    // The selection window is created once, with the frame as its parent, and reused for later
    // copies.
    if (!frmSelConversao_)
        frmSelConversao_ = new TfrmSelConversao(dm(), this);
    // The window is given the current link's id and target table before it opens.
    frmSelConversao_->definirTabela(tabelaAtualId(), campoAtual(kDestino).toString());
    frmSelConversao_->open();
}
