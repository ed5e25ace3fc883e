#pragma once
// AbaEtapa4: what a tab of the step-4 frame hears from the frame. A tab is built in files
// of its own: it draws its controls into the page the frame gives it and overrides the
// hooks it needs; the frame keeps the page switch, the current link and the lists, and
// calls the hooks at the moments named below. A tab is installed by one line of
// desktop/wizard/step4/abas_etapa4.cpp (see the README of this folder). GUI thread only.
#include <QString>

class TfrmFrameGetSetSelTablesConv;

// The pages of the frame's page control, by their index.
enum class PaginaEtapa4 {
    TabelasDestino = 0,     // TbSheetDestino "&1 - Tabelas Destino" (the frame's own)
    SQLOrigem = 1,          // TbSheetSQLTabOrigem "&2 - SQL/Tabela Origem"
    MapeamentoCampos = 2,   // TbSheetMapCampos "&3 - Mapeamento de Campos"
    Gatilhos = 3,           // TbSheetGatilhos "&4 - Gatilhos"
    CondicaoLimpar = 4,     // tbSheetCondicaoLimpar "&5 - Condição Limpar Dados Tabela Destino"
    Depara = 5,             // "&6 - Depara", added at run time when the project has value mappings
};

class AbaEtapa4 {
public:
    virtual ~AbaEtapa4() = default;

    // The page became the shown one, after the frame's own rules of the switch
    // (RecarregarCampos and UltimaAbaDeixada already hold their new values).
    virtual void entrar() {}
    // The page is about to be left for another one. Save what must be saved here; return
    // false to stay on the page (the tab has told the user why).
    virtual bool sair() { return true; }
    // After every change of page, whatever page it was: hide pop-ups and result panels.
    virtual void paginaTrocada(int novaPagina) { (void)novaPagina; }
    // The current link (the grid's current row of cdsConvTabelas) is another one, or the
    // links were reloaded.
    virtual void ligacaoAtualMudou() {}
    // The current link is finished ("S"): its texts are read-only in the tabs; or it is not.
    virtual void definirSomenteLeitura(bool somenteLeitura) { (void)somenteLeitura; }
    // The project changed, or its table lists were emptied: drop what was loaded for it.
    virtual void projetoMudou() {}
    // The wizard entered step 4 (the lists and links are loaded; page 0 is in front).
    virtual void etapaEntrada() {}

    // The source-SQL tab only: its editor holds a change not yet written to the link, and
    // the way to drop that change. The frame asks before it leaves page 1.
    virtual bool edicaoPendente() const { return false; }
    virtual void descartarEdicao() {}

    // The value-mapping page only: shows the mappings of one link; false when it has
    // none for it (the frame then warns and goes back to page 0).
    virtual bool filtrarPorTabela(int tabelaId) { (void)tabelaId; return true; }
    // The value-mapping page only: how many value mappings it shows (the main window
    // rebuilds the page when the project's count differs).
    virtual int quantidadeDeparas() const { return 0; }
};
