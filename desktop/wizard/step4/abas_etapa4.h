#pragma once
// Where the tabs of step 4 are installed: one line per tab in abas_etapa4.cpp. The frame
// calls instalarAbasEtapa4 once, at the end of its construction.
#include "desktop/wizard/step4/aba_etapa4.h"

#include <functional>
#include <memory>

class QWidget;

void instalarAbasEtapa4(TfrmFrameGetSetSelTablesConv& frame);

// How the value-mapping page "&6 - Depara" is filled once the main window has added it
// (the project has value mappings): the page's hooks, built over the page. Empty while
// the value-mapping work has not filled it: the page is then never added.
using FabricaAbaDepara = std::function<std::unique_ptr<AbaEtapa4>(TfrmFrameGetSetSelTablesConv& frame, QWidget* pagina)>;
FabricaAbaDepara fabricaAbaDepara();
