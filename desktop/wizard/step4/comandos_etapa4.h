#pragma once
// Where the menu items and buttons of step 4 that open other windows are connected: one
// line per feature in comandos_etapa4.cpp. The frame calls
// instalarComandosEtapa4 once, at the end of its construction.
class TfrmFrameGetSetSelTablesConv;

void instalarComandosEtapa4(TfrmFrameGetSetSelTablesConv& frame);
