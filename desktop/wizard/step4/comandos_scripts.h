#pragma once
// "&Executar Scripts" of step 4: the project's saved SQL scripts (TfrmExecuteScript).
class TfrmFrameGetSetSelTablesConv;

void ligarComandosScripts(TfrmFrameGetSetSelTablesConv& frame);
