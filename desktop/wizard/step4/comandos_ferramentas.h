#pragma once
// Step 4's items that open the project tools of the shared editor pieces: the data browser
// ("Visualizar Dados Tabela" of the grid and of both lists), the diagram ("Visualizar
// Diagrama"), and the completion lists' hooks of "&Atualizar".
class TfrmFrameGetSetSelTablesConv;

void ligarComandosFerramentas(TfrmFrameGetSetSelTablesConv& frame);
