#pragma once
// The step-4 items that open the table notes (a link's notes, all notes, the elapsed
// times) and the data dictionary (of the current link or of the target list's focused
// table, and its HTML export of the target list's selected tables).
class TfrmFrameGetSetSelTablesConv;

void ligarComandosAnotacoesDicionario(TfrmFrameGetSetSelTablesConv& frame);
