#pragma once
// The value-mapping tab "&6 - Depara" of step 4: the window of all the project's mappings
// (editors/mappings) in the page the frame adds, its inner tabs filtered to the current
// link when the page is shown; the rule that builds, rebuilds or removes the page as the
// project's mappings change (CreateTabSheetDepara's work, which the main window and the
// "Configuração" command both run); and the grid menu's "Depara" items. GUI thread only.
#include "desktop/wizard/step4/aba_etapa4.h"

#include <memory>

class QWidget;
class TfrmFromToAll;

class AbaDepara : public AbaEtapa4 {
public:
    AbaDepara(TfrmFrameGetSetSelTablesConv& frame, QWidget* pagina);
    bool filtrarPorTabela(int tabelaId) override;
    int quantidadeDeparas() const override;
    TfrmFromToAll* form() const { return form_; }

private:
    TfrmFromToAll* form_;
};

// Counts the project's mappings (active or not): the page goes when its pages differ from
// the count, when a rebuild is asked or when there are none; with mappings it is added
// (or refreshed) and the first page of the step becomes current.
void AtualizarAbaDepara(TfrmFrameGetSetSelTablesConv& frame, bool reconstroi);

// "Manutenção" and "Configuração" of the grid menu's "Depara".
void ligarComandosDepara(TfrmFrameGetSetSelTablesConv& frame);
