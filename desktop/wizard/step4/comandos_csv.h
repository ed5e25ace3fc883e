#pragma once
// "Configurar Arquivo CSV" of the source list: the Schema.ini settings of the focused file.
class TfrmFrameGetSetSelTablesConv;

void ligarComandosCSV(TfrmFrameGetSetSelTablesConv& frame);
