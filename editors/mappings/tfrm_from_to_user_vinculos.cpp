// TfrmFromToUser: the links made by hand, the value-mapping file (save, load back, the
// saved path) and the link check with its result window.
#include "editors/mappings/tfrm_from_to_user.h"

#include "common/files/memory_table.h"
#include "common/repository/project_repository_value_mappings.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/text/general_routines.h"
#include "common/ui/uihooks.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/base/grid_view.h"
#include "editors/mappings/arquivo_depara.h"
#include "editors/mappings/tabela_depara.h"
#include "editors/mappings/tfrm_result_grid.h"
#include "editors/mappings/vinculos_depara.h"
#include "ui_tfrm_from_to_user.h"

#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <algorithm>

namespace {
// The label shows this prefix before the saved path. LimparCaminhoDepara sets the label to the
// prefix alone, so an unbound mapping shows only these words.
const QString kPrefixoCaminho = QStringLiteral("De/para a ser migrado: ");

// Changes of many rows: the grid hears of them once, and the table ends sorted by the
// receiving fields however the changes end.
class AlteracoesDepara {
public:
    // The change block opens when the guard is built. The destructor closes it on every exit from
    // the scope, including an exception thrown by a link call.
    explicit AlteracoesDepara(TabelaDepara& tabela) : tabela_(tabela) { tabela_.iniciarAlteracoes(); }
    ~AlteracoesDepara()
    {
        // The sort runs before terminarAlteracoes, so the reordering falls inside the same change
        // block as the edits.
        tabela_.ordenarPorDestino();
        tabela_.terminarAlteracoes();
    }
    // Copying is deleted because each copy's destructor would sort and end the change block again.
    AlteracoesDepara(const AlteracoesDepara&) = delete;
    AlteracoesDepara& operator=(const AlteracoesDepara&) = delete;

private:
    TabelaDepara& tabela_;
};
}  // namespace

// An id is remembered instead of a row because the sort moves rows, so a position taken before the
// sort is stale afterward.
void TfrmFromToUser::reposicionarDepoisDeVincular(int idLembrado)
{
    // Linked rows move behind the unlinked ones: the table stays sorted by the receiving fields.
    tabela_->ordenarPorDestino();
    // The row is looked up by id after the sort. A negative id, or an id that is no longer found,
    // sends the focus to the first row.
    const int linha = idLembrado >= 0 ? tabela_->linhaDoId(idLembrado) : -1;
    if (linha >= 0)
        ui_->cxGridFromTo->setCurrentSourceRow(linha);
    else
        irParaPrimeira();
}

