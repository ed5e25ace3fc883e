// The step-4 frame's page switch: what leaving a page and coming to another one check,
// save and reload (RecarregarCampos, UltimaAbaDeixada, SQLOrigemAlterado), and the
// value-mapping page's filter. The tabs hear it through their AbaEtapa4 hooks.
#include "common/kb/kb_dataset.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"

#include <QTabWidget>

namespace {

// The value VESK_CONVERSAO_VERIFICADO holds when a link is finished.
const QString kSim = QStringLiteral("S");

// Any state other than Navegando counts as editing, so the row has changes that postar or cancelar
// will settle.
bool emEdicao(const KbDataset& ds) { return ds.estado() != KbDataset::Estado::Navegando; }

void definirSQLOrigemAlterado(TDMOstravelt& dm, bool alterado)
{
    // The flag is changed through the shared context's alterar callback; every postar below sets
    // it first: false for row posts, true only when the user confirms the source SQL.
    dm.contexto().alterar([alterado](ContextoExecucao& c) { c.SQLOrigemAlterado = alterado; });
}

}  // namespace

// An index out of range or an empty tab slot lets the change go ahead.
bool TfrmFrameGetSetSelTablesConv::cxPgControlPageChanging(int paginaAtual)
{
    // A tab may keep the page (it told the user why); the hook tab saves its script here.
    if (paginaAtual >= 0 && paginaAtual < static_cast<int>(abas_.size()) && abas_[static_cast<size_t>(paginaAtual)])
        return abas_[static_cast<size_t>(paginaAtual)]->sair();
    return true;
}

// Only pages 0, 1 and 2 update UltimaAbaDeixada; leaving any other page keeps its value.
void TfrmFrameGetSetSelTablesConv::sairDaPagina(int paginaDeixada)
{
    KbDataset& ds = cdsConvTabelas();
    if (paginaDeixada == 0) {
        // TbSheetDestinoExit: a finished row being edited is written first.
        if (UltimaAbaDeixada != 1 && emEdicao(ds) && ds.atual(QStringLiteral("VESK_CONVERSAO_VERIFICADO")).toString() == kSim) {
            definirSQLOrigemAlterado(dm(), false);
            ds.postar();
        }
        UltimaAbaDeixada = 0;
    } else if (paginaDeixada == 1 || paginaDeixada == 2) {
        UltimaAbaDeixada = paginaDeixada;
    }
}

void TfrmFrameGetSetSelTablesConv::cxPgControlChange(int novaPagina)
{
    // The setCurrentIndex calls below can raise this handler again; the guard makes those nested
    // calls return at once.
    if (trocandoPagina_)
        return;
    // paginaAnterior_ holds the page being left, because the widget has already moved to the new
    // one.
    const int deixada = paginaAnterior_;
    if (deixada == novaPagina)
        return;
    trocandoPagina_ = true;
    // Fim clears the guard on every return path.
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{trocandoPagina_};
    QTabWidget* paginas = cxPgControl();
    // paginaAnterior_ is not changed here, so the next attempt still leaves from the same page.
    if (!cxPgControlPageChanging(deixada)) {
        paginas->setCurrentIndex(deixada);
        return;
    }
    sairDaPagina(deixada);
    paginaAnterior_ = novaPagina;

    KbDataset& ds = cdsConvTabelas();
    // While the row is being edited, the flag is read from its current value; otherwise
    // ligacaoFinalizada() decides.
    const bool finalizada = emEdicao(ds) ? ds.atual(QStringLiteral("VESK_CONVERSAO_VERIFICADO")).toString() == kSim
                                         : ligacaoFinalizada();
    if (finalizada && novaPagina != 0 && emEdicao(ds)) {
        definirSQLOrigemAlterado(dm(), false);
        ds.postar();
    }

    AbaEtapa4* sql = aba(PaginaEtapa4::SQLOrigem);
    // When leaving the SQL page with its edit pending, an empty target table cancels everything
    // and never enters the new page. Otherwise page 1 is shown while the user answers, then the
    // switch goes on to the new page.
    if (novaPagina != 1 && sql && sql->edicaoPendente() && emEdicao(ds)) {
        if (ds.atual(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString().trimmed().isEmpty()) {
            ui().mostrarAviso(QStringLiteral("Obrigatório informar a tabela de destino. Processo Abortado."));
            definirSQLOrigemAlterado(dm(), false);
            ds.cancelar();
            sql->descartarEdicao();
            for (auto& a : abas_)
                if (a)
                    a->paginaTrocada(novaPagina);
            return;
        }
        paginas->setCurrentIndex(1);
        if (ui().perguntar(QStringLiteral("Confirma Gravar o SQL/Tabela Abaixo?"))) {
            definirSQLOrigemAlterado(dm(), true);
            ds.postar();
        } else {
            definirSQLOrigemAlterado(dm(), false);
            ds.cancelar();
            sql->descartarEdicao();
        }
        RecarregarCampos = true;
        paginas->setCurrentIndex(novaPagina);
    }

    // Pages other than these three keep RecarregarCampos as it is.
    switch (static_cast<PaginaEtapa4>(novaPagina)) {
    case PaginaEtapa4::SQLOrigem:
        if (UltimaAbaDeixada == 0 || finalizada)
            RecarregarCampos = true;
        break;
    case PaginaEtapa4::Gatilhos:
    case PaginaEtapa4::CondicaoLimpar:
        RecarregarCampos = false;
        break;
    default:
        break;
    }
    // The mapping page is found by its widget, not by its index. Pages 1 to 4 get entrar(); page 0
    // and pages from 5 up get nothing.
    if (paginaDepara_ && paginas->widget(novaPagina) == paginaDepara_) {
        FiltrarAbasDepara(tabelaAtualId());
    } else if (novaPagina > 0 && novaPagina < 5) {
        if (AbaEtapa4* a = aba(static_cast<PaginaEtapa4>(novaPagina)))
            a->entrar();
    }
    // The tabs get the page actually shown, which is 0 when the mapping filter found nothing.
    for (auto& a : abas_)
        if (a)
            a->paginaTrocada(paginas->currentIndex());
}

void TfrmFrameGetSetSelTablesConv::FiltrarAbasDepara(int ATabelaId)
{
    AbaEtapa4* depara = aba(PaginaEtapa4::Depara);
    // It acts only while the mapping page is the current one.
    if (!paginaDepara_ || cxPgControl()->currentWidget() != paginaDepara_)
        return;
    if (depara && depara->filtrarPorTabela(ATabelaId)) {
        depara->entrar();
        return;
    }
    ui().mostrarAviso(QStringLiteral("Não à depara para a tabela selecionada."));
    cxPgControl()->setCurrentIndex(0);
    // It is set by hand because a change raised inside cxPgControlChange returns at once under the
    // guard.
    paginaAnterior_ = 0;
}
