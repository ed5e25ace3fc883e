#pragma once
// Step 4's items that open the project tools of the shared editor pieces: the data browser
// ("Visualizar Dados Tabela" of the grid and of both lists), the diagram ("Visualizar
// Diagrama"), and the completion lists' hooks of "&Atualizar".
class QDialog;
class TfrmFrameGetSetSelTablesConv;

void ligarComandosFerramentas(TfrmFrameGetSetSelTablesConv& frame);
// The source SQL editor's words load again (AtualizarPalavrasChaveEditor) once the window
// closes: a window that changes variables or queries may have taught it new names.
void recarregarPalavrasAoFechar(TfrmFrameGetSetSelTablesConv& frame, QDialog& janela);