// Links the current lookup row to the focused mapping row, or to each selected row in multi-select
// mode. It returns silently when there is no lookup row, the table is empty, or there are no
// receiving columns.
void TfrmFromToUser::VincularValor()
{
    const int linhaPesquisa = linhaAtualPesquisa();
    if (linhaPesquisa < 0 || tabela_->quantidade() == 0 || tabela_->colunasDestino().isEmpty())
        return;
    // Only the first receiving column decides whether a row already holds a link. If its trimmed
    // text is not blank, the user is asked before it is replaced.
    const int primeiraDestino = tabela_->colunasDestino().constFirst();
    const QString retorno = ui_->EdtResultado->text();
    // All rows linked by one command share a single timestamp.
    const QDateTime momento = agora();
    auto confirmar = [this, primeiraDestino](int linha) {
        if (Aparar(tabela_->texto(linha, primeiraDestino)).isEmpty())
            return true;
        return ui().perguntar(QStringLiteral("Atenção já existe valor definido para o Registro [")
                              + tabela_->texto(linha, TabelaDepara::cSourceDisplay)
                              + QStringLiteral("]. Deseja Substituir?"));
    };

    GridView* g = ui_->cxGridFromTo;
    // In multi-select mode the keep-focus box is cleared, and focus goes to the first row when the
    // work is done.
    if (multiSelect()) {
        ui_->chkManterFoco->setChecked(false);
        // Positions hold while the changes last: the table is sorted once, at their end.
        QList<int> linhas;
        // Selected rows are mapped from the grid's proxy to table rows before any change, while
        // those positions are still valid.
        for (const QModelIndex& i : g->selectionModel()->selectedRows())
            linhas << g->proxy().mapToSource(i).row();
        {
            const AlteracoesDepara alteracoes(*tabela_);
            for (int linha : linhas) {
                // Answering "no" stops the loop. Rows handled before it keep their new links, and
                // the rest of the selection stays unchanged.
                if (!confirmar(linha))
                    break;
                VincularLinhaDepara(*tabela_, linha, *pesquisa_, linhaPesquisa, retorno, momento);
            }
        }
        irParaPrimeira();
        return;
    }

    const int linha = linhaAtualTabela();
    if (linha < 0)
        return;
    int lembrado = -1;
    // With keep-focus on, the id of the next row in the grid's order is remembered. For example,
    // at proxy row 4 of 10 it takes row 5's id; at row 9 of 10, min(10, 9) keeps row 9 itself.
    if (ui_->chkManterFoco->isChecked()) {
        const QModelIndex atual = g->proxy().mapFromSource(tabela_->index(linha, 0));
        const int proxima = std::min(atual.row() + 1, g->proxy().rowCount() - 1);
        lembrado = tabela_->idDaLinha(g->proxy().mapToSource(g->proxy().index(proxima, 0)).row());
    }
    // Declining the replacement leaves both the table and the focus untouched.
    if (!confirmar(linha))
        return;
    VincularLinhaDepara(*tabela_, linha, *pesquisa_, linhaPesquisa, retorno, momento);
    reposicionarDepoisDeVincular(lembrado);
}

// Links every row the grid's filter shows, using the current lookup row, by calling
// VincularVaziosDepara on each. No question is asked here, unlike VincularValor.
void TfrmFromToUser::VincularTodos()
{
    const int linhaPesquisa = linhaAtualPesquisa();
    if (linhaPesquisa < 0 || tabela_->quantidade() == 0)
        return;
    const WaitGuard aguarde(ui(), QStringLiteral("Aguarde vinculando valor..."));
    GridView* g = ui_->cxGridFromTo;
    // The rows the grid's filter shows, in the grid's order, read before the table changes.
    QList<int> visiveis;
    // The proxy order is captured before the guard opens the change block.
    for (int r = 0; r < g->proxy().rowCount(); ++r)
        visiveis << g->proxy().mapToSource(g->proxy().index(r, 0)).row();
    const QString retorno = ui_->EdtResultado->text();
    const QDateTime momento = agora();
    {
        // Each row the grid shows is linked itself, never another row whose display starts
        // like it.
        const AlteracoesDepara alteracoes(*tabela_);
        for (int linha : visiveis)
            VincularVaziosDepara(*tabela_, linha, *pesquisa_, linhaPesquisa, retorno, momento);
    }
    irParaPrimeira();
}

// The question comes before the selection is read. It is asked even when no row is selected, and
// then nothing is cleared.
void TfrmFromToUser::LimparVinculos()
{
    if (tabela_->quantidade() == 0)
        return;
    if (!ui().perguntar(QStringLiteral("Deseja realmente limpar os registro(s) selecionado(s)?")))
        return;
    GridView* g = ui_->cxGridFromTo;
    QList<int> linhas;
    // Multi-select clears every selected row; otherwise only the focused row is cleared, if there
    // is one.
    if (multiSelect()) {
        for (const QModelIndex& i : g->selectionModel()->selectedRows())
            linhas << g->proxy().mapToSource(i).row();
    } else if (linhaAtualTabela() >= 0) {
        linhas << linhaAtualTabela();
    }
    const QDateTime momento = agora();
    {
        const AlteracoesDepara alteracoes(*tabela_);
        for (int linha : linhas)
            LimparVinculoDepara(*tabela_, linha, momento);
    }
    irParaPrimeira();
}

// Saving is refused when the table has never been opened. An opened but empty table can still be
// saved once the user confirms.
void TfrmFromToUser::SalvarArquivoDepara()
{
    if (!tabelaAberta_) {
        ui().mostrarAviso(QStringLiteral("Não à dados para ser salvo."));
        return;
    }
    if (tabela_->quantidade() == 0
        && !ui().perguntar(QStringLiteral("Atenção não à dados para ser salvo. Deseja Continuar?")))
        return;
    const QString pasta = GetPastaDepara();
    // The folder is created first so the save dialog can start inside it.
    QDir().mkpath(pasta);
    const QString escolhido = ui().escolherArquivoSalvar(QStringLiteral("Indique o caminho para salvar o Depara"),
                                                         QStringLiteral("Arquito Texto(*.xml)"), QStringLiteral(".xml"),
                                                         pasta);
    // A blank choice means the dialog was cancelled, and nothing is written.
    if (Aparar(escolhido).isEmpty())
        return;
    // The name returned by NomeArquivoDepara is used both as the file written and as the path
    // stored for the mapping.
    const QString nome = NomeArquivoDepara(escolhido);
    GravarArquivoDepara(*tabela_, nome);
    GravarCaminhoDepara(nome);
    ui().mostrarInformacao(QStringLiteral("Salvo com Sucesso. Total de Registros Salvos (")
                           + QString::number(tabela_->quantidade()) + QLatin1Char(')'));
}

// Stores the path in the settings row FFromToSettingId and shows it on the label. The type list
// matches the value list in order: the string path, then the integer id.
void TfrmFromToUser::GravarCaminhoDepara(const QString& caminho)
{
    // The path is bound, never pasted into the statement: a name may hold any character.
    ExecutarScriptSQL(AmbienteDoModulo(dm()),
                      QStringLiteral("UPDATE VESK_FROMTO_SETTINGS FS SET FS.VESK_FROMTO_SETTINGS_PATHFILE = ? "
                                     "WHERE FS.VESK_FROMTO_SETTINGS_ID = ?"),
                      &dm().SQLConectionBaseOstravelt(), {QStringLiteral("ftString"), QStringLiteral("ftInteger")},
                      {caminho, FFromToSettingId}, false, false, nullptr, QString(), nullptr, false, true);
    ui_->lblCaminhoDepara->setText(kPrefixoCaminho + caminho);
}

// Sets the stored path to NULL for this settings row and leaves only the prefix on the label.
void TfrmFromToUser::LimparCaminhoDepara()
{
    ExecutarScriptSQL(AmbienteDoModulo(dm()),
                      QStringLiteral("UPDATE VESK_FROMTO_SETTINGS FS SET FS.VESK_FROMTO_SETTINGS_PATHFILE = NULL "
                                     "WHERE FS.VESK_FROMTO_SETTINGS_ID = ?"),
                      &dm().SQLConectionBaseOstravelt(), {QStringLiteral("ftInteger")}, {FFromToSettingId}, false,
                      false, nullptr, QString(), nullptr, false, true);
    ui_->lblCaminhoDepara->setText(kPrefixoCaminho);
}

void TfrmFromToUser::CarregarArquivoDeparaGrid(bool escolherArquivo)
{
    // Only "Contém" gives 1; every other state gives 0 ("Igual"). This load never passes 2.
    const int tipoComparacao = ui_->rbContem->isChecked() ? 1 : 0;
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    {
        const WaitGuard aguarde(ui(), QStringLiteral("Aguarde Carregando Dados..."));
        QString arquivo;
        if (escolherArquivo) {
            arquivo = ui().escolherArquivoAbrir(QStringLiteral("Selecione o Depara"),
                                                QStringLiteral("Banco Firebird (*.xml)"), GetPastaDepara());
        } else {
            // Without a file choice, the saved path is used. If it is blank, a warning is shown,
            // nothing is loaded, and the check and count below still run.
            arquivo = GetArquivoDepara(FFromToSettingId, kb);
            if (Aparar(arquivo).isEmpty())
                ui().mostrarAviso(QStringLiteral("Não à arquivo de De/para vinculado para o De/para Selecionado."));
        }
        if (!Aparar(arquivo).isEmpty()) {
            // The table is reloaded fresh, without automatic linking, before the file is merged,
            // so the file's links land on the current keys.
            AtualizarDepara(FFromToSettingId, true, Aparar(simbolo()), tipoComparacao, false);
            // The merge runs only when the path is an existing file, so a missing file leaves the
            // freshly loaded table with no links. A positive return from MesclarArquivoDepara
            // triggers the warning about keys that were not loaded.
            if (QFileInfo(arquivo).isFile()
                && MesclarArquivoDepara(*tabela_, TabelaMemoria::carregarArquivo(arquivo)) > 0)
                ui().mostrarAviso(QStringLiteral(
                    "Atenção: o arquivo De/para foi gravado sem separador entre os campos comparados e algumas chaves "
                    "correspondem a mais de uma chave atual; essas chaves não foram carregadas. Refaça esses vínculos "
                    "e grave o arquivo novamente."));
            irParaPrimeira();
            // Binding is offered only for a chosen file whose trimmed path differs from the saved
            // one.
            if (escolherArquivo && Aparar(arquivo) != Aparar(GetArquivoDepara(FFromToSettingId, kb))
                && ui().perguntar(
                    QStringLiteral("Deseja vincular o De/para Selecionado para ser realizado a conversão dos dados?")))
                GravarCaminhoDepara(arquivo);
        }
    }
    // The check and the count run after the wait window has closed.
    CompararArquivoDepara();
    ui().mostrarInformacao(QStringLiteral("Total de registros carregados (") + QString::number(tabela_->quantidade())
                           + QLatin1Char(')'));
}

// Does nothing while the lookup list has no data.
void TfrmFromToUser::CompararArquivoDepara()
{
    if (!pesquisaComDados())
        return;
    // The result table is owned by hand: it is deleted if the check throws or finds nothing.
    // Otherwise it becomes a child of the result window.
    auto* resultado = new TabelaDepara;
    int falhas = 0;
    {
        const WaitGuard aguarde(ui(), QStringLiteral("Aguarde Validando Dados de/para..."));
        resultado->copiarEstrutura(*tabela_);
        resultado->setSomenteLeitura(true);
        try {
            // ConferirVinculosDepara fills the result table and returns the number of rows it
            // reports.
            falhas = ConferirVinculosDepara(*tabela_, *pesquisa_, *resultado);
        } catch (...) {
            delete resultado;
            throw;
        }
        irParaPrimeira();
        // Focuses the lookup list's first row in the grid's own sorted and filtered order.
        if (pesquisa_->rowCount() > 0)
            ui_->cxGridFind->setCurrentSourceRow(
                ui_->cxGridFind->proxy().mapToSource(ui_->cxGridFind->proxy().index(0, 0)).row());
    }
    if (falhas == 0) {
        delete resultado;
        return;
    }
    ui().mostrarAviso(QStringLiteral("Atenção: Houve modificações efetuadas na tabela de de/para. Ocorre que o de/para "
                                     "está diferente do arquivo de de/para salvo. Verique as modificações. "
                                     "Possivelmente o registro fora excluído da lista."));
    // With WA_DeleteOnClose, closing the window deletes it together with the result table parented
    // to it. open() returns at once.
    auto* janela = new TfrmResultGrid(dm(), resultado, this);
    resultado->setParent(janela);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowTitle(QStringLiteral("Registros Modificados. Total Registro(s) (") + QString::number(falhas)
                           + QLatin1Char(')'));
    janela->open();
}
